#pragma once
// The two-phase revised simplex method of the solver, with an explicit basis
// inverse updated in product form.
//
// The columns are held sparse (every exactly non-zero coefficient, in row
// order) and the basis inverse dense; every sum of products runs over the
// same terms in the same order as the dense method would, so the pivots and
// results are exactly those of the dense method. Nothing is allocated inside
// a pass.
//
// Columns and basis positions are 0-based here; column k is the program's
// column number k + 1, so every "lowest column number" rule is unchanged.
//
// A verdict (infeasible, optimal) is given only when it is proven on the
// problem's own data; where the proof fails, or the guard against cycling
// stops a phase, the iteration goes on from a basis inverse computed afresh
// (certificates.cpp). A solve whose verdict holds at once keeps every pivot.
// Where even the checks on the data cannot decide (blends whose analyses
// are rounded fractions of others make nearly dependent columns), the
// final basis is settled in exact rational arithmetic (exact_basis.cpp).
// However it goes, a solve takes at most kPivotsPerSize pivots per row and
// column; one that reaches that bound is settled in exact arithmetic from
// the best basis it met, or ends without a verdict.
//
// The parts of the method sit in files of their own: the building of the
// problem and the steps of the loop (simplex.cpp), the basis inverse and its
// update (BasisInverse, basis_inverse.h), the pricing and the choice of the
// entering column (pricing.cpp), the guard against cycling
// (cycle_guard.cpp) and the wide inner loops they share (simplex_kernels.h).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "engine/basis_inverse.h"
#include "engine/cycle_guard.h"
#include "engine/pricing.h"

namespace tarvo::engine {

enum class RowKind { Fixed, Lower, Upper };

// The simplex method in exact rational arithmetic on a basis factor
// (exact_simplex.h).
class ExactSimplex;
// The entries of one column in exact rational arithmetic (exact_basis.cpp).
struct ExactColumn;
// The linear program on its decimal data in exact arithmetic (exact_factor.h).
struct ExactProgram;

// The settling of a value inside the simplex: MROUND2 to 10 decimals, then
// a value below the tolerance 1e-9 becomes 0. (Inline for the inner loops;
// a test pins it to MROUND2.)
inline double roundTo10(double v) {
    if (v == 0.0) return 0.0;
    const double x = v * 1e10;
    if (!(std::fabs(x) < 9.0e18)) {
        if (!std::isfinite(x)) return v;
        return (x < 0.0 ? std::ceil(x - 0.5) : std::floor(x + 0.5)) / 1e10;
    }
    // floor and ceil through a whole-number conversion (exact below 2^63),
    // which the compiler inlines.
    if (x < 0.0) {
        const double y = x - 0.5;
        const double t = static_cast<double>(static_cast<long long>(y));
        return (t < y ? t + 1.0 : t) / 1e10;
    }
    const double y = x + 0.5;
    const double t = static_cast<double>(static_cast<long long>(y));
    return (t > y ? t - 1.0 : t) / 1e10;
}
inline constexpr double kTol = 1e-9;
// Direction entries at most this fraction of the largest one do not take
// part in the ratio test.
inline constexpr double kPivotNoise = 1e-7;
inline double cleanZero(double v) { return std::fabs(v) < kTol ? 0.0 : v; }
inline double settle(double v) { return cleanZero(roundTo10(v)); }
inline bool nonZero(double v) { return std::fabs(v) > kTol; }
// A basis whose inverse's largest entry times its columns' largest exceeds
// this lets the iteration's rounding to 10 decimals grow to a millionth of a
// share, a tenth of the last decimal shown, and past what the checks can
// tell from a vertex beside the optimum. (Rations of whole-number and
// measured analyses stay below a few hundred; blends rounded to 4 decimals
// reach 1e4 to 1e7.)
inline constexpr long double kIllConditioned = 1e4L;
// A level, a reduced cost or a row's miss no larger than this fraction of
// its terms is within the checks' reach of 0: its sign is not known.
inline constexpr long double kUndecided = 1e-9L;
// The results are right to this: each share within it of the share its
// basis gives on the data (the tenth decimal shares are settled to), the
// cost within it times its size. Rows met within a billionth of their size
// can leave a share or the cost further off where the basis weighs the
// misses up: contents of 1e-4 beside 1e6 and prices up to 500 make
// multipliers that bring a row's miss back hundreds of times over in the
// cost (its 7th digit off, above or below the optimum), and a ratio whose
// terms nearly cancel is missed by a hundred times a share's error.
inline constexpr long double kResultPrecision = 1e-10L;
// How far the iteration's inverse times the basis may lie from the unit
// matrix before the entry prices are searched in exact arithmetic. Its updates
// round each entry to 10 decimals: a sound solve of a large ration ends
// below 1e-6, one that pivoted on rounding noise of 0 off by whole units.
inline constexpr double kInverseDrift = 1e-5;
// How often one solve may compute its basis inverse again when a verdict
// does not hold on the problem's own data.
inline constexpr int kMaxRefactorisations = 6;
// How many pivots one solve may take on reduced costs found on the data
// after the iteration took the basis for optimal.
inline constexpr int kMaxDataPivots = 50;
// The pivots one solve may take, per row and column of its linear program.
// A ration takes fewer pivots than it has rows and columns; one that takes
// ten times as many goes round without gaining, whatever the cause.
inline constexpr long kPivotsPerSize = 10;

class RevisedSimplex {
public:
    // Standard form of the rows (each a dense row over the n ingredient
    // columns) with their kinds and right-hand sides; prices of the n
    // ingredient columns. Appends the surplus columns (one per Lower row),
    // then one starting-basis column per row (artificial for Fixed and
    // Lower, slack for Upper), and sets up the starting basis.
    // `artificialCosts` gives the phase-1 cost of each row's artificial
    // column (the solver gives 1.0 to every one). `delta` is the comparison
    // tolerance of floating values.
    void build(const std::vector<std::vector<double>>& rows, const std::vector<RowKind>& kinds,
               const std::vector<double>& rhs, const std::vector<double>& prices,
               const std::vector<double>& artificialCosts, double delta);

