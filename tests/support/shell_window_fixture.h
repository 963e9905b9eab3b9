#pragma once
// The formulation main window over the shipped examples, with the problem
// files and the windows of one test program installed, and the helpers to
// open one section window from the menu and drive it as a user does. Each
// test starts and ends with nothing copied: the program's clipboard is the
// system's.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QStatusBar>
#include <QTest>

#include <functional>
#include <memory>
#include <string>

#include "foundation/numbers.h"
#include "foundation/problem_model.h"
#include "foundation/section_rules.h"
#include "foundation/tables.h"
#include "gui_grid/grid_helpers.h"
#include "panes/context_menus.h"
#include "panes/section_pane.h"
#include "platform/clock/clock.h"
#include "platform/gui/grid/array_server.h"
#include "platform/gui/qtext.h"
#include "shell/problem_files.h"
#include "shell/shell_settings.h"
#include "shell/shell_state.h"
#include "shell/shell_window.h"
#include "support/scripted_ui.h"
#include "support/shipped_data.h"

namespace tarvo::test {

inline constexpr const char* kExampleProblem = "BROILER_STARTER.VQD";

template <class Window>
class ShellWindowTest : public ::testing::Test {
protected:
    // The windows the test program registers besides the problem files.
    virtual void installWindows() = 0;
    // The main window's command that opens the window, and its class name.
    virtual const char* openCommand() const = 0;
    virtual const char* windowClass() const = 0;

    void SetUp() override {
        ASSERT_TRUE(data_.installed());
        clock::install(&clock_);
        resetShellState();
        shell::resetShellRegistrations();
        resetProblemModel();
        shell::resetSettings();
        rules::GUCLIPCELL().reset();
        QGuiApplication::clipboard()->clear();
        shell::installProblemFiles();
        installWindows();
        shell_ = std::make_unique<SSHELLWINDOW>(nullptr, 1);
        shell_->show();
        QApplication::setActiveWindow(shell_.get());
    }
    void TearDown() override {
        if (shell_) shell_->CLOSECHILDREN();
        gridtest::settle();
        shell_.reset();
        shell::resetShellRegistrations();
        resetShellState();
        resetTableServers();
        resetProblemModel();
        rules::GUCLIPCELL().reset();
        QGuiApplication::clipboard()->clear();
        clock::install(nullptr);
    }

    // Opens the example; `prepare` may change the model before the window
    // is opened from the main window's menu item.
    Window& openWindow(const std::function<void()>& prepare = {}, const char* problem = kExampleProblem) {
        EXPECT_TRUE(shell::DOOPENFILE(*shell_, data_.problem(problem), "E"));
        if (prepare) prepare();
        captionBefore_ = caption();
        shell_->action(openCommand())->trigger();
        gridtest::settle();
        Window* w = window();
        EXPECT_NE(w, nullptr);
        return *w;
    }
    Window& openWindow(const char* problem) { return openWindow({}, problem); }
    Window* window() { return dynamic_cast<Window*>(shell_->GETDWINDOW(windowClass())); }

    static int recordOf(panes::SectionPane& p, const std::string& name) {
        for (int r = 1; r <= p.server()->recCount(); ++r)
            if (trimBlanks(p.server()->get(r, 2)) == name) return r;
        return 0;
    }
    // Types a text into a cell with key clicks and ends the edit with Enter.
    static void type(panes::SectionPane& p, int rec, const char* field, const QString& text) {
        ProgramGrid& g = *p.BROWSER();
        g.gotoRecord(rec);
        g.setCurrentColumn(g.columnPos(field));
        g.setFocus();
        gridtest::typeText(g, text);
        if (QLineEdit* e = gridtest::editor(g)) gridtest::key(e, Qt::Key_Return);
        gridtest::settle();
    }
    QString field(const char* name) { return window()->template findChild<QLineEdit*>(name)->text(); }
    std::string status() { return gui::fromQ(shell_->statusBar()->currentMessage()); }
    std::string caption() { return gui::fromQ(shell_->windowTitle()); }

    std::string captionBefore_;  // the main window's caption before the window opened
    clock::FakeClock clock_;
    ScopedScriptedUi ui_;
    ShippedData data_;
    std::unique_ptr<SSHELLWINDOW> shell_;
};

}  // namespace tarvo::test
