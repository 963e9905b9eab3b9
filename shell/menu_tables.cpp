#include "shell/menu_tables.h"

#include <QAction>
#include <QMenu>
#include <QShortcut>
#include <QToolBar>
#include <set>

#include "platform/gui/qtext.h"
#include "platform/gui/toolbar_images.h"
#include "shell/shell_state.h"
#include "shell/shell_window.h"

namespace tarvo::shell {

namespace {

QAction* itemAction(const MenuEntry& e, QObject* parent) {
    QString text = gui::toQ(e.caption);
    if (!e.shortcut.empty()) text += QLatin1Char('\t') + QString::fromStdString(e.shortcut);
    auto* a = new QAction(text, parent);
    a->setObjectName(QString::fromStdString(e.name));
    a->setData(e.id);
    a->setStatusTip(gui::toQ(e.statusText));
    a->setProperty("helpContext", gui::toQ(e.helpContext));
    a->setEnabled(e.enabledAtStart);
    return a;
}

// The command number that owns each key: the first entry of the key.
std::map<QString, int> keyOwners(const std::vector<AcceleratorEntry>& keys) {
    std::map<QString, int> owner;
    for (const auto& k : keys) owner.emplace(QString::fromStdString(k.key), k.id);
    return owner;
}

}  // namespace

BuiltMenus buildMenus(const std::vector<MenuEntry>& entries, const std::vector<AcceleratorEntry>& keys,
                      QWidget* parent) {
    BuiltMenus built;
    std::map<int, QString> keyOf;
    for (const auto& [key, id] : keyOwners(keys)) keyOf.emplace(id, key);
    QMenu* current = nullptr;
    for (const auto& e : entries) {
        if (e.kind == EntryKind::Popup) {
            current = new QMenu(gui::toQ(e.caption), parent);
            current->setObjectName(QString::fromStdString(e.name));
            current->menuAction()->setStatusTip(gui::toQ(e.statusText));
            current->menuAction()->setData(e.id);
            current->menuAction()->setProperty("helpContext", gui::toQ(e.helpContext));
            built.popups.push_back(current);
            continue;
        }
        if (!current) continue;
        if (e.kind == EntryKind::Separator) {
            current->addSeparator();
            continue;
        }
        QAction* a = itemAction(e, current);
        if (auto k = keyOf.find(e.id); k != keyOf.end()) {
            a->setShortcut(QKeySequence(k->second));
            a->setShortcutContext(Qt::WindowShortcut);
        }
        current->addAction(a);
        built.byId[e.id] = a;
    }
    return built;
}

std::map<int, QAction*> fillMenu(QMenu* menu, const std::vector<MenuEntry>& entries) {
    std::map<int, QAction*> byId;
    for (const auto& e : entries) {
        if (e.kind == EntryKind::Popup) {
            menu->setTitle(gui::toQ(e.caption));
            menu->setObjectName(QString::fromStdString(e.name));
            menu->menuAction()->setStatusTip(gui::toQ(e.statusText));
            menu->menuAction()->setData(e.id);
            menu->menuAction()->setProperty("helpContext", gui::toQ(e.helpContext));
        } else if (e.kind == EntryKind::Separator) {
            menu->addSeparator();
        } else {
            QAction* a = itemAction(e, menu);
            menu->addAction(a);
            byId[e.id] = a;
        }
    }
    return byId;
}

QToolBar* buildToolBar(const std::vector<ToolbarEntry>& buttons, const std::map<int, QAction*>& actions,
                       QWidget* parent) {
    auto* bar = new QToolBar(parent);
    bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    bar->setIconSize(QSize(20, 20));
    bar->setFloatable(false);
    bar->setMovable(false);
    for (const auto& b : buttons) {
        if (b.id == 0) {
            bar->addSeparator();
            continue;
        }
        auto it = actions.find(b.id);
        if (it == actions.end()) continue;
        QAction* a = it->second;
        a->setIcon(gui::toolbarIcon(b.image));
        a->setToolTip(gui::toQ(b.tooltip));
        a->setIconVisibleInMenu(false);
        bar->addAction(a);
    }
    return bar;
}

std::vector<QShortcut*> attachAccelerators(QWidget* window, const std::vector<AcceleratorEntry>& keys,
                                           const std::vector<MenuEntry>& entries,
                                           const std::function<void(const QString&)>& run) {
    std::vector<QShortcut*> made;
    std::set<QString> taken;
    for (const auto& k : keys) {
        const QString key = QString::fromStdString(k.key);
        if (!taken.insert(key).second) continue;
        const QString method = methodOf(entries, k.id);
        auto* s = new QShortcut(QKeySequence(key), window);
        s->setContext(Qt::WidgetWithChildrenShortcut);
        s->setObjectName(method);
        QObject::connect(s, &QShortcut::activated, window, [run, method] { run(method); });
        made.push_back(s);
    }
    return made;
}

QString methodOf(const std::vector<MenuEntry>& entries, int id) {
    for (const auto& e : entries)
        if (e.kind == EntryKind::Item && e.id == id) return QString::fromStdString(e.name);
    return {};
}

bool runOnWindow(QWidget* window, const QString& method) {
    if (auto* target = dynamic_cast<CommandTarget*>(window); target && target->runCommand(method)) return true;
    SSHELLWINDOW* main = shellState().mainWindow;
    return main && main->runCommand(method);
}

}  // namespace tarvo::shell
