#include "twopane/pane_descriptors.h"

#include <algorithm>

#include "dialogs/grids.h"
#include "panes/context_menus.h"
#include "panes/nutrient_commands.h"
#include "foundation/formula_codes.h"
#include "foundation/numbers.h"
#include "foundation/problem_model.h"
#include "foundation/section_rules.h"
#include "panes/context_menus.h"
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
    PaneDescriptor p = panes::ingredientPane();
    p.name = name;
    for (PaneColumn& c : p.columns) {
        if (c.field == "YMAZFIAT") c.caption = maxPriceCaption;
        if (c.field == "YMOCOZUM") c.caption = "Previous\r\nSolution,%";
        if (c.field == "YMKCOZUM") c.caption = savedCaption;
    }
    p.emptyUnsolvedTotals = true;
    p.makeGrid = [](QWidget* owner) -> ProgramGrid* { return new SUB_YM_BBROWSER(owner); };
    return p;
}

// A result text without its violation mark "*".
std::string withoutMark(std::string text) {
    text.erase(std::remove(text.begin(), text.end(), '*'), text.end());
    return text;
}

PaneDescriptor nutrientPaneOf(const std::string& name, int frozen, const std::string& previousCaption) {
    PaneDescriptor p;
    p.name = name;
    p.section = rules::Section::Nutrients;
    p.columns = {
        {1, "BMKOD", 'N', 3, "\r\nCod", "Nutrient code", ColumnRole::Code, FooterKind::None},
        {2, "BMNAME", 'C', 15, "Nutrient\r\nName", "Nutrient name", ColumnRole::Name, FooterKind::None},
        {3, "BMUNIT", 'C', 11, " \r\nUnit", "Unit", ColumnRole::Text, FooterKind::None},
        {4, "BMFIX", 'C', 11, " \r\nFixed", "Fixed value", ColumnRole::Fixed, FooterKind::None},
        {5, "BMLLIMIT", 'C', 11, "Lower\r\nLimit", "Lower limit", ColumnRole::Lower, FooterKind::None},
        {6, "BMULIMIT", 'C', 11, "Upper\r\nLimit", "Upper limit", ColumnRole::Upper, FooterKind::None},
        {7, "BMACOZUM", 'C', 11, " \r\nSolution", "Active solution", ColumnRole::Result, FooterKind::None},
        {8, "BMSPRICE", 'C', 11, "Shadow\r\nPrice", "Shadow price", ColumnRole::OtherResult, FooterKind::None},
        {9, "BMKMYYUZ", 'C', 11, "100%\r\nDM", "Value on a 100 % dry-matter basis", ColumnRole::OtherResult,
         FooterKind::None},
        {10, "BMOCOZUM", 'C', 11, previousCaption, "Previous solution", ColumnRole::Result, FooterKind::None},
        {11, "BMCFARKI", 'C', 11, " \r\nDiff-I", "Solution-previous solution difference", ColumnRole::OtherResult,
         FooterKind::None},
        {12, "BMKCOZUM", 'C', 11, "Saved\r\nSolution", "Saved solution", ColumnRole::Result, FooterKind::None},
        {13, "BMKCFARKI", 'C', 11, " \r\nDiff-II", "Solution-saved solution difference", ColumnRole::OtherResult,
         FooterKind::None},
    };
    p.limits = {rules::Normaliser::Nutrient, false, false};
    p.rowDecimals = panes::nutrientDecimals;
    p.iconLabel = "BMICON";
    p.iconColumnAt = 7;
    p.fixedLockedRows = {"WEIGHT"};
    p.reservedRows = {"WEIGHT", "DM"};
    p.writeBack = panes::WriteBack::Replace;
    p.afterSolve = panes::AfterSolve::CopyResults;
    p.frozenColumns = frozen;
    p.startColumn = 3;
    p.helpTopic = "Nutrient Data Entry";
    p.contextMenu = &panes::bmContMenuTable();
    p.noSolutionYetText = "No solution yet!";
    p.makeGrid = [](QWidget* owner) -> ProgramGrid* { return new SUB_BM_BBROWSER(owner); };
    return p;
}

}  // namespace

