#include "panes/pane_descriptor.h"

#include "dialogs/grids.h"
#include "panes/context_menus.h"

namespace tarvo::panes {

const PaneColumn* PaneDescriptor::columnOfCell(int cell) const {
    for (const PaneColumn& c : columns)
        if (c.cell == cell) return &c;
    return nullptr;
}

const PaneColumn* PaneDescriptor::columnOfField(const std::string& field) const {
    for (const PaneColumn& c : columns)
        if (c.field == field) return &c;
    return nullptr;
}

int PaneDescriptor::cellOf(ColumnRole role) const {
    for (const PaneColumn& c : columns)
        if (c.role == role) return c.cell;
    return 0;
}

const PaneDescriptor& ingredientPane() {
    static const PaneDescriptor d = [] {
        PaneDescriptor p;
        p.name = "BYM_GIR_WIN";
        p.section = rules::Section::Ingredients;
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
        p.limits = {rules::Normaliser::Share3, false, false};
        p.iconLabel = "YMICON";
        p.iconColumnAt = 7;
        p.stockLock = true;
        p.sortRows = true;
        p.afterSolve = AfterSolve::Rebuild;
        p.writeBack = WriteBack::ByName;
        p.helpTopic = "Feed Ingredient Data Entry";
        p.contextMenu = &ymContMenuTable();
        p.makeGrid = [](QWidget* owner) -> ProgramGrid* { return new YM_BBROWSER(owner); };
        return p;
    }();
    return d;
}

}  // namespace tarvo::panes
