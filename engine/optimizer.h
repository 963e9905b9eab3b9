#pragma once
// The solver object and the write-back of its results.
//
// KY_OPTIMIZER does one complete solve of the open problem inside its
// constructor: it reads the problem model, builds the linear program that
// minimises the cost of one unit of mixed feed, solves it by the two-phase
// revised simplex method under the progress box, turns the last basis into
// the five result lists of the model and, in the interactive mode, asks for
// the report information and writes the text report through the installed
// SolveReports. The caller reads RESULT() and _LOPTI and drops the object;
// then DOCOZAKTAR() copies the result lists into the section rows.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "foundation/problem_model.h"
#include "platform/ui/ui_service.h"

namespace tarvo {

class KY_OPTIMIZER;

// Three parallel lists (fixed, lower, upper) of values or no value.
struct LimitLists {
    std::vector<std::optional<double>> fixed;
    std::vector<std::optional<double>> lower;
    std::vector<std::optional<double>> upper;

    std::size_t size() const { return fixed.size(); }
    void push(std::optional<double> f, std::optional<double> l, std::optional<double> u) {
        fixed.push_back(f);
        lower.push_back(l);
        upper.push_back(u);
    }
    void erase(std::size_t i) {
        fixed.erase(fixed.begin() + static_cast<long>(i));
        lower.erase(lower.begin() + static_cast<long>(i));
        upper.erase(upper.begin() + static_cast<long>(i));
    }
    void clear() {
        fixed.clear();
        lower.clear();
        upper.clear();
    }
    // The first value set in the order fixed, lower, upper.
    std::optional<double> value(std::size_t i) const {
        if (fixed[i]) return fixed[i];
        if (lower[i]) return lower[i];
        return upper[i];
    }
};

// What the report-information dialog hands back when confirmed.
struct ReportInformation {
    std::string CMCAPAX;     // mixer capacity
    std::string GETPARBIR;   // currency unit
    std::string GETAGIRBIR;  // weight unit
    std::string CSKADIX;     // company name
    std::string CKYADIX;     // mixed-feed name
    std::string CHAZIRX;     // prepared by
    std::uint16_t NRTIPI = 0;  // 1 full report, 2 summary report
};

// The report side of an interactive solve, filled in by the report
// subsystem. Without an installed one an interactive solve ends as if the
// report dialog had been cancelled.
class SolveReports {
public:
    virtual ~SolveReports() = default;
    // The report-information dialog; nullopt on Cancel.
    virtual std::optional<ReportInformation> reportInformation(ui::Owner owner) = 0;
    // The full and the summary text report; true when the file was written.
    virtual bool SONUCDOSYA(const KY_OPTIMIZER& solver) = 0;
    virtual bool SONUCOZET(const KY_OPTIMIZER& solver) = 0;
};

// The break mark of a limit row: after rounding both numbers to nDec
// decimals (MROUND), "  " when an optimum was found, " *" when the value
// breaks the row's fixed, lower or upper limit, "  " when it keeps it, ""
// for a row without a limit (or no such row). The solver and the text
// reports mark rows by this one rule.
std::string limitBreakMark(const LimitLists& limits, bool optimum, unsigned nRow, double nValue,
                           double nLimit, int nDec);
// The level texts of combination row nRow (1-based) of `names` and `matrix`:
// the row of the same name followed by "_Kmb." (first exact match), one text
// per entry other than 0 in column order, the absolute value rounded to a
// whole number and right-aligned in 2 characters (a wider level in full).
// Empty when there is no such row.
std::vector<std::string> combinationLevels(const std::vector<std::string>& names,
                                           const std::vector<std::vector<double>>& matrix, unsigned nRow);

// What the final basis alone says of the entry prices of n ingredient
// columns: the q-th column outside `basis` (1-based column numbers) has the
// q-th of `reducedCosts` (0 where the list is short); a basic column none.
std::vector<std::optional<double>> basisEntryReducedCosts(const std::vector<int>& basis,
                                                          const std::vector<double>& reducedCosts, std::size_t n);

// Installs the report side (not owned); nullptr removes it.
void installSolveReports(SolveReports* reports);
SolveReports* solveReports();

// The progress box caption of a solve.
inline constexpr const char* kSolveProgressCaption = "Calculations are being made! Please wait.";

class KY_OPTIMIZER {
public:
    // Runs the whole solve. lAuto: no report dialog and no report.
    KY_OPTIMIZER(ui::Owner oOwner, bool lAuto);
    ~KY_OPTIMIZER();
    KY_OPTIMIZER(const KY_OPTIMIZER&) = delete;
    KY_OPTIMIZER& operator=(const KY_OPTIMIZER&) = delete;