    // One pass of the loop: pricing and entering column (pricing.cpp),
    // leaving row, update; false when the loop ends (an optimum, or a
    // verdict of no optimum).
    bool pass();
    // Its steps.
    void CALC_SPROD();
    bool GIR_VEKTOR();
    bool CIKAN_VEKTOR();
    bool CIKAN_VEKTORX();
    void CALC_BRINV();
    void CALC_NEW_ABI();
    bool ZEROVALUE();
    void SETARTIAITOZERO();
    void CHKOPTI();

    // After the optimum: an ingredient column left basic at level 0 says
    // nothing about the price at which it would enter the mix. Each one is
    // driven out of the basis by one dual-simplex step on its row (the
    // entering column is the one whose reduced cost, over the row's
    // negative entry, is smallest, so every reduced cost keeps its sign);
    // as its level is 0 the values and the cost stay as they are, and its
    // reduced cost then gives its maximum price. A row with no negative
    // entry over the non-basic columns holds the ingredient at 0 whatever
    // its price; it stays basic. At most one pivot per such column; the
    // multipliers and reduced costs are taken again after each. Returns the
    // number of pivots.
    int priceOutZeroLevelColumns();

    // The price at which an ingredient column outside the mix would enter
    // it. One basis gives a reduced cost d, and the price less d is where
    // the column would enter if that basis were the only optimal one; at an
    // optimum where several limits meet, other optimal bases may price the
    // column lower still, and the column only enters below the lowest of
    // them. entryPrices() finds that lowest price by lowering the column's
    // price step by step on a copy of the final state (values, basis and
    // multipliers of the solve stay as they are):
    //  - a non-basic column whose entry would move the mix (every row that
    //    blocks it holds a positive value) enters as soon as its reduced
    //    cost turns negative: the final basis's reading, taken on the
    //    data in long double, is exact, and no copy is made;
    //  - otherwise the column is pivoted in at level 0 and its price is
    //    lowered until another column prices out; that column comes in, and
    //    when it lifts the ingredient above 0 the price reached is the one
    //    at which it enters (read on that last basis in long double: the
    //    steps summed on the way carry the rounding of every basis they
    //    crossed). When it cannot (a degenerate step) the basis
    //    changes and the lowering goes on; when no column in the
    //    ingredient's row can ever price out, the limits hold it at 0
    //    whatever its price.
    // Ties go to the lowest column number (entering) and the lowest basic
    // column (leaving), so the steps do not cycle in practice; they are
    // still capped.
    // A floating reading is kept only where it is decisive: every basis the
    // search crosses is well-conditioned (its inverse's entries, times the
    // columns' largest, stay within kIllConditioned), and the price is read
    // on the data near the iteration's reading. A column whose search is
    // not (near-dependent blends brought in at level 0 make bases whose
    // rows read hundreds of thousands where the truth is 1, so that every
    // negative entry drowned in their noise and the ingredient looked held
    // at 0), or whose search reaches the cap, is searched again in exact
    // rational arithmetic from the final basis (exact_basis.cpp). Undecided
    // remains only where that too gave up (or the proofs are switched off):
    // it keeps what the final basis says of it (its reduced cost when
    // non-basic, no maximum price when basic at 0), which is not known to
    // be the price at which it enters.
    struct EntryPrice {
        enum class Kind { InMix, Enters, HeldAtZero, Undecided };
        Kind kind = Kind::InMix;
        // How far the price must fall before the column enters (Enters);
        // the final basis's reduced cost (Undecided, non-basic).
        double fall = 0.0;
        bool basic = false;  // basic at level 0 in the final basis
        int steps = 0;       // basis changes the search made
    };
    // One entry per ingredient column; only after an optimum.
    std::vector<EntryPrice> entryPrices() const;

