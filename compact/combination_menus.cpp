/*
 * Defines the command tables of the combination context menu and of the combination window's menu
 * bar, toolbar and key bindings, and the two classes that turn them into Qt objects. The tables
 * are function-local statics built on the first call and returned by reference, so references that
 * callers keep stay valid. YMK_CONT_MENU fills itself from its table and sends each triggered
 * item's object name to its window through shell::runOnWindow. YM_KOMB_MENU builds the popups, the
 * actions by id and a hidden toolbar for its window, and refills the Window popup with the open
 * data windows each time it opens.
 */
#include "compact/combination_menus.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QToolBar>

#include "platform/gui/qtext.h"
#include "shell/menu_tables.h"
#include "shell/shell_state.h"
#include "shell/shell_window.h"

namespace tarvo {

namespace {

using shell::EntryKind;
using shell::MenuEntry;

// The helpers fill MenuEntry positionally (kind, id, caption, shortcut, name, status, a flag every
// entry here sets to true, help); popups get an empty shortcut, and separators get id 0 and empty
// texts.
MenuEntry popup(int id, const char* caption, const char* name, const char* status, const char* help) {
    return {EntryKind::Popup, id, caption, "", name, status, true, help};
}
MenuEntry item(int id, const char* caption, const char* shortcut, const char* name, const char* status,
               const char* help) {
    return {EntryKind::Item, id, caption, shortcut, name, status, true, help};
}
MenuEntry separator() { return {EntryKind::Separator, 0, "", "", "", "", true, ""}; }

}  // namespace

const std::vector<MenuEntry>& ymkContMenuTable() {
    // Ids run on from the popup's 751 and keep counting through separators, so 755 has no entry.
    static const std::vector<MenuEntry> menu = {
        popup(751, "&Edit", "EDIT", "Edit information", "Edit"),
        item(752, "&Cut...", "Ctrl+X", "CUT", "Copy to clipboard and delete", "Cut"),
        // "clpboard" as the program has it.
        item(753, "Co&py", "Ctrl+C", "COPY", "Copy to clpboard", "Copy"),
        // "Panodan yapistir" with the Turkish dotless i and s-cedilla.
        item(754, "&Paste", "Ctrl+V", "PASTE", "Panodan yap\xFD\xFEt\xFDr", "Paste"),
        separator(),
        item(756, "&Add New Combination", "", "PBEKLE", "Add new combination", "Append"),
        item(757, "&Identify Comb. Ingredients", "", "KMBBELIRLE", "Identify selected combination feed ingredients", ""),
        item(758, "&Delete Combination", "", "PBSIL", "Delete selected combination", "Delete"),
    };
    return menu;
}

const std::vector<MenuEntry>& ymKombMenuTable() {
    static const std::vector<MenuEntry> menu = {
        popup(749, "&Window", "WINDOW", "Arrange child window", ""),
        item(750, "&Close", "Alt+F4", "CLOSE", "Close child window", ""),
        popup(751, "&Edit", "EDIT", "Edit process", "Edit"),
        item(752, "&Cut...", "Ctrl+X", "CUT", "Copy to clipboard and delete", "Cut"),
        item(753, "&Copy", "Ctrl+C", "COPY", "Copy to clipboard", "Copy"),
        item(754, "&Paste", "Ctrl+V", "PASTE", "Copy from clipboard", "Paste"),
        separator(),
        item(756, "Add New &Combination", "", "PBEKLE", "Add new combination", "Append"),
        item(757, "&Identify Comb. Ingredients", "", "KMBBELIRLE", "Identify selected combination's feed ingredients",
             ""),
        item(758, "&Delete Combination", "Delete", "PBSIL", "Delete selected combination", "Delete"),
        popup(759, "&Tools", "_TOOLS", "", ""),
        item(760, "&Solution", "", "PBCOZUM", "Query solution", ""),
        separator(),
        item(762, "&Calculator", "", "PB_HMAK", "Call windows calculator", ""),
        popup(763, "&Help", "HELP", "", ""),
        item(764, "&Index", "F1", "HELPINDEX", "&Help index", ""),
        item(765, "&Help Contents", "", "HELPCONTENTS", "Content list", ""),
        item(766, "&Context Help", "", "CONTEXTHELP", "Related help", ""),
        separator(),
        item(768, "&About...", "", "OHAKKINDA", "About TARVO_Lun 2.7E program", ""),
    };
    return menu;
}

const std::vector<shell::ToolbarEntry>& ymKombToolbarTable() {
    // In each non-empty entry the middle number is a command id from ymKombMenuTable, e.g. 760 is
    // Solution; the empty braces are value-initialised entries standing between groups of buttons.
    static const std::vector<shell::ToolbarEntry> bar = {
        {43, 750, "Close"},
        {},
        {101, 752, "Cut"},
        {31, 753, "Copy"},
        {102, 754, "Paste"},
        {},
        {69, 756, "Add new combination"},
        {121, 758, "Delete"},
        {},
        {90, 760, "Solution"},
        {48, 762, "Calculator"},
        {},
        {120, 764, "Help index"},
    };
    return bar;
}

const std::vector<shell::AcceleratorEntry>& YMK_CONT_MENU_ACCELERATOR::table() {
    // These keys repeat the shortcut column of ymkContMenuTable for the same ids.
    static const std::vector<shell::AcceleratorEntry> keys = {{"Ctrl+X", 752}, {"Ctrl+C", 753}, {"Ctrl+V", 754}};
    return keys;
}

const std::vector<shell::AcceleratorEntry>& YM_KOMB_MENU_ACCELERATOR::table() {
    // Matches the window table's shortcuts, including Delete on 758, which the context table
    // leaves without a shortcut.
    static const std::vector<shell::AcceleratorEntry> keys = {{"Alt+F4", 750}, {"Ctrl+X", 752}, {"Ctrl+C", 753},
                                                              {"Ctrl+V", 754}, {"Delete", 758}, {"F1", 764}};
    return keys;
}

// ---------------------------------------------------------------- context menu

YMK_CONT_MENU::YMK_CONT_MENU(QWidget* window) : QMenu(window), window_(window) {
    actions_ = shell::fillMenu(this, ymkContMenuTable());
    connect(this, &QMenu::triggered, this, [this](QAction* a) {
        // Only actions with non-zero data run; the object name, not the id, picks the method on
        // the window.
        if (a && a->data().toInt() != 0) run(a->objectName());
    });
}

QAction* YMK_CONT_MENU::action(int id) const {
    auto it = actions_.find(id);
    return it == actions_.end() ? nullptr : it->second;
}

std::vector<QShortcut*> YMK_CONT_MENU::attachAccelerators(QWidget* on) {
    // With no widget given, the bindings go on the menu's window; with neither, nothing is
    // attached and the list comes back empty.
    if (!on) on = window_;
    if (!on) return {};
    return shell::attachAccelerators(on, YMK_CONT_MENU_ACCELERATOR::table(), ymkContMenuTable(),
                                     [this](const QString& method) { run(method); });
}

void YMK_CONT_MENU::run(const QString& method) { shell::runOnWindow(window_, method); }

// ---------------------------------------------------------------- window menu

YM_KOMB_MENU::YM_KOMB_MENU(QWidget* window) : QObject(window) {
    shell::BuiltMenus built = shell::buildMenus(ymKombMenuTable(), YM_KOMB_MENU_ACCELERATOR::table(), window);
    menus_ = std::move(built.popups);
    actions_ = std::move(built.byId);
    // window is dereferenced here, so this menu needs a non-null window.
    toolBar_ = shell::buildToolBar(ymKombToolbarTable(), actions_, window->style(), window);
    toolBar_->setObjectName("YM_KOMB_MENU_TOOLBAR");
    toolBar_->hide();  // the main window shows it while the window is active
    // The child list is rebuilt on every opening, so it reflects windows opened or closed since
    // the last one.
    if (QMenu* w = windowMenu()) connect(w, &QMenu::aboutToShow, this, &YM_KOMB_MENU::listChildWindows);
}

YM_KOMB_MENU::~YM_KOMB_MENU() {
    // The main window has taken it off by now (it lets go of a child's
    // toolbar when the child leaves); deleting later keeps a toolbar that
    // it still holds for this turn of the event loop whole.
    if (toolBar_) toolBar_->deleteLater();
}

QAction* YM_KOMB_MENU::action(int id) const {
    auto it = actions_.find(id);
    return it == actions_.end() ? nullptr : it->second;
}

void YM_KOMB_MENU::listChildWindows() {
    QMenu* menu = windowMenu();
    // Entries added on the previous opening are taken off first, so they never pile up.
    for (QAction* a : childEntries_) {
        menu->removeAction(a);
        a->deleteLater();
    }
    childEntries_.clear();
    SSHELLWINDOW* main = shellState().mainWindow;
    // Without a main window the popup keeps only its fixed items.
    if (!main) return;
    QMdiSubWindow* active = main->mdiArea()->activeSubWindow();
    int n = 0;
    for (const QPointer<DataWindow>& child : main->GETDATAWINDOWS()) {
        if (!child) continue;
        // The separator is added only before the first live child, so with no data windows none
        // appears.
        if (n == 0) childEntries_.push_back(menu->addSeparator());
        ++n;
        const QString title = child->windowTitle().isEmpty() ? child->NAMESYM() : child->windowTitle();
        // Live children are numbered from 1 with a mnemonic, e.g. the third reads "&3 Title";
        // closed ones in the list are skipped and use no number.
        QAction* a = menu->addAction(QStringLiteral("&%1 %2").arg(n).arg(title));
        a->setCheckable(true);
        a->setChecked(child == active);
        // A guarded copy: if the child closes before the item is chosen, triggering does nothing,
        // and the connection ends with main.
        QPointer<DataWindow> target = child;
        connect(a, &QAction::triggered, main, [main, target] {
            if (target) main->mdiArea()->setActiveSubWindow(target);
        });
        childEntries_.push_back(a);
    }
}

}  // namespace tarvo
