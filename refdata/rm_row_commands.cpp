// The ingredient rows of the reference-matrix editor: add, insert, write in
// the composition form (Save, Save as), delete, move and search.
//
// Every change works on a copy of the in-memory rows through the shared
// row-list operations and hands the result to the grid at once, so no row
// is ever taken out of the table before its new place exists, and KOD
// equals the position again when the command ends.
#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QToolBar>

#include "foundation/composition_rules.h"
#include "foundation/matrix_handoff.h"
#include "foundation/messages.h"
#include "foundation/row_list.h"
#include "platform/gui/qtext.h"
#include "platform/gui/window_helpers.h"
#include "refdata/rm_edit_window.h"
#include "refdata/ym_yaz_wind.h"
#include "shell/editor_menu.h"

namespace tarvo {

namespace {

constexpr int kNameColumn = 2;
constexpr int kShiftItem = 1995;  // "Shi&ft" of the menu bar; the context menu's is "Sc&roll"

std::string trimmed(const std::string& s) { return gui::ArrayServer::trimmed(s); }

RowList rowListOf(const gui::ArrayServer& server) {
    RowList list;
    list.rows = server.data();
    list.codeField = 1;
    // Codes are written as wide as the matrix's own KOD field, so a saved
    // row reads back exactly as the grid holds it.
    const auto& fields = server.dbStruct();
    list.codeWidth = fields.empty() ? 3 : fields.front().length;
    list.blank = server.emptyRow();
    return list;
}

}  // namespace

void RM_EDIT_WINDOW::replaceRows(std::vector<std::vector<std::string>> rows, int current) {
    grid_->suspendUpdate();
    server_->suspendNotification();
    server_->setRows(std::move(rows));
    if (current >= 1 && current <= server_->recCount()) server_->goTo(current);
    else if (server_->recCount() > 0) server_->goBottom();
    server_->resetNotification();
    grid_->restoreUpdate();
    grid_->refresh();
}

void RM_EDIT_WINDOW::takeFormValues(int rec, int valueElement) {
    MatrixHandOff& h = matrixHandOff();
    // Texts are padded to their field as the table holds them, so the grid
    // shows what a save will write.
    auto putText = [this, rec](const char* field, const std::optional<std::string>& text) {
        const int pos = server_->fieldPos(field);
        if (!text || pos == 0) return;
        std::string v = *text;
        const auto width = static_cast<std::size_t>(server_->dbStruct()[static_cast<std::size_t>(pos - 1)].length);
        if (v.size() > width) v.resize(width);
        v.resize(width, ' ');
        server_->put(rec, pos, v);
    };
    putText("YM_ADI", h.GCRMYMNAME);
    putText("FIATI", h.GCRMYMPRICE);
    putText("GRUBU", h.GCRMYMGROUP);
    // By short name: the form's row of a nutrient goes into that nutrient's
    // column, whatever the columns' order; a filtered form carries only its
    // type's rows, so the other columns keep their values.
    for (const auto& row : h.GARMYMVALUES) {
        if (static_cast<int>(row.size()) < valueElement) continue;
        const int pos = server_->fieldPos(trimmed(row[2]));
        if (pos > kMatrixFixedFields) server_->put(rec, pos, row[static_cast<std::size_t>(valueElement - 1)]);
    }
}

void RM_EDIT_WINDOW::clearHandOff() {
    MatrixHandOff& h = matrixHandOff();
    h.GCRMYMGROUP.reset();
    h.GCRMYMNAME.reset();
    h.GCRMYMPRICE.reset();
    h.GARMYMVALUES.clear();
}

bool RM_EDIT_WINDOW::refuseBeyondLimit() {
    if (server_->recCount() < kMaxMatrixIngredients) return false;
    infoBox(this, "Warning...", tooManyIngredientsText());
    return true;
}

void RM_EDIT_WINDOW::newIngredient(bool insert) {
    if (!server_) return;
    grid_->commitEdit();
    if (refuseBeyondLimit()) return;
    const int rec = server_->eof() ? 0 : server_->recNo();
    bool result = false;
    {
        YM_YAZ_YENI_WIND form(this, server_, insert ? "insert" : "New", rec > 0 ? rec : 1);
        if (insert) form.setWindowTitle("Write Feed Ing. Composition and Insert to Matrix");
        QOMOVEWINDOW(&form, 3);
        form.exec();
        result = form.RESULT;
    }
    if (!result || !matrixHandOff().GCRMYMNAME) {
        if (rec > 0) server_->goTo(rec);
        clearHandOff();
        return;
    }
    RowList list = rowListOf(*server_);
    int target = static_cast<int>(list.rows.size()) + 1;
    if (insert && rec >= 1) target = rec;
    insertBlankRow(list, target);
    replaceRows(std::move(list.rows), target);
    takeFormValues(target, 5);
    changed_ = true;
    server_->goTo(target);
    grid_->refresh();
    grid_->setFocus();
    clearHandOff();
}

void RM_EDIT_WINDOW::YM_EKLE() { newIngredient(false); }
void RM_EDIT_WINDOW::YM_INS() { newIngredient(true); }

void RM_EDIT_WINDOW::RMEDIT() {
    if (!server_ || server_->recCount() == 0 || server_->eof()) return;
    grid_->commitEdit();
    const int column = grid_->currentColumn();
    const int r = server_->recNo();
    bool result = false, saveAs = false;
    {
        YM_YAZ_WIND form(this, server_, r);
        QOMOVEWINDOW(&form, 3);
        form.exec();
        result = form.RESULT;
        saveAs = form.ISFKAYDET();
    }
    MatrixHandOff& h = matrixHandOff();
    if (!result || !h.GCRMYMNAME) {
        server_->goTo(r);
        clearHandOff();
        return;
    }
    int target = r;
    if (saveAs) {
        h.GCRMYMNAME = copyName(*h.GCRMYMNAME);
        RowList list = rowListOf(*server_);
        target = r + 1;
        insertBlankRow(list, target);
        replaceRows(std::move(list.rows), target);
    }
    takeFormValues(target, 6);
    changed_ = true;
    server_->goTo(target);
    grid_->setCurrentColumn(column);
    grid_->refresh();
    grid_->setFocus();
    clearHandOff();
}

void RM_EDIT_WINDOW::INSBLNKYM() {
    if (!server_) return;
    grid_->commitEdit();
    const int p = server_->eof() ? server_->recCount() + 1 : server_->recNo();
    RowList list = rowListOf(*server_);
    insertBlankRow(list, p);
    replaceRows(std::move(list.rows), p);
}

void RM_EDIT_WINDOW::YMDELETE() {
    if (!server_ || server_->recCount() == 0 || server_->eof()) return;
    grid_->commitEdit();
    const int p = server_->recNo();
    if (!askBeforeLoss(this, "Warning...", "Selected feed ingredient is deleting!")) return;
    RowList list = rowListOf(*server_);
    if (!removeRow(list, p)) return;
    replaceRows(std::move(list.rows), p);
    changed_ = true;
    grid_->setFocus();
}

bool RM_EDIT_WINDOW::DODELETE() {
    if (!server_ || server_->recCount() == 0 || server_->eof()) return false;
    if (!grid_->deleteCurrent()) return false;
    server_->pack();
    return true;
}

void RM_EDIT_WINDOW::setMoveEnabled(bool on) {
    if (QAction* a = menu_->action(kShiftItem)) a->setEnabled(on);
    for (QAction* a : context_->actions())
        if (a->objectName() == "YMKAYDIR") a->setEnabled(on);
}

void RM_EDIT_WINDOW::YMSEC() {
    if (!server_ || server_->recCount() == 0 || server_->eof()) return;
    grid_->commitEdit();
    moveFrom_ = server_->recNo();
    setMoveEnabled(true);
}

void RM_EDIT_WINDOW::YMKAYDIR() {
    QAction* shift = menu_->action(kShiftItem);
    if (!server_ || !shift || !shift->isEnabled() || server_->recCount() == 0 || server_->eof()) return;
    grid_->commitEdit();
    const int t = server_->recNo(), s = moveFrom_;
    setMoveEnabled(false);
    // Onto its own place: every row and its KOD stay, the flag too.
    if (s == t || s < 1 || s > server_->recCount()) return;
    RowList list = rowListOf(*server_);
    const int landed = moveRow(list, s, t);
    if (landed == 0) return;
    replaceRows(std::move(list.rows), landed);
    changed_ = true;
}

void RM_EDIT_WINDOW::PBARA() {
    if (!server_ || server_->recCount() == 0) return;
    grid_->commitEdit();
    const int rec = server_->recNo();
    std::vector<std::string> names;
    const int field = server_->fieldPos("YM_ADI");
    for (int r = 1; r <= server_->recCount(); ++r) names.push_back(server_->get(r, field));
    const int found = findIngredientByName(names, gui::fromQ(SLE_ARA_->text()));
    if (found < 0) return;
    if (found == 0) {
        infoBox(this, "Info...", "The feed ingredient is not find...");
        server_->goTo(rec);
    } else {
        server_->goTo(found);
    }
    grid_->setCurrentColumn(kNameColumn);
    grid_->refresh();
    SLE_ARA_->setFocus();
}

}  // namespace tarvo