    // State read by the driver and the results.
    int m = 0;  // rows = basis positions
    int n = 0;  // ingredient columns
    int N = 0;  // all columns
    std::vector<double> cost;   // _ACOST
    std::vector<double> price;  // _APRICE
    std::vector<int> basis;     // _ABASIS
    std::vector<double> xb;     // _AXB
    std::vector<double> cb;     // _ACB
    std::vector<double> dual;   // _ADUAL
    std::vector<int> cands;     // _ACANDS
    std::vector<double> rcost;  // _ARCOST
    std::vector<int> artificial;  // _AARTIF
    bool lopti = false;
    bool lphase1 = true;
    bool lswitched = false;
    bool lfirst = true;
    bool unbounded = false;
    // Pivots of the iteration itself (not the clean-up or the searches
    // after the optimum).
    long pivots = 0;
    // The solve reached its bound on pivots (maxPivots()); it went on from
    // the best basis of its phase (stopAtPivotBound()), or, where that gave
    // no verdict, ended without one.
    bool pivotBoundReached = false;
    long maxPivots() const { return pivotBound > 0 ? pivotBound : kPivotsPerSize * (m + N); }
    // Tests set a small bound on pivots to see what reaching it does (0: the
    // solve's own, kPivotsPerSize times its rows and columns).
    static inline long pivotBound = 0;
    // Pivots the exact simplex may take before it gives up (Bland's rule ends
    // long before this on the sizes of a ration; tests set 0 to see what its
    // giving up does).
    static inline int exactPivotBound = 5000;
    // Times the guard against cycling took over (0 for almost every solve).
    int cyclingGuards = 0;
    // Phases the guard stopped because a basis came back even under the
    // smallest-index rule; each starts again from perturbed limits, and only
    // one still stalled at the end (stalled()) leaves the verdict uncertain.
    int guardedPhaseEnds = 0;

    // Times the basis inverse was computed again from the basis columns
    // because a verdict did not hold on the problem's own data, and times
    // a stalled phase started again from perturbed limits.
    int refactorisations = 0;
    int restarts = 0;
    // Basis columns that depended on the others and gave their place to a
    // row's logical column when the inverse was computed afresh.
    int basisRepairs = 0;
    // Pivots taken because a column priced below 0 on the data where the
    // iteration's rounded multipliers said it did not (an optimum whose
    // limits nearly coincide: the rounding hides a cheaper mix).
    int dataPivots = 0;
    // The last phase ended without its proof (a stall that restarts did not
    // cure, or an optimum whose check failed after every refactorisation).
    bool unproven = false;
    bool stalled() const { return stalled_; }

