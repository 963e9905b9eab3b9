#pragma once
// RIGHTSLE: the program's edit field for right-aligned numbers and for dates.
//
// With a number field spec every editing key goes through PROCESSNUM
// (dialogs/number_keys.h), so the text is always a formatted number. With a
// date spec the numeric-pad + and - step the date by a day, a double click
// or the context menu's "&Calendar..." opens the calendar and "&Today" sets
// today's date. Without a spec it is a plain edit field (the base of the
// path field, which uses only the companion button and ENABLE/DISABLE).
//
// The calendar is installed by the program (setCalendarHook); with none
// installed nothing opens. Dates read and write as dd/MM/yyyy.
#include <QDate>
#include <QLineEdit>
#include <functional>
#include <optional>

#include "dialogs/number_keys.h"

class QPushButton;
class QMenu;

namespace tarvo {

// The date field's context menu: "&Today" (7754, FILENEW) and "&Calendar..."
// (7755, FILEOPEN); each action's data is its command number.
QMenu* PEDATESLECONTEXTMENU(QWidget* parent);

class RIGHTSLE : public QLineEdit {
    Q_OBJECT
public:
    explicit RIGHTSLE(QWidget* owner = nullptr);

    // A button laid beside the field by subclasses (the path field's browse button).
    QPushButton* companion = nullptr;
    // The calendar opens at the field's left edge (false: at its right edge).
    bool LALIGNCALENDARLEFT = true;
    // First day of the week for the calendar: 2 Monday, 1 Sunday, 0 other.
    unsigned FIRSTDAYOFTHEWEEK = 0;

    void setFieldSpec(const numkeys::FieldSpec& spec);
    const numkeys::FieldSpec& fieldSpec() const { return spec_; }
    bool isNumberField() const { return spec_.type == 'N'; }
    bool isDateField() const { return spec_.type == 'D'; }

    // The value of a number field (the field's reading of its text) and its setter.
    double value() const { return numkeys::numberValue(text().toStdString()); }
    void setValue(double v);
    void setDate(const QDate& d);
    QDate date() const;
    bool allSelected() const { return allSelected_; }
    bool negativePending() const { return negativePending_; }

    std::string SETFIELD(const std::string& text, double factor = 1.0) const;
    std::string ZEROPAD() const;
    void ENABLE();
    void DISABLE();
    void INVALIDACTION();
    // Date fields: the calendar (through the hook), and today's date.
    RIGHTSLE* SHOWCALENDAR();
    void TODAY();
    // The date field's menu commands: 7754 today, 7755 the calendar (not on
    // a read-only field). Other numbers and other fields do nothing.
    void COMMAND(int id);

    // The calendar: gets the field and returns the chosen date, or nothing
    // when it was closed without one.
    using CalendarHook = std::function<std::optional<QDate>(RIGHTSLE& field)>;
    static void setCalendarHook(CalendarHook hook);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;

private:
    void PROCESSNUM(const numkeys::Key& key);
    void CALKEYDOWN(int days);

    numkeys::FieldSpec spec_;
    bool allSelected_ = true;
    bool negativePending_ = false;
};

}  // namespace tarvo
