// What a report's viewer says long after the report was handed to it comes
// into whatever the user does by then. It is put on the status line at
// once and its box waits until the user is free: never over an open menu,
// a modal box, a mouse button held down or the main window's close road,
// and never once the main window has gone. What is known while the
// command runs is told at once. The viewer is the recording launcher's; the
// board's quiet moment is measured on the test clock.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QStatusBar>
#include <QTest>
#include <functional>
#include <memory>
#include <optional>

#include "foundation/files.h"
#include "foundation/problem_model.h"
#include "platform/clock/clock.h"
#include "platform/gui/notice_board.h"
#include "platform/gui/qtext.h"
#include "platform/launcher/launcher.h"
#include "platform/log/program_log.h"
#include "platform/paths/paths.h"
#include "reports/report_files.h"
#include "shell/shell_settings.h"
#include "shell/shell_state.h"
#include "shell/shell_window.h"
#include "support/scripted_ui.h"
#include "support/temp_folders.h"

namespace tarvo {
namespace {

constexpr int kLookWaitMs = 10000;
constexpr const char* kQuitAsked = "Are you sure you want to quit the formulation app?";

// The two commands that hand a report to another program.
struct ViewerRoad {
    const char* what;
    std::function<void(const paths::Path& report)> show;
};
const ViewerRoad kViewerRoads[] = {
    {"report page", [](const paths::Path& report) { reports::showReportFile(report); }},
    {"text viewer", [](const paths::Path& report) { startReportViewer("NOTEPAD.EXE \"" + report.native() + "\"", report); }},
};

class LateNotice : public ::testing::Test {
protected:
    void SetUp() override {
        clock::install(&clock_);
        resetShellState();
        shell::resetShellRegistrations();
        resetProblemModel();
        shell::resetSettings();
        ASSERT_TRUE(test::writeFile(report_, "report"));
        board_.emplace();
        window_ = std::make_unique<SSHELLWINDOW>(nullptr, 1);
        window_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
    }
    void TearDown() override {
        window_.reset();
        board_.reset();
        shell::resetShellRegistrations();
        resetShellState();
        resetProblemModel();
        launcher::resetSettings();
        clock::install(nullptr);
    }

    std::string notice() const {
        return "The report could not be shown: xdg-open failed to show the file.\r\nThe report is saved in:\r\n" +
               paths::shown(report_);
    }
    QString noticeLine() const { return gui::toQ(notice()).replace("\r\n", " "); }

    // The viewer is started by `road`, runs, and ends failing; returns when
    // the watch has seen its end.
    void viewerFailsLate(const ViewerRoad& road) {
        rec_.code = launcher::kStillActive;
        const std::size_t watched = launcher::watchedProcesses();
        road.show(report_);
        ASSERT_EQ(launcher::watchedProcesses(), watched + 1);
        rec_.code = 4;
        ASSERT_TRUE(QTest::qWaitFor([&] { return launcher::watchedProcesses() == watched; }, kLookWaitMs));
    }
    // The user's last touch is long past, and the board looks a few times.
    void quietLooks() {
        clock_.advance(gui::NoticeBoard::kQuietMs);
        const int looks = board_->looks();
        // A notice shown stops the looks: what it came over is the next check's to say.
        ASSERT_TRUE(QTest::qWaitFor([&] { return board_->looks() >= looks + 3 || board_->held() == 0; }, kLookWaitMs));
    }
    // The boxes shown so far, for a failure's message.
    std::string shown() {
        std::string all;
        for (const auto& m : ui_->messages()) all += "[" + m.text + "] ";
        return all;
    }
    QMenu* fileMenu() const { return window_->menuBar()->actions().at(0)->menu(); }

