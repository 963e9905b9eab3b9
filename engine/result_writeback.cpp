#include <algorithm>
#include <optional>

#include "engine/optimizer.h"
#include "foundation/numbers.h"
#include "foundation/section_rules.h"

namespace tarvo {
namespace {

// The number of a result cell: marks of broken limits and leading blanks
// removed; an empty text reads as 0; none for a value too large for its
// cell, which shows only the bound it passes.
std::optional<double> cellNumber(const std::string& text) { return resultTextValue(text); }

// The difference of two results, fitted to its cell; blank when both are
// 0, and when either is known only as a bound: no number can be said.
std::string difference(std::optional<double> a, std::optional<double> b) {
    if (!a || !b || (*a == 0.0 && *b == 0.0)) return blankNumberText();
    return fittedNumberText(*a - *b, 3);
}

enum class Entry { Takes, Blanked, Untouched };

// The cells a section's results go into; the grids copy the same cells.
using Cells = rules::ResultCells;

template <class EnteredFn, class AfterFn>
void addResults(ModelList<ModelRow>& rows, const ResultList& results, const Cells& c, bool savedFlag,
                bool& changedFlag, bool& pendingFlag, EnteredFn entered, AfterFn after) {
    ProblemModel& md = model();
    if (!results.empty()) {
        std::size_t i = 0;
        for (std::size_t row = 0; row < rows.size(); ++row) {
            ModelRow& r = rows[row];
            const Entry e = entered(row, r);
            if (e == Entry::Untouched) continue;
            if (e == Entry::Blanked) {
                r.cell(c.solution) = blankNumberText();
                r.cell(c.second) = blankNumberText();
                after(r, false);
                continue;
            }
            if (i >= results.size()) continue;  // more rows than results: leave the row
            if (md.GNSOLCOUNT > 1) r.cell(c.previous) = r.cell(c.solution);
            r.cell(c.solution) = results[i].first;
            r.cell(c.second) = results[i].second;
            ++i;
            const std::optional<double> a = cellNumber(r.cell(c.solution));
            if (md.GNSOLCOUNT > 1) r.cell(c.diffPrevious) = difference(a, cellNumber(r.cell(c.previous)));
            if (savedFlag) r.cell(c.diffSaved) = difference(a, cellNumber(r.cell(c.saved)));
            after(r, true);
        }
        changedFlag = true;
    }
    pendingFlag = false;
}

Entry byName(const ModelRow& r) { return isBlankText(r.cell(2)) ? Entry::Blanked : Entry::Takes; }

}  // namespace

void ADDRESULTS_YM() {
    ProblemModel& md = model();
    addResults(md.GAYM, md.GARESYM, rules::resultCells(rules::Section::Ingredients), md.GLYMSAVED, md.GLYMCHANGED, md.GLYMRESPEND,
               [&md](std::size_t row, const ModelRow& r) {
                   const bool inStock = !md.GAYMSTOK.present() || row >= md.GAYMSTOK.size() || md.GAYMSTOK[row];
                   return !isBlankText(r.cell(3)) && inStock ? Entry::Takes : Entry::Blanked;
               },
               [](ModelRow&, bool) {});
}

void ADDRESULTS_BM() {
    ProblemModel& md = model();
    // Values on a 100 % dry-matter basis, against the solution's DM value or,
    // without a DM nutrient, a dry matter of 90 %.
    std::optional<double> dm = 90.0;
    const auto& names = md.GABMNAMES.get();
    const auto it = std::find(names.begin(), names.end(), std::string("DM"));
    if (it != names.end()) {
        const std::size_t d = static_cast<std::size_t>(it - names.begin());
        dm = d < md.GARESBM.size() ? cellNumber(md.GARESBM[d].first) : std::optional<double>(0.0);
    }
    addResults(md.GABM, md.GARESBM, rules::resultCells(rules::Section::Nutrients), md.GLBMSAVED, md.GLBMCHANGED, md.GLBMRESPEND,
               [](std::size_t, const ModelRow& r) { return byName(r); },
               [dm](ModelRow& r, bool took) {
                   if (!took) {
                       r.cell(rules::resultCells(rules::Section::Nutrients).dmBasis) = blankNumberText();
                       return;
                   }
                   std::string& basis = r.cell(rules::resultCells(rules::Section::Nutrients).dmBasis);
                   const std::optional<double> v = cellNumber(r.cell(7));
                   // A value or a dry matter known only as a bound has no
                   // basis that can be said.
                   if (!v || !dm) {
                       basis = blankNumberText();
                       return;
                   }
                   const std::string name = trimBlanks(r.cell(2));
                   double w = 0.0;
                   if (*dm != 0.0) {
                       if (name == "KM") w = *v;
                       else if (name == "AGIRLIK") w = 1.0;
                       else w = MROUND(*v / *dm * 100.0, 4);
                   }
                   basis = fittedNumberText(w, 4);
               });
}

void ADDRESULTS_BMO() {
    ProblemModel& md = model();
    const auto& names = md.GABMNAMES.get();
    const auto known = [&names](const std::string& n) { return std::find(names.begin(), names.end(), n) != names.end(); };
    addResults(md.GABMO, md.GARESBMO, rules::resultCells(rules::Section::Ratios), md.GLBMOSAVED, md.GLBMOCHANGED, md.GLBMORESPEND,
               [&known](std::size_t, const ModelRow& r) {
                   const std::string num = trimBlanks(r.cell(2));
                   const std::string den = trimBlanks(r.cell(3));
                   if (num.empty() || den.empty()) return Entry::Blanked;
                   return known(num) && known(den) ? Entry::Takes : Entry::Untouched;
               },
               [](ModelRow&, bool) {});
}

void ADDRESULTS_YMG() {
    ProblemModel& md = model();
    addResults(md.GAYMG, md.GARESYMG, rules::resultCells(rules::Section::Groups), md.GLYMGSAVED, md.GLYMGCHANGED, md.GLYMGRESPEND,
               [](std::size_t, const ModelRow& r) { return byName(r); }, [](ModelRow&, bool) {});
}

void ADDRESULTS_YMK() {
    ProblemModel& md = model();
    addResults(md.GAYMK, md.GARESYMK, rules::resultCells(rules::Section::Combinations), md.GLYMKSAVED, md.GLYMKCHANGED, md.GLYMKRESPEND,
               [](std::size_t, const ModelRow& r) { return byName(r); }, [](ModelRow&, bool) {});
}

void DOCOZAKTAR() {
    ProblemModel& md = model();
    if (md.GLYMRESPEND) ADDRESULTS_YM();
    if (md.GLBMRESPEND) ADDRESULTS_BM();
    if (md.GLBMORESPEND) ADDRESULTS_BMO();
    if (md.GLYMGRESPEND) ADDRESULTS_YMG();
    if (md.GLYMKRESPEND) ADDRESULTS_YMK();
}

}  // namespace tarvo
