/*
 * Copies everything the text reports read from KY_OPTIMIZER into a SolutionReportInput, so the
 * report builders work on plain values instead of on the solver. The ingredient columns are built
 * from NYMCOUNT. Other lists are copied as the solver returns them, shadow prices are asked for
 * row by row, and the nutrient names and units come from the program model rather than the solver.
 */
#include "reports/solver_input.h"

#include "foundation/problem_model.h"

namespace tarvo::reports {

SolutionReportInput fromSolver(const KY_OPTIMIZER& s) {
    SolutionReportInput in;
    in.optimum = s._LOPTI;
    // A negative count is clamped to 0, so no columns are made.
    const std::size_t n = static_cast<std::size_t>(std::max(s.NYMCOUNT(), 0));
    for (std::size_t j = 0; j < n; ++j) {
        IngredientColumn c;
        // A list shorter than the count gives 0, a blank name or price 0 for the missing entries,
        // so `columns` always has exactly n entries.
        c.code = j < s.AYMKODS().size() ? s.AYMKODS()[j] : 0;
        c.name = j < s.AYMNAMES().size() ? s.AYMNAMES()[j] : std::string();
        c.price = j < s.APRICE().size() ? s.APRICE()[j] : 0.0;
        in.columns.push_back(std::move(c));
    }
    in.basis = s.ABASIS();
    in.basisValues = s.AXB();
    in.basisCosts = s.ACB();
    in.reducedCosts = s.ARCOST();
    in.entryReducedCosts = s.entryReducedCosts();
    in.rowNames = s.AROWNAMES();
    in.rowTypes = s.AROWTYPES();
    in.limits = s.ALIMITS();
    in.nutrientRowCount = s.NBMCOUNT();
    in.nutrientCodes = s.ABMKODS();
    in.ratioNumeratorRows = s.ABMONUMROWS();
    in.ratioDenominatorRows = s.ABMODENROWS();
    in.ratioNames = s.ABMONAMES();
    in.ratioCodes = s.ABMOKODS();
    in.groupNames = s.AYMGNAMES();
    in.groupCodes = s.AYMGKODS();
    in.combinationNames = s.AYMKNAMES();
    in.combinationCodes = s.AYMKKODS();
    in.nutrientMatrix = s.ABMMAT();
    in.groupMatrix = s.AYMGMAT();
    in.combinationMatrix = s.AYMKMAT();
    // Solver rows are numbered from 1, so shadowPrices[0] holds row 1 and the list has lpRowCount
    // entries.
    for (std::size_t k = 1; k <= s.lpRowCount(); ++k) in.shadowPrices.push_back(s.shadowPrice(k));
    const ProblemModel& md = model();
    // Names and units are read from the program model, not from the solver.
    in.nutrientNames = md.GABMNAMES.get();
    in.nutrientUnits = md.GABMUNITS.get();
    in.info.CMCAPAX = s.CMIXCAPA();
    in.info.GETPARBIR = s.CCURRENCY();
    in.info.GETAGIRBIR = s.CWEIGHTUNIT();
    in.info.CSKADIX = s.CCOMPANY();
    in.info.CKYADIX = s.CFEEDNAME();
    in.info.CHAZIRX = s.CPREPARER();
    in.info.NRTIPI = s._NRTIPI;
    return in;
}

}  // namespace tarvo::reports
