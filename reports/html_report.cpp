/*
 * Lays out the program's report export tables as one UTF-8 HTML page and writes it to a file. Page
 * is an append-only text buffer. headAndTitle fills it first with the fixed head, style and title
 * bar. buildHtmlPage then hands walkReport a ReportParts adapter whose callbacks write the cost
 * lines, headings, table titles, tables and footnotes in the order walkReport calls them.
 * tableBlock sets each data cell's alignment and trimming through cellRule, by table kind and cell
 * position. RAPORHTMLOLUSTUR builds the page from reportExportTables and currentPageText, makes
 * the folder and writes the file atomically, with a message on failure.
 */
#include "reports/html_report.h"

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <filesystem>

#include "foundation/files.h"
#include "foundation/messages.h"
#include "platform/clock/clock.h"
#include "platform/paths/paths.h"
#include "platform/text/codec.h"
#include "reports/cells.h"
#include "reports/report_files.h"
#include "reports/report_layout.h"
#include "reports/report_writer.h"

namespace tarvo::reports {

namespace {

// Page::add ends every line with this; text passed to raw carries its own line ends.
constexpr const char* kEol = "\r\n";

// The letters of TURKCETOENTITY, in the order they are replaced.
struct Entity {
    // The single source byte a pass looks for.
    unsigned char byte;
    // Pure ASCII replacement text, so no later pass can match a byte it produced and the table
    // order does not change the result.
    const char* entity;
};
constexpr Entity kEntities[] = {
    {0xD0, "&#286;"}, {0xDC, "&#220;"}, {0xDD, "&#304;"}, {0xDE, "&#350;"}, {0xD6, "&#214;"},
    {0xC7, "&#199;"}, {0xF0, "&#287;"}, {0xFC, "&#252;"}, {0xFD, "&#305;"}, {0xFE, "&#351;"},
    {0xF6, "&#246;"}, {0xE7, "&#231;"}, {0xA7, "&sect;"},
};

// A data text as it goes into the page: escaped, then UTF-8.
std::string dataText(std::string_view text) { return text::cp1254ToUtf8(htmlEscaped(text)); }
// A heading-like text: escaped, letters as entities, then UTF-8.
std::string entityText(std::string_view text) {
    // Escaping comes first so the '&' of each inserted entity is not turned into "&amp;"; the
    // entities are ASCII, so the code-page conversion leaves them as they are.
    return text::cp1254ToUtf8(TURKCETOENTITY(htmlEscaped(text)));
}

// Collects the whole page as one string; every writer appends and nothing is rewritten.
class Page {
public:
    // The indent is a count of spaces, so add(2, "<table>") appends "  <table>" followed by CR LF.
    void add(int indent, const std::string& text) { out_ += std::string(static_cast<std::size_t>(indent), ' ') + text + kEol; }
    void heading(std::string_view h) { add(2, "<h4 style=\"margin-top: 30px;\">" + entityText(h) + "</h4>"); }
    void value(std::string_view v) { add(4, "<td>" + entityText(v) + "</td>"); }
    // Unlike heading and value, the title and footnote text go in as given, with no escaping and
    // no code-page conversion.
    void tableTitle(const std::string& t) { add(2, "<h4 class=\"italic\">" + t + "</h4>"); }
    void footnote(const std::string& n) { add(2, "<h6 class=\"italic\">" + n + "</h6>"); }
    // Appends the text exactly, with no indent and no line end.
    void raw(const std::string& text) { out_ += text; }
    // Returns a mutable reference so buildHtmlPage can move the finished buffer out.
    std::string& text() { return out_; }

private:
    std::string out_;
};

// Plain8 and Plain4 are unclassed cells at indents of 8 and 4; Right and Centre add the text-right
// or text-center class.
enum class CellForm { Plain8, Plain4, Right, Centre };

struct Cell {
    CellForm form;
    // Whether surrounding blanks are cut before the text is escaped.
    bool trim;
};

// The form of cell n (1-based) of a data row; `lastRow` is the TOTAL row of
// the selected table.
Cell cellRule(TableKind kind, std::size_t n, bool lastRow, std::string_view cell) {
    // Whatever the kind, the first two cells are plain and trimmed.
    if (n == 1) return {CellForm::Plain8, true};
    if (n == 2) return {CellForm::Plain4, true};
    switch (kind) {
        case TableKind::SelectedFull:
            // Only cell 3 of the final (TOTAL) row is centred; every other cell of this kind is
            // right-aligned.
            return {n == 3 && lastRow ? CellForm::Centre : CellForm::Right, true};
        case TableKind::SelectedSummary:
            return {CellForm::Right, true};
        case TableKind::Unselected:
            // Unselected cells keep their blank padding untrimmed.
            return {CellForm::Right, false};
        case TableKind::Limitation:
            if (n == 3) return {CellForm::Plain4, true};
            // In a limitation row (code, marker and name, type, required, calculated, shadow),
            // cell 3 is the type; a required or shadow cell holding only "-", as written for rows
            // without a limit value, is centred.
            return {trimmed(cell) == "-" ? CellForm::Centre : CellForm::Right, true};
    }
    // Reached only for a kind value outside the listed enumerators.
    return {CellForm::Right, true};
}

void cellLine(Page& page, const Cell& rule, std::string_view cell) {
    // The trim decision is made before escaping and conversion.
    const std::string text = dataText(rule.trim ? trimmed(cell) : std::string(cell));
    switch (rule.form) {
        case CellForm::Plain8: page.add(8, "<td>" + text + "</td>"); break;
        case CellForm::Plain4: page.add(4, "<td>" + text + "</td>"); break;
        case CellForm::Right: page.add(8, "<td class=\"text-right\">" + text + "</td>"); break;
        case CellForm::Centre: page.add(8, "<td class=\"text-center\">" + text + "</td>"); break;
    }
}

// Header cells are all centred, trimmed and entity-converted; data cells follow cellRule. An empty
// data table still writes an empty tbody.
void tableBlock(Page& page, const ExportTable& header, const ExportTable& data, TableKind kind) {
    page.add(2, "<table>");
    page.add(4, "<thead>");
    for (const ExportRow& row : header) {
        page.add(6, "<tr>");
        for (const std::string& cell : row) page.add(4, "<th class=\"text-center\">" + entityText(trimmed(cell)) + "</th>");
        page.add(6, "</tr>");
    }
    page.add(4, "</thead>");
    page.add(4, "<tbody>");
    for (std::size_t r = 0; r < data.size(); ++r) {
        page.add(6, "<tr>");
        // Marks only the final data row, the one cellRule treats as the TOTAL row.
        const bool last = r + 1 == data.size();
        for (std::size_t c = 0; c < data[r].size(); ++c)
            cellLine(page, cellRule(kind, c + 1, last, data[r][c]), data[r][c]);
        page.add(6, "</tr>");
    }
    page.add(4, "</tbody>");
    page.add(2, "</table>");
}


void headAndTitle(Page& page, const HtmlPageText& t) {
    const char* const head[][2] = {
        {"", "<!DOCTYPE html>"},
        {"", "<html>"},
        {"", "<head>"},
        {"  ", "<meta charset=\"UTF-8\">"},
        {"  ", "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\">"},
        {"", "<style>"},
        {"    ", "body { font-family: Arial, sans-serif; margin: 20px; }"},
        {"    ", "h1 { color: darkblue; text-align: center; }"},
        {"    ", "table { border-collapse: collapse; margin-top: 20px; width: auto; }"},
        {"    ", "th, td { border: 1px solid #999; padding: 8px; text-align: left; }"},
        {"    ", "th { background-color: #f2f2f2; font-weight: bold; }"},
        {"    ", "tr:nth-child(even) { background-color: #f9f9f9; }"},
        {"    ", ".text-right { text-align: right; }"},
        {"    ", ".text-center { text-align: center; }"},
        {"    ", ".text-left { text-align: left; }"},
        {"  ", ".italic { font-style: italic; }"},
        // Printed (the PDF report) on A4, the paper of the mills.
        {"  ", "@page { size: A4; margin: 12mm; }"},
        {"  ", "</style>"},
        {"", "</head>"},
        {"", "<body>"},
    };
    // Written raw so each line keeps its own indent string.
    for (const auto& l : head) page.raw(std::string(l[0]) + l[1] + kEol);

    page.add(2, "<div style=\"border-bottom: 2px solid #ddd; padding-bottom: 10px; margin-bottom: 20px;\">");
    page.add(4, "<table style=\"width: 80%;\">");
    page.add(6, "<tr>");
    page.add(8, "<td style=\"width: 20%; text-right;\">");
    page.add(10, "<h4 style=\"margin: 0;\">" + dataText(t.date) + "</h4>");
    page.add(8, "</td>");
    page.add(8, "<td style=\"width: 60%; text-center;\">");
    page.add(10, "<h4 style=\"margin: 0;\">" + dataText(t.title) + " - " + entityText(t.subtitle) + "</h4>");
    page.add(8, "</td>");
    page.add(8, "<td style=\"width: 20%; text-left\">");
    // The encoded URL is escaped as well, so any '&' in it stays a character reference inside the
    // attribute.
    page.add(4, "<img src=\"" + htmlEscaped(fileUrl(t.logoPath)) + "\" alt=\"Logo\" style=\"height: 80px;\">");
    page.add(8, "</td>");
    page.add(6, "</tr>");
    page.add(4, "</table>");
    page.add(2, "</div>");
}

// The name, the cost line and, after a solve without an optimum, its status.
void costLines(Page& page, const ReportExportTables& t, const HtmlPageText& text) {
    page.heading("\xA7 MIXED FEED: ");
    // The extension is appended to the bare problem name.
    page.value(text.problemName + ".VQD");
    page.heading("\xA7 COST STATUS:");
    page.value(t.GCRPTCOSTLINE);
    // The solution status lines appear only when the solve found no optimum.
    if (!t.optimum) {
        page.heading("\xA7 SOLUTION STATUS:");
        page.value("No Optimal Solution Found.");
    }
    page.heading("\xA7 CURRENT SOLUTION");
}

}  // namespace

// Makes one full pass per table entry, each building a new string, so the work grows with the
// number of entries times the text length.
std::string TURKCETOENTITY(std::string_view text) {
    std::string out(text);
    for (const Entity& e : kEntities) {
        std::string next;
        next.reserve(out.size());
        for (char c : out) {
            // The cast is needed where char is signed; otherwise a byte such as 0xD0 would compare
            // as a negative value and never match.
            if (static_cast<unsigned char>(c) == e.byte)
                next += e.entity;
            else
                next += c;
        }
        out = std::move(next);
    }
    return out;
}

// Works in one pass; every other byte, including the high code-page bytes, is copied unchanged.
std::string htmlEscaped(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&#39;"; break;
            default: out += c;
        }
    }
    return out;
}

