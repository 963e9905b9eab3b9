/*
 * Drives the number-key rules, the field formatting and date helpers, and the RIGHTSLE edit field
 * built on them, through tables of cases and synthetic key and mouse events. The rule tests give
 * PROCESSNUM a text, a selection and flags, then compare the state it returns. The widget tests
 * set a field spec first, since the spec decides whether keys go through the number rules, the
 * date stepping or plain editing. The calendar hook and the clock are process-wide, so each test
 * that installs one removes it before it ends.
 */
#include "dialogs/right_sle.h"

#include <gtest/gtest.h>

#include <QMouseEvent>

#include "platform/clock/clock.h"

#include "gui_grid/grid_helpers.h"

using namespace tarvo;
using namespace tarvo::numkeys;

namespace {

// A numeric field ten characters wide with two decimals; its zero value is six blanks followed by
// 0.00.
const FieldSpec kTwo{'N', 10, 2};

// A character key: the flag is false and the byte is the code. The cast keeps bytes above 127 from
// turning negative.
numkeys::Key ch(char c) { return {false, static_cast<unsigned char>(c)}; }
// A non-character key such as Delete or Home, given by its code with the flag set.
numkeys::Key down(int code) { return {true, code}; }

// One step of the number rules from a text, caret (or selection) and flags.
struct Step {
    // Passed to SCOPED_TRACE so that a failing row names itself.
    const char* why;
    FieldSpec spec;
    std::string text;
    // A caret when the two are equal, otherwise the selected range.
    int selStart, selEnd;
    // allSelected marks a whole-field selection, where a digit replaces the value; negative is a
    // minus already typed and waiting for a digit.
    bool allSelected, negative;
    numkeys::Key key;
    std::string expectText;
    // Every key must leave a collapsed caret, so one expected position checks both ends of the
    // selection.
    int expectCaret;
    bool expectNegative = false;
    bool expectBeep = false;
};

TEST(NumberKeys, TheRulesOfEachKey) {
    // Each row starts from its own text. For example, with the caret at 8 in "      7.25", typing
    // 5 is inserted at the first decimal, the 2 shifts right and the old 5 drops, giving "7.52"
    // with the caret at 9.
    const Step steps[] = {
        {"a fresh field: the first digit replaces the value, caret before the separator",
         kTwo, "      0.00", 0, 0, true, false, ch('7'), "      7.00", 7},
        {"more digits go in front of the separator", kTwo, "      7.00", 7, 7, false, false, ch('5'), "     75.00", 7},
        {"a digit among the leading blanks goes in front of the first digit",
         kTwo, "      7.00", 2, 2, false, false, ch('5'), "     57.00", 6},
        {"the separator moves the caret past it", kTwo, "      7.00", 7, 7, false, false, ch('.'), "      7.00", 8},
        {"the separator again changes nothing", kTwo, "      7.00", 8, 8, false, false, ch('.'), "      7.00", 8},
        {"a digit at the first decimal place is inserted, the last decimal drops",
         kTwo, "      7.25", 8, 8, false, false, ch('5'), "      7.52", 9},
        {"a digit at a later place overwrites and clears the rest",
         FieldSpec{'N', 10, 3}, "     1.234", 8, 8, false, false, ch('9'), "     1.290", 9},
        {"Delete over a fully selected text acts as the separator",
         kTwo, "     75.00", 0, 10, true, false, down(kDelete), "      0.00", 8},
        {"- on a fully selected value leaves 0 and waits", kTwo, "     75.00", 0, 10, true, false, ch('-'),
         "      0.00", 7, true},
        {"the next digit is negative", kTwo, "      0.00", 7, 7, false, true, ch('4'), "     -4.00", 7},
        {"- makes a value negative", kTwo, "      7.00", 7, 7, false, false, ch('-'), "     -7.00", 7},
        {"+ makes it positive again", kTwo, "     -7.00", 7, 7, false, false, ch('+'), "      7.00", 7},
        {"Backspace removes the digit before the caret", kTwo, "     75.00", 7, 7, false, false, down(kBackspace),
         "      7.00", 7},
        {"Backspace right after the separator removes nothing and steps back",
         kTwo, "     75.25", 8, 8, false, false, down(kBackspace), "     75.25", 7},
        {"Backspace in the decimals", kTwo, "     75.25", 10, 10, false, false, down(kBackspace), "     75.20", 9},
        {"Backspace to zero puts the caret before the separator",
         kTwo, "      7.00", 7, 7, false, false, down(kBackspace), "      0.00", 7},
        {"Home with everything selected keeps the text and clears the selection",
         kTwo, "     75.00", 0, 10, true, false, down(kHome), "     75.00", 7},
        {"a digit that does not fit beeps", FieldSpec{'N', 6, 2}, "999.99", 3, 3, false, false, ch('9'), "999.99", 3,
         false, true},
        {"letters change nothing", kTwo, "      7.00", 7, 7, false, false, ch('x'), "      7.00", 7},
        {"no decimals", FieldSpec{'N', 5, 0}, "    7", 5, 5, false, false, ch('8'), "   78", 5},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.why);
        // The whole state is passed in, so no row depends on the one before it.
        const NumberOutcome o = PROCESSNUM({s.text, s.selStart, s.selEnd, s.allSelected, s.negative}, s.key, s.spec);
        EXPECT_EQ(o.state.text, s.expectText);
        EXPECT_EQ(o.state.selStart, s.expectCaret);
        EXPECT_EQ(o.state.selEnd, s.expectCaret);
        EXPECT_EQ(o.state.negativePending, s.expectNegative);
        // No key leaves the whole-field selection set, not even Home, which only clears it.
        EXPECT_FALSE(o.state.allSelected);
        EXPECT_EQ(o.beep, s.expectBeep);
    }
}

