#include "dialogs/choice_lists.h"

#include <QEvent>
#include <QFont>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "dialogs/image_classes.h"
#include "platform/gui/dialog_look.h"
#include "platform/gui/qtext.h"

namespace tarvo {
namespace {

const QColor kOddRow(232, 232, 250);

}  // namespace

ChoiceListDialog::ChoiceListDialog(QWidget* owner, const std::string& caption,
                                   const std::vector<std::string>& names, const QString& selCaption,
                                   const QString& numCaption, const QString& hint)
    : QDialog(owner) {
    setWindowTitle(gui::toQ(caption));
    setWindowIcon(KRVLU27());
    gui::applyDialogBackground(this);

    BROWSER = new QTableWidget(static_cast<int>(names.size()), 3, this);
    BROWSER->setObjectName("BROWSER");
    BROWSER->setHorizontalHeaderLabels({selCaption, numCaption, "Name"});
    BROWSER->verticalHeader()->hide();
    BROWSER->setEditTriggers(QAbstractItemView::NoEditTriggers);
    BROWSER->setSelectionBehavior(QAbstractItemView::SelectRows);
    BROWSER->setSelectionMode(QAbstractItemView::SingleSelection);
    BROWSER->horizontalHeader()->setSectionsMovable(false);
    BROWSER->horizontalHeader()->setStretchLastSection(true);
    QFont hf("Arial");
    hf.setPointSize(8);
    hf.setBold(true);
    BROWSER->horizontalHeader()->setFont(hf);
    BROWSER->setColumnWidth(0, 34);
    BROWSER->setColumnWidth(1, 40);
    for (int r = 0; r < static_cast<int>(names.size()); ++r) {
        auto* sel = new QTableWidgetItem;
        sel->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        sel->setCheckState(Qt::Unchecked);
        auto* num = new QTableWidgetItem(QStringLiteral("%1").arg(r + 1, 3));
        num->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        num->setTextAlignment(Qt::AlignCenter);
        auto* name = new QTableWidgetItem(gui::toQ(names[static_cast<size_t>(r)]));
        name->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        BROWSER->setItem(r, 0, sel);
        BROWSER->setItem(r, 1, num);
        BROWSER->setItem(r, 2, name);
        if ((r + 1) % 2 == 1)
            for (int c = 0; c < 3; ++c) BROWSER->item(r, c)->setBackground(kOddRow);
    }
    BROWSER->installEventFilter(this);
    connect(BROWSER, &QTableWidget::cellClicked, this, [this](int row, int) { rowClicked(row); });

    FT_ACIKLAMA = gui::label(this, "FT_ACIKLAMA", hint, Qt::AlignCenter);
    OPBTAMAM = gui::imageButton(this, "PBTAMAM", KRVOK2(), "Ok");
    OPBIPTAL = gui::imageButton(this, "PBIPTAL", KRVIPTAL2(), "Cancel");
    OPBTAMAM->setAutoDefault(false);
    OPBIPTAL->setAutoDefault(false);
    resize(330, 360);
}

bool ChoiceListDialog::isChecked(int row) const {
    const QTableWidgetItem* it = BROWSER->item(row, 0);
    return it && it->checkState() == Qt::Checked;
}

void ChoiceListDialog::setChecked(int row, bool on) {
    if (QTableWidgetItem* it = BROWSER->item(row, 0)) it->setCheckState(on ? Qt::Checked : Qt::Unchecked);
}

bool ChoiceListDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == BROWSER && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space) {
        CHKSELECT();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// --- single choice

BCHOICE::BCHOICE(QWidget* owner, const std::string& caption, const std::vector<std::string>& names)
    : ChoiceListDialog(owner, caption, names, "Sel", "No:",
                       "Selection by single click or spacebar") {
    setObjectName("BCHOICE");
    connect(OPBTAMAM, &QPushButton::clicked, this, &BCHOICE::PBTAMAM);
    connect(OPBIPTAL, &QPushButton::clicked, this, &BCHOICE::PBIPTAL);
    auto* grid = new QGridLayout(this);
    grid->addWidget(BROWSER, 0, 0, 4, 1);
    grid->setRowStretch(0, 1);
    grid->addWidget(OPBTAMAM, 1, 1);
    grid->addWidget(OPBIPTAL, 2, 1);
    grid->setRowStretch(3, 1);
    grid->addWidget(FT_ACIKLAMA, 4, 0);
    BROWSER->setCurrentCell(BROWSER->rowCount() ? 0 : -1, 0);
    BROWSER->setFocus();
}

unsigned BCHOICE::GETSELECTED() const {
    for (int r = 0; r < BROWSER->rowCount(); ++r)
        if (isChecked(r)) return static_cast<unsigned>(r) + 1;
    return 0;
}

// At most one row is checked: checking a row unchecks the others.
void BCHOICE::rowClicked(int row) {
    const bool on = !isChecked(row);
    for (int r = 0; r < BROWSER->rowCount(); ++r) setChecked(r, false);
    setChecked(row, on);
}

void BCHOICE::CHKSELECT() {
    if (BROWSER->currentRow() >= 0) rowClicked(BROWSER->currentRow());
}

void BCHOICE::PBTAMAM() {
    NSELECTED = GETSELECTED();
    done(1);
}

void BCHOICE::PBIPTAL() {
    NSELECTED = 0;
    done(0);
}

// --- multiple choice

BMARKTOPBOT::BMARKTOPBOT(QWidget* owner, const std::string& caption,
                         const std::vector<std::string>& names)
    : ChoiceListDialog(owner, caption, names, "Sel", "No",
                       "Selection by single click or keystroke") {
    setObjectName("BMARKTOPBOT");
    OPBHSEC = gui::imageButton(this, "PBHSEC", HEPSEC(), "Select all");
    OPBHKALDIR = gui::imageButton(this, "PBHKALDIR", HEPKAL(), "Deselect all");
    OPBHSEC->setAutoDefault(false);
    OPBHKALDIR->setAutoDefault(false);
    connect(OPBHSEC, &QPushButton::clicked, this, &BMARKTOPBOT::PBHSEC);
    connect(OPBHKALDIR, &QPushButton::clicked, this, &BMARKTOPBOT::PBHKALDIR);
    connect(OPBTAMAM, &QPushButton::clicked, this, &BMARKTOPBOT::PBTAMAM);
    connect(OPBIPTAL, &QPushButton::clicked, this, &BMARKTOPBOT::PBIPTAL);
    auto* grid = new QGridLayout(this);
    grid->addWidget(BROWSER, 0, 0, 6, 1);
    grid->setRowStretch(0, 1);
    grid->addWidget(OPBHSEC, 1, 1);
    grid->addWidget(OPBHKALDIR, 2, 1);
    grid->addWidget(OPBTAMAM, 3, 1);
    grid->addWidget(OPBIPTAL, 4, 1);
    grid->setRowStretch(5, 1);
    grid->addWidget(FT_ACIKLAMA, 6, 0);
    BROWSER->setCurrentCell(BROWSER->rowCount() ? 0 : -1, 2);
    BROWSER->setFocus();
}

void BMARKTOPBOT::rowClicked(int row) { setChecked(row, !isChecked(row)); }

void BMARKTOPBOT::CHKSELECT() {
    if (BROWSER->currentRow() >= 0) rowClicked(BROWSER->currentRow());
}

void BMARKTOPBOT::PBHSEC() {
    for (int r = 0; r < BROWSER->rowCount(); ++r) setChecked(r, true);
    if (BROWSER->rowCount()) BROWSER->setCurrentCell(0, BROWSER->currentColumn());
    BROWSER->setFocus();
}

void BMARKTOPBOT::PBHKALDIR() {
    for (int r = 0; r < BROWSER->rowCount(); ++r) setChecked(r, false);
    if (BROWSER->rowCount()) BROWSER->setCurrentCell(0, BROWSER->currentColumn());
    BROWSER->setFocus();
}

void BMARKTOPBOT::PBTAMAM() {
    ANSELECTED.clear();
    for (int r = 0; r < BROWSER->rowCount(); ++r)
        if (isChecked(r)) ANSELECTED.push_back(static_cast<unsigned>(r) + 1);
    done(1);
}

void BMARKTOPBOT::PBIPTAL() {
    ANSELECTED.clear();
    done(0);
}

}  // namespace tarvo