    // Proofs of the verdict and the ways back when one fails
    // (certificates.cpp).
    // The basis inverse from the basis columns (long double, partial
    // pivoting), the levels from the right-hand sides, settled as the
    // iteration settles them; levels found below 0 are brought back by dual
    // simplex steps. False (nothing changed) when the basis is singular.
    bool refactorise();
    // The phase-1 multipliers combine the rows into one no mix can meet.
    bool infeasibilityProven() const;
    // The levels meet every row, and multipliers price every column at or
    // above 0 with a value equal to the mix's cost (weak duality), each
    // within the size of its terms.
    bool optimumProven() const;
    // The multipliers the shadow prices are read from: those of the final
    // basis refined on the data (or computed afresh from its columns) when
    // they prove the optimum, else the iteration's own when they do (on a
    // badly scaled or nearly singular ration they drift, and a binding
    // limit's price can show the wrong sign), else those that proved it
    // before the clean-up of zero-level columns moved the basis.
    void keepProvenMultipliers();
    // The levels of an optimum as reported: where they miss a row by more
    // than a billionth of its size (an inverse that drifted on a badly
    // scaled or nearly singular ration), the basis weighs their misses up
    // past the results' precision or off a level settled to 0 (levelDrift),
    // or one is so small it may be rounding of 0, they are computed afresh
    // from the basis columns in long double with one round of refinement;
    // other levels are left exactly as they are. False when a level
    // computed afresh lies below 0 (the basis is not feasible after all;
    // the caller brings it back by dual steps).
    bool settleLevelsOnData();

    // The final basis settled in exact rational arithmetic on the decimal
    // data (exact_basis.cpp), where the checks above cannot decide: the
    // basis is so ill-conditioned that the rounding of the data grows past
    // their tolerances, or a level, a row's miss or a reduced cost lies
    // within their reach of 0, or the levels still drift past the results'
    // precision, or the mix misses a limit as typed (rowsKeptAsTyped), or no
    // verdict was proven at all, or the data holds a
    // coefficient or limit the iteration reads as 0 (dataBeyondReach_: the
    // verdict then always comes from here, an infeasible one too). From that
    // basis the simplex goes on in rationals until it is optimal (or proven
    // infeasible); the levels, multipliers and entry prices are then read
    // there. True when the verdict was settled so.
    bool needsExactSettling() const;
    bool settleExactly();
    // Asked now and then on the exact road (the settling in rational
    // arithmetic and the exact searches of entry prices), whose steps do not
    // pass through the loop's refreshes: it refreshes the progress box and
    // is true when the user asked to stop. The road then ends at once and
    // stopped() says so; the solve ends as a Stop ends it, with no verdict.
    std::function<bool()> stopAsked;
    bool stopped() const { return stopped_; }
    // The power-of-two scale of each row, by which the caller scaled the
    // rows of its decimal data (1 where absent): the exact settling reads
    // the decimals back through it.
    std::vector<double> rowScales;
    // A row the caller made of others, numerator - limit x denominator (a
    // nutrient ratio), as its decimals make it: the doubles it holds round
    // each product, and contents meeting a limit exactly at a vertex would
    // miss it in the exact settling by that rounding. Coefficients are
    // those of the structural columns; the row is neither negated (its
    // right-hand side is 0) nor scaled other than by rowScales.
    struct MadeRow {
        std::vector<double> numerator, denominator;
        double limit = 0.0;
    };
    // Per row; none for a row of the data itself.
    std::vector<std::optional<MadeRow>> madeRows;
    // Whether every reduced cost of `columns` (non-basic) is at or above 0 in
    // exact arithmetic: the basis's multipliers solved in rationals on the
    // decimal data. False when one is below 0 or the basis is singular there.
    bool reducedCostsHoldExactly(const std::vector<int>& columns) const;
    // Times this solve was settled in exact arithmetic (0 or 1), and the
    // ingredients whose entry price was searched in exact arithmetic after a
    // floating solve (each costs thousands of floating ones).
    int exactSettlements = 0;
    mutable int exactEntrySearches = 0;

