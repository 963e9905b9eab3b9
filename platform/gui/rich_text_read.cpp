// The RTF reader: one pass over the bytes with an explicit group stack, so
// a deeply nested or truncated file costs no recursion and cannot crash.
#include <QFont>
#include <QTextBlock>
#include <QTextCursor>
#include <cctype>
#include <map>
#include <vector>

#include "platform/gui/rich_text_io.h"
#include "platform/text/codec.h"

namespace tarvo::gui {

namespace {

// What a group inherits and changes: the character and paragraph state and
// where its text goes.
struct GroupState {
    // Where a group's characters go: into runs for Text, nowhere for Skip, into font names for
    // FontTable, and for ColorTable only ';' counts, closing a colour entry.
    enum class Dest { Text, Skip, FontTable, ColorTable };
    Dest dest = Dest::Text;
    int font = 0;
    // Size in half-points, as \fs gives it: 24 is 12 points.
    int halfPoints = 24;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    int color = 0;
    int unicodeSkip = 1;
    Qt::Alignment align = Qt::AlignLeft;
    // Indents are kept in twips, as \li, \ri and \fi give them, and turned into pixels only in
    // endParagraph.
    int leftTwips = 0;
    int rightTwips = 0;
    int firstTwips = 0;
};

struct Run {
    QString text;
    QTextCharFormat format;
};

struct Paragraph {
    QTextBlockFormat format;
    std::vector<Run> runs;
};

// The reader keeps a reference to the bytes, so they must outlive run.
class Reader {
public:
    explicit Reader(const std::string& bytes) : in_(bytes) {}

    void run(QTextDocument& doc) {
        // This bottom state stays for the whole pass, because closeGroup never pops it; a stray
        // '}' cannot empty the stack, and state() always has an entry.
        stack_.push_back(GroupState{});
        while (pos_ < in_.size()) {
            const unsigned char c = static_cast<unsigned char>(in_[pos_]);
            if (c == '{') {
                ++pos_;
                openGroup();
            } else if (c == '}') {
                ++pos_;
                closeGroup();
            } else if (c == '\\') {
                ++pos_;
                control();
            } else {
                ++pos_;
                // Raw CR and LF only lay out the file; line breaks come from \par and the like.
                if (c == '\r' || c == '\n') continue;
                text(QChar(text::cp1254ToUnicode(c)));
            }
        }
        // A last paragraph without a closing \par is kept only if it has text; after a final \par,
        // current_ is empty and no empty paragraph is added.
        if (!current_.runs.empty()) endParagraph();
        build(doc);
    }

private:
    GroupState& state() { return stack_.back(); }
    bool skipping() const { return deepSkip_ > 0 || stack_.back().dest != GroupState::Dest::Text; }

    void openGroup() {
        // Past kMaxRtfDepth, or inside a group already dropped, only a counter rises; no state is
        // copied. Braces are matched by the counter, so the dropped group's own '}' ends the drop.
        if (deepSkip_ > 0 || static_cast<int>(stack_.size()) >= kMaxRtfDepth) {
            ++deepSkip_;
            return;
        }
        // The new group starts as a copy of its parent, so its '}' undoes every property the group
        // changed.
        stack_.push_back(stack_.back());
        pendingSkip_ = 0;
        // "{\*" marks a destination a reader may ignore.
        if (in_.compare(pos_, 2, "\\*") == 0) {
            pos_ += 2;
            state().dest = GroupState::Dest::Skip;
        }
    }

    void closeGroup() {
        if (deepSkip_ > 0) {
            --deepSkip_;
            return;
        }
        // A font entry that lacks its ';' still ends at its group's '}'.
        if (state().dest == GroupState::Dest::FontTable) finishFontEntry();
        if (stack_.size() > 1) stack_.pop_back();
    }

