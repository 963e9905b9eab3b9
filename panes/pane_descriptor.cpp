/*
 * Builds the section panes' descriptors and answers column lookups on them. The ingredient
 * descriptor is built once and shared by reference. The nutrient and ratio builders return a fresh
 * value on each call, which a window then renames and rewords through setCaptions and setTooltips.
 * Each lookup walks the columns in vector order and takes the first match, so the order of the
 * column lists decides ties.
 */
#include "panes/pane_descriptor.h"

#include "dialogs/grids.h"
#include "panes/context_menus.h"
#include "panes/nutrient_commands.h"
#include "panes/ratio_flow.h"

namespace tarvo::panes {

// Linear search; only the first column with this cell counts.
const PaneColumn* PaneDescriptor::columnOfCell(int cell) const {
    for (const PaneColumn& c : columns)
        if (c.cell == cell) return &c;
    return nullptr;
}

// Exact, case-sensitive comparison with the field name; no trimming.
const PaneColumn* PaneDescriptor::columnOfField(const std::string& field) const {
    for (const PaneColumn& c : columns)
        if (c.field == field) return &c;
    return nullptr;
}

namespace {

// Shared by setCaptions and setTooltips: the member pointer picks which string of each column is
// overwritten. Pairs are applied in list order, so a field named twice ends with the later text. A
// pair naming no column changes nothing. The cost is columns times pairs.
void setTexts(PaneDescriptor& pane, ColumnTexts texts, std::string PaneColumn::*text) {
    for (PaneColumn& c : pane.columns)
        for (const auto& [field, value] : texts)
            if (c.field == field) c.*text = value;
}

}  // namespace

void setCaptions(PaneDescriptor& pane, ColumnTexts captions) { setTexts(pane, captions, &PaneColumn::caption); }

void setTooltips(PaneDescriptor& pane, ColumnTexts tooltips) { setTexts(pane, tooltips, &PaneColumn::tooltip); }

// Several columns may share a role. In ingredientPane, Result is on cells 7, 9 and 11, so Result
// gives 7, the active solution; in nutrientPane it gives 7 as well. 0 can stand for none because
// cells start at 1.
int PaneDescriptor::cellOf(ColumnRole role) const {
    for (const PaneColumn& c : columns)
        if (c.role == role) return c.cell;
    return 0;
}

const PaneDescriptor& ingredientPane() {
    // A function-local static set up by the lambda on the first call. Every caller gets the same
    // object, so a window that needs other words must work on a copy.
    static const PaneDescriptor d = [] {
        PaneDescriptor p;
        p.name = "BYM_GIR_WIN";
        p.section = rules::Section::Ingredients;
        // Cells run 1 to 12 in order, as the header requires. The price and maximum-price captions
        // carry "{unit}" for the unit text.
        p.columns = {
            {1, "YMKOD", 'N', 3, "\r\nCod", "Feed ingredient code", ColumnRole::Code, FooterKind::Hash},
            {2, "YMNAME", 'C', 30, "Feed Ingredient\r\nName", "Feed ingredient name", ColumnRole::Name,
             FooterKind::None},
            {3, "YMPRICE", 'C', 11, "Price,\r\n{unit}", "Feed ingredient price", ColumnRole::Price, FooterKind::Hash},
            {4, "YMFIX", 'C', 11, "Fixed,\r\n %", "Fixed limit", ColumnRole::Fixed, FooterKind::None},
            {5, "YMLLIMIT", 'C', 11, "Lower\r\nLimit, %", "Lower limit", ColumnRole::Lower, FooterKind::None},
            {6, "YMULIMIT", 'C', 11, "Upper\r\nLimit, %", "Upper limit", ColumnRole::Upper, FooterKind::None},
            {7, "YMACOZUM", 'C', 11, "Solution,\r\n %", "Active solution", ColumnRole::Result,
             FooterKind::SolutionTotal},
            {8, "YMAZFIAT", 'C', 11, "Max. Price,\r\n{unit}", "Maximum price", ColumnRole::OtherResult,
             FooterKind::Hash},
            {9, "YMOCOZUM", 'C', 11, "P. Solution,\r\n %", "Previous solution", ColumnRole::Result,
             FooterKind::PreviousTotal},
            {10, "YMCFARKI", 'C', 11, "Diff-I,\r\n %", "Solution-previous solution difference",
             ColumnRole::OtherResult, FooterKind::PreviousDifference},
            {11, "YMKCOZUM", 'C', 11, "S. Solution,\r\n %", "Saved solution", ColumnRole::Result,
             FooterKind::SavedTotal},
            {12, "YMKCFARKI", 'C', 11, "Diff-II,\r\n %", "Solution-saved solution difference",
             ColumnRole::OtherResult, FooterKind::SavedDifference},
        };
        // Share3 is the normaliser these typed values go through; the nutrient and ratio panes use
        // their own.
        p.limits = {rules::Normaliser::Share3};
        p.iconLabel = "YMICON";
        p.iconColumnAt = 7;
        p.stockLock = true;
        p.sortRows = true;
        // Ingredients are rebuilt from the model after a solve, which lets sortRows reorder them.
        // The other two panes only copy the result cells back in.
        p.afterSolve = AfterSolve::Rebuild;
        p.writeBack = WriteBack::ByName;
        p.helpTopic = "Feed Ingredient Data Entry";
        p.contextMenu = &ymContMenuTable();
        // Each call makes a new grid of the section's class under the given owner.
        p.makeGrid = [](QWidget* owner) -> ProgramGrid* { return new YM_BBROWSER(owner); };
        return p;
    }();
    return d;
}

// The descriptor is returned by value with its name left empty; the taking window sets the class
// name and any differing columns.
PaneDescriptor nutrientPane() {
    PaneDescriptor p;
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
        {10, "BMOCOZUM", 'C', 11, "Previous\r\nSolution", "Previous solution", ColumnRole::Result, FooterKind::None},
        {11, "BMCFARKI", 'C', 11, " \r\nDiff-I", "Solution-previous solution difference", ColumnRole::OtherResult,
         FooterKind::None},
        {12, "BMKCOZUM", 'C', 11, "Saved\r\nSolution", "Saved solution", ColumnRole::Result, FooterKind::None},
        {13, "BMKCFARKI", 'C', 11, " \r\nDiff-II", "Solution-saved solution difference", ColumnRole::OtherResult,
         FooterKind::None},
    };
    p.limits = {rules::Normaliser::Nutrient};
    // Decimals are looked up by the row's trimmed name in the formula definitions each time they
    // are needed, so a renamed or added nutrient needs no refresh here.
    p.rowDecimals = nutrientDecimals;
    p.iconLabel = "BMICON";
    p.iconColumnAt = 7;
    // WEIGHT is in both lists: its fixed cell refuses edits and its delete is refused. DM is only
    // protected from deletion.
    p.fixedLockedRows = {"WEIGHT"};
    p.reservedRows = {"WEIGHT", "DM"};
    p.writeBack = WriteBack::Replace;
    p.afterSolve = AfterSolve::CopyResults;
    p.footers = false;
    p.frozenColumns = 1;
    // Together with one frozen column (the code), the cursor starts on the unit column, past the
    // name.
    p.startColumn = 3;
    p.helpTopic = "Nutrient Data Entry";
    p.contextMenu = &bmContMenuTable();
    p.makeGrid = [](QWidget* owner) -> ProgramGrid* { return new BM_BBROWSER(owner); };
    return p;
}