std::string fileUrl(const paths::Path& path) {
    std::string p = paths::decodedName(path.native());
    for (char& c : p)
        if (c == '\\') c = '/';
    const QUrl url = QUrl::fromLocalFile(QString::fromUtf8(p.data(), static_cast<qsizetype>(p.size())));
    return url.toEncoded(QUrl::FullyEncoded).toStdString();
}

std::string buildHtmlPage(const ReportExportTables& t, const HtmlPageText& text) {
    struct Parts final : ReportParts {
        Page& page;
        const ReportExportTables& t;
        const HtmlPageText& text;
        Parts(Page& p, const ReportExportTables& tables, const HtmlPageText& x) : page(p), t(tables), text(x) {}
        // The name is qualified because the member costLines would otherwise hide the free
        // function of the same name.
        void costLines() override { reports::costLines(page, t, text); }
        void heading(const std::string& s) override { page.heading(s); }
        void tableTitle(const std::string& s) override { page.tableTitle(s); }
        void table(const ExportTable& header, const ExportTable& data, TableKind kind) override {
            tableBlock(page, header, data, kind);
        }
        void footnote(const std::string& s) override { page.footnote(s); }
    };
    Page page;
    headAndTitle(page, text);
    Parts parts(page, t, text);
    // walkReport alone decides which parts appear and in what order; Parts only forwards each call
    // to the page.
    walkReport(t, parts);
    // Only the full form gets the closing tags, and no CR LF follows them.
    if (!t.GLRPTSUMMARY) page.raw("</body></html>");
    // Moving the buffer out of the local Page avoids copying the whole page.
    return std::move(page.text());
}

