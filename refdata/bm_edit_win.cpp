#include "refdata/bm_edit_win.h"

#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>
#include <filesystem>

#include "foundation/composition_rules.h"
#include "foundation/messages.h"
#include "foundation/ref_tables.h"
#include "foundation/reference_backup.h"
#include "foundation/reference_import.h"
#include "foundation/table_rewrite.h"
#include "foundation/tables.h"
#include "foundation/text_helpers.h"
#include "platform/gui/dialog_units.h"
#include "platform/gui/grid/array_server.h"
#include "platform/gui/qtext.h"
#include "platform/paths/paths.h"
#include "refdata/bm_ekle_dlg.h"
#include "refdata/refdata_look.h"
#include "shell/maintenance_commands.h"
#include "shell/shell_window.h"

namespace tarvo {
namespace {

constexpr int kShortName = 3;  // ABRRE in both kinds of row

std::string trimmed(const std::string& s) { return gui::ArrayServer::trimmed(s); }

void info(QWidget* owner, const std::string& caption, const std::string& text) {
    ui::current().message({caption, text, ui::Icon::Information, ui::Buttons::Ok, owner});
}

// Every record of a table just opened into `server`, all fields in order.
bool readAll(std::unique_ptr<DBSERVERR>& server, std::vector<dbf::FieldDef>& fields,
             std::vector<std::vector<std::string>>& rows) {
    if (!server) return false;
    rows = readLiveRecords(server, &fields);
    return true;
}

std::vector<std::string> blankRow(const std::vector<dbf::FieldDef>& fields) {
    std::vector<std::string> row;
    for (const auto& f : fields) row.push_back(f.type == 'L' ? "F" : std::string(f.length, ' '));
    return row;
}

bool exists(const std::string& file) {
    std::error_code ec;
    return std::filesystem::exists(paths::resolve(paths::join(referenceFolder(), file)).fs(), ec);
}

}  // namespace

BM_EDIT_WIN::BM_EDIT_WIN(QWidget* owner) : QDialog(owner) {
    refdata::dressDialog(*this, "BM_EDIT_WIN", "Editing Nutrient Definations ", "ZUV_MAIN");
    resize(gui::dluSize(296, 337));
    loaded_ = POSTINIT();
}

BM_EDIT_WIN::~BM_EDIT_WIN() {
    // The grid goes before the rows it shows.
    delete grid_;
    grid_ = nullptr;
}

bool BM_EDIT_WIN::POSTINIT() {
    auto& servers = tableServers();
    if (!exists("KRVBMDESC.DBF") && !BM_CREATEDATAFILE()) return false;
    // Each version is taken before its read: a save elsewhere between the
    // two makes this window's save ask once too often, never write over it
    // unasked.
    edits_.definitionsRead = referenceTableVersion("KRVBMDESC.DBF");
    if (!BMDATAFOPEN()) return false;
    std::vector<dbf::FieldDef> defFields;
    if (!readAll(servers.GOBMDESCSERVER, defFields, edits_.definitions.rows) || defFields.empty()) {
        info(this, "Warning...", "Nutrient control server could not be created!\r\n\r\nTray again later...");
        return false;
    }
    edits_.definitions.blank = blankRow(defFields);
    for (const auto& f : defFields)
        if (f.name == "UNIT") unitWidth_ = f.length;
        else if (f.name == "DECIM") decimWidth_ = f.length;

    std::vector<dbf::FieldDef> listFields;
    const bool made = exists("KRVHTBMSPEC.DBF") || CREATEDATAFILE_HTBS();
    if (made) edits_.listsRead = referenceTableVersion("KRVHTBMSPEC.DBF");
    const bool lists = made && HTBMSDFOPEN() &&
                       readAll(servers.GOHTBMSSERVER, listFields, edits_.lists.rows);
    if (!lists) {
        info(this, "Uyar\xfd...", "Nutrient list server could not be created!\r\n\r\nTray again later...");
        return false;
    }
    edits_.lists.blank = blankRow(listFields);

    std::vector<gui::FieldDesc> structure;
    for (const auto& f : defFields) structure.push_back({f.name, f.type, f.length, f.decimals});
    server_ = new gui::ArrayServer(structure, edits_.definitions.rows, this);

    grid_ = new BM2_BBROWSER(this);
    grid_->use(server_);
    const char* captions[] = {"No:", "Nutrient Name", "Short Name", "Unit", "Decimal"};
    for (int c = 1; c <= server_->fieldCount() && c <= 5; ++c) {
        gui::GridColumn* col = grid_->column(c);
        col->caption = captions[c - 1];
        col->editable = false;
        col->selectable = c != 1;
    }
    grid_->setEditable(false);
    refdata::applyMaintenanceLook(*grid_, QColor(128, 128, 128));
    grid_->recalculate();
    // Delete does nothing here; Enter and a double click edit the row.
    grid_->bindKey(Qt::Key_Delete, Qt::NoModifier, [] {});
    grid_->bindKey(Qt::Key_Return, Qt::NoModifier, [this] { BMEDIT(); });
    grid_->bindKey(Qt::Key_Enter, Qt::KeypadModifier, [this] { BMEDIT(); });
    connect(grid_, &QAbstractItemView::doubleClicked, this, [this] { BMEDIT(); });

    auto button = [this](const char* name, const char* image, const char* tip, void (BM_EDIT_WIN::*slot)()) {
        QPushButton* b = refdata::imageButton(this, name, image, tip);
        b->setFixedSize(gui::dluSize(24, 22));
        connect(b, &QPushButton::clicked, this, slot);
        return b;
    };
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grid_, 1);
    auto* row = new QHBoxLayout;
    row->addWidget(button("PBEKLE", "KAYEKLE", "Add new nutrient", &BM_EDIT_WIN::PBEKLE));
    row->addWidget(button("PBGIR", "ARAYAGIR", "New nutrient insert", &BM_EDIT_WIN::PBGIR));
    row->addWidget(button("PBSIL", "COPKUTU", "Delete selected nutrient", &BM_EDIT_WIN::PBSIL));
    row->addStretch(1);
    row->addWidget(button("PBKAYDET", "KRVOK2", "Save and exit", &BM_EDIT_WIN::PBKAYDET));
    row->addWidget(button("PBIPTAL", "KRVIPTAL2", "Cancel", &BM_EDIT_WIN::PBIPTAL));
    layout->addLayout(row);

