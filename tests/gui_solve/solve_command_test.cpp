// Solving from the main window and showing the report in the chosen viewer:
// VQ_COZUM's order (solve, viewer with GLAFTERSOLVE set, write-back), its
// failures leaving the model as it was, and CURRENTVIEWER for each viewer.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include <QAction>
#include <QToolBar>
#include <filesystem>

#include "foundation/numbers.h"
#include "shell/nav_dialog.h"
#include "shell/outlook_bar.h"
#include "reports/report_files.h"
#include "../reports/html_fixtures.h"
#include "solve_fixtures.h"

namespace tarvo {
namespace {

namespace fs = std::filesystem;
using test::FakeDesktop;

class SolveCommand : public ::testing::Test {
protected:
    void SetUp() override {
        test::loadIntoModel(test::smallFeed());
        tableServers().GOPROBSERVER = std::make_unique<DBSERVERR>();
        settingValues().GLRPTSELYM = true;
        installSolveReports(&reports);
        window = std::make_unique<SSHELLWINDOW>(nullptr, SSHELLWINDOW::Formulation);
        window->MI_ENADISABLE();
    }
    void TearDown() override { window.reset(); }

    // A viewer that notes what it saw when it ran.
    void viewerSpy() {
        settingValues().GLVIEWNOTEPAD = true;
        shell::registerShellCommand("WNOTEPAD", [this](SSHELLWINDOW&) {
            seen.push_back({shellState().GLAFTERSOLVE, model().GCSOLSTATE, model().GAYM[0].cell(7)});
        });
    }

    struct Seen {
        bool afterSolve;
        std::string state;
        std::string share;  // the first ingredient's share cell
    };

    test::SolveEnvironment env;
    std::optional<ReportInformation> answer = test::confirmedInformation();
    reports::TextSolveReports reports{[this](ui::Owner) { return answer; }};
    std::unique_ptr<SSHELLWINDOW> window;
    std::vector<Seen> seen;
};

TEST_F(SolveCommand, SolvesShowsTheViewerThenWritesBack) {
    viewerSpy();
    const std::string blankShare = model().GAYM[0].cell(7);
    ASSERT_TRUE(window->action("VQ_COZUM")->isEnabled());
    window->action("VQ_COZUM")->trigger();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_TRUE(seen[0].afterSolve);
    EXPECT_EQ(seen[0].state, "E");
    EXPECT_EQ(seen[0].share, blankShare);  // the viewer runs before the write-back
    EXPECT_FALSE(shellState().GLAFTERSOLVE);
    // Written back: the shares of the mix add up to 100 %.
    double total = 0.0;
    for (const ModelRow& r : model().GAYM) total += numberTextValue(r.cell(7));
    EXPECT_NEAR(total, 100.0, 0.01);
    EXPECT_TRUE(fs::exists((env.sys / "Data" / "LAYER.TXT").fs()));
    EXPECT_EQ(lastReport().GCLASTREPORT, env.sys / "Data" / "LAYER.TXT");
}

TEST_F(SolveCommand, TheNavigationBarItemSolvesToo) {
    viewerSpy();
    OUTLOOKBARHEADER* header = window->GETOBDLG()->ODCOOBAR()->GETHEADERFROMSYMBOL("COZUM_ISLEMI");
    ASSERT_NE(header, nullptr);
    OUTLOOKBARITEM* item = header->GETITEMFROMSYMBOL("VQ_COZUM");
    ASSERT_NE(item, nullptr);
    window->GETOBDLG()->OLBITEMCLICKED(item);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(model().GCSOLSTATE, "E");
}

TEST_F(SolveCommand, NoOptimumSetsH) {
    test::FeedProblem p = test::smallFeed();
    p.nutrients[1].lower = 60.0;  // more protein than any ingredient holds
    test::loadIntoModel(p);
    viewerSpy();
    window->runCommand("VQ_COZUM");
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].state, "H");
    EXPECT_EQ(model().GCSOLSTATE, "H");
}

