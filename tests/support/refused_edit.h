#pragma once
// Typing into a grid cell and leaving it with Enter or Tab, as the user
// does, while the program's real message boxes are in place: every box that
// opens is closed by a timer and its text kept. A box opened inside Qt's
// commit of the editor would run while Qt still uses the editor it deletes.
#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QStringList>
#include <QTimer>

#include <gtest/gtest.h>

#include <vector>

#include "platform/gui/dialog_look.h"
#include "platform/gui/grid/grid.h"
#include "platform/text/number_entry.h"
#include "dialogs/qt_ui_service.h"

namespace tarvo::test {

struct LeftCell {
    QStringList boxes;        // the texts of the boxes shown, in order
    bool editorOpened = false;
    bool onlyCurrentSelected = false;  // the highlight is on the current cell alone
};

inline void settleEvents() {
    for (int i = 0; i < 4; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

// The program's real message boxes for as long as it lives: each box is
// closed by a timer as soon as it is up, its text kept; a question is
// answered No.
class ShownBoxes {
public:
    ShownBoxes() : installed_(service_) {
        closer_.setInterval(0);
        QObject::connect(&closer_, &QTimer::timeout, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                texts_ << box->text();
                box->done(box->button(QMessageBox::No) ? QMessageBox::No : QMessageBox::Ok);
            }
        });
        closer_.start();
    }
    const QStringList& texts() const { return texts_; }

private:
    gui::QtUiService service_;
    ui::ScopedService installed_;
    QTimer closer_;
    QStringList texts_;
};

// Opens the editor on (rec, pos), types `text` over the old value and
// presses `leaveKey` (Qt::Key_Return or Qt::Key_Tab) in the editor.
// How the text reaches the cell's editor.
enum class Entry {
    Typed,   // one key press per character
    Pasted,  // Ctrl+V with the text on the system clipboard
};

inline LeftCell enterAndLeave(gui::Grid& grid, int rec, int pos, const QString& text, int leaveKey, Entry how);

inline LeftCell typeAndLeave(gui::Grid& grid, int rec, int pos, const QString& text, int leaveKey) {
    return enterAndLeave(grid, rec, pos, text, leaveKey, Entry::Typed);
}

inline LeftCell pasteAndLeave(gui::Grid& grid, int rec, int pos, const QString& text, int leaveKey) {
    return enterAndLeave(grid, rec, pos, text, leaveKey, Entry::Pasted);
}

// Texts no number cell may take, each with what the old typing filter made
// of it: 115, 1.23, 2.535, an emptied cell, and 5 from "-5" where no value
// is below zero ("5-" stands in where one is). Each refusal says why where
// the text shows a reason (text::entryRefusal).
struct Junk {
    QString text;
    Entry how;
    std::string refusal = text::kIncompatibleEntryText;
};
inline std::vector<Junk> numberJunk(bool signedCell) {
    const text::NumberSign sign = signedCell ? text::NumberSign::Signed : text::NumberSign::Unsigned;
    const QString minus = signedCell ? "5-" : "-5";
    std::vector<Junk> junk{{"1e15", Entry::Typed},  {"1.2.3", Entry::Typed},
                           {"abc", Entry::Typed},   {minus, Entry::Typed},
                           {"1e15", Entry::Pasted}, {"2.5\n3.5\n4.5", Entry::Pasted},
                           {"abc", Entry::Pasted},  {minus, Entry::Pasted}};
    for (Junk& j : junk) j.refusal = text::entryRefusal(j.text.toStdString(), sign);
    return junk;
}
inline const char* entryName(Entry how) { return how == Entry::Typed ? "typed" : "pasted"; }

inline LeftCell enterAndLeave(gui::Grid& grid, int rec, int pos, const QString& text, int leaveKey, Entry how) {
    gui::QtUiService service;
    ui::ScopedService installed(service);
    LeftCell seen;
    QTimer closer;
    closer.setInterval(0);
    QObject::connect(&closer, &QTimer::timeout, [&seen] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            seen.boxes << box->text();
            box->done(QMessageBox::Ok);
        }
    });
    closer.start();
    grid.activateWindow();
    grid.setFocus();
    grid.gotoRecord(rec);
    grid.setCurrentColumn(pos);
    static_cast<QAbstractItemView&>(grid).edit(grid.currentIndex());
    // A frozen cell's editor lives in the frozen part.
    QWidget* opened = grid.indexWidget(grid.currentIndex());
    if (!opened && grid.frozenView()) opened = grid.frozenView()->indexWidget(grid.currentIndex());
    auto* editor = qobject_cast<QLineEdit*>(opened);
    if (editor) {
        seen.editorOpened = true;
        editor->setFocus();
        editor->selectAll();
        if (how == Entry::Typed) {
            // One key per character, as a keyboard gives it: a sign beyond
            // the first 65536 comes in one key as its two halves.
            for (const char32_t cp : text.toUcs4()) {
                const QString ch = QString::fromUcs4(&cp, 1);
                const int key = ch.size() == 1 ? ch.at(0).toUpper().unicode() : 0;
                QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, ch);
                QApplication::sendEvent(editor, &press);
            }
        } else {
            QGuiApplication::clipboard()->setText(text);
            QKeyEvent paste(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
            QApplication::sendEvent(editor, &paste);
        }
        QKeyEvent leave(QEvent::KeyPress, leaveKey, Qt::NoModifier);
        QApplication::sendEvent(editor, &leave);
        QKeyEvent up(QEvent::KeyRelease, leaveKey, Qt::NoModifier);
        QApplication::sendEvent(editor, &up);
    }
    settleEvents();
    closer.stop();
    const QModelIndexList selected = grid.selectionModel()->selectedIndexes();
    seen.onlyCurrentSelected = selected.size() == 1 && selected.front() == grid.currentIndex();
    return seen;
}