    // BM_ED_CONT_MENU: one popup "&Edit".
    menu_ = new QMenu(this);
    QMenu* edit = menu_->addMenu("&Edit");
    struct Item {
        const char* text;
        const char* name;
        const char* tip;
        void (BM_EDIT_WIN::*slot)();
    };
    const Item items[] = {
        {"Edit &Defination", "BMEDIT", "Write the defination of the selected nutrient", &BM_EDIT_WIN::BMEDIT},
        {nullptr, nullptr, nullptr, nullptr},
        {"&Add...", "PBEKLE", "Add new nutrient record", &BM_EDIT_WIN::PBEKLE},
        {"Insert &Betwean", "PBGIR", "Insert betwean an empty nutrient record", &BM_EDIT_WIN::PBGIR},
        {"&Delete...", "PBSIL", "Delete selected nutrient", &BM_EDIT_WIN::PBSIL},
        {nullptr, nullptr, nullptr, nullptr},
        {"Select...", "BMSSEC", "Select a nutrient to scroll", &BM_EDIT_WIN::BMSSEC},
        {"Shift...", "BMSKAYDIR", "Shift the selected nutrient to new location", &BM_EDIT_WIN::BMSKAYDIR},
    };
    for (const Item& it : items) {
        if (!it.text) {
            edit->addSeparator();
            continue;
        }
        QAction* a = edit->addAction(it.text, this, it.slot);
        a->setObjectName(it.name);
        a->setStatusTip(it.tip);
        if (it.slot == &BM_EDIT_WIN::BMSKAYDIR) shift_ = a;
    }
    shift_->setEnabled(false);

    show(1);
    grid_->setCurrentColumn(2);
    grid_->setFocus();
    return true;
}

void BM_EDIT_WIN::show(int row) {
    grid_->suspendUpdate();
    server_->suspendNotification();
    server_->setRows(edits_.definitions.rows);
    if (row > server_->recCount()) row = server_->recCount();
    if (row >= 1) server_->goTo(row);
    server_->resetNotification();
    grid_->restoreUpdate();
    grid_->refresh();
    grid_->setFocus();
}

void BM_EDIT_WIN::goRow(int row) {
    if (server_ && row >= 1 && row <= server_->recCount()) {
        server_->goTo(row);
        grid_->refresh();
    }
}