TEST(NumberKeys, FormattingAndDates) {
    // The thousands comma is dropped and the value is right-aligned in ten characters with two
    // decimals.
    EXPECT_EQ(SETFIELD(kTwo, "1,234.5"), "   1234.50");
    // Given -1, the minus in front of the blanks is not kept and the value comes out positive.
    EXPECT_EQ(SETFIELD(kTwo, "-   3", -1), "      3.00");
    EXPECT_EQ(SETFIELD(kTwo, "abc"), "      0.00");
    // 123.00 needs six characters, more than the width of four, so the field is filled with stars.
    EXPECT_EQ(SETFIELD(FieldSpec{'N', 4, 2}, "123"), "****");
    // With zero decimals the fraction is dropped, not rounded up to 43, and the integer is padded
    // with zeros to six characters.
    EXPECT_EQ(ZEROPAD(FieldSpec{'N', 6, 0}, "  42.7"), "000042");
    EXPECT_EQ(stepDate("31/12/2024", 1), "01/01/2025");
    EXPECT_EQ(stepDate("01/03/2024", -1), "29/02/2024");
    // An impossible date gives an empty text rather than a rolled-over day.
    EXPECT_EQ(stepDate("31/02/2024", 1), "");
    EXPECT_EQ(firstDayCode(1), 2u);  // Monday
    EXPECT_EQ(firstDayCode(7), 1u);  // Sunday
    EXPECT_EQ(firstDayCode(6), 0u);
}

