#include "platform/gui/typing_width.h"

#include <QKeyEvent>
#include <QLineEdit>

#include "platform/gui/qtext.h"

namespace tarvo::gui {

namespace {

class WidthStop : public QObject {
public:
    WidthStop(QLineEdit* field, int width) : QObject(field), field_(field), width_(width) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != field_ || event->type() != QEvent::KeyPress) return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        // Only a key that types: Ctrl+V and the other commands carry a
        // control character or none.
        const QString typed = key->text();
        if (typed.isEmpty() || !typed.at(0).isPrint() || (key->modifiers() & Qt::ControlModifier)) return false;
        const qsizetype after = field_->text().size() - field_->selectedText().size() + typed.size();
        return after > width_;
    }

private:
    QLineEdit* field_;
    int width_;
};

}  // namespace

void stopTypingAtWidth(QLineEdit* field, int width) {
    if (!field || width <= 0) return;
    field->installEventFilter(new WidthStop(field, width));
}

void dropCellEnd(QLineEdit* field) {
    if (!field) return;
    if (const QString line = lineOf(field->text()); line != field->text()) field->setText(line);
}

}  // namespace tarvo::gui
