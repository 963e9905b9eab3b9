#pragma once
// The group assignment dialog: which ingredient group a newly added feed
// ingredient belongs to. Escape and the close box leave it as Skip does
// (the ingredient joins no group; nothing the user made is lost, and a key
// or a click that ends nothing would leave the user stuck). Ok, or Return,
// with no group chosen says so and stays open on the list.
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
    void reject() override;  // Escape and the close box: as Skip

private:
    std::string ingredient_;
};

}  // namespace tarvo
