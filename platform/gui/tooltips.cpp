#include "platform/gui/tooltips.h"

#include <QApplication>
#include <QComboBox>
#include <QHelpEvent>
#include <QToolTip>
#include <QWidget>

namespace tarvo::gui {
namespace {

QString ownTip(const QWidget* w) {
    if (!w->toolTip().isEmpty()) return w->toolTip();
    if (w->property("USEHLFORTOOLTIP").toBool()) return w->statusTip();
    return {};
}

// The combo box whose part `w` is (its edit field sits one or two levels
// down), or nullptr.
const QComboBox* comboOf(const QWidget* w) {
    const QWidget* p = w->parentWidget();
    for (int level = 0; p && level < 2 && !p->isWindow(); ++level, p = p->parentWidget())
        if (auto* combo = qobject_cast<const QComboBox*>(p)) return combo;
    return nullptr;
}

class ToolTipRule final : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::ToolTip || !watched->isWidgetType()) return false;
        auto* w = static_cast<QWidget*>(watched);
        if (!w->toolTip().isEmpty()) return false;  // Qt shows it
        const QString tip = toolTipFor(w);
        auto* help = static_cast<QHelpEvent*>(event);
        if (!tip.isEmpty()) {
            QToolTip::showText(help->globalPos(), tip, w);
            return true;
        }
        // A part of a control that has a tooltip of its own shows nothing.
        const QWidget* parent = w->parentWidget();
        if (parent && !w->isWindow() && !parent->isWindow() && !parent->toolTip().isEmpty()) {
            QToolTip::hideText();
            return true;
        }
        return false;
    }
};

}  // namespace

QString toolTipFor(const QWidget* w) {
    if (!w) return {};
    QString tip = ownTip(w);
    if (tip.isEmpty())
        if (const QComboBox* combo = comboOf(w)) tip = ownTip(combo);
    return tip;
}

void installToolTipRule() {
    static ToolTipRule* rule = nullptr;
    if (rule || !qApp) return;
    rule = new ToolTipRule(qApp);
    qApp->installEventFilter(rule);
}

}  // namespace tarvo::gui

namespace tarvo {

QRect CANVASAREA(const QWidget* control) { return control ? control->rect() : QRect(); }

}  // namespace tarvo
