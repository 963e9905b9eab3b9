/*
 * Builds the reference-matrix editor: a search row above an RMAT_BBROWSER grid, plus a right-click
 * menu. The grid works over a gui::ArrayServer that holds the whole table in memory. POSTINIT
 * loads the table, configures the grid through setUpColumns and only then marks the window loaded.
 * The context menu and the search button reach operations by name through runCommand. Edits set
 * changed_; KAYDET commits the open edit and saves through RMATRIXKAYDI, which clears changed_ and
 * arms backupPending_. closeCheck asks to save before closing and then offers the backup.
 */
#include "refdata/rm_edit_window.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolBar>
#include <QVBoxLayout>

#include <map>

#include "foundation/backup_set.h"
#include "foundation/files.h"
#include "foundation/matrix_handoff.h"
#include "foundation/messages.h"
#include "foundation/numbers.h"
#include "panes/cell_clipboard.h"
#include "platform/gui/images.h"
#include "platform/gui/qtext.h"
#include "platform/gui/window_helpers.h"
#include "refdata/fiat_stok_yaz_win.h"
#include "refdata/refdata_look.h"
#include "refdata/rm_context_menu.h"
#include "refdata/yardim_dlg.h"
#include "shell/editor_menu.h"
#include "shell/shell_state.h"
#include "shell/shell_window.h"