    // 1 results produced (and, interactive, the report written), else 0.
    int RESULT() const { return _NRESULT; }

    bool _LOPTI = false;            // an optimum was found
    std::uint16_t _NRTIPI = 0;      // report type confirmed in the report dialog
    std::uint16_t _NFORMAT = 0;     // not used by the solver

    // --- Read by the text reports while SONUCDOSYA / SONUCOZET run ---------
    // The limit of report row nRow (1-based): fixed, else lower, else upper.
    std::optional<double> ACTSINVALUE(unsigned nRow) const;
    // " *" broken limit, "  " limit kept or optimum, "" row without a limit.
    std::string ISARETVARMI(unsigned nRow, double nValue, double nLimit, int nDec) const;
    // The ratio parts of combination row nRow (1-based in the combination rows).
    std::vector<std::string> KATBUL(unsigned nRow) const;
    // The name of a ratio row.
    static std::string GETNTRUNCATED(const std::string& cNum, const std::string& cDen);

    const std::vector<std::string>& AROWNAMES() const { return _AROWNAMES; }
    const std::vector<std::string>& AROWTYPES() const { return _AROWTYPES; }
    const LimitLists& ALIMITS() const { return _ALIMITS; }
    const std::vector<std::string>& AYMNAMES() const { return _AYMNAMES; }
    const std::vector<std::string>& AYMGNAMES() const { return _AYMGNAMES; }
    const std::vector<std::string>& AYMKNAMES() const { return _AYMKNAMES; }
    const std::vector<std::string>& ABMONAMES() const { return _ABMONAMES; }
    const std::vector<long>& AYMKODS() const { return _AYMKODS; }
    const std::vector<long>& ABMKODS() const { return _ABMKODS; }
    const std::vector<long>& ABMOKODS() const { return _ABMOKODS; }
    const std::vector<long>& AYMGKODS() const { return _AYMGKODS; }
    const std::vector<long>& AYMKKODS() const { return _AYMKKODS; }
    const std::vector<double>& APRICE() const { return _APRICE; }
    const std::vector<int>& ABASIS() const { return _ABASIS; }  // 1-based column numbers
    const std::vector<double>& AXB() const { return _AXB; }
    const ResultList& ARESYM() const { return _ARESYM; }
    const ResultList& ARESBM() const { return _ARESBM; }
    const ResultList& ARESBMO() const { return _ARESBMO; }
    const ResultList& ARESYMG() const { return _ARESYMG; }
    const ResultList& ARESYMK() const { return _ARESYMK; }
    int NYMCOUNT() const { return _NYMCOUNT; }
    int NBMCOUNT() const { return _NBMCOUNT; }
    const std::string& CMIXCAPA() const { return _CMIXCAPA; }
    const std::string& CCURRENCY() const { return _CCURRENCY; }
    const std::string& CWEIGHTUNIT() const { return _CWEIGHTUNIT; }
    const std::string& CCOMPANY() const { return _CCOMPANY; }
    const std::string& CFEEDNAME() const { return _CFEEDNAME; }
    const std::string& CPREPARER() const { return _CPREPARER; }
    // The cost coefficient of each basis position (parallel to ABASIS): the
    // prices after phase 2, the phase-1 costs after an infeasible phase 1.
    const std::vector<double>& ACB() const { return _ACB; }
    // The reduced costs of the last pricing pass, one per column that is
    // neither basic nor artificial, in increasing column order.
    const std::vector<double>& ARCOST() const { return _ARCOST; }
    // Per ingredient column outside the mix, how far its price must fall
    // before the column enters the mix, taken over every optimal basis (so
    // the price less this is the maximum price a buyer can pay); no value
    // for a column in the mix and for one the limits hold at 0 whatever its
    // price. Without an optimum, the final basis's reduced costs. A column
    // basic at level 0 with a value here is outside the mix like a
    // non-basic one.
    const std::vector<std::optional<double>>& entryReducedCosts() const { return entryFalls_; }
    // Per ingredient column, the basis changes its entry price took beyond
    // the final basis (0 where that basis showed it); -1 where the search
    // gave up and the column keeps the final basis's reading.
    const std::vector<int>& entrySearchSteps() const { return entrySteps_; }
    // Per ratio row, the 1-based rows of its numerator and denominator
    // nutrients (the first row of each name).
    const std::vector<int>& ABMONUMROWS() const { return bmoNumRows_; }
    const std::vector<int>& ABMODENROWS() const { return bmoDenRows_; }
    // The nutrient matrix as it stood when the nutrient rows were complete,
    // the group membership matrix (one row per group row) and the
    // combination matrix (one row per combination row); one value per
    // ingredient column, unscaled.
    const std::vector<std::vector<double>>& ABMMAT() const { return _ABMMAT; }
    const std::vector<std::vector<double>>& AYMGMAT() const { return _AYMGMAT; }
    const std::vector<std::vector<double>>& AYMKMAT() const { return _AYMKMAT; }
    // The owner window given to the constructor.
    ui::Owner OOWNER() const { return _OOWNER; }
    // The number of rows of the linear program.
    std::size_t lpRowCount() const { return _ADUAL.size(); }
    // The shadow price of LP row nLpRow (1-based) as the formulator reads
    // it: the row's scaling and the negation of a row with a negative
    // right-hand side undone. 0 for a row the last solve did not price.
    double shadowPrice(std::size_t nLpRow) const;
    // The same as the results show it: 0 where it has the sign its limit
    // does not allow by no more than rounding.
    double signedShadowPrice(std::size_t nLpRow) const;

