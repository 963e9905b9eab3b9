#pragma once
// The equation editors' help dialogs FRML_YARDIM_DLG (general equations) and
// INGRE_FRML_YARDIM_DLG (ingredient-type equations): one text on a pale
// yellow field and an Ok button.
#include <QDialog>
#include <string>
#include <vector>

class QLabel;
class QPushButton;

namespace tarvo {

struct EquationHelpLook {
    const char* objectName;
    const char* caption;
    const char* okTooltip;
    int width, height;            // dialog units
    std::vector<std::vector<const char*>> paragraphs;  // lines of each paragraph
};
const EquationHelpLook& generalEquationHelp();
const EquationHelpLook& ingredientEquationHelp();

// The text as the dialog shows it: CR LF first, every line with three blanks
// in front, CR LF after every line but the last, an empty line between
// paragraphs.
std::string equationHelpText(const EquationHelpLook& look);

class FRML_YARDIM_DLG : public QDialog {
    Q_OBJECT
public:
    FRML_YARDIM_DLG(QWidget* owner, const EquationHelpLook& look = generalEquationHelp());

    QLabel* FT_YARDIM = nullptr;
    QPushButton* PB_TAMAM = nullptr;
};

}  // namespace tarvo
