/*
 * Builds the two-pane windows' ingredient, nutrient and ratio pane descriptors, each once as a
 * function-local static. Each copies a base descriptor from panes and overrides its name,
 * captions, texts and grid maker. Two local helpers hold the overrides that the ingredient panes
 * share and those that the nutrient panes share. noDryMatterText reads the current model after a
 * solve and picks a status text for the two nutrient panes by their names.
 */
#include "twopane/pane_descriptors.h"

#include <algorithm>

#include "dialogs/grids.h"
#include "foundation/formula_codes.h"
#include "foundation/numbers.h"
#include "foundation/problem_model.h"
#include "foundation/section_rules.h"
#include "panes/ratio_flow.h"

namespace tarvo::twopane {

namespace {

using panes::ColumnRole;
using panes::FooterKind;
using panes::PaneColumn;
using panes::PaneDescriptor;

// The ingredient pane of a two-pane window: the entry pane with its own
// class name, grid class and two captions.
PaneDescriptor ingredientPaneOf(const std::string& name, const std::string& maxPriceCaption,
                                const std::string& savedCaption) {
    // A copy: the overrides below leave the base descriptor untouched.
    PaneDescriptor p = panes::ingredientPane();
    p.name = name;
    panes::setCaptions(p, {
        {"YMAZFIAT", maxPriceCaption},
        {"YMOCOZUM", "Previous\r\nSolution,%"},
        {"YMKCOZUM", savedCaption},
    });
    p.emptyUnsolvedTotals = true;
    p.makeGrid = [](QWidget* owner) -> ProgramGrid* { return new SUB_YM_BBROWSER(owner); };
    return p;
}

// A result text without its violation mark "*".
std::string withoutMark(std::string text) {
    // The erase-remove pair drops every '*', wherever it stands: "12.5*" becomes "12.5".
    text.erase(std::remove(text.begin(), text.end(), '*'), text.end());
    return text;
}

PaneDescriptor nutrientPaneOf(const std::string& name, int frozen, const std::string& previousCaption) {
    PaneDescriptor p = panes::nutrientPane();
    p.name = name;
    panes::setCaptions(p, {{"BMOCOZUM", previousCaption}});
    p.footers = true;
    // 1 for SUB_FORM2 and 2 for SUB_FORM_BM.
    p.frozenColumns = frozen;
    p.noSolutionYetText = "No solution yet!";
    p.makeGrid = [](QWidget* owner) -> ProgramGrid* { return new SUB_BM_BBROWSER(owner); };
    return p;
}

}  // namespace

const PaneDescriptor& SUB_FORM1() {
    // Initialised on the first call only; every later call returns the same object.
    static const PaneDescriptor d = ingredientPaneOf("SUB_FORM1", "Max. Price,\r\n{unit}", "Saved\r\nSolution,%");
    return d;
}

const PaneDescriptor& SUB_FORM_YM() {
    static const PaneDescriptor d = [] {
        PaneDescriptor p = ingredientPaneOf("SUB_FORM_YM", "Max. Price,\r\n{unit}", "Saved\r\nSolution, %");
        p.upperIncompatibleText = "Incompatible data entry";
        return p;
    }();
    return d;
}

const PaneDescriptor& SUB_FORM_YK_YM() {
    static const PaneDescriptor d = ingredientPaneOf("SUB_FORM_YK_YM", "Max Price,\r\n{unit}", "Saved\r\n Solution, %");
    return d;
}

const PaneDescriptor& SUB_FORM2() {
    static const PaneDescriptor d = [] {
        // The caption's first line is a single space, so the text sits on the second line.
        PaneDescriptor p = nutrientPaneOf("SUB_FORM2", 1, " \r\nP. Solution");
        p.fixedLockedEditText = "Don't try to change WEIGHT, it is reserved field...";
        p.fixedLockedClipText = "WEIGHT is a reserved field, don't try to change it...";
        p.reservedDeleteSuffix = " reserved variable. Don't try to delete!";
        p.deleteQuestion = "The selected food item is being deleted!";
        p.addFailedText = "Adding record failed...\r\n\r\nTry again later";
        return p;
    }();
    return d;
}

const PaneDescriptor& SUB_FORM_BM() {
    static const PaneDescriptor d = [] {
        PaneDescriptor p = nutrientPaneOf("SUB_FORM_BM", 2, "Previous\r\nSolution");
        p.fixedLockedEditText = "Do not attempt to change WEIGHT, it is reserved field...";
        p.fixedLockedClipText = "Do not attempt to change WEIGHT, it is reserved field...";
        p.fixedLockedPasteText = "WEIGHT is a reserved field, do not try to change it...";
        p.reservedDeleteSuffix = " is reserved variable. Do not try to delete!";
        p.deleteQuestion = "The selected feed item is being deleted!";
        p.addFailedText = "Adding record failed...\r\n\r\nTry again later!";
        return p;
    }();
    return d;
}

const PaneDescriptor& SUB_FORM_BMO() {
    static const PaneDescriptor d = [] {
        PaneDescriptor p = panes::ratioPane(panes::twoPaneRatioTexts());
        p.name = "SUB_FORM_BMO";
        panes::setCaptions(p, {
            {"BMONAME1", "Numerator\r\nNut. Name"},
            {"BMONAME2", "Denumarator\r\nNut. Name"},
            {"BMOOCOZUM", "Previous\r\nSolution"},
            {"BMOCFARKI", " \r\nDiff-1"},
            {"BMOKCOZUM", "Saved\r\nSolution"},
            {"BMOKCFARKI", " \r\nDiff-2"},
        });
        return p;
    }();
    return d;
}

// Only panes named SUB_FORM2 or SUB_FORM_BM get a text; any other pane gets an empty string before
// the model is read.
std::string noDryMatterText(const PaneDescriptor& pane) {
    const char* text = nullptr;
    if (pane.name == "SUB_FORM2") text = "There is no DM at the NR entrance, 'amounts in DM' cannot be calculated!";
    if (pane.name == "SUB_FORM_BM") text = "There is no DM on nutrient entry, 'amounts in DM' cannot be calculated!";
    if (!text) return {};
    const ProblemModel& m = model();
    const auto& names = m.GABMNAMES.get();
    // Finds the first name equal to "DM" exactly; case and spaces count.
    const auto it = std::find(names.begin(), names.end(), std::string("DM"));
    if (it != names.end()) {
        // The name's position is used as the row index into GABM.
        const auto at = static_cast<std::size_t>(it - names.begin());
        const int cell = rules::resultCells(rules::Section::Nutrients).solution;
        // The text is kept when there is no "DM" name, when GABM has no row at that index, or when
        // the solution cell, stripped of '*', reads as 0.
        if (at < m.GABM.size() && numberTextValue(withoutMark(m.GABM[at].cell(cell))) != 0.0) return {};
    }
    return text;
}

}  // namespace tarvo::twopane
