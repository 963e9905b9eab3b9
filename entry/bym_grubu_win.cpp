#include "entry/bym_grubu_win.h"

#include <algorithm>

#include "dialogs/grids.h"
#include "entry/entry_menus.h"
#include "foundation/messages.h"
#include "foundation/section_rules.h"
#include "panes/context_menus.h"
#include "shell/shell_state.h"
#include "shell/shell_window.h"

namespace tarvo::entry {

namespace {

// Cuts the groups down to the pairing the solver sees and tells the user
// which groups went, since a silent cut would lose limits they typed.
void alignGroupStructures() {
    const std::vector<std::string> dropped = MATDUZENLE();
    if (dropped.empty()) return;
    std::string text = "These groups had no ingredients assigned and were removed:";
    for (const std::string& name : dropped) text += "\r\n" + name;
    ui::current().message({"Warning...", text, ui::Icon::Information, ui::Buttons::Ok, nullptr});
}

EntryMenus groupMenus() {
    EntryMenus m;
    m.menu = &ymGrubuMenuTable();
    m.keys = &ymGrubuMenuKeys();
    m.toolbar = &ymGrubuMenuToolbar();
    m.toolbarName = "YM_GRUBU_MENU_TOOLBAR";
    m.solutionItem = kGroupSolutionItem;
    return m;
}

// The add, define and delete group commands are not built yet: their items
// stay grey rather than do nothing.
constexpr int kGroupCommandItems[] = {30574, 30575, 30576};

}  // namespace

std::vector<std::string> MATDUZENLE() {
    ProblemModel& m = model();
    const std::size_t rows = m.GAYMGMAT.size();
    const std::size_t names = m.GAYMGNAMES.size();
    if (rows == names) return {};
    const std::size_t keep = std::min(rows, names);
    std::vector<std::string> dropped;
    if (names > keep) {
        for (std::size_t i = keep; i < names; ++i) dropped.push_back(trimBlanks(m.GAYMGNAMES.get()[i]));
        m.GAYMGNAMES.make().resize(keep);
    }
    if (rows > keep) {
        // A matrix row without a name is a group the solver could not show:
        // its name, if the list has one, is the group row's own.
        for (std::size_t i = keep; i < rows && i < m.GAYMG.size(); ++i)
            dropped.push_back(trimBlanks(m.GAYMG.get()[i].cell(2)));
        m.GAYMGMAT.make().resize(keep);
    }
    if (m.GAYMG.size() > keep) m.GAYMG.make().resize(keep);
    m.GLYMGCHANGED = true;
    return dropped;
}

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
        p.afterWriteBack = alignGroupStructures;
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
    if (panes::TableWindowMenu* menu = windowMenu())
        for (int id : kGroupCommandItems) menu->setItemEnabled(id, false);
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
