/*
 * Lets the user edit prices and stock flags on a copy of the reference matrix's live rows, never
 * on the matrix itself. The constructor copies KOD, YM_ADI, FIATI and STOKDA of each undeleted
 * record into its own ArrayServer, and FSTOK_BBROWSER shows that list with only the price column
 * open to typing. Save, Cancel, Escape and the close box all end in DOKAYDET or DOIPTAL, which set
 * or clear matrixHandOff().GARMYMVALUES and RESULT. done_ makes the first of those two calls
 * final, so later close paths neither ask again nor change what was handed back.
 */
#include "refdata/fiat_stok_yaz_win.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "foundation/matrix_handoff.h"
#include "foundation/messages.h"
#include "foundation/numbers.h"
#include "foundation/ref_tables.h"
#include "refdata/refdata_look.h"

namespace tarvo {

namespace {

std::string trimmed(const std::string& s) { return gui::ArrayServer::trimmed(s); }

QPushButton* imageButton(QWidget* owner, const char* name, const char* image, const char* tip) {
    QPushButton* b = refdata::imageButton(owner, name, image, tip);
    b->setFixedSize(36, 34);
    return b;
}

}  // namespace

FIAT_STOK_YAZ_WIN::FIAT_STOK_YAZ_WIN(QWidget* owner, gui::ArrayServer* matrix, int recNo) : QDialog(owner) {
    (void)recNo;
    refdata::dressDialog(*this, "FIAT_STOK_YAZ_WIN", "Edit Reference Matrix Price-Stock Status", "ZUV_MAIN");
    resize(420, 520);

    // The list is read by record number: the matrix pointer stays put.
    std::vector<gui::Row> rows;
    // A null matrix yields an empty list.
    if (matrix) {
        const int kod = matrix->fieldPos("KOD"), name = matrix->fieldPos("YM_ADI"),
                  price = matrix->fieldPos("FIATI"), stock = matrix->fieldPos("STOKDA");
        for (int rec = 1; rec <= matrix->recCount(); ++rec) {
            // Deleted records are skipped, so list row numbers need not match matrix record
            // numbers.
            if (matrix->isDeleted(rec)) continue;
            rows.push_back({matrix->get(rec, kod), matrix->get(rec, name), matrix->get(rec, price),
                            matrix->get(rec, stock)});
        }
    }
    // The price is kept as character text, formatted by validateEdit below; STOKDA is a logical
    // field.
    list_ = new gui::ArrayServer(
        {{"KOD", 'N', 3, 0}, {"YM_ADI", 'C', 30, 0}, {"FIATI", 'C', 11, 0}, {"STOKDA", 'L', 1, 0}}, std::move(rows),
        this);

    grid_ = new FSTOK_BBROWSER(this);
    grid_->use(list_);
    struct Col {
        const char* caption;
        Qt::Alignment align;
        bool selectable;
    } cols[] = {{"\r\nCod", Qt::AlignCenter, false},
                {"\r\nFeed Ingredient Name", Qt::AlignLeft | Qt::AlignVCenter, true},
                {"\r\nPrice", Qt::AlignRight | Qt::AlignVCenter, true},
                {"Stock\r\nStatus", Qt::AlignCenter, true}};
    for (int c = 1; c <= 4; ++c) {
        gui::GridColumn* col = grid_->column(c);
        col->caption = cols[c - 1].caption;
        col->alignment = cols[c - 1].align;
        col->selectable = cols[c - 1].selectable;
        col->editable = c == 3;
    }
    grid_->column(3)->number = matrixFieldSign("FIATI");
    grid_->column(3)->decimals = [](int) { return kMatrixPriceDecimals; };  // SDAYA(text, 3)
    grid_->setEditable(true);
    // Code and name stay in view when scrolling.
    grid_->setFrozenColumns(2);
    refdata::applyMaintenanceLook(*grid_, QColor(128, 128, 128));
    // Together with editable above, only the price column can be typed in.
    grid_->mayEdit = [](int, int pos) { return pos == 3; };
    grid_->validateEdit = [](int, int pos, std::string& text) {
        // A blank price is left blank; any other is trimmed and stored with three decimals.
        if (pos == 3 && !trimmed(text).empty()) text = SDAYA(trimmed(text), 3);
        return true;
    };
    grid_->recalculate();

    auto* save = imageButton(this, "PBKAYDET", "KRVOK2", "Save");
    auto* cancel = imageButton(this, "PBIPTAL", "KRVIPTAL2", "Cancel");
    auto* all = imageButton(this, "PBHSEC", "HEPSEC", "All in stock");
    auto* none = imageButton(this, "PBHKALDIR", "HEPKAL", "None are in stock");
    connect(save, &QPushButton::clicked, this, &FIAT_STOK_YAZ_WIN::PBKAYDET);
    connect(cancel, &QPushButton::clicked, this, &FIAT_STOK_YAZ_WIN::PBIPTAL);
    connect(all, &QPushButton::clicked, this, &FIAT_STOK_YAZ_WIN::PBHSEC);
    connect(none, &QPushButton::clicked, this, &FIAT_STOK_YAZ_WIN::PBHKALDIR);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grid_, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(all);
    buttons->addWidget(none);
    buttons->addStretch(1);
    buttons->addWidget(save);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);

