/*
 * Builds and shows the notice of values that the reference data replaced in an opened problem.
 * referenceChangeLines turns each ReferenceChange into a line and, when any unit changed, puts
 * after the unit lines one line for each ratio row and stored equation that holds a nutrient whose
 * unit changed. referenceChangesText wraps the first kReferenceLinesShown of those lines in the
 * box's wording. tellReferenceChanges ties them together: it reads the equations only when a unit
 * changed, writes every line to the program log and shows the box, with the full list as details
 * when it is cut short.
 */
#include "foundation/reference_changes.h"

#include <algorithm>

#include "foundation/equations.h"
#include "foundation/ratio_rules.h"
#include "platform/log/program_log.h"
#include "platform/text/codec.h"

namespace tarvo {
namespace {

// "CALCIUM", "CALCIUM and APHOSPOR", "A, B and C".
std::string namesInProse(const std::vector<std::string>& names) {
    std::string text;
    for (std::size_t k = 0; k < names.size(); ++k) {
        // The last name is joined with " and " and earlier ones with ", ": for {A, B, C}, k=1
        // gives ", " because k+1 is 2, not 3, and k=2 gives " and ", so the result is "A, B and
        // C".
        if (k > 0) text += k + 1 == names.size() ? " and " : ", ";
        text += names[k];
    }
    return text;
}

// An equation holds a nutrient when it gives it (its response) or when any row parsed from its
// text names it in BMFLD; both compare exactly.
bool equationHolds(const StoredEquation& e, const std::string& nutrient) {
    if (e.response == nutrient) return true;
    for (const ReferenceRow& r : GETFOMULDAT(e.text))
        if (r.BMFLD == nutrient) return true;
    return false;
}

std::string equationLine(const StoredEquation& e, const std::string& names) {
    const std::string what = e.kind == EquationTableKind::General
                                 ? std::string("general equation")
                                 : "feed ingredient equation of " + e.type;
    return e.response + ", " + what + " with " + names + ", check the equation!";
}

}  // namespace

std::vector<std::string> referenceChangeLines(const std::vector<ReferenceChange>& changes,
                                              const std::vector<ModelRow>& ratios,
                                              const std::optional<std::vector<StoredEquation>>& equations) {
    std::vector<std::string> lines;
    std::vector<std::string> unitChanged;
    for (const ReferenceChange& c : changes) {
        std::string line = c.item + ", " + c.field + ": " + c.saved + " -> " + c.reference;
        if (c.field == "unit") {
            line += ", check its limits!";
            // A nutrient whose unit appears in several changes is listed only once, so each ratio
            // or equation names it only once.
            if (std::find(unitChanged.begin(), unitChanged.end(), c.item) == unitChanged.end())
                unitChanged.push_back(c.item);
        }
        lines.push_back(std::move(line));
    }
    // With no unit change there are no ratio or equation lines, and the lines stay in the order of
    // the changes.
    if (unitChanged.empty()) return lines;

    // Each ratio and equation once, naming every changed nutrient it holds,
    // put right after the units so that they are seen with them.
    std::vector<std::string> reached;
    for (std::size_t r = 0; r < ratios.size(); ++r) {
        std::vector<std::string> names;
        for (const std::string& n : unitChanged) {
            const std::vector<int> rows = ratios::ratiosNaming(ratios, n);
            // ratiosNaming gives row numbers that count from 1, so row r is matched as r + 1.
            if (std::find(rows.begin(), rows.end(), static_cast<int>(r + 1)) != rows.end()) names.push_back(n);
        }
        if (names.empty()) continue;
        // The ratio is shown as its trimmed cells 2 and 3 joined by "/", such as
        // "CALCIUM/APHOSPOR".
        reached.push_back(trimBlanks(ratios[r].cell(2)) + "/" + trimBlanks(ratios[r].cell(3)) + ", ratio with " +
                          namesInProse(names) + ", check its limits!");
    }
    // A missing equation list gets one line that names every nutrient whose unit changed, since no
    // single equation can be pointed to.
    if (!equations) {
        reached.push_back("The nutrient equations could not be read: check those with " + namesInProse(unitChanged) +
                          "!");
    } else {
        for (const StoredEquation& e : *equations) {
            std::vector<std::string> names;
            for (const std::string& n : unitChanged)
                if (equationHolds(e, n)) names.push_back(n);
            if (!names.empty()) reached.push_back(equationLine(e, namesInProse(names)));
        }
    }
    // The added lines go right after the leading run of unit changes: for changes [unit, unit,
    // price], afterUnits is 2, so they sit between the second unit line and the price line.
    std::size_t afterUnits = 0;
    while (afterUnits < changes.size() && changes[afterUnits].field == "unit") ++afterUnits;
    lines.insert(lines.begin() + static_cast<long>(afterUnits), reached.begin(), reached.end());
    return lines;
}

std::string referenceChangesText(const std::vector<std::string>& lines) {
    std::string text = "The reference data differs from what this file saved.\n"
                       "The problem now holds the reference's values:\n";
    // Only the first kReferenceLinesShown (20) lines go into the text.
    for (std::size_t k = 0; k < lines.size() && k < kReferenceLinesShown; ++k) text += "\n" + lines[k];
    // For 25 lines, 20 are shown and the text adds "... and 5 more".
    if (lines.size() > kReferenceLinesShown)
        text += "\n... and " + std::to_string(lines.size() - kReferenceLinesShown) +
                " more: Show Details... lists them all";
    text += "\n\nSave to keep them in the file; close without saving to keep the file as it was.";
    return text;
}

void tellReferenceChanges(ui::Owner owner, const std::vector<ReferenceChange>& changes, const paths::Path& file) {
    if (changes.empty()) return;
    // The equation store is read only when a unit changed; otherwise an empty list is passed and
    // never consulted, because referenceChangeLines returns before it reaches the equations.
    const bool unitChanged = std::any_of(changes.begin(), changes.end(),
                                         [](const ReferenceChange& c) { return c.field == "unit"; });
    const std::optional<std::vector<StoredEquation>> equations =
        unitChanged ? readStoredEquations() : std::optional<std::vector<StoredEquation>>(std::vector<StoredEquation>());
    const std::vector<std::string> lines = referenceChangeLines(changes, model().GABMO.get(), equations);

    // The log speaks UTF-8 like every other file a person reads.
    programlog::line(text::cp1254ToUtf8("the reference data replaced values of " + paths::shown(file) + ":"));
    for (const std::string& line : lines) programlog::line(text::cp1254ToUtf8("  " + line));

    ui::Message box{"Warning...", referenceChangesText(lines), ui::Icon::Warning, ui::Buttons::Ok, owner};
    // The details hold every line only when the box's text had to cut some off.
    if (lines.size() > kReferenceLinesShown) {
        for (const std::string& line : lines) box.details += line + "\n";
    }
    ui::current().message(box);
}

}  // namespace tarvo
