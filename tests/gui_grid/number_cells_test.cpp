// Number cells take a typed or pasted text whole or refuse it with a word:
// nothing the user entered is made into another number on the way.
#include <gtest/gtest.h>

#include <QWidget>

#include "grid_helpers.h"
#include "platform/gui/dialog_look.h"
#include "support/refused_edit.h"

using namespace gridtest;
using tarvo::test::Entry;

namespace {

// PRICE takes no minus, SHARE may be negative, CODE is a numeric field of
// three whole digits (a number cell by its type).
struct Fixture : EditableGrid {
    Fixture()
        : EditableGrid({"CODE", "PRICE", "SHARE"}, {{"PRICE", tarvo::text::NumberSign::Unsigned},
                                                     {"SHARE", tarvo::text::NumberSign::Signed}}) {}
};

TEST(GridNumberCells, ATextIsTakenWholeOrRefusedWithAWord) {
    struct Case {
        const char* field;
        QString text;
        Entry how;
        const char* stored;  // nullptr: refused, the cell keeps its value
        std::string refusal = tarvo::text::kIncompatibleEntryText;  // the box's text
    };
    const Case cases[] = {
        // Each refused text is one the typing filter used to make into
        // another number without a word.
        {"PRICE", "1e15", Entry::Typed, nullptr,            // was 115; told what the cell takes
         tarvo::text::entryRefusal("1e15", tarvo::text::NumberSign::Unsigned)},
        {"PRICE", "-5", Entry::Typed, nullptr,              // was 5; said why
         tarvo::text::entryRefusal("-5", tarvo::text::NumberSign::Unsigned)},
        {"PRICE", "1.2.3", Entry::Typed, nullptr,           // was 1.23
         tarvo::text::entryRefusal("1.2.3", tarvo::text::NumberSign::Unsigned)},
        {"PRICE", "abc", Entry::Typed, nullptr,             // emptied the price
         tarvo::text::entryRefusal("abc", tarvo::text::NumberSign::Unsigned)},
        {"PRICE", "2.5\n3.5\n4.5", Entry::Pasted, nullptr, tarvo::text::entryRefusal("2.5\n3.5\n4.5", tarvo::text::NumberSign::Signed)}, // was 2.535
        {"PRICE", "1e15", Entry::Pasted, nullptr, tarvo::text::entryRefusal("1e15", tarvo::text::NumberSign::Unsigned)},
        {"PRICE", "12,5", Entry::Typed, "12,5"},            // the window's rules take it on
        {"PRICE", "9.75", Entry::Pasted, "9.75"},
        // One cell copied from a spreadsheet ends in its own line end.
        {"PRICE", "7.75\n", Entry::Pasted, "7.75"},
        {"PRICE", "7.75\r\n", Entry::Pasted, "7.75"},
        {"PRICE", "7.75\n\n", Entry::Pasted, nullptr, tarvo::text::entryRefusal("7.75\n\n", tarvo::text::NumberSign::Signed)},
        {"PRICE", "7.75\r\n8\r\n", Entry::Pasted, nullptr, tarvo::text::entryRefusal("7.75\r\n8\r\n", tarvo::text::NumberSign::Signed)},
        {"SHARE", "-2.5\r\n", Entry::Pasted, "-2.5"},
        {"SHARE", "-5", Entry::Typed, "-5"},
        {"SHARE", "5-", Entry::Typed, nullptr, tarvo::text::entryRefusal("5-", tarvo::text::NumberSign::Signed)},
        {"SHARE", "-2.5\t1", Entry::Pasted, nullptr, tarvo::text::entryRefusal("-2.5\t1", tarvo::text::NumberSign::Signed)},
        {"SHARE", "-2.5", Entry::Pasted, "-2.5"},
        // A paste longer than the field is judged whole, not cut to fit.
        {"SHARE", "123456789012345x", Entry::Pasted, nullptr, tarvo::text::entryRefusal("123456789012345x", tarvo::text::NumberSign::Signed)},
        {"CODE", "12", Entry::Typed, " 12"},
        {"CODE", "2.5", Entry::Typed, nullptr, tarvo::text::decimalsRefusal(0)},  // would be rounded
        {"CODE", "12.0", Entry::Typed, " 12"},
        // Wider than the field: refused naming the largest number it holds.
        {"CODE", "1234", Entry::Pasted, nullptr, tarvo::text::widthRefusal(3, 0)},
        // Read as a double first, 310 digits were infinity, stored "inf".
        {"CODE", QString(310, '9'), Entry::Pasted, nullptr, tarvo::text::widthRefusal(3, 0)},
        {"CODE", "1x", Entry::Typed, nullptr, tarvo::text::entryRefusal("1x", tarvo::text::NumberSign::Signed)},
    };
    for (const Case& c : cases) {
        for (const int leaveKey : {Qt::Key_Return, Qt::Key_Tab}) {
            SCOPED_TRACE(std::string(c.field) + " " + tarvo::test::entryName(c.how) + " \"" + c.text.toStdString() +
                         (leaveKey == Qt::Key_Tab ? "\" Tab" : "\" Enter"));
            Fixture f;
            const int column = f.grid->columnPos(c.field);
            const std::string before = f.server.get(2, c.field);
            const tarvo::test::LeftCell left =
                tarvo::test::enterAndLeave(*f.grid, 2, column, c.text, leaveKey, c.how);
            ASSERT_TRUE(left.editorOpened);
            if (c.stored) {
                EXPECT_TRUE(left.boxes.isEmpty());
                EXPECT_EQ(f.server.get(2, c.field), c.stored);
                EXPECT_EQ(f.validated, 1);
            } else {
                EXPECT_EQ(left.boxes, QStringList{tarvo::gui::displayText(c.refusal)});
                EXPECT_EQ(f.server.get(2, c.field), before);
                EXPECT_EQ(f.validated, 0);  // the window's check never sees it
                EXPECT_EQ(f.grid->currentRecNo(), 2);
                EXPECT_EQ(f.grid->currentColumn(), column);
            }
        }
    }
}

TEST(GridNumberCells, OtherCellsTakeTextAsTyped) {
    Fixture f;
    f.grid->getOpenColumn("NAME")->editable = true;
    const tarvo::test::LeftCell left =
        tarvo::test::typeAndLeave(*f.grid, 1, f.grid->columnPos("NAME"), "Oats 2", Qt::Key_Return);
    EXPECT_TRUE(left.boxes.isEmpty());
    EXPECT_EQ(f.server.get(1, "NAME"), "Oats 2");
}

}  // namespace
