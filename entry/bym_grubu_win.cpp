#include "entry/bym_grubu_win.h"

#include <algorithm>

#include "dialogs/grids.h"
#include "entry/entry_menus.h"
#include "foundation/messages.h"
#include "foundation/section_rules.h"
#include "panes/member_descriptors.h"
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

BYM_GRUBU_WIN::BYM_GRUBU_WIN(SSHELLWINDOW* owner)
    : EntryWindow(owner, "BYM_GRUBU_WIN", "Feed Ingredient Groups Window", panes::groupEntryPane(),
                    groupMenus()) {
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
