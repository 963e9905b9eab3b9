/*
 * Provides the edit field used for right-aligned numbers and for dates, and chooses its behaviour
 * from the field spec's type. Number fields send each editing key to numkeys::PROCESSNUM together
 * with the text, the selection and two flags, then write back the text, caret and flags that come
 * out. Date fields keep their value as dd/MM/yyyy text, step it by a day on the keypad + and -,
 * and open the calendar or set today from a double click or the context menu. The calendar is one
 * function-local hook shared by every field, and any other field behaves as a plain QLineEdit.
 */
#include "dialogs/right_sle.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDateTime>
#include <QKeyEvent>
#include <QLocale>
#include <QMenu>
#include <QMouseEvent>
#include <memory>

#include "platform/clock/clock.h"

namespace tarvo {
namespace {

// A function-local static, so every RIGHTSLE shares one hook; until setCalendarHook stores one it
// stays empty and SHOWCALENDAR opens nothing.
RIGHTSLE::CalendarHook& calendarHook() {
    static RIGHTSLE::CalendarHook hook;
    return hook;
}

// setDate writes this format and date() parses it, so text that does not match, including empty
// text, reads back as an invalid QDate.
const char* const kDateFormat = "dd/MM/yyyy";

// The key-down codes the number rules know; 0 for other keys.
int keyDownCode(int key) {
    // A zero result sends the key on to keyPressEvent's printable-character path instead of to the
    // number rules.
    switch (key) {
    case Qt::Key_Backspace: return numkeys::kBackspace;
    case Qt::Key_Delete: return numkeys::kDelete;
    case Qt::Key_End: return numkeys::kEnd;
    case Qt::Key_Home: return numkeys::kHome;
    case Qt::Key_Left: return numkeys::kLeft;
    case Qt::Key_Right: return numkeys::kRight;
    default: return 0;
    }
}

}  // namespace

// The menu has a parent but is returned to the caller; contextMenuEvent holds it in a unique_ptr
// so it is deleted once exec returns.
QMenu* PEDATESLECONTEXTMENU(QWidget* parent) {
    auto* menu = new QMenu(parent);
    QAction* today = menu->addAction("&Today");
    today->setObjectName("FILENEW");
    today->setStatusTip("Create a new file");
    // COMMAND dispatches on this data, so a command number changed here must be changed there too.
    today->setData(7754);
    QAction* calendar = menu->addAction("&Calendar...");
    calendar->setObjectName("FILEOPEN");
    calendar->setStatusTip("Open a file");
    calendar->setData(7755);
    return menu;
}

void RIGHTSLE::setCalendarHook(CalendarHook hook) { calendarHook() = std::move(hook); }

RIGHTSLE::RIGHTSLE(QWidget* owner) : QLineEdit(owner) {
    // Read once, from the system locale, when the field is built.
    FIRSTDAYOFTHEWEEK = numkeys::firstDayCode(static_cast<int>(QLocale::system().firstDayOfWeek()));
}

void RIGHTSLE::setFieldSpec(const numkeys::FieldSpec& spec) {
    spec_ = spec;
    // Only number fields get right alignment and the spec's length limit, and an empty one is
    // filled with a formatted 0 so the rules start from a number.
    if (isNumberField()) {
        setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        setMaxLength(spec.length);
        if (text().isEmpty()) setValue(0.0);
    }
    // Set for every spec, so the rules receive the whole text as selected on the first key.
    allSelected_ = true;
}

void RIGHTSLE::setValue(double v) { setText(QString::fromStdString(numkeys::transform(spec_, v))); }

void RIGHTSLE::setDate(const QDate& d) { setText(d.isValid() ? d.toString(kDateFormat) : QString()); }

QDate RIGHTSLE::date() const { return QDate::fromString(text(), kDateFormat); }

std::string RIGHTSLE::SETFIELD(const std::string& t, double factor) const {
    return numkeys::SETFIELD(spec_, t, factor);
}

std::string RIGHTSLE::ZEROPAD() const { return numkeys::ZEROPAD(spec_, text().toStdString()); }

void RIGHTSLE::ENABLE() {
    setReadOnly(false);
    setEnabled(true);
}

void RIGHTSLE::DISABLE() {
    setReadOnly(true);
    setEnabled(false);
}

// Used for every refused key and for a rule outcome that asks to beep.
void RIGHTSLE::INVALIDACTION() { QApplication::beep(); }

// Focus comes back to the field whether the hook chose a date, was cancelled or is missing, and a
// non-date field returns before doing anything.
RIGHTSLE* RIGHTSLE::SHOWCALENDAR() {
    if (!isDateField()) return this;
    if (calendarHook()) {
        // A cancelled calendar or an invalid date leaves the text and the modified flag untouched.
        if (const std::optional<QDate> chosen = calendarHook()(*this); chosen && chosen->isValid()) {
            setDate(*chosen);
            setModified(true);
        }
    }
    setFocus();
    return this;
}

// fromMSecsSinceEpoch gives local time, so the date set is the local calendar day.
void RIGHTSLE::TODAY() {
    if (!isDateField() || isReadOnly()) return;
    // Today comes from the program's clock, so a test can fix the date.
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
        clock::current().wallNow().time_since_epoch());
    setDate(QDateTime::fromMSecsSinceEpoch(ms.count()).date());
    setModified(true);
}