    void control() {
        if (pos_ >= in_.size()) return;
        const unsigned char c = static_cast<unsigned char>(in_[pos_]);
        if (!std::isalpha(c)) {
            ++pos_;
            switch (c) {
            // Escaped braces and backslash are literal characters of the text.
            case '\\': case '{': case '}': text(QChar(c)); break;
            case '~': text(QChar(0x00A0)); break;
            case '_': text(QChar('-')); break;
            case '\'': hexByte(); break;
            // A backslash before a raw line end is read as \par.
            case '\r': case '\n': word("par", false, 0); break;
            default: break;  // \- \| \: and the like carry no text here
            }
            return;
        }
        std::string name;
        while (pos_ < in_.size() && std::isalpha(static_cast<unsigned char>(in_[pos_])) && name.size() < 32)
            name += in_[pos_++];
        bool has = false;
        bool negative = false;
        long value = 0;
        if (pos_ < in_.size() && in_[pos_] == '-') {
            negative = true;
            ++pos_;
        }
        while (pos_ < in_.size() && std::isdigit(static_cast<unsigned char>(in_[pos_]))) {
            has = true;
            // Digits past the cap are consumed but no longer added, so the value fits an int:
            // eleven 9s give 999999999.
            if (value < 100000000) value = value * 10 + (in_[pos_] - '0');
            ++pos_;
        }
        if (negative) value = -value;
        // One space after a control word is its delimiter, not text.
        if (pos_ < in_.size() && in_[pos_] == ' ') ++pos_;
        word(name, has, static_cast<int>(value));
    }

    void hexByte() {
        int v = 0;
        int digits = 0;
        // Up to two hex digits are read: "\'e" alone gives byte 14, and "\'" with no hex digit
        // adds nothing.
        while (digits < 2 && pos_ < in_.size() && std::isxdigit(static_cast<unsigned char>(in_[pos_]))) {
            const char h = static_cast<char>(std::tolower(static_cast<unsigned char>(in_[pos_++])));
            v = v * 16 + (h <= '9' ? h - '0' : h - 'a' + 10);
            ++digits;
        }
        if (digits == 0) return;
        text(QChar(text::cp1254ToUnicode(static_cast<unsigned char>(v))));
    }

    // A character of text; the characters that stand in for a \u are dropped.
    void text(QChar ch) {
        if (pendingSkip_ > 0) {
            --pendingSkip_;
            return;
        }
        if (deepSkip_ > 0) return;
        switch (state().dest) {
        case GroupState::Dest::Text: break;
        case GroupState::Dest::FontTable:
            // In the font table, ';' ends an entry and every other character adds to the font
            // name.
            if (ch == ';')
                finishFontEntry();
            else
                fontName_ += ch;
            return;
        case GroupState::Dest::ColorTable:
            if (ch == ';') {
                // A ';' with no colour words before it gives an invalid colour. In
                // "{\colortbl;\red255\green0\blue0;}" index 0 is invalid, so \cf1 is red and \cf0
                // the default.
                colors_.push_back(colorSet_ ? QColor(red_, green_, blue_) : QColor());
                red_ = green_ = blue_ = 0;
                colorSet_ = false;
            }
            return;
        case GroupState::Dest::Skip: return;
        }
        QTextCharFormat f = charFormat();
        // Consecutive characters of equal format join one run, so a paragraph in one format is a
        // single run.
        if (!current_.runs.empty() && current_.runs.back().format == f)
            current_.runs.back().text += ch;
        else
            current_.runs.push_back({QString(ch), f});
    }

    void finishFontEntry() {
        const QString name = fontName_.trimmed();
        // The name is trimmed; an empty name sets nothing, and a later entry with the same index
        // replaces an earlier one.
        if (!name.isEmpty()) fonts_[fontIndex_] = name;
        fontName_.clear();
    }

