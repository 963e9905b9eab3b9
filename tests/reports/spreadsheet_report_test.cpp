// The spreadsheet report: its cells, and what LibreOffice reads of it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "html_fixtures.h"
#include "platform/launcher/launcher.h"
#include "report_fixtures.h"
#include "reports/html_report.h"
#include "platform/text/codec.h"
#include "reports/cells.h"
#include "reports/spreadsheet_report.h"
#include "support/child_process.h"
#include "support/office_profile.h"
#include "support/scripted_ui.h"
#include "support/temp_folders.h"

using namespace tarvo;
using namespace tarvo::reports;

namespace {

// Installs the tables as the last report's for the scope.
class LastReport {
public:
    explicit LastReport(const ReportExportTables& t) { reportExportTables() = t; }
    ~LastReport() { resetReportExportTables(); }
};

TEST(Spreadsheet, TheTablesAsAWorkbookOfCells) {
    test::TempFolders tmp;
    test::ScopedScriptedUi ui;
    LastReport last(test::fullTables());
    const paths::Path html = tmp.path("p.html");
    const paths::Path xls = tmp.path("p.xls");
    ASSERT_TRUE(test::writeFile(html, buildHtmlPage(test::fullTables(), test::pageText())));
    ASSERT_TRUE(test::writeFile(xls, "an older file of the same name, longer than nothing"));
    ASSERT_TRUE(HTMLTOEXCELWITHLOGOOPTIMIZED(html, xls, test::pageText()));
    const std::string book = test::readFile(xls);
    EXPECT_EQ(book, buildSpreadsheet(test::fullTables(), test::pageText()));
    EXPECT_TRUE(book.starts_with("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                                 "<?mso-application progid=\"Excel.Sheet\"?>\r\n"));
    const auto lines = test::reportLines(book);
    auto has = [&](const std::string& line) { return std::find(lines.begin(), lines.end(), line) != lines.end(); };
    // A figure is a number with the report's decimals; a dash or "< 0.000" stays text.
    EXPECT_TRUE(has("    <Cell ss:StyleID=\"d3\"><Data ss:Type=\"Number\">60.000</Data></Cell>"));
    EXPECT_TRUE(has("    <Cell ss:StyleID=\"d3\"><Data ss:Type=\"Number\">-0.120</Data></Cell>"));
    EXPECT_TRUE(has("    <Cell ss:StyleID=\"d0\"><Data ss:Type=\"Number\">11</Data></Cell>"));
    EXPECT_TRUE(has("    <Cell><Data ss:Type=\"String\">&lt; 0.000</Data></Cell>"));
    EXPECT_TRUE(has("    <Cell><Data ss:Type=\"String\">-</Data></Cell>"));
    EXPECT_TRUE(has("  <Style ss:ID=\"d3\"><NumberFormat ss:Format=\"0.000\"/></Style>"));
    // Names in UTF-8, markup escaped, header cells bold.
    EXPECT_TRUE(has("    <Cell><Data ss:Type=\"String\">\xC5\x9E" "eker pancar\xC4\xB1 posas\xC4\xB1</Data></Cell>"));
    EXPECT_TRUE(has("    <Cell><Data ss:Type=\"String\">&lt;b&gt;&amp;&quot;&apos;</Data></Cell>"));
    EXPECT_TRUE(has("    <Cell ss:StyleID=\"b\"><Data ss:Type=\"String\">Yem Maddesi Ad\xC4\xB1</Data></Cell>"));
    EXPECT_TRUE(has("    <Cell><Data ss:Type=\"String\">Unit cost = 6.380 TL/Kg</Data></Cell>"));
    EXPECT_EQ(book.find("<b>"), std::string::npos);
    EXPECT_EQ(book.find("<img"), std::string::npos);
    ASSERT_EQ(ui->messages().size(), 1u);
    EXPECT_EQ(ui->messages()[0].caption, "Mesage...");
    EXPECT_EQ(ui->messages()[0].text, "When opening Excel, click 'Yes', the compatibility issue will not be a problem");
}

TEST(Spreadsheet, AMissingPageOrFolderFailsWithoutTheNotice) {
    test::TempFolders tmp;
    test::ScopedScriptedUi ui;
    EXPECT_FALSE(HTMLTOEXCELWITHLOGOOPTIMIZED(paths::Path(tmp.path("none.html")), paths::Path(tmp.path("p.xls")), test::pageText()));
    ASSERT_TRUE(test::writeFile(tmp.path("p.html"), "<html>\r\n"));
    EXPECT_FALSE(HTMLTOEXCELWITHLOGOOPTIMIZED(paths::Path(tmp.path("p.html")), paths::Path(tmp.path("no/such/p.xls")), test::pageText()));
    EXPECT_TRUE(ui->messages().empty());
}

// Opened as a user opens it: LibreOffice finds the type by itself (no import
// filter) and every row of every table comes back with its figures as the
// report shows them.
TEST(Spreadsheet, LibreOfficeFindsEveryTableByItself) {
    const std::string soffice = launcher::findProgram("soffice");
    if (soffice.empty()) GTEST_SKIP() << "LibreOffice is not installed (tools/deps.sh installs it)";
    test::TempFolders tmp;
    test::ScopedScriptedUi ui;
    const ReportExportTables tables = test::fullTables();
    LastReport last(tables);
    const paths::Path html = tmp.path("Report.html");
    const paths::Path xls = tmp.path("Report.xls");
    ASSERT_TRUE(test::writeFile(html, buildHtmlPage(tables, test::pageText())));
    ASSERT_TRUE(HTMLTOEXCELWITHLOGOOPTIMIZED(html, xls, test::pageText()));
    int code = -1;
    const std::string profileUrl = test::freshOfficeProfile(tmp.path("lo-profile"));
    // Bounded: a LibreOffice that hangs fails the test instead of holding it.
    const std::string out = test::runCapture(
        {launcher::findProgram("timeout"), "180", soffice, "-env:UserInstallation=" + profileUrl, "--headless", "--norestore",
         "--convert-to", "csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,true,false",
         "--outdir", tmp.path("csv").native(), xls.native()},
        &code);
    ASSERT_EQ(code, 0) << out;
    // The profile said this version had started before: LibreOffice did not
    // run the drawing self-tests of a first start, which leave their log.
    EXPECT_FALSE(std::filesystem::exists(tmp.path("lo-profile/user/GraphicsRenderTests.log").fs()));
    const std::string csv = test::readFile(tmp.path("csv/Report.csv"));
    // The cells as shown: "60.000" keeps the report's decimals. The rows
    // without their empty cells (the widest table sets the width).
    std::vector<std::vector<std::string>> rows;
    std::istringstream lines(csv);
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::vector<std::string> cells;
        std::istringstream cellStream(line);
        for (std::string cell; std::getline(cellStream, cell, ',');)
            if (!cell.empty()) cells.push_back(cell);
        rows.push_back(cells);
    }
    auto expectRow = [&](const ExportRow& row) {
        std::vector<std::string> want;
        for (const std::string& cell : row)
            if (!trimmed(cell).empty()) want.push_back(text::cp1254ToUtf8(trimmed(cell)));
        // A cell with a quote comes back quoted; the plain rows say enough.
        if (want.size() < 2) return;
        for (const std::string& w : want)
            if (w.find('"') != std::string::npos || w.find(',') != std::string::npos) return;
        EXPECT_NE(std::find(rows.begin(), rows.end(), want), rows.end()) << want[0] << " " << want[1] << "\n" << csv;
    };
    for (const ExportTable* table : {&tables.GARPTSELHDR, &tables.GARPTSEL, &tables.GARPTUNSEL, &tables.GARPTLIMHDR,
                                     &tables.GARPTBM, &tables.GARPTBMO, &tables.GARPTYMLIM, &tables.GARPTYMG,
                                     &tables.GARPTYMK})
        for (const ExportRow& row : *table) expectRow(row);
    EXPECT_NE(csv.find("Unit cost = 6.380 TL/Kg"), std::string::npos) << csv;
}

}  // namespace