    // Number of simplex passes of this solve (for the benchmark and tests).
    long passes() const { return passCount_; }
    // Times the solve started again from perturbed limits after a stall, and
    // computed its basis inverse afresh because a verdict did not hold.
    int stallRestarts() const { return stallRestarts_; }
    int refactorisations() const { return refactorisations_; }
    // Times the basis was settled in exact arithmetic (a verdict the checks
    // in long double could not give).
    int exactSettlements() const { return exactSettlements_; }
    // Ingredients whose maximum price had to be searched in exact arithmetic.
    int exactEntrySearches() const { return exactEntrySearches_; }
    // The unrounded shares (fractions) of the ingredient columns and the
    // unrounded unit cost of the last basis; empty and 0 without results.
    const std::vector<double>& shares() const { return solvedShares_; }
    double unitCost() const { return solvedCost_; }

private:
    int exactEntrySearches_ = 0;
    struct Simplex;  // the standard form and the iteration state

    // Solve driver and refusals.
    void run(bool lAuto);
    bool HFVERILMEDI();
    bool shapeIsSound();
    bool PARMGIR();
    void EXITFALSE();
    void SETARSTONULL();

    // Linear program construction. The *USTLIMADD steps give a limit range's
    // upper limit a row of its own after the block's rows (its upper copy)
    // and return each (range, copy) pair as positions in the block's list.
    using UpperCopies = std::vector<std::pair<std::size_t, std::size_t>>;
    void SINDIZOLUSUMU();
    void convertMatrices();
    void FIATSIZYEM();
    void STKKONTROL();
    void dropColumn(std::size_t j);
    UpperCopies BMUSTLIMADD();
    void ADDBMTYPE();
    void BMOADD();
    UpperCopies BMOUSTLIMADD();
    void YEMMADADD();
    void YMGRUPADD();
    UpperCopies YMGUSTLIMADD();
    void YMKOMBADD();
    void YMKARRDUZENLE();
    void YMKARRDUZENLE1();
    void buildCombinationRows(bool lowerZeroWithoutLimits);
    UpperCopies YMKUSTLIMADD();
    bool DELBMSINSIZ();
    void appendReportRow(const std::string& name, std::optional<double> f, std::optional<double> l,
                         std::optional<double> u);
    // Pairs report row `row` (1-based) with the report row of its upper copy.
    void markUpperCopy(std::size_t row, std::size_t copyRow);
    void appendLpRow(std::vector<double> row, std::optional<double> f, std::optional<double> l,
                     std::optional<double> u);
    void SYNCMATRICES();

