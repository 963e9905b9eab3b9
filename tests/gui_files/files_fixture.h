/*
 * Gives each test a freshly reset program: SetUp checks the data, installs the fake clock, clears
 * shared state and registrations, installs the problem-file commands, then builds and shows the
 * window, and TearDown destroys the window first before undoing the rest. The helpers read back
 * what the user would see, and texts() lists the text of every message the scripted interface was
 * shown, in order.
 */
#pragma once
// A formulation main window with the problem-file commands installed, over
// the shipped data in temporary folders.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QStatusBar>

#include "foundation/problem_files.h"
#include "foundation/problem_model.h"
#include "foundation/tables.h"
#include "platform/clock/clock.h"
#include "platform/gui/qtext.h"
#include "shell/problem_files.h"
#include "shell/shell_settings.h"
#include "shell/shell_state.h"
#include "shell/shell_window.h"
#include "support/scripted_ui.h"
#include "support/shipped_data.h"

namespace tarvo::test {

class FilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(data_.installed());
        clock::install(&clock_);
        resetShellState();
        shell::resetShellRegistrations();
        resetProblemModel();
        shell::resetSettings();
        shell::installProblemFiles();
        // The window is built only after every reset, so it starts from cleared state.
        shell_ = std::make_unique<SSHELLWINDOW>(nullptr, 1);
        shell_->show();
    }
    void TearDown() override {
        // The window goes first, while the state and clock it was built over still stand.
        shell_.reset();
        shell::resetShellRegistrations();
        resetShellState();
        resetTableServers();
        resetProblemModel();
        clock::install(nullptr);
    }

    SSHELLWINDOW& shell() { return *shell_; }
    std::string status() { return gui::fromQ(shell_->statusBar()->currentMessage()); }
    std::string caption() { return gui::fromQ(shell_->windowTitle()); }
    std::string boxText() { return gui::fromQ(shell_->OCB()->currentText()); }
    std::vector<std::string> texts() {
        std::vector<std::string> out;
        for (const auto& m : ui_->messages()) out.push_back(m.text);
        return out;
    }

    clock::FakeClock clock_;
    ScopedScriptedUi ui_;
    ShippedData data_;
    std::unique_ptr<SSHELLWINDOW> shell_;
};

}  // namespace tarvo::test
