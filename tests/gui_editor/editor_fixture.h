/*
 * Test fixture that gives each test a live shell window with the report editor installed, a fake
 * clock, temporary Data and SysData folders and a scripted ui. SetUp clears shared global state,
 * points the data folders at the temporary ones and installs the report editor before it builds
 * and shows the window. TearDown clears the editors' change flags, destroys the window, unhooks
 * the dialog and printer hooks, then resets the same globals.
 */
#pragma once
// A formulation main window with the report editor installed, folders in a
// temporary place and a scripted ui.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMdiArea>
#include <filesystem>
#include <memory>
#include <string>

#include "foundation/files.h"
#include "foundation/problem_model.h"
#include "foundation/tables.h"
#include "platform/clock/clock.h"
#include "platform/gui/qtext.h"
#include "platform/gui/rich_text_io.h"
#include "platform/paths/paths.h"
#include "shell/padwin.h"
#include "shell/qorichedit.h"
#include "shell/report_editors.h"
#include "shell/shell_settings.h"
#include "shell/shell_state.h"
#include "shell/shell_window.h"
#include "support/scripted_ui.h"
#include "support/temp_folders.h"

namespace tarvo::test {

class EditorTest : public ::testing::Test {
protected:
    void SetUp() override {
        clock::install(&clock_);
        resetShellState();
        shell::resetShellRegistrations();
        resetProblemModel();
        resetLastReport();
        shell::resetSettings();
        paths::folders().GCDATADIR = folders_.path("Data");
        paths::folders().GCSYSDATADIR = folders_.path("SysData");
        std::filesystem::create_directories(paths::folders().GCDATADIR.fs());
        // The lambda captures this, so TearDown clears this source before the fixture and its
        // folders are gone.
        setReferenceFolderSource([this] { return folders_.path("SysData"); });
        shell::installReportEditor();
        shell_ = std::make_unique<SSHELLWINDOW>(nullptr, 1);
        shell_->resize(900, 600);
        shell_->show();
    }
    void TearDown() override {
        // Leftover editors go without questions.
        for (const auto& e : editors().APADWINDOWS())
            if (e) e->LCHANGE(false);
        // The window goes before the globals it uses are reset; processing events afterwards lets
        // queued events from its closing run.
        shell_.reset();
        QApplication::processEvents();
        PADWIN::setMarginDialogRunner({});
        PADWIN::setPrinterPreparer({});
        setReferenceFolderSource(nullptr);
        shell::resetShellRegistrations();
        resetShellState();
        resetProblemModel();
        resetLastReport();
        tableServers().GORMSERVER.reset();
        tableServers().GOPROBSERVER.reset();
        clock::install(nullptr);
    }

    ReportEditors& editors() { return ReportEditors::of(*shell_); }
    std::vector<std::string> captions() {
        std::vector<std::string> out;
        // Entries can be null, so they are skipped here.
        for (const auto& e : editors().APADWINDOWS())
            if (e) out.push_back(e->CFNAME());
        return out;
    }
    // at() throws std::out_of_range for an index past the list.
    PADWIN* editor(std::size_t i) { return editors().APADWINDOWS().at(i).data(); }
    PADWIN* last() { return editors().APADWINDOWS().back().data(); }
    std::string text(PADWIN* w) { return gui::fromQ(w->ODCRICHEDIT()->toPlainText()); }
    // Closes an editor as its close box does; true when it closed.
    bool closeEditor(PADWIN* w) {
        const bool closed = w->close();
        QApplication::processEvents();
        return closed;
    }
    paths::Path data(const std::string& name) { return paths::join(folders_.path("Data"), name); }

    clock::FakeClock clock_;
    TempFolders folders_;
    ScopedScriptedUi ui_;
    // Declared last, so it is destroyed before ui_, folders_ and clock_.
    std::unique_ptr<SSHELLWINDOW> shell_;
};

}  // namespace tarvo::test
