/*
 * Builds each fixed descriptor once: the group entry pane and the combination window pane. Each
 * one is a function-local static, filled by a lambda that is called at once and handed out by
 * const reference. Both panes have eleven columns with the same order of column roles. Both use
 * WriteBack::Replace and AfterSolve::CopyResults, and both freeze two columns. They differ in
 * name, fields, icon label, member flow and context menu, and only the group pane sets
 * nameInInputColour. The combination pane's flow is a copy of combinationFlow() with three of its
 * texts replaced.
 */
#include "panes/member_descriptors.h"

#include "dialogs/grids.h"
#include "foundation/section_rules.h"
#include "panes/combination_menus.h"
#include "panes/context_menus.h"
#include "panes/member_flow.h"

namespace tarvo::panes {

namespace {

// The shared add, define and delete flow, with the combination window's
// words.
const MemberFlow& combinationWindowFlow() {
    // The copy is made on first use, after combinationFlow() has built its own static. Only
    // emptyRowCommand, deleteQuestion and addFailedText change, so the kind, the define commands
    // and the dropped text stay the combination ones.
    static const MemberFlow f = [] {
        MemberFlow c = combinationFlow();
        c.emptyRowCommand = "DOBOSKGIR";
        c.deleteQuestion = "The selected combination is deleted!";
        c.addFailedText = "Add record failed...\r\n\r\nTry again later!";
        return c;
    }();
    return f;
}

}  // namespace

const PaneDescriptor& groupEntryPane() {
    static const PaneDescriptor d = [] {
        PaneDescriptor p;
        p.name = "BYM_GRUBU_WIN";
        p.section = rules::Section::Groups;
        p.columns = {
            {1, "YMGKOD", 'N', 3, "\r\nCod", "Group code", ColumnRole::Code, FooterKind::None},
            {2, "YMGNAME", 'C', 25, "Feed Ing.\r\nGroup Name", "Feed ingrediet group name", ColumnRole::Name,
             FooterKind::None},
            {3, "YMGFIX", 'C', 11, "Fixed,\r\n %", "Fixed limit entry", ColumnRole::Fixed, FooterKind::None},
            {4, "YMGLLIMIT", 'C', 11, "Lower\r\nLimit, %", "Lower limit", ColumnRole::Lower, FooterKind::None},
            // The tooltip text is the program's own, in Windows-1254.
            {5, "YMGULIMIT", 'C', 11, "Upper \r\nLimit, %", "\xDCst s\xFDn\xFDr", ColumnRole::Upper,
             FooterKind::None},
            {6, "YMGACOZUM", 'C', 11, "Solution,\r\n%", "Actual solution", ColumnRole::Result, FooterKind::None},
            {7, "YMGGFIAT", 'C', 11, "Shadow\r\nPrice", "Shadow price", ColumnRole::OtherResult, FooterKind::None},
            {8, "YMGOCOZUM", 'C', 11, "Previous\r\nSolution, %", "Previous solution", ColumnRole::Result,
             FooterKind::None},
            {9, "YMGCFARKI", 'C', 11, "Diff-I,\r\n %", "Solution-previous solution difference",
             ColumnRole::OtherResult, FooterKind::None},
            {10, "YMGKCOZUM", 'C', 11, "Saved\r\nSolution,%", "Saved solution", ColumnRole::Result,
             FooterKind::None},
            {11, "YMGKCFARKI", 'C', 11, "Diff-II,\r\n%", "Solution-saved solution difference",
             ColumnRole::OtherResult, FooterKind::None},
        };
        p.limits = {rules::Normaliser::Share3};
        p.iconLabel = "YMGICON";
        // 6 is also the field number of YMGACOZUM in the list above, as YMK_ACOZUM is for the
        // combination pane.
        p.iconColumnAt = 6;
        p.writeBack = WriteBack::Replace;
        p.afterSolve = AfterSolve::CopyResults;
        // groupFlow() is used unchanged, so the group pane's commands and messages are those of
        // the shared flow.
        p.memberFlow = &groupFlow();
        p.nameInInputColour = true;
        p.contextMenu = &ymgConMenuTable();
        p.footers = false;
        // The code and name columns stay fixed on horizontal scroll, and the cursor starts on the
        // name column.
        p.frozenColumns = 2;
        p.startColumn = 2;
        p.helpTopic = "Feed Ingredient Groups";
        // The lambda captures nothing, so the static descriptor can keep it; each call builds a
        // new grid of the section's own class for the given owner.
        p.makeGrid = [](QWidget* owner) -> ProgramGrid* { return new YMG_BBROWSER(owner); };
        return p;
    }();
    return d;
}

const PaneDescriptor& combinationWindowPane() {
    static const PaneDescriptor d = [] {
        PaneDescriptor p;
        p.name = "YM_KOMBIN_WIND";
        p.section = rules::Section::Combinations;
        p.columns = {
            {1, "YMK_KOD", 'N', 3, "\r\nCod", "Combination code", ColumnRole::Code, FooterKind::None},
            {2, "YMK_NAME", 'C', 25, "Combination\r\nName", "Combination name", ColumnRole::Name, FooterKind::None},
            {3, "YMK_FIX", 'C', 11, "Fixed,\r\n %", "Fixed limit entrace", ColumnRole::Fixed, FooterKind::None},
            {4, "YMK_LLIMIT", 'C', 11, "Lower\r\nLimit, %", "Lower limit", ColumnRole::Lower, FooterKind::None},
            {5, "YMK_ULIMIT", 'C', 11, "Upper\r\nLimit, %", "Upper limit", ColumnRole::Upper, FooterKind::None},
            {6, "YMK_ACOZUM", 'C', 11, "Solution,\r\n %", "Active solution", ColumnRole::Result, FooterKind::None},
            {7, "YMK_GFIAT", 'C', 11, "Shadow\r\nPrice", "Shadow price", ColumnRole::OtherResult, FooterKind::None},
            {8, "YMK_OCOZUM", 'C', 11, "P. Solution,\r\n%", "Previous solution", ColumnRole::Result,
             FooterKind::None},
            {9, "YMK_CFARKI", 'C', 11, "Diff-I,\r\n %", "Solution-previous solution difference",
             ColumnRole::OtherResult, FooterKind::None},
            {10, "YMK_KCOZUM", 'C', 11, "S. Solution,\r\n%", "Saved solution", ColumnRole::Result, FooterKind::None},
            {11, "YMK_KCFARKI", 'C', 11, "Diff-II,\r\n%", "Solution-saved solution difference",
             ColumnRole::OtherResult, FooterKind::None},
        };
        p.limits = {rules::Normaliser::Share3};
        p.iconLabel = "YMICON";
        p.iconColumnAt = 6;
        p.writeBack = WriteBack::Replace;
        p.afterSolve = AfterSolve::CopyResults;
        // The window's own flow, so its empty-row command is DOBOSKGIR instead of the shared
        // DOBOSKEKLE.
        p.memberFlow = &combinationWindowFlow();
        p.footers = false;
        p.frozenColumns = 2;
        p.startColumn = 2;
        p.helpTopic = "Feed Ingredient Combinations";
        p.contextMenu = &ymkContMenuTable();
        p.makeGrid = [](QWidget* owner) -> ProgramGrid* { return new YMK_BBROWSER(owner); };
        return p;
    }();
    return d;
}

}  // namespace tarvo::panes
