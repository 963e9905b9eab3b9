#pragma once
// Typing or pasting into a number field of a dialog and leaving it, as the
// user does, with the program's real message boxes (each closed by a timer,
// its text kept), and the table of texts every number field and number cell
// is tried with.
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QStringList>
#include <QTimer>
#include <QtTest/QTest>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "foundation/numbers.h"
#include "panes/section_pane.h"
#include "platform/gui/dialog_look.h"
#include "platform/text/number_entry.h"
#include "support/refused_edit.h"

namespace tarvo::test {

// A text entered into a number field, and the number text the one reader
// takes from it (nothing: refused whole, with `refusal` in the box).
struct FieldInput {
    QString text;
    Entry how;
    std::optional<std::string> taken;
    std::string refusal = text::kIncompatibleEntryText;
    // The refusal as its box shows it.
    QString shownRefusal() const { return gui::displayText(refusal); }
};

// A decimal more than a field keeps would be stored cut ("21.125" as 21.12,
// "0.000123" as 0.0001): refused whole, the message naming the field's
// decimals. Exactly the kept decimals are taken, and a zero after them
// changes no value.
inline std::vector<FieldInput> decimalsInputs(int decimals) {
    struct Texts {
        std::string typed, pasted, exact;
    };
    // Where the users met the cut: two decimals (a limit, a capacity),
    // three (a price, a share), four (a ratio, an equation's number, an
    // operand).
    const Texts t = decimals == 2   ? Texts{"21.125", "2500,555\n", "21.12"}
                    : decimals == 3 ? Texts{"9.7559", "12.34567\n", "9.755"}
                    : decimals == 4 ? Texts{"0.000123", "0.004184\n", "2.3456"}
                                    : Texts{"1." + std::string(static_cast<std::size_t>(decimals) + 1, '5'),
                                            "2." + std::string(static_cast<std::size_t>(decimals) + 1, '5') + "\n",
                                            "1." + std::string(static_cast<std::size_t>(decimals), '5')};
    const std::string refusal = text::decimalsRefusal(decimals);
    using S = std::optional<std::string>;
    return {
        {QString::fromStdString(t.typed), Entry::Typed, S(), refusal},
        {QString::fromStdString(t.pasted), Entry::Pasted, S(), refusal},
        {QString::fromStdString(t.exact), Entry::Typed, S(t.exact)},
        {QString::fromStdString(t.exact + "0\r\n"), Entry::Pasted, S(t.exact + "0")},
    };
}

// A whole number typed with a decimal mark and zeros after it is that
// whole number ("12.0" is 12), also where a field keeps no decimals: there
// the mark was dropped and 12.0 stored as 120, 12,00 as 1200.
inline std::vector<FieldInput> wholeNumberInputs(int width, int decimals) {
    using S = std::optional<std::string>;
    std::vector<FieldInput> inputs{
        {"12.0", Entry::Typed, S("12")},
        {"12,00", Entry::Typed, S("12")},
        {"12.0\n", Entry::Pasted, S("12")},
        {"12,00\r\n", Entry::Pasted, S("12")},
    };
    // 13500 where the field is wide enough for it at its decimals.
    if (5 + (decimals > 0 ? decimals + 1 : 0) <= width) {
        inputs.push_back({"13500.00", Entry::Typed, S("13500")});
        inputs.push_back({"13500.00\n", Entry::Pasted, S("13500")});
    }
    return inputs;
}

// A field keeps a number in its width, written with its decimals: one wider
// was stored cut ("12345678.123" as 12345678.12), rounded, or blank
// ("123456789012"), and one of 310 digits as 0. Refused whole, the message
// naming the largest number the field holds; the largest itself is taken.
inline std::vector<FieldInput> widthInputs(bool signedField, int width, int decimals) {
    using S = std::optional<std::string>;
    const auto digits = [](int n, char c) { return std::string(static_cast<std::size_t>(std::max(n, 0)), c); };
    const std::string fraction = decimals > 0 ? "." + digits(decimals, '9') : std::string();
    const int whole = decimals > 0 ? width - decimals - 1 : width;
    const std::string largest = digits(whole, '9') + fraction;
    // One whole digit more than the largest, its decimals all kept.
    const std::string oneTooWide = "1" + digits(whole, '0') + (decimals > 0 ? "." + digits(decimals, '5') : "");
    const std::string refusal = text::widthRefusal(width, decimals);
    std::vector<FieldInput> inputs{
        {QString::fromStdString(largest), Entry::Typed, S(largest)},
        {QString::fromStdString(oneTooWide), Entry::Typed, S(), refusal},
        {QString::fromStdString(oneTooWide + "\n"), Entry::Pasted, S(), refusal},
        {QString::fromStdString("1" + digits(309, '0')), Entry::Typed, S(), refusal},
        {QString::fromStdString("1" + digits(309, '0') + "\n"), Entry::Pasted, S(), refusal},
        // Twelve digits where the users met them, at the field's decimals.
        {"123456789012", Entry::Pasted, S(), refusal},
    };
    if (signedField) {
        const std::string negative = "-1" + digits(whole - 1, '0') + (decimals > 0 ? "." + digits(decimals, '5') : "");
        inputs.push_back({QString::fromStdString(negative), Entry::Typed, S(), text::widthRefusal(width, decimals, true)});
        const std::string smallest = "-" + digits(whole - 1, '9') + fraction;
        inputs.push_back({QString::fromStdString(smallest), Entry::Typed, S(smallest)});
    }
    return inputs;
}

// Every text a number field keeping `decimals` decimals in `width`
// characters is tried with.
inline std::vector<FieldInput> numberFieldInputs(bool signedField, int decimals, int width = kNumberTextWidth) {
    using S = std::optional<std::string>;
    // A text that is no number is told what the field takes, minus and all.
    const auto letters = [signedField](const char* text) {
        return text::entryRefusal(text, signedField ? text::NumberSign::Signed : text::NumberSign::Unsigned);
    };
    // 7.75 where the field keeps two decimals; a field that keeps fewer
    // refuses it by its decimals.
    const auto twoDecimals = [decimals](const char* text, Entry how, const char* taken) {
        return decimals >= 2 ? FieldInput{text, how, S(taken)}
                             : FieldInput{text, how, S(), text::decimalsRefusal(decimals)};
    };
    std::vector<FieldInput> inputs{
        twoDecimals("7.75\n", Entry::Pasted, "7.75"),  // one spreadsheet cell
        twoDecimals("7.75\r\n", Entry::Pasted, "7.75"),
        twoDecimals("7,75", Entry::Typed, "7,75"),  // the keyboard's decimal mark
        twoDecimals("7,75\n", Entry::Pasted, "7,75"),
        {"2000\n3000\n", Entry::Pasted, S(), text::entryRefusal("2000\n3000\n", text::NumberSign::Signed)},    // a column: was 20003000
        {"7.75\n8.25\n9.5\n", Entry::Pasted, S(), text::entryRefusal("7.75\n8.25\n9.5\n", text::NumberSign::Signed)},  // was 7.7582
        {"12abc34", Entry::Typed, S(), letters("12abc34")},  // was 1234
        {"12abc34", Entry::Pasted, S(), letters("12abc34")},
        {"1e6", Entry::Typed, S(), letters("1e6")},          // was 16
        signedField ? FieldInput{"-5", Entry::Typed, S("-5")}
                    : FieldInput{"-5", Entry::Typed, S(), text::entryRefusal("-5", text::NumberSign::Unsigned)},
        {"1.234,50", Entry::Pasted, S(), text::entryRefusal("1.234,50", text::NumberSign::Signed)},        // was 1.2345
        {"1.234,50\n", Entry::Pasted, S(), text::entryRefusal("1.234,50\n", text::NumberSign::Signed)},
        {"7.75\n\n", Entry::Pasted, S(), text::entryRefusal("7.75\n\n", text::NumberSign::Signed)},
        {"   ", Entry::Typed, S("")},            // blanks empty the value
    };
    for (FieldInput& i : decimalsInputs(decimals)) inputs.push_back(std::move(i));
    for (FieldInput& i : wholeNumberInputs(width, decimals)) inputs.push_back(std::move(i));
    for (FieldInput& i : widthInputs(signedField, width, decimals)) inputs.push_back(std::move(i));
    return inputs;
}

// Selects the field's text and types `text` over it key by key, or pastes it
// with Ctrl+V from the real clipboard; then moves the focus on to `next` as
// Tab does. Returns the texts of the boxes shown meanwhile.
inline QStringList enterNumberField(QLineEdit* field, QWidget* next, const QString& text, Entry how) {
    gui::QtUiService service;
    ui::ScopedService installed(service);
    QStringList boxes;
    QTimer closer;
    closer.setInterval(0);
    QObject::connect(&closer, &QTimer::timeout, [&boxes] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            boxes << box->text();
            box->done(QMessageBox::Ok);
        }
    });
    closer.start();
    field->window()->activateWindow();
    field->setFocus(Qt::TabFocusReason);
    settleEvents();
    field->selectAll();
    if (how == Entry::Typed) {
        QTest::keyClicks(field, text);
    } else {
        QGuiApplication::clipboard()->setText(text);
        QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    }
    next->setFocus(Qt::TabFocusReason);
    settleEvents();
    closer.stop();
    return boxes;
}

