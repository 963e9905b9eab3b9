#pragma once
// Typing into a grid cell and leaving it with Enter or Tab, as the user
// does, while the program's real message boxes are in place: every box that
// opens is closed by a timer and its text kept. A box opened inside Qt's
// commit of the editor would run while Qt still uses the editor it deletes.
#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QStringList>
#include <QTimer>

#include "platform/gui/grid/grid.h"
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

// Opens the editor on (rec, pos), types `text` over the old value and
// presses `leaveKey` (Qt::Key_Return or Qt::Key_Tab) in the editor.
inline LeftCell typeAndLeave(gui::Grid& grid, int rec, int pos, const QString& text, int leaveKey) {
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
    auto* editor = qobject_cast<QLineEdit*>(grid.indexWidget(grid.currentIndex()));
    if (editor) {
        seen.editorOpened = true;
        editor->setFocus();
        editor->selectAll();
        for (QChar ch : text) {
            QKeyEvent press(QEvent::KeyPress, ch.toUpper().unicode(), Qt::NoModifier, QString(ch));
            QApplication::sendEvent(editor, &press);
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

}  // namespace tarvo::test
