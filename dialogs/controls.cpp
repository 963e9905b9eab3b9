#include "dialogs/controls.h"

#include <QAbstractItemView>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMetaObject>

namespace tarvo {

bool callOwnerCancel(QWidget* w) {
    for (QWidget* p = w ? w->parentWidget() : nullptr; p; p = p->parentWidget()) {
        if (p->metaObject()->indexOfMethod("PBIPTAL()") >= 0)
            return QMetaObject::invokeMethod(p, "PBIPTAL", Qt::DirectConnection);
    }
    return false;
}

QOSLE::QOSLE(QWidget* owner) : QLineEdit(owner) {}

void QOSLE::keyPressEvent(QKeyEvent* e) {
    // The cancel action decides whether the window ends; the key must not
    // reach the dialog's own Escape handling as well.
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier && callOwnerCancel(this)) {
        e->accept();
        return;
    }
    QLineEdit::keyPressEvent(e);
}

QOLISTBOX::QOLISTBOX(QWidget* owner) : QListWidget(owner) {}

void QOLISTBOX::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier && callOwnerCancel(this)) {
        e->accept();
        return;
    }
    QListWidget::keyPressEvent(e);
}

QOCOMBOBOX::QOCOMBOBOX(QWidget* owner) : QComboBox(owner) {}

void QOCOMBOBOX::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape && view() && view()->isVisible()) hidePopup();
    QComboBox::keyPressEvent(e);
}

QOTOOLBAR::QOTOOLBAR(QWidget*) : QToolBar(nullptr) {
    setMovable(false);
    setFloatable(false);
}

_LSTVIEW::_LSTVIEW(QWidget* owner) : QTreeWidget(owner) {
    setRootIsDecorated(false);
    setItemsExpandable(false);
}

QTreeWidgetItem* _LSTVIEW::addCheckItem(const QStringList& texts, bool checked) {
    auto* item = new QTreeWidgetItem(this, texts);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
    return item;
}

void AUTOSIZE(QTreeWidget* view, int column) {
    if (!view || column < 0 || column >= view->columnCount()) return;
    // The wider of the widest cell and the header text.
    view->resizeColumnToContents(column);
}

void AUTOSIZE(QTreeWidget* view) {
    if (!view) return;
    for (int c = 0; c < view->columnCount(); ++c) AUTOSIZE(view, c);
}

}  // namespace tarvo
