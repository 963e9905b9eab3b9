// The column tools of the reference-matrix editor: the questions and
// dialogs around the rules of foundation/column_tools.h. Every run writes
// into the in-memory matrix only, with its change notices and the grid's
// drawing suspended, and marks the editor changed; Save writes the table.

#include "dialogs/choice_lists.h"
#include "dialogs/small_dialogs.h"
#include "foundation/column_tools.h"
#include "foundation/messages.h"
#include "foundation/numbers.h"
#include "foundation/ref_tables.h"
#include "platform/gui/grid/array_server.h"
#include "refdata/rm_edit_window.h"

namespace tarvo {
namespace {

std::string trimmed(const std::string& s) { return gui::ArrayServer::trimmed(s); }

const char* const kSure = "\n\nAre you sure about what you are doing?";
const char* const kNotFitting =
    "Some results did not fit into their cells and were not written; those cells keep their values.";

bool isFixed(const std::string& name, bool withStock) {
    for (const char* f : {"KOD", "YM_ADI", "FIATI", "GRUBU", "WEIGHT"})
        if (name == f) return true;
    return withStock && name == "STOKDA";
}

}  // namespace

std::string RM_EDIT_WINDOW::unitOf(int pos) const {
    const int i = pos - kMatrixFixedFields - 1;
    if (i < 0 || i >= static_cast<int>(columns_.size())) return {};
    return columns_[static_cast<std::size_t>(i)].unit();
}

void RM_EDIT_WINDOW::COLMATHBM() {
    if (!hasRows()) return;
    const int n = grid_->currentColumn();
    if (n == 1 || n == 2 || n == 4 || n == 5 || n < 1 || n > server_->fieldCount()) {
        UYARI(this, "Warning...", "At first, select a digital column for arithmetic!");
        return;
    }
    std::vector<std::string> fields;
    for (int i = 1; i <= server_->fieldCount(); ++i) fields.push_back(server_->fieldName(i));
    COLONMATHS dialog(this, fields);
    dialog.exec();
    if (dialog.COPERAT.empty() || (dialog.CVTYPE != "N" && dialog.CVTYPE != "A")) return;
    const char op = dialog.COPERAT[0];
    const std::string column = server_->fieldName(n);
    const std::string operand = trimmed(dialog.CVALUEX);
    const bool isColumn = dialog.CVTYPE == "A";
    const int operandPos = isColumn ? server_->fieldPos(operand) : 0;
    if (isColumn && (operandPos == n || operandPos == 0)) {
        ui::current().message({"Warning...", "A different nutrient was not selected...", ui::Icon::Information,
                               ui::Buttons::Ok, this});
        return;
    }
    if (!askBeforeLoss(this, "Warning...", arithmeticQuestion(isColumn, op, column, operand) + kSure)) return;

    bool skipped = false;
    grid_->suspendUpdate();
    server_->suspendNotification();
    for (int rec = 1; rec <= server_->recCount(); ++rec) {
        const std::string a = server_->get(rec, n);
        std::optional<std::string> value;
        if (op == 'K') value = isColumn ? server_->get(rec, operandPos) : centredCopy(operand);
        else value = arithmeticCell(op, a, isColumn ? trimmed(server_->get(rec, operandPos)) : operand);
        if (value) server_->put(rec, n, *value);
        else skipped = true;
    }
    server_->goTop();
    server_->resetNotification();
    grid_->restoreUpdate();
    grid_->refresh();
    grid_->setFocus();
    changed_ = true;
    if (skipped) UYARI(this, "Warning...", kNotFitting);
}

void RM_EDIT_WINDOW::BMBAGLA() {
    if (!hasRows()) return;
    const int rec = server_->recNo();
    std::vector<std::string> names;
    for (int i = 1; i <= server_->fieldCount(); ++i)
        if (!isFixed(server_->fieldName(i), true)) names.push_back(server_->fieldName(i));
    BCHOICE choice(this, "Macro Nut. Selection", names);
    choice.exec();
    if (choice.NSELECTED == 0 || choice.NSELECTED > names.size()) return;
    const std::string macro = names[choice.NSELECTED - 1];
    const std::string oldText = server_->get(rec, macro);
    if (trimmed(oldText).empty()) {
        UYARI(this, "Warning...", "Selected macro nutrient is empty!");
        return;
    }
    const std::string name = server_->get(rec, "YM_ADI");
    MBM_WIND entry(this, name.substr(0, name.find_last_not_of(' ') + 1) + "->Enter " + macro + " Value:", oldText);
    entry.exec();
    if (trimmed(entry.CTXTVAL).empty() || entry.CTXTVAL == oldText) return;
    names.erase(names.begin() + (choice.NSELECTED - 1));
    BMARKTOPBOT marks(this, "Select Affiliated Nutrients", names);
    marks.exec();
    if (marks.ANSELECTED.empty()) return;
    if (!askBeforeLoss(this, "Warning...",
                       std::string("You are about to change the Reference Matrix along one row...") + kSure))
        return;

    const double oldValue = numberTextValue(oldText), newValue = numberTextValue(entry.CTXTVAL);
    bool skipped = false;
    grid_->suspendUpdate();
    server_->suspendNotification();
    for (unsigned pick : marks.ANSELECTED) {
        if (pick == 0 || pick > names.size()) continue;
        const std::string& field = names[pick - 1];
        if (auto v = interpolatedCell(server_->get(rec, field), oldValue, newValue)) server_->put(rec, field, *v);
        else skipped = true;
    }
    server_->put(rec, macro, entry.CTXTVAL);
    server_->goTo(rec);
    server_->resetNotification();
    grid_->restoreUpdate();
    grid_->refresh();
    changed_ = true;
    if (skipped) UYARI(this, "Warning...", kNotFitting);
}

void RM_EDIT_WINDOW::DCAD_CALC() { feedAnalysis(true); }
void RM_EDIT_WINDOW::ED_CALC() { feedAnalysis(false); }

void RM_EDIT_WINDOW::feedAnalysis(bool dcad) {
    if (!hasRows()) return;
    // Every column the run reads or writes must be there before anything
    // changes.
    const FeedAnalysis kind = dcad ? FeedAnalysis::DCAD : FeedAnalysis::ED;
    std::vector<std::string> needed = feedAnalysisInputs(kind);
    needed.push_back(feedAnalysisColumn(kind));
    for (const std::string& f : needed)
        if (server_->fieldPos(f) == 0) {
            UYARI(this, "Warning...", "The column " + f + " is not in the Reference Matrix!");
            return;
        }
    if (!askBeforeLoss(this, "Warning...", feedAnalysisQuestion(kind))) return;
    auto percent = [this](const char* f) { return trimmed(unitOf(server_->fieldPos(f))) == "%"; };
    const MineralUnits units{percent("POTASIUM"), percent("SODIUM"), percent("CHLORINE"),
                             dcad ? percent("SULFUR") : true};
    const int target = server_->fieldPos(feedAnalysisColumn(kind));
    bool skipped = false;
    grid_->suspendUpdate();
    server_->suspendNotification();
    for (int rec = 1; rec <= server_->recCount(); ++rec) {
        const MineralRow row{server_->get(rec, "DM"), server_->get(rec, "POTASIUM"), server_->get(rec, "SODIUM"),
                             server_->get(rec, "CHLORINE"), dcad ? server_->get(rec, "SULFUR") : std::string()};
        const AnalysisCell cell = feedAnalysisCell(kind, row, units);
        if (!cell.computed) continue;
        if (cell.text) server_->put(rec, target, *cell.text);
        else skipped = true;
    }
    server_->goTop();
    server_->resetNotification();
    grid_->restoreUpdate();
    grid_->refresh();
    setFocus();
    changed_ = true;
    if (skipped) UYARI(this, "Warning...", kNotFitting);
}

}  // namespace tarvo
