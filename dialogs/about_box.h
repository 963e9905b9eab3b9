#pragma once
// The about box: the program's title lines and its terms of use.
//
//   KRVHAKKINDA about(owner);
//   about.exec();
#include <QDialog>

class QLabel;
class QPushButton;

namespace tarvo {

class KRVHAKKINDA : public QDialog {
    Q_OBJECT
public:
    explicit KRVHAKKINDA(QWidget* owner = nullptr);

    QLabel* FIXEDTEXT10 = nullptr;  // "Terms of Use:"
    QLabel* FIXEDTEXT8 = nullptr;   // the terms
    QPushButton* OPBTAMAM = nullptr;

    // The terms-of-use text as the program keeps it (1254, CR LF / LF).
    static const char* termsOfUse();

public slots:
    void PBTAMAM();
};

}  // namespace tarvo
