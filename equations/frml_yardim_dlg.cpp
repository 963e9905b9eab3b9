/*
 * Builds the help dialog shared by the two equation editors. Each editor has a static descriptor
 * holding its object name, caption, Ok tooltip, size in dialog units and the lines of every
 * paragraph. equationHelpText joins those lines into one CR LF text, and the constructor shows
 * that text in an unwrapped label inside a scroll area, above a single Ok button that accepts the
 * dialog. A caller picks the editor's descriptor; the constructor defaults to the general one.
 */
#include "equations/frml_yardim_dlg.h"

#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include "dialogs/icon_push_button.h"
#include "platform/gui/dialog_units.h"
#include "platform/gui/images.h"
#include "platform/gui/qtext.h"

namespace tarvo {

// A function-local static is built on the first call and then returned by reference each time, so
// a caller may keep the reference for the rest of the program.
const EquationHelpLook& generalEquationHelp() {
    static const EquationHelpLook look{
        "FRML_YARDIM_DLG",
        "General Equations-Help Dialogue",
        "Diyalogu sonland\xFDr",
        256,
        314,
        {
            {"The following rules is applied in developing the general equations database."},
            {"The equations prepared here are used to calculate nutrients such as",
             "TDN, ME, NE, DCAD, ED, NFE etc. from chemical analysis data in the",
             "<Write in the Form> dialogue of the reference matrix editor."},
            {"The order of the equations matters. Rows are arranged with the <Delete>,",
             "<Select> and <Shift> buttons. Every nutrient used in an equation must be",
             "present in that dialogue. An equation that uses a calculated nutrient",
             "(for example NFE) must come after the equation that calculates it.",
             "When writing equation dot (.) is used as the decimal separator."},
            {"First the response nutrient is selected from the first list. Then the",
             "equation is written: nutrients are taken from the other list.",
             "This nutrient is prefixed with [ and followed by ].",
             "Operators are selected from the third list or typed."},
            {"Four operations: +, -, *, /, Separator:( ),", "Exponent: ^ (square, cube, quad, square root).",
             "The equation must be tested with sample data through <Test...>;",
             "empty data is treated as 0.0. A good equation is added to the list",
             "with <Add...>; an explanation (author, date, history) may be written."},
            {"In an unclear situation, the tooltips of the controls explain them."},
            {"The <Save> button writes the list into the equations database.",
             "A list of general equations is provided by the program in that database."},
        }};
    return look;
}

// Built the same way as the general descriptor, with its own object name, caption, tooltip, a
// larger size and its own paragraphs.
const EquationHelpLook& ingredientEquationHelp() {
    static const EquationHelpLook look{
        "INGRE_FRML_YARDIM_DLG",
        "Feed Ingredient Special-Equation Help",
        "End dialogue",
        276,
        362,
        {
            {"The following rules is applied in developing the feed ingredient equation database."},
            {"The equations prepared here can be used in the calculation of the response",
             "nutrients such as TSBM, ME, NE, DCAD, ED and NFE from chemical analyses in the",
             "form dialog of the reference matrix editor. Selection and order matter;",
             "the <Delete>, <Select> and <Shift> buttons set the order."},
            {"Another important point; equation elements must be present in the <Write in",
             "the Form> dialog. A nutrient calculated by another equation (NFE) must come",
             "from an earlier equation; the decimal separator is a dot (.)."},
            {"The difference from general equations is that those recorded here will be used",
             "for specific feedstuff types. The type is selected or entered first: it is",
             "chosen from the box when the database holds it, typed into the same box otherwise."},
            {"Then the Response (to be calculated) nutrient is selected. This selection is made",
             "from the response list; then the equation is written. Nutrients are taken from",
             "the other list with [ before and ] after; operators are chosen or typed."},
            {"The operators used are as follows. Four operations: +, -, *, /, Separator:( ),",
             "Exponent: ^. The equation must be tested with sample data before it is added.",
             "Empty data is treated as 0.0. <Add...> puts the equation into the list;",
             "an explanation (author, date) may be written."},
            {"In an unclear situation, the operation should be evaluated according to the",
             "tooltips of the controls. At the end,",
             "these equations are saved to the database with the <Save> button."},
            {"A list of equations for feed materials will be given by the program in the",
             "relevant database."},
        }};
    return look;
}

// Worked example: paragraphs {{"a"}, {"b", "c"}} give "\r\n   a\r\n\r\n   b\r\n   c", with no
// break after the last line. No paragraphs at all give just "\r\n", and an empty paragraph still
// adds its blank-line separator.
std::string equationHelpText(const EquationHelpLook& look) {
    std::string text = "\r\n";
    bool first = true;
    for (const auto& paragraph : look.paragraphs) {
        // Every paragraph but the first is preceded by two CR LF pairs, which leaves one empty
        // line between paragraphs.
        if (!first) text += "\r\n\r\n";
        bool firstLine = true;
        for (const char* line : paragraph) {
            // A break goes only between lines, so a paragraph never ends with CR LF of its own.
            if (!firstLine) text += "\r\n";
            text += std::string("   ") + line;
            firstLine = false;
        }
        first = false;
    }
    return text;
}

// The dialog is modal, and its size is converted from the descriptor's dialog units, so it scales
// with the font.
FRML_YARDIM_DLG::FRML_YARDIM_DLG(QWidget* owner, const EquationHelpLook& look) : QDialog(owner) {
    setObjectName(look.objectName);
    setWindowTitle(gui::toQ(look.caption));
    setWindowIcon(gui::loadIcon("MAYMUNCUK"));
    setModal(true);
    resize(gui::dluSize(look.width, look.height));

    FT_YARDIM = new QLabel(this);
    FT_YARDIM->setObjectName("FT_YARDIM");
    FT_YARDIM->setText(gui::toQ(equationHelpText(look)));
    FT_YARDIM->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The text carries its own line breaks.
    FT_YARDIM->setWordWrap(false);
    // Without autoFillBackground the label paints no background, and the Window colour set in its
    // palette would not show.
    FT_YARDIM->setAutoFillBackground(true);
    QPalette p = FT_YARDIM->palette();
    p.setColor(QPalette::Window, QColor(255, 255, 128));
    FT_YARDIM->setPalette(p);
    // Because the label is resizable inside the scroll area, it is stretched over the whole
    // visible area, so the yellow covers it even when the text is smaller. Since wrapping is off,
    // text longer than the area brings up scroll bars instead.
    auto* scroll = new QScrollArea(this);
    scroll->setWidget(FT_YARDIM);
    scroll->setWidgetResizable(true);

    PB_TAMAM = new OKPUSHBUTTON(this, "Ok");
    PB_TAMAM->setObjectName("PB_TAMAM");
    PB_TAMAM->setToolTip(gui::toQ(look.okTooltip));
    PB_TAMAM->setFixedSize(gui::dluSize(38, 15));
    // Ok only accepts the dialog; the dialog returns nothing else.
    connect(PB_TAMAM, &QPushButton::clicked, this, &QDialog::accept);

    // The scroll area takes all the spare height (stretch 1), while the button keeps its fixed
    // size and is centred below it.
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(scroll, 1);
    layout->addWidget(PB_TAMAM, 0, Qt::AlignHCenter);
}

}  // namespace tarvo
