/*
 * Defines the four section context-menu tables as function-local statics and the two classes that
 * turn tables into Qt menus. TableContextMenu fills itself from one table, keeps its actions by
 * command number, and runs a triggered action's object name as a method on its window.
 * TableWindowMenu builds popups, keys and a hidden toolbar from its tables, picks the popup that
 * lists child windows, and rebuilds that list from the main window's data windows each time the
 * popup is about to open.
 */
#include "panes/context_menus.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QToolBar>

#include "shell/menu_tables.h"
#include "shell/shell_state.h"
#include "shell/shell_window.h"
#include "shell/menu_rows.h"

namespace tarvo::panes {

namespace {

using shell::MenuEntry;

using namespace shell::rows;

}  // namespace

// The items named CUT, COPY and PASTE are the ones clipboardKeysOf binds Ctrl+X, Ctrl+C and Ctrl+V
// to; an item renamed away from those names loses its key.
const std::vector<MenuEntry>& ymContMenuTable() {
    static const std::vector<MenuEntry> menu = {
        popup(29052, "&Edit", "EDIT", "Feed ingredient data entry window context menu", "Edit"),
        contextItem(29053, "&Cut...", "CUT", "Copy to clipboard and delete", ""),
        contextItem(29054, "Co&py", "COPY", "Copy to clipboard", ""),
        contextItem(29055, "&Paste", "PASTE", "Paste from clipboard", ""),
        separator(),
        contextItem(29057, "&Add Feed Ingredient", "YEMMADEKLE", "Add feed ingredient(s) from reference matrices", ""),
        contextItem(29058, "&Delete Feed Ingredient", "PBSIL", "Delete selected feed item", "Delete"),
        separator(),
        contextItem(29060, "&In Stock (Yes/No)", "YMSTOKKONT", "In/out of stock status of the selected feed material...", ""),
        separator(),
        contextItem(29062, "&Save Price Changes", "YMFIAKAYDISOR", "", "", false),
        separator(),
        contextItem(29064, "&Nutrient Content", "YMBMMUHTGOR", "See the nutrient content of the selected feedstuff", ""),
    };
    return menu;
}

const std::vector<MenuEntry>& bmContMenuTable() {
    static const std::vector<MenuEntry> menu = {
        popup(29248, "&Edit", "EDIT", "", "Edit"),
        contextItem(29249, "&Cut...", "CUT", "Copy to clipboard and delete", ""),
        contextItem(29250, "Co&py", "COPY", "Copy to clipboard", ""),
        contextItem(29251, "&Paste", "PASTE", "Paste from clipboard", ""),
        separator(),
        contextItem(29253, "&Add Nutrient ", "BESMADEKLE", "Add nutrients from reference matrix", ""),
        contextItem(29254, "&Delete Nutrient ", "PBSIL", "Delete selected nutrient row", "Delete"),
        separator(),
        contextItem(29256, "Feed Ing. Contribution &Rates", "HYMADKATILIYOR",
                    "See the relative (%) contribution of feed ingredients to the selected nutrient", ""),
    };
    return menu;
}

const std::vector<MenuEntry>& ymgConMenuTable() {
    static const std::vector<MenuEntry> menu = {
        popup(30569, "&Edit", "EDIT", "Edit information", "Edit"),
        contextItem(30570, "&Cut...", "CUT", "Copy to clipboard and delete", ""),
        contextItem(30571, "Co&py", "COPY", "Copy to clipboard", ""),
        contextItem(30572, "&Paste", "PASTE", "Paste from clipboard", ""),
        separator(),
        contextItem(30574, "&Add New Group", "PBEKLE", "Add new group", "Append"),
        contextItem(30575, "&Define Group Ingredients", "GRPBELIRLE", "Identify selected group feedstuffs", ""),
        contextItem(30576, "Delete &Group", "PBSIL", "Delete selected group", "PBSil"),
    };
    return menu;
}

const std::vector<MenuEntry>& bmoConMenuTable() {
    static const std::vector<MenuEntry> menu = {
        popup(29184, "&Edit", "EDIT", "Edit information", "Edit"),
        contextItem(29185, "&Cut...", "CUT", "Copy to clipboard and delete", ""),
        contextItem(29186, "Co&py", "COPY", "Copy to clipboard", ""),
        contextItem(29187, "&Paste", "PASTE", "Past from clipboard", ""),
        separator(),
        contextItem(29189, "&Add Ratio", "PBEKLE", "Add new ratio", "Append"),
        contextItem(29190, "&Delete Ratio", "PBSIL", "Delete selected ratio", "Delete"),
    };
    return menu;
}

// For CUT, COPY and PASTE in that order, takes the first Item entry with that name and pairs its
// number with the key; a name the table lacks is left out. Example: ymContMenuTable gives {Ctrl+X,
// 29053}, {Ctrl+C, 29054}, {Ctrl+V, 29055}.
std::vector<shell::AcceleratorEntry> clipboardKeysOf(const std::vector<MenuEntry>& menu) {
    static const std::pair<const char*, const char*> kKeys[] = {{"CUT", "Ctrl+X"}, {"COPY", "Ctrl+C"},
                                                                {"PASTE", "Ctrl+V"}};
    std::vector<shell::AcceleratorEntry> keys;
    for (const auto& [method, key] : kKeys)
        for (const MenuEntry& e : menu)
            if (e.kind == shell::EntryKind::Item && e.name == method) {
                keys.push_back({key, e.id});
                // The break keeps one key per name even if a table held two items of the same
                // name, so no key is bound twice.
                break;
            }
    return keys;
}

// ---------------------------------------------------------------- context menu

TableContextMenu::TableContextMenu(QWidget* window, const std::vector<MenuEntry>& table)
    : QMenu(window), window_(window) {
    // This map from command number to action is what action() and setItemEnabled look up.
    actions_ = shell::fillMenu(this, table);
    connect(this, &QMenu::triggered, this, [this](QAction* a) {
        // Actions carrying no command number (data 0) are skipped, and once the window is
        // destroyed a click does nothing; the method run is the action's object name.
        if (a && a->data().toInt() != 0 && window_) shell::runOnWindow(window_, a->objectName());
    });
}

QAction* TableContextMenu::action(int id) const {
    auto it = actions_.find(id);
    // An unknown number yields null, which setItemEnabled turns into a silent no-op.
    return it == actions_.end() ? nullptr : it->second;
}

void TableContextMenu::setItemEnabled(int id, bool on) {
    if (QAction* a = action(id)) a->setEnabled(on);
}

// ---------------------------------------------------------------- window menu

TableWindowMenu::TableWindowMenu(QWidget* window, const std::vector<MenuEntry>& menu,
                                 const std::vector<shell::AcceleratorEntry>& keys,
                                 const std::vector<shell::ToolbarEntry>& bar, const QString& toolbarName)
    : QObject(window) {
    // The accelerator table goes in with the menu table, so the keys land on the built actions;
    // the toolbar is then built from that same action map.
    shell::BuiltMenus built = shell::buildMenus(menu, keys, window);
    menus_ = std::move(built.popups);
    actions_ = std::move(built.byId);
    toolBar_ = shell::buildToolBar(bar, actions_, window);
    toolBar_->setObjectName(toolbarName);
    toolBar_->hide();  // the main window shows it while the window is active
    // The popup named WINDOW lists the child windows (the first one when no
    // popup has that name).
    for (QMenu* m : menus_)
        if (m->objectName() == QLatin1String("WINDOW")) windowPopup_ = m;
    if (!windowPopup_ && !menus_.empty()) windowPopup_ = menus_.front();
    // Connecting to aboutToShow rebuilds the list on every opening, so it follows windows opened,
    // closed or retitled since the last one; with no popups at all nothing is connected.
    if (windowPopup_) connect(windowPopup_, &QMenu::aboutToShow, this, &TableWindowMenu::listChildWindows);
}

TableWindowMenu::~TableWindowMenu() {
    // The main window may still hold the toolbar for this turn of the event
    // loop; it goes once that turn is over.
    if (toolBar_) toolBar_->deleteLater();
}

QAction* TableWindowMenu::action(int id) const {
    auto it = actions_.find(id);
    return it == actions_.end() ? nullptr : it->second;
}

void TableWindowMenu::setItemEnabled(int id, bool on) {
    if (QAction* a = action(id)) a->setEnabled(on);
}

void TableWindowMenu::listChildWindows() {
    QMenu* menu = windowPopup_;
    // Drops what the last opening added, separator included, so entries never pile up across
    // openings.
    for (QAction* a : childEntries_) {
        menu->removeAction(a);
        a->deleteLater();
    }
    childEntries_.clear();
    SSHELLWINDOW* main = shellState().mainWindow;
    // Without a main window the popup shows only its own items.
    if (!main) return;
    QMdiSubWindow* active = main->mdiArea()->activeSubWindow();
    int n = 0;
    // Destroyed windows are skipped and take no number, so numbering runs 1, 2, 3 over live
    // windows only; the separator is added before the first live one, so an empty list adds none.
    for (const QPointer<DataWindow>& child : main->GETDATAWINDOWS()) {
        if (!child) continue;
        if (n == 0) childEntries_.push_back(menu->addSeparator());
        ++n;
        // An untitled window shows its NAMESYM instead; the "&" makes the number the item's access
        // key, so "&2 Feeds" is picked with 2.
        const QString title = child->windowTitle().isEmpty() ? child->NAMESYM() : child->windowTitle();
        QAction* a = menu->addAction(QStringLiteral("&%1 %2").arg(n).arg(title));
        a->setCheckable(true);
        // This comparison, like setActiveSubWindow below, takes the DataWindow as a QMdiSubWindow;
        // only the active one is checked.
        a->setChecked(child == active);
        QPointer<DataWindow> target = child;
        // The QPointer makes a click on an entry whose window closed after the popup opened do
        // nothing.
        connect(a, &QAction::triggered, main, [main, target] {
            if (target) main->mdiArea()->setActiveSubWindow(target);
        });
        childEntries_.push_back(a);
    }
}

}  // namespace tarvo::panes