HtmlPageText currentPageText(const std::string& title, const std::string& subtitle) {
    HtmlPageText t;
    t.title = title;
    t.subtitle = subtitle;
    const ReportHeading heading = currentHeading();
    t.date = heading.date;
    t.problemName = heading.problemName;
    // The path is built whether or not the picture exists.
    t.logoPath = paths::folders().GCSYSDATADIR / "Logo_In" / "TLogox.png";
    return t;
}

bool RAPORHTMLOLUSTUR(const std::string& title, const std::string& subtitle, const paths::Path& path,
                      std::string* whyOut) {
    const std::string page = buildHtmlPage(reportExportTables(), currentPageText(title, subtitle));
    std::string why;
    // If the folder cannot be made, nothing is written and the failure message follows with its
    // reason.
    bool ok = ensureFolder(path.parent(), &why);
    if (ok) {
        // A page handed an existing file's name replaces it after a pause
        // of a second (the report commands hand only new names); the new
        // page is renamed over the old one, so a failed write leaves the
        // old file whole.
        if (FILEEXISTS(path)) clock::current().sleepMs(1000);
        ok = writeFileAtomically(path, page, &why);
    }
    // whyOut is set only on failure and is otherwise left untouched.
    if (!ok) MESS("The report could not be saved!\r\n\r\n" + paths::shown(path) + "\r\nError: " + why);
    if (!ok && whyOut) *whyOut = why;
    return ok;
}

}  // namespace tarvo::reports
