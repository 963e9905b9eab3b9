#include "classlib/smart_sle.h"

#include <QKeyEvent>

namespace tarvo {

SMARTSLE::SMARTSLE(QWidget* owner) : QLineEdit(owner) {}

void SMARTSLE::keyPressEvent(QKeyEvent* e) {
    // Only a printable character clears: Enter, Tab and the caret keys pass
    // through a pre-filled value without wiping it.
    const QString t = e->text();
    if (!LEMPTIED && t.size() == 1 && t.at(0).unicode() >= 32 && t.at(0).unicode() != 127) {
        LEMPTIED = true;
        // The character lands in front of the blank, as typed into a
        // cleared edit with the caret at its start.
        setText(" ");
        setCursorPosition(0);
    }
    QLineEdit::keyPressEvent(e);
}

void SMARTSLE::keyReleaseEvent(QKeyEvent* e) {
    QLineEdit::keyReleaseEvent(e);
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && !e->isAutoRepeat()) NEXTSLE(this);
}

void SMARTSLE::NEXTSLE(QWidget* edit) {
    QWidget* owner = parentWidget();
    if (!owner || !edit) return;
    QList<QWidget*> controls;
    for (QObject* child : owner->children())
        if (auto* w = qobject_cast<QWidget*>(child); w && !w->isWindow()) controls << w;
    qsizetype found = -1;
    for (qsizetype i = 0; i < controls.size(); ++i)
        if (controls[i]->objectName() == edit->objectName()) {
            found = i;
            break;
        }
    if (found < 0) return;
    if (auto* next = qobject_cast<SMARTSLE*>(controls[(found + 1) % controls.size()])) {
        next->selectAll();
        next->setFocus();
    }
}

}  // namespace tarvo
