// The RTF writer and the plain-text form of a document.
#include <QFont>
#include <QTextBlock>
#include <QTextFragment>
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/gui/rich_text_io.h"
#include "platform/text/codec.h"

namespace tarvo::gui {

namespace {

// Rounded to the nearest twip: 20 pixels give 300.
int twips(double pixels) { return static_cast<int>(std::lround(pixels * kTwipsPerPixel)); }

// Index of `value` in `list`, appended when missing.
template <class T>
int indexOf(std::vector<T>& list, const T& value) {
    // A linear search keeps the first index a value got, so equal fonts or colours share one table
    // entry.
    auto it = std::find(list.begin(), list.end(), value);
    if (it != list.end()) return static_cast<int>(it - list.begin());
    list.push_back(value);
    return static_cast<int>(list.size()) - 1;
}

void appendEscaped(std::string& out, const QString& s) {
    for (QChar ch : s) {
        const char16_t u = ch.unicode();
        // Braces and backslash are escaped, so a reader takes them as text and not as structure.
        if (u == '\\' || u == '{' || u == '}') {
            out += '\\';
            out += static_cast<char>(u);
        } else if (u == '\t') {
            out += "\\tab ";
        } else if (u == QChar::LineSeparator || u == '\n') {
            // LineSeparator and '\n' are both written as \line, which the reader turns back into
            // LineSeparator.
            out += "\\line ";
        } else if (u == QChar::ParagraphSeparator) {
            out += "\\par ";
        } else if (u >= 0x20 && u < 0x80) {
            out += static_cast<char>(u);
        } else {
            const unsigned char b = text::unicodeToCp1254(u, 0);
            // \'xx is written only when 1254 has a byte for the character and that byte maps back
            // to the same character; a result of 0 counts as no byte.
            if (b != 0 && text::cp1254ToUnicode(b) == u) {
                static const char* const hex = "0123456789abcdef";
                out += "\\'";
                out += hex[b >> 4];
                out += hex[b & 15];
            } else {
                // Readers that know \u take the code, the others the '?'.
                out += "\\u" + std::to_string(static_cast<int16_t>(u)) + "?";
            }
        }
    }
}

std::string fontName(const QString& family) {
    std::string out;
    appendEscaped(out, family);
    return out;
}

}  // namespace

std::string writeRtf(const QTextDocument& doc) {
    const QFont base = doc.defaultFont();
    // f0 is the document's default family, which the header's \deff0 names.
    std::vector<QString> fonts{base.family()};
    std::vector<QColor> colors;  // \cf1 is colors[0]
    std::string body;

    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        const QTextBlockFormat bf = block.blockFormat();
        body += "\\pard";
        // Only the horizontal bits are kept, and centre is tested first; any other value,
        // including no alignment, is written as \ql.
        const Qt::Alignment a = bf.alignment() & Qt::AlignHorizontal_Mask;
        if (a & Qt::AlignHCenter)
            body += "\\qc";
        else if (a & Qt::AlignRight)
            body += "\\qr";
        else if (a & Qt::AlignJustify)
            body += "\\qj";
        else
            body += "\\ql";
        body += "\\li" + std::to_string(twips(bf.leftMargin()));
        body += "\\ri" + std::to_string(twips(bf.rightMargin()));
        body += "\\fi" + std::to_string(twips(bf.textIndent()));
        body += ' ';
        // Each fragment becomes its own group that starts with \plain, so each run states its
        // whole format and nothing carries over from the run before.
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment frag = it.fragment();
            if (!frag.isValid()) continue;
            const QTextCharFormat cf = frag.charFormat();
            // resolve fills in the properties the fragment leaves unset from the document's
            // default font.
            const QFont f = cf.font().resolve(base);
            double points = f.pointSizeF();
            // A size set in pixels is turned into points at 96 per inch, so 16 pixels give 12
            // points; with neither size set, 12 points is used.
            if (points <= 0) points = f.pixelSize() * 72.0 / 96.0;
            if (points <= 0) points = 12;
            body += "{\\plain\\f" + std::to_string(indexOf(fonts, f.family()));
            // \fs takes half-points, so 10.5 points are written as 21.
            body += "\\fs" + std::to_string(static_cast<int>(std::lround(points * 2)));
            if (f.bold()) body += "\\b";
            if (f.italic()) body += "\\i";
            if (f.underline()) body += "\\ul";
            // A colour is written only when the fragment sets a brush; without one the reader
            // keeps the default colour.
            if (cf.hasProperty(QTextFormat::ForegroundBrush) && cf.foreground().style() != Qt::NoBrush) {
                const QColor c = cf.foreground().color();
                body += "\\cf" + std::to_string(indexOf(colors, c) + 1);
            }
            body += ' ';
            appendEscaped(body, frag.text());
            body += '}';
        }
        // Together with the \par after the loop, each block, the last one included, ends with
        // exactly one \par, so the reader gets back as many paragraphs as there were blocks.
        if (block.next().isValid()) body += "\\par\n";
    }
    body += "\\par\n";

    // The header is built after the body, because the font and colour tables are complete only
    // once every fragment has been seen.
    std::string out = "{\\rtf1\\ansi\\ansicpg1254\\deff0\n{\\fonttbl";
    for (std::size_t i = 0; i < fonts.size(); ++i)
        out += "{\\f" + std::to_string(i) + "\\fnil\\fcharset162 " + fontName(fonts[i]) + ";}";
    // The leading ';' is the empty entry 0, which keeps \cf0 as the default colour.
    out += "}\n{\\colortbl;";
    for (const QColor& c : colors)
        out += "\\red" + std::to_string(c.red()) + "\\green" + std::to_string(c.green()) + "\\blue" +
               std::to_string(c.blue()) + ";";
    out += "}\n";
    out += body;
    out += "}\n";
    return out;
}

std::string plainTextToFile(const QString& text) {
    QString t = text;
    // Both separators become '\n' before the conversion, so each of them ends up as CR LF.
    t.replace(QChar::LineSeparator, QChar('\n'));
    t.replace(QChar::ParagraphSeparator, QChar('\n'));
    const std::string bytes = text::utf8ToCp1254(t.toStdString());
    std::string out;
    // The reserve leaves room for about one added CR per 50 bytes.
    out.reserve(bytes.size() + bytes.size() / 50);
    for (char c : bytes) {
        // Each '\n' byte gets a CR before it: "a\nb" becomes "a\r\nb".
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

}  // namespace tarvo::gui