TEST(RightSle, NumberFieldTakesKeysThroughTheRules) {
    RIGHTSLE f;
    f.setFieldSpec(kTwo);
    EXPECT_EQ(f.text(), "      0.00");
    // As in the first rule row, the fresh field is fully selected, so the 7 replaces the zero and
    // the caret stops before the separator.
    f.setCursorPosition(0);
    gridtest::key(&f, Qt::Key_7, "7");
    EXPECT_EQ(f.text(), "      7.00");
    EXPECT_EQ(f.cursorPosition(), 7);
    EXPECT_DOUBLE_EQ(f.value(), 7.0);
    // A double click selects all again: the next digit replaces the value.
    QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
    // sendEvent delivers the event synchronously, so allSelected can be checked on the next line.
    QApplication::sendEvent(&f, &dbl);
    EXPECT_TRUE(f.allSelected());
    gridtest::key(&f, Qt::Key_3, "3");
    EXPECT_EQ(f.text(), "      3.00");
    // Read-only: Backspace and Delete change nothing.
    f.DISABLE();
    gridtest::key(&f, Qt::Key_Backspace);
    gridtest::key(&f, Qt::Key_Delete);
    gridtest::key(&f, Qt::Key_5, "5");
    EXPECT_EQ(f.text(), "      3.00");
    f.ENABLE();
    EXPECT_FALSE(f.isReadOnly());
}

TEST(RightSle, DateFieldStepsByDayAndOpensTheInstalledCalendar) {
    RIGHTSLE f;
    f.setFieldSpec({'D', 10, 0});
    f.setText("31/12/2024");
    // The keypad plus steps one day and crosses the year end. Only keys with the keypad modifier
    // step the date.
    gridtest::key(&f, Qt::Key_Plus, "+", Qt::KeypadModifier);
    EXPECT_EQ(f.text(), "01/01/2025");
    gridtest::key(&f, Qt::Key_Minus, "-", Qt::KeypadModifier);
    EXPECT_EQ(f.text(), "31/12/2024");
    gridtest::key(&f, Qt::Key_Minus, "-");  // typed signs never enter a date
    EXPECT_EQ(f.text(), "31/12/2024");

    // Without a calendar nothing opens; with one the chosen day is taken.
    f.SHOWCALENDAR();
    EXPECT_EQ(f.text(), "31/12/2024");
    int asked = 0;
    // The hook is static and shared by every RIGHTSLE. This one answers a date on its first call
    // and nothing on later calls.
    RIGHTSLE::setCalendarHook([&](RIGHTSLE& field) -> std::optional<QDate> {
        ++asked;
        EXPECT_EQ(&field, &f);
        return asked == 1 ? std::optional<QDate>(QDate(2025, 3, 9)) : std::nullopt;
    });
    QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
    // A double click on a date field asks the hook, and the chosen date is written as
    // day/month/year.
    QApplication::sendEvent(&f, &dbl);
    EXPECT_EQ(f.text(), "09/03/2025");
    f.SHOWCALENDAR();  // closed without a date: unchanged
    EXPECT_EQ(f.text(), "09/03/2025");
    f.setReadOnly(true);
    // A read-only field does not ask the hook, so the count stays at the two calls made before.
    QApplication::sendEvent(&f, &dbl);
    EXPECT_EQ(asked, 2);
    // Removed so that the static hook, which captures locals of this test, is not left behind for
    // later tests.
    RIGHTSLE::setCalendarHook(nullptr);

    // Without a spec, letters and the minus are typed as in an ordinary edit.
    RIGHTSLE plain;  // no field spec: a plain edit field
    gridtest::key(&plain, Qt::Key_A, "a");
    gridtest::key(&plain, Qt::Key_Minus, "-");
    EXPECT_EQ(plain.text(), "a-");
}

TEST(RightSle, TodayComesFromTheProgramsClock) {
    clock::FakeClock fake;
    // Twelve hours past the start of day 19800, so the date is read away from a day boundary.
    fake.setWall(std::chrono::system_clock::from_time_t(0) + std::chrono::hours(24 * 19800 + 12));
    clock::install(&fake);
    RIGHTSLE f;
    f.setFieldSpec({'D', 10, 0});
    f.TODAY();
    // Uninstalled before the check because the fake lives on this test's stack.
    clock::install(nullptr);
    EXPECT_EQ(f.text(), "18/03/2024");  // day 19800 of the epoch, at noon
}

}  // namespace
