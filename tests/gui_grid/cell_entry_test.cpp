// A name cell is one line, and a paste onto a selected cell (no editor
// open) goes in as a typed text does: taken whole through the same checks,
// or refused with a word and the old value kept.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QWidget>

#include "grid_helpers.h"
#include "support/refused_edit.h"

using namespace gridtest;
using tarvo::test::Entry;

namespace {

const char* const kLineBreakBox = "The entry holds a line break: it is one line.\n\nPlease change this entry...";
// NAME keeps 30 characters.
const char* const kWidthBox = "The entry is longer than its field, which keeps 30 characters.\n\nPlease change this entry...";
const std::string kThirty(30, 'x');
const QString kThirtyOne = QString::fromStdString(kThirty) + "y";

// NAME is a one-line name cell, PRICE a number cell without a minus.
struct NamePriceGrid : EditableGrid {
    NamePriceGrid() : EditableGrid({"NAME", "PRICE"}, {{"PRICE", tarvo::text::NumberSign::Unsigned}}) {}
};

// A name cell takes one line: a line break inside is refused and one at the
// end (a pasted spreadsheet cell's own end) dropped. Its editor has no
// length limit that would cut a paste: a name longer than the field is
// refused whole when the editor is left, naming the width. Typing stops at
// the width, as in a field.
TEST(GridNameCells, ANameIsOneLineNoLongerThanItsFieldOrRefusedWithAWord) {
    struct Case {
        QString text;
        Entry how;
        const char* stored;  // nullptr: refused with `box`, the cell keeps its value
        const char* box;
    };
    const Case cases[] = {
        {"a\nb", Entry::Pasted, nullptr, kLineBreakBox},
        {"Pig\ngrower two\n", Entry::Pasted, nullptr, kLineBreakBox},  // shown as "Pig", stored whole
        {"a\r\nb", Entry::Pasted, nullptr, kLineBreakBox},
        {"ab\n\n", Entry::Pasted, nullptr, kLineBreakBox},
        {"ab\r", Entry::Pasted, nullptr, kLineBreakBox},
        {"ab\n", Entry::Pasted, "ab", nullptr},  // one spreadsheet cell's own end
        {"ab\r\n", Entry::Pasted, "ab", nullptr},
        {"Pig grower", Entry::Typed, "Pig grower", nullptr},
        {kThirtyOne, Entry::Pasted, nullptr, kWidthBox},
        {kThirtyOne + "\n", Entry::Pasted, nullptr, kWidthBox},
        {QString::fromStdString(kThirty), Entry::Pasted, kThirty.c_str(), nullptr},
        {kThirtyOne, Entry::Typed, kThirty.c_str(), nullptr},  // the 31st key does nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(tarvo::test::entryName(c.how) + std::string(" \"") + c.text.toStdString() + "\"");
        NamePriceGrid f;
        const int column = f.grid->columnPos("NAME");
        const std::string before = f.server.get(2, "NAME");
        const tarvo::test::LeftCell left = tarvo::test::enterAndLeave(*f.grid, 2, column, c.text, Qt::Key_Return, c.how);
        ASSERT_TRUE(left.editorOpened);
        if (c.stored) {
            EXPECT_TRUE(left.boxes.isEmpty()) << left.boxes.join('|').toStdString();
            EXPECT_EQ(f.server.get(2, "NAME"), c.stored);
        } else {
            EXPECT_EQ(left.boxes, QStringList{c.box});
            EXPECT_EQ(f.server.get(2, "NAME"), before);
            EXPECT_EQ(f.validated, 0);
            EXPECT_EQ(f.grid->currentRecNo(), 2);
            EXPECT_EQ(f.grid->currentColumn(), column);
        }
    }
}

// Ctrl+V on the selected cell with the text on the system clipboard.
tarvo::test::LeftCell pasteOnSelected(NamePriceGrid& f, int rec, const char* field, const QString& clip) {
    tarvo::test::ShownBoxes boxes;
    tarvo::test::LeftCell seen;
    f.grid->activateWindow();
    f.grid->setFocus();
    clickCell(*f.grid, rec, f.grid->columnPos(field));
    settle();
    QGuiApplication::clipboard()->setText(clip);
    key(f.grid, Qt::Key_V, {}, Qt::ControlModifier);
    seen.editorOpened = f.grid->isEditing();
    tarvo::test::settleEvents();
    seen.boxes = boxes.texts();
    return seen;
}

TEST(GridCellPaste, APasteOnTheSelectedCellGoesThroughTheChecksOfTyping) {
    struct Case {
        const char* field;
        QString clip;
        const char* stored;  // nullptr: refused with `box`, the cell keeps its value
        const char* box;
    };
    // The box says why where the text shows it.
    const std::string column = tarvo::gui::displayText(tarvo::text::entryRefusal("7.75\n8.25\n", tarvo::text::NumberSign::Signed)).toStdString();
    const std::string marks = tarvo::gui::displayText(tarvo::text::entryRefusal("1.234,50", tarvo::text::NumberSign::Signed)).toStdString();
    const Case cases[] = {
        {"PRICE", "7.75\n", "7.75", nullptr},
        {"PRICE", "7.75\r\n", "7.75", nullptr},
        {"PRICE", "7,75", "7,75", nullptr},
        {"PRICE", "7.75\n8.25\n", nullptr, column.c_str()},
        {"PRICE", "1.234,50", nullptr, marks.c_str()},
        {"PRICE", "-5", nullptr, "Incompatible data entry...\n\nThis field takes no negative numbers."},
        {"NAME", "Oats\n", "Oats", nullptr},
        {"NAME", "Pig\ngrower two\n", nullptr, kLineBreakBox},
        // One character more than the field keeps: refused naming the width,
        // never stored cut to it.
        {"NAME", kThirtyOne, nullptr, kWidthBox},
        {"NAME", QString::fromStdString(kThirty) + "\n", kThirty.c_str(), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " \"" + c.clip.toStdString() + "\"");
        NamePriceGrid f;
        const std::string before = f.server.get(2, c.field);
        const tarvo::test::LeftCell left = pasteOnSelected(f, 2, c.field, c.clip);
        EXPECT_FALSE(left.editorOpened);
        EXPECT_EQ(f.grid->currentRecNo(), 2);
        EXPECT_EQ(f.grid->currentColumn(), f.grid->columnPos(c.field));
        if (c.stored) {
            EXPECT_TRUE(left.boxes.isEmpty()) << left.boxes.join('|').toStdString();
            EXPECT_EQ(f.server.get(2, c.field), c.stored);
            EXPECT_EQ(f.validated, 1);
        } else {
            EXPECT_EQ(left.boxes, QStringList{c.box});
            EXPECT_EQ(f.server.get(2, c.field), before);
            EXPECT_EQ(f.validated, 0);
        }
    }
}

TEST(GridCellPaste, APasteOnACellThatTakesNoEntryChangesNothing) {
    NamePriceGrid f;
    f.grid->mayEdit = [](int, int pos) { return pos != 3; };  // PRICE refused by the window
    const std::string before = f.server.get(2, "PRICE");
    const tarvo::test::LeftCell left = pasteOnSelected(f, 2, "PRICE", "7.75\n");
    EXPECT_TRUE(left.boxes.isEmpty());
    EXPECT_EQ(f.server.get(2, "PRICE"), before);
    const std::string code = f.server.get(2, "CODE");  // not editable
    pasteOnSelected(f, 2, "CODE", "9\n");
    EXPECT_EQ(f.server.get(2, "CODE"), code);
}

}  // namespace