namespace tarvo {

using gui::toQ;

namespace {

// Grid positions are 1-based and follow the table's field order. These are the fixed fields'
// columns; each column past kMatrixFixedFields holds one nutrient.
constexpr int kCodeColumn = 1, kNameColumn = 2, kPriceColumn = 3, kStockColumn = 4, kGroupColumn = 5;

std::string trimmed(const std::string& s) { return gui::ArrayServer::trimmed(s); }

}  // namespace

RM_EDIT_WINDOW::RM_EDIT_WINDOW(SSHELLWINDOW* owner) : MaintenanceWindow(owner, "RM_EDIT_WINDOW", "Referance Matrix Writing") {
    setWindowTitle("Edit Referans Matrix");
    setWindowIcon(gui::loadIcon("ZUV_MAIN"));
    menu_ = new STANDARDSHELLMENU(this);
    // The context menu's actions are dispatched by object name, which is the table entry's name.
    context_ = buildRmContextMenu(this);
    connect(context_, &QMenu::triggered, this, [this](QAction* a) { runCommand(a->objectName()); });

    QWidget* body = makeBody();
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(4, 4, 4, 4);
    auto* top = new QHBoxLayout;
    SLE_ARA_ = new QLineEdit(body);
    SLE_ARA_->setObjectName("SLE_ARA");
    SLE_ARA_->setToolTip("Enter feed ingredient name to search");
    SLE_ARA_->setFixedWidth(210);
    PBARA_ = new QPushButton(gui::loadIcon("SEARCH"), QString(), body);
    PBARA_->setObjectName("PBARA");
    PBARA_->setToolTip("Search");
    PBYARD_ = new QPushButton(gui::loadIcon("ICOHELPUP"), QString(), body);
    PBYARD_->setObjectName("PBYARD");
    PBYARD_->setToolTip("Immadiate help");
    top->addWidget(SLE_ARA_);
    top->addWidget(PBARA_);
    top->addWidget(PBYARD_);
    top->addStretch(1);
    layout->addLayout(top);
    // The button goes through runCommand while typing calls PBARA directly; both end in the same
    // search.
    connect(PBARA_, &QPushButton::clicked, this, [this] { runCommand("PBARA"); });
    // The search follows every keystroke.
    connect(SLE_ARA_, &QLineEdit::textEdited, this, [this] { PBARA(); });
    connect(PBYARD_, &QPushButton::clicked, this, [this] { PBYARD(); });

    grid_ = new RMAT_BBROWSER(this);
    layout->addWidget(grid_, 1);
    setWidget(body);
    // POSTINIT runs after the grid exists because it hands the loaded table to it. When loading
    // fails it returns early, loaded_ stays false, and the factory deletes the window.
    POSTINIT();
}

RM_EDIT_WINDOW::~RM_EDIT_WINDOW() {
    // The grid goes before the in-memory table it shows.
    delete grid_;
    grid_ = nullptr;
}

// Reads the whole matrix into a gui::ArrayServer parented to this window. Every command tests
// server_ first, so a failed load leaves them all inert. columns_ keeps the nutrient definitions
// for captions, units and decimals. matrixRead_ keeps the table's identity, which the save passes
// on along with the rows.
void RM_EDIT_WINDOW::POSTINIT() {
    auto loadedMatrix = loadReferenceMatrix();
    if (!loadedMatrix) return;
    std::vector<gui::FieldDesc> fields;
    for (const auto& f : loadedMatrix->fields) fields.push_back({f.name, f.type, f.length, f.decimals});
    server_ = new gui::ArrayServer(std::move(fields), std::move(loadedMatrix->rows), this);
    columns_ = std::move(loadedMatrix->columns);
    matrixRead_ = loadedMatrix->read;
    grid_->use(server_);
    setUpColumns();
    grid_->bindKey(Qt::Key_Delete, Qt::NoModifier, [this] { FDELETE(); });
    // Pasting inside the grid is routed through PASTE, so it commits the open edit first, like the
    // menu command.
    grid_->paste = [this] { PASTE(); };
    // Return and Enter open the price-stock dialog or the composition form depending on the
    // column, the same as a double click.
    grid_->bindKey(Qt::Key_Return, Qt::NoModifier, [this] { openByColumn(); });
    grid_->bindKey(Qt::Key_Enter, Qt::NoModifier, [this] { openByColumn(); });
    server_->goTop();
    grid_->setCurrentColumn(kNameColumn);
    grid_->refresh();
    grid_->setFocus();
    // Set last: the factory keeps the window only when this line was reached.
    loaded_ = true;
}

void RM_EDIT_WINDOW::setUpColumns() {
    struct Fixed {
        const char* caption;
        Qt::Alignment align;
        bool selectable;
    } fixed[] = {{"\r\nCod", Qt::AlignCenter, false},
                 {"\r\nFeed Ingredient Name", Qt::AlignLeft | Qt::AlignVCenter, true},
                 {"\r\nPrice", Qt::AlignRight | Qt::AlignVCenter, true},
                 {"In Stock\r\n(Yes/No)", Qt::AlignCenter, true},
                 {"\r\nGroup", Qt::AlignCenter, true}};
    // Fixed columns take caption, alignment and selectability from the table above and are never
    // editable in the grid. Each nutrient column gets its field name and unit in the caption, plus
    // its own sign rule and decimals.
    for (int c = 1; c <= grid_->columnCount(); ++c) {
        gui::GridColumn* col = grid_->column(c);
        if (c <= kMatrixFixedFields) {
            col->caption = fixed[c - 1].caption;
            col->alignment = fixed[c - 1].align;
            col->selectable = fixed[c - 1].selectable;
            col->editable = false;
        } else {
            col->caption = col->name + ",\r\n" + columns_[static_cast<std::size_t>(c - 6)].unit();
            col->alignment = Qt::AlignRight | Qt::AlignVCenter;
            col->editable = true;
            col->number = columnSign(c);
            // c is captured by value, so each column's callback looks up its own decimals whenever
            // the grid asks.
            col->decimals = [this, c](int) { return keptDecimals(columnDecimals(c), 4); };
        }
        col->tooltip = CELLTOOLTIP(c);
    }
    grid_->column(kNameColumn)->captionAlignment = Qt::AlignCenter;
    grid_->column(kCodeColumn)->width = 40;
    grid_->setEditable(true);
    // The first three columns (code, name and price) stay in view while the nutrient columns
    // scroll.
    grid_->setFrozenColumns(3);
    refdata::applyMaintenanceLook(*grid_, refdata::shadedRowColour());
    // Only nutrient columns open an editor. Price, stock and group change through the dialogs that
    // openByColumn opens.
    grid_->mayEdit = [](int, int pos) { return pos > kMatrixFixedFields; };
    grid_->validateEdit = [this](int, int pos, std::string& text) {
        // The grid has read the number at the column's decimals; it is kept so.
        const std::string typed = trimmed(text);
        // An empty entry is kept as typed; any other is rewritten by typedMatrixValue at the
        // column's decimals. Every accepted edit marks the matrix changed, even one that leaves
        // the value as it was.
        if (!typed.empty() && pos > kMatrixFixedFields) text = typedMatrixValue(typed, columnDecimals(pos));
        changed_ = true;
        return true;
    };
    grid_->recalculate();

    auto byColumn = [this](const QModelIndex&) { openByColumn(); };
    connect(grid_, &QAbstractItemView::doubleClicked, this, byColumn);
    // The frozen columns live in a separate view, so its double clicks are connected too. Without
    // this, double-clicking a name or price would do nothing.
    if (auto* frozen = qobject_cast<QAbstractItemView*>(grid_->frozenView()))
        connect(frozen, &QAbstractItemView::doubleClicked, this, byColumn);
    connect(grid_, &gui::Grid::captionClicked, this, &RM_EDIT_WINDOW::CAPTIONCLICK);
}

int RM_EDIT_WINDOW::columnDecimals(int column) const {
    if (column == kPriceColumn) return kMatrixPriceDecimals;
    // Nutrient columns map to columns_ in order: column kMatrixFixedFields + 1 reads columns_[0].
    // Fixed columns other than the price give a negative index and take 4, like nutrient columns
    // without a definition.
    const int i = column - kMatrixFixedFields - 1;
    if (i < 0 || i >= static_cast<int>(columns_.size())) return 4;
    return columns_[static_cast<std::size_t>(i)].decimals();
}

text::NumberSign RM_EDIT_WINDOW::columnSign(int column) const {
    // Without a loaded table, the nutrient sign rule is returned.
    return server_ ? matrixFieldSign(server_->fieldName(column)) : kMatrixNutrientSign;
}

std::string RM_EDIT_WINDOW::CELLTOOLTIP(int column) const {
    // Fixed columns use their caption with every CR LF pair removed, so "In Stock\r\n(Yes/No)"
    // becomes "In Stock(Yes/No)".
    if (column <= kMatrixFixedFields) {
        std::string caption = grid_->column(column) ? grid_->column(column)->caption : std::string();
        for (auto at = caption.find("\r\n"); at != std::string::npos; at = caption.find("\r\n"))
            caption.erase(at, 2);
        return caption;
    }
    const int i = column - kMatrixFixedFields - 1;
    // Here the column is past the fixed fields, so i is never negative. A nutrient field with no
    // definition gets the fixed notice.
    if (i >= static_cast<int>(columns_.size())) return "Nutrient names were not written...";
    return columns_[static_cast<std::size_t>(i)].fullName();
}

void RM_EDIT_WINDOW::CAPTIONCLICK(int column) {
    // Clicks on the fixed columns' captions show nothing.
    if (column - kMatrixFixedFields <= 0) return;
    ui::current().message({"Nutrients...", CELLTOOLTIP(column), ui::Icon::Information, ui::Buttons::Ok, this});
}

// ---- commands

bool RM_EDIT_WINDOW::runCommand(const QString& name) {
    // Built once. Keys are upper-case and the incoming name is upper-cased before lookup, so case
    // does not matter. CLOSE is checked before the table, and names found in neither return false.
    static const std::map<QString, void (RM_EDIT_WINDOW::*)()> commands = {
        {"COPY", &RM_EDIT_WINDOW::COPY},
        {"CUT", &RM_EDIT_WINDOW::CUT},
        {"PASTE", &RM_EDIT_WINDOW::PASTE},
        {"FDELETE", &RM_EDIT_WINDOW::FDELETE},
        {"GOTOP", &RM_EDIT_WINDOW::GOTOP},
        {"GOPREVIOUS", &RM_EDIT_WINDOW::GOPREVIOUS},
        {"GONEXT", &RM_EDIT_WINDOW::GONEXT},
        {"GOBOTTOM", &RM_EDIT_WINDOW::GOBOTTOM},
        {"FISTOEDIT", &RM_EDIT_WINDOW::FISTOEDIT},
        {"KAYDET", &RM_EDIT_WINDOW::KAYDET},
        {"HELPCONTENTS", &RM_EDIT_WINDOW::HELPCONTENTS},
        {"HELPINDEX", &RM_EDIT_WINDOW::HELPINDEX},
        {"CONTEXTHELP", &RM_EDIT_WINDOW::CONTEXTHELP},
        {"PBYARD", &RM_EDIT_WINDOW::PBYARD},
        {"HAKKINDA", &RM_EDIT_WINDOW::HAKKINDA},
        {"WIN_HESMAK", &RM_EDIT_WINDOW::WIN_HESMAK},
        {"COLMATHBM", &RM_EDIT_WINDOW::COLMATHBM},
        {"BMBAGLA", &RM_EDIT_WINDOW::BMBAGLA},
        {"DCAD_CALC", &RM_EDIT_WINDOW::DCAD_CALC},
        {"ED_CALC", &RM_EDIT_WINDOW::ED_CALC},
        {"RMEDIT", &RM_EDIT_WINDOW::RMEDIT},
        {"YM_EKLE", &RM_EDIT_WINDOW::YM_EKLE},
        {"YM_INS", &RM_EDIT_WINDOW::YM_INS},
        {"INSBLNKYM", &RM_EDIT_WINDOW::INSBLNKYM},
        {"YMDELETE", &RM_EDIT_WINDOW::YMDELETE},
        {"YMSEC", &RM_EDIT_WINDOW::YMSEC},
        {"YMKAYDIR", &RM_EDIT_WINDOW::YMKAYDIR},
        {"PBARA", &RM_EDIT_WINDOW::PBARA},
    };
    const QString n = name.toUpper();
    if (n == "CLOSE") {
        CLOSE();
        return true;
    }
    if (auto it = commands.find(n); it != commands.end()) {
        (this->*(it->second))();
        return true;
    }
    return false;
}

std::vector<QMenu*> RM_EDIT_WINDOW::childMenus() { return menu_->menus(); }
QToolBar* RM_EDIT_WINDOW::childToolBar() { return menu_->toolBar(); }

// Gives the current record and column. Returns false on an empty table, past the last row, on
// record 0, or on a column the grid does not edit, so the clipboard commands only touch nutrient
// cells.
bool RM_EDIT_WINDOW::editableCurrentCell(int& rec, int& pos) const {
    if (!server_ || server_->recCount() == 0 || server_->eof()) return false;
    rec = grid_->currentRecNo();
    pos = grid_->currentColumn();
    const gui::GridColumn* col = grid_->column(pos);
    return rec > 0 && col && col->editable;
}

void RM_EDIT_WINDOW::putCurrentCell(const std::string& value) {
    int rec = 0, pos = 0;
    if (!editableCurrentCell(rec, pos)) return;
    // Writes through the column's field number rather than its grid position, then marks the
    // matrix changed and redraws.
    server_->put(rec, grid_->column(pos)->field, value);
    changed_ = true;
    grid_->refresh();
}

void RM_EDIT_WINDOW::COPY() {
    // Commits the open editor first, so the copied value is the one just typed.
    grid_->commitEdit();
    int rec = 0, pos = 0;
    if (editableCurrentCell(rec, pos)) panes::copyCell(server_->get(rec, grid_->column(pos)->field));
}

void RM_EDIT_WINDOW::CUT() {
    grid_->commitEdit();
    int rec = 0, pos = 0;
    if (!editableCurrentCell(rec, pos)) return;
    panes::copyCell(server_->get(rec, grid_->column(pos)->field));
    // Cut leaves the cell as eleven spaces, the same blank the Delete key writes through FDELETE.
    putCurrentCell(std::string(11, ' '));
}

void RM_EDIT_WINDOW::PASTE() {
    // A value the open editor refuses stays to be mended; nothing is pasted over it.
    if (!grid_->commitEdit()) return;
    // The program's own copy and another program's text alike go in as if
    // typed: the column's decimals and width hold for both.
    int rec = 0, pos = 0;
    if (!editableCurrentCell(rec, pos)) return;
    // When the clipboard offers no text, the user is told and the cell stays as it was.
    if (const std::optional<std::string> pasted = panes::textToPaste()) grid_->enterText(toQ(*pasted));
    else panes::sayNothingToPaste(this);
}

void RM_EDIT_WINDOW::FDELETE() { putCurrentCell(std::string(11, ' ')); }

void RM_EDIT_WINDOW::openByColumn() {
    // Name and group open the composition form, and price and stock open the price-stock list. Any
    // other column does nothing here.
    switch (grid_->currentColumn()) {
        case kNameColumn:
        case kGroupColumn: runCommand("RMEDIT"); break;
        case kPriceColumn:
        case kStockColumn: FISTOEDIT(); break;
        default: break;  // nutrient cells are edited in place
    }
}

void RM_EDIT_WINDOW::FISTOEDIT() {
    if (!server_) return;
    // The open edit is committed before the dialog reads the table. Column and record are kept to
    // put the cursor back afterwards.
    grid_->commitEdit();
    const int column = grid_->currentColumn();
    const int rec = server_->recNo();
    bool result = false;
    {
        FIAT_STOK_YAZ_WIN dialog(this, server_, rec);
        QOMOVEWINDOW(&dialog, 3);
        dialog.exec();
        result = dialog.RESULT;
    }
    MatrixHandOff& handed = matrixHandOff();
    if (result && !handed.GARMYMVALUES.empty()) {
        // Updates and notifications are held back through the loop, so the grid redraws once at
        // the end.
        grid_->suspendUpdate();
        server_->suspendNotification();
        // Entry n belongs to record n; rows the list did not carry stay.
        const int price = server_->fieldPos("FIATI"), stock = server_->fieldPos("STOKDA");
        // Entry r updates record r, up to the shorter of the two lengths: with 40 rows and 30
        // entries, rows 1 to 30 change. Elements 2 and 3 carry price and stock, so entries of
        // fewer than four elements are passed over.
        const int n = std::min<int>(server_->recCount(), static_cast<int>(handed.GARMYMVALUES.size()));
        for (int r = 1; r <= n; ++r) {
            const auto& entry = handed.GARMYMVALUES[static_cast<std::size_t>(r - 1)];
            if (entry.size() < 4) continue;
            server_->put(r, price, entry[2]);
            server_->put(r, stock, entry[3]);
        }
        // The hand-off list is emptied on both paths, so a later dialog or form never reads these
        // entries.
        handed.GARMYMVALUES.clear();
        changed_ = true;
        server_->goTo(rec);
        server_->resetNotification();
        grid_->setCurrentColumn(column);
        grid_->restoreUpdate();
        grid_->refresh();
        grid_->setFocus();
        return;
    }
    handed.GARMYMVALUES.clear();
    // On cancel or an empty list nothing is written and the record is restored.
    server_->goTo(rec);
}

void RM_EDIT_WINDOW::KAYDET() {
    if (!server_) return;
    // A refused value is said and nothing is saved without it.
    if (!grid_->finishEdit()) return;
    // An untouched matrix is not rewritten.
    if (changed_) RMATRIXKAYDI();
}

bool RM_EDIT_WINDOW::RMATRIXKAYDI() {
    // A failed save leaves the table as it was: the change flag stays, so
    // closing asks again, and there is nothing new to back up. So does a
    // table saved elsewhere since it was read, unless the user said Yes.
    if (!saveReferenceMatrix(liveRows(), matrixRead_)) return false;
    // Only a successful write clears the flag and arms the backup offer for closing.
    changed_ = false;
    backupPending_ = true;
    return true;
}

// Without a loaded table there is no question and nothing to back up, so the window closes.
bool RM_EDIT_WINDOW::closeCheck(bool settled) {
    // A save that did not happen (a value refused, a write failed, the
    // table saved elsewhere and kept) leaves the window open with its edits
    // rather than dropping them.
    if (server_ &&
        !answerSaveQuestion(
            {.owner = this,
             .question = "Referance matrix database (KRVREFMAT.DBF) changed!\r\n\r\nDo you want to save it?",
             .changed = changed_,
             .settled = settled,
             .save =
                 [this] {
                     server_->skip(0);
                     KAYDET();
                     // The question counts as settled only when the save cleared changed_;
                     // otherwise closing is refused.
                     return !changed_;
                 }}))
        return false;
    // Only a table written while the window was open is offered for backup.
    if (backupPending_) YEDKLNSINMI();
    return true;
}

void RM_EDIT_WINDOW::YEDKLNSINMI() {
    if (askYesNo(this, "Warning...", "Backup changed database files?\r\n\r\nRecomended!"))
        VTYEDEKLE(this, referenceTableSet());
    // Cleared whether or not the user accepts, so the offer is made once for each save that armed
    // it.
    backupPending_ = false;
}

void RM_EDIT_WINDOW::PBYARD() {
    // Modal: the editor waits until the help dialog closes.
    YARDIM_DLG dialog(this);
    dialog.exec();
}

void RM_EDIT_WINDOW::WIN_HESMAK() {
    startCalculator(static_cast<QWidget*>(this));
}

void registerReferenceMatrixEditor() {
    // The factory returns nullptr when loading failed, deleting the half-built window so nothing
    // opens.
    shell::registerDataWindow("RM_YAZIM", [](SSHELLWINDOW* owner) -> DataWindow* {
        auto* w = new RM_EDIT_WINDOW(owner);
        if (w->loaded()) return w;
        delete w;
        return nullptr;
    });
}

}  // namespace tarvo
