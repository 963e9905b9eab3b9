/*
 * Defines the reference-matrix editor's right-click menu once, as a static table of entries, and
 * turns that table into a QMenu. The table is built on the first call to rmContextMenu and shared
 * by every later caller. buildRmContextMenu reads the entries in order, so the items appear in
 * table order. Each action carries its entry's name, and the editor passes that name to its
 * command dispatcher when the action is triggered.
 */
#include "refdata/rm_context_menu.h"

#include <QAction>
#include <QMenu>

#include "platform/gui/qtext.h"
#include "shell/menu_rows.h"

namespace tarvo {

using shell::EntryKind;
using shell::MenuEntry;

namespace {
using namespace shell::rows;
}  // namespace

const std::vector<MenuEntry>& rmContextMenu() {
    // Function-local static, built once on first use. The trailing false leaves "Sc&roll" disabled
    // at start.
    static const std::vector<MenuEntry> menu = {
        popup(2856, "&Edit", "EDIT", "Writing nutritional contents of feed items"),
        contextItem(2857, "&Cut...", "CUT", "Copy to clipboard and delete"),
        contextItem(2858, "Co&py ", "COPY", "Copy selected cell to clipboard"),
        contextItem(2859, "&Paste", "PASTE", "Paste to selected cell from clipboard"),
        separator(),
        contextItem(2861, "Price-Stock &Status", "FISTOEDIT", "Price-stock status"),
        contextItem(2862, "Edit Feed Ing. in &Form/Save As...", "RMEDIT",
                    "Write the nutrient content of the selected feedstuff in the form"),
        separator(),
        contextItem(2864, "&Add New Feed Ingredient", "YM_EKLE", "Add new feed item"),
        contextItem(2865, "&Insert New Feed Ingredient", "YM_INS", "Add new feed material"),
        contextItem(2866, "&Delete Feed Ingredient", "YMDELETE", "Delete selected feed item"),
        separator(),
        contextItem(2868, "Selec&t...", "YMSEC", "Select feed ingredient to shift position"),
        contextItem(2869, "Sc&roll", "YMKAYDIR", "Shift selected feed ingredient to new location", false),
        separator(),
        contextItem(2871, "Column &Arithmetic...", "COLMATHBM", "Apply arithmetic to the selected column"),
        contextItem(2872, "&Nutrient Interpolation", "BMBAGLA",
                    "As to the one main nutrient change, calculate others selected (interpolation)"),
    };
    return menu;
}

QMenu* buildRmContextMenu(QWidget* owner) {
    auto* menu = new QMenu(owner);
    menu->setObjectName("DW_CONT_MENU");
    for (const MenuEntry& e : rmContextMenu()) {
        // The popup entry adds no action. Its caption becomes the menu's title, and every later
        // item goes into this one flat menu.
        if (e.kind == EntryKind::Popup) {
            menu->setTitle(gui::toQ(e.caption));
            continue;
        }
        if (e.kind == EntryKind::Separator) {
            menu->addSeparator();
            continue;
        }
        // The entry's name becomes the object name that the owner's triggered handler dispatches
        // on. The id travels as the action's data.
        QAction* a = menu->addAction(gui::toQ(e.caption));
        a->setObjectName(QString::fromStdString(e.name));
        a->setData(e.id);
        a->setStatusTip(gui::toQ(e.statusText));
        a->setEnabled(e.enabledAtStart);
    }
    return menu;
}

}  // namespace tarvo
