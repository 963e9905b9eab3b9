/*
 * Turns the report's export tables into a single-sheet XML workbook. buildSpreadsheet writes a
 * bold title row, then hands a ReportParts adapter to walkReport, and the adapter's callbacks
 * append heading, table and footnote rows to a Sheet. workbook then wraps the collected rows with
 * the style list. Sheet::row decides for each cell between a number cell, whose style carries the
 * decimals that decimalsOf counted, and an escaped, re-encoded string cell.
 * HTMLTOEXCELWITHLOGOOPTIMIZED only checks that the report page opens before it writes the
 * workbook beside it and shows the notice.
 */
#include "reports/spreadsheet_report.h"

#include <cerrno>
#include <fstream>
#include <vector>

#include "foundation/files.h"
#include "foundation/messages.h"
#include "platform/files/file_io.h"
#include "platform/paths/paths.h"
#include "platform/text/codec.h"
#include "reports/cells.h"
#include "reports/report_layout.h"

namespace tarvo::reports {

namespace {

// The highest decimal count that gets a number style. workbook emits styles d0 to d6, so
// decimalsOf must reject longer fractions, or a cell would name a style that does not exist.
constexpr int kMaxDecimals = 6;

// The number of decimals of a plain decimal number text ("60.000" gives 3),
// or -1 when the text is not one (a dash, "< 0.000", a name).
int decimalsOf(const std::string& text) {
    // Walks an optional sign, then the integer digits, then an optional point with fraction
    // digits. "-12" gives 0, "60.000" gives 3.
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
    const std::size_t digitsFrom = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
    // A text without integer digits, such as ".5", "-" or a name, is not a number.
    if (i == digitsFrom) return -1;
    if (i == text.size()) return 0;
    if (text[i] != '.') return -1;
    const std::size_t point = i++;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
    // Trailing characters ("1.5 kg") or a bare point with nothing after it ("7.") make the text a
    // string cell.
    if (i != text.size() || i == point + 1) return -1;
    const int decimals = static_cast<int>(i - point - 1);
    // Seven or more decimals fall back to a string cell, since no style exists for them.
    return decimals <= kMaxDecimals ? decimals : -1;
}

// A 1254 text as XML character data in UTF-8.
std::string xmlText(std::string_view text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&apos;"; break;
            default:
                // Control characters other than tab are not allowed in XML.
                if (static_cast<unsigned char>(c) >= 0x20 || c == '\t') out += c;
        }
    }
    // Escaping runs on the 1254 bytes first. The entities are plain ASCII, which 1254 shares, so
    // the conversion leaves them intact.
    return text::cp1254ToUtf8(out);
}

// Collects Row elements as text in call order. text() is only the inside of the Table element;
// workbook adds the wrapper and the styles.
class Sheet {
public:
    // A row of texts; `bold` for headings and header cells. Data cells that
    // hold a number become numbers.
    void row(const std::vector<std::string>& cells, bool bold = false) {
        out_ += "   <Row>\r\n";
        for (const std::string& raw : cells) {
            const std::string cell = trimmed(raw);
            // Bold rows are never turned into numbers, so a header cell such as "100" stays text.
            const int decimals = bold ? -1 : decimalsOf(cell);
            // A cell that trims to nothing is still written as an empty Cell, so the later cells
            // keep their column positions.
            if (cell.empty()) {
                out_ += "    <Cell/>\r\n";
            } else if (decimals >= 0) {
                // The number text is written unescaped, because decimalsOf accepted only a sign,
                // digits and a point. "60.000" gets style d3, so the spreadsheet shows the three
                // decimals the report showed.
                out_ += "    <Cell ss:StyleID=\"d" + std::to_string(decimals) + "\"><Data ss:Type=\"Number\">" +
                        cell + "</Data></Cell>\r\n";
            } else {
                out_ += std::string("    <Cell") + (bold ? " ss:StyleID=\"b\"" : "") + "><Data ss:Type=\"String\">" +
                        xmlText(cell) + "</Data></Cell>\r\n";
            }
        }
        out_ += "   </Row>\r\n";
    }
    void heading(const std::string& text) { row({text}, true); }
    void blank() { out_ += "   <Row/>\r\n"; }
    // Header rows are bold and data rows are typed. One empty row follows each table to separate
    // it from the next block.
    void table(const ExportTable& header, const ExportTable& data) {
        for (const ExportRow& r : header) row(r, true);
        for (const ExportRow& r : data) row(r);
        blank();
    }
    const std::string& text() const { return out_; }

private:
    std::string out_;
};


