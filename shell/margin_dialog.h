#pragma once
// "Page Margins": the left margin and the right margin's position, in
// inches, for the report editor. Both fields start at "0" and "7" every
// time; Ok hands the two texts back, the editor turns them into indents.
#include <QDialog>

class QLineEdit;

namespace tarvo {

class MARGINDIALOG : public QDialog {
    Q_OBJECT
public:
    explicit MARGINDIALOG(QWidget* owner);

    QLineEdit* DCSLELM() const { return left_; }
    QLineEdit* DCSLERM() const { return right_; }

private:
    QLineEdit* left_;
    QLineEdit* right_;
};

}  // namespace tarvo
