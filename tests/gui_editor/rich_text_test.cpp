/*
 * Tests the RTF reader and writer and the plain-text file form. A three-paragraph sample is built
 * into a QTextDocument, written to RTF, read back and compared field by field through the Para
 * shape. Hand-made RTF covers the control words the reader knows and the groups it skips, and
 * damaged input must read without crashing. A soffice fixture converts files both ways, so an
 * outside program reads what is written here and its own RTF loads here.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>

#include "platform/gui/qtext.h"
#include "platform/gui/rich_text_io.h"
#include "support/office_profile.h"
#include "support/temp_folders.h"

namespace tarvo::test {
namespace {

// "Ş" and "ı", "ğ", "Ü" of 1254 (0xDE, 0xFD, 0xF0, 0xDC).
const char* const kTurkish = "Ba\xFE" "l\xFDk \xDE" "eker \xF0" "\xDC";

// A paragraph in the terms the tests compare: horizontal alignment, left margin, first-line
// indent, and its runs of formatted text.
struct Para {
    Qt::Alignment align;
    double left;
    double indent;
    // runs: text (1254), bold, italic, underline, colour (invalid for none)
    struct Run {
        std::string text;
        bool bold, italic, underline;
        QColor color;
    };
    std::vector<Run> runs;
};

// A report of three paragraphs: centred heading, indented body with mixed
// runs, a left line with Turkish letters.
std::vector<Para> sample() {
    // The last paragraph ends with braces and a backslash, which the writer has to escape.
    return {
        {Qt::AlignHCenter, 0, 0, {{"REPORT TITLE", true, false, false, QColor()}}},
        {Qt::AlignLeft, 96, 24,
         {{"plain ", false, false, false, QColor()},
          {"bold", true, false, false, QColor()},
          {" italic", false, true, false, QColor()},
          {" under", false, false, true, QColor()},
          {" red", false, false, false, QColor(200, 0, 0)}}},
        {Qt::AlignRight, 0, 0, {{std::string(kTurkish) + " {x}\\y", false, false, false, QColor()}}},
    };
}

// Fills doc with a cursor. The first paragraph reformats the block an empty document already has,
// and each later one inserts a new block, so doc ends with exactly paras.size() blocks.
void build(QTextDocument& doc, const std::vector<Para>& paras) {
    QTextCursor c(&doc);
    bool first = true;
    for (const Para& p : paras) {
        QTextBlockFormat b;
        b.setAlignment(p.align);
        b.setLeftMargin(p.left);
        b.setTextIndent(p.indent);
        if (first)
            c.setBlockFormat(b);
        else
            c.insertBlock(b);
        first = false;
        for (const auto& r : p.runs) {
            QTextCharFormat f;
            // Each run sets weight, italic and underline explicitly so no format carries over from
            // the run before.
            f.setFontWeight(r.bold ? QFont::Bold : QFont::Normal);
            f.setFontItalic(r.italic);
            f.setFontUnderline(r.underline);
            if (r.color.isValid()) f.setForeground(r.color);
            c.insertText(gui::toQ(r.text), f);
        }
    }
}

// What the document holds, in the same terms.
std::vector<Para> read(const QTextDocument& doc) {
    std::vector<Para> out;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        // Alignment is masked to its horizontal part so any vertical flag set by the reader does
        // not spoil the comparison.
        Para p{b.blockFormat().alignment() & Qt::AlignHorizontal_Mask, b.blockFormat().leftMargin(),
               b.blockFormat().textIndent(), {}};
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            QColor c;
            // Colour is taken only when the fragment sets a foreground, so runs without one stay
            // invalid, as in sample().
            if (f.hasProperty(QTextFormat::ForegroundBrush)) c = f.foreground().color();
            // Any weight at or above QFont::Bold counts as bold.
            p.runs.push_back({gui::fromQ(it.fragment().text()), f.fontWeight() >= QFont::Bold, f.fontItalic(),
                              f.fontUnderline(), c});
        }
        out.push_back(p);
    }
    return out;
}

TEST(RichText, AReportSurvivesWritingAndReading) {
    QTextDocument doc;
    build(doc, sample());
    const std::string rtf = gui::writeRtf(doc);
    // The header declares code page 1254, and non-ASCII letters are written as \'hh bytes.
    EXPECT_TRUE(rtf.starts_with("{\\rtf1\\ansi\\ansicpg1254"));
    EXPECT_NE(rtf.find("\\'de"), std::string::npos);  // Ş as a 1254 byte
    QTextDocument back;
    ASSERT_TRUE(gui::readRtf(rtf, back));
    const std::vector<Para> want = sample();
    const std::vector<Para> got = read(back);
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(got[i].align, want[i].align);
        EXPECT_DOUBLE_EQ(got[i].left, want[i].left);
        EXPECT_DOUBLE_EQ(got[i].indent, want[i].indent);
        ASSERT_EQ(got[i].runs.size(), want[i].runs.size());
        for (std::size_t r = 0; r < want[i].runs.size(); ++r) {
            EXPECT_EQ(got[i].runs[r].text, want[i].runs[r].text);
            EXPECT_EQ(got[i].runs[r].bold, want[i].runs[r].bold);
            EXPECT_EQ(got[i].runs[r].italic, want[i].runs[r].italic);
            EXPECT_EQ(got[i].runs[r].underline, want[i].runs[r].underline);
            EXPECT_EQ(got[i].runs[r].color, want[i].runs[r].color);
        }
    }
}

TEST(RichText, TheReaderKnowsTheCommonWordsAndSkipsTheRest) {
    struct Case {
        const char* rtf;
        const char* text;  // UTF-8
    } cases[] = {
        {"{\\rtf1\\ansi a\\par b\\line c\\tab d}", "a\nb\u2028c\td"},
        {"{\\rtf1 \\\\ \\{ \\}}", "\\ { }"},
        {"{\\rtf1\\uc1 x\\u351?y\\u-3908?z}", "x\u015Fy\uF0BCz"},  // the ? stands in for the \u
        {"{\\rtf1\\uc2 \\u287\\'67\\'31!}", "\u011F!"},
        {"{\\rtf1 a{\\*\\unknown hidden {nested}}b{\\stylesheet{\\s0 Normal;}}c}", "abc"},
        {"{\\rtf1{\\fonttbl{\\f0\\fnil Arial;}}{\\colortbl;\\red1\\green2\\blue3;}{\\info{\\title T}}x\\foo12 y}", "xy"},
        {"{\\rtf1 \\'fe\\'dd\\'f0}", "\u015F\u0130\u011F"},
        {"{\\rtf1 pict{\\pict\\bin4 {}}x}after}", "pictafter"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rtf);
        QTextDocument doc;
        ASSERT_TRUE(gui::readRtf(c.rtf, doc));
        // toRawText keeps U+2028 and tabs, and only paragraph separators are turned into newlines
        // to match the expected text.
        EXPECT_EQ(doc.toRawText().replace(QChar::ParagraphSeparator, '\n'), QString::fromUtf8(c.text));
    }
    QTextDocument doc;
    // Input without an RTF header is refused and leaves the document empty.
    EXPECT_FALSE(gui::readRtf("plain text", doc));
    EXPECT_TRUE(doc.isEmpty());
}

TEST(RichText, DamagedFilesNeverCrashTheReader) {
    QTextDocument whole;
    build(whole, sample());
    const std::string rtf = gui::writeRtf(whole);
    // Every truncation of a good file reads without harm.
    for (std::size_t n = 5; n < rtf.size(); n += 3) {
        QTextDocument doc;
        gui::readRtf(rtf.substr(0, n), doc);
    }
    // Deep nesting: the text beyond the limit is dropped, the rest kept.
    const std::string deep = "{\\rtf1 top" + std::string(200000, '{') + "deep" + std::string(200000, '}') + " end}";
    QTextDocument doc;
    ASSERT_TRUE(gui::readRtf(deep, doc));
    EXPECT_EQ(doc.toPlainText(), "top end");
    // Unbalanced closing groups, a lone backslash at the end, huge numbers.
    for (const char* bad : {"{\\rtf1 a}}}}} b", "{\\rtf1 x\\", "{\\rtf1 \\fs99999999999999 \\u99999999999 \\'z",
                            "{\\rtf1 {\\*", "{\\rtf1 \\bin999999999 x"}) {
        QTextDocument d;
        EXPECT_TRUE(gui::readRtf(bad, d)) << bad;
    }
}

TEST(RichText, PlainTextFilesAreWindows1254WithCrLf) {
    // Reading turns CRLF, a lone CR and LF each into one newline and keeps the form feed. Writing
    // turns every newline into CRLF, so "second\rthird" comes back as "second\r\nthird".
    const std::string bytes = std::string("line ") + kTurkish + "\r\nsecond\rthird\n\fpage\r\n";
    const QString text = gui::plainTextFromFile(bytes);
    EXPECT_EQ(text, gui::toQ(std::string("line ") + kTurkish) + "\nsecond\nthird\n\fpage\n");
    EXPECT_EQ(gui::plainTextToFile(text),
              std::string("line ") + kTurkish + "\r\nsecond\r\nthird\r\n\fpage\r\n");
}

// --- LibreOffice as an independent reader and writer ------------------------

class LibreOffice : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }
    // Converts `file` to `format` in the temporary folder; the output path.
    QString convert(const QString& file, const QString& format, const QString& outExt) {
        QProcess p;
        // A fresh profile folder is made at the first conversion and passed as UserInstallation,
        // so soffice runs on its own settings.
        if (profile_.isEmpty()) profile_ = QString::fromStdString(freshOfficeProfile(gui::pathFromQ(path("profile"))));
        // --headless and --norestore keep soffice from opening windows or recovery prompts. The
        // output lands in dir_/out under the input's base name with the new extension.
        p.start("soffice", {"-env:UserInstallation=" + profile_, "--headless", "--norestore", "--convert-to",
                            format, "--outdir", dir_.filePath("out"), file});
        EXPECT_TRUE(p.waitForFinished(180000)) << "soffice did not finish";
        const QString out = dir_.filePath("out/" + QFileInfo(file).completeBaseName() + "." + outExt);
        EXPECT_TRUE(QFileInfo::exists(out)) << p.readAllStandardError().toStdString();
        return out;
    }
    QString path(const QString& name) const { return dir_.filePath(name); }

    QTemporaryDir dir_;
    QString profile_;  // made at the first conversion, kept for the second
};

TEST_F(LibreOffice, OpensAFileWrittenHereWithItsTextBoldCentringAndIndent) {
    QTextDocument doc;
    build(doc, sample());
    ASSERT_TRUE(writeFile(gui::pathFromQ(path("report.rtf")), gui::writeRtf(doc)));

    // The UTF-8 text filter may add a byte-order mark and CRs, and both are removed before
    // comparing.
    const QString txt = convert(path("report.rtf"), "txt:Text (encoded):UTF8", "txt");
    QString got = QString::fromStdString(readFile(gui::pathFromQ(txt)));
    got.remove(QChar(0xFEFF)).remove('\r');
    EXPECT_EQ(got.trimmed(), gui::toQ(std::string("REPORT TITLE\nplain bold italic under red\n") + kTurkish +
                                      " {x}\\y"));

    const QString html = QString::fromStdString(readFile(gui::pathFromQ(convert(path("report.rtf"), "html", "html"))));
    // The patterns allow any attributes and wrapping tags. The 96 left margin of the body
    // paragraph must come out as exactly "margin-left: 1in".
    EXPECT_TRUE(html.contains(QRegularExpression("<p[^>]*align=\"center\"[^>]*>\\s*(<[^>]*>\\s*)*<b>REPORT\\s+TITLE")))
        << html.toStdString();
    EXPECT_TRUE(html.contains(QRegularExpression("<b>bold</b>")));
    EXPECT_TRUE(html.contains(QRegularExpression("margin-left: 1in"))) << html.toStdString();
    EXPECT_TRUE(html.contains(QRegularExpression("<p[^>]*align=\"right\"")));
}

TEST_F(LibreOffice, AFileItWritesLoadsHereWithItsText) {
    // LibreOffice's own RTF of a small document: its tables, style sheet and
    // starred groups around the text.
    QTextDocument doc;
    build(doc, sample());
    ASSERT_TRUE(writeFile(gui::pathFromQ(path("source.rtf")), gui::writeRtf(doc)));
    QDir().mkpath(path("odt"));
    // Going through odt makes the final RTF soffice's own writing rather than a copy of the file
    // written here, and the rename keeps its output named theirs.rtf.
    const QString odt = convert(path("source.rtf"), "odt", "odt");
    QFile::rename(odt, path("odt/theirs.odt"));
    const QString rtf = convert(path("odt/theirs.odt"), "rtf", "rtf");
    const std::string theirs = readFile(gui::pathFromQ(rtf));
    ASSERT_TRUE(theirs.starts_with("{\\rtf1"));

    QTextDocument back;
    ASSERT_TRUE(gui::readRtf(theirs, back));
    EXPECT_EQ(gui::fromQ(back.toPlainText()),
              std::string("REPORT TITLE\nplain bold italic under red\n") + kTurkish + " {x}\\y");
    const std::vector<Para> got = read(back);
    // Beyond the text, only the block count, the centred bold title and the 96 left margin are
    // checked.
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].align, Qt::AlignHCenter);
    EXPECT_TRUE(got[0].runs.at(0).bold);
    EXPECT_DOUBLE_EQ(got[1].left, 96.0);
}

}  // namespace
}  // namespace tarvo::test
