#pragma once
// What the main window needs of the windows that open inside it.
//
// Commands: a menu item, toolbar button, accelerator or navigation-bar item
// carries the name of the method it runs. The main window offers the name
// first to the active child; a child that has the command runs it and
// answers true, otherwise the main window runs it.
//
// Data windows: the data-input windows and the maintenance editors derive
// from DataWindow. Each carries its class name as window name (the main
// window finds open windows by it) and, when it closes, writes back
// (SONKONT), leaves the main window's child list and destroys itself. A
// window whose close asks to save may stay: Escape at its question keeps
// it open with its edits (canClose), and its close reports so.
//
// Every close first commits what is still typed in the window's cells while
// the window is up (settleEdits), so a refused value is said over its own
// window and before any question, once. A window without a save question
// stays for the refused value (the road that closed it stops); one with a
// question asks it, and a Yes there saves nothing without the value.
#include <QPointer>
#include <QString>
#include <vector>

#include "platform/gui/mdi_child.h"

class QMenu;
class QToolBar;

namespace tarvo {

class SSHELLWINDOW;

class CommandTarget {
public:
    virtual ~CommandTarget() = default;
    // Runs the named command and answers true; false when this window has
    // no command of that name.
    virtual bool runCommand(const QString& name) = 0;
};

// A child that brings its own menu bar and toolbar. While it is the active
// child the main window shows these instead of its own; their actions carry
// command names as objectName and go through the same routing, so commands
// the child lacks (WINDOWCASCADE, WINDOWTILE, ...) reach the main window.
class MenuProvider {
public:
    virtual ~MenuProvider() = default;
    virtual std::vector<QMenu*> childMenus() = 0;
    virtual QToolBar* childToolBar() { return nullptr; }
};

class DataWindow : public gui::MdiChild, public CommandTarget {
    Q_OBJECT
public:
    // `name` is the window's own class name (BYM_GIR_WIN, RM_EDIT_WINDOW...).
    DataWindow(SSHELLWINDOW* owner, const QString& name);
    ~DataWindow() override;

    const QString& NAMESYM() const { return name_; }
    SSHELLWINDOW* owner() const;

    bool runCommand(const QString&) override { return false; }

    // The close every listed window performs: settleEdits, canClose,
    // SONKONT, leave the child list, destroy (later, from the event loop).
    // False when the window stays open: a value refused on the way out, or
    // its save question answered Keep or a Yes whose save did not happen.
    bool CLOSE();
    // CLOSE on a road that settled the window's edits before it hid the
    // window: `settled` is what settleEdits answered then.
    bool CLOSE(bool settled);
    // Commits what is still typed in the window's grids, a refusal said at
    // once. False when a value was refused (the cursor back on it).
    bool settleEdits();
    // Whether the close asks to save: after a refusal the question still
    // comes (No drops the edits), where a window without one stays at once.
    virtual bool asksToSave() const { return false; }
    // Writes the window's edits into the problem model without closing it;
    // the save command calls it on every child (WHOCHANGES) before the file
    // is written, and it sets the changed flags of what it wrote.
    virtual void SONKONT2() {}

protected:
    // Asked as the window closes, its edits settled: its save question.
    // False keeps the window open with its edits and its changed flag; asked
    // again at the next close. `settled` false: a value was refused on the
    // way out (said already); a window without a question stays for it.
    virtual bool canClose(bool settled) { return settled; }
    // Close-time step of the window: write the grid back...
    virtual void SONKONT() {}
    void closeEvent(QCloseEvent* event) override;

private:
    QPointer<SSHELLWINDOW> owner_;
    QString name_;
    bool closing_ = false;
};

}  // namespace tarvo
