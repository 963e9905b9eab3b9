/*
 * A modal editor for the animal type rows. It loads the rows into edits_, shows them in an
 * HTK_BBROWSER grid through a gui::ArrayServer, and sends the buttons and the context menu to the
 * PB* slots. Each slot first pulls the grid's rows back into edits_, then runs a foundation step
 * on edits_, then hands the result back to the grid with show(). Save and exit saves without
 * asking and ends with done(1). Cancel, reject and the close box all go through SONKONT and end
 * with done(0). closing_ makes sure the dialog ends only once.
 */
#include "refdata/hay_tur_kod_wind.h"

#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "foundation/messages.h"
#include "foundation/ref_tables.h"
#include "panes/context_menus.h"
#include "platform/gui/dialog_units.h"
#include "platform/gui/grid/array_server.h"
#include "refdata/animal_type_menus.h"
#include "refdata/refdata_look.h"
#include "shell/maintenance_commands.h"
#include "shell/shell_window.h"

namespace tarvo {

HAY_TUR_KOD_WIND::HAY_TUR_KOD_WIND(QWidget* owner) : QDialog(owner) {
    refdata::dressDialog(*this, "HAY_TUR_KOD_WIND", "Animal Species Code and Name Entry", "ZUV_MAIN");
    resize(gui::dluSize(205, 275));
    // POSTINIT returns false before any widget exists, and loaded() then reports it so the
    // registered factory deletes the window.
    loaded_ = POSTINIT();
}

HAY_TUR_KOD_WIND::~HAY_TUR_KOD_WIND() {
    // The grid goes before the rows it shows.
    delete grid_;
    grid_ = nullptr;
}

bool HAY_TUR_KOD_WIND::POSTINIT() {
    std::optional<files::FileIdentity> read;
    // `read` receives the identity of the types file that was read, and it is kept with the edits.
    // A nullopt result means the table could not be loaded, so the dialog stays empty.
    std::optional<ListRows> rows = loadAnimalTypes(&read);
    if (!rows) return false;
    edits_ = makeAnimalTypeEdits(std::move(*rows));
    edits_.typesRead = read;

    std::vector<gui::FieldDesc> structure;
    // Field descriptions are copied from HTKOD_STRUCT in their own order, so column n of the grid
    // is field n.
    for (const auto& f : HTKOD_STRUCT()) structure.push_back({f.name, f.type, f.length, f.decimals});
    // The server starts on the loaded rows, and show() later replaces them with setRows after
    // every change.
    server_ = new gui::ArrayServer(structure, edits_.types.rows, this);
    grid_ = new HTK_BBROWSER(this);
    grid_->use(server_);
    gui::GridColumn* code = grid_->column(1);
    code->caption = "Code";
    code->editable = false;
    code->selectable = false;
    code->width = 40;
    gui::GridColumn* name = grid_->column(2);
    name->caption = "Animal Type (AT)";
    name->editable = true;
    name->width = 250;  // the rest of the grid's width
    grid_->setEditable(true);
    grid_->setFrozenColumns(2);
    refdata::applyMaintenanceLook(*grid_, QColor(128, 128, 128));
    // Only the name field may be edited on any row. A finished edit is the only thing here that
    // sets HTKCHANGE.
    grid_->mayEdit = [](int, int pos) { return pos == kTypeNameField; };
    grid_->afterEdit = [this](int, int) { edits_.HTKCHANGE = true; };
    grid_->recalculate();

    // Builds a fixed-size image button whose click calls the given member slot.
    auto button = [this](const char* name, const char* image, const char* tip, void (HAY_TUR_KOD_WIND::*slot)()) {
        QPushButton* b = refdata::imageButton(this, name, image, tip);
        b->setFixedSize(gui::dluSize(24, 22));
        connect(b, &QPushButton::clicked, this, slot);
        return b;
    };
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grid_, 1);
    auto* row = new QHBoxLayout;
    row->addWidget(button("PBYENI", "KAYEKLE", "Add new animal type", &HAY_TUR_KOD_WIND::PBYENI));
    row->addWidget(button("PBINS", "ARAYAGIR", "Insert betwean a new animal type", &HAY_TUR_KOD_WIND::PBINS));
    row->addWidget(button("PBSIL", "COPKUTU", "Delete selected animal type", &HAY_TUR_KOD_WIND::PBSIL));
    row->addStretch(1);
    row->addWidget(button("PBKAYDET", "KRVOK2", "Save changed data and exit ", &HAY_TUR_KOD_WIND::PBKAYDET));
    row->addWidget(button("PBCIKIS", "KRVIPTAL2", "Cancel ", &HAY_TUR_KOD_WIND::PBCIKIS));
    layout->addLayout(row);

    auto* context = new panes::TableContextMenu(this, refdata::htKodAdMenuTable());
    context->setObjectName("HT_KODAD_MENU");
    menu_ = context;

    // Makes the first row current. show() leaves the position alone when there are no rows.
    show(1);
    return true;
}