    void word(const std::string& w, bool has, int v) {
        GroupState& s = state();
        // A control word counts as one of the characters that follow a \u.
        if (pendingSkip_ > 0 && w != "u") {
            --pendingSkip_;
            return;
        }
        if (deepSkip_ > 0) return;
        // The destination is set on the group's own state, so it ends at that group's '}'.
        if (w == "fonttbl") { s.dest = GroupState::Dest::FontTable; return; }
        if (w == "colortbl") { s.dest = GroupState::Dest::ColorTable; return; }
        static const char* const skipped[] = {"stylesheet", "info", "header", "footer", "headerl",
                                              "headerr", "headerf", "footerl", "footerr", "footerf",
                                              "pict", "object", "listtable", "listoverridetable",
                                              "revtbl", "rsidtbl", "xmlnstbl", "filetbl", "author",
                                              "operator", "title", "subject", "comment"};
        for (const char* k : skipped)
            if (w == k) { s.dest = GroupState::Dest::Skip; return; }
        // \binN skips N raw bytes, stopping at the end of the input; a negative N skips nothing.
        if (w == "bin" && has) {
            pos_ = std::min(in_.size(), pos_ + static_cast<std::size_t>(std::max(0, v)));
            return;
        }
        // Inside the font table only \fN matters: it ends the previous entry and starts index N.
        if (s.dest == GroupState::Dest::FontTable) {
            if (w == "f" && has) { finishFontEntry(); fontIndex_ = v; }
            return;
        }
        if (s.dest == GroupState::Dest::ColorTable) {
            if (w == "red") { red_ = std::clamp(v, 0, 255); colorSet_ = true; }
            if (w == "green") { green_ = std::clamp(v, 0, 255); colorSet_ = true; }
            if (w == "blue") { blue_ = std::clamp(v, 0, 255); colorSet_ = true; }
            return;
        }
        // \deffN also sets the current font, and \plain returns to it later.
        if (w == "deff" && has) { defaultFont_ = v; s.font = v; return; }
        if (w == "plain") {
            s.font = defaultFont_; s.halfPoints = 24; s.bold = s.italic = s.underline = false; s.color = 0;
            return;
        }
        if (w == "f" && has) { s.font = v; return; }
        // Sizes are clamped to 2 to 3276 half-points, that is 1 to 1638 points.
        if (w == "fs" && has) { s.halfPoints = std::clamp(v, 2, 3276); return; }
        if (w == "b") { s.bold = !has || v != 0; return; }
        if (w == "i") { s.italic = !has || v != 0; return; }
        if (w == "ul") { s.underline = !has || v != 0; return; }
        if (w == "ulnone") { s.underline = false; return; }
        if (w == "cf" && has) { s.color = v; return; }
        if (w == "uc" && has) { s.unicodeSkip = std::clamp(v, 0, 10); return; }
        if (w == "u" && has) {
            const int code = v < 0 ? v + 65536 : v;
            text(QChar(static_cast<char16_t>(code & 0xFFFF)));
            // The count is set after the character is added, so the character itself is not
            // dropped.
            pendingSkip_ = s.unicodeSkip;
            return;
        }
        if (w == "pard") {
            // \pard resets only the paragraph properties; the character properties stay.
            s.align = Qt::AlignLeft; s.leftTwips = s.rightTwips = s.firstTwips = 0;
            return;
        }
        if (w == "ql") { s.align = Qt::AlignLeft; return; }
        if (w == "qc") { s.align = Qt::AlignHCenter; return; }
        if (w == "qr") { s.align = Qt::AlignRight; return; }
        if (w == "qj") { s.align = Qt::AlignJustify; return; }
        if (w == "li" && has) { s.leftTwips = v; return; }
        if (w == "ri" && has) { s.rightTwips = v; return; }
        if (w == "fi" && has) { s.firstTwips = v; return; }
        // Words that make text do nothing outside a Text destination, such as a \par inside a
        // skipped group.
        if (s.dest != GroupState::Dest::Text) return;
        // \row ends a paragraph and \cell gives a tab, so a table reads as tab-separated lines.
        if (w == "par" || w == "row") { endParagraph(); return; }
        if (w == "line") { text(QChar(QChar::LineSeparator)); return; }
        if (w == "tab" || w == "cell") { text(QChar('\t')); return; }
        if (w == "emdash") { text(QChar(0x2014)); return; }
        if (w == "endash") { text(QChar(0x2013)); return; }
        if (w == "lquote") { text(QChar(0x2018)); return; }
        if (w == "rquote") { text(QChar(0x2019)); return; }
        if (w == "ldblquote") { text(QChar(0x201C)); return; }
        if (w == "rdblquote") { text(QChar(0x201D)); return; }
        if (w == "bullet") { text(QChar(0x2022)); return; }
    }

