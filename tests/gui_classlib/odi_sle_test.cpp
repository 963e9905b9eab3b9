// The typed date and number edit: its two rule sets and the widget over them.
#include <gtest/gtest.h>

#include <QTest>
#include <vector>

#include "classlib/odi_keys.h"
#include "classlib/odi_sle.h"

namespace tarvo {
namespace {
using odi::EditState;
using odi::Key;

const QDate kToday(2025, 7, 10);

// Runs keys one after another from a text and caret.
EditState typeDate(EditState s, const std::vector<Key>& keys) {
    for (Key k : keys) s = odi::dateKey(s, k, kToday);
    return s;
}

TEST(OdiDateKeys, Cases) {
    struct Case {
        const char* text;
        int start;
        int end;
        std::vector<Key> keys;
        const char* want;
        int caret;  // -1: not checked
    };
    const Case cases[] = {
        // Typing over the day jumps the point; months are not validated.
        {"12.05.2024", 1, 1, {odi::typed('3')}, "13.05.2024", 3},
        {"12.05.2024", 1, 1, {odi::typed('3'), odi::typed('9'), odi::typed('9')}, "13.99.2024", 6},
        {"12.05.2024", 9, 9, {odi::typed('7')}, "12.05.2027", 10},
        {"12.05.2024", 10, 10, {odi::typed('7')}, "12.05.2024", -1},
        // A digit before a point goes behind it.
        {"12.05.2024", 2, 2, {odi::typed('7')}, "12.75.2024", 4},
        // Over a selection the selected places return to the mask first.
        {"12.05.2024", 0, 4, {odi::typed('4')}, "4 . 5.2024", 1},
        {"31.01.2023", 0, 0, {odi::typed('M')}, "  .  .    ", -1},
        {"15.01.2023", 0, 0, {odi::typed('M')}, "15.02.2023", -1},
        {"15.01.2023", 0, 0, {odi::typed('y')}, "15.01.2022", -1},
        {"29.02.2024", 0, 0, {odi::typed('Y')}, "  .  .    ", -1},
        {"31.12.2023", 0, 0, {odi::typed('+')}, "01.01.2024", -1},
        {"01.03.2024", 0, 0, {odi::typed('d')}, "29.02.2024", -1},
        {"31.02.2024", 0, 0, {odi::typed('+')}, "31.02.2024", -1},
        {"  .  .    ", 0, 0, {odi::typed('D')}, "  .  .    ", -1},
        {"  .  .    ", 0, 0, {odi::typed('*')}, "10.07.2025", -1},
        {"12.05.2024", 0, 0, {odi::typed(' ')}, "  .  .    ", -1},
        {"12.05.2024", 4, 4, {odi::typed('.')}, "12.05.2024", 4},
        {"12.05.2024", 4, 4, {odi::typed('x')}, "12.05.2024", 4},
        // Backspace right after the first point blanks the second day digit.
        {"12.05.2024", 3, 3, {odi::typed(8)}, "1 .05.2024", 1},
        {"12.05.2024", 0, 0, {odi::typed(8)}, "12.05.2024", 0},
        {"12.05.2024", 2, 5, {odi::typed(8)}, "12.05.2024", 2},
        // Delete pulls the digits left across the points.
        {"12.05.2024", 0, 0, {odi::deleteKey()}, "20.52.024 ", 0},
        {"12.05.2024", 2, 2, {odi::deleteKey()}, "12.05.2024", 2},
        {"12.05.2024", 6, 6, {odi::deleteKey()}, "12.05.024 ", 6},
    };
    for (const Case& c : cases) {
        const EditState got = typeDate({c.text, c.start, c.end}, c.keys);
        EXPECT_EQ(got.text, c.want) << c.text << " at " << c.start;
        if (c.caret >= 0) {
            EXPECT_EQ(got.selStart, c.caret) << c.text << " at " << c.start;
        }
    }
}

TEST(OdiDateKeys, AddMonth) {
    struct Case {
        QDate from;
        int n;
        QDate want;
    };
    const Case cases[] = {
        {QDate(2023, 1, 15), 1, QDate(2023, 2, 15)},
        {QDate(2023, 1, 31), 1, QDate()},  // no 31 February: the empty date
        {QDate(2023, 11, 30), 3, QDate()},
        {QDate(2023, 11, 29), 3, QDate(2024, 2, 29)},
        {QDate(2024, 2, 10), -14, QDate(2022, 12, 10)},
        {QDate(2024, 5, 31), 0, QDate(2024, 5, 31)},
        {QDate(), 1, QDate()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(odi::DATE_ADDMONTH(c.from, c.n), c.want) << c.from.toString(Qt::ISODate).toStdString() << " " << c.n;
}

EditState typeNumber(EditState s, const std::string& keys, const odi::NumberSpec& spec) {
    for (char k : keys) s = odi::numberKey(s, odi::typed(k), spec);
    return s;
}

TEST(OdiNumberKeys, TypingGroupsAndDecimals) {
    const odi::NumberSpec spec{10, 2};
    EditState s = typeNumber({"", 0, 0}, "1234567", spec);
    EXPECT_EQ(s.text, "1,234,567");
    EXPECT_EQ(s.selStart, 9);
    s = typeNumber(s, ".", spec);
    EXPECT_EQ(s.text, "1,234,567.");
    EXPECT_EQ(s.selStart, 10);
    s = typeNumber(s, "891", spec);
    EXPECT_EQ(s.text, "1,234,567.89");  // the third decimal is dropped
    // A second point only moves the caret behind the first.
    s = typeNumber({"1,234.5", 2, 2}, ".", spec);
    EXPECT_EQ(s.text, "1,234.5");
    EXPECT_EQ(s.selStart, 6);
    // Eleven integer digits: the last is dropped.
    EXPECT_EQ(typeNumber({"", 0, 0}, "12345678901", spec).text, "1,234,567,890");
}

TEST(OdiNumberKeys, Cases) {
    struct Case {
        const char* text;
        int start;
        int end;
        Key key;
        int decimals;
        const char* want;
        int caret;
    };
    const Case cases[] = {
        {"1,234", 2, 2, odi::typed('-'), 0, "-1,234", 3},
        {"-1,234", 6, 6, odi::typed('-'), 0, "-1,234", 6},
        {"-1,234", 6, 6, odi::typed('+'), 0, "1,234", 5},
        {"1,234", 3, 3, odi::typed(' '), 0, "", 0},
        {"1,234", 5, 5, odi::typed('.'), 0, "1,234", 5},
        {"1,234", 5, 5, odi::typed(','), 0, "1,234", 5},
        {"1,234", 5, 5, odi::typed(','), 2, "1,234.", 6},
        {"1,234", 5, 5, odi::typed('x'), 0, "1,234", 5},
        // Deleting the separator keeps it and moves the caret behind it.
        {"1,234", 1, 1, odi::deleteKey(), 0, "1,234", 2},
        {"1,234", 5, 5, odi::typed(8), 0, "123", 3},
        {"1,234", 0, 5, odi::typed('9'), 0, "9", 1},
        {"-", 1, 1, odi::typed('5'), 0, "-5", 2},
        // A digit before the minus sign goes behind it.
        {"-", 0, 0, odi::typed('5'), 0, "-5", 2},
        {"-12", 0, 0, odi::typed('5'), 0, "-512", 2},
    };
    for (const Case& c : cases) {
        const EditState got = odi::numberKey({c.text, c.start, c.end}, c.key, {10, c.decimals});
        EXPECT_EQ(got.text, c.want) << c.text << " at " << c.start << " key " << int(c.key.ch);
        EXPECT_EQ(got.selStart, c.caret) << c.text << " at " << c.start << " key " << int(c.key.ch);
    }
    // No digits before SETLEN gave an integer length.
    EXPECT_EQ(odi::numberKey({"", 0, 0}, odi::typed('5'), {}).text, "");
}

TEST(OdiSle, WidgetFeedsTheRules) {
    ODI_SLE number;
    number.SETLEN(13, 2);
    EXPECT_EQ(number.numberSpec().integerLength, 10);
    QTest::keyClicks(&number, "1234.5");
    EXPECT_EQ(number.text(), "1,234.5");
    EXPECT_EQ(number.plainText(), "1234.5");
    QTest::keyClick(&number, Qt::Key_Backspace);
    EXPECT_EQ(number.text(), "1,234.");

    ODI_SLE date(nullptr, "D");
    date.setText("12.05.2024");
    date.setCursorPosition(1);
    QTest::keyClicks(&date, "3");
    EXPECT_EQ(date.text(), "13.05.2024");
    EXPECT_EQ(date.cursorPosition(), 3);
    QTest::keyClick(&date, Qt::Key_Delete);
    EXPECT_EQ(date.text(), "13.52.024 ");
    // The same field as a number field: the type decides the rules.
    date.SLE_TYPE("X");
    date.setText("");
    QTest::keyClicks(&date, "ab");
    EXPECT_EQ(date.text(), "ab");
}

}  // namespace
}  // namespace tarvo
