#include "dialogs/enter_moves_on.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

namespace tarvo {

EnterMovesOn* EnterMovesOn::install(QWidget* owner, std::initializer_list<QWidget*> fields, Keys keys) {
    auto* filter = new EnterMovesOn(owner, keys);
    for (QWidget* field : fields) filter->watch(field);
    return filter;
}

EnterMovesOn::EnterMovesOn(QObject* owner, Keys keys) : QObject(owner), keys_(keys) {}

void EnterMovesOn::watch(QWidget* field) {
    if (field) field->installEventFilter(this);
}

int EnterMovesOn::moveFor(const QEvent* event, Keys keys) {
    if (event->type() != QEvent::KeyPress) return 0;
    const auto* k = static_cast<const QKeyEvent*>(event);
    if (k->modifiers() != Qt::NoModifier && k->modifiers() != Qt::KeypadModifier) return 0;
    switch (k->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return 1;
        case Qt::Key_Down:
            return keys == Keys::EnterAndArrows ? 1 : 0;
        case Qt::Key_Up:
            return keys == Keys::EnterAndArrows ? -1 : 0;
        default:
            return 0;
    }
}

bool EnterMovesOn::eventFilter(QObject* watched, QEvent* event) {
    const int move = moveFor(event, keys_);
    if (move == 0) return QObject::eventFilter(watched, event);
    QKeyEvent tab(QEvent::KeyPress, move > 0 ? Qt::Key_Tab : Qt::Key_Backtab,
                  move > 0 ? Qt::NoModifier : Qt::ShiftModifier);
    QCoreApplication::sendEvent(watched, &tab);
    return true;
}

}  // namespace tarvo
