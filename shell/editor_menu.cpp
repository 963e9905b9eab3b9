/*
 * Turns the editor's menu, toolbar, accelerator and help-key tables into Qt objects. The
 * constructor walks editorMenu once: each popup becomes a QMenu, and each item becomes a QAction
 * stored by command number in byId_. The toolbar is then filled with those same actions, so
 * ENABLEITEM and DISABLEITEM change a button together with its menu item. The Window popup is
 * found by its command number and rebuilds its list of child windows from the main window's MDI
 * area each time it is about to show.
 */
#include "shell/editor_menu.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QToolBar>
#include <QWidget>

#include "platform/gui/qtext.h"
#include "shell/command_table.h"
#include "shell/shell_state.h"
#include "shell/shell_window.h"
#include "platform/gui/toolbar_images.h"

namespace tarvo {

using gui::toQ;

namespace {
// Must equal the command number of the Window popup in editorMenu; windowMenu and the aboutToShow
// hookup both find the popup by it.
constexpr int kWindowPopup = 2009;
}

STANDARDSHELLMENU::STANDARDSHELLMENU(QWidget* owner) : QObject(owner) {
    setObjectName("STANDARDSHELLMENU");
    std::map<int, QString> keys;
    // Shortcuts come from editorAccelerators keyed by command number, not from the items' shortcut
    // text, so a new key needs an entry there. emplace keeps the first entry when a number
    // repeats.
    for (const auto& k : shell::editorAccelerators()) keys.emplace(k.id, QString::fromStdString(k.key));
    std::map<int, QString> help;
    for (const auto& [id, key] : shell::editorHelpKeys()) help.emplace(id, QString::fromStdString(key));

    QMenu* current = nullptr;
    for (const auto& e : shell::editorMenu()) {
        if (e.kind == shell::EntryKind::Popup) {
            current = new QMenu(toQ(e.caption), owner);
            current->setObjectName(QString::fromStdString(e.name));
            current->menuAction()->setStatusTip(toQ(e.statusText));
            current->menuAction()->setData(e.id);
            if (help.count(e.id)) current->menuAction()->setWhatsThis(help[e.id]);
            menus_.push_back(current);
            ownedMenus_.emplace_back(current);
            if (e.id == kWindowPopup)
                connect(current, &QMenu::aboutToShow, this, &STANDARDSHELLMENU::refreshWindowList);
            continue;
        }
        // Entries before the first popup have no menu to join and are dropped.
        if (!current) continue;
        if (e.kind == shell::EntryKind::Separator) {
            current->addSeparator();
            continue;
        }
        auto* a = new QAction(toQ(e.caption), this);
        a->setObjectName(QString::fromStdString(e.name));
        a->setData(e.id);
        a->setStatusTip(toQ(e.statusText));
        if (help.count(e.id)) a->setWhatsThis(help[e.id]);
        if (auto k = keys.find(e.id); k != keys.end()) {
            a->setShortcut(QKeySequence(k->second));
            a->setShortcutContext(Qt::WindowShortcut);
        }
        a->setEnabled(e.enabledAtStart);
        current->addAction(a);
        byId_[e.id] = a;
    }

    toolBar_ = new QToolBar(owner);
    toolBar_->setObjectName("STANDARDSHELLMENU_TOOLBAR");
    toolBar_->setMovable(false);
    toolBar_->setFloatable(false);
    toolBar_->setToolButtonStyle(Qt::ToolButtonIconOnly);
    toolBar_->setIconSize(QSize(20, 20));
    for (const auto& b : shell::editorToolbar()) {
        if (b.id == 0) {
            toolBar_->addSeparator();
            continue;
        }
        QAction* a = action(b.id);
        // Slots whose number is not a menu item are skipped, so every button shares an item's
        // action and its enabled state.
        if (!a) continue;
        a->setIcon(gui::toolbarIcon(b.image));
        a->setIconVisibleInMenu(false);
        toolBar_->addAction(a);
        // The tooltip belongs to the button; the menu item keeps its text.
        if (QWidget* button = toolBar_->widgetForAction(a)) button->setToolTip(toQ(b.tooltip));
    }
    toolBar_->hide();
}

STANDARDSHELLMENU::~STANDARDSHELLMENU() {
    // The main window may have taken the toolbar in; it goes with the menu.
    delete toolBar_.data();
    // A QPointer reads null once its menu has been deleted elsewhere, for instance with the owner,
    // so no menu is deleted twice.
    for (const QPointer<QMenu>& m : ownedMenus_) delete m.data();
}

QMenu* STANDARDSHELLMENU::windowMenu() const {
    for (QMenu* m : menus_)
        if (m->menuAction()->data().toInt() == kWindowPopup) return m;
    return nullptr;
}

QAction* STANDARDSHELLMENU::action(int id) const {
    auto it = byId_.find(id);
    return it == byId_.end() ? nullptr : it->second;
}

QAction* STANDARDSHELLMENU::action(const QString& name) const {
    // Linear, case-insensitive search in ascending command number. Popups are not in byId_, so
    // only items can be found.
    for (const auto& [id, a] : byId_)
        if (a->objectName().compare(name, Qt::CaseInsensitive) == 0) return a;
    return nullptr;
}

void STANDARDSHELLMENU::ENABLEITEM(int id) {
    if (QAction* a = action(id)) a->setEnabled(true);
}

void STANDARDSHELLMENU::DISABLEITEM(int id) {
    if (QAction* a = action(id)) a->setEnabled(false);
}

void STANDARDSHELLMENU::refreshWindowList() {
    // Entries added on the previous opening, including their leading separator, are deleted first
    // so they do not pile up.
    for (QAction* a : windowList_) delete a;
    windowList_.clear();
    QMenu* menu = windowMenu();
    SSHELLWINDOW* shellWindow = shellState().mainWindow;
    if (!menu || !shellWindow) return;
    QMdiArea* area = shellWindow->mdiArea();
    int n = 0;
    for (QMdiSubWindow* sub : area->subWindowList()) {
        // Hidden child windows are neither listed nor numbered. With A, hidden B and C, the list
        // reads "&1 A", "&2 C". The separator before the list is added only when at least one
        // window is listed.
        if (sub->isHidden()) continue;
        if (n == 0) windowList_.push_back(menu->addSeparator());
        ++n;
        auto* a = new QAction(QString("&%1 %2").arg(n).arg(sub->windowTitle()), menu);
        a->setCheckable(true);
        a->setChecked(sub == area->activeSubWindow());
        QPointer<QMdiSubWindow> target = sub;
        QPointer<QMdiArea> where = area;
        // Captured as QPointers, so a click after the child window or the area has been destroyed
        // does nothing.
        connect(a, &QAction::triggered, this, [target, where] {
            if (target && where) where->setActiveSubWindow(target);
        });
        menu->addAction(a);
        windowList_.push_back(a);
    }
}

}  // namespace tarvo
