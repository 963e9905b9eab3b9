#pragma once
// STANDARDSHELLMENU: the reference-matrix editor's menu bar, toolbar and
// keys, built from the tables of command_table.h. The editor creates one in
// its constructor and hands the menus and the toolbar to the main window
// through MenuProvider:
//
//   class RM_EDIT_WINDOW : public DataWindow, public MenuProvider {
//       STANDARDSHELLMENU* menu_ = new STANDARDSHELLMENU(this);
//       std::vector<QMenu*> childMenus() override { return menu_->menus(); }
//       QToolBar* childToolBar() override { return menu_->toolBar(); }
//   };
//
// Every action carries its operation's name as objectName, so the main
// window routes it like its own commands: to the editor when the editor has
// the operation, else to the main window (WINDOWCASCADE, WINDOWTILE). The
// Window popup lists the main window's open child windows after its own
// items. Item 1995 "Shi&ft" starts greyed; the editor enables it when a row
// is selected for moving and greys it again after the move.
#include <QObject>
#include <QPointer>
#include <QString>
#include <map>
#include <vector>

class QAction;
class QMenu;
class QToolBar;
class QWidget;

namespace tarvo {

class STANDARDSHELLMENU : public QObject {
    Q_OBJECT
public:
    // The menus and the toolbar go with this object (and with `owner`, the
    // editor, when one is given).
    explicit STANDARDSHELLMENU(QWidget* owner = nullptr);
    ~STANDARDSHELLMENU() override;

    const std::vector<QMenu*>& menus() const { return menus_; }
    QToolBar* toolBar() const { return toolBar_; }
    QMenu* windowMenu() const;
    QAction* action(int id) const;
    QAction* action(const QString& name) const;

    void ENABLEITEM(int id);
    void DISABLEITEM(int id);

    // Lists the main window's open child windows after the Window popup's
    // own items (run each time the popup opens).
    void refreshWindowList();

private:
    std::vector<QMenu*> menus_;
    // The same menus, for the destructor: made without an owner they have
    // no parent to delete them.
    std::vector<QPointer<QMenu>> ownedMenus_;
    QPointer<QToolBar> toolBar_;
    std::map<int, QAction*> byId_;
    std::vector<QAction*> windowList_;
};

}  // namespace tarvo