// The page's cost block: the problem file name, the cost line, and a status row only when the
// solve had no optimum. The current-solution heading follows.
void costRows(Sheet& s, const ReportExportTables& t, const HtmlPageText& text) {
    s.row({"\xA7 MIXED FEED:", text.problemName + ".VQD"});
    s.row({"\xA7 COST STATUS:", t.GCRPTCOSTLINE});
    if (!t.optimum) s.row({"\xA7 SOLUTION STATUS:", "No Optimal Solution Found."});
    s.blank();
    s.heading("\xA7 CURRENT SOLUTION");
}

std::string workbook(const std::string& rows) {
    std::string styles =
        "  <Style ss:ID=\"Default\" ss:Name=\"Normal\"><Font ss:FontName=\"Arial\"/></Style>\r\n"
        "  <Style ss:ID=\"b\"><Font ss:FontName=\"Arial\" ss:Bold=\"1\"/></Style>\r\n";
    // One number format per decimal count from 0 to kMaxDecimals: "0" for d0, otherwise "0."
    // followed by d zeros, so d3 is "0.000".
    for (int d = 0; d <= kMaxDecimals; ++d)
        styles += "  <Style ss:ID=\"d" + std::to_string(d) + "\"><NumberFormat ss:Format=\"" +
                  (d == 0 ? std::string("0") : "0." + std::string(static_cast<std::size_t>(d), '0')) +
                  "\"/></Style>\r\n";
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
           "<?mso-application progid=\"Excel.Sheet\"?>\r\n"
           "<Workbook xmlns=\"urn:schemas-microsoft-com:office:spreadsheet\"\r\n"
           " xmlns:o=\"urn:schemas-microsoft-com:office:office\"\r\n"
           " xmlns:x=\"urn:schemas-microsoft-com:office:excel\"\r\n"
           " xmlns:ss=\"urn:schemas-microsoft-com:office:spreadsheet\">\r\n"
           " <Styles>\r\n" +
           styles +
           " </Styles>\r\n"
           " <Worksheet ss:Name=\"Report\">\r\n"
           "  <Table>\r\n" +
           rows +
           "  </Table>\r\n"
           " </Worksheet>\r\n"
           "</Workbook>\r\n";
}

}  // namespace

std::string buildSpreadsheet(const ReportExportTables& t, const HtmlPageText& text) {
    // Routes walkReport's page callbacks to the sheet. Headings and table titles both become bold
    // one-cell rows, footnotes become plain one-cell rows, and the table kind is ignored.
    struct Parts final : ReportParts {
        Sheet& s;
        const ReportExportTables& t;
        const HtmlPageText& text;
        Parts(Sheet& sheet, const ReportExportTables& tables, const HtmlPageText& x) : s(sheet), t(tables), text(x) {}
        void costLines() override { costRows(s, t, text); }
        void heading(const std::string& h) override { s.heading(h); }
        void tableTitle(const std::string& h) override { s.heading(h); }
        void table(const ExportTable& header, const ExportTable& data, TableKind) override { s.table(header, data); }
        void footnote(const std::string& f) override { s.row({f}); }
    };
    Sheet s;
    // The title row is bold, so the date cell stays a string even if it reads as a number.
    s.row({text.title + " - " + text.subtitle, text.date}, true);
    s.blank();
    Parts parts(s, t, text);
    walkReport(t, parts);
    return workbook(s.text());
}

bool HTMLTOEXCELWITHLOGOOPTIMIZED(const paths::Path& htmlPath, const paths::Path& xlsPath,
                                  const HtmlPageText& text, std::string* why) {
    // errno is cleared so a stale value is not reported. If the failed open leaves it at zero, EIO
    // is named instead.
    errno = 0;
    // The page is opened only to prove that it can be read. The workbook is built from
    // reportExportTables(), not from the page's content.
    if (!std::ifstream(htmlPath.fs(), std::ios::binary)) {
        if (why) *why = "the page " + paths::shown(htmlPath) + " could not be read: " + files::errnoText(errno != 0 ? errno : EIO);
        return false;
    }
    if (!writeFileAtomically(xlsPath, buildSpreadsheet(reportExportTables(), text), why)) return false;
    // Reached only after a successful write. A failed write has already returned false, with why
    // passed on to writeFileAtomically.
    MESS("When opening Excel, click 'Yes', the compatibility issue will not be a problem");
    return true;
}

}  // namespace tarvo::reports