    list_->goTop();
    // Starts on the price column, the only one open to typing.
    grid_->setCurrentColumn(3);
    grid_->refresh();
    grid_->setFocus();
}

FIAT_STOK_YAZ_WIN::~FIAT_STOK_YAZ_WIN() {
    // The grid goes before the list it shows.
    delete grid_;
}

void FIAT_STOK_YAZ_WIN::setAllInStock(bool inStock) {
    // Stores an open cell's text first, so a pending price is not lost when the rows are
    // rewritten.
    grid_->commitEdit();
    grid_->suspendUpdate();
    list_->suspendNotification();
    // With notices and updates suspended, the grid redraws once at the end instead of once per
    // row.
    for (int rec = 1; rec <= list_->recCount(); ++rec) list_->put(rec, "STOKDA", inStock ? "T" : "F");
    // The first row is current afterwards, a valid row in any list.
    list_->goTop();
    list_->resetNotification();
    // Marked changed even when every row already held this value.
    changed_ = true;
    grid_->restoreUpdate();
    grid_->refresh();
    grid_->setFocus();
}

void FIAT_STOK_YAZ_WIN::PBHSEC() { setAllInStock(true); }
void FIAT_STOK_YAZ_WIN::PBHKALDIR() { setAllInStock(false); }

void FIAT_STOK_YAZ_WIN::PBKAYDET() {
    // A price refused as the click left its cell is said, and the list
    // stays open on it: nothing is handed back with the old price.
    if (!grid_->finishEdit()) return;
    // With nothing changed, nothing is handed back and RESULT stays false.
    if (changed_) DOKAYDET();
    else DOIPTAL();
    // done_ is set by now, so any close check after this returns true without asking.
    accept();
}

void FIAT_STOK_YAZ_WIN::PBIPTAL() {
    if (!SONKONT()) return;
    // Calls the base class directly: the reject() override calls PBIPTAL, so calling it here would
    // loop.
    QDialog::reject();
}

void FIAT_STOK_YAZ_WIN::reject() { PBIPTAL(); }

void FIAT_STOK_YAZ_WIN::closeEvent(QCloseEvent* e) {
    if (!SONKONT()) {
        // Ignoring the event keeps the dialog open with its edits.
        e->ignore();
        return;
    }
    QDialog::closeEvent(e);
}

bool FIAT_STOK_YAZ_WIN::SONKONT() {
    // Once handed back or discarded, closing asks nothing more.
    if (done_) return true;
    // A refused price is said before the question.
    const bool settled = grid_->finishEdit();
    // Yes hands back as Save does, and stays where Save stays: the list is
    // not handed back without the price refused, and the Yes that handed
    // nothing back says so.
    return answerSaveQuestion(
        {.owner = this,
         .question = "Feed ingredient price-stock information has changed...\n\nDo you want to save?",
         .changed = changed_,
         .settled = settled,
         .save =
             [this] {
                 DOKAYDET();
                 // Yes always closes; DOKAYDET hands the list back even with settled false.
                 return true;
             },
         .discard = [this] { DOIPTAL(); }});
}

void FIAT_STOK_YAZ_WIN::DOKAYDET() {
    // Only the first hand-back or discard takes effect; later calls leave RESULT and GARMYMVALUES
    // alone.
    if (done_) return;
    done_ = true;
    matrixHandOff().GARMYMVALUES = list_->data();
    RESULT = true;
    changed_ = false;
}

void FIAT_STOK_YAZ_WIN::DOIPTAL() {
    if (done_) return;
    done_ = true;
    RESULT = false;
    // Cleared so the editor finds no list to copy after a cancel.
    matrixHandOff().GARMYMVALUES.clear();
    changed_ = false;
}

}  // namespace tarvo
