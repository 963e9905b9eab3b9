#pragma once
// The group assignment dialog: which ingredient group a newly added feed
// ingredient belongs to. It ends only through its two buttons; Escape and
// the close box are refused.
//
//   GRUP_ATAMA_DLG dlg(owner, ingredientName, groupNames);   // GAYMGNAMES
//   int end = dlg.exec();   // 1 Ok, 2 Skip
//   // with 1, dlg.NSELECTED is the group's position (from 1) in groupNames.
#include <QDialog>
#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QPushButton;

namespace tarvo {

class GRUP_ATAMA_DLG : public QDialog {
    Q_OBJECT
public:
    GRUP_ATAMA_DLG(QWidget* owner, const std::string& ingredient,
                   const std::vector<std::string>& groups);

    unsigned NSELECTED = 0;

    QLabel* FT_YMAD = nullptr;
    QComboBox* CB_GSEC = nullptr;
    QPushButton* OPBTAMAM = nullptr;
    QPushButton* OPBATLA = nullptr;

public slots:
    void PBTAMAM();
    void PBATLA();

protected:
    void reject() override;  // Escape and the close box end nothing
};

}  // namespace tarvo
