#pragma once
// "Set Update Source URL": asks for the update address when none is
// stored. Save stores the trimmed address through the application's
// UPDATEURL (normalised and written to "TARVO.INI") and ends with 1; Close
// ends with 0 and stores nothing.
//
//   DLGSETUPDATEURL dialog(owner);   // owner may be null at start-up
//   if (dialog.exec() == 1) ...
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace tarvo {

class DLGSETUPDATEURL : public QDialog {
    Q_OBJECT
public:
    explicit DLGSETUPDATEURL(QWidget* owner = nullptr);

    QPushButton* OPBCLOSE = nullptr;          // 100
    QLabel* OFIXEDTEXT1 = nullptr;            // 101 "Update Path"
    QLineEdit* OSLEDOWNLOADPATH = nullptr;    // 102 the address
    QPushButton* OPBSAVE = nullptr;           // 103

    // The address field's text, trimmed (1254).
    std::string WEBSITE() const;

public slots:
    void PBSAVE();
    void PBCLOSE();

private:
    void POSTINIT();
    void SAVEDATA();
};

}  // namespace tarvo