    const std::vector<double>& binv() const { return binv_.values(); }
    // Use the wide inner loops where the processor has them (tests switch
    // them off, or only the eight-wide ones, to compare every way).
    static inline bool wideKernels = true;
    static inline bool eightWideKernels = true;
    // Tests switch the work after the optimum off (the clean-up of
    // zero-level columns and the search for entry prices) to see what the
    // basis the solve itself ends with says.
    static inline bool zeroLevelCleanUp = true;
    // The benchmark switches the proofs of the verdict off (and with them
    // the levels and multipliers taken again on the data) to show what
    // they cost.
    static inline bool proveVerdicts = true;
    // When set, every pivot appends its basis position and entering column
    // (tests use it to pin the pivot sequence).
    static inline std::vector<int>* pivotTrace = nullptr;
    // Largest deviation of the basis inverse times the basis (its columns
    // as the data has them) from the identity.
    double inverseError() const;

private:
    bool feq(double a, double b) const { return std::fabs(a - b) < delta_; }
    // Basis position k holds an artificial column at its (uncleared) phase-1 cost.
    bool artificialCostAt(int k) const;
    void direction(int q, bool exact);
    bool leave(bool exact);
    void makeEta(bool exact);
    void pivotOn(int r, int q);
    void driveOutArtificials();
    // Entry of row r of the basis inverse times column k.
    double rowEntry(int r, int k) const;
    // Row r's entries over the non-basic columns (in the order of cands);
    // gives the size at or below which an entry is rounding noise of a
    // true zero (tiny next to the largest), and so no pivot.
    double rowEntries(int r, std::vector<double>& entries) const;
    // The basis inverse times column q, settled, into `out` (no state changes).
    void directionInto(int q, std::vector<double>& out) const;
    // The search of entryPrices() for column j, on this (a copy); `row` is
    // its basis position, or -1 when non-basic.
    // `largestColumn` is the largest entry of the columns.
    EntryPrice searchEntryPrice(int j, int row, double fall, double largestColumn);
    // The first step of the search for column j, basic at level 0 in row
    // r, read on the data (row r of the inverse and the reduced costs
    // against the multipliers pi, both refined on the data) on a
    // well-conditioned basis: true when it decides the price (no column in
    // the row can price out, or the one that does lifts the ingredient
    // above 0 at once), which it gives in `e`; false when the search has to
    // pivot on.
    bool firstStepOnData(int j, int r, double largestColumn, const std::vector<long double>& pi, EntryPrice& e) const;
    // The largest entry of row r of the basis inverse.
    double largestInverseInRow(int r) const;
    // Whether the basis is well-conditioned as far as the direction d of
    // column q (B^-1 a_q) shows it, so that d decides which rows block q.
    bool wellConditionedFor(int q, const std::vector<double>& d, double largestColumn) const;
    // The entry prices of the columns marked in `which`, searched in exact
    // arithmetic from the final basis taken over in rationals and brought to
    // an exact optimum (exact_basis.cpp); false when the exact simplex gave
    // up or found no optimum (`out` is then unchanged).
    bool exactEntryPrices(const std::vector<char>& which, std::vector<EntryPrice>& out) const;
    // The work of settleExactly(), reducedCostsHoldExactly() and
    // exactEntryPrices(), which end it where the user stops the solve.
    bool settleExactlyOnRoad();
    bool reducedCostsHoldExactlyOnRoad(const std::vector<int>& columns) const;
    bool exactEntryPricesOnRoad(const std::vector<char>& which, std::vector<EntryPrice>& out) const;
    // The final basis taken over in rationals on the decimal data, and the
    // simplex gone on from it until it is optimal, unbounded or proven
    // infeasible (`feasible` false: no mix meets the limits); false when the
    // steps gave up.
    bool exactVerdict(ExactSimplex& S, bool& feasible, bool& unboundedEnd) const;
    // Column k's entries on the decimal data (exact_basis.cpp): an
    // ingredient's contents as typed, a made row's coefficient as its
    // decimals make it, a logical column's unit.
    void exactColumn(int k, ExactColumn& out) const;
public:
    // The whole linear program on the decimal data (exact_basis.cpp); with
    // `wanted`, only the columns marked there are filled in (the others
    // are left empty, as if logical of no row).
    void exactProgram(ExactProgram& lp, const std::vector<char>* wanted = nullptr) const;
private:
    // How far the price (ownPrice) of the column basic at `row` must fall
    // for column q's reduced cost to reach 0, taken on the data in long
    // double; with row -1, how far q's own price must fall (against `pi`
    // when given, the multipliers on the data). `fall` is the iteration's
    // reading, which a sound one lies near; none where the data give no
    // sound one.
    std::optional<double> fallOnData(int q, int row, double ownPrice, double fall, const std::vector<long double>* pi) const;
    // The guard against cycling takes note of a pivot (cycle_guard.cpp).
    void noteBasisChange();
    double objective() const;