int HAY_TUR_KOD_WIND::currentRow() const {
    // A result of 0 means no current row: there is no server, no rows, or the position is past the
    // end. Callers check for 0 before acting.
    if (!server_ || server_->recCount() == 0 || server_->eof()) return 0;
    return server_->recNo();
}

void HAY_TUR_KOD_WIND::pull() {
    if (!server_) return;
    // Stores a name still open in the cell editor before the rows are copied, so it is not lost.
    grid_->commitEdit();
    edits_.types.rows = server_->data();
}

void HAY_TUR_KOD_WIND::show(int row) {
    grid_->suspendUpdate();
    server_->suspendNotification();
    server_->setRows(edits_.types.rows);
    // The requested row is clamped to the row count. For example, deleting row 5 of 5 calls
    // show(5), and with 4 rows left, row 4 becomes current.
    if (row > server_->recCount()) row = server_->recCount();
    if (row >= 1) server_->goTo(row);
    server_->resetNotification();
    grid_->setCurrentColumn(kTypeNameField);
    grid_->restoreUpdate();
    grid_->refresh();
    grid_->setFocus();
}

bool HAY_TUR_KOD_WIND::runCommand(const QString& name) {
    // Command names match regardless of case. An unknown name returns false so the caller can try
    // elsewhere.
    const QString n = name.toUpper();
    if (n == "PBYENI") PBYENI();
    else if (n == "PBINS") PBINS();
    else if (n == "PBSIL") PBSIL();
    else if (n == "PBKAYDET") PBKAYDET();
    else if (n == "PBCIKIS") PBCIKIS();
    else return false;
    return true;
}

void HAY_TUR_KOD_WIND::PBYENI() {
    if (!server_) return;
    pull();
    // addAnimalType returns the new row's position, or 0 when nothing was added. On 0 the grid is
    // left as it is.
    if (const int p = addAnimalType(this, edits_)) show(p);
}

void HAY_TUR_KOD_WIND::PBINS() {
    if (!server_) return;
    pull();
    const int p = currentRow();
    // The insertion happens at the current row, so with no current row nothing is inserted.
    if (p > 0 && insertAnimalType(this, edits_, p)) show(p);
}

void HAY_TUR_KOD_WIND::PBSIL() {
    if (!server_) return;
    pull();
    const int p = currentRow();
    if (p == 0) return;
    if (!askBeforeLoss(this, "Warning...", "Selected animal type is deleting!")) return;
    if (deleteAnimalType(edits_, p)) show(p);
}

bool HAY_TUR_KOD_WIND::SONKONT() {
    if (!server_) return true;
    // A text refused as the click on Exit left its cell is said before the
    // question.
    const bool settled = grid_->finishEdit();
    pull();
    // Unnamed rows are dropped before the save question, so they are never saved on this path. The
    // current row is kept, or row 1 when none is left.
    if (edits_.BOSKAYIT) {
        BOSKAYSIL(edits_);
        show(currentRow() ? currentRow() : 1);
    }
    // Yes saves as Save does, and stays where Save stays: nothing is saved
    // without the text refused (a Yes that saved nothing is said), and a
    // save that failed keeps the edits.
    return answerSaveQuestion({.owner = this,
                               .question = "Animal type and code defination changed!\n\nDo you want to save?",
                               .changed = edits_.HTKCHANGE,
                               .settled = settled,
                               .save = [this] { return saveAnimalTypes(this, edits_); }});
}

void HAY_TUR_KOD_WIND::PBKAYDET() {
    // Set once the dialog is ending, so a second click or the close event that follows does not
    // save or end it again.
    if (closing_) return;
    // A text refused as the click left its cell is said, and the list stays
    // on it: nothing is saved with the text before it.
    if (!grid_->finishEdit()) return;
    pull();
    // Unnamed rows are kept on this road: a type may be saved without name.
    if (server_ && edits_.HTKCHANGE && !saveAnimalTypes(this, edits_)) return;
    closing_ = true;
    done(1);
}

void HAY_TUR_KOD_WIND::PBCIKIS() {
    if (closing_ || !SONKONT()) return;
    closing_ = true;
    done(0);
}

void HAY_TUR_KOD_WIND::closeEvent(QCloseEvent* e) {
    // When closing_ is already set, the close comes from a dialog that is already ending, so the
    // question is not asked again.
    if (closing_ || SONKONT()) {
        // Ended here: the base would reject(), which is Cancel's road.
        closing_ = true;
        done(0);
        e->accept();
        return;
    }
    e->ignore();
}

void HAY_TUR_KOD_WIND::contextMenuEvent(QContextMenuEvent* e) {
    // menu_ stays null when POSTINIT stopped early.
    if (menu_) menu_->popup(e->globalPos());
}

void registerAnimalTypesEditor() {
    // The factory returns null when loading failed, after deleting the half-built window.
    shell::registerMaintenanceDialog("HTKODEDITWIN", [](SSHELLWINDOW& owner) -> QDialog* {
        auto* w = new HAY_TUR_KOD_WIND(&owner);
        if (w->loaded()) return w;
        delete w;
        return nullptr;
    });
}

}  // namespace tarvo
