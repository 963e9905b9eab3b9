#include "platform/gui/mdi_child.h"

#include <QMouseEvent>

namespace tarvo::gui {

void MdiChild::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton && e->buttons() == Qt::LeftButton) {
        // Without a button held the move only looks: which title-bar button
        // or border is under the pointer.
        QMouseEvent look(QEvent::MouseMove, e->position(), e->scenePosition(), e->globalPosition(), Qt::NoButton,
                         Qt::NoButton, e->modifiers());
        QMdiSubWindow::mouseMoveEvent(&look);
    }
    QMdiSubWindow::mousePressEvent(e);
}

}  // namespace tarvo::gui
