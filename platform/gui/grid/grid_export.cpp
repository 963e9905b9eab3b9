// Writing a grid to a file that a spreadsheet opens.
#include <QSaveFile>

#include "platform/gui/grid/grid.h"
#include "platform/gui/qtext.h"

namespace tarvo::gui {

namespace {

// Escapes only the four characters that HTML treats specially. Other bytes pass through unchanged,
// so multibyte UTF-8 letters survive, since none of their bytes equals these ASCII signs.
std::string html(const std::string& utf8) {
    std::string out;
    for (char ch : utf8) {
        switch (ch) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out.push_back(ch);
        }
    }
    return out;
}

// Drops every carriage return, so "Qty\r\nSold" becomes "Qty\nSold". A lone '\r' simply vanishes
// and its two lines join.
std::string captionLines(const std::string& caption) {
    std::string s;
    for (size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] == '\r') continue;
        s.push_back(caption[i]);
    }
    return s;
}

std::string utf8(const std::string& cp1254) { return text::cp1254ToUtf8(cp1254); }

// The text of one cell as a spreadsheet should hold it.
std::string cellText(const Grid& g, int rec, int pos) {
    const Grid::CellLook look = g.cellLook(rec, pos);
    // A check-box cell exports as "X" when checked and as empty text otherwise, whatever the cell
    // would display.
    if (look.checked) return *look.checked ? "X" : "";
    return look.text;
}

// Whether a text is a plain number ("-12.500"): spreadsheets get its value
// besides the text, so that the locale's decimal sign does not matter.
bool plainNumber(const std::string& t) {
    // A leading minus is skipped and at most one point is allowed. "-12.5" and "12." pass; "-",
    // "." and "1.2.3" fail because they have no digit or a second point.
    size_t i = (!t.empty() && t[0] == '-') ? 1 : 0;
    bool digits = false, point = false;
    for (; i < t.size(); ++i) {
        if (t[i] >= '0' && t[i] <= '9') digits = true;
        else if (t[i] == '.' && !point) point = true;
        else return false;
    }
    return digits;
}

// QSaveFile replaces the target only on commit(), so a failed or short write leaves any earlier
// file untouched.
bool save(const paths::Path& path, const std::string& bytes) {
    QSaveFile f(QString::fromStdString(path.native()));
    if (!f.open(QIODevice::WriteOnly)) return false;
    if (f.write(bytes.data(), static_cast<qint64>(bytes.size())) != static_cast<qint64>(bytes.size())) {
        f.cancelWriting();
        return false;
    }
    return f.commit();
}

}  // namespace

bool Grid::exportSpreadsheet(const paths::Path& path) const {
    // Without a server there are no rows to export, so nothing is written and the export reports
    // failure.
    if (!server_) return false;
    std::string out;
    // The Excel namespace lets spreadsheets read the x:num attributes written for number cells
    // below.
    out += "<html xmlns:x=\"urn:schemas-microsoft-com:office:excel\">\r\n<head>\r\n"
           "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">\r\n</head>\r\n<body>\r\n"
           "<table border=\"1\">\r\n<tr>";
    for (int c = 1; c <= columnCount(); ++c) {
        std::string cap = html(utf8(captionLines(column(c)->caption)));
        std::string withBreaks;
        // The newlines are turned into <br> only after escaping, so the tag itself is not escaped.
        for (char ch : cap) {
            if (ch == '\n') withBreaks += "<br>";
            else withBreaks.push_back(ch);
        }
        out += "<th>" + withBreaks + "</th>";
    }
    out += "</tr>\r\n";
    // Rows are written in the server's order, so the file follows the grid's current row order.
    for (int rec : server_->order()) {
        out += "<tr>";
        for (int c = 1; c <= columnCount(); ++c) {
            const GridColumn* col = column(c);
            const std::string text = cellText(*this, rec, c);
            out += "<td";
            if (col->alignment & Qt::AlignRight) out += " align=\"right\"";
            // The value goes into the attribute without escaping; plainNumber admits only digits,
            // '-' and '.', so no quote can appear in it.
            if (plainNumber(text)) out += " x:num=\"" + text + "\"";
            out += ">" + html(utf8(text)) + "</td>";
        }
        out += "</tr>\r\n";
    }
    bool anyFooter = false;
    for (int c = 1; c <= columnCount(); ++c) anyFooter = anyFooter || !column(c)->footer.empty();
    // The footer row is written only when at least one column has footer text and the footer band
    // has height.
    if (anyFooter && footerHeight_ > 0) {
        out += "<tr>";
        for (int c = 1; c <= columnCount(); ++c)
            out += "<td align=\"right\"><b>" + html(utf8(column(c)->footer)) + "</b></td>";
        out += "</tr>\r\n";
    }
    out += "</table>\r\n</body>\r\n</html>\r\n";
    return save(path, out);
}

bool Grid::exportCsv(const paths::Path& path, char sep) const {
    if (!server_) return false;
    auto field = [sep](const std::string& cp) {
        std::string v = utf8(cp);
        // A field is quoted when it holds the separator, a quote or a line break. Inner quotes are
        // doubled, so a"b is written as "a""b".
        const bool quote = v.find_first_of(std::string{sep, '"', '\n', '\r'}) != std::string::npos;
        if (!quote) return v;
        std::string q = "\"";
        for (char ch : v) {
            if (ch == '"') q += "\"\"";
            else q.push_back(ch);
        }
        return q + "\"";
    };
    std::string out = "\xEF\xBB\xBF";  // UTF-8 mark, so that spreadsheets read the letters right
    for (int c = 1; c <= columnCount(); ++c) {
        if (c > 1) out.push_back(sep);
        std::string cap = captionLines(column(c)->caption);
        // Caption line breaks become spaces so the header stays one CSV record; the result is then
        // trimmed.
        for (char& ch : cap)
            if (ch == '\n') ch = ' ';
        out += field(ArrayServer::trimmed(cap));
    }
    out += "\r\n";
    for (int rec : server_->order()) {
        for (int c = 1; c <= columnCount(); ++c) {
            if (c > 1) out.push_back(sep);
            out += field(cellText(*this, rec, c));
        }
        out += "\r\n";
    }
    return save(path, out);
}

}  // namespace tarvo::gui
