#include "dialogs/grup_atama_dlg.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include "dialogs/cb_hsec.h"
#include "dialogs/image_classes.h"
#include "foundation/messages.h"
#include "platform/gui/dialog_look.h"
#include "platform/gui/qtext.h"
#include "platform/gui/window_helpers.h"

namespace tarvo {

GRUP_ATAMA_DLG::GRUP_ATAMA_DLG(QWidget* owner, const std::string& ingredient,
                               const std::vector<std::string>& groups)
    : QDialog(owner), ingredient_(ingredient) {
    setObjectName("GRUP_ATAMA_DLG");
    setWindowTitle("Group Assignment Dialog");
    setWindowIcon(KRVLU27());
    gui::applyDialogBackground(this);

    FT_YMAD = gui::label(this, "FT_YMAD", gui::displayText(ingredient + " Select FI group"));
    CB_GSEC = new QComboBox(this);
    CB_GSEC->setObjectName("CB_GSEC");
    CB_GSEC->setEditable(true);
    CB_GSEC->setInsertPolicy(QComboBox::NoInsert);
    CB_GSEC->setMinimumWidth(210);
    for (const auto& g : groups) CB_GSEC->addItem(gui::toQ(g));
    CB_GSEC->setCurrentIndex(-1);

    OPBTAMAM = gui::imageButton(this, "PBTAMAM", KRVOK2(), "Ok");
    OPBATLA = gui::imageButton(this, "PBATLA", KRVATLA(), "Skip");
    OPBTAMAM->setDefault(true);
    connect(OPBTAMAM, &QPushButton::clicked, this, &GRUP_ATAMA_DLG::PBTAMAM);
    connect(OPBATLA, &QPushButton::clicked, this, &GRUP_ATAMA_DLG::PBATLA);

    auto* grid = new QGridLayout(this);
    grid->addWidget(FT_YMAD, 0, 0, 1, 2);
    grid->addWidget(CB_GSEC, 1, 0, Qt::AlignTop);
    grid->addWidget(OPBTAMAM, 1, 1);
    grid->addWidget(OPBATLA, 2, 1);
    grid->setColumnStretch(0, 1);

    CB_GSEC->setFocus();
}

void GRUP_ATAMA_DLG::PBTAMAM() {
    const int idx = currentEntry(CB_GSEC);
    if (idx < 0) {
        UYARI(static_cast<QWidget*>(this), std::nullopt,
              "No group is chosen.\n\nChoose the group of " + ingredient_ +
                  " from the list, or Skip to put it in no group.");
        CB_GSEC->setFocus();
        return;
    }
    NSELECTED = static_cast<unsigned>(idx) + 1;
    done(1);
}

void GRUP_ATAMA_DLG::PBATLA() {
    NSELECTED = 0;
    done(2);
}

void GRUP_ATAMA_DLG::reject() { PBATLA(); }

}  // namespace tarvo