// Cancel, and a report file that cannot be written: nothing is shown and the
// model is what it was, the previous solve's results and state included.
TEST_F(SolveCommand, NoReportLeavesTheModelAsItWas) {
    viewerSpy();
    window->runCommand("VQ_COZUM");  // a first solve to leave results behind
    ASSERT_EQ(seen.size(), 1u);
    const struct {
        const char* what;
        bool cancel;
        paths::Path problem;
        std::vector<std::string> messages;
    } cases[] = {
        {"cancel", true, env.problemPath, {}},
        {"report file fails", false, env.sys / "missing" / "LAYER.VQD",
         {"Report file creation failed!\n\n" + paths::shown(env.sys / "missing" / "LAYER.TXT") + "\nError: " +
          std::strerror(ENOENT) + "\n\nTry again later..."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        env.ui->clear();
        env.problemPath = c.problem;
        answer = c.cancel ? std::nullopt : std::optional(test::confirmedInformation());
        model().GAYM.make()[1].cell(4) = numberText(30.0, 3);  // a fixed share: a different solve
        const std::string before = test::modelPicture();
        window->runCommand("VQ_COZUM");
        EXPECT_EQ(test::modelPicture(), before);
        EXPECT_EQ(seen.size(), 1u);
        std::vector<std::string> texts;
        for (const auto& m : env.ui->messages()) texts.push_back(m.text);
        EXPECT_EQ(texts, c.messages);
    }
}

// --- CURRENTVIEWER -------------------------------------------------------------

class Viewer : public ::testing::Test {
protected:
    void SetUp() override {
        auto& t = reports::reportExportTables();
        t.GARPTSELHDR = {{"Kod", "Ad"}};
        t.GARPTSEL = {{"1", "Corn"}};
        t.GCRPTCOSTLINE = "Unit cost = 4.500";
        t.optimum = true;
        report = env.tmp.path("My Feeds/LAYER ONE.TXT");
        test::writeFile(report, "report");
        lastReport().GCLASTREPORT = report;
        launcher::settings().textViewer = {"text-viewer"};
        launcher::settings().richTextViewer = {"rich-viewer"};
        launcher::settings().browsers = {"/bin/true"};
        window = std::make_unique<SSHELLWINDOW>(nullptr, SSHELLWINDOW::Formulation);
    }
    void TearDown() override { window.reset(); }

    test::SolveEnvironment env;
    test::ScopedFakeClock clk;  // 7 March 2024 09:05
    std::unique_ptr<SSHELLWINDOW> window;
    paths::Path report;
};

TEST_F(Viewer, SixViewersAfterASolveOrNot) {
    int pads = 0;
    shell::registerShellCommand("REPORTPAD", [&pads](SSHELLWINDOW&) { ++pads; });
    const paths::Path html = env.sys / "Html_Out" / "Report_20240307_0905.html";
    const paths::Path pdf = env.sys / "PDF_Out" / "Report_20240307_0905.pdf";
    const paths::Path xls = env.sys / "Excel_Out" / "Report_20240307_0905.xls";
    using Argv = std::vector<std::string>;
    const struct {
        bool SettingValues::*flag;
        bool afterSolve;
        const char* chosen;        // the file dialog's answer; nullptr: no dialog
        const char* caption;       // of the file dialog
        std::vector<Argv> starts;  // what the launcher started, the print run of a PDF aside
        int pads;
        std::vector<std::string> messages;
    } cases[] = {
        {&SettingValues::GLVIEWPAD, true, nullptr, "", {}, 1, {}},
        {&SettingValues::GLVIEWPAD, false, nullptr, "", {}, 1, {}},
        {&SettingValues::GLVIEWNOTEPAD, true, nullptr, "", {{"text-viewer", report.native()}}, 0, {}},
        {&SettingValues::GLVIEWNOTEPAD, false, nullptr, "", {{"text-viewer", report.native()}}, 0, {}},
        {&SettingValues::GLVIEWWORDPAD, true, nullptr, "", {{"rich-viewer", report.native()}}, 0, {}},
        {&SettingValues::GLVIEWWORDPAD, false, nullptr, "", {{"rich-viewer", report.native()}}, 0, {}},
        {&SettingValues::GLVIEWHTML, true, nullptr, "", {{"xdg-open", html.native()}}, 0, {}},
        {&SettingValues::GLVIEWHTML, false, "/old/a.html", "Open...", {{"xdg-open", "/old/a.html"}}, 0, {}},
        {&SettingValues::GLVIEWPDF, true, nullptr, "", {{"xdg-open", pdf.native()}}, 0, {}},
        {&SettingValues::GLVIEWPDF, false, "/old/a.pdf", "Open...", {{"xdg-open", "/old/a.pdf"}}, 0, {}},
        {&SettingValues::GLVIEWEXCEL, true, nullptr, "", {{"xdg-open", xls.native()}}, 0,
         {"When opening Excel, click 'Yes', the compatibility issue will not be a problem"}},
        {&SettingValues::GLVIEWEXCEL, false, "/old/a.xls", "OPen...", {{"xdg-open", "/old/a.xls"}}, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "case " << (&c - cases) << (c.afterSolve ? " after a solve" : ""));
        resetSettingValues();
        settingValues().*c.flag = true;
        // A new report never replaces an earlier one: each case starts with
        // empty report folders, so each takes the minute's name.
        for (const char* folder : {"Html_Out", "PDF_Out", "Excel_Out"}) fs::remove_all((env.sys / folder).fs());
        env.desktop.calls.clear();
        env.ui->clear();
        pads = 0;
        const std::size_t dialogs = env.ui->fileCalls().size();
        if (c.chosen) env.ui->file(paths::Path(c.chosen));
        shellState().GLAFTERSOLVE = c.afterSolve;
        window->runCommand("CURRENTVIEWER");
        shellState().GLAFTERSOLVE = false;

        std::vector<Argv> starts;
        for (const Argv& a : env.desktop.calls)
            if (a[0] != "/bin/true") starts.push_back(a);
        EXPECT_EQ(starts, c.starts);
        EXPECT_EQ(pads, c.pads);
        std::vector<std::string> texts;
        for (const auto& m : env.ui->messages()) texts.push_back(m.text);
        EXPECT_EQ(texts, c.messages);
        ASSERT_EQ(env.ui->fileCalls().size(), dialogs + (c.chosen ? 1 : 0));
        if (c.chosen) {
            EXPECT_EQ(env.ui->fileCalls().back().caption, c.caption);
        }
        for (const paths::Path& made : {html, pdf, xls}) {
            if (!c.starts.empty() && c.starts[0].back() == made.native()) {
                EXPECT_TRUE(fs::exists(made.fs()));
            }
        }
    }
}

// The menu item and the toolbar button carry the command; a cancelled
// dialog and a file of another type open nothing; without the report
// editor the pad says it is not there yet.
TEST_F(Viewer, MenuToolbarCancelWrongTypeAndNoEditor) {
    QAction* item = window->action("CURRENTVIEWER");
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(window->toolBar()->actions().contains(item));
    EXPECT_EQ(item->toolTip(), "Editor/Viewer");

    settingValues().GLVIEWPDF = true;
    env.ui->cancelFile();
    env.ui->file(env.sys / "PDF_Out" / "Report_20240307_0905.html");
    item->trigger();
    item->trigger();
    EXPECT_TRUE(env.desktop.calls.empty());
    EXPECT_TRUE(env.ui->scriptDone());

    resetSettingValues();
    settingValues().GLVIEWPAD = true;
    item->trigger();
    ASSERT_EQ(env.ui->messages().size(), 1u);
    EXPECT_EQ(env.ui->messages()[0].text, "Report editor: this window is not available yet.");

    resetSettingValues();  // no viewer chosen: nothing happens
    item->trigger();
    EXPECT_EQ(env.ui->messages().size(), 1u);
    EXPECT_TRUE(env.desktop.calls.empty());
}

}  // namespace
}  // namespace tarvo
