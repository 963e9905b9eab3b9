// The spreadsheet copy of the report page, line by line and as LibreOffice
// reads it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>

#include "html_fixtures.h"
#include "platform/launcher/launcher.h"
#include "report_fixtures.h"
#include "reports/html_report.h"
#include "reports/spreadsheet_report.h"
#include "support/child_process.h"
#include "support/scripted_ui.h"
#include "support/temp_folders.h"

using namespace tarvo;
using namespace tarvo::reports;

namespace {

TEST(Spreadsheet, ThePageInsideOneTable) {
    test::TempFolders tmp;
    test::ScopedScriptedUi ui;
    const std::string html = tmp.path("p.html");
    const std::string xls = tmp.path("p.xls");
    const std::string page = buildHtmlPage(test::summaryTables(), test::pageText());
    ASSERT_TRUE(test::writeFile(html, page));
    ASSERT_TRUE(test::writeFile(xls, "an older file of the same name, longer than nothing"));
    ASSERT_TRUE(HTMLTOEXCELWITHLOGOOPTIMIZED(html, xls));
    const auto lines = test::reportLines(test::readFile(xls));
    const auto pageLines = test::reportLines(page);
    ASSERT_EQ(lines.size(), pageLines.size() + 4);
    EXPECT_TRUE(test::readFile(xls).ends_with("</table></body></html>\r\n"));
    EXPECT_EQ(lines[0], "<html><head><meta http-equiv='Content-Type' content='text/html; charset=utf-8'>");
    EXPECT_EQ(lines[1], "<style>th{font-weight:bold;border:1px solid black;padding:2px;}td{border:1px solid "
                        "black;padding:2px;}</style>");
    EXPECT_EQ(lines[2], "</head><body><table>");
    EXPECT_EQ(lines[3], "<!DOCTYPE html>");
    EXPECT_EQ(lines.back(), "</table></body></html>");
    EXPECT_EQ(lines[lines.size() - 2], "  </table>");  // the summary page has no closing line
    bool logo = false;
    for (const std::string& l : lines)
        if (l.find("<img") != std::string::npos) {
            logo = true;
            EXPECT_TRUE(l.starts_with("    <img width='60' height='40' src=\"file:///")) << l;
            EXPECT_TRUE(l.ends_with("style=\"height: 80px;\">")) << l;
        }
    EXPECT_TRUE(logo);
    ASSERT_EQ(ui->messages().size(), 1u);
    EXPECT_EQ(ui->messages()[0].caption, "Mesage...");
    EXPECT_EQ(ui->messages()[0].text, "When opening Excel, click 'Yes', the compatibility issue will not be a problem");
}

TEST(Spreadsheet, AMissingPageOrFolderFailsWithoutTheNotice) {
    test::TempFolders tmp;
    test::ScopedScriptedUi ui;
    EXPECT_FALSE(HTMLTOEXCELWITHLOGOOPTIMIZED(tmp.path("none.html"), tmp.path("p.xls")));
    ASSERT_TRUE(test::writeFile(tmp.path("p.html"), "<html>\r\n"));
    EXPECT_FALSE(HTMLTOEXCELWITHLOGOOPTIMIZED(tmp.path("p.html"), tmp.path("no/such/p.xls")));
    EXPECT_TRUE(ui->messages().empty());
}

// LibreOffice reads the file into cells: code, Turkish name, share as a number.
TEST(Spreadsheet, LibreOfficeReadsTheCells) {
    const std::string soffice = launcher::findProgram("soffice");
    if (soffice.empty()) GTEST_SKIP() << "LibreOffice is not installed (tools/deps.sh installs it)";
    test::TempFolders tmp;
    test::ScopedScriptedUi ui;
    const std::string html = tmp.path("Report.html");
    const std::string xls = tmp.path("Report.xls");
    ASSERT_TRUE(test::writeFile(html, buildHtmlPage(test::fullTables(), test::pageText())));
    ASSERT_TRUE(HTMLTOEXCELWITHLOGOOPTIMIZED(html, xls));
    int code = -1;
    // Bounded: a LibreOffice that hangs fails the test instead of holding it.
    const std::string out = test::runCapture(
        {launcher::findProgram("timeout"), "180", soffice, "-env:UserInstallation=file://" + tmp.path("lo-profile"), "--headless", "--norestore",
         "--infilter=HTML (StarCalc)", "--convert-to", "csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,false,false",
         "--outdir", tmp.path("csv"), xls},
        &code);
    ASSERT_EQ(code, 0) << out;
    const std::string csv = test::readFile(tmp.path("csv/Report.csv"));
    // The page's "60.000" comes back as 60: the share was read as a number,
    // not kept as text; the name arrives as UTF-8. Cells the page layout spreads over
    // several columns leave empty cells between, which are dropped here.
    std::vector<std::vector<std::string>> rows;
    std::istringstream lines(csv);
    for (std::string line; std::getline(lines, line);) {
        std::vector<std::string> cells;
        std::istringstream cellStream(line);
        for (std::string cell; std::getline(cellStream, cell, ',');)
            if (!cell.empty()) cells.push_back(cell);
        rows.push_back(cells);
    }
    const std::vector<std::string> corn{"11", "M\xC4\xB1s\xC4\xB1r", "60", "600"};
    const std::vector<std::string> beet{"12", "\xC5\x9E" "eker pancar\xC4\xB1 posas\xC4\xB1", "30", "300"};
    EXPECT_NE(std::find(rows.begin(), rows.end(), corn), rows.end()) << csv;
    EXPECT_NE(std::find(rows.begin(), rows.end(), beet), rows.end()) << csv;
}

}  // namespace
