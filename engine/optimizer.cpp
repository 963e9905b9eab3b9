#include "engine/optimizer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/simplex.h"
#include "foundation/arrays.h"
#include "foundation/messages.h"
#include "foundation/numbers.h"
#include "foundation/numeric_settings.h"
#include "platform/clock/clock.h"

namespace tarvo {

struct KY_OPTIMIZER::Simplex {
    engine::RevisedSimplex lp;
    std::optional<ScopedNumericSettings> settings;
};

namespace {

SolveReports*& reportsSlot() {
    static SolveReports* reports = nullptr;
    return reports;
}

// Exact powers of ten: every one up to 1e22 is a double without rounding.
constexpr double kExactPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                  1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// numberTextValue() for the plain decimal texts that fill the cells: with at
// most 2^53 as whole-number digits and at most 22 decimals, the digits over
// the power of ten are both exact, so their one division is the correctly
// rounded value, the same double the full reading gives. Any other text
// takes the full reading.
double cellNumber(const std::string& text) {
    const char* p = text.data();
    const char* const end = p + text.size();
    while (p < end && *p == ' ') ++p;
    if (p < end && *p == '+') ++p;
    bool negative = false;
    if (p < end && *p == '-') {
        negative = true;
        ++p;
    }
    std::uint64_t digits = 0;
    int decimals = 0;
    bool point = false;
    bool any = false;
    for (; p < end; ++p) {
        const char c = *p;
        if (c >= '0' && c <= '9') {
            if (digits > 900719925474098ull) return numberTextValue(text);
            digits = digits * 10 + static_cast<std::uint64_t>(c - '0');
            any = true;
            decimals += point ? 1 : 0;
        } else if ((c == '.' || c == ',') && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (!any || decimals > 22) return numberTextValue(text);
    const double v = static_cast<double>(digits) / kExactPow10[decimals];
    return negative ? -v : v;
}

std::optional<double> cellValue(const ModelRow& row, int n) {
    if (row.cellCount() < n || isBlankText(row.cell(n))) return std::nullopt;
    return cellNumber(row.cell(n));
}

std::optional<double> percent(std::optional<double> v) {
    if (v) return *v / 100.0;
    return std::nullopt;
}

std::string rightAlign(const std::string& s) {
    if (s.size() >= static_cast<std::size_t>(kNumberTextWidth)) return s;
    return std::string(static_cast<std::size_t>(kNumberTextWidth) - s.size(), ' ') + s;
}

std::string trimLeading(const std::string& s) {
    const auto b = s.find_first_not_of(' ');
    return b == std::string::npos ? std::string() : s.substr(b);
}

bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

const char* kindName(const std::optional<double>& f, const std::optional<double>& l, const std::optional<double>& u) {
    if (f) return "Fixed";
    if (l) return "Lower";
    if (u) return "Upper";
    return "No";
}

const std::string kKmb = "_Kmb.";

// The tolerance under which the solve takes two values as equal.
constexpr double kSolveDelta = 1e-15;
// The relative tolerance of the proofs of an optimum (certificates.cpp),
// within which a multiplier may show the sign its limit does not allow.
constexpr double kShadowSignNoise = 1e-7;

}  // namespace

void installSolveReports(SolveReports* reports) { reportsSlot() = reports; }
SolveReports* solveReports() { return reportsSlot(); }

KY_OPTIMIZER::KY_OPTIMIZER(ui::Owner oOwner, bool lAuto) : simplex_(std::make_unique<Simplex>()) {
    // The solve compares floating values under 1e-15 and shows 8 digits; the
    // settings in force before come back on every way out.
    simplex_->settings.emplace(1e-15, 8);
    _FOLDDELTA = simplex_->settings->previousDelta();
    _NOLDDIGIT = simplex_->settings->previousDigits();
    delta_ = 1e-15;
    _OOWNER = oOwner;
    _NRESULT = 0;
    run(lAuto);
    simplex_.reset();
}

KY_OPTIMIZER::~KY_OPTIMIZER() = default;

bool KY_OPTIMIZER::feq(double a, double b) const { return std::fabs(a - b) < delta_; }

void KY_OPTIMIZER::run(bool lAuto) {
    SINDIZOLUSUMU();
    if (HFVERILMEDI()) {
        EXITFALSE();
        return;
    }
    if (!shapeIsSound()) {
        EXITFALSE();
        return;
    }
    convertMatrices();
    FIATSIZYEM();
    STKKONTROL();
    _NYMCOUNT = static_cast<int>(_AYMNAMES.size());
    for (const auto& [range, copy] : BMUSTLIMADD()) markUpperCopy(range + 1, copy + 1);
    _NBMCOUNT = static_cast<int>(_ARHS.size());
    ADDBMTYPE();
    _ALIMITS = _ARHS;
    _ABMMAT = _AMATRIX;
    BMOADD();
    YEMMADADD();
    if (!_AYMGMAT.empty()) YMGRUPADD();
    if (!_AYMKMAT.empty()) YMKOMBADD();
    if (!DELBMSINSIZ()) {
        EXITFALSE();
        return;
    }

    // Standard form. A row whose right-hand side is negative (a negative
    // lower limit, say) is negated first, its Lower and Upper swapped, so
    // that the starting basis is feasible for phase 1; its shadow price is
    // turned back when the results are written.
    const std::size_t m = _AMATRIX.size();
    std::vector<engine::RowKind> kinds(m);
    std::vector<double> rhs(m);
    rowSign_.assign(m, 1);
    rowScale_.assign(m, 1.0);
    for (std::size_t i = 0; i < m; ++i) {
        engine::RowKind kind = _ARHS.fixed[i] ? engine::RowKind::Fixed
                               : _ARHS.lower[i] ? engine::RowKind::Lower
                                                : engine::RowKind::Upper;
        double v = *_ARHS.value(i);
        if (v < 0.0) {
            for (double& a : _AMATRIX[i]) a = a == 0.0 ? 0.0 : -a;
            v = -v;
            if (kind == engine::RowKind::Lower) kind = engine::RowKind::Upper;
            else if (kind == engine::RowKind::Upper) kind = engine::RowKind::Lower;
            rowSign_[i] = -1;
        }
        kinds[i] = kind;
        rhs[i] = v;
    }
    // Rows are scaled by powers of two to a largest coefficient in [1, 2).
    // The simplex settles its values to 10 decimals and passes by anything
    // within 1e-9; with contents in the thousands (energy in kcal) that
    // rounding, multiplied back by the coefficients, made true zeros look like
    // pivots and ended feasible problems as infeasible. Scaling by powers of
    // two is exact. Shares do not depend on the scale; the multipliers are
    // scaled back for the shadow prices. (Phase 1 keeps the cost 1.0 for every
    // artificial: large costs would lift the rounding noise of the reduced
    // costs above the 1e-9 at which a column enters.)
    std::vector<double> artificialCosts(m, _FARTCOST);
    for (std::size_t i = 0; i < m; ++i) {
        double largest = 0.0;
        for (double a : _AMATRIX[i]) largest = std::max(largest, std::fabs(a));
        if (largest == 0.0 || !std::isfinite(largest)) continue;
        const int e = std::ilogb(largest);
        if (e == 0) continue;
        const double scale = std::ldexp(1.0, -e);
        for (double& a : _AMATRIX[i]) a *= scale;
        rhs[i] *= scale;
        rowScale_[i] = scale;
    }
    _APRICE.clear();
    for (const auto& p : priceOrNone_) _APRICE.push_back(p.value_or(0.0));
    engine::RevisedSimplex& s = simplex_->lp;
    s.build(_AMATRIX, kinds, rhs, _APRICE, artificialCosts, delta_);
    s.rowScales = rowScale_;
    s.madeRows.resize(m);
    s.stopAsked = [this] { return stopOnExactRoad(); };

    AALERT();
    for (;;) {
        if (!DOCOUNT()) return;
        if (!s.pass()) break;
    }
    // An optimum is reported only when it was proven on the ration's own
    // data; a solve cut short by the guard against cycling proves nothing.
    pricesUnknown_ = s.stalled() || s.unproven;
    stallRestarts_ = s.restarts;
    refactorisations_ = s.refactorisations;
    exactSettlements_ = s.exactSettlements;
    _LOPTI = s.lopti && !pricesUnknown_;
    // The results are read from the final basis: an ingredient held in it at
    // level 0 would show no maximum price, so it is moved out where it can be.
    s.priceOutZeroLevelColumns();
    s.keepProvenMultipliers();
    _APRICE = s.price;
    _AXB = s.xb;
    _ACB = s.cb;
    _ADUAL = s.dual;
    _ARCOST = s.rcost;
    _ABASIS.clear();
    for (int b : s.basis) _ABASIS.push_back(b + 1);
    // The maximum prices may be searched in exact arithmetic, which asks the
    // progress box as it goes: the box stays open until they are read. A
    // Stop pressed anywhere on the exact road (the settling inside the loop,
    // or these searches) ends the solve here, as any other Stop ends it:
    // after one inside the loop only floating steps on the final basis come
    // before this, and no exact search starts.
    takeEntryPrices();
    MESSAGEEND();
    if (s.stopped()) {
        EXITFALSE();
        return;
    }
    if (s.pivotBoundReached && s.stalled()) {
        // Far more steps than the ration has rows and columns, and neither
        // going on afresh nor exact arithmetic could finish it.
        UYARI(_OOWNER, std::nullopt,
              "The calculation took " + std::to_string(s.pivots) +
                  " steps without reaching its result and was stopped.\n\n"
                  "It is shown as no optimal solution; check the limits, or change a limit "
                  "slightly and solve again.");
    } else if (s.stalled()) {
        // The steps kept coming back to the same basis even after a restart;
        // the formulator must not take this mix (or this verdict) on trust.
        UYARI(_OOWNER, std::nullopt,
              "The calculation kept repeating the same steps and was stopped.\n\n"
              "The result may not be the least-cost mix; check it, or change a limit "
              "slightly and solve again.");
    } else if (s.unproven) {
        UYARI(_OOWNER, std::nullopt,
              "The calculation could not confirm its result on the ration's own data.\n\n"
              "It is shown as no optimal solution; check the limits, or change a limit "
              "slightly and solve again.");
    }

    if (lAuto) {
        AUTOSOLUTION();
        COPYRESULTS();
        _NRESULT = 1;
    } else if (PARMGIR()) {
        AUTOSOLUTION();
        COPYRESULTS();
        SolveReports* reports = solveReports();
        if (reports && _NRTIPI == 1 && reports->SONUCDOSYA(*this)) _NRESULT = 1;
        if (reports && _NRTIPI == 2 && reports->SONUCOZET(*this)) _NRESULT = 1;
    }
    simplex_->settings.reset();
    SETARSTONULL();
}

void KY_OPTIMIZER::EXITFALSE() {
    _NRESULT = 0;
    _LOPTI = false;
    simplex_->settings.reset();
    SETARSTONULL();
}

void KY_OPTIMIZER::SETARSTONULL() {
    _AYMLIMITS.clear();
    _ARHS.clear();
    bmoNum_.clear();
    bmoDen_.clear();
    bmoLimits_.clear();
    _AYMNAMES.clear();
    _AROWNAMES.clear();
    _AROWTYPES.clear();
    _AYMGNAMES.clear();
    bmoNumRows_.clear();
    bmoDenRows_.clear();
    _ALIMITS.clear();
    upperCopies_.clear();
    _AMATRIX.clear();
    simplex_->lp.madeRows.clear();
    _ABMMAT.clear();
    _AYMGMAT.clear();
    _AYMKMAT.clear();
    priceOrNone_.clear();
    _APRICE.clear();
    _AYMSTOK.clear();
    _AYMKODS.clear();
    _ABMKODS.clear();
    _ACB.clear();
    _AXB.clear();
    _ADUAL.clear();
    _ARCOST.clear();
    entryFalls_.clear();
    entrySteps_.clear();
    _ABASIS.clear();
    _ARESYM.clear();
    _ARESYMG.clear();
    _ARESYMK.clear();
    _ARESBM.clear();
    _ARESBMO.clear();
}

bool KY_OPTIMIZER::HFVERILMEDI() {
    const auto none = std::count_if(priceOrNone_.begin(), priceOrNone_.end(), [](const auto& p) { return !p; });
    if (static_cast<std::size_t>(none) != priceOrNone_.size()) return false;
    ERRBEEP();
    ERRMESS(_OOWNER, std::nullopt,
            "Prices were not given for feed items...\n"
            "\n"
            "Note: TARVO_Lun 2.7E executes solutions at Lowest Cost.\n"
            "To obtain a solution, at least two feed items must be priced.\n"
            "Other feed ingredients for which prices are not given are not\n"
            "included in the calculation and are not placed in the final report.");
    return true;
}

// The rows of the linear program are built by position from the section
// lists and the matrices; a model whose lists and matrices do not match would
// build misaligned rows or read beyond a row, so it is refused.
bool KY_OPTIMIZER::shapeIsSound() {
    const ProblemModel& md = model();
    if (md.GAAMAT.empty()) return false;  // callers never solve without contents
    const std::size_t n = md.GAYM.size();
    bool sound = md.GAYMNAMES.size() == n && md.GABMNAMES.size() == md.GABM.size() &&
                 md.GAAMAT.size() == md.GABM.size() &&
                 (!md.GAYMSTOK.present() || md.GAYMSTOK.size() == n) &&
                 md.GAYMGNAMES.size() == md.GAYMG.size() && md.GAYMKNAMES.size() == md.GAYMK.size();
    const auto named = [](const ModelList<ModelRow>& rows) {
        return std::all_of(rows.begin(), rows.end(), [](const ModelRow& r) { return r.cellCount() >= 2 && !isBlankText(r.cell(2)); });
    };
    sound = sound && named(md.GAYM) && named(md.GABM) && named(md.GAYMG) && named(md.GAYMK);
    for (const auto& row : md.GAAMAT) sound = sound && row.size() == n;
    const auto fits = [n](const TextMatrix& mat, std::size_t rows) {
        if (rows == 0) return true;
        if (mat.size() != rows) return false;
        return std::all_of(mat.begin(), mat.end(), [n](const TextRow& r) { return r.size() <= n; });
    };
    sound = sound && fits(md.GAYMGMAT, md.GAYMG.size()) && fits(md.GAYMKMAT, md.GAYMK.size());
    if (sound) return true;
    ERRBEEP();
    ERRMESS(_OOWNER, std::nullopt,
            "Problem data do not fit together...\n"
            "\n"
            "The ingredient, nutrient, group and combination lists do not match their matrices.\n"
            "Check <Data Source->Data File> for this file...");
    return false;
}

bool KY_OPTIMIZER::PARMGIR() {
    SolveReports* reports = solveReports();
    if (!reports) return false;
    const std::optional<ReportInformation> info = reports->reportInformation(_OOWNER);
    if (!info) return false;
    _CMIXCAPA = trimBlanks(info->CMCAPAX);
    _CCURRENCY = info->GETPARBIR;
    _CWEIGHTUNIT = info->GETAGIRBIR;
    _CCOMPANY = trimBlanks(info->CSKADIX);
    _CFEEDNAME = trimBlanks(info->CKYADIX);
    _CPREPARER = trimBlanks(info->CHAZIRX);
    _NRTIPI = info->NRTIPI;
    return true;
}

// --- Linear program construction -------------------------------------------

void KY_OPTIMIZER::SINDIZOLUSUMU() {
    ProblemModel& md = model();
    _AYMNAMES = md.GAYMNAMES.get();
    _AYMSTOK = md.GAYMSTOK.get();
    if (!md.GAYMSTOK.present()) _AYMSTOK.assign(md.GAYM.size(), true);
    md.GLYMRESPEND = true;
    md.GLBMRESPEND = true;
    for (const ModelRow& r : md.GAYM) {
        if (isBlankText(r.cell(2))) continue;
        _AYMKODS.push_back(r.code);
        priceOrNone_.push_back(cellValue(r, 3));
        _AYMLIMITS.push(percent(cellValue(r, 4)), percent(cellValue(r, 5)), percent(cellValue(r, 6)));
    }
    for (std::size_t j = 0; j < _AYMLIMITS.size(); ++j) {
        if (!_AYMLIMITS.fixed[j] && !_AYMLIMITS.lower[j]) _AYMLIMITS.lower[j] = 0.0;
    }
    _AROWNAMES = md.GABMNAMES.get();
    for (const ModelRow& r : md.GABM) {
        if (isBlankText(r.cell(2))) continue;
        _ABMKODS.push_back(r.code);
        _ARHS.push(cellValue(r, 4), cellValue(r, 5), cellValue(r, 6));
    }
    for (const ModelRow& r : md.GABMO) {
        if (r.cellCount() < 6 || isBlankText(r.cell(2)) || isBlankText(r.cell(3))) continue;
        _ABMOKODS.push_back(r.code);
        bmoNum_.push_back(trimBlanks(r.cell(2)));
        bmoDen_.push_back(trimBlanks(r.cell(3)));
        bmoLimits_.push(cellValue(r, 4), cellValue(r, 5), cellValue(r, 6));
    }
    if (!md.GABMO.empty()) md.GLBMORESPEND = true;
    _AYMGNAMES = md.GAYMGNAMES.get();
    for (const ModelRow& r : md.GAYMG) {
        if (isBlankText(r.cell(2))) continue;
        _AYMGKODS.push_back(r.code);
        _AYMGLIMITS.push(percent(cellValue(r, 3)), percent(cellValue(r, 4)), percent(cellValue(r, 5)));
    }
    if (!_AYMGNAMES.empty()) md.GLYMGRESPEND = true;
    _AYMKNAMES = md.GAYMKNAMES.get();
    for (const ModelRow& r : md.GAYMK) {
        if (isBlankText(r.cell(2))) continue;
        _AYMKKODS.push_back(r.code);
        _AYMKLIMITS.push(percent(cellValue(r, 3)), percent(cellValue(r, 4)), percent(cellValue(r, 5)));
    }
    if (!_AYMKNAMES.empty()) md.GLYMKRESPEND = true;
}

void KY_OPTIMIZER::convertMatrices() {
    const ProblemModel& md = model();
    const std::size_t n = md.GAYM.size();
    const auto convert = [n](const TextMatrix& mat) {
        std::vector<std::vector<double>> out;
        out.reserve(mat.size());
        for (const TextRow& row : mat) {
            std::vector<double> cells(n, 0.0);
            for (std::size_t j = 0; j < row.size() && j < n; ++j) {
                if (!isBlankText(row[j])) cells[j] = cellNumber(row[j]);
            }
            out.push_back(std::move(cells));
        }
        return out;
    };
    _AMATRIX = convert(md.GAAMAT);
    // Shorter group and combination rows read as 0.0 for the missing cells.
    if (!_AYMGNAMES.empty() && !md.GAYMGMAT.empty()) _AYMGMAT = convert(md.GAYMGMAT);
    if (!_AYMKNAMES.empty() && !md.GAYMKMAT.empty()) _AYMKMAT = convert(md.GAYMKMAT);
}

void KY_OPTIMIZER::dropColumn(std::size_t j) {
    const auto at = static_cast<long>(j);
    for (auto& row : _AMATRIX) row.erase(row.begin() + at);
    for (auto& row : _AYMGMAT) row.erase(row.begin() + at);
    for (auto& row : _AYMKMAT) row.erase(row.begin() + at);
    _AYMNAMES.erase(_AYMNAMES.begin() + at);
    priceOrNone_.erase(priceOrNone_.begin() + at);
    _AYMKODS.erase(_AYMKODS.begin() + at);
    _AYMSTOK.erase(_AYMSTOK.begin() + at);
    _AYMLIMITS.erase(j);
}

void KY_OPTIMIZER::FIATSIZYEM() {
    for (;;) {
        const auto it = std::find_if(priceOrNone_.begin(), priceOrNone_.end(), [](const auto& p) { return !p; });
        if (it == priceOrNone_.end()) return;
        dropColumn(static_cast<std::size_t>(it - priceOrNone_.begin()));
    }
}

void KY_OPTIMIZER::STKKONTROL() {
    for (;;) {
        const auto it = std::find(_AYMSTOK.begin(), _AYMSTOK.end(), false);
        if (it == _AYMSTOK.end()) return;
        dropColumn(static_cast<std::size_t>(it - _AYMSTOK.begin()));
    }
}

KY_OPTIMIZER::UpperCopies KY_OPTIMIZER::BMUSTLIMADD() {
    UpperCopies copies;
    const std::size_t m0 = _ARHS.size();
    for (std::size_t i = 0; i < m0; ++i) {
        if (_ARHS.fixed[i]) _ARHS.lower[i] = _ARHS.upper[i] = std::nullopt;
    }
    for (std::size_t i = 0; i < m0; ++i) {
        if (!(_ARHS.lower[i] && _ARHS.upper[i])) continue;
        copies.emplace_back(i, _ARHS.size());
        _AMATRIX.push_back(_AMATRIX[i]);
        _ARHS.push(std::nullopt, std::nullopt, _ARHS.upper[i]);
        _ARHS.upper[i] = std::nullopt;
        _AROWNAMES.push_back(_AROWNAMES[i]);
        _ABMKODS.push_back(_ABMKODS[i]);
    }
    return copies;
}

void KY_OPTIMIZER::markUpperCopy(std::size_t row, std::size_t copyRow) {
    if (upperCopies_.size() < row) upperCopies_.resize(row, 0);
    upperCopies_[row - 1] = copyRow;
}

void KY_OPTIMIZER::ADDBMTYPE() {
    for (std::size_t i = 0; i < _AROWNAMES.size() && i < _ARHS.size(); ++i) {
        _AROWTYPES.push_back(kindName(_ARHS.fixed[i], _ARHS.lower[i], _ARHS.upper[i]));
    }
}

void KY_OPTIMIZER::appendReportRow(const std::string& name, std::optional<double> f, std::optional<double> l,
                                   std::optional<double> u) {
    _AROWNAMES.push_back(name);
    _AROWTYPES.push_back(kindName(f, l, u));
    if (f) _ALIMITS.push(f, std::nullopt, std::nullopt);
    else if (l) _ALIMITS.push(std::nullopt, l, std::nullopt);
    else if (u) _ALIMITS.push(std::nullopt, std::nullopt, u);
    else _ALIMITS.push(std::nullopt, std::nullopt, std::nullopt);
}

void KY_OPTIMIZER::appendLpRow(std::vector<double> row, std::optional<double> f, std::optional<double> l,
                               std::optional<double> u) {
    if (!f && !l && !u) return;
    row.resize(static_cast<std::size_t>(_NYMCOUNT), 0.0);
    _AMATRIX.push_back(std::move(row));
    if (f) _ARHS.push(f, std::nullopt, std::nullopt);
    else if (l) _ARHS.push(std::nullopt, l, std::nullopt);
    else _ARHS.push(std::nullopt, std::nullopt, u);
}

std::string KY_OPTIMIZER::GETNTRUNCATED(const std::string& cNum, const std::string& cDen) {
    if (cNum.size() + 1 + cDen.size() < 26) return cNum + "/" + cDen;
    const auto cut = [](const std::string& s) { return s.size() >= 13 ? s.substr(0, 12) : s; };
    return cut(cNum) + "/" + cut(cDen);
}

KY_OPTIMIZER::UpperCopies KY_OPTIMIZER::BMOUSTLIMADD() {
    UpperCopies copies;
    for (std::size_t j = 0; j < bmoLimits_.size(); ++j) {
        if (bmoLimits_.fixed[j]) bmoLimits_.lower[j] = bmoLimits_.upper[j] = std::nullopt;
    }
    for (std::size_t j = 0; j < bmoLimits_.size(); ++j) {
        if (!(bmoLimits_.lower[j] && bmoLimits_.upper[j])) continue;
        copies.emplace_back(j, bmoLimits_.size());
        bmoNum_.push_back(bmoNum_[j]);
        bmoDen_.push_back(bmoDen_[j]);
        bmoLimits_.push(std::nullopt, std::nullopt, bmoLimits_.upper[j]);
        bmoLimits_.upper[j] = std::nullopt;
    }
    return copies;
}

void KY_OPTIMIZER::BMOADD() {
    if (bmoNum_.empty()) return;
    const UpperCopies copies = BMOUSTLIMADD();
    // A ratio naming a nutrient the problem lacks has no row, nor its copy.
    std::vector<std::size_t> reportRow(bmoNum_.size(), 0);
    for (std::size_t i = 0; i < bmoNum_.size(); ++i) {
        const int t = ASCANEXACT(_AROWNAMES, bmoNum_[i]);
        const int z = ASCANEXACT(_AROWNAMES, bmoDen_[i]);
        if (t == 0 || z == 0) continue;
        reportRow[i] = _AROWNAMES.size() + 1;
        bmoNumRows_.push_back(t);
        bmoDenRows_.push_back(z);
        const std::string name = GETNTRUNCATED(bmoNum_[i], bmoDen_[i]);
        if (ASCANEXACT(_ABMONAMES, name) == 0) _ABMONAMES.push_back(name);
        const auto f = bmoLimits_.fixed[i], l = bmoLimits_.lower[i], u = bmoLimits_.upper[i];
        appendReportRow(name, f, l, u);
        const std::optional<double> r = bmoLimits_.value(i);
        if (!r) continue;
        std::vector<double> row(static_cast<std::size_t>(_NYMCOUNT), 0.0);
        const auto& num = _AMATRIX[static_cast<std::size_t>(t - 1)];
        const auto& den = _AMATRIX[static_cast<std::size_t>(z - 1)];
        for (std::size_t j = 0; j < row.size(); ++j) {
            const double c = num[j] - den[j] * *r;
            row[j] = std::fabs(c) < 1e-8 ? 0.0 : c;
        }
        // The exact settling reads this row from its decimals. (Taken before
        // the row is appended: num and den are rows of the matrix it grows.)
        engine::RevisedSimplex::MadeRow parts{num, den, *r};
        const std::optional<double> zero = 0.0;
        appendLpRow(std::move(row), f ? zero : std::nullopt, (!f && l) ? zero : std::nullopt,
                    (!f && !l) ? zero : std::nullopt);
        auto& made = simplex_->lp.madeRows;
        made.resize(_AMATRIX.size());
        made.back() = std::move(parts);
    }
    for (const auto& [range, copy] : copies) {
        if (reportRow[range] != 0 && reportRow[copy] != 0) markUpperCopy(reportRow[range], reportRow[copy]);
    }
}

void KY_OPTIMIZER::YEMMADADD() {
    const std::size_t n = static_cast<std::size_t>(_NYMCOUNT);
    for (std::size_t j = 0; j < n; ++j) {
        if (_AYMLIMITS.fixed[j]) _AYMLIMITS.lower[j] = _AYMLIMITS.upper[j] = std::nullopt;
    }
    for (int kind = 0; kind < 3; ++kind) {
        auto& list = kind == 0 ? _AYMLIMITS.fixed : kind == 1 ? _AYMLIMITS.lower : _AYMLIMITS.upper;
        for (std::size_t j = 0; j < n; ++j) {
            if (!list[j]) continue;
            const std::optional<double> v = list[j];
            const std::optional<double> f = kind == 0 ? v : std::nullopt;
            const std::optional<double> l = kind == 1 ? v : std::nullopt;
            const std::optional<double> u = kind == 2 ? v : std::nullopt;
            appendReportRow(_AYMNAMES[j], f, l, u);
            std::vector<double> row(n, 0.0);
            row[j] = 1.0;
            appendLpRow(std::move(row), f, l, u);
        }
    }
}

KY_OPTIMIZER::UpperCopies KY_OPTIMIZER::YMGUSTLIMADD() {
    UpperCopies copies;
    for (std::size_t j = 0; j < _AYMGLIMITS.size(); ++j) {
        if (_AYMGLIMITS.fixed[j]) _AYMGLIMITS.lower[j] = _AYMGLIMITS.upper[j] = std::nullopt;
    }
    for (std::size_t j = 0; j < _AYMGLIMITS.size(); ++j) {
        if (!(_AYMGLIMITS.lower[j] && _AYMGLIMITS.upper[j])) continue;
        copies.emplace_back(j, _AYMGLIMITS.size());
        _AYMGMAT.push_back(_AYMGMAT[j]);
        _AYMGLIMITS.push(std::nullopt, std::nullopt, _AYMGLIMITS.upper[j]);
        _AYMGLIMITS.upper[j] = std::nullopt;
        _AYMGNAMES.push_back(_AYMGNAMES[j]);
    }
    return copies;
}

void KY_OPTIMIZER::YMGRUPADD() {
    const std::size_t before = _AROWNAMES.size();  // every group has a report row, in list order
    for (const auto& [range, copy] : YMGUSTLIMADD()) markUpperCopy(before + range + 1, before + copy + 1);
    for (std::size_t i = 0; i < _AYMGLIMITS.size(); ++i) {
        const auto f = _AYMGLIMITS.fixed[i], l = _AYMGLIMITS.lower[i], u = _AYMGLIMITS.upper[i];
        appendReportRow(_AYMGNAMES[i], f, l, u);
        appendLpRow(_AYMGMAT[i], f, l, u);
    }
}

void KY_OPTIMIZER::buildCombinationRows(bool lowerZeroWithoutLimits) {
    std::vector<std::string> names;
    std::vector<long> codes;
    LimitLists limits;
    std::vector<std::vector<double>> mat;
    const std::size_t count = _AYMKLIMITS.size();
    for (std::size_t i = 0; i < count; ++i) {
        names.push_back(_AYMKNAMES[i] + kKmb);
        codes.push_back(_AYMKKODS[i]);
        limits.push(0.0, std::nullopt, std::nullopt);
        mat.push_back(_AYMKMAT[i]);
    }
    for (std::size_t i = 0; i < count; ++i) {
        names.push_back(_AYMKNAMES[i]);
        codes.push_back(_AYMKKODS[i]);
        auto f = _AYMKLIMITS.fixed[i], l = _AYMKLIMITS.lower[i], u = _AYMKLIMITS.upper[i];
        if (lowerZeroWithoutLimits && !f && !l && !u) l = 0.0;
        limits.push(f, l, u);
        std::vector<double> members = _AYMKMAT[i];
        for (double& c : members) c = feq(c, 0.0) ? c : 1.0;
        mat.push_back(std::move(members));
    }
    _AYMKNAMES = std::move(names);
    _AYMKKODS = std::move(codes);
    _AYMKLIMITS = std::move(limits);
    _AYMKMAT = std::move(mat);
}

void KY_OPTIMIZER::YMKARRDUZENLE() { buildCombinationRows(false); }

void KY_OPTIMIZER::YMKARRDUZENLE1() { buildCombinationRows(true); }

KY_OPTIMIZER::UpperCopies KY_OPTIMIZER::YMKUSTLIMADD() {
    UpperCopies copies;
    for (std::size_t j = 0; j < _AYMKLIMITS.size(); ++j) {
        if (_AYMKLIMITS.fixed[j]) _AYMKLIMITS.lower[j] = _AYMKLIMITS.upper[j] = std::nullopt;
    }
    for (std::size_t j = 0; j < _AYMKLIMITS.size(); ++j) {
        if (!(_AYMKLIMITS.lower[j] && _AYMKLIMITS.upper[j])) continue;
        copies.emplace_back(j, _AYMKLIMITS.size());
        _AYMKMAT.push_back(_AYMKMAT[j]);
        _AYMKLIMITS.push(std::nullopt, std::nullopt, _AYMKLIMITS.upper[j]);
        _AYMKLIMITS.upper[j] = std::nullopt;
        _AYMKNAMES.push_back(_AYMKNAMES[j]);
    }
    return copies;
}

void KY_OPTIMIZER::YMKOMBADD() {
    YMKARRDUZENLE();
    const std::size_t before = _AROWNAMES.size();  // every combination row has a report row, in list order
    for (const auto& [range, copy] : YMKUSTLIMADD()) markUpperCopy(before + range + 1, before + copy + 1);
    for (std::size_t i = 0; i < _AYMKLIMITS.size(); ++i) {
        const auto f = _AYMKLIMITS.fixed[i], l = _AYMKLIMITS.lower[i], u = _AYMKLIMITS.upper[i];
        appendReportRow(_AYMKNAMES[i], f, l, u);
        appendLpRow(_AYMKMAT[i], f, l, u);
    }
}

bool KY_OPTIMIZER::DELBMSINSIZ() {
    std::size_t i = 0;
    while (i < _ARHS.size()) {
        if (!_ARHS.fixed[i] && !_ARHS.lower[i] && !_ARHS.upper[i]) {
            _AMATRIX.erase(_AMATRIX.begin() + static_cast<long>(i));
            auto& made = simplex_->lp.madeRows;
            if (i < made.size()) made.erase(made.begin() + static_cast<long>(i));
            _ARHS.erase(i);
        } else {
            ++i;
        }
    }
    if (!_ARHS.fixed.empty()) return true;
    ERRBEEP();
    ERRMESS(_OOWNER, std::nullopt,
            "No nutrient limits given...\n"
            "\n"
            "Note: In order to run a calculation, at least two nutrient limits must be given.\n"
            "Other nutrients that are not limited are not taken into account in the calculation,\n"
            "even though they are included in the report.");
    return false;
}

void KY_OPTIMIZER::SYNCMATRICES() {
    if (_AMATRIX.empty()) return;
    const std::size_t width = _AMATRIX[0].size();
    for (auto* mat : {&_AMATRIX, &_AYMGMAT, &_AYMKMAT}) {
        for (auto& row : *mat) {
            if (row.size() < width) row.resize(width, 0.0);
        }
    }
}

// --- Progress box ------------------------------------------------------------

void KY_OPTIMIZER::AALERT() { _OALERT = ui::current().progress(_OOWNER, kSolveProgressCaption); }

namespace {

// Refreshes of the progress box fall on every second pass, counted across
// solves for the whole run of the program (it starts at 1, so the first
// solve refreshes on its passes 1, 3, 5, ...).
std::uint32_t& passCounter() {
    static std::uint32_t counter = 1;
    return counter;
}

}  // namespace

void resetProgressPassCounter(std::uint32_t value) { passCounter() = value; }

bool KY_OPTIMIZER::DOCOUNT() {
    // A Stop pressed during a refresh ends the solve at the next pass; one
    // pressed during the last refresh of a solve that then finishes is moot.
    if (stopRequested_) {
        MESSAGEEND();
        EXITFALSE();
        return false;
    }
    ++passCount_;
    std::uint32_t& counter = passCounter();
    if (++counter == 2) {
        counter = 0;
        if (_OALERT && _OALERT->tick(passCount_)) stopRequested_ = true;
    }
    return true;
}

bool KY_OPTIMIZER::stopOnExactRoad() {
    if (stopRequested_) return true;
    const std::int64_t now = clock::current().nowMs();
    if (lastRoadRefresh_ && now - *lastRoadRefresh_ < 40) return false;
    lastRoadRefresh_ = now;
    if (_OALERT && _OALERT->tick(passCount_)) stopRequested_ = true;
    return stopRequested_;
}

void KY_OPTIMIZER::MESSAGEEND() { _OALERT.reset(); }

// --- Solution values ---------------------------------------------------------

std::optional<double> KY_OPTIMIZER::ACTSINVALUE(unsigned nRow) const {
    if (nRow < 1 || nRow > _ALIMITS.size()) return std::nullopt;
    return _ALIMITS.value(nRow - 1);
}

std::string limitBreakMark(const LimitLists& limits, bool optimum, unsigned nRow, double nValue, double nLimit,
                           int nDec) {
    // The solve's own tolerance: values that settle within it are equal.
    const auto feq = [](double a, double b) { return std::fabs(a - b) < kSolveDelta; };
    nValue = MROUND(nValue, nDec);
    nLimit = MROUND(nLimit, nDec);
    if (optimum) return "  ";
    if (nRow < 1 || nRow > limits.size()) return "";
    const std::size_t i = nRow - 1;
    if (limits.fixed[i]) return feq(nValue, nLimit) ? "  " : " *";
    if (limits.lower[i]) return (nValue < nLimit && !feq(nValue, nLimit)) ? " *" : "  ";
    if (limits.upper[i]) return (nValue > nLimit && !feq(nValue, nLimit)) ? " *" : "  ";
    return "";
}

std::vector<std::string> combinationLevels(const std::vector<std::string>& names,
                                           const std::vector<std::vector<double>>& matrix, unsigned nRow) {
    std::vector<std::string> parts;
    if (nRow < 1 || nRow > names.size()) return parts;
    const std::string& entry = names[nRow - 1];
    const std::string search = endsWith(entry, kKmb) ? std::string() : entry + kKmb;
    const int found = ASCANEXACT(names, search);
    if (found == 0 || static_cast<std::size_t>(found) > matrix.size()) return parts;
    for (double c : matrix[static_cast<std::size_t>(found - 1)]) {
        if (std::fabs(c) < kSolveDelta) continue;
        std::string s = std::to_string(static_cast<long long>(MROUND(std::fabs(c), 0)));
        if (s.size() < 2) s.insert(0, 2 - s.size(), ' ');
        parts.push_back(s);
    }
    return parts;
}

std::string KY_OPTIMIZER::ISARETVARMI(unsigned nRow, double nValue, double nLimit, int nDec) const {
    return limitBreakMark(_ALIMITS, _LOPTI, nRow, nValue, nLimit, nDec);
}

std::vector<std::string> KY_OPTIMIZER::KATBUL(unsigned nRow) const {
    return combinationLevels(_AYMKNAMES, _AYMKMAT, nRow);
}

double KY_OPTIMIZER::shadowPrice(std::size_t nLpRow) const {
    if (nLpRow < 1 || nLpRow > _ADUAL.size()) return 0.0;
    const std::size_t i = nLpRow - 1;
    const double sign = i < rowSign_.size() ? rowSign_[i] : 1;
    const double scale = i < rowScale_.size() ? rowScale_[i] : 1.0;
    return _ADUAL[i] * sign * scale;
}

double KY_OPTIMIZER::signedShadowPrice(std::size_t nLpRow) const {
    const double v = shadowPrice(nLpRow);
    const std::size_t i = nLpRow - 1;
    if (nLpRow < 1 || i >= _ARHS.size() || _ARHS.fixed[i]) return v;
    // Raising a lower limit can only raise the cost, and raising an upper
    // one only lower it. A price of the other sign within what the proofs
    // allow the multipliers (a ten-millionth of the row as solved, its
    // scale undone) is rounding of 0, however large the scale made it.
    const bool wrongSign = _ARHS.lower[i] ? v > 0.0 : v < 0.0;
    const double scale = i < rowScale_.size() ? rowScale_[i] : 1.0;
    return wrongSign && std::fabs(v) <= kShadowSignNoise * scale ? 0.0 : v;
}

std::vector<std::optional<double>> basisEntryReducedCosts(const std::vector<int>& basis,
                                                          const std::vector<double>& reducedCosts, std::size_t n) {
    std::vector<bool> basic(n, false);
    for (int b : basis) {
        if (b >= 1 && static_cast<std::size_t>(b) <= n) basic[static_cast<std::size_t>(b - 1)] = true;
    }
    std::vector<std::optional<double>> out(n);
    std::size_t q = 0;
    for (std::size_t j = 0; j < n; ++j) {
        if (basic[j]) continue;
        out[j] = q < reducedCosts.size() ? reducedCosts[q] : 0.0;
        ++q;
    }
    return out;
}

void KY_OPTIMIZER::takeEntryPrices() {
    using Kind = engine::RevisedSimplex::EntryPrice::Kind;
    const std::vector<engine::RevisedSimplex::EntryPrice> entry = simplex_->lp.entryPrices();
    exactEntrySearches_ = simplex_->lp.exactEntrySearches;
    const std::size_t n = static_cast<std::size_t>(_NYMCOUNT);
    entryFalls_.assign(n, std::nullopt);
    entrySteps_.assign(n, 0);
    if (pricesUnknown_) return;  // a basis nothing was proven on says nothing of prices
    if (entry.size() != n) {  // no optimum
        entryFalls_ = basisEntryReducedCosts(_ABASIS, _ARCOST, n);
        return;
    }
    for (std::size_t j = 0; j < n; ++j) {
        const auto& e = entry[j];
        entrySteps_[j] = e.kind == Kind::Undecided ? -1 : e.steps;
        // An ingredient whose own limit is 0 % stays out at any price: that
        // is read from the data, not from a search on rounded arithmetic.
        const bool heldByOwnLimit = (_AYMLIMITS.fixed[j] && *_AYMLIMITS.fixed[j] == 0.0) ||
                                    (_AYMLIMITS.upper[j] && *_AYMLIMITS.upper[j] == 0.0);
        if (heldByOwnLimit) continue;
        // A column whose search gave up keeps the final basis's reading: its
        // reduced cost when non-basic (the program's reading of old, which
        // may lie above the price at which it enters), none when basic.
        if (e.kind == Kind::Enters || (e.kind == Kind::Undecided && !e.basic)) entryFalls_[j] = e.fall;
    }
}

bool KY_OPTIMIZER::AUTOSOLUTION() {
    ProblemModel& md = model();
    _ARESYM.clear();
    _ARESBM.clear();
    _ARESBMO.clear();
    _ARESYMG.clear();
    _ARESYMK.clear();
    double cost = 0.0;
    double total = 0.0;
    const std::size_t n = static_cast<std::size_t>(_NYMCOUNT);
    std::vector<double> X(n, 0.0);
    std::vector<int> position(n, -1);
    for (std::size_t p = 0; p < _ABASIS.size(); ++p) {
        const int col = _ABASIS[p] - 1;
        if (col >= 0 && static_cast<std::size_t>(col) < n) position[static_cast<std::size_t>(col)] = static_cast<int>(p);
    }
    const std::string blanks = blankNumberText();
    // The share each ingredient in the mix shows, kept to mark it below
    // when its own limit is broken: the mark takes a character of the cell.
    std::vector<std::optional<double>> shownShare(n);
    for (std::size_t j = 0; j < n; ++j) {
        double x = 0.0;
        ResultEntry e;
        const std::optional<double> fall = j < entryFalls_.size() ? entryFalls_[j] : std::nullopt;
        if (fall) {
            // Outside the mix (non-basic, or basic at level 0): its maximum price.
            e.first = blanks;
            const double mp = _APRICE[j] - std::fabs(*fall);
            e.second = feq(mp, 0.0) ? rightAlign("0.000") : mp < 0.0 ? rightAlign("< 0.000") : boundedNumberText(mp, 3);
        } else if (position[j] >= 0) {
            const std::size_t p = static_cast<std::size_t>(position[j]);
            x = _AXB[p];
            shownShare[j] = MROUND(x * 100.0, 3);
            e.first = fittedNumberText(*shownShare[j], 3);
            cost = cost + _ACB[p] * x;
            e.second = blanks;
        } else if (pricesUnknown_) {
            // Outside the mix of an unproven basis: no price is known.
            e.first = blanks;
            e.second = blanks;
        } else {
            // Non-basic, and the limits hold it at 0 whatever its price.
            e.first = blanks;
            e.second = rightAlign("< 0.000");
        }
        total = total + x * 100.0;
        X[j] = x;
        _ARESYM.push_back(std::move(e));
    }
    solvedShares_ = X;
    solvedCost_ = cost;
    if (!feq(md.GFTOTAL, 0.0)) md.GFPREVTOTAL = md.GFTOTAL;
    md.GFTOTAL = MROUND(total, 3);
    if (!feq(md.GFCOST, 0.0)) md.GFPREVCOST = md.GFCOST;
    md.GFCOST = MROUND(cost, 3);
    md.GNSOLCOUNT += 1;
    md.GLYMCHANGED = md.GLBMCHANGED = md.GLPRMCHANGED = true;

    // The k-th report row with a limit is the k-th row of the linear program.
    const std::size_t rows = _AROWNAMES.size();
    std::vector<std::size_t> lpRow(rows + 1, 0);
    for (std::size_t r = 1, k = 0; r <= rows; ++r) {
        if (ACTSINVALUE(static_cast<unsigned>(r))) lpRow[r] = ++k;
    }
    // An item's own entry shows the price of the limit that binds. A range's
    // upper limit is a row of its own (its upper copy), and a range binds at
    // one end only, unless its limits meet and the two rows hold the value
    // together as a fixed limit would: the sum of the two prices is that
    // price in either case. An upper copy's own entry keeps its own price.
    const auto itemPrice = [&](std::size_t row) {
        double y = signedShadowPrice(lpRow[row]);
        const std::size_t copy = row <= upperCopies_.size() ? upperCopies_[row - 1] : 0;
        if (copy != 0 && copy <= rows) y += signedShadowPrice(lpRow[copy]);
        return y;
    };
    const auto shadowText = [&](std::size_t row) {
        const double s = MROUND(itemPrice(row), 4);
        if (s < 0.0 && !feq(s, 0.0)) return rightAlign("< 0.0000");
        if (s > 0.0 && !feq(s, 0.0)) return boundedNumberText(s, 4);
        return rightAlign("0.0000");
    };
    // A value with the mark of its limit (" *" broken, "  " kept, "" no
    // limit) directly before its digits, fitted to its cell together.
    const auto marked = [](const std::string& mark, double shown, int decimals) {
        return fittedNumberText(shown, decimals, trimLeading(mark));
    };
    const auto nutrientSum = [&](std::size_t row) {
        double v = 0.0;
        for (std::size_t mcol = 0; mcol < n; ++mcol) {
            const double a = _ABMMAT[row][mcol];
            if (feq(X[mcol], 0.0) || feq(a, 0.0)) continue;
            v = v + MROUND(a * X[mcol], 14);
        }
        return v;
    };
    // `shown`: the value as the cell shows it, at `decimals`; `dec`: the
    // decimals at which it is judged against its limit.
    const auto limitedEntry = [&](unsigned r, double v, double shown, int decimals, int dec) {
        const std::optional<double> L = ACTSINVALUE(r);
        if (!L) return ResultEntry{marked("", shown, decimals), blanks};
        return ResultEntry{marked(ISARETVARMI(r, v, *L, dec), shown, decimals), shadowText(r)};
    };

    unsigned r = 1;
    for (std::size_t row = 0; row < static_cast<std::size_t>(_NBMCOUNT); ++row, ++r) {
        const double v = nutrientSum(row);
        _ARESBM.push_back(limitedEntry(r, v, MROUND(v, 4), 4, 4));
    }
    if (!bmoNumRows_.empty()) md.GLBMOCHANGED = true;
    for (std::size_t i = 0; i < bmoNumRows_.size(); ++i, ++r) {
        const double a = nutrientSum(static_cast<std::size_t>(bmoNumRows_[i] - 1));
        const double b = nutrientSum(static_cast<std::size_t>(bmoDenRows_[i] - 1));
        const double v = feq(b, 0.0) ? 0.0 : a / b;
        _ARESBMO.push_back(limitedEntry(r, v, MROUND(v, 4), 4, 4));
    }
    const std::size_t ingredientEnd = rows - std::min(rows, _AYMGNAMES.size() + _AYMKNAMES.size());
    for (; r <= ingredientEnd; ++r) {
        const int column = ASCANEXACT(_AYMNAMES, _AROWNAMES[r - 1]);
        if (column == 0) continue;
        const std::size_t j = static_cast<std::size_t>(column - 1);
        const std::optional<double> L = ACTSINVALUE(r);
        const std::string mark = L ? ISARETVARMI(r, MROUND(X[j], 5), *L, 5) : "       ";
        if (mark.find('*') == std::string::npos) continue;
        _ARESYM[j].first = shownShare[j] ? marked(mark, *shownShare[j], 3) : rightAlign("*");
    }
    if (r <= rows) {
        md.GLYMGCHANGED = true;
        const std::size_t groupEnd = rows - std::min(rows, _AYMKNAMES.size());
        for (std::size_t l = 0; r <= groupEnd; ++r, ++l) {
            double g = 0.0;
            for (std::size_t mcol = 0; mcol < n && l < _AYMGMAT.size(); ++mcol) {
                const double a = _AYMGMAT[l][mcol];
                if (feq(a, 0.0) || feq(X[mcol], 0.0)) continue;
                g = g + MROUND(a * X[mcol], 10);
            }
            _ARESYMG.push_back(limitedEntry(r, g, MROUND(g * 100.0, 3), 3, 5));
        }
    }
    if (r <= rows) {
        md.GLYMKCHANGED = true;
        for (; r <= rows; ++r) {
            const std::string& name = _AROWNAMES[r - 1];
            if (endsWith(name, kKmb)) continue;
            const int c = ASCANEXACT(_AYMKNAMES, name);
            if (c == 0) continue;
            const auto& row = _AYMKMAT[static_cast<std::size_t>(c - 1)];
            double g = 0.0;
            for (std::size_t l = 0; l < n; ++l) {
                if (feq(row[l], 0.0) || feq(X[l], 0.0)) continue;
                g = g + MROUND(row[l] * X[l], 14);
            }
            const double shown = MROUND(g * 100.0, 3);
            const std::optional<double> L = ACTSINVALUE(r);
            if (L) _ARESYMK.push_back({marked(ISARETVARMI(r, g, *L, 3), shown, 3), shadowText(r)});
            else _ARESYMK.push_back({marked("", shown, 3), blanks});
        }
    }
    return true;
}

void KY_OPTIMIZER::COPYRESULTS() {
    ProblemModel& md = model();
    md.GARESYM = _ARESYM;
    md.GARESBM = _ARESBM;
    md.GARESBMO = _ARESBMO;
    md.GARESYMG = _ARESYMG;
    md.GARESYMK = _ARESYMK;
}

}  // namespace tarvo
