#pragma once
// The formulation main window over the shipped examples, with the problem
// files and the compact window installed, and the helpers to drive the
// five-pane window as a user does.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QStatusBar>
#include <QTest>

#include "compact/ky_compact_win.h"
#include "foundation/numbers.h"
#include "foundation/problem_model.h"
#include "foundation/section_rules.h"
#include "foundation/tables.h"
#include "gui_grid/grid_helpers.h"
#include "panes/context_menus.h"
#include "platform/clock/clock.h"
#include "platform/gui/grid/array_server.h"
#include "platform/gui/qtext.h"
#include "shell/problem_files.h"
#include "shell/shell_settings.h"
#include "shell/shell_state.h"
#include "shell/shell_window.h"
#include "support/scripted_ui.h"
#include "support/shipped_data.h"

namespace tarvo::compacttest {

class CompactTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(data_.installed());
        clock::install(&clock_);
        resetShellState();
        shell::resetShellRegistrations();
        resetProblemModel();
        shell::resetSettings();
        rules::GUCLIPCELL().reset();
        shell::installProblemFiles();
        compact::installCompactWindow();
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
        clock::install(nullptr);
    }

    // Opens the example, then the window from the main window's menu item.
    compact::KY_COMPACT_WIN& openWindow(const char* problem = "BROILER_STARTER.VQD") {
        EXPECT_TRUE(shell::DOOPENFILE(*shell_, data_.problem(problem), "E"));
        captionBefore_ = caption();
        shell_->action("KMPKTPENCERE")->trigger();
        gridtest::settle();
        compact::KY_COMPACT_WIN* w = window();
        EXPECT_NE(w, nullptr);
        return *w;
    }
    compact::KY_COMPACT_WIN* window() {
        return dynamic_cast<compact::KY_COMPACT_WIN*>(shell_->GETDWINDOW("KY_COMPACT_WIN"));
    }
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
    QString field(const char* name) { return window()->findChild<QLineEdit*>(name)->text(); }
    std::string status() { return gui::fromQ(shell_->statusBar()->currentMessage()); }
    std::string caption() { return gui::fromQ(shell_->windowTitle()); }

    std::string captionBefore_;  // the main window's caption before the window opened
    clock::FakeClock clock_;
    test::ScopedScriptedUi ui_;
    test::ShippedData data_;
    std::unique_ptr<SSHELLWINDOW> shell_;
};

}  // namespace tarvo::compacttest

namespace tarvo::compacttest {

// A combination of two ingredients of the open problem, stored in the model
// as the combination flow stores one.
inline void addCombination(const std::string& name, const std::string& first, const std::string& second) {
    ProblemModel& m = model();
    ModelRow row;
    row.code = static_cast<long>(m.GAYMK.size() + 1);
    row.texts.assign(kYmkCells - 1, blankNumberText());
    row.cell(2) = name + std::string(25 - name.size(), ' ');
    m.GAYMK.make().push_back(row);
    m.GAYMKNAMES.make().push_back(name);
    YKKAYDET(static_cast<int>(m.GAYMK.size()), first, second, "2", "3");
}

}  // namespace tarvo::compacttest
