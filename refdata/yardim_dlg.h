#pragma once
// YARDIM_DLG: the reference-matrix editor's short help text ("Help...").
#include <QDialog>

class QLabel;
class QPushButton;

namespace tarvo {

class YARDIM_DLG : public QDialog {
    Q_OBJECT
public:
    explicit YARDIM_DLG(QWidget* owner);

    // The text the dialog shows, lines joined by CR LF.
    static std::string text();

    QLabel* FTACIKLA = nullptr;
    QPushButton* PBOK = nullptr;
};

}  // namespace tarvo