// Enters every text of numberJunk into the cell (rec, pos) and leaves it
// with Enter: each is refused with "Incompatible data entry..." and the
// reason, where the text shows one (text::entryRefusal), and `stored()`
// (the cell's value where the window keeps it) stays as it was.
template <class Stored>
void expectNumberJunkRefused(gui::Grid& grid, int rec, int pos, bool signedCell, Stored stored) {
    for (const Junk& j : numberJunk(signedCell)) {
        SCOPED_TRACE(std::string(entryName(j.how)) + " \"" + j.text.toStdString() + "\"");
        const auto before = stored();
        const LeftCell left = enterAndLeave(grid, rec, pos, j.text, Qt::Key_Return, j.how);
        ASSERT_TRUE(left.editorOpened);
        EXPECT_EQ(left.boxes, QStringList{gui::displayText(j.refusal)});
        EXPECT_EQ(stored(), before);
        EXPECT_EQ(grid.currentRecNo(), rec);
        EXPECT_EQ(grid.currentColumn(), pos);
    }
}

// One cell copied from a spreadsheet comes with its line end ("\n" or
// "\r\n"): pasted with Ctrl+V and left with Enter, the cell takes the number
// without a box, and `stored()` then shows `expected` for "7.75" in the
// cell's own form. A column of three values is still refused whole.
template <class Stored>
void expectSpreadsheetCellTaken(gui::Grid& grid, int rec, int pos, const std::string& expected, Stored stored) {
    for (const QString& clip : {QStringLiteral("7.75\n"), QStringLiteral("7.75\r\n")}) {
        SCOPED_TRACE("pasted \"" + clip.toStdString() + "\"");
        const LeftCell left = pasteAndLeave(grid, rec, pos, QStringLiteral("1.5"), Qt::Key_Return);
        ASSERT_TRUE(left.editorOpened);
        EXPECT_TRUE(left.boxes.isEmpty()) << left.boxes.join('|').toStdString();
        const LeftCell taken = pasteAndLeave(grid, rec, pos, clip, Qt::Key_Return);
        ASSERT_TRUE(taken.editorOpened);
        EXPECT_TRUE(taken.boxes.isEmpty()) << taken.boxes.join('|').toStdString();
        EXPECT_EQ(stored(), expected);
    }
    const auto before = stored();
    const LeftCell column = pasteAndLeave(grid, rec, pos, QStringLiteral("2.5\n3.5\n4.5\n"), Qt::Key_Return);
    EXPECT_EQ(column.boxes.size(), 1);
    EXPECT_EQ(stored(), before);
}

}  // namespace tarvo::test
