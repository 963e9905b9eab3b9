#pragma once
// "Page Margins": the left margin and the right margin's position, in
// inches, for the report editor. Both fields start at "0" and "7" every
// time. Ok reads each through the one reader of a typed number: a text it
// cannot take whole (a pasted column, letters, a fraction of an inch) is
// refused with the message, the field showing its value before, and the
// dialog stays open; taken, the editor turns the two into indents.
#include <QDialog>

#include <optional>

#include "dialogs/number_field.h"

class QLineEdit;

namespace tarvo {

class MARGINDIALOG : public QDialog {
    Q_OBJECT
public:
    explicit MARGINDIALOG(QWidget* owner);

    QLineEdit* DCSLELM() const { return left_; }
    QLineEdit* DCSLERM() const { return right_; }

    // The margins Ok took, in whole inches.
    int leftInches() const { return leftInches_; }
    int rightInches() const { return rightInches_; }

    // Ok: both margins read, the dialog accepted only when both are taken.
    void PBOK();

private:
    QLineEdit* left_;
    QLineEdit* right_;
    std::optional<NumberField> leftNumber_;
    std::optional<NumberField> rightNumber_;
    int leftInches_ = 0;
    int rightInches_ = 7;
};

}  // namespace tarvo
