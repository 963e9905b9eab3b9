#include "dialogs/nutrient_picker.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "dialogs/check_picker.h"
#include "dialogs/icon_push_button.h"
#include "dialogs/image_classes.h"
#include "foundation/messages.h"
#include "foundation/picker_adds.h"
#include "foundation/tables.h"
#include "platform/gui/dialog_look.h"
#include "platform/gui/grid/array_server.h"

namespace tarvo {
namespace {

std::string threeDigits(long n) {
    std::string s = std::to_string(n);
    return s.size() < 3 ? std::string(3 - s.size(), ' ') + s : s;
}

}  // namespace

BBESMADEKLE_DLG::BBESMADEKLE_DLG(QWidget* owner) : QDialog(owner) {
    setObjectName("BBESMADEKLE_DLG");
    setWindowTitle("Nutrient Addition Dialog");
    setWindowIcon(BMMUHT());
    gui::applyDialogBackground(this);

    BROWSER = new BMEKLE_BBROWSER(this);
    BROWSER->setObjectName("BROWSER");
    OPBHSEC = new HSECPUSHBUTTON(this, "Select All");
    OPBHSEC->setObjectName("PBHSEC");
    OPBHSEC->setToolTip("Select all");
    OPBHKALDIR = new HKALPUSHBUTTON(this, "Remove All");
    OPBHKALDIR->setObjectName("PBHKALDIR");
    OPBHKALDIR->setToolTip("Remove all");
    OPBEKLE = new OKPUSHBUTTON(this, "Add...");
    OPBEKLE->setObjectName("PBEKLE");
    OPBEKLE->setToolTip("Add selected nutrients");
    OPBIPTAL = new CANCELPUSHBUTTON(this, "Cancel");
    OPBIPTAL->setObjectName("PBIPTAL");
    OPBIPTAL->setToolTip("Cancel");
    FT_ACIKLAMA = gui::label(this, "FT_ACIKLAMA", "Selection by single click or spacebar", Qt::AlignCenter);
    for (QPushButton* b : {OPBHSEC, OPBHKALDIR, OPBEKLE, OPBIPTAL}) {
        b->setAutoDefault(false);
        b->setMinimumWidth(120);
    }

    auto* grid = new QGridLayout(this);
    grid->addWidget(BROWSER, 0, 0);
    auto* buttons = new QVBoxLayout;
    buttons->addStretch();
    for (QPushButton* b : {OPBHSEC, OPBHKALDIR, OPBEKLE, OPBIPTAL}) buttons->addWidget(b);
    buttons->addStretch();
    grid->addLayout(buttons, 0, 1);
    grid->addWidget(FT_ACIKLAMA, 1, 0);
    grid->setColumnStretch(0, 1);
    resize(470, 400);

    connect(OPBHSEC, &QPushButton::clicked, this, &BBESMADEKLE_DLG::PBHSEC);
    connect(OPBHKALDIR, &QPushButton::clicked, this, &BBESMADEKLE_DLG::PBHKALDIR);
    connect(OPBEKLE, &QPushButton::clicked, this, &BBESMADEKLE_DLG::PBEKLE);
    connect(OPBIPTAL, &QPushButton::clicked, this, &BBESMADEKLE_DLG::PBIPTAL);
    BROWSER->bindKey(Qt::Key_Space, Qt::NoModifier, [this] { CHKSELECT(); });

    TableServers& s = tableServers();
    if (!BMDATAFOPEN()) {
        picker::closeReferenceServers();
        setupFailed_ = true;
        return;
    }
    definitions_ = readNutrientDefinitions(*s.GOBMDESCSERVER);
    if (!RMDATAFOPEN()) {
        picker::closeReferenceServers();
        setupFailed_ = true;
        return;
    }
    ingredients_ = readReferenceIngredients(*s.GORMSERVER);

    std::vector<gui::Row> rows;
    for (std::size_t k = 0; k < definitions_.names.size(); ++k)
        rows.push_back({"F", threeDigits(definitions_.codes[k]), definitions_.names[k], definitions_.units[k]});
    list_ = new gui::ArrayServer({{"CHK", 'L', 1, 0}, {"NUM", 'C', 3, 0}, {"BMNAME", 'C', 15, 0},
                                  {"BIRIM", 'C', 11, 0}},
                                 std::move(rows), this);
    list_->goTop();
    BROWSER->use(list_);
    const char* captions[] = {"Sel", "Cod", "Nutrient Name", "Unit"};
    const Qt::Alignment aligns[] = {Qt::AlignCenter, Qt::AlignCenter, Qt::AlignLeft | Qt::AlignVCenter,
                                    Qt::AlignLeft | Qt::AlignVCenter};
    for (int pos = 1; pos <= 4; ++pos) {
        BROWSER->column(pos)->caption = captions[pos - 1];
        BROWSER->column(pos)->alignment = aligns[pos - 1];
    }
    BROWSER->column(3)->width = 150;
    BROWSER->column(4)->width = 90;
    picker::setUpCheckGrid(BROWSER, 2, picker::oddRecord);
    BROWSER->recalculate();
    BROWSER->setCurrentColumn(3);
    BROWSER->refresh();
}

BBESMADEKLE_DLG::~BBESMADEKLE_DLG() {
    if (!setupFailed_) SERVERCLOSE();
}

int BBESMADEKLE_DLG::exec() {
    if (setupFailed_) {
        NRESULT = 0;
        return 0;
    }
    BROWSER->setFocus();
    return QDialog::exec();
}

void BBESMADEKLE_DLG::CHKSELECT() {
    if (!list_ || list_->recCount() == 0) return;
    picker::toggleCurrent(BROWSER, "CHK");
    checkChanged_ = true;
}

void BBESMADEKLE_DLG::PBHSEC() {
    picker::setAllChecks(BROWSER, "CHK", true);
    checkChanged_ = true;
}

void BBESMADEKLE_DLG::PBHKALDIR() {
    picker::setAllChecks(BROWSER, "CHK", false);
    checkChanged_ = false;
}

bool BBESMADEKLE_DLG::ANYCHCKED() const { return !picker::checkedRecords(list_, "CHK").empty(); }

void BBESMADEKLE_DLG::PBEKLE() {
    NRESULT = 0;
    if (checkChanged_) {
        // Grid record k is definition k, and the list has no order of its own.
        const std::vector<int> selected = picker::checkedRecords(list_, "CHK");
        if (!selected.empty()) {
            const AddResult r = BESINMADDESIEKLE(static_cast<QWidget*>(this), *tableServers().GORMSERVER,
                                                 selected, definitions_, ingredients_);
            if (r.done()) NRESULT = 1;
            ingredientsRelinked = r.ingredientsRelinked;
            ingredientsRemoved = r.ingredientsRemoved;
        }
        checkChanged_ = false;
    }
    SERVERCLOSE();
    if (!ended_) {
        ended_ = true;
        done(1);
    }
}

bool BBESMADEKLE_DLG::SONKONT() {
    NRESULT = 0;
    const bool closes = answerSaveQuestion(
        {.owner = static_cast<QWidget*>(this),
         .question = "There are selected nutrients!\r\n\r\nWould it be added to the active matrix??",
         .changed = checkChanged_ && ANYCHCKED(),
         .save =
             [this] {
                 ended_ = true;
                 PBEKLE();
                 return true;
             }});
    if (!closes) return false;
    SERVERCLOSE();
    return true;
}

void BBESMADEKLE_DLG::PBIPTAL() {
    if (ended_) return;
    if (!SONKONT()) return;
    ended_ = true;
    done(0);
}

void BBESMADEKLE_DLG::reject() { PBIPTAL(); }

void BBESMADEKLE_DLG::SERVERCLOSE() { picker::closeReferenceServers(); }

}  // namespace tarvo
