#pragma once
// Typing or pasting into a number field of a dialog and leaving it, as the
// user does, with the program's real message boxes (each closed by a timer,
// its text kept), and the table of texts every number field is tried with.
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QStringList>
#include <QTimer>
#include <QtTest/QTest>

#include <optional>
#include <string>
#include <vector>

#include "support/refused_edit.h"

namespace tarvo::test {

// A text entered into a number field, and the number text the one reader
// takes from it (nothing: refused whole).
struct FieldInput {
    QString text;
    Entry how;
    std::optional<std::string> taken;
};

inline std::vector<FieldInput> numberFieldInputs(bool signedField) {
    using S = std::optional<std::string>;
    return {
        {"7.75\n", Entry::Pasted, S("7.75")},    // one spreadsheet cell
        {"7.75\r\n", Entry::Pasted, S("7.75")},
        {"7,75", Entry::Typed, S("7,75")},       // the keyboard's decimal mark
        {"7,75\n", Entry::Pasted, S("7,75")},
        {"2000\n3000\n", Entry::Pasted, S()},    // a column: was 20003000
        {"7.75\n8.25\n9.5\n", Entry::Pasted, S()},  // was 7.7582
        {"12abc34", Entry::Typed, S()},          // was 1234
        {"12abc34", Entry::Pasted, S()},
        {"1e6", Entry::Typed, S()},              // was 16
        {"-5", Entry::Typed, signedField ? S("-5") : S()},
        {"1.234,50", Entry::Pasted, S()},        // was 1.2345
        {"1.234,50\n", Entry::Pasted, S()},
        {"7.75\n\n", Entry::Pasted, S()},
        {"   ", Entry::Typed, S("")},            // blanks empty the value
    };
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

}  // namespace tarvo::test
