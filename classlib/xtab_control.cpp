/*
 * Keeps one selectable flag per tab appended through APPENDTAB and enforces it by filtering the
 * tab bar's events, so locked tabs ignore left clicks while keys and the wheel never switch tabs.
 */
#include "classlib/xtab_control.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QTabBar>
#include <QWheelEvent>

namespace tarvo {

// The filter goes on the tab bar because the clicks, keys and wheel turns that switch tabs are
// delivered to the bar, not to the tab widget.
XTABCONTROL::XTABCONTROL(QWidget* owner) : QTabWidget(owner) { tabBar()->installEventFilter(this); }

int XTABCONTROL::APPENDTAB(const QString& name, const QString& caption, QWidget* page) {
    selectable_.push_back(true);
    if (page) page->setObjectName(name);
    return addTab(page, caption);
}

void XTABCONTROL::PREVENTSELECTION(int index) {
    if (index >= 0 && index < static_cast<int>(selectable_.size())) selectable_[index] = false;
}

void XTABCONTROL::ALLOWSELECTION(int index) {
    if (index >= 0 && index < static_cast<int>(selectable_.size())) selectable_[index] = true;
}

bool XTABCONTROL::selectable(int index) const {
    // Indices outside the flag list read as selectable, including the -1 that tabAt gives for
    // empty bar space.
    return index < 0 || index >= static_cast<int>(selectable_.size()) || selectable_[index];
}

bool XTABCONTROL::eventFilter(QObject* watched, QEvent* e) {
    if (watched == tabBar()) {
        switch (e->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: {
            auto* m = static_cast<QMouseEvent*>(e);
            // Returning true consumes the press, so the bar never selects the locked tab; other
            // buttons pass through.
            if (m->button() == Qt::LeftButton && !selectable(tabBar()->tabAt(m->position().toPoint()))) return true;
            break;
        }
        case QEvent::KeyPress:
        case QEvent::Wheel:
            return true;
        default: break;
        }
    }
    return QTabWidget::eventFilter(watched, e);
}

// Ctrl+Tab and Ctrl+Page Up/Down reach the tab widget itself; no key changes the tab.
void XTABCONTROL::keyPressEvent(QKeyEvent* e) { e->accept(); }

void XTABCONTROL::wheelEvent(QWheelEvent* e) { e->accept(); }

}  // namespace tarvo