    void endParagraph() {
        // The paragraph's format is the state at its \par, so a \qc anywhere before the \par
        // centres the whole paragraph; \li300 gives a 20-pixel left margin.
        const GroupState& s = state();
        QTextBlockFormat b;
        b.setAlignment(s.align);
        b.setLeftMargin(s.leftTwips / kTwipsPerPixel);
        b.setRightMargin(s.rightTwips / kTwipsPerPixel);
        b.setTextIndent(s.firstTwips / kTwipsPerPixel);
        current_.format = b;
        paragraphs_.push_back(current_);
        current_ = Paragraph{};
    }

    QTextCharFormat charFormat() const {
        const GroupState& s = stack_.back();
        QTextCharFormat f;
        auto font = fonts_.find(s.font);
        // A font index missing from the table leaves the family unset, so the document's default
        // applies.
        if (font != fonts_.end()) f.setFontFamilies({font->second});
        f.setFontPointSize(s.halfPoints / 2.0);
        f.setFontWeight(s.bold ? QFont::Bold : QFont::Normal);
        f.setFontItalic(s.italic);
        f.setFontUnderline(s.underline);
        // \cf0 and indexes outside the table leave the default colour.
        if (s.color > 0 && s.color < static_cast<int>(colors_.size()) && colors_[s.color].isValid())
            f.setForeground(colors_[s.color]);
        return f;
    }

    void build(QTextDocument& doc) {
        // clear leaves one empty block; the first paragraph takes it over through setBlockFormat,
        // and each later paragraph gets insertBlock, so N paragraphs make N blocks.
        doc.clear();
        QTextCursor cursor(&doc);
        bool first = true;
        for (const Paragraph& p : paragraphs_) {
            if (first)
                cursor.setBlockFormat(p.format);
            else
                cursor.insertBlock(p.format);
            first = false;
            for (const Run& r : p.runs) cursor.insertText(r.text, r.format);
        }
    }

    const std::string& in_;
    std::size_t pos_ = 0;
    std::vector<GroupState> stack_;
    // The number of groups open past the depth limit, or inside such a group.
    int deepSkip_ = 0;
    int pendingSkip_ = 0;
    int defaultFont_ = 0;
    std::map<int, QString> fonts_;
    int fontIndex_ = 0;
    QString fontName_;
    std::vector<QColor> colors_;
    int red_ = 0, green_ = 0, blue_ = 0;
    bool colorSet_ = false;
    Paragraph current_;
    std::vector<Paragraph> paragraphs_;
};

}  // namespace

bool readRtf(const std::string& bytes, QTextDocument& doc) {
    // Input shorter than five bytes fails the compare too, and it also empties the document.
    if (bytes.compare(0, 5, "{\\rtf") != 0) {
        doc.clear();
        return false;
    }
    Reader(bytes).run(doc);
    return true;
}

QString plainTextFromFile(const std::string& bytes) {
    std::string lines;
    lines.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // CR LF and a lone CR each become one '\n': "a\r\r\nb" gives "a\n\nb". A lone LF is copied
        // and also ends a line.
        if (bytes[i] == '\r') {
            lines += '\n';
            if (i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
        } else {
            lines += bytes[i];
        }
    }
    // Bytes are converted to UTF-8 only after the line ends are joined.
    return QString::fromStdString(text::cp1254ToUtf8(lines));
}

}  // namespace tarvo::gui
