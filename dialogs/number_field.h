#pragma once
// A number field of a dialog on the one road of a number the user types or
// pastes.
//
// Every number field outside the grids reads its text through
// text::numberEntry before any conversion (SDAYA and its kin): a text it
// cannot take whole is refused with the grids' message, and the field gets
// the value it had back, never some other number made of the text. When a
// field is judged as the focus leaves it, the message waits until that
// change of focus is over (a box opened inside it would swallow the click
// that moved the focus); until then Ok and Save wait too, so a dialog never
// closes on a refused text with the message still to come. A field keeps
// a number at its decimals in its width: one with more decimals, or wider
// there, is refused whole naming the decimals or the largest number the
// field holds (text::fieldRefusal), never stored cut, rounded or blank.
#include <QObject>
#include <QPointer>
#include <QString>
#include <optional>
#include <string>

#include "platform/text/number_entry.h"

class QLineEdit;
class QWidget;

namespace tarvo {

class NumberField {
public:
    enum class Tell {
        Now,    // Ok, Save: the box opens at once
        Later,  // the field is being left: the box opens after the focus change
    };

    // `field` holds a number with `sign`, stored with `decimals` decimals
    // (its format's, or its table field's declared ones) in `width`
    // characters.
    NumberField(QLineEdit* field, text::NumberSign sign, int width, int decimals);

    // The value the field goes back to when a text is refused.
    void keep(const QString& text) { kept_ = text; }
    const QString& kept() const { return kept_; }

    // The number text the field holds now, written with the field's
    // decimals (text::numberAt; empty for blanks); nothing when it is
    // refused: the field shows the kept value again and the user is told,
    // the field getting the focus back.
    std::optional<std::string> read(Tell tell);

    // A refusal whose message is still to come.
    bool pending() const { return pending_; }

    // The field judged now, as a window closes: a refusal (or one whose
    // message is still to come) is said at once, before any question of the
    // close, and never again after it. False when the text was refused.
    bool settle();

private:
    void tell();

    QPointer<QLineEdit> field_;
    text::NumberSign sign_;
    int width_;
    int decimals_;
    std::string refusal_;  // the message of the last refusal
    QString kept_;
    bool pending_ = false;
};

}  // namespace tarvo
