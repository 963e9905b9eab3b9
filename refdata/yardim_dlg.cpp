/*
 * Shows a modal help dialog with fixed usage notes for the matrix in a shaded label and a single
 * icon button that closes it. text() builds the note by joining its lines with CR LF, and the
 * constructor turns those into Qt line breaks before showing them.
 */
#include "refdata/yardim_dlg.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/gui/images.h"
#include "platform/gui/qtext.h"
#include "refdata/refdata_look.h"

namespace tarvo {

std::string YARDIM_DLG::text() {
    static const char* const lines[] = {
        "  In this matrix;",
        "",
        "  -When click to part of the Price/Stock column,",
        "   the data (Y/N) is written in the coming form.",
        "",
        "  -The digital data, out of Price/Stock column,",
        "   can be written in the main screen vertically.",
        "",
        "  -All data for a feed ingredient, out of Price/Stock, can be ",
        "   written in the form that appears when clicking on the name.",
        "",
        "   Note: Try other capabilities of this window",
        "   with the Menu and ToolBar icon options.",
    };
    std::string out;
    for (const char* l : lines) {
        // The separator goes only between lines; each empty entry after the first still adds one,
        // which leaves a blank line.
        if (!out.empty()) out += "\r\n";
        out += l;
    }
    return out;
}

YARDIM_DLG::YARDIM_DLG(QWidget* owner) : QDialog(owner) {
    setObjectName("YARDIM_DLG");
    setWindowTitle("Help...");
    setWindowIcon(gui::loadIcon("ZUV_MAIN"));
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    // CR LF becomes a plain newline for the label, so no stray carriage return is shown.
    FTACIKLA = new QLabel(gui::toQ(text()).replace("\r\n", "\n"), this);
    FTACIKLA->setObjectName("FTACIKLA");
    // Without auto-fill the label would not paint the Window colour set below.
    FTACIKLA->setAutoFillBackground(true);
    QPalette p = FTACIKLA->palette();
    p.setColor(QPalette::Window, refdata::shadedRowColour());
    FTACIKLA->setPalette(p);
    layout->addWidget(FTACIKLA);
    PBOK = new QPushButton(gui::loadIcon("KRVIPTAL2"), QString(), this);
    PBOK->setObjectName("PBOK");
    PBOK->setToolTip("Ok");
    layout->addWidget(PBOK, 0, Qt::AlignHCenter);
    connect(PBOK, &QPushButton::clicked, this, &QDialog::accept);
}

}  // namespace tarvo
