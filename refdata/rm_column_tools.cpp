// The column tools of the reference-matrix editor: the questions and
// dialogs around the rules of foundation/column_tools.h. Every run writes
// into the in-memory matrix only, with its change notices and the grid's
// drawing suspended, and marks the editor changed; Save writes the table.
// A result keeps its column's decimals and width as a typed value does;
// the cells rounded or left alone are named in one box after the run.

#include "dialogs/choice_lists.h"
#include "dialogs/small_dialogs.h"
#include "foundation/column_tools.h"
#include "foundation/messages.h"
#include "foundation/numbers.h"
#include "foundation/ref_tables.h"
#include "platform/gui/grid/array_server.h"
#include "platform/text/number_entry.h"
#include "refdata/rm_edit_window.h"

namespace tarvo {
namespace {

std::string trimmed(const std::string& s) { return gui::ArrayServer::trimmed(s); }

const char* const kSure = "\n\nAre you sure about what you are doing?";

// Columns that no row tool may choose. STOKDA is excluded only when withStock is true.
bool isFixed(const std::string& name, bool withStock) {
    for (const char* f : {"KOD", "YM_ADI", "FIATI", "GRUBU", "WEIGHT"})
        if (name == f) return true;
    return withStock && name == "STOKDA";
}

}  // namespace

int RM_EDIT_WINDOW::fieldWidth(int pos) const {
    // An out-of-range position falls back to kNumberTextWidth instead of indexing past dbStruct.
    if (pos < 1 || pos > server_->fieldCount()) return kNumberTextWidth;
    return server_->dbStruct()[static_cast<std::size_t>(pos - 1)].length;
}

void RM_EDIT_WINDOW::tellComputedCells(const ComputedCells& cells) {
    if (!cells.empty()) UYARI(this, "Warning...", cells.notice());
}

std::string RM_EDIT_WINDOW::unitOf(int pos) const {
    // The columns_ list starts after the fixed fields: position kMatrixFixedFields + 1 maps to
    // columns_[0]. Any position outside the list has no unit.
    const int i = pos - kMatrixFixedFields - 1;
    if (i < 0 || i >= static_cast<int>(columns_.size())) return {};
    return columns_[static_cast<std::size_t>(i)].unit();
}

void RM_EDIT_WINDOW::COLMATHBM() {
    if (!hasRows()) return;
    const int n = grid_->currentColumn();
    // Fields 1, 2, 4 and 5 and out-of-range positions are refused. Every other field, including 3,
    // may take arithmetic.
    if (n == 1 || n == 2 || n == 4 || n == 5 || n < 1 || n > server_->fieldCount()) {
        UYARI(this, "Warning...", "At first, select a digital column for arithmetic!");
        return;
    }
    std::vector<std::string> fields;
    for (int i = 1; i <= server_->fieldCount(); ++i) fields.push_back(server_->fieldName(i));
    COLONMATHS dialog(this, fields);
    dialog.exec();
    // Nothing happens unless an operator came back and the operand type is N (a number) or A
    // (another column).
    if (dialog.COPERAT.empty() || (dialog.CVTYPE != "N" && dialog.CVTYPE != "A")) return;
    const char op = dialog.COPERAT[0];
    const std::string column = server_->fieldName(n);
    const std::string operand = trimmed(dialog.CVALUEX);
    const bool isColumn = dialog.CVTYPE == "A";
    // fieldPos returns 0 for an unknown name, so a column operand must exist and must differ from
    // the target column.
    const int operandPos = isColumn ? server_->fieldPos(operand) : 0;
    if (isColumn && (operandPos == n || operandPos == 0)) {
        ui::current().message({"Warning...", "A different nutrient was not selected...", ui::Icon::Information,
                               ui::Buttons::Ok, this});
        return;
    }
    const int decimals = columnDecimals(n), width = fieldWidth(n);
    const text::NumberSign sign = columnSign(n);
    // A number copied as typed is the user's own: like typing it into the
    // column, it is refused when the column cannot keep it, never rounded.
    if (op == 'K' && !isColumn)
        if (const auto refusal = text::fieldRefusal(operand, width, keptDecimals(decimals, 4))) {
            ui::current().message({text::kIncompatibleEntryCaption, *refusal, ui::Icon::Error, ui::Buttons::Ok, this});
            return;
        }
    if (!askBeforeLoss(this, "Warning...", arithmeticQuestion(isColumn, op, column, operand) + kSure)) return;

    ComputedCells cells;
    grid_->suspendUpdate();
    // Notices are suspended so the grid's notify does not fire for each cell. changed_ is set once
    // after the loop.
    server_->suspendNotification();
    for (int rec = 1; rec <= server_->recCount(); ++rec) {
        std::optional<std::string> value;
        if (op == 'K' && !isColumn) {
            // The typed copy is written centred into every row without going through cells, so it
            // is never listed as rounded.
            value = centredCopy(operand);
        } else {
            const std::string b = isColumn ? server_->get(rec, operandPos) : operand;
            const ComputedNumber result =
                op == 'K' ? copiedCell(b, decimals, sign)
                          : arithmeticCell(op, server_->get(rec, n), trimmed(b), decimals, sign);
            // take returns the text to store, or nullopt to leave the cell alone, and records the
            // row's YM_ADI for the final notice.
            value = cells.take(result, server_->get(rec, "YM_ADI"));
        }
        if (value) server_->put(rec, n, *value);
    }
    server_->goTop();
    server_->resetNotification();
    grid_->restoreUpdate();
    grid_->refresh();
    grid_->setFocus();
    changed_ = true;
    tellComputedCells(cells);
}

void RM_EDIT_WINDOW::BMBAGLA() {
    if (!hasRows()) return;
    const int rec = server_->recNo();
    std::vector<std::string> names;
    for (int i = 1; i <= server_->fieldCount(); ++i)
        if (!isFixed(server_->fieldName(i), true)) names.push_back(server_->fieldName(i));
    BCHOICE choice(this, "Macro Nut. Selection", names);
    choice.exec();
    // NSELECTED is 1-based, and 0 means no choice, so only 1..names.size() indexes names.
    if (choice.NSELECTED == 0 || choice.NSELECTED > names.size()) return;
    const std::string macro = names[choice.NSELECTED - 1];
    const std::string oldText = server_->get(rec, macro);
    // An empty macro cell has no old value to scale the affiliated nutrients from.
    if (trimmed(oldText).empty()) {
        UYARI(this, "Warning...", "Selected macro nutrient is empty!");
        return;
    }
    const std::string name = server_->get(rec, "YM_ADI");
    const int macroPos = server_->fieldPos(macro);
    // The new value is read as the macro's cell reads a typed one.
    MBM_WIND entry(this, name.substr(0, name.find_last_not_of(' ') + 1) + "->Enter " + macro + " Value:", oldText,
                   keptDecimals(columnDecimals(macroPos), 4), fieldWidth(macroPos));
    entry.exec();
    // An empty entry or an unchanged value ends the run with nothing written.
    if (trimmed(entry.CTXTVAL).empty() || entry.CTXTVAL == oldText) return;
    // The macro is removed so that the marks' 1-based indexes refer to this shortened list.
    names.erase(names.begin() + (choice.NSELECTED - 1));
    BMARKTOPBOT marks(this, "Select Affiliated Nutrients", names);
    marks.exec();
    if (marks.ANSELECTED.empty()) return;
    if (!askBeforeLoss(this, "Warning...",
                       std::string("You are about to change the Reference Matrix along one row...") + kSure))
        return;

    // Old and new macro values are parsed once. Each affiliated cell is then scaled from them by
    // interpolatedCell.
    const double oldValue = numberTextValue(oldText), newValue = numberTextValue(entry.CTXTVAL);
    ComputedCells cells;
    grid_->suspendUpdate();
    server_->suspendNotification();
    for (unsigned pick : marks.ANSELECTED) {
        // Picks outside the list are skipped instead of stopping the run.
        if (pick == 0 || pick > names.size()) continue;
        const std::string& field = names[pick - 1];
        const int pos = server_->fieldPos(field);
        const ComputedNumber v =
            interpolatedCell(server_->get(rec, pos), oldValue, newValue, columnDecimals(pos), columnSign(pos));
        if (auto text = cells.take(v, field)) server_->put(rec, pos, *text);
    }
    // Kept as a value typed into the macro's cell is, at its nutrient's
    // decimals (the dialog took no more than those).
    server_->put(rec, macro, typedMatrixValue(trimmed(entry.CTXTVAL), columnDecimals(macroPos)));
    // Returns to the edited row, since put may have moved the position.
    server_->goTo(rec);
    server_->resetNotification();
    grid_->restoreUpdate();
    grid_->refresh();
    changed_ = true;
    tellComputedCells(cells);
}

void RM_EDIT_WINDOW::DCAD_CALC() { feedAnalysis(true); }
void RM_EDIT_WINDOW::ED_CALC() { feedAnalysis(false); }

void RM_EDIT_WINDOW::feedAnalysis(bool dcad) {
    if (!hasRows()) return;
    // Every column the run reads or writes must be there before anything
    // changes.
    const FeedAnalysis kind = dcad ? FeedAnalysis::DCAD : FeedAnalysis::ED;
    // The inputs and the target column are checked together, so a missing one stops the run before
    // any cell changes.
    std::vector<std::string> needed = feedAnalysisInputs(kind);
    needed.push_back(feedAnalysisColumn(kind));
    for (const std::string& f : needed)
        if (server_->fieldPos(f) == 0) {
            UYARI(this, "Warning...", "The column " + f + " is not in the Reference Matrix!");
            return;
        }
    if (!askBeforeLoss(this, "Warning...", feedAnalysisQuestion(kind))) return;
    // A mineral counts as a percentage when its unit trims to "%". The fourth unit is read only
    // for DCAD, and ED passes true.
    auto percent = [this](const char* f) { return trimmed(unitOf(server_->fieldPos(f))) == "%"; };
    const MineralUnits units{percent("POTASIUM"), percent("SODIUM"), percent("CHLORINE"),
                             dcad ? percent("SULFUR") : true};
    const int target = server_->fieldPos(feedAnalysisColumn(kind));
    const int decimals = columnDecimals(target);
    ComputedCells cells;
    grid_->suspendUpdate();
    server_->suspendNotification();
    for (int rec = 1; rec <= server_->recCount(); ++rec) {
        const MineralRow row{server_->get(rec, "DM"), server_->get(rec, "POTASIUM"), server_->get(rec, "SODIUM"),
                             server_->get(rec, "CHLORINE"), dcad ? server_->get(rec, "SULFUR") : std::string()};
        const AnalysisCell cell = feedAnalysisCell(kind, row, units, decimals, columnSign(target));
        // Rows whose cell could not be computed keep their old value and are not listed.
        if (!cell.computed) continue;
        if (auto text = cells.take(cell.value, server_->get(rec, "YM_ADI"))) server_->put(rec, target, *text);
    }
    server_->goTop();
    server_->resetNotification();
    grid_->restoreUpdate();
    grid_->refresh();
    setFocus();
    changed_ = true;
    tellComputedCells(cells);
}

}  // namespace tarvo