    // Entry e of column k as the original data has it.
    long double columnEntry(int e, int k) const {
        // An artificial column is the unit column of its row, also after
        // phase 1 cleared its entries.
        return isArtificial_[static_cast<std::size_t>(k)] ? 1.0L : static_cast<long double>(vals_[static_cast<std::size_t>(e)]);
    }
    // B^-1 of the current basis computed afresh into the thread's scratch,
    // where it stays until the next call (certificates.cpp reads its rows);
    // false when the basis is singular.
    bool freshInverse() const;
    // The sum of w times column k's entries as the data has them, and in
    // `size` the sum of the terms' magnitudes: a multiplier's price of a
    // column, or a row of the inverse times it; in `columnSize`, when
    // given, the sum of the entries' magnitudes.
    long double priceAgainst(const std::vector<long double>& w, int k, long double& size,
                             long double* columnSize = nullptr) const;
    // The multipliers (as the proofs write them, pi = c_B B^-1) of the
    // iteration, and of the basis computed afresh (false when singular);
    // whether pi proves the mix least-cost.
    std::vector<long double> iterationMultipliers() const;
    bool freshMultipliers(std::vector<long double>& pi) const;
    bool multipliersProve(const std::vector<long double>& pi) const;
    // The largest miss of a row by levels x of the basis columns, relative
    // to the row's size.
    long double worstRowMiss(const std::vector<long double>& x) const;
    // Whether the mix of levels x of the basis columns keeps every limit as
    // typed: each row's ingredients alone (no logical column stands in for
    // a miss) within a billionth of the row's own size (its limit, the sum of
    // its terms, and the unit of the data as typed, which the row's
    // scaling does not move), and no share below 0. The iteration's
    // tolerances are absolute on the scaled rows: where one content is
    // hundreds of millions of times the others of its row, the scaling
    // takes the rest of the row to a few billionths, every tolerance of
    // the iteration and its proofs then holds the whole row, and a mix
    // totalling 103.6 % passed them all.
    bool rowsKeptAsTyped(const std::vector<long double>& x) const;
    // How far levels x of the basis columns lie from those the basis gives
    // on the data, weighed by the basis: the rows' misses taken back through
    // the iteration's inverse (one step of refinement) give the largest
    // change of a level, the largest of a level at 0 (a level settled to 0
    // that is not, which decides whether a row blocks an ingredient's
    // entry) and the change of the cost (the misses weighed by the
    // multipliers).
    struct LevelDrift {
        long double level = 0.0L, offZero = 0.0L, cost = 0.0L;
        // Whether the drift moves a share or the cost (a mix costing
        // mixCost) past the results' precision.
        bool shows(long double mixCost) const {
            return level > kResultPrecision || cost > kResultPrecision * std::max(1.0L, std::fabs(mixCost));
        }
    };
    LevelDrift levelDrift(const std::vector<long double>& x) const;
    // The cost of levels x of the basis columns.
    long double mixCost(const std::vector<long double>& x) const;
    void repairLevels();
    // The multipliers of the current basis taken on the data: the
    // iteration's own, refined in long double through its inverse, else
    // computed afresh; false when the basis has none.
    bool multipliersOnData(std::vector<long double>& pi) const;
    // Row r of the basis inverse refined on the data the same way; false
    // when it does not settle.
    bool inverseRowOnData(int r, std::vector<long double>& y) const;
    // y B = target refined from the given y through the iteration's
    // inverse, in long double against the data; false when the equations
    // are not met within their rounding after the rounds allowed.
    bool solvedOnData(std::vector<long double>& y, const std::vector<long double>& target) const;
    // Calls each(k, d, scale) for every non-basic column k (but those priced
    // at exactly 0 by the basis's structure, pricedAtExactly0()) with its
    // reduced cost d on the data against pi and the size its rounding grows
    // with: the price's magnitude plus the largest multiplier times the
    // column's entries (not the multipliers the column meets: a surplus column's
    // reduced cost is its row's multiplier, which may be a rounding error
    // of 0 beside others of 1e7).
    void forEachReducedCostOnData(const std::vector<long double>& pi,
                                  const std::function<void(int k, long double d, long double scale)>& each) const;
    // Whether a reduced cost d, not 0, lies within the checks' reach of 0
    // at that scale: its sign is not known.
    static bool withinRoundingOfZero(long double d, long double scale) {
        return d != 0.0L && std::fabs(d) <= kUndecided * std::max(1.0L, scale);
    }
    // The non-basic column whose reduced cost on the data is the most
    // negative below -1e-9 (and whose entry some row blocks); -1 when none.
    int columnPricedOutOnData() const;
    // B^-1 a_q in long double: the iteration's inverse with rounds of
    // refinement against the data.
    std::vector<long double> directionOnData(int q) const;
    // Keeps the multipliers that prove the optimum the iteration ends with,
    // for keepProvenMultipliers() after the clean-up changed the basis.
    void keepMultipliersOfTheProof();
    // Puts the logical column of an uncovered row in the place of every
    // basis column that depends on the others; false when none does (or no
    // row is left for one).
    bool replaceDependentColumns();
    bool restartAfterStall();
    bool removePerturbation();
    // Whether candidate p's reduced cost lets it enter.
    bool enters(std::size_t p) const;

