#include <QLineEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QTextCursor>

#include "editor_fixture.h"
#include "shell/margin_dialog.h"
#include "shell/pad_geometry.h"
#include "shell/report_font_dialog.h"
#include <QFontDialog>
#include <QFontInfo>

namespace tarvo::test {
namespace {

TEST(PadGeometry, TheRulerMarksInchesAndHalfInchesInsideTheStrip) {
    const shell::RulerMarks m = shell::rulerMarks(500);
    std::vector<std::pair<int, std::string>> numbers, bars;
    for (const auto& n : m.numbers) numbers.emplace_back(n.x, n.text);
    for (const auto& b : m.bars) bars.emplace_back(b.x, b.text);
    EXPECT_EQ(numbers, (std::vector<std::pair<int, std::string>>{
                           {96, "1"}, {192, "2"}, {288, "3"}, {384, "4"}, {480, "5"}}));
    // A sixth bar would stand at 528.
    EXPECT_EQ(bars, (std::vector<std::pair<int, std::string>>{
                        {48, "|"}, {144, "|"}, {240, "|"}, {336, "|"}, {432, "|"}}));
    EXPECT_TRUE(shell::rulerMarks(48).numbers.empty());
    EXPECT_EQ(shell::rulerMarks(49).numbers.size(), 1u);
    EXPECT_EQ(shell::pageWidthPixels(96), 1134);
}

TEST(PadGeometry, MarginsBecomeIndentsInTwips) {
    struct Case {
        int left;
        int right;
        int leftTwips;
        int rightTwips;
    } cases[] = {
        {1, 7, 1440, 4320},
        {0, 10, 0, 0},
        {2, 8, 2880, 2880},
        {0, 12, 0, -2880},  // no range test
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.left) + " / " + std::to_string(c.right));
        const shell::Indents i = shell::marginIndents(c.left, c.right);
        EXPECT_EQ(i.leftTwips, c.leftTwips);
        EXPECT_EQ(i.rightTwips, c.rightTwips);
    }
}

// A margin is a number of whole inches: a fraction would be dropped, and the
// margin set would be another than the one typed.
TEST(PadGeometry, AMarginIsWholeInchesOrNothing) {
    const std::pair<const char*, std::optional<int>> cases[] = {
        {"2", 2}, {"2.0", 2}, {"2,00", 2}, {"0", 0}, {"", 0}, {"2000", 2000},
        {"2.9", std::nullopt}, {"8,5", std::nullopt}, {"0.25", std::nullopt},
        {"99999999999", std::nullopt},  // beyond any page; its twips overflow
    };
    for (const auto& [number, inches] : cases) EXPECT_EQ(shell::marginInches(number), inches) << number;
}

// Ok on the dialog as the user presses it; the dialog's result.
int pressOk(MARGINDIALOG& d) {
    d.findChild<QPushButton*>("PBOK")->click();
    return d.result();
}

TEST_F(EditorTest, TheMarginDialogIndentsTheParagraphAndKeepsTheValues) {
    editors().RE_FILENEW();
    PADWIN* w = last();
    w->ODCRICHEDIT()->setPlainText("a paragraph");
    PADWIN::setMarginDialogRunner([](MARGINDIALOG& d) {
        EXPECT_EQ(d.DCSLELM()->text(), "0");
        EXPECT_EQ(d.DCSLERM()->text(), "7");
        EXPECT_EQ(d.windowTitle(), "Page Margins");
        d.DCSLELM()->setText("1\n");  // one spreadsheet cell: its line end is not part of it
        return pressOk(d);
    });
    w->runCommand("SETMARGINS");
    const QTextBlockFormat f = w->ODCRICHEDIT()->document()->begin().blockFormat();
    EXPECT_DOUBLE_EQ(f.leftMargin(), 96.0);    // 1440 twips
    EXPECT_DOUBLE_EQ(f.rightMargin(), 288.0);  // 4320 twips
    EXPECT_EQ(w->NLEFTMARGIN(), 1440);
    EXPECT_EQ(w->NRIGHTMARGIN(), 7 * 1440);
    EXPECT_TRUE(ui_->messages().empty());

    PADWIN::setMarginDialogRunner([](MARGINDIALOG& d) {
        d.DCSLELM()->setText("5");
        return 0;  // Cancel
    });
    w->runCommand("SETMARGINS");
    EXPECT_DOUBLE_EQ(w->ODCRICHEDIT()->document()->begin().blockFormat().leftMargin(), 96.0);
    EXPECT_EQ(w->NLEFTMARGIN(), 1440);
}

