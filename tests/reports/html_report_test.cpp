// The HTML report page against golden files, its texts (entities, escaping,
// UTF-8), its cell rules, and the report file names and writing.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "html_fixtures.h"
#include "platform/paths/paths.h"
#include "platform/text/codec.h"
#include "report_fixtures.h"
#include "reports/html_report.h"
#include "reports/report_files.h"
#include "support/full_disk.h"
#include "support/scripted_ui.h"
#include "support/temp_folders.h"

using namespace tarvo;
using namespace tarvo::reports;
namespace fs = std::filesystem;

namespace {

bool hasLine(const std::string& page, const std::string& line) {
    for (const std::string& l : test::reportLines(page))
        if (l == line) return true;
    return false;
}

// The position of a line in the page; npos when it is not there.
std::size_t lineAt(const std::string& page, const std::string& line) {
    const auto lines = test::reportLines(page);
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i] == line) return i;
    return std::string::npos;
}

TEST(HtmlPage, FullFormGolden) {
    const std::string page = buildHtmlPage(test::fullTables(), test::pageText());
    test::expectGolden("html_full.html", page);
    // The page is UTF-8 as it declares: no 1254 byte is left in it.
    EXPECT_EQ(text::cp1254ToUtf8(text::utf8ToCp1254(page)), page);
    // The closing text has no line end.
    EXPECT_TRUE(page.ends_with("\r\n</body></html>"));
}

TEST(HtmlPage, SummaryFormGolden) {
    const std::string page = buildHtmlPage(test::summaryTables(), test::pageText());
    test::expectGolden("html_summary.html", page);
    // No limitations, no footnotes, no closing line.
    EXPECT_TRUE(page.ends_with("  </table>\r\n"));
    EXPECT_EQ(page.find("LIMITATIONS"), std::string::npos);
    EXPECT_EQ(page.find("</body>"), std::string::npos);
}

TEST(HtmlPage, FullFormWithEmptySelectedListsGoldenAndOnlyTheThirdFootnote) {
    ReportExportTables t = test::fullTables();
    t.GARPTSEL.clear();
    t.GNRPTSELCOUNT = t.GNRPTFEEDCOUNT;  // every ingredient column in the basis
    const std::string page = buildHtmlPage(t, test::pageText());
    test::expectGolden("html_full_empty_selected.html", page);
    // From the title block straight to the limitations: no name, no cost.
    const std::size_t div = lineAt(page, "  </div>");
    ASSERT_NE(div, std::string::npos);
    EXPECT_EQ(lineAt(page, "  <h4 class=\"italic\">b) Unselected Feed Ingredients:</h4>"), div + 1);
    EXPECT_EQ(page.find("MIXED FEED"), std::string::npos);
    EXPECT_EQ(page.find("Marginal Price"), std::string::npos);
    EXPECT_NE(page.find("***The change in the formula cost"), std::string::npos);
}

TEST(HtmlPage, SummaryWithEmptySelectedListsHasTheFiveLinesOnly) {
    ReportExportTables t = test::summaryTables();
    t.GARPTSEL.clear();
    const auto lines = test::reportLines(buildHtmlPage(t, test::pageText()));
    ASSERT_EQ(lines.size(), 35u + 5u);
    EXPECT_EQ(lines.back(), "  <h4 style=\"margin-top: 30px;\">&sect; CURRENT SOLUTION</h4>");
}

// Turkish letters: entities in the subtitle and the header cells, UTF-8 in
// data cells; the name that would be markup escaped everywhere.
TEST(HtmlPage, TextsAreEscapedAndEncoded) {
    const std::string page = buildHtmlPage(test::fullTables(), test::pageText());
    EXPECT_TRUE(hasLine(page, "          <h4 style=\"margin: 0;\">TARVO_Lun S 2.7E - &#350;ahin Yem "
                              "&lt;b&gt;&amp;&quot;&#39;</h4>"));
    EXPECT_TRUE(hasLine(page, "    <th class=\"text-center\">Yem Maddesi Ad&#305;</th>"));
    EXPECT_TRUE(hasLine(page, "    <td>\xC5\x9E" "eker pancar\xC4\xB1 posas\xC4\xB1</td>"));
    EXPECT_TRUE(hasLine(page, "    <td>&lt;b&gt;&amp;&quot;&#39;</td>"));
    EXPECT_TRUE(hasLine(page, "    <img src=\"file:///srv/tarvo/SysData/Logo_In/TLogox.png\" alt=\"Logo\" "
                              "style=\"height: 80px;\">"));
    EXPECT_TRUE(hasLine(page, "    <td>LAYER.VQD</td>"));
    EXPECT_EQ(page.find("<b>"), std::string::npos);
}