    double delta_ = 1e-15;
    // The user stopped the solve on the exact road.
    mutable bool stopped_ = false;
    std::vector<double> rhs_;
    std::vector<RowKind> kinds_;
    bool perturbed_ = false;
    int dataEntering_ = -1;  // the column that enters next, found priced out on the data
    // What the last search for a column priced out on the data read of the
    // reduced costs within rounding of 0, kept for needsExactSettling() on
    // the same basis (any pivot drops it).
    enum class DataPricing { None, Kept, NoMultipliers };
    mutable DataPricing dataPricing_ = DataPricing::None;
    mutable std::vector<int> nearZeroOnData_;
    std::vector<long double> provenMultipliers_;  // empty when none proved the optimum
    std::vector<EntryPrice> exactEntries_;  // the entry prices of an exact settling
    bool relativeEntering_ = false;
    // A coefficient or limit of the data, scaled with its row, is so small
    // that the iteration reads it as 0 (at most kTol): a content typed a few
    // thousand million times the others of its row (a weight of
    // 99999999999 in a hand-edited file) scales every other entry of the
    // row, and its limit, below 1e-9. The iteration then solves another row
    // than the one typed, and the proofs cannot see its miss: they weigh a
    // row's miss against at least the row's scaled unit, of which the whole
    // row is then a hundred-millionth. (The mix showed shares totalling
    // 103.6 % as optimal where no mix meets the limits.) Such a ration takes
    // its verdict from exact arithmetic on the decimals as typed.
    bool dataBeyondReach_ = false;
    // Sparse columns.
    std::vector<int> colStart_;
    std::vector<int> rowIdx_;
    std::vector<double> vals_;
    std::vector<double> valsCounted_;  // vals_ with the entries that do not count set to 0
    std::vector<double> dualCounted_;  // the same for the multipliers
    std::vector<char> isBasic_;
    std::vector<char> isArtificial_;
    BasisInverse binv_;  // m x m, column by column: (i, j) at j * m + i
    // Multipliers before settling, kept from pass to pass: only the columns
    // of the basis inverse that an update touched, or that meet a changed
    // cost, are summed again. Not valid after the inverse was computed anew
    // (refactorised, or taken from the exact settling): the next pricing
    // then sums every column.
    KeptMultiplierSums multiplierSums_;
    bool dualsValid_ = false;
    // Scratch of one pass.
    std::vector<double> d_;      // direction
    std::vector<double> ratio_;  // _ARATIO
    std::vector<int> eligible_;  // positions with a non-negative ratio
    std::vector<unsigned char> okBits_;  // the same eight to a byte, from the wide loop
    int r_ = -1;
    int q_ = -1;
    double pivot_ = 0.0;
    // Guard against cycling: bases seen since the phase's cost last fell
    // visibly, as order-free hashes of the basic column set.
    std::vector<std::uint64_t> columnKey_;
    std::uint64_t basisHash_ = 0;
    std::vector<std::uint64_t> seen_;
    bool smallestIndexRule_ = false;
    bool stalled_ = false;
    bool pivotPending_ = false;
    double lastObjective_ = 0.0;
    // Every basis of the phase, as a set of the same hashes.
    BasisSet phaseBases_;
    // A basis of the phase came back past a visible fall of its cost: the
    // falls are rounding, and no longer end the guard (until the phase
    // starts again, refactorised or perturbed).
    bool fallsDoubted_ = false;
    // The basis of the phase with the lowest cost the iteration read, from
    // which the exact settling goes on when the pivots reach their bound.
    std::vector<int> bestBasis_;
    double bestObjective_ = 0.0;
    // The keys of the basis hash, the guard's memory and the twins, for a
    // solve that starts (cycle_guard.cpp).
    void setUpCycleGuard();
    // The guard's memory cleared for a phase that starts (again) here.
    void restartCycleGuard();
    // The pivots reached their bound: the floating iteration gone on from
    // the best basis with a fresh inverse, and where that proves no verdict
    // the exact settling from the basis it reached; else the end without a
    // verdict.
    void stopAtPivotBound();
    // Goes on with the floating iteration from this state on a copy, its
    // inverse computed afresh, up to the solve's own bound. A copy that
    // ends with its verdict proven on the data becomes this solve (true);
    // else `nearer` is the basis it reached (none when the basis is
    // singular or the user stopped).
    bool goOnFromAFreshInverse(std::optional<std::vector<int>>& nearer);
    // The rows whose multiplier is exactly 0 on this basis, whatever the
    // rounded multipliers read: a logical column at a cost of 0 is basic in
    // the row, or two basic twins of one cost differ on it and otherwise
    // only on such rows. (Left all 0 where the ration has no twins.)
    void rowsPricedAt0(std::vector<char>& free) const;
    // Non-basic column k's reduced cost is exactly 0 (`free` from
    // rowsPricedAt0()): a logical column at a cost of 0 in such a row, or
    // an ingredient with a basic twin of its cost that differs from it
    // only on such rows (its direction is that twin's unit column and
    // those rows' logical columns).
    bool pricedAtExactly0(int k, const std::vector<char>& free) const;
    // The rows on which columns a and b differ, into `rows`; false when
    // they are more than a few.
    bool entriesDifferOnFewRows(int a, int b, std::vector<int>& rows) const;
    // Pairs of ingredient columns of one price whose entries differ on a
    // few rows only, with those rows; each ingredient's pairs.
    struct TwinPair {
        int a = 0, b = 0;
        std::vector<int> rows;
    };
    std::vector<TwinPair> twinPairs_;
    std::vector<std::vector<int>> pairsOf_;
    // Each row's logical columns.
    std::vector<std::vector<int>> rowLogicals_;
    // Scratch of rowsPricedAt0().
    mutable std::vector<char> freeRows_;
};

}  // namespace tarvo::engine
