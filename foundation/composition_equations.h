#pragma once
// Calculate of the ingredient composition forms: the nutrient equations run
// over the form's rows (short name, value).
//
// The general run takes every marked (CHK) equation of GBMFORMULAS.DBF in
// record order; the type run takes the equations typeRunOrder gives for the
// chosen ingredient type of INGFORMULAS.DBF. Each equation reads the rows
// through the form's binder when it runs, so a value stored by an earlier
// equation feeds the later ones, and stores its result in the row of its
// response:
//   - "For Empty Nut." leaves a row that has a value alone without even
//     evaluating the equation; "For All Nut." overwrites;
//   - only a result above 0 is stored (0.00004 is stored as "0.0000"),
//     rounded half away from zero to the nutrient's decimals (up to 4,
//     computed_values.h), the rows rounded named after the run; a result
//     of 0 or less stores nothing
//     and is named with what its row keeps (notComputedText), so a value
//     left from before is never taken for a calculated one; a response
//     without a row is skipped, and so is WEIGHT (refusedEquationResponse);
//   - an equation that fails (bad text, unclosed "[", division by 0, or a
//     result too large for the 11-character value) stores nothing, is
//     reported once with its own text and response, and the run goes on.
// The tables are read once into memory before the run and closed again.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/composition_rules.h"
#include "foundation/computed_values.h"
#include "foundation/equation_types.h"

namespace tarvo {

// The fields of a general equation record the run reads.
struct GeneralEquationRow {
    bool CHK = false;
    std::string CEV_BM;
    std::string FORMUL;
};

// One equation to run: response short name and equation text, trimmed.
struct FormEquation {
    std::string response;
    std::string text;
};

enum class EquationRun { General, IngredientType };

// The marked general equations in record order.
std::vector<FormEquation> generalRunEquations(const std::vector<GeneralEquationRow>& rows);
// The equations of one ingredient type in run order (base type one step).
std::vector<FormEquation> typeRunEquations(const std::vector<TypeEquationRow>& rows, const std::string& type);

struct EquationRunOutcome {
    int stored = 0;  // results written into rows
    int failed = 0;
    // One message per failed equation, in run order.
    std::vector<std::string> messages;
    // One line per equation that gave 0 or less, in run order.
    std::vector<std::string> notComputed;
    // The results rounded to their nutrient's decimals, by response.
    ComputedCells computed;
};

// Runs the equations over `values`. `emptyOnly` is "For Empty Nut.".
EquationRunOutcome runFormEquations(CompositionValues& values, const std::vector<FormEquation>& equations,
                                    bool emptyOnly, EquationRun run);

// Why the evaluator cannot read an equation `text`, in its own words
// (equationErrorText: "Operand expected", "Malformed number", ...), read
// as the form's run reads it with every nutrient of `shortNames` bound: a
// reference is bound when its name as written is a short name (trimmed),
// and any other is named ("Nutrient reference without a value: [ME]"),
// since the run would compute it as 0. The parse alone decides: no value
// is needed, so a division by a value that may be 0 is no refusal.
// Nothing when the text reads.
std::optional<std::string> equationTextRefusal(std::string_view text, const std::vector<std::string>& shortNames);

// The message of a failed equation: "Process error... :" (general run) or
// "Process Error... :" (type run), the error text, two CR LF, "Check the ",
// the response and " equation!".
std::string formEquationMessage(EquationRun run, const std::string& errorText, const std::string& response);
// The notice naming the values a run did not calculate because their
// equation gave 0 or less; empty when there is none.
std::string notComputedText(const EquationRunOutcome& outcome);
// The notice of a Calculate that found no equation ticked to run.
std::string noEquationToRunText(EquationRun run);

// Whether the form's change flag is set after a run: after a type run
// always; after a general run when no equation failed or any value was
// stored (the stored values must reach Save).
bool changedAfterRun(EquationRun run, const EquationRunOutcome& outcome);

// GFRMDBFOPEN / YMFRMDBFOPEN and the read: every record not deleted, in
// record order; nothing when the table is missing ("No GBMFORMULAS.DBF
// file exist!" / "No INGFORMULAS.DBF file exist..!", "Warning...") or does
// not open ("Could not open ... file! : " with the table's error text).
std::optional<std::vector<GeneralEquationRow>> readGeneralEquations();
std::optional<std::vector<TypeEquationRow>> readTypeEquations();

// GETYMTIPI: the ingredient types of INGFORMULAS.DBF in first-occurrence
// order; empty when the table could not be read (it has said why).
std::vector<std::string> GETYMTIPI();

}  // namespace tarvo