// A margin is read by the one reader of a typed number: a text it cannot
// take whole is refused with the message, the field shows its value again
// and the dialog stays open; the margins set before stay.
TEST_F(EditorTest, AMarginTheReaderCannotTakeWholeIsRefusedAndTheOldOneKept) {
    editors().RE_FILENEW();
    PADWIN* w = last();
    w->ODCRICHEDIT()->setPlainText("a paragraph");
    struct Case {
        const char* field;
        QString typed;
    } cases[] = {
        {"SLELM", "2000\n3000\n"}, {"SLERM", "2000\n3000\n"}, {"SLELM", "12abc34"}, {"SLELM", "1e6"},
        {"SLELM", "-5"},           {"SLERM", "1.234,50"},      {"SLELM", "2.5"},     {"SLERM", "8,25"},
    };
    // A number with decimals is a number, but not whole inches, and a margin
    // is never negative: its message says what the field takes.
    const auto expected = [](const QString& typed) {
        if (typed == "2.5" || typed == "8,25") return text::decimalsRefusal(0);
        return text::entryRefusal(typed.toStdString(), text::NumberSign::Unsigned);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " \"" + c.typed.toStdString() + "\"");
        ui_->clear();
        bool stayedOpen = false;
        QString shown;
        PADWIN::setMarginDialogRunner([&](MARGINDIALOG& d) {
            QLineEdit* field = d.findChild<QLineEdit*>(c.field);
            const QString before = field->text();
            field->setText(c.typed);
            stayedOpen = pressOk(d) != QDialog::Accepted;
            shown = field->text();
            EXPECT_EQ(shown, before);
            return 0;  // then cancelled
        });
        w->runCommand("SETMARGINS");
        EXPECT_TRUE(stayedOpen);
        ASSERT_EQ(ui_->messages().size(), 1u);
        EXPECT_EQ(ui_->messages()[0].text, expected(c.typed));
        EXPECT_EQ(w->NLEFTMARGIN(), 0);
        EXPECT_DOUBLE_EQ(w->ODCRICHEDIT()->document()->begin().blockFormat().leftMargin(), 0.0);
    }
}

// Bold of each character of the text, as "1" and "0".
std::string boldMap(QORICHEDIT* e) {
    std::string out;
    QTextCursor c(e->document());
    const int n = e->document()->characterCount() - 1;
    for (int i = 1; i <= n; ++i) {
        c.setPosition(i);
        const QChar ch = e->document()->characterAt(i - 1);
        if (ch == QChar::ParagraphSeparator) continue;
        out += c.charFormat().fontWeight() >= QFont::Bold ? '1' : '0';
    }
    return out;
}

TEST_F(EditorTest, AnEffectToggleActsOnAWholeSelectionOnlyWhenItIsUniform) {
    editors().RE_FILENEW();
    QORICHEDIT* e = last()->ODCRICHEDIT();
    e->setPlainText("alpha beta");
    auto select = [e](int from, int to) {
        QTextCursor c(e->document());
        c.setPosition(from);
        c.setPosition(to, QTextCursor::KeepAnchor);
        e->setTextCursor(c);
    };
    select(0, 5);
    e->SETBOLD();
    EXPECT_EQ(boldMap(e), "1111100000");
    select(3, 8);  // part bold, part not: left alone
    e->SETBOLD();
    EXPECT_EQ(boldMap(e), "1111100000");
    select(0, 5);  // all bold: made normal
    e->SETBOLD();
    EXPECT_EQ(boldMap(e), "0000000000");
    select(7, 7);  // nothing selected: the word at the insertion point
    e->SETBOLD();
    EXPECT_EQ(boldMap(e), "0000001111");
    select(0, 10);
    e->SETITALIC();
    e->SETUNDERLINE();
    QTextCursor probe(e->document());
    probe.setPosition(2);
    EXPECT_TRUE(probe.charFormat().fontItalic());
    EXPECT_TRUE(probe.charFormat().fontUnderline());
}

TEST_F(EditorTest, TheReportFontIsAFixedPitchFaceOfFourteenPixels) {
    const QFont f = CREATEFONT(14, 14);
    EXPECT_EQ(f.pixelSize(), 14);
    // Courier New, or the face with its metrics that the test set-up installs.
    EXPECT_TRUE(QStringList({"Courier New", "Liberation Mono"}).contains(QFontInfo(f).family()))
        << QFontInfo(f).family().toStdString();
    EXPECT_TRUE(QFontInfo(f).fixedPitch());
    editors().RE_FILENEW();
    EXPECT_EQ(last()->ODCRICHEDIT()->font().pixelSize(), 14);
    EXPECT_EQ(last()->ODCRICHEDIT()->lineWrapMode(), QTextEdit::FixedPixelWidth);
    EXPECT_EQ(last()->ODCRICHEDIT()->lineWrapColumnOrWidth(), last()->ODCRICHEDIT()->logicalDpiX() * 10);
}

TEST_F(EditorTest, TheFontDialogOffersFixedPitchFacesPresetWithFontAndColour) {
    const QFont f = CREATEFONT(14, 14);
    ReportFontDialog dlg(nullptr, f, QColor(0, 0, 128));
    EXPECT_TRUE(dlg.fontChooser()->testOption(QFontDialog::MonospacedFonts));
    EXPECT_EQ(dlg.chosenFont().family(), QFontInfo(f).family());
    // Fourteen pixels in points, as near as the chooser's sizes come.
    EXPECT_NEAR(dlg.chosenFont().pointSizeF(), 14 * 72.0 / dlg.logicalDpiY(), 0.5);
    EXPECT_EQ(dlg.chosenColor(), QColor(0, 0, 128));
}

TEST_F(EditorTest, ALongReportIsShownWhole) {
    std::string report;
    for (int i = 0; i < 2000; ++i) report.append(98, 'x').append("\r\n");  // about 200,000 characters
    ASSERT_TRUE(RFILEANDTEXT(nullptr, data("BIG.TXT"), report));
    editors().REPORTPAD();
    EXPECT_EQ(gui::plainTextToFile(last()->ODCRICHEDIT()->toPlainText()), report);
}

}  // namespace
}  // namespace tarvo::test