int BM_EDIT_WIN::currentRow() const {
    if (!server_ || server_->recCount() == 0 || server_->eof()) return 0;
    return server_->recNo();
}

std::string BM_EDIT_WIN::shortNameOf(int row) const {
    const auto& rows = edits_.definitions.rows;
    if (row < 1 || row > static_cast<int>(rows.size()) || rows[row - 1].size() < kShortName) return {};
    return trimmed(rows[row - 1][kShortName - 1]);
}

bool BM_EDIT_WIN::reserved(int row) const {
    return isReservedNutrient(shortNameOf(row));
}

void BM_EDIT_WIN::PBEKLE() {
    auto addTo = [](RowList& list) {
        int p = firstBlankRow(list, kShortName);
        if (p == 0) {
            list.rows.push_back(list.blank);
            p = static_cast<int>(list.rows.size());
            renumber(list, p);
        }
        return p;
    };
    const int p = addTo(edits_.definitions);
    addTo(edits_.lists);
    edits_.blankRows = true;
    show(p);
    grid_->setCurrentColumn(2);
}

void BM_EDIT_WIN::PBGIR() {
    const int p = currentRow();
    if (p == 0) return;
    if (reserved(p)) {
        info(this, "Warning...", shortNameOf(p) + " reserved field, don't try to delete/change it...");
        return;
    }
    insertBlankRow(edits_.definitions, p);
    if (p <= static_cast<int>(edits_.lists.rows.size()) + 1) insertBlankRow(edits_.lists, p);
    edits_.blankRows = true;
    show(p);
}

void BM_EDIT_WIN::BMEDIT() {
    const int p = currentRow();
    if (p == 0) return;  // nothing to write into
    const auto& row = edits_.definitions.rows[p - 1];
    auto field = [&](int pos) { return pos <= static_cast<int>(row.size()) ? row[pos - 1] : std::string(); };
    const std::string decim = trimmed(field(5));
    const bool noDecimals = decim.empty() || gui::ArrayServer::numberValue(decim) == 0;
    const std::vector<std::string> texts = {
        trimmed(field(2)).empty() ? std::string(30, ' ') : field(2),
        trimmed(field(3)).empty() ? std::string(15, ' ') : field(3),
        trimmed(field(4)).empty() ? std::string(11, ' ') : field(4),
        noDecimals ? std::string(5, ' ') : gui::ArrayServer::formatNumber(gui::ArrayServer::numberValue(decim), 5, 0)};
    BM_EKLE_DLG dialog(this, texts, unitWidth_);
    if (dialog.exec() != 1) return;
    auto& target = edits_.definitions.rows[p - 1];
    if (dialog.LADEG) {
        // A short name is the name of its matrix column, and the table
        // finds a column whatever its letters' case: "cp" beside CP would
        // be a second CP.
        const std::string wanted = trimmed(dialog.SKISALTMA);
        for (std::size_t i = 0; i < edits_.definitions.rows.size(); ++i)
            if (!wanted.empty() && nameKey(shortNameOf(static_cast<int>(i + 1))) == nameKey(wanted)) {
                info(this, "Warning...", "The nutrient entered is available in the Reference Matrix!");
                show(static_cast<int>(i + 1));
                return;
            }
        // A fixed field of the matrix (FIATI, KOD, ...) is there already
        // too: the rebuild could give such a nutrient no column.
        if (isMatrixFixedField(wanted)) {
            info(this, "Warning...", "The nutrient entered is available in the Reference Matrix!");
            show(p);
            return;
        }
        target[kShortName - 1] = dialog.SKISALTMA;
        edits_.ALAN3DEG = edits_.BMCHANGE = true;
    }
    if (dialog.LBDEG) {
        target[1] = dialog.SBMADI;
        target[3] = dialog.SBRIM;  // no longer than the unit field: the dialog refuses a longer one
        if (target.size() >= 5)
            target[4] = gui::ArrayServer::formatNumber(gui::ArrayServer::numberValue(dialog.SDESIM), decimWidth_, 0);
        edits_.BMCHANGE = true;
    }
    show(p);
}

