#include "shell/pad_menu_builder.h"

#include <QAction>
#include <QMenu>

#include "platform/gui/qtext.h"

namespace tarvo::shell {

PadMenus buildPadMenuSet(const std::vector<PadMenuEntry>& entries, QWidget* parent) {
    PadMenus out;
    QMenu* top = nullptr;
    QMenu* sub = nullptr;
    for (const PadMenuEntry& e : entries) {
        if (e.kind == EntryKind::Popup) {
            if (e.level == 0) {
                top = new QMenu(gui::toQ(e.caption), parent);
                top->setObjectName(QString::fromStdString(e.name));
                top->menuAction()->setStatusTip(gui::toQ(e.statusText));
                top->menuAction()->setData(e.id);
                out.menus.push_back(top);
                sub = nullptr;
            } else if (top) {
                // A submenu is a child of its menu, so its commands are also
                // announced by the menu above it.
                sub = new QMenu(gui::toQ(e.caption), top);
                sub->setObjectName(QString::fromStdString(e.name));
                sub->menuAction()->setData(e.id);
                top->addMenu(sub);
            }
            continue;
        }
        QMenu* into = e.level >= 2 && sub ? sub : top;
        if (e.level < 2) sub = nullptr;
        if (!into) continue;
        if (e.kind == EntryKind::Separator) {
            into->addSeparator();
            continue;
        }
        auto* a = new QAction(gui::toQ(e.caption), into);
        a->setObjectName(QString::fromStdString(e.name));
        a->setData(e.id);
        a->setStatusTip(gui::toQ(e.statusText));
        a->setWhatsThis(gui::toQ(e.helpKey));
        into->addAction(a);
        out.byId[e.id] = a;
    }
    return out;
}

}  // namespace tarvo::shell
