#include "refdata/rm_context_menu.h"

#include <QAction>
#include <QMenu>

#include "platform/gui/qtext.h"

namespace tarvo {

using shell::EntryKind;
using shell::MenuEntry;

namespace {
MenuEntry item(int id, const char* caption, const char* name, const char* status, bool enabled = true) {
    return {EntryKind::Item, id, caption, "", name, status, enabled};
}
MenuEntry separator() { return {EntryKind::Separator, 0, "", "", "", "", true}; }
}  // namespace

const std::vector<MenuEntry>& rmContextMenu() {
    static const std::vector<MenuEntry> menu = {
        {EntryKind::Popup, 2856, "&Edit", "", "EDIT", "Writing nutritional contents of feed items", true},
        item(2857, "&Cut...", "CUT", "Copy to clipboard and delete"),
        item(2858, "Co&py ", "COPY", "Copy selected cell to clipboard"),
        item(2859, "&Paste", "PASTE", "Paste to selected cell from clipboard"),
        separator(),
        item(2861, "Price-Stock &Status", "FISTOEDIT", "Price-stock status"),
        item(2862, "Edit Feed Ing. in &Form/Save As...", "RMEDIT",
             "Write the nutrient content of the selected feedstuff in the form"),
        separator(),
        item(2864, "&Add New Feed Ingredient", "YM_EKLE", "Add new feed item"),
        item(2865, "&Insert New Feed Ingredient", "YM_INS", "Add new feed material"),
        item(2866, "&Delete Feed Ingredient", "YMDELETE", "Delete selected feed item"),
        separator(),
        item(2868, "Selec&t...", "YMSEC", "Select feed ingredient to shift position"),
        item(2869, "Sc&roll", "YMKAYDIR", "Shift selected feed ingredient to new location", false),
        separator(),
        item(2871, "Column &Arithmetic...", "COLMATHBM", "Apply arithmetic to the selected column"),
        item(2872, "&Nutrient Interpolation", "BMBAGLA",
             "As to the one main nutrient change, calculate others selected (interpolation)"),
    };
    return menu;
}

QMenu* buildRmContextMenu(QWidget* owner) {
    auto* menu = new QMenu(owner);
    menu->setObjectName("DW_CONT_MENU");
    for (const MenuEntry& e : rmContextMenu()) {
        if (e.kind == EntryKind::Popup) {
            menu->setTitle(gui::toQ(e.caption));
            continue;
        }
        if (e.kind == EntryKind::Separator) {
            menu->addSeparator();
            continue;
        }
        QAction* a = menu->addAction(gui::toQ(e.caption));
        a->setObjectName(QString::fromStdString(e.name));
        a->setData(e.id);
        a->setStatusTip(gui::toQ(e.statusText));
        a->setEnabled(e.enabledAtStart);
    }
    return menu;
}

}  // namespace tarvo