void BM_EDIT_WIN::PBSIL() {
    const int p = currentRow();
    if (p == 0) return;
    const std::string shortName = shortNameOf(p);
    if (reserved(p)) {
        info(this, "Warning...", shortName + " reserved field. Do not try to delete/change it...");
        return;
    }
    const int column = grid_->currentColumn();
    if (!askBeforeLoss(this, "Warning...", "The selected nutrient is about to delete!")) return;
    if (!shortName.empty() &&
        !askBeforeLoss(this, "Warning...",
                       "If the selected nutrient is deleted, this field\r\nalso will be deleted from the Referance "
                       "Matrix!\r\n\r\nAre you sure about what you are doing?"))
        return;
    removeRow(edits_.definitions, p);
    if (p <= static_cast<int>(edits_.lists.rows.size())) removeRow(edits_.lists, p);
    if (!shortName.empty()) edits_.BMCHANGE = edits_.ALAN3DEG = true;
    show(p);
    if (column > 0) grid_->setCurrentColumn(column);
}

void BM_EDIT_WIN::BMSSEC() {
    const int p = currentRow();
    if (p == 0) return;
    if (reserved(p)) {
        info(this, "Warning...", shortNameOf(p) + " is reserved field, do not try to shift...");
        return;
    }
    selected_ = p;
    shift_->setEnabled(true);
}

void BM_EDIT_WIN::BMSKAYDIR() {
    const int target = currentRow();
    const int rows = static_cast<int>(edits_.definitions.rows.size());
    if (target == 0 || selected_ < 1 || selected_ > rows) return;  // nothing selected any more
    if (reserved(target)) {
        info(this, "Warning...", shortNameOf(target) + " reserved field, don't try to delete/change it...");
        return;
    }
    shift_->setEnabled(false);
    edits_.blankRows = true;
    if (target == selected_) {
        show(target);
        return;
    }
    const bool withLists = selected_ <= static_cast<int>(edits_.lists.rows.size()) &&
                           target <= static_cast<int>(edits_.lists.rows.size());
    const int landed = moveRow(edits_.definitions, selected_, target, withLists ? &edits_.lists : nullptr);
    if (landed == 0) return;
    edits_.BMCHANGE = edits_.ALAN3DEG = true;
    show(landed);
}

void BM_EDIT_WIN::PBKAYDET() {
    const NutrientSaveOutcome outcome = saveNutrientDefinitions(this, edits_);
    if (outcome == NutrientSaveOutcome::Saved) {
        closing_ = true;
        done(1);
        return;
    }
    // Nothing changed, or the save failed: the window stays with its rows.
    show(currentRow() ? currentRow() : 1);
}

bool BM_EDIT_WIN::SONKONT() {
    return answerSaveQuestion(
        {.owner = this,
         .question = "Nutrient definations changed!\n\nDo yo want to save them?",
         .changed = edits_.BMCHANGE || edits_.ALAN3DEG,
         .save = [this] { return saveNutrientDefinitions(this, edits_) != NutrientSaveOutcome::Failed; }});
}

void BM_EDIT_WIN::PBIPTAL() {
    if (closing_) return;
    if (!SONKONT()) return;
    closing_ = true;
    done(0);
}

void BM_EDIT_WIN::closeEvent(QCloseEvent* e) {
    if (closing_ || SONKONT()) {
        // Ended here: the base would reject(), which is Cancel's road and
        // would find the close already under way, leaving the window open.
        if (!closing_) done(0);
        closing_ = true;
        e->accept();
        return;
    }
    e->ignore();
}

void BM_EDIT_WIN::contextMenuEvent(QContextMenuEvent* e) {
    if (menu_) menu_->popup(e->globalPos());
}

void registerNutrientDefinitionEditor() {
    shell::registerMaintenanceDialog("BMEDITWIN", [](SSHELLWINDOW& owner) -> QDialog* {
        auto* w = new BM_EDIT_WIN(&owner);
        if (w->loaded()) return w;
        delete w;
        return nullptr;
    });
    setReferenceImporter([](ui::Owner owner, const paths::Path& path, const std::string& kind) {
        // The open editors ask about their changes first: the tables they
        // hold are about to be replaced, and one kept open with its edits
        // stops the import.
        if (auto* shell = qobject_cast<SSHELLWINDOW*>(static_cast<QWidget*>(owner)); shell && !shell->CLOSEWINDOWSEXIST())
            return;
        if (RM_DONUSUM_RUTS(owner, path, kind))
            ui::current().message({"Info...", "The database files have been taken over from\n" +
                                                  paths::shown(path.parent()),
                                   ui::Icon::Information, ui::Buttons::Ok, owner});
    });
}

}  // namespace tarvo
