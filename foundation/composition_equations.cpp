/*
 * Runs nutrient equations over an ingredient composition form and reads the equation tables that
 * supply them. The readers open GBMFORMULAS or INGFORMULAS through openEquationTable, copy every
 * non-deleted record into memory and close the table. generalRunEquations or typeRunEquations then
 * turn those records into trimmed response and text pairs. runFormEquations evaluates each pair in
 * order against the form's rows and writes each result back into its row, so later equations see
 * earlier results. Its counts and messages feed the notice builders and changedAfterRun.
 */
#include "foundation/composition_equations.h"

#include <algorithm>
#include <memory>

#include "foundation/computed_values.h"
#include "foundation/equation_store.h"
#include "foundation/equations.h"
#include "foundation/numbers.h"
#include "foundation/ref_tables.h"

namespace tarvo {
namespace {

std::string trimmed(std::string_view s) {
    const auto b = s.find_first_not_of(' ');
    if (b == std::string_view::npos) return {};
    return std::string(s.substr(b, s.find_last_not_of(' ') - b + 1));
}

// The first row whose trimmed short name is exactly `name`; -1 when none.
int rowOf(const CompositionValues& values, std::string_view name) {
    for (std::size_t i = 0; i < values.size(); ++i)
        if (trimmed(values[i].ABRRE) == name) return static_cast<int>(i);
    return -1;
}

constexpr const char* kTooLarge = "Result too large for a nutrient value";

}  // namespace

std::vector<FormEquation> generalRunEquations(const std::vector<GeneralEquationRow>& rows) {
    std::vector<FormEquation> out;
    // Unticked records are dropped, and record order is kept as the run order.
    for (const auto& r : rows)
        if (r.CHK) out.push_back({trimmed(r.CEV_BM), trimmed(r.FORMUL)});
    return out;
}

std::vector<FormEquation> typeRunEquations(const std::vector<TypeEquationRow>& rows, const std::string& type) {
    std::vector<FormEquation> out;
    // typeRunOrder supplies record indices into rows, and their order is the run order.
    for (std::size_t i : typeRunOrder(rows, type)) out.push_back({trimmed(rows[i].CEV_BM), trimmed(rows[i].FORMUL)});
    return out;
}

std::string noEquationToRunText(EquationRun run) {
    return run == EquationRun::General
               ? "No general equation is ticked for calculation!\r\n\r\nTick the equations to run in the "
                 "general equations editor."
               : "No equation is ticked for this feed ingredient type!\r\n\r\nTick the equations to run in "
                 "the feed ingredient equations editor.";
}

std::string notComputedText(const EquationRunOutcome& outcome) {
    if (outcome.notComputed.empty()) return {};
    std::string text = "These values were not calculated: their equation gives 0 or less, and only a value "
                       "above 0 is stored.\r\n";
    for (const std::string& line : outcome.notComputed) text += "\r\n" + line;
    return text;
}

std::optional<std::string> equationTextRefusal(std::string_view text, const std::vector<std::string>& shortNames) {
    const Equation equation(text);
    // A parse error is reported before any reference is checked.
    if (equation.parseError() != EquationError::None) return equationErrorText(equation.parseError());
    for (const std::string& name : equation.references()) {
        // Short names are trimmed before comparison, while the reference name is used as the
        // equation returns it. Only the first unbound reference is named.
        const bool bound = std::any_of(shortNames.begin(), shortNames.end(),
                                       [&name](const std::string& s) { return trimmed(s) == name; });
        if (!bound) return equationErrorText(EquationError::UnboundReference) + ": [" + name + "]";
    }
    return std::nullopt;
}

std::string formEquationMessage(EquationRun run, const std::string& errorText, const std::string& response) {
    return std::string(run == EquationRun::General ? "Process error... :" : "Process Error... :") + errorText +
           "\r\n\r\nCheck the " + response + " equation!";
}

EquationRunOutcome runFormEquations(CompositionValues& values, const std::vector<FormEquation>& equations,
                                    bool emptyOnly, EquationRun run) {
    EquationRunOutcome outcome;
    // Values are read when the equation runs: earlier results feed later ones.
    const EquationBinder bind = formBinder([&values](std::string_view name) -> std::optional<std::string> {
        const int at = rowOf(values, name);
        if (at < 0) return std::nullopt;
        return values[static_cast<std::size_t>(at)].AVALUE;
    });
    for (const FormEquation& e : equations) {
        // An equation stored before the editors refused a WEIGHT response
        // never overwrites it.
        if (refusedEquationResponse(e.response)) continue;
        // A response with no row on the form is skipped silently, counting neither as stored nor
        // as failed.
        const int at = rowOf(values, e.response);
        if (at < 0) continue;
        CompositionValue& row = values[static_cast<std::size_t>(at)];
        // This check comes before evaluation, so a filled row under "For Empty Nut." never costs
        // an evaluation or reports an error.
        if (emptyOnly && !isBlankNumberText(row.AVALUE)) continue;
        const EquationResult result = evaluateEquation(e.text, bind);
        std::string error;
        std::optional<std::string> text;
        if (!result.ok()) {
            error = equationErrorText(result.error);
        } else if (result.raw > 0) {
            // Rounded once, from the value before any rounding, to the
            // nutrient's own decimals.
            const ComputedNumber number = computedNumber(result.raw, row.decimals, matrixFieldSign(row.ABRRE));
            // take records the rounded number under its response. A missing text means the result
            // did not fit the field, and it counts as a failure.
            if (number.text) text = outcome.computed.take(number, e.response);
            else error = kTooLarge;
        } else {
            // A result of 0 or less leaves the row's value untouched. The notice line says whether
            // the row stays empty or which value it keeps, and the equation counts neither as
            // stored nor as failed.
            const std::string kept = isBlankNumberText(row.AVALUE) ? std::string(" stays empty")
                                                                    : " keeps " + trimmed(row.AVALUE);
            outcome.notComputed.push_back(e.response + ": the equation gives " + trimmed(numberText(result.raw, 4)) +
                                          "; " + e.response + kept);
        }
        if (!error.empty()) {
            ++outcome.failed;
            outcome.messages.push_back(formEquationMessage(run, error, e.response));
            continue;
        }
        // text is set only when a positive result fitted, so stored counts exactly the rows
        // rewritten.
        if (text) {
            row.AVALUE = *text;
            ++outcome.stored;
        }
    }
    return outcome;
}

bool changedAfterRun(EquationRun run, const EquationRunOutcome& outcome) {
    // Under General the flag stays unset only when at least one equation failed and none was
    // stored. For example, failed 2 and stored 0 gives false, while failed 0 and stored 0 gives
    // true.
    return run == EquationRun::IngredientType || outcome.failed == 0 || outcome.stored > 0;
}

namespace {

std::unique_ptr<DBSERVERR> openForForm(EquationTableKind kind) {
    std::unique_ptr<DBSERVERR> server;
    const bool general = kind == EquationTableKind::General;
    // openEquationTable receives the chosen table's missing-file and open-failure texts. When it
    // returns false, the reader yields nothing.
    if (!openEquationTable(kind, general ? "No GBMFORMULAS.DBF file exist!" : "No INGFORMULAS.DBF file exist..!",
                           general ? "Could not open GBMFORMULAS.DBF file! : " : "Could not open INGFORMULAS.DBF file! : ",
                           server))
        return nullptr;
    return server;
}

}  // namespace

std::optional<std::vector<GeneralEquationRow>> readGeneralEquations() {
    auto server = openForForm(EquationTableKind::General);
    if (!server) return std::nullopt;
    std::vector<GeneralEquationRow> rows;
    for (server->goTop(); !server->eof(); server->skip()) {
        if (server->deleted()) continue;
        rows.push_back({server->getLogical("CHK"), server->get("CEV_BM"), server->get("FORMUL")});
    }
    // The table is closed before returning, so during a run the rows live only in memory.
    server->close();
    return rows;
}

std::optional<std::vector<TypeEquationRow>> readTypeEquations() {
    auto server = openForForm(EquationTableKind::IngredientType);
    if (!server) return std::nullopt;
    std::vector<TypeEquationRow> rows;
    for (server->goTop(); !server->eof(); server->skip()) {
        if (server->deleted()) continue;
        rows.push_back({server->get("INGTIP"), server->get("CEV_BM"), server->get("FORMUL"), server->get("BASE_ING")});
    }
    server->close();
    return rows;
}

std::vector<std::string> GETYMTIPI() {
    const auto rows = readTypeEquations();
    // When the read fails the list is empty, and the open failure is not reported again here.
    if (!rows) return {};
    return ingredientTypeList(*rows);
}

}  // namespace tarvo
