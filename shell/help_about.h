#pragma once
// The maintenance application's About box: "  TARVO_Bak 1.0", the
// application's icon and an Ok button. Its callers (the maintenance menu and
// the reference-matrix editor) show it centred and modal; it changes
// nothing.
#include <QDialog>

class QLabel;
class QPushButton;

namespace tarvo {

class HELPABOUT : public QDialog {
    Q_OBJECT
public:
    explicit HELPABOUT(QWidget* owner = nullptr);

    QLabel* FIXEDTEXT1 = nullptr;
    QPushButton* PB_OK_ = nullptr;

public slots:
    void PB_OK();
};

}  // namespace tarvo
