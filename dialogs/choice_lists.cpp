#include "dialogs/choice_lists.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include "dialogs/check_picker.h"
#include "dialogs/image_classes.h"
#include "platform/gui/dialog_look.h"
#include "platform/gui/grid/array_server.h"
#include "platform/gui/qtext.h"

namespace tarvo {
namespace {

std::string threeDigits(std::size_t n) {
    std::string s = std::to_string(n);
    return s.size() < 3 ? std::string(3 - s.size(), ' ') + s : s;
}

}  // namespace

ChoiceListDialog::ChoiceListDialog(QWidget* owner, const std::string& caption, const QString& hint)
    : QDialog(owner) {
    setWindowTitle(gui::toQ(caption));
    setWindowIcon(KRVLU27());
    gui::applyDialogBackground(this);
    FT_ACIKLAMA = gui::label(this, "FT_ACIKLAMA", hint, Qt::AlignCenter);
    OPBTAMAM = gui::imageButton(this, "PBTAMAM", KRVOK2(), "Ok");
    OPBIPTAL = gui::imageButton(this, "PBIPTAL", KRVIPTAL2(), "Cancel");
    OPBTAMAM->setAutoDefault(false);
    OPBIPTAL->setAutoDefault(false);
    resize(330, 360);
}

void ChoiceListDialog::setUpGrid(ProgramGrid* grid, std::vector<gui::FieldDesc> fields, std::vector<gui::Row> rows) {
    BROWSER = grid;
    BROWSER->setObjectName("BROWSER");
    list_ = new gui::ArrayServer(std::move(fields), std::move(rows), this);
    list_->goTop();
    BROWSER->use(list_);
    BROWSER->bindKey(Qt::Key_Space, Qt::NoModifier, [this] { CHKSELECT(); });
}

// ---------------------------------------------------------------- single choice

BCHOICE::BCHOICE(QWidget* owner, const std::string& caption, const std::vector<std::string>& names)
    : ChoiceListDialog(owner, caption, "Selection by single click or spacebar") {
    setObjectName("BCHOICE");
    std::vector<gui::Row> rows;
    for (std::size_t i = 0; i < names.size(); ++i) rows.push_back({threeDigits(i + 1), names[i]});
    setUpGrid(new CHOICE_BBROWSER(this), {{"NUM", 'C', 3, 0}, {"NAME", 'C', 28, 0}}, std::move(rows));
    gui::GridColumn check;
    check.kind = gui::GridColumn::Kind::Check;
    check.name = "CHECK";
    check.caption = "Sel";
    check.width = 34;
    check.alignment = Qt::AlignCenter;
    BROWSER->openColumn(check, 1);
    BROWSER->column(2)->caption = "No:";
    BROWSER->column(2)->alignment = Qt::AlignCenter;
    BROWSER->column(3)->caption = "Name";
    BROWSER->column(3)->width = 190;
    picker::setUpCheckGrid(BROWSER, 1, picker::oddRecord);
    BROWSER->recalculate();
    BROWSER->setCurrentColumn(1);

    connect(OPBTAMAM, &QPushButton::clicked, this, &BCHOICE::PBTAMAM);
    connect(OPBIPTAL, &QPushButton::clicked, this, &BCHOICE::PBIPTAL);
    auto* layout = new QGridLayout(this);
    layout->addWidget(BROWSER, 0, 0, 4, 1);
    layout->setRowStretch(0, 1);
    layout->addWidget(OPBTAMAM, 1, 1);
    layout->addWidget(OPBIPTAL, 2, 1);
    layout->setRowStretch(3, 1);
    layout->addWidget(FT_ACIKLAMA, 4, 0);
    BROWSER->setFocus();
}

CHOICE_BBROWSER* BCHOICE::grid() const { return static_cast<CHOICE_BBROWSER*>(BROWSER); }

bool BCHOICE::isChecked(int row) const { return BROWSER->isChecked(1, row + 1); }

unsigned BCHOICE::GETSELECTED() const {
    const gui::GridColumn* c = BROWSER->column(1);
    return c && !c->checked.empty() ? static_cast<unsigned>(*c->checked.begin()) : 0u;
}

void BCHOICE::CHKSELECT() {
    if (BROWSER->currentRecNo() > 0) grid()->CELLCLICKED();
}

void BCHOICE::PBTAMAM() {
    NSELECTED = GETSELECTED();
    done(1);
}

void BCHOICE::PBIPTAL() {
    NSELECTED = 0;
    done(0);
}

// ---------------------------------------------------------------- multiple choice

BMARKTOPBOT::BMARKTOPBOT(QWidget* owner, const std::string& caption, const std::vector<std::string>& names)
    : ChoiceListDialog(owner, caption, "Selection by single click or keystroke") {
    setObjectName("BMARKTOPBOT");
    std::vector<gui::Row> rows;
    for (std::size_t i = 0; i < names.size(); ++i) rows.push_back({"F", threeDigits(i + 1), names[i]});
    setUpGrid(new MTBOT_BBROWSER(this), {{"CHK", 'L', 1, 0}, {"NUM", 'C', 3, 0}, {"NAME", 'C', 28, 0}},
              std::move(rows));
    const char* captions[] = {"Sel", "No", "Name"};
    for (int pos = 1; pos <= 3; ++pos) BROWSER->column(pos)->caption = captions[pos - 1];
    BROWSER->column(3)->width = 190;
    BROWSER->column(1)->alignment = Qt::AlignCenter;
    BROWSER->column(2)->alignment = Qt::AlignCenter;
    picker::setUpCheckGrid(BROWSER, 2, picker::oddRecord);
    BROWSER->recalculate();
    BROWSER->setCurrentColumn(3);

    OPBHSEC = gui::imageButton(this, "PBHSEC", HEPSEC(), "Select all");
    OPBHKALDIR = gui::imageButton(this, "PBHKALDIR", HEPKAL(), "Deselect all");
    OPBHSEC->setAutoDefault(false);
    OPBHKALDIR->setAutoDefault(false);
    connect(OPBHSEC, &QPushButton::clicked, this, &BMARKTOPBOT::PBHSEC);
    connect(OPBHKALDIR, &QPushButton::clicked, this, &BMARKTOPBOT::PBHKALDIR);
    connect(OPBTAMAM, &QPushButton::clicked, this, &BMARKTOPBOT::PBTAMAM);
    connect(OPBIPTAL, &QPushButton::clicked, this, &BMARKTOPBOT::PBIPTAL);
    auto* layout = new QGridLayout(this);
    layout->addWidget(BROWSER, 0, 0, 6, 1);
    layout->setRowStretch(0, 1);
    layout->addWidget(OPBHSEC, 1, 1);
    layout->addWidget(OPBHKALDIR, 2, 1);
    layout->addWidget(OPBTAMAM, 3, 1);
    layout->addWidget(OPBIPTAL, 4, 1);
    layout->setRowStretch(5, 1);
    layout->addWidget(FT_ACIKLAMA, 6, 0);
    BROWSER->setFocus();
}

bool BMARKTOPBOT::isChecked(int row) const { return list_->logical(row + 1, 1); }

void BMARKTOPBOT::CHKSELECT() {
    if (BROWSER->currentRecNo() < 1) return;
    const int rec = BROWSER->currentRecNo();
    list_->suspendNotification();
    list_->put(rec, 1, list_->logical(rec, 1) ? "F" : "T");
    list_->resetNotification();
    list_->notify(gui::notice::DataChanged);
}

void BMARKTOPBOT::PBHSEC() { picker::setAllChecks(BROWSER, "CHK", true); }

void BMARKTOPBOT::PBHKALDIR() { picker::setAllChecks(BROWSER, "CHK", false); }

void BMARKTOPBOT::PBTAMAM() {
    ANSELECTED.clear();
    for (int rec : picker::checkedRecords(list_, "CHK")) ANSELECTED.push_back(static_cast<unsigned>(rec));
    done(1);
}

void BMARKTOPBOT::PBIPTAL() {
    ANSELECTED.clear();
    done(0);
}

}  // namespace tarvo
