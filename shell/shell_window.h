#pragma once
// The main window: an MDI frame with the menus, toolbar and accelerators of
// the chosen application, a status bar with a clock and, in the formulation
// application, the navigation bar in a resizable left pane and the
// formula-code box band.
//
// How the other windows join in:
// - a data-input window or editor derives from DataWindow (shell_child.h),
//   is made by the factory registered for its opening command
//   (shell::registerDataWindow, shell_state.h) and follows the
//   one-input-window rule of openDataWindow; its CLOSE leaves the child list;
// - a child with commands of its own implements runCommand; a child with its
//   own menus implements MenuProvider;
// - further main-window commands (file, report and maintenance commands) are
//   registered by name with shell::registerShellCommand; until a command is
//   registered its menu item says that it is not available yet;
// - windows that change the problem call owner()->MI_ENADISABLE().
#include <QMainWindow>
#include <QKeySequence>
#include <QPointer>
#include <QString>
#include <QToolBar>  // QPointer<QToolBar> needs the whole type
#include <map>
#include <vector>

#include "shell/shell_child.h"

class QAction;
class QComboBox;
class QLabel;
class QMdiArea;
class QMenu;
class QSplitter;
class QTimer;

namespace tarvo {

class VQOLBARDLG;

class SSHELLWINDOW : public QMainWindow, public CommandTarget {
    Q_OBJECT
public:
    enum Mode { Formulation = 1, Maintenance = 2 };

    // Builds the window for the mode (1 formulation, 2 maintenance); it is
    // not shown.
    SSHELLWINDOW(QObject* owner, int mode);
    ~SSHELLWINDOW() override;

    int mode() const { return mode_; }
    QMdiArea* mdiArea() const { return mdi_; }
    QToolBar* toolBar() const { return toolBar_; }
    QComboBox* OCB() const { return ocb_; }
    // The action of a command, by method name or by command number.
    QAction* action(const QString& name) const;
    QAction* action(int id) const;
    const std::vector<QMenu*>& shellMenus() const { return menus_; }
    QLabel* clockLabel() const { return clock_; }

    // Runs a command where it belongs: on the active child when that child
    // has it, otherwise on the main window.
    bool route(const QString& name);
    // The main window's own commands.
    bool runCommand(const QString& name) override;

    // Left pane (formulation application only).
    VQOLBARDLG* GETOBDLG() const;
    void SHOWLEFTPANE(bool show);
    bool SHOWLEFTPANE() const;

    // Menu and navigation-bar states from the open problem.
    void MI_ENADISABLE();
    void MI_ENADISABAR();
    void OBFIRST();

    // Child list of the data windows.
    void ADDCHILD(DataWindow* w);
    void DELETECHILD(DataWindow* w);
    DataWindow* GETDWINDOW(const QString& name) const;
    const std::vector<QPointer<DataWindow>>& GETDATAWINDOWS() const { return children_; }
    // Both false when a data window stayed open (its save question was
    // answered Keep): it is shown again, with the others still listed, and
    // the caller gives up what it closed them for. CLOSEWINDOWSEXIST closes
    // the report editors after the data windows and is false as well when
    // one of them was kept.
    bool CLOSECHILDREN();
    bool CLOSEWINDOWSEXIST();
    // The command that opens the first listed data window; empty for none.
    QString openWindowCommand() const;
    // Opens the window of `command` again when no data window is open: a
    // close of the problem or the program, cancelled after its windows
    // closed, gives the user back the window the edits were made in.
    void reopenWindow(const QString& command);
    // Installs the maintenance help file (maintenance application).
    void HELPOPEN2();
    // Every listed data window writes its edits into the model (SONKONT2).
    void WHOCHANGES();
    // Fits a child to the whole client area. After a restore, maximise or
    // drag of the border a single child is refitted once the resize has
    // been handled (a queued call); with several children nothing moves.
    void ADJUSTCLIENT(QMdiSubWindow* w);
    // The short "Allready open!" notice.
    void ACIK();
    int noticesShown() const { return notices_; }

    // Main window rectangle and default folders.
    void RESETSHELLPOSITION();
    void SAVESCREENSIZEPOS();
    void CREADEFYEDDIRS();

    // Opens the last text report (or an empty editor) in the text viewer.
    void WNOTEPAD();
    void WINDOWCASCADE();
    void WINDOWTILE();

    // The close query; true when the window may close.
    bool QUERYCLOSE();

    // Says that the command's window is not available yet.
    void notAvailable(const QString& name);

signals:
    void closed();

protected:
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    // Files dropped on the window go to the drop handler (shell_state.h).
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dropEvent(QDropEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private slots:
    void childMenuTriggered(QAction* a);

private:
    void buildShellMenu();
    void buildToolbar();
    void buildFormulaCodeBand();
    void POSTINIT();
    void childActivated();
    // Makes this window the active one again when a box or dialog that
    // closed left no window active.
    void takeBackActivation();
    void openDataWindow(const QString& command);
    bool isShellCommand(const QString& name) const;

    int mode_;
    QMdiArea* mdi_ = nullptr;
    QSplitter* split_ = nullptr;
    VQOLBARDLG* nav_ = nullptr;
    QToolBar* toolBar_ = nullptr;
    QToolBar* band_ = nullptr;
    QComboBox* ocb_ = nullptr;
    QLabel* clock_ = nullptr;
    QTimer* clockTimer_ = nullptr;
    std::vector<QMenu*> menus_;
    std::map<QString, QAction*> byName_;
    std::map<int, QAction*> byId_;
    // Keys that a menu mnemonic shadows; the window delivers them itself.
    std::map<int, QAction*> shadowedKeys_;
    std::vector<QPointer<DataWindow>> children_;
    QPointer<QMdiSubWindow> menuChild_;
    // The active child's toolbar; the child owns it and may delete it.
    QPointer<QToolBar> childBar_;
    int notices_ = 0;
    bool closing_ = false;
    bool refitQueued_ = false;
};

}  // namespace tarvo
