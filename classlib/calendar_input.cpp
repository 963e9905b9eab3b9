// The month calendar's mouse, keys, month menu and year editor.
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QSpinBox>
#include <memory>

#include "classlib/calendar.h"

namespace tarvo {
namespace cal = calendar;

namespace {
// Menu ids run from 3001 for January to 3012 for December.
constexpr int kFirstMonthCommand = 3001;
constexpr int kArrowWidth = 20;

// An invalid rectangle, such as one not yet laid out, contains no point.
bool inside(const QRect& r, const QPoint& p) {
    // Edges included on all four sides.
    return r.isValid() && p.x() >= r.left() && p.x() <= r.right() && p.y() >= r.top() && p.y() <= r.bottom();
}
}  // namespace

void PECALENDAR::mousePressEvent(QMouseEvent* e) {
    // Taking the focus applies an open year editor first.
    setFocus(Qt::MouseFocusReason);
    // Returns at once without an open editor, so the hit test below always sees the applied year.
    applyYearEditor();
    const QPoint pos = e->position().toPoint();
    const int x = pos.x();
    const int y = pos.y();
    if (y > layout_.titleHeight) {
        if (layout_.rowHeight <= 0 || layout_.columnWidth <= 0) return;
        // Example: title 20, row 15, column 30, press at (75, 52): row (52-20)/15 = 2, column
        // 75/30+1 = 3; row 0 and the days of neighbouring months are ignored.
        const int row = (y - layout_.titleHeight) / layout_.rowHeight;
        const int column = x / layout_.columnWidth + 1;
        if (row < 1 || row > 6 || column < 1 || column > 7) return;
        const QDate d = cal::CASTROWCOL2DATE(current_, row, column, firstDay_);
        if (d.month() == current_.month() && d.year() == current_.year()) moveWithinMonth(d);
        return;
    }
    // The arrow strips win over the month and year rectangles where these overlap.
    if (x < kArrowWidth) MOVEMONTHS(-1);
    else if (x > layout_.gridRight - kArrowWidth) MOVEMONTHS(1);
    else if (inside(monthRect_, pos)) EDITMONTH();
    else if (inside(yearRect_, pos)) EDITYEAR();
}

void PECALENDAR::mouseDoubleClickEvent(QMouseEvent* e) {
    const QPoint pos = e->position().toPoint();
    if (layout_.rowHeight <= 0 || layout_.columnWidth <= 0) return;
    // The first row band is refused here, and a day of a neighbouring month neither chooses nor
    // closes.
    if (pos.y() <= layout_.titleHeight + layout_.rowHeight) return;
    const int row = (pos.y() - layout_.titleHeight) / layout_.rowHeight;
    const int column = pos.x() / layout_.columnWidth + 1;
    if (row < 1 || row > 6 || column < 1 || column > 7) return;
    const QDate d = cal::CASTROWCOL2DATE(current_, row, column, firstDay_);
    if (d.month() != current_.month() || d.year() != current_.year()) return;
    // The first click of the pair has already selected the day.
    emit chosen(current_);
    emit closeRequested();
}

void PECALENDAR::keyPressEvent(QKeyEvent* e) {
    // Home and End go to the first and last day of the shown month; Escape closes without emitting
    // chosen.
    switch (e->key()) {
    case Qt::Key_Right: MOVEDAYS(1); break;
    case Qt::Key_Left: MOVEDAYS(-1); break;
    case Qt::Key_Up: MOVEDAYS(-7); break;
    case Qt::Key_Down: MOVEDAYS(7); break;
    case Qt::Key_PageUp: MOVEMONTHS(-1); break;
    case Qt::Key_PageDown: MOVEMONTHS(1); break;
    case Qt::Key_Home: moveWithinMonth(cal::FIRSTDAYOFMONTH(current_)); break;
    case Qt::Key_End: moveWithinMonth(cal::LASTDAYOFMONTH(current_)); break;
    case Qt::Key_Escape: emit closeRequested(); break;
    default: break;
    }
    // Every key is the calendar's, so a dialog around it never acts on one.
    e->accept();
}

void PECALENDAR::keyReleaseEvent(QKeyEvent* e) {
    // Only the real release of a held key chooses, not its auto-repeats; chosen is emitted before
    // closeRequested.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && !e->isAutoRepeat()) {
        emit chosen(current_);
        emit closeRequested();
    }
    e->accept();
}

