// A report's viewer is watched to its end from the event loop: an opener
// that finds no program only after seconds, or a viewer that fails, is
// still told to the user, and a viewer that stays open is left alone.
// The viewers are small shell scripts standing in for xdg-open.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>

#include <QTest>
#include <filesystem>
#include <functional>

#include "foundation/files.h"
#include "platform/launcher/launcher.h"
#include "platform/paths/paths.h"
#include "reports/report_files.h"
#include "support/scripted_ui.h"
#include "support/temp_folders.h"

using namespace tarvo;
namespace fs = std::filesystem;

namespace {

constexpr int kWaitMs = 10000;
// The watch looks four times a second.
constexpr int kSeveralLooksMs = 1000;

class ReportViewerWatch : public ::testing::Test {
protected:
    ~ReportViewerWatch() override { launcher::resetSettings(); }

    // An executable shell script in the temporary folder; its path as a
    // command names it.
    std::string script(const std::string& name, const std::string& body) {
        const paths::Path path = tmp.path(name);
        EXPECT_TRUE(test::writeFile(path, "#!/bin/sh\n" + body));
        fs::permissions(path.fs(), fs::perms(0755));
        return path.native();
    }

    test::TempFolders tmp;
    test::ScopedScriptedUi ui;
};

struct Road {
    const char* what;
    // Hands the report to `viewer` by the road's own command.
    std::function<void(const std::string& viewer, const paths::Path& report)> show;
};

// Both roads are the one road of a report shown by another program: the
// viewer names itself in what it says.
const Road kRoads[] = {
    {"report page (opener setting)",
     [](const std::string& viewer, const paths::Path& report) {
         launcher::settings().opener = {viewer};
         reports::showReportFile(report);
     }},
    {"text viewer (command line)",
     // The program and the report are quoted, as a command line with blanks in
     // its paths must be.
     [](const std::string& viewer, const paths::Path& report) {
         startReportViewer("\"" + viewer + "\" \"" + report.native() + "\"", report);
     }},
};

std::string viewerFoundNothing(const std::string& viewer) { return paths::shown(viewer) + " found no program to show the file."; }
std::string viewerFailed(const std::string& viewer) { return paths::shown(viewer) + " failed to show the file."; }

}  // namespace

// xdg-open on a loaded machine answers "no method available" (3) after a few
// seconds, and a viewer that exists may fail (4): either is said, however
// late, with the place of the report. The viewer here ends when the test lets
// it, after the watch has looked at it running a few times.
TEST_F(ReportViewerWatch, ALateFailureOfTheViewerIsShown) {
    const paths::Path report = tmp.path("Html_Out/Report_20240307_0905.html");
    ASSERT_TRUE(test::writeFile(report, "<html></html>"));
    const struct {
        const char* what;
        int code;
        bool noProgram;  // else: the viewer failed
    } ends[] = {
        {"no program, late", 3, true},
        {"viewer failed, late", 4, false},
    };
    for (const Road& road : kRoads) {
        for (const auto& end : ends) {
            SCOPED_TRACE(std::string(road.what) + ": " + end.what);
            ui->clear();
            const std::size_t watchedBefore = launcher::watchedProcesses();
            // Each case has its own go file: one left by an earlier case must
            // not end this viewer early. Once made it stays, so no viewer
            // outlives the test whatever fails.
            const paths::Path go = tmp.path("go-" + std::string(road.what) + "-" + std::to_string(end.code));
            const std::string viewer = script("viewer" + std::to_string(end.code),
                                              "while [ ! -e '" + go.native() + "' ]; do sleep 0.05; done\nexit " +
                                                  std::to_string(end.code) + "\n");
            road.show(viewer, report);
            // The command returned at once; the answer comes from the event loop.
            EXPECT_TRUE(ui->messages().empty());
            // Several looks of the watch go by while the viewer still runs.
            QTest::qWait(kSeveralLooksMs);
            EXPECT_TRUE(ui->messages().empty());
            EXPECT_EQ(launcher::watchedProcesses(), watchedBefore + 1);
            ASSERT_TRUE(test::writeFile(go, ""));
            ASSERT_TRUE(QTest::qWaitFor([&] { return !ui->messages().empty(); }, kWaitMs));
            const std::string reason = end.noProgram ? viewerFoundNothing(viewer) : viewerFailed(viewer);
            EXPECT_EQ(ui->messages()[0].caption, "Warning...");
            EXPECT_EQ(ui->messages()[0].text,
                      "The report could not be shown: " + reason + "\r\nThe report is saved in:\r\n" + paths::shown(report));
            EXPECT_EQ(launcher::watchedProcesses(), watchedBefore);
        }
    }
}

// A viewer that opens its window keeps running: that is success, it is not
// stopped when the command returns, and closing it well later says nothing.
TEST_F(ReportViewerWatch, AViewerThatStaysOpenIsLeftAloneAndSaysNothing) {
    const paths::Path report = tmp.path("Html_Out/Report_20240307_0905.html");
    ASSERT_TRUE(test::writeFile(report, "<html></html>"));
    for (const Road& road : kRoads) {
        SCOPED_TRACE(road.what);
        ui->clear();
        const std::size_t watchedBefore = launcher::watchedProcesses();
        // Each road's viewer has its own files; the close file, once made,
        // stays, so no viewer outlives the test whatever fails.
        const paths::Path running = tmp.path(std::string("running-") + road.what), close = tmp.path(std::string("close-") + road.what);
        const std::string viewer = script("window", "echo $$ > '" + running.native() + "'\nwhile [ ! -e '" +
                                                        close.native() + "' ]; do sleep 0.1; done\nexit 0\n");
        road.show(viewer, report);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !test::readFile(running).empty(); }, kWaitMs));
        const long pid = std::stol(test::readFile(running));
        // Several looks of the watch go by while the window is open.
        QTest::qWait(kSeveralLooksMs);
        EXPECT_EQ(::kill(static_cast<pid_t>(pid), 0), 0) << "the viewer was stopped";
        EXPECT_EQ(launcher::watchedProcesses(), watchedBefore + 1);
        ASSERT_TRUE(test::writeFile(close, ""));
        EXPECT_TRUE(QTest::qWaitFor([&] { return launcher::watchedProcesses() == watchedBefore; }, kWaitMs));
        EXPECT_TRUE(ui->messages().empty());
    }
}