// One line per rule of the cell table.
TEST(HtmlPage, CellRules) {
    const std::string full = buildHtmlPage(test::fullTables(), test::pageText());
    const std::string summary = buildHtmlPage(test::summaryTables(), test::pageText());
    struct Case {
        const char* what;
        const std::string& page;
        std::string line;
    };
    const Case cases[] = {
        {"code cell trimmed, 8 blanks", full, "        <td>11</td>"},
        {"name cell trimmed, 4 blanks", full, "    <td>M\xC4\xB1s\xC4\xB1r</td>"},
        {"selected share right, trimmed", full, "        <td class=\"text-right\">60.000</td>"},
        {"TOTAL share centred in the full form", full, "        <td class=\"text-center\">100.000</td>"},
        {"TOTAL share right in the summary form", summary, "        <td class=\"text-right\">100.000</td>"},
        {"unselected cells keep their blanks", full, "        <td class=\"text-right\">   3.200</td>"},
        {"unselected fourth cell untrimmed", full, "        <td class=\"text-right\"> &lt; 0.000</td>"},
        {"limitation unit plain-4", full, "    <td>kcal/kg</td>"},
        {"limitation \"-\" centred", full, "        <td class=\"text-center\">-</td>"},
        {"limitation negative right", full, "        <td class=\"text-right\">-5.000</td>"},
    };
    for (const Case& c : cases) EXPECT_TRUE(hasLine(c.page, c.line)) << c.what << ": " << c.line;
    // The centred cell is the TOTAL row's share, the line after its label.
    const std::size_t total = lineAt(full, "    <td>TOTAL:</td>");
    ASSERT_NE(total, std::string::npos);
    EXPECT_EQ(lineAt(full, "        <td class=\"text-center\">100.000</td>"), total + 1);
}

// A solve without an optimum says so after the cost value, in both forms.
TEST(HtmlPage, NoOptimumShowsTheSolutionStatus) {
    for (ReportExportTables t : {test::fullTables(), test::summaryTables()}) {
        t.optimum = false;
        const std::string page = buildHtmlPage(t, test::pageText());
        const std::size_t cost = lineAt(page, "    <td>" + t.GCRPTCOSTLINE + "</td>");
        ASSERT_NE(cost, std::string::npos);
        EXPECT_EQ(lineAt(page, "  <h4 style=\"margin-top: 30px;\">&sect; SOLUTION STATUS:</h4>"), cost + 1);
        EXPECT_EQ(lineAt(page, "    <td>No Optimal Solution Found.</td>"), cost + 2);
    }
    EXPECT_EQ(buildHtmlPage(test::fullTables(), test::pageText()).find("SOLUTION STATUS"), std::string::npos);
}

TEST(HtmlPage, EntityTable) {
    EXPECT_EQ(TURKCETOENTITY("\xD0\xDC\xDD\xDE\xD6\xC7\xF0\xFC\xFD\xFE\xF6\xE7\xA7"),
              "&#286;&#220;&#304;&#350;&#214;&#199;&#287;&#252;&#305;&#351;&#246;&#231;&sect;");
    EXPECT_EQ(TURKCETOENTITY("Ad\xFD & \xE9"), "Ad&#305; & \xE9");  // other bytes pass
}

TEST(HtmlPage, FileUrlOfAPathWithBlanksAndTurkishLetters) {
    EXPECT_EQ(fileUrl(paths::Path("/home/Ay\xFE" "e K/Logo_In/TLogox.png")),
              "file:///home/Ay%C5%9Fe%20K/Logo_In/TLogox.png");
    EXPECT_EQ(fileUrl(paths::Path("\\srv\\x.png")), "file:///srv/x.png");
    // As the file system names it.
    EXPECT_EQ(fileUrl(paths::Path("/home/g\u00fcl/Masa\u00fcst\u00fc/TLogox.png")),
              "file:///home/g%C3%BCl/Masa%C3%BCst%C3%BC/TLogox.png");
}

TEST(ReportFiles, NamesFromTheProgramsClock) {
    test::ScopedFakeClock clk;
    EXPECT_EQ(MAKETIMESTAMP(), "20240307_0905");
    EXPECT_EQ(MAKEREPORTFILENAME("Report", "html"), "Report_20240307_0905.html");
    EXPECT_EQ(MAKEREPORTFILENAME("Report", "PDF"), "Report_20240307_0905.pdf");
    clk->advance(55 * 60 * 1000 + 59 * 1000);  // 10:00:59
    EXPECT_EQ(MAKETIMESTAMP(), "20240307_1000");
}