const PaneDescriptor& SUB_FORM1() {
    static const PaneDescriptor d = ingredientPaneOf("SUB_FORM1", "Max. Price,\r\n{unit}", "Saved\r\nSolution,%");
    return d;
}

const PaneDescriptor& SUB_FORM_YM() {
    static const PaneDescriptor d = [] {
        PaneDescriptor p = ingredientPaneOf("SUB_FORM_YM", "Max. Price,\r\n{unit}", "Saved\r\nSolution, %");
        p.upperPasteIncompatibleText = "Incompatible data entry";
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
        PaneDescriptor p;
        p.name = "SUB_FORM_BMO";
        p.section = rules::Section::Ratios;
        p.columns = {
            {1, "BMOKOD", 'N', 3, "\r\nCod", "Nutrient ratio code", ColumnRole::Code, FooterKind::None},
            {2, "BMONAME1", 'C', 15, "Numerator\r\nNut. Name", "Numerator nutrient", ColumnRole::Name,
             FooterKind::None},
            {3, "BMONAME2", 'C', 15, "Denumarator\r\nNut. Name", "Denominator nutrient", ColumnRole::Name,
             FooterKind::None},
            {4, "BMOFIX", 'C', 11, " \r\nFixed", "Fixed limit entry", ColumnRole::Fixed, FooterKind::None},
            {5, "BMOLLIMIT", 'C', 11, "Lower\r\nLimit", "Lower limit", ColumnRole::Lower, FooterKind::None},
            {6, "BMOULIMIT", 'C', 11, "Upper\r\nLimit", "Upper limit", ColumnRole::Upper, FooterKind::None},
            {7, "BMOACOZUM", 'C', 11, " \r\nSolution", "Actual solution", ColumnRole::Result, FooterKind::None},
            {8, "BMOSPRICE", 'C', 11, "Shadow\r\nPrice", "Shadow price", ColumnRole::OtherResult, FooterKind::None},
            {9, "BMOOCOZUM", 'C', 11, "Previous\r\nSolution", "Previous solution", ColumnRole::Result,
             FooterKind::None},
            {10, "BMOCFARKI", 'C', 11, " \r\nDiff-1", "Solution-previous solution difference",
             ColumnRole::OtherResult, FooterKind::None},
            {11, "BMOKCOZUM", 'C', 11, "Saved\r\nSolution", "Saved solution", ColumnRole::Result, FooterKind::None},
            {12, "BMOKCFARKI", 'C', 11, " \r\nDiff-2", "Solution-saved solution difference",
             ColumnRole::OtherResult, FooterKind::None},
        };
        p.limits = {rules::Normaliser::Plain4, false, false};
        p.iconLabel = "YMICON";
        p.iconColumnAt = 7;
        p.writeBack = panes::WriteBack::Replace;
        p.afterSolve = panes::AfterSolve::CopyResults;
        p.footers = false;
        p.frozenColumns = 1;
        p.startColumn = 3;
        p.helpTopic = "Nutrient Ratios";
        p.contextMenu = &panes::bmoConMenuTable();
        p.makeGrid = [](QWidget* owner) -> ProgramGrid* { return new BMO_BBROWSER(owner); };
        p.commands = [](panes::SectionPane& pane, const QString& name) {
            return panes::runRatioCommand(pane, panes::twoPaneRatioTexts(), name);
        };
        return p;
    }();
    return d;
}

std::string noDryMatterText(const PaneDescriptor& pane) {
    const char* text = nullptr;
    if (pane.name == "SUB_FORM2") text = "There is no DM at the NR entrance, 'amounts in DM' cannot be calculated!";
    if (pane.name == "SUB_FORM_BM") text = "There is no DM on nutrient entry, 'amounts in DM' cannot be calculated!";
    if (!text) return {};
    const ProblemModel& m = model();
    const auto& names = m.GABMNAMES.get();
    const auto it = std::find(names.begin(), names.end(), std::string("DM"));
    if (it != names.end()) {
        const auto at = static_cast<std::size_t>(it - names.begin());
        const int cell = rules::resultCells(rules::Section::Nutrients).solution;
        if (at < m.GABM.size() && numberTextValue(withoutMark(m.GABM[at].cell(cell))) != 0.0) return {};
    }
    return text;
}

}  // namespace tarvo::twopane