PaneDescriptor ratioPane(const RatioTexts& texts) {
    PaneDescriptor p;
    p.section = rules::Section::Ratios;
    p.columns = {
        {1, "BMOKOD", 'N', 3, "\r\nCod", "Nutrient ratio code", ColumnRole::Code, FooterKind::None},
        {2, "BMONAME1", 'C', 15, "Numerator\r\nNutrient", "Numerator nutrient", ColumnRole::Name, FooterKind::None},
        {3, "BMONAME2", 'C', 15, "Denominator\r\nNutrient", "Denominator nutrient", ColumnRole::Name,
         FooterKind::None},
        {4, "BMOFIX", 'C', 11, " \r\nFixed", "Fixed limit entry", ColumnRole::Fixed, FooterKind::None},
        {5, "BMOLLIMIT", 'C', 11, "Lower\r\nLimit", "Lower limit", ColumnRole::Lower, FooterKind::None},
        {6, "BMOULIMIT", 'C', 11, "Upper\r\nLimit", "Upper limit", ColumnRole::Upper, FooterKind::None},
        {7, "BMOACOZUM", 'C', 11, " \r\nSolution", "Actual solution", ColumnRole::Result, FooterKind::None},
        {8, "BMOSPRICE", 'C', 11, "Shadow\r\nPrice", "Shadow price", ColumnRole::OtherResult, FooterKind::None},
        {9, "BMOOCOZUM", 'C', 11, " \r\nP. Solution", "Previous solution", ColumnRole::Result, FooterKind::None},
        {10, "BMOCFARKI", 'C', 11, " \r\nDif-1", "Solution-previous solution difference", ColumnRole::OtherResult,
         FooterKind::None},
        {11, "BMOKCOZUM", 'C', 11, " \r\nS. Solution", "Saved solution", ColumnRole::Result, FooterKind::None},
        {12, "BMOKCFARKI", 'C', 11, " \r\nDif-2", "Solution-saved solution difference", ColumnRole::OtherResult,
         FooterKind::None},
    };
    p.limits = {rules::Normaliser::Plain4};
    p.iconLabel = "YMICON";
    p.iconColumnAt = 7;
    p.writeBack = WriteBack::Replace;
    p.afterSolve = AfterSolve::CopyResults;
    p.footers = false;
    p.frozenColumns = 1;
    p.startColumn = 3;
    p.helpTopic = "Nutrient Ratios";
    p.contextMenu = &bmoConMenuTable();
    p.makeGrid = [](QWidget* owner) -> ProgramGrid* { return new BMO_BBROWSER(owner); };
    // The lambda holds a reference to the caller's texts, and so does every copy of this
    // descriptor. Commands are answered only for names runRatioCommand knows, and false otherwise.
    p.commands = [&texts](SectionPane& pane, const QString& name) { return runRatioCommand(pane, texts, name); };
    return p;
}

}  // namespace tarvo::panes