TEST(ReportFiles, HourAndMinute) {
    const struct {
        const char* text;
        int hour, minute;
    } cases[] = {{"09:05:00", 9, 5}, {"23:59:59", 23, 59}, {"00:00:00", 0, 0}, {"", 0, 0}, {"7", 7, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(HOUR(c.text), c.hour) << c.text;
        EXPECT_EQ(MINUTE(c.text), c.minute) << c.text;
    }
}

TEST(ReportFiles, SizeAndExistence) {
    test::TempFolders tmp;
    const paths::Path file = tmp.path("a.pdf");
    EXPECT_FALSE(FILEEXISTS(file));
    EXPECT_EQ(GETFILESIZE(file), 0);
    ASSERT_TRUE(test::writeFile(file, "12345"));
    EXPECT_TRUE(FILEEXISTS(file));
    EXPECT_EQ(GETFILESIZE(file), 5);
    EXPECT_FALSE(FILEEXISTS(tmp.root()));  // a folder is no file
}

class HtmlWriting : public ::testing::Test {
protected:
    void SetUp() override {
        paths::folders().GCSYSDATADIR = tmp.path("SysData");
        fs::create_directories(paths::folders().GCSYSDATADIR.fs());
        resetReportExportTables();
        reportExportTables() = test::fullTables();
    }
    void TearDown() override { resetReportExportTables(); }

    test::TempFolders tmp;
    test::ScopedScriptedUi ui;
    test::ScopedFakeClock clk;
};

TEST_F(HtmlWriting, WritesThePageAndMakesItsFolder) {
    const paths::Path path = reportPath(kHtmlFolder, "html");
    EXPECT_EQ(path, tmp.path("SysData/Html_Out/Report_20240307_0905.html"));
    ASSERT_TRUE(RAPORHTMLOLUSTUR("T", "S", path));
    const std::string page = test::readFile(path);
    EXPECT_TRUE(page.starts_with("<!DOCTYPE html>\r\n"));
    EXPECT_TRUE(hasLine(page, "          <h4 style=\"margin: 0;\">07/03/2024</h4>"));
    EXPECT_EQ(clk->sleeps(), 0);
    EXPECT_TRUE(ui->messages().empty());
}

// A page handed the name of an existing file replaces it (the report
// commands never hand one: see ReportsOfOneMinuteNeverReplaceEachOther).
TEST_F(HtmlWriting, APageOverAnExistingFileReplacesItAfterASecond) {
    const paths::Path path = reportPath(kHtmlFolder, "html");
    ASSERT_TRUE(test::writeFile(path, "old report"));
    ASSERT_TRUE(RAPORHTMLOLUSTUR("T", "S", path));
    EXPECT_TRUE(test::readFile(path).starts_with("<!DOCTYPE html>"));
    EXPECT_EQ(clk->nowMs(), 1000);
    // Nothing but the report is left in the folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(path.parent().fs()), fs::directory_iterator()), 1);
}

// A page that cannot be written names its file and the system's reason: a
// folder that cannot be made, or a disk that fills while the page is written.
TEST_F(HtmlWriting, APageThatCannotBeWrittenSaysWhichAndWhy) {
    const paths::Path page = tmp.path("SysData/Html_Out/Report_20240307_0905.html");
    const struct {
        const char* what;
        bool folderMissing;
        std::string reason;
    } cases[] = {
        {"folder cannot be made", true, std::strerror(ENOENT)},
        {"disk full", false, test::fullDiskReason()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ui->clear();
        paths::Path path = page;
        std::string answer;
        if (c.folderMissing) {
            paths::folders().GCSYSDATADIR = tmp.path("missing/SysData");
            path = tmp.path("missing/SysData/Html_Out/Report_20240307_0905.html");
            answer = RAPORHTMLOLUSTUR("T", "S", path) ? "written" : ui->messages().at(0).caption + "|" + ui->messages().at(0).text;
        } else {
            answer = test::runWithFullDisk(100, [&] {
                const bool ok = RAPORHTMLOLUSTUR("T", "S", path);
                return ok ? std::string("written") : ui->messages().at(0).caption + "|" + ui->messages().at(0).text;
            });
        }
        EXPECT_EQ(answer, "Mesage...|The report could not be saved!\r\n\r\n" + paths::shown(path) + "\r\nError: " + c.reason);
        EXPECT_FALSE(fs::exists(path.fs()));
    }
}

}  // namespace
