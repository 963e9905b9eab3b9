#pragma once
// Small modal dialogs that take one or three values: the new-file dialog,
// the value entry dialog and the column arithmetic dialog.
//
// Each runs modally and leaves its answer in exported fields, read after
// exec(). Input is checked when a field is left: a refused value is blanked
// or normalised and the focus goes back to it.
#include <QDialog>
#include <optional>
#include <string>
#include <vector>

#include "dialogs/number_field.h"
#include "foundation/numbers.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tarvo {

class QOCOMBOBOX;
class QOSLE;

// ---------------------------------------------------------------- New...
// Animal type, mixed-feed code and problem file name of a new problem. A
// code or file name that the formula-code catalogue already holds is refused
// when its field is left (the file name as the New command will form it,
// problemFileName). exec() gives 1 for Ok: only then are the fields meant.
class YENIDOSYADLG : public QDialog {
    Q_OBJECT
public:
    explicit YENIDOSYADLG(QWidget* owner);

    std::string CDOSYA;    // file name as typed, trimmed
    std::string CFEEDKOD;  // code as typed, trimmed, at most 15 characters
    int IHAYTURU = 0;      // KOD of the animal type, 0 for none

    QComboBox* CB_HTURU = nullptr;
    QLineEdit* SLE_KYKODU = nullptr;
    QLineEdit* SLE_DADI = nullptr;
    QPushButton* OPBTAMAM = nullptr;
    QPushButton* OPBIPTAL = nullptr;

public slots:
    void PBTAMAM();
    void PBIPTAL();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void LISTBOXSELECT(int index);
    void EDITFOCUSCHANGE(QLineEdit* left);

    std::vector<int> typeCodes_;  // value of each list item
};

// ---------------------------------------------------------------- value entry
// One new number. CTXTVAL starts as `value`; Ok stores the edit's text,
// normalised to 4 decimals when it was changed (as leaving the edit does);
// a text that is not one number is refused there, the value before it kept.
// Cancel and Escape leave it as given.
class MBM_WIND : public QDialog {
    Q_OBJECT
public:
    // `value` the nutrient's value now; a new one is read as its cell reads
    // a typed one: at most `decimals` decimals (the nutrient's, up to the 4
    // a cell shows) in `width` characters, a minus taken.
    MBM_WIND(QWidget* owner, const std::string& label, const std::string& value, int decimals = 4,
             int width = kNumberTextWidth);

    std::string CTXTVAL;

    QLabel* FIXEDTEXT1 = nullptr;
    QOSLE* MBM_EDIT = nullptr;
    QPushButton* OPBTAMAM = nullptr;
    QPushButton* OPBIPTAL = nullptr;

public slots:
    void PBTAMAM();
    void PBIPTAL();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // False when the text was refused.
    bool normalise(NumberField::Tell tell);

    std::optional<NumberField> number_;
};

// ---------------------------------------------------------------- column arithmetic
// The class of an operand: "A" one of `fields` (exact), "N" only digits and
// points, "L" digits or points mixed with other characters, "U" none of
// them. The minus sign does not count, so "-3" is "L". Empty for an empty
// (or blank) text.
std::string operandClass(const std::string& text, const std::vector<std::string>& fields);

// An operation on the selected nutrient column: operator "+", "-", "*", "/"
// or "K" (copy) and an operand that is a number or another column; an
// operand that is neither is refused as the edit field is left. The
// columns offered are `fields` without KOD, YM_ADI, FIATI, STOKDA, GRUBU and
// WEIGHT. Nothing to do: COPERAT and CVALUEX empty, CVTYPE "U".
class COLONMATHS : public QDialog {
    Q_OBJECT
public:
    COLONMATHS(QWidget* owner, const std::vector<std::string>& fields);

    std::string COPERAT;
    std::string CVALUEX;
    std::string CVTYPE = "U";

    QLabel* FIXEDTEXT1 = nullptr;
    QOCOMBOBOX* CBVALAP = nullptr;
    QPushButton* OPBARTI = nullptr;
    QPushButton* OPBEKSI = nullptr;
    QPushButton* OPBCARPI = nullptr;
    QPushButton* OPBBOLU = nullptr;
    QPushButton* OPBIPTAL = nullptr;
    QPushButton* OPBKOP = nullptr;

    const std::vector<std::string>& offered() const { return fields_; }

public slots:
    void PBARTI() { apply("+"); }
    void PBEKSI() { apply("-"); }
    void PBCARPI() { apply("*"); }
    void PBBOLU() { apply("/"); }
    void PBKOP();
    void PBIPTAL();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool NUMORFLD();
    void apply(const char* op);
    std::string text() const;
    void EDITFOCUSCHANGE();

    std::vector<std::string> fields_;
    std::string textAtFocus_;
    std::optional<NumberField> number_;  // an operand that is no column
};

}  // namespace tarvo