void RIGHTSLE::CALKEYDOWN(int days) {
    const std::string next = numkeys::stepDate(text().toStdString(), days);
    if (next.empty()) return;  // no valid date: unchanged
    setText(QString::fromStdString(next));
    setModified(true);
}

// A bare caret is passed as an empty selection, so with the caret at 3 both selStart and selEnd
// are 3.
void RIGHTSLE::PROCESSNUM(const numkeys::Key& key) {
    numkeys::NumberState in;
    in.text = text().toStdString();
    if (hasSelectedText()) {
        in.selStart = selectionStart();
        in.selEnd = selectionEnd();
    } else {
        in.selStart = in.selEnd = cursorPosition();
    }
    in.allSelected = allSelected_;
    in.negativePending = negativePending_;
    const numkeys::NumberOutcome out = numkeys::PROCESSNUM(in, key, spec_);
    setText(QString::fromStdString(out.state.text));
    // Only selStart is written back, so any selection collapses to a caret there.
    setCursorPosition(out.state.selStart);
    allSelected_ = out.state.allSelected;
    negativePending_ = out.state.negativePending;
    // The modified flag is only ever raised here, never cleared.
    if (out.modified) setModified(true);
    if (out.beep) INVALIDACTION();
}

void RIGHTSLE::keyPressEvent(QKeyEvent* e) {
    if (isDateField()) {
        // Only the numeric pad steps the date; the key is consumed even on a read-only field, so
        // QLineEdit never inserts it.
        const bool keypad = e->modifiers() & Qt::KeypadModifier;
        if (keypad && (e->key() == Qt::Key_Plus || e->key() == Qt::Key_Minus)) {
            if (!isReadOnly()) CALKEYDOWN(e->key() == Qt::Key_Plus ? 1 : -1);
            e->accept();
            return;
        }
        // Main-keyboard signs are always swallowed and beep only when the text holds no valid
        // date.
        if (e->text() == "+" || e->text() == "-") {
            // Never typed into a date; a sign on no date is a mistake.
            if (!numkeys::isValidDate(text().toStdString())) INVALIDACTION();
            e->accept();
            return;
        }
        QLineEdit::keyPressEvent(e);
        return;
    }
    if (!isNumberField()) {
        QLineEdit::keyPressEvent(e);
        return;
    }
    if (const int code = keyDownCode(e->key())) {
        if (!isReadOnly()) PROCESSNUM({true, code});
        // The rules do the deletion themselves, so the base class must not delete a second time.
        if (code == numkeys::kBackspace || code == numkeys::kDelete) {
            e->accept();
            return;
        }
        QLineEdit::keyPressEvent(e);  // moves the caret from where the rules left it
        return;
    }
    const QString t = e->text();
    const bool plain = !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    // Shift is allowed, but Ctrl, Alt and Meta shortcuts and control characters below 32 fall
    // through, so copy and paste still reach QLineEdit.
    if (plain && t.size() == 1 && t.at(0).unicode() >= 32) {
        if (!isReadOnly()) PROCESSNUM({false, static_cast<int>(t.at(0).unicode())});
        e->accept();
        return;
    }
    // Tab, Enter and any other keys the rules do not handle.
    QLineEdit::keyPressEvent(e);
}

void RIGHTSLE::mouseDoubleClickEvent(QMouseEvent* e) {
    if (isNumberField()) {
        setFocus();
        // The flag is set to match, because selectAll alone does not tell PROCESSNUM that the text
        // is wholly selected.
        selectAll();
        allSelected_ = true;
        e->accept();
        return;
    }
    if (isDateField()) {
        // Every double click on a date field is consumed, so QLineEdit's word selection never
        // happens there.
        if (e->button() == Qt::LeftButton && !isReadOnly()) SHOWCALENDAR();
        e->accept();
        return;
    }
    QLineEdit::mouseDoubleClickEvent(e);
}

void RIGHTSLE::contextMenuEvent(QContextMenuEvent* e) {
    if (!isDateField()) {
        QLineEdit::contextMenuEvent(e);
        return;
    }
    std::unique_ptr<QMenu> menu(PEDATESLECONTEXTMENU(this));
    // On a read-only field the menu still appears, but with its actions greyed.
    for (QAction* a : menu->actions()) a->setEnabled(!isReadOnly());
    if (QAction* chosen = menu->exec(e->globalPos())) COMMAND(chosen->data().toInt());
}

void RIGHTSLE::COMMAND(int id) {
    if (!isDateField()) return;
    // TODAY checks read-only itself, and SHOWCALENDAR does not, so the check for 7755 is made
    // here.
    if (id == 7754) TODAY();
    else if (id == 7755 && !isReadOnly()) SHOWCALENDAR();
}

}  // namespace tarvo
