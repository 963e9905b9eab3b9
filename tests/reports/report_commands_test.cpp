// The report commands of the main window as core functions: the viewer
// choice, opening an earlier report, the rich-text viewer, and the HTML,
// PDF and spreadsheet reports with a recording launcher and a fake clock.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "foundation/files.h"
#include "foundation/problem_model.h"
#include "foundation/settings_store.h"
#include "html_fixtures.h"
#include "platform/launcher/launcher.h"
#include "platform/paths/paths.h"
#include "report_fixtures.h"
#include "reports/report_commands.h"
#include "reports/report_files.h"
#include "support/scripted_ui.h"
#include "support/temp_folders.h"
#include "support/without_write_access.h"

using namespace tarvo;
using namespace tarvo::reports;
namespace fs = std::filesystem;

namespace {

class ReportCommands : public ::testing::Test {
protected:
    void SetUp() override {
        resetSettingValues();
        resetProblemModel();
        resetLastReport();
        launcher::resetSettings();
        sys = tmp.path("SysData").native();
        paths::folders().GCSYSDATADIR = paths::Path(sys);
        paths::folders().GCDATADIR = paths::Path(sys + "/Data");
        fs::create_directories(sys + "/Data");
        reportExportTables() = test::fullTables();
    }
    void TearDown() override {
        resetReportExportTables();
        resetSettingValues();
        resetProblemModel();
        resetLastReport();
        launcher::resetSettings();
    }