// Enters every text of numberFieldInputs into the number cell (rec, pos),
// each over `start` (a number the cell takes), and leaves it with Enter: a
// refused text shows its refusal in one real box and `stored()` (the cell's
// value where the window keeps it) stays as `start` left it; a taken one
// shows no box and `stored()` then reads as its number, blank for blanks.
template <class Stored>
void expectNumberCellTable(gui::Grid& grid, int rec, int pos, bool signedCell, int decimals, const QString& start,
                           Stored stored) {
    // The table's pastes go through the real clipboard; what it held before
    // is put back after them, for the test that goes on to paste.
    const QString clipboard = QGuiApplication::clipboard()->text();
    struct PutBack {
        QString text;
        ~PutBack() { QGuiApplication::clipboard()->setText(text); }
    } putBack{clipboard};
    for (const FieldInput& c : numberFieldInputs(signedCell, decimals)) {
        SCOPED_TRACE(std::string(entryName(c.how)) + " \"" + c.text.toStdString() + "\"");
        const LeftCell first = enterAndLeave(grid, rec, pos, start, Qt::Key_Return, Entry::Typed);
        ASSERT_TRUE(first.editorOpened);
        ASSERT_TRUE(first.boxes.isEmpty()) << first.boxes.join('|').toStdString();
        const std::string before = stored();
        const LeftCell left = enterAndLeave(grid, rec, pos, c.text, Qt::Key_Return, c.how);
        ASSERT_TRUE(left.editorOpened);
        if (c.taken) {
            EXPECT_TRUE(left.boxes.isEmpty()) << left.boxes.join('|').toStdString();
            if (c.taken->empty()) {
                EXPECT_TRUE(isBlankNumberText(stored())) << stored();
            } else {
                EXPECT_EQ(numberTextValue(stored()), numberTextValue(*c.taken)) << stored();
            }
        } else {
            EXPECT_EQ(left.boxes, QStringList{c.shownRefusal()});
            EXPECT_EQ(stored(), before);
            EXPECT_EQ(grid.currentRecNo(), rec);
            EXPECT_EQ(grid.currentColumn(), pos);
        }
    }
}

// The number table on the cell `field` of row `rec` of a section pane, at
// the decimals the cell keeps. The row's fixed value and limits are emptied
// first, so that no other cell of the row decides what a limit keeps.
inline void expectPaneCellTable(panes::SectionPane& p, int rec, const char* field, int decimals) {
    ASSERT_GT(rec, 0);
    for (const panes::ColumnRole role : {panes::ColumnRole::Fixed, panes::ColumnRole::Lower, panes::ColumnRole::Upper})
        if (const int cell = p.descriptor().cellOf(role); cell > 0) p.setCell(rec, cell, blankNumberText());
    gui::Grid& g = *p.BROWSER();
    const int pos = g.columnPos(field);
    ASSERT_GT(pos, 0) << field;
    SCOPED_TRACE(std::string(field) + " of row " + std::to_string(rec));
    expectNumberCellTable(g, rec, pos, false, decimals, "3", [&p, rec, field] { return p.server()->get(rec, field); });
}

}  // namespace tarvo::test
