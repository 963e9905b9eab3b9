#pragma once
// BM_EKLE_DLG: the definition of one nutrient (name, short name, unit,
// decimals) for the nutrient-definition editor. It writes nothing; the
// editor reads the results after it closes.
//
// A short name once given cannot change here (its field is disabled): the
// matrix column of that name would lose its values. Typing in the name, the
// short name and the unit stops at the width of the table field that keeps
// it; a longer paste is refused at Ok naming the width, never cut. The
// decimals are one whole number the DECIM field holds, taken whole or
// refused.
#include <QDialog>
#include <optional>
#include <string>
#include <vector>

#include "dialogs/number_field.h"

class QLineEdit;

namespace tarvo {

class BM_EKLE_DLG : public QDialog {
    Q_OBJECT
public:
    // `texts`: name, short name, unit, decimals as the editor shows them.
    BM_EKLE_DLG(QWidget* owner, const std::vector<std::string>& texts, int unitWidth);

    // Results (1254 texts), valid after the dialog ended with 1.
    std::string SBMADI, SKISALTMA, SBRIM, SDESIM;
    bool LADEG = false;  // a short name was given
    bool LBDEG = false;  // name, unit or decimals changed

    QLineEdit* field(const char* name) const;

public slots:
    void PB_OK();
    void PB_IPTAL();

protected:
    void reject() override { PB_IPTAL(); }

private:
    // False when the decimals' text was refused.
    bool normalise(QLineEdit* edit, NumberField::Tell tell);
    // The width of the table field that keeps a text field's text.
    int widthOf(const QLineEdit* edit) const;

    QLineEdit* name_;
    QLineEdit* shortName_;
    QLineEdit* unit_;
    QLineEdit* decimals_;
    int unitWidth_;
    std::optional<NumberField> decimalsNumber_;
};

}  // namespace tarvo