    test::TempFolders tmp;
    test::ScopedScriptedUi ui;
    test::ScopedFakeClock clk;
    launcher::RecordingLauncher rec;
    launcher::ScopedLauncher useRec{rec};
    std::string sys;
};

TEST_F(ReportCommands, ViewerChoiceFirstFlagDecides) {
    const struct {
        bool SettingValues::*flag;
        const char* afterSolve;
        const char* otherwise;
    } cases[] = {
        {&SettingValues::GLVIEWPAD, "REPORTPAD", "REPORTPAD"},
        {&SettingValues::GLVIEWNOTEPAD, "WNOTEPAD", "WNOTEPAD"},
        {&SettingValues::GLVIEWWORDPAD, "WWORDPAD", "WWORDPAD"},
        {&SettingValues::GLVIEWHTML, "HTML_REPORT", "FILEOPEN_HTML"},
        {&SettingValues::GLVIEWPDF, "PDF_REPORT", "FILEOPEN_PDF"},
        {&SettingValues::GLVIEWEXCEL, "EXCEL_REPORT", "FILEOPEN_XLS"},
    };
    EXPECT_EQ(viewerCommand(true), "");
    EXPECT_EQ(viewerCommand(false), "");
    for (const auto& c : cases) {
        resetSettingValues();
        settingValues().*c.flag = true;
        settingValues().GLVIEWEXCEL = true;  // a later flag never wins over an earlier one
        EXPECT_EQ(viewerCommand(true), c.afterSolve);
        EXPECT_EQ(viewerCommand(false), c.otherwise);
    }
}

TEST_F(ReportCommands, OpeningAnEarlierReport) {
    const struct {
        ReportType type;
        const char* folder;
        const char* caption;
        const char* filter;
        const char* pattern;
        const char* chosen;
    } cases[] = {
        {ReportType::Html, "/Html_Out", "Open...", "Report File(*.html)", "*.html", "/x/Report_1.html"},
        {ReportType::Pdf, "/PDF_Out", "Open...", "Report File(*.pdf)", "*.pdf", "/x/Report 1.PDF"},
        {ReportType::Excel, "/Excel_Out", "OPen...", "Report File(*.xls)", "*.xls", "/x/Report_1.xls"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption + std::string(c.pattern));
        rec.calls.clear();
        ui->file(paths::Path(c.chosen));
        ui->cancelFile();
        ui->file(paths::Path("/x/Report_1.txt"));
        EXPECT_TRUE(FILEOPEN_REPORT(nullptr, c.type));
        EXPECT_FALSE(FILEOPEN_REPORT(nullptr, c.type));  // Cancel
        EXPECT_FALSE(FILEOPEN_REPORT(nullptr, c.type));  // another type of file
        ASSERT_EQ(rec.calls.size(), 1u);
        EXPECT_EQ(rec.calls[0], (std::vector<std::string>{"xdg-open", c.chosen}));
        const auto& call = ui->fileCalls().back();
        EXPECT_EQ(call.caption, c.caption);
        EXPECT_EQ(call.folder.native(), sys + c.folder);
        ASSERT_EQ(call.filters.size(), 1u);
        EXPECT_EQ(call.filters[0].description, c.filter);
        EXPECT_EQ(call.filters[0].pattern, c.pattern);
    }
    EXPECT_TRUE(ui->messages().empty());
}

TEST_F(ReportCommands, WordPadGetsTheReportPathAsOneArgument) {
    launcher::settings().richTextViewer = {"rich-viewer"};
    WWORDPAD();  // no report yet: an empty document
    const paths::Path report = tmp.path("My Feeds/LAYER ONE.TXT");
    ASSERT_TRUE(test::writeFile(report, "report"));
    lastReport().GCLASTREPORT = report;
    WWORDPAD();
    fs::remove(report.fs());
    WWORDPAD();  // deleted since: an empty document again
    ASSERT_EQ(rec.calls.size(), 3u);
    EXPECT_EQ(rec.calls[0], std::vector<std::string>{"rich-viewer"});
    EXPECT_EQ(rec.calls[1], (std::vector<std::string>{"rich-viewer", report.native()}));
    EXPECT_EQ(rec.calls[2], std::vector<std::string>{"rich-viewer"});
}

TEST_F(ReportCommands, HtmlReportIsWrittenAndOpened) {
    model().GAPRM.assign({"", "1000", "TL", "Kg", "\xDE" "ahin Yem", "", "", ""});
    HTML_REPORT();
    const std::string html = sys + "/Html_Out/Report_20240307_0905.html";
    ASSERT_EQ(rec.calls.size(), 1u);
    EXPECT_EQ(rec.calls[0], (std::vector<std::string>{"xdg-open", html}));
    EXPECT_NE(test::readFile(paths::Path(html)).find("TARVO_Lun S 2.7E - &#350;ahin Yem</h4>"), std::string::npos);
    EXPECT_TRUE(ui->messages().empty());
}

TEST_F(ReportCommands, TheSubtitle) {
    EXPECT_EQ(reportSubtitle(), "Least Cost Mixed Feed Formulation Program");
    model().GAPRM.assign({"", "", "", "", "    ", "", "", ""});
    EXPECT_EQ(reportSubtitle(), "Least Cost Mixed Feed Formulation Program");
    model().GAPRM.assign({"", "", "", "", "Acme", "", "", ""});
    EXPECT_EQ(reportSubtitle(), "Acme");
}

TEST_F(ReportCommands, HtmlReportThatCannotBeSavedWarnsWithThePath) {
    paths::folders().GCSYSDATADIR = tmp.path("missing/SysData");
    HTML_REPORT();
    EXPECT_TRUE(rec.calls.empty());
    ASSERT_EQ(ui->messages().size(), 2u);
    EXPECT_EQ(ui->messages()[0].text, "The report could not be saved!\r\n\r\n" +
                                          paths::shown(tmp.path("missing/SysData/Html_Out/Report_20240307_0905.html")) +
                                          "\r\nError: " + std::strerror(ENOENT));
    EXPECT_EQ(ui->messages()[1].caption, "Warning...");
    EXPECT_EQ(ui->messages()[1].icon, ui::Icon::Warning);
    EXPECT_EQ(ui->messages()[1].text,
              "The report could not be generated: \r\n" + paths::shown(tmp.path("missing/SysData/Html_Out/Report_20240307_0905.html")));
}

// The spreadsheet of a report made in the minute of an earlier page: the
// page is kept, and the new page and its spreadsheet share the one name
// with the seconds. The company name never shows.
TEST_F(ReportCommands, SpreadsheetReportBesideAnEarlierPageOfItsMinute) {
    clk->setWall(test::localTime(2024, 3, 7, 9, 5, 59));
    model().GAPRM.assign({"", "", "", "", "Acme", "", "", ""});
    const std::string old = sys + "/Html_Out/Report_20240307_0905.html";
    ASSERT_TRUE(test::writeFile(paths::Path(old), "old"));
    EXCEL_REPORT();
    const std::string xls = sys + "/Excel_Out/Report_20240307_090559.xls";
    EXPECT_TRUE(fs::exists(xls));
    EXPECT_TRUE(fs::exists(sys + "/Html_Out/Report_20240307_090559.html"));
    EXPECT_EQ(test::readFile(paths::Path(old)), "old");
    EXPECT_EQ(std::distance(fs::directory_iterator(sys + "/Html_Out"), fs::directory_iterator()), 2);
    EXPECT_NE(test::readFile(paths::Path(xls)).find("TARVO_Lun V 2.7E - Least Cost Mixed Feed Formulation Program"), std::string::npos);
    // The notice comes before the file is opened.
    ASSERT_EQ(ui->messages().size(), 1u);
    EXPECT_EQ(ui->messages()[0].caption, "Mesage...");
    ASSERT_EQ(rec.calls.size(), 1u);
    EXPECT_EQ(rec.calls[0], (std::vector<std::string>{"xdg-open", xls}));
}

// Reports made in one minute never replace each other: the minute's name,
// then the seconds, then a number; a name one kind of report took is
// taken for the others too (a spreadsheet report writes its page as well).
TEST_F(ReportCommands, ReportsOfOneMinuteNeverReplaceEachOther) {
    rec.code = 0;  // each viewer ends well at once: the clock stands still
    const std::string stamp = sys + "/Html_Out/Report_20240307_0905";
    HTML_REPORT();
    ASSERT_TRUE(test::writeFile(paths::Path(stamp + ".html"), "the first report"));
    clk->advance(7000);
    HTML_REPORT();
    ASSERT_TRUE(test::writeFile(paths::Path(stamp + "07.html"), "the second report"));
    HTML_REPORT();  // the same second
    EXCEL_REPORT();
    const std::vector<std::vector<std::string>> opened = {
        {"xdg-open", stamp + ".html"},
        {"xdg-open", stamp + "07.html"},
        {"xdg-open", stamp + "07_2.html"},
        {"xdg-open", sys + "/Excel_Out/Report_20240307_090507_3.xls"},
    };
    EXPECT_EQ(rec.calls, opened);
    EXPECT_EQ(test::readFile(paths::Path(stamp + ".html")), "the first report");
    EXPECT_EQ(test::readFile(paths::Path(stamp + "07.html")), "the second report");
    EXPECT_TRUE(fs::exists(stamp + "07_3.html"));
    EXPECT_EQ(std::distance(fs::directory_iterator(sys + "/Html_Out"), fs::directory_iterator()), 4);
}

// A report whose viewer cannot show it says so and where the file is: the
// opener is missing, it finds no application for the type, or the
// application it found fails. An opener that ends well or keeps running
// says nothing.
TEST_F(ReportCommands, AReportNobodyCanShowSaysWhereItIs) {
    const std::string html = sys + "/Html_Out/Report_20240307_0905.html";
    const struct {
        const char* what;
        bool startFails;
        std::uint32_t code;
        const char* reason;  // "" when nothing is said
    } cases[] = {
        {"no application for the type", false, 3, "xdg-open found no program to show the file."},
        {"the application failed", false, 4, "xdg-open failed to show the file."},
        {"the opener was killed", false, 128 + 9, "xdg-open failed to show the file."},
        {"no opener", true, 0, "xdg-open could not be started."},
        {"handed on", false, 0, ""},
        {"still running", false, launcher::kStillActive, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case's report takes the minute's name in an empty folder.
        fs::remove_all(sys + "/Html_Out");
        ui->clear();
        rec.fail = c.startFails;
        rec.code = c.code;
        HTML_REPORT();
        if (std::string(c.reason).empty()) {
            EXPECT_TRUE(ui->messages().empty());
            continue;
        }
        ASSERT_EQ(ui->messages().size(), 1u);
        EXPECT_EQ(ui->messages()[0].caption, "Warning...");
        EXPECT_EQ(ui->messages()[0].text,
                  "The report could not be shown: " + std::string(c.reason) + "\r\nThe report is saved in:\r\n" + paths::shown(html));
    }
}

// The text viewers: a viewer that finds no program, or fails, names itself
// and the report.
TEST_F(ReportCommands, ARichTextViewerThatCannotShowTheReportNamesIt) {
    const std::string report = sys + "/Data/LAYER.TXT";
    ASSERT_TRUE(test::writeFile(paths::Path(report), "report"));
    lastReport().GCLASTREPORT = paths::Path(report);
    const struct {
        std::uint32_t code;
        const char* reason;
    } cases[] = {
        {3, "xdg-open found no program to show the file."},
        {4, "xdg-open failed to show the file."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        ui->clear();
        rec.code = c.code;
        WWORDPAD();
        ASSERT_EQ(ui->messages().size(), 1u);
        EXPECT_EQ(ui->messages()[0].text, "The report could not be shown: " + std::string(c.reason) +
                                              "\r\nThe report is saved in:\r\n" + paths::shown(report));
    }
}

TEST_F(ReportCommands, PdfReportWithoutABrowserWarnsWithThePdfPath) {
    launcher::settings().browsers = {tmp.path("no-browser").native()};
    PDF_REPORT();
    ASSERT_EQ(ui->messages().size(), 2u);
    EXPECT_EQ(ui->messages()[0].text, "Error: The PDF report could not be created...");
    EXPECT_EQ(ui->messages()[1].caption, "Warning...");
    EXPECT_EQ(ui->messages()[1].text, "The report could not be generated: " + paths::shown(sys + "/PDF_Out/Report_20240307_0905.pdf") +
                                          "\r\n\r\nError: no browser to print the PDF was found (" +
                                          paths::shown(tmp.path("no-browser")) + ").");
    EXPECT_TRUE(rec.calls.empty());
    // The folder is made for the next try.
    EXPECT_TRUE(fs::is_directory(sys + "/PDF_Out"));
}

// A PDF or spreadsheet report that cannot be written says which file it
// stopped at and why: the system's reason, or what the printing browser did.
TEST_F(ReportCommands, AReportThatCannotBeWrittenNamesTheFileAndTheCause) {
    const std::string page = sys + "/Html_Out/Report_20240307_0905.html";
    const std::string pdf = sys + "/PDF_Out/Report_20240307_0905.pdf";
    const std::string xls = sys + "/Excel_Out/Report_20240307_0905.xls";
    const std::string browser = tmp.path("bin/edge").native();
    ASSERT_TRUE(test::writeFile(paths::Path(browser), "#!/bin/sh\n"));
    fs::permissions(browser, fs::perms(0755));
    const struct {
        const char* what;
        bool spreadsheet;
        const char* blocker;  // a file made first, or a folder ("/" at the end) that takes no new file
        std::uint32_t browserCode;
        std::string file;
        std::string cause;
    } cases[] = {
        {"pdf: the page's folder is a file", false, "Html_Out", 0, page, std::strerror(EEXIST)},
        {"pdf: the pdf folder is a file", false, "PDF_Out", 0, sys + "/PDF_Out", std::strerror(EEXIST)},
        {"pdf: the browser writes nothing", false, "", 3, pdf, paths::shown(browser) + " ended without writing the PDF."},
        // A browser still running is waited for until the user stops it.
        {"pdf: the browser is stopped", false, "", launcher::kStillActive, pdf,
         "the printing of the PDF by " + paths::shown(browser) + " was stopped."},
        {"spreadsheet: the page's folder is a file", true, "Html_Out", 0, page, std::strerror(EEXIST)},
        {"spreadsheet: its folder is a file", true, "Excel_Out", 0, sys + "/Excel_Out", std::strerror(EEXIST)},
        {"spreadsheet: its folder takes no new file", true, "Excel_Out/", 0, xls, std::strerror(EACCES)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const char* folder : {"Html_Out", "PDF_Out", "Excel_Out"}) fs::remove_all(sys + "/" + folder);
        const std::string blocker = sys + "/" + c.blocker;
        const bool locked = *c.blocker && blocker.back() == '/';
        if (locked) {
            fs::create_directories(blocker);
        } else if (*c.blocker) {
            ASSERT_TRUE(test::writeFile(paths::Path(blocker), "in the way"));
        }
        ui->clear();
        rec.calls.clear();
        rec.code = c.browserCode;
        launcher::settings().browsers = {browser};
        ui->stopAtPass(3);
        auto run = [&] {
            if (c.spreadsheet)
                EXCEL_REPORT();
            else
                PDF_REPORT(PdfWait{1});
            if (ui->messages().empty()) return std::string("no message");
            return ui->messages().back().caption + "|" + ui->messages().back().text;
        };
        const std::string said = locked ? test::runWithoutWriteAccess(tmp.root(), paths::Path(blocker), run) : run();
        EXPECT_EQ(said, "Warning...|The report could not be generated: " + paths::shown(c.file) + "\r\n\r\nError: " +
                            c.cause);
        // Only the browser that never ended had to be stopped.
        EXPECT_EQ(rec.stopped.size(), c.browserCode == launcher::kStillActive ? rec.calls.size() : 0u);
        rec.stopped.clear();
    }
}

}  // namespace