    clock::FakeClock clock_;
    test::TempFolders tmp_;
    test::ScopedScriptedUi ui_;
    launcher::RecordingLauncher rec_;
    launcher::ScopedLauncher useRec_{rec_};
    const paths::Path report_ = tmp_.path("Data/HAFTA1.TXT");
    std::optional<gui::NoticeBoard> board_;
    std::unique_ptr<SSHELLWINDOW> window_;
};

// A notice that comes while the user is in the middle of something is on
// the status line at once, and its box comes when that is over.
TEST_F(LateNotice, ALateFailureWaitsUntilTheUserIsFree) {
    std::unique_ptr<QMessageBox> box;
    const struct {
        const char* what;
        std::function<void()> begin, end;
    } busy[] = {
        {"the File menu open",
         [&] {
             fileMenu()->popup(window_->mapToGlobal(QPoint(10, 30)));
             ASSERT_TRUE(QTest::qWaitForWindowExposed(fileMenu()));
         },
         [&] { QTest::keyClick(fileMenu(), Qt::Key_Escape); }},
        {"a modal box up",
         [&] {
             box = std::make_unique<QMessageBox>(QMessageBox::Question, "Exit...", "Sure?", QMessageBox::Yes, window_.get());
             box->setWindowModality(Qt::ApplicationModal);
             box->show();
             ASSERT_TRUE(QTest::qWaitForWindowExposed(box.get()));
         },
         [&] { box->done(QMessageBox::Yes); }},
        {"a mouse button down", [&] { QTest::mousePress(window_->statusBar(), Qt::LeftButton); },
         [&] { QTest::mouseRelease(window_->statusBar(), Qt::LeftButton); }},
    };
    for (const ViewerRoad& road : kViewerRoads) {
        for (const auto& b : busy) {
            SCOPED_TRACE(std::string(road.what) + ", " + b.what);
            ui_->clear();
            b.begin();
            viewerFailsLate(road);
            EXPECT_EQ(window_->statusBar()->currentMessage(), noticeLine());
            quietLooks();
            EXPECT_TRUE(ui_->messages().empty()) << shown();
            b.end();
            clock_.advance(gui::NoticeBoard::kQuietMs);
            ASSERT_TRUE(QTest::qWaitFor([&] { return !ui_->messages().empty(); }, kLookWaitMs));
            ASSERT_EQ(ui_->messages().size(), 1u);
            EXPECT_EQ(ui_->messages()[0].caption, "Warning...");
            EXPECT_EQ(ui_->messages()[0].text, notice());
            EXPECT_EQ(board_->held(), 0u);
        }
    }
}

// The notice comes while the File menu is open; the user's click on Exit
// reaches Exit: the question is asked, and the notice comes after it.
TEST_F(LateNotice, ANoticeNeverTakesTheClickOnExit) {
    fileMenu()->popup(window_->mapToGlobal(QPoint(10, 30)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(fileMenu()));
    viewerFailsLate(kViewerRoads[0]);
    quietLooks();
    QAction* exit = window_->action("FILEEXIT");
    ASSERT_NE(exit, nullptr);
    ui_->answer(ui::Answer::No);
    QTest::mouseClick(fileMenu(), Qt::LeftButton, {}, fileMenu()->actionGeometry(exit).center());
    ASSERT_FALSE(ui_->messages().empty());
    EXPECT_EQ(ui_->messages()[0].text, kQuitAsked);
    clock_.advance(gui::NoticeBoard::kQuietMs);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ui_->messages().size() == 2; }, kLookWaitMs));
    EXPECT_EQ(ui_->messages()[1].text, notice());
}

// The viewer fails while the main window is on its close road. When the
// user stays, the notice comes after the road; when the window goes, no
// box comes at all, and the notice is in the program's log when the program
// ends.
TEST_F(LateNotice, NoNoticeComesOverTheCloseRoadNorAfterTheWindowWent) {
    for (const bool quit : {false, true}) {
        SCOPED_TRACE(quit ? "the window goes" : "the user stays");
        ui_->clear();
        bool ended = false;
        ui_->whileUp([&](const test::ScriptedUi::Shown& shown) {
            if (shown.text != kQuitAsked || ended) return;
            ended = true;
            viewerFailsLate(kViewerRoads[1]);
            EXPECT_EQ(window_->statusBar()->currentMessage(), noticeLine());
            quietLooks();
        });
        ui_->answer(quit ? ui::Answer::Yes : ui::Answer::No);
        EXPECT_EQ(window_->close(), quit);
        ui_->whileUp(nullptr);
        ASSERT_TRUE(ended);
        ASSERT_EQ(ui_->messages().size(), 1u) << shown();
        if (!quit) {
            clock_.advance(gui::NoticeBoard::kQuietMs);
            ASSERT_TRUE(QTest::qWaitFor([&] { return ui_->messages().size() == 2; }, kLookWaitMs));
            EXPECT_EQ(ui_->messages()[1].text, notice());
            continue;
        }
        quietLooks();
        EXPECT_EQ(ui_->messages().size(), 1u);
        EXPECT_EQ(board_->held(), 1u);
        ASSERT_TRUE(programlog::open(tmp_.path("log")));
        board_.reset();
        programlog::close();
        EXPECT_NE(test::readFile(tmp_.path("log/tarvo.log")).find(gui::toQ(notice()).replace("\r\n", " ").toStdString()),
                  std::string::npos);
    }
}

// What is known before the command returns is its answer, told at once even
// just after a click: the viewer could not be started, or it has already
// ended finding no program.
TEST_F(LateNotice, WhatIsKnownAtOnceIsToldAtOnce) {
    const struct {
        const char* what;
        bool startFails;
        std::uint32_t code;
        const char* reason;
    } cases[] = {
        {"not started", true, 0, "xdg-open could not be started."},
        {"already ended", false, 3, "xdg-open found no program to show the file."},
    };
    for (const ViewerRoad& road : kViewerRoads) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(road.what) + ", " + c.what);
            ui_->clear();
            QTest::mouseClick(window_->statusBar(), Qt::LeftButton);
            rec_.fail = c.startFails;
            rec_.code = c.code;
            road.show(report_);
            ASSERT_EQ(ui_->messages().size(), 1u);
            EXPECT_EQ(ui_->messages()[0].text, "The report could not be shown: " + std::string(c.reason) +
                                                   "\r\nThe report is saved in:\r\n" + paths::shown(report_));
            EXPECT_EQ(board_->held(), 0u);
        }
    }
}

}  // namespace
}  // namespace tarvo