    // Progress box.
    void AALERT();
    bool DOCOUNT();
    // The exact road's question whether to stop: refreshes the progress box
    // at most every few hundredths of a second (the first time at once).
    bool stopOnExactRoad();
    void MESSAGEEND();

    // Solution values.
    // The entry price of every ingredient column outside the mix, from the
    // final state of the simplex (entryReducedCosts()).
    void takeEntryPrices();
    bool AUTOSOLUTION();
    void COPYRESULTS();

    bool feq(double a, double b) const;

    // Fields of the solve (lists are 0-based here; row and column numbers
    // that the program shows or compares stay 1-based).
    LimitLists _AYMLIMITS;
    LimitLists _ARHS;
    std::vector<std::string> bmoNum_, bmoDen_;  // _ABMODATA names
    LimitLists bmoLimits_;                      // _ABMODATA values
    LimitLists _AYMGLIMITS;
    LimitLists _AYMKLIMITS;
    std::vector<std::string> _AYMGNAMES;
    std::vector<std::string> _ABMONAMES;
    std::vector<std::string> _AYMNAMES;
    std::vector<std::string> _AYMKNAMES;
    std::vector<std::string> _AROWNAMES;
    std::vector<std::string> _AROWTYPES;
    LimitLists _ALIMITS;
    std::vector<std::size_t> upperCopies_;  // per report row, the 1-based row of its upper copy or 0
    std::vector<int> bmoNumRows_, bmoDenRows_;  // _ABMOROWS, 1-based nutrient rows
    std::vector<std::vector<double>> _AMATRIX;  // ingredient columns only
    std::vector<std::vector<double>> _AYMGMAT;
    std::vector<std::vector<double>> _AYMKMAT;
    std::vector<std::vector<double>> _ABMMAT;
    int _NYMCOUNT = 0;
    int _NBMCOUNT = 0;
    std::string _CMIXCAPA, _CCURRENCY, _CWEIGHTUNIT, _CCOMPANY, _CFEEDNAME, _CPREPARER;
    std::vector<long> _AYMKODS, _AYMKKODS, _ABMKODS, _ABMOKODS, _AYMGKODS;
    std::vector<bool> _AYMSTOK;
    ResultList _ARESYM, _ARESYMG, _ARESYMK, _ARESBM, _ARESBMO;
    std::vector<std::optional<double>> priceOrNone_;  // _APRICE while columns may still drop
    std::vector<double> _APRICE;                      // real cost of every column
    std::vector<double> _AXB;
    std::vector<double> _ACB;
    std::vector<int> _ABASIS;
    std::vector<double> _ADUAL;
    std::vector<double> _ARCOST;
    std::vector<std::optional<double>> entryFalls_;
    std::vector<int> entrySteps_;
    double _FARTCOST = 1.0;
    int _NDIGITS = 10;
    double _FTOL = 1e-9;
    std::uint16_t _NRESULT = 0;
    ui::Owner _OOWNER = nullptr;
    std::unique_ptr<ui::Progress> _OALERT;
    int _NOLDDIGIT = 0;
    double _FOLDDELTA = 0.0;
    std::vector<int> rowSign_;      // -1 for a row negated to make its right-hand side positive
    std::vector<double> rowScale_;  // power-of-two scale of each row of the linear program
    double delta_ = 1e-15;
    long passCount_ = 0;
    bool stopRequested_ = false;
    std::optional<std::int64_t> lastRoadRefresh_;  // the program clock's ms at the last look
    bool pricesUnknown_ = false;  // the solve ended without a proven verdict
    int stallRestarts_ = 0;
    int exactSettlements_ = 0;
    int refactorisations_ = 0;  // Stop seen at a refresh, acted on at the next pass
    std::vector<double> solvedShares_;
    double solvedCost_ = 0.0;
    std::unique_ptr<Simplex> simplex_;
};

// Copies the result lists of the last solve into the section rows.
void DOCOZAKTAR();

// Sets the program-wide pass counter of the progress refreshes (1 at
// program start; tests start from a known value).
void resetProgressPassCounter(std::uint32_t value = 1);
void ADDRESULTS_YM();
void ADDRESULTS_BM();
void ADDRESULTS_BMO();
void ADDRESULTS_YMG();
void ADDRESULTS_YMK();

}  // namespace tarvo