bool PECALENDAR::event(QEvent* e) {
    // The calendar wants all keys: Tab stays with it instead of moving the focus.
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        // Caught here because QWidget::event would use Tab to move the focus; the default case of
        // keyPressEvent then accepts it.
        if (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) {
            keyPressEvent(k);
            return true;
        }
    }
    return QWidget::event(e);
}

void PECALENDAR::focusInEvent(QFocusEvent* e) {
    // When the focus comes back from the year editor, the typed year is applied.
    applyYearEditor();
    QWidget::focusInEvent(e);
}

// Each action carries its id as data and calls COMMAND when triggered; the caller owns the menu.
QMenu* PECALENDAR::monthMenu() {
    auto* menu = new QMenu(this);
    for (int m = 1; m <= 12; ++m) {
        QAction* a = menu->addAction(monthNames_.value(m - 1));
        const int id = kFirstMonthCommand + m - 1;
        a->setData(id);
        connect(a, &QAction::triggered, this, [this, id] { COMMAND(id); });
    }
    return menu;
}

void PECALENDAR::EDITMONTH() {
    std::unique_ptr<QMenu> menu(monthMenu());
    // exec blocks until the menu, shown just below the month rectangle, closes; the unique_ptr
    // then deletes it.
    menu->exec(mapToGlobal(QPoint(monthRect_.left(), monthRect_.bottom() + 1)));
}

void PECALENDAR::COMMAND(int id) {
    if (id < kFirstMonthCommand || id > kFirstMonthCommand + 11) return;
    // Example: id 3002 while May is shown gives MOVEMONTHS(2 - 5) = MOVEMONTHS(-3).
    MOVEMONTHS(id - (kFirstMonthCommand - 1) - current_.month());
}

void PECALENDAR::EDITYEAR() {
    if (yearEdit_) return;
    yearEdit_ = new QLineEdit(this);
    yearEdit_->setObjectName("OYEARSLE");
    // The year rectangle is only as wide as the year: no frame, or the
    // digits would not fit inside it.
    yearEdit_->setFrame(false);
    yearEdit_->setTextMargins(0, 0, 0, 0);
    yearEdit_->setGeometry(yearRect_.left(), yearRect_.top(), yearRect_.width(), yearRect_.height());
    yearSpinner_ = new QSpinBox(this);
    // Each spinner step writes its value into the editor, whose text is what applyYearEditor
    // reads.
    yearSpinner_->setGeometry(yearRect_.left() + yearRect_.width(), yearRect_.top(), 20, 20);
    yearSpinner_->setRange(cal::kFirstYear, cal::kLastYear);
    yearSpinner_->setValue(current_.year());
    connect(yearSpinner_, &QSpinBox::valueChanged, yearEdit_,
            [edit = yearEdit_](int v) { edit->setText(QString::number(v)); });
    yearEdit_->setText(QString::number(current_.year()).rightJustified(4, ' '));
    yearEdit_->show();
    yearSpinner_->show();
    yearEdit_->setFocus();
}

void PECALENDAR::applyYearEditor() {
    if (!yearEdit_) return;
    QLineEdit* edit = yearEdit_;
    QSpinBox* spinner = yearSpinner_;
    // Cleared before MOVEYEARS, so a nested call finds no editor. Example: 2024 shown, 2030 typed
    // gives MOVEYEARS(6).
    yearEdit_ = nullptr;
    yearSpinner_ = nullptr;
    // A text that is no year the spinner allows leaves the calendar alone.
    if (const int year = cal::typedYear(edit->text())) MOVEYEARS(year - current_.year());
    edit->hide();
    spinner->hide();
    // deleteLater waits for the event loop, so a widget still handling the current event is not
    // destroyed under it.
    edit->deleteLater();
    spinner->deleteLater();
}

}  // namespace tarvo
