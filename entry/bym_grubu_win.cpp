#include "entry/bym_grubu_win.h"

#include <algorithm>

#include "dialogs/grids.h"
#include "entry/entry_menus.h"
#include "foundation/messages.h"
#include "foundation/section_rules.h"
#include "panes/context_menus.h"
#include "panes/member_flow.h"
#include "shell/shell_state.h"
#include "shell/shell_window.h"

namespace tarvo::entry {

namespace {

EntryMenus groupMenus() {
    EntryMenus m;
    m.menu = &ymGrubuMenuTable();
    m.keys = &ymGrubuMenuKeys();
    m.toolbar = &ymGrubuMenuToolbar();
    m.toolbarName = "YM_GRUBU_MENU_TOOLBAR";
    m.solutionItem = kGroupSolutionItem;
    return m;
}

}  // namespace

const panes::PaneDescriptor& groupEntryPane() {
    using panes::ColumnRole;
    using panes::FooterKind;
    static const panes::PaneDescriptor d = [] {
        panes::PaneDescriptor p;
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
        p.limits = {rules::Normaliser::Share3, false, false};
        p.iconLabel = "YMGICON";
        p.iconColumnAt = 6;
        p.writeBack = panes::WriteBack::Replace;
        p.afterSolve = panes::AfterSolve::CopyResults;
        p.memberFlow = &panes::groupFlow();
        p.nameInInputColour = true;
        p.contextMenu = &panes::ymgConMenuTable();
        p.footers = false;
        p.frozenColumns = 2;
        p.startColumn = 2;
        p.helpTopic = "Feed Ingredient Groups";
        p.makeGrid = [](QWidget* owner) -> ProgramGrid* { return new YMG_BBROWSER(owner); };
        return p;
    }();
    return d;
}

BYM_GRUBU_WIN::BYM_GRUBU_WIN(SSHELLWINDOW* owner)
    : EntryWindow(owner, "BYM_GRUBU_WIN", "Feed Ingredient Groups Window", groupEntryPane(), groupMenus()) {
    setOptimumText("Solution optimum");
    POSTINIT();
}

BYM_GRUBU_WIN::~BYM_GRUBU_WIN() = default;

bool BYM_GRUBU_WIN::runCommand(const QString& name) {
    const QString n = name.toUpper();
    // The group window names the template's calculator after its own button.
    if (n == "PB_HMAK") return WIN_HESMAK(), true;
    if (!solving() && (n == "PBCOZUM" || n == "PBDURUM") && solveRefused()) return true;
    return EntryWindow::runCommand(n);
}

bool BYM_GRUBU_WIN::solveRefused() {
    const ProblemModel& m = model();
    if (!m.GLDATAREADY) {
        ui::current().message({"Warning...", "Not enough data was entered for the solution...", ui::Icon::Information,
                               ui::Buttons::Ok, this});
        return true;
    }
    // A row still without a name has no members yet: the solver would pair
    // the names and matrix rows with the wrong groups.
    if (static_cast<int>(m.GAYMGNAMES.size()) < pane()->server()->recCount()) {
        statusMessage("Name given, but group not determined...");
        return true;
    }
    return false;
}

void installGroupWindow() {
    shell::registerDataWindow("YMGRUBU", [](SSHELLWINDOW* owner) -> DataWindow* { return new BYM_GRUBU_WIN(owner); });
}

}  // namespace tarvo::entry
