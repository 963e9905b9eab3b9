#include "panes/ingredient_commands.h"

#include <algorithm>

#include "dialogs/result_dialogs.h"
#include "dialogs/ingredient_picker.h"
#include "foundation/messages.h"
#include "foundation/picker_adds.h"
#include "panes/context_menus.h"
#include "panes/pane_host.h"
#include "panes/section_pane.h"
#include "platform/gui/grid/array_server.h"
#include "shell/shell_child.h"
#include "shell/shell_window.h"

namespace tarvo::panes {

namespace {

constexpr int kSavePricesItem = 29062;

IngredientCommands::IngredientPicker& picker() {
    static IngredientCommands::IngredientPicker p;
    return p;
}

IngredientCommands::ContentViewer& contentViewer() {
    static IngredientCommands::ContentViewer v;
    return v;
}

const std::string& orDefault(const std::string& text, const std::string& fallback) {
    return text.empty() ? fallback : text;
}

}  // namespace

void IngredientCommands::setIngredientPicker(IngredientPicker p) { picker() = std::move(p); }
void IngredientCommands::setContentViewer(ContentViewer v) { contentViewer() = std::move(v); }

IngredientCommands::IngredientCommands(SectionPane* pane, PaneHost* host, DataWindow* window)
    : pane_(pane), host_(host), window_(window) {
    pane_->onPriceTyped = [this] { priceTyped(); };
}

IngredientCommands::~IngredientCommands() {
    if (pane_) pane_->onPriceTyped = nullptr;
}

QWidget* IngredientCommands::owner() const { return window_; }

bool IngredientCommands::runCommand(const QString& n) {
    if (n == "YEMMADEKLE") return YEMMADEKLE(), true;
    if (n == "PBSIL") return PBSIL(), true;
    if (n == "YMSTOKKONT") return YMSTOKKONT(), true;
    if (n == "YMBMMUHTGOR") return YMBMMUHTGOR(), true;
    if (n == "YMFIAKAYDISOR") {
        YMFIAKAYDISOR();
        return true;
    }
    return false;
}

// ---------------------------------------------------------------- prices

void IngredientCommands::priceTyped() {
    const int rec = pane_->BROWSER()->currentRecNo();
    if (rec > 0) prices_.typed(trimBlanks(pane_->cell(rec, 2)));
    EDISABLE_FD_KAYDET();
}

void IngredientCommands::EDISABLE_FD_KAYDET() {
    if (pane_->contextMenu()) pane_->contextMenu()->setItemEnabled(kSavePricesItem, prices_.changed());
    if (onPriceState) onPriceState(prices_.changed());
}

PriceSave IngredientCommands::YMFIAKAYDISOR() {
    if (!prices_.changed() || !model().GLRMSOURCE) return PriceSave::NotOffered;
    return YMFIAKAYDET();
}

PriceSave IngredientCommands::YMFIAKAYDET() {
    pane_->TRICKSERVER();
    const PriceSave saved = tarvo::YMFIAKAYDET(owner(), prices_, pane_->rows());
    EDISABLE_FD_KAYDET();
    return saved;
}

// ---------------------------------------------------------------- adding

void IngredientCommands::YEMMADEKLE() {
    // The picker's matching may rename or remove the problem's nutrients
    // (and their ratios): the other panes go back first and are taken anew
    // after it, whatever it did.
    if (host_) host_->beforeListChange();
    addPicked();
    if (host_) host_->afterListChange(pane_);
}

void IngredientCommands::addPicked() {
    unsigned result = 0;
    if (picker()) {
        result = picker()(owner());
    } else {
        DATADLGSENSITIVESEARCH dlg(owner());
        dlg.exec();
        result = dlg.NRESULT;
    }
    ProblemModel& m = model();
    gui::ArrayServer* server = pane_->server();
    // Whatever the picker reported, rows it appended to GAYM come into the
    // grid: the grid must not fall behind GAYM.
    const bool added = server && static_cast<std::size_t>(server->recCount()) < m.GAYM.size();
    (void)result;
    if (!added) return;
    pane_->BROWSER()->suspendUpdate();
    server->suspendNotification();
    const bool complete = pane_->appendRowsPastGrid(model().GAYM.get());
    // The new rows stand at the end of both the grid and GAYM, in stock;
    // groups are asked and combination rows widened when the matrices
    // are short of them.
    afterIngredientsAdded(owner());
    m.GAYMSTOKVIEW.make().resize(m.GAYMNAMES.size(), true);
    m.GLSTOKCHANGED = true;
    pane_->GIRDEG(true);
    server->resetNotification();
    if (!complete) {
        // A grid short of a row would later write GAYM back without it:
        // the edits go back first, then the grid is taken anew.
        pane_->retakeAfterShortAdd(kAddRecordFailed, owner());
    }
    // The shown solution no longer belongs to the problem.
    if (host_) host_->BASDURUM();
    if (SSHELLWINDOW* main = window_ ? window_->owner() : nullptr) main->MI_ENADISABLE();
    pane_->BROWSER()->restoreUpdate();
    pane_->BROWSER()->refresh();
    pane_->BROWSER()->setFocus();
}

// ---------------------------------------------------------------- deleting

void IngredientCommands::PBSIL() {
    gui::ArrayServer* server = pane_->server();
    ProblemModel& m = model();
    const int rec = pane_->BROWSER()->currentRecNo();
    if (!server || server->recCount() == 0 || rec == 0) return;
    const std::string name = trimBlanks(pane_->cell(rec, 2));
    const auto& names = m.GAYMNAMES.get();
    const auto it = std::find(names.begin(), names.end(), name);
    if (it == names.end()) return;  // no model position: nothing to take along
    const int n = static_cast<int>(it - names.begin()) + 1;
    if (!askBeforeLoss(owner(), "Warning...", orDefault(pane_->descriptor().deleteQuestion, kDeleteIngredientQuestion)))
        return;
    // Every changed pane goes back first (the combination pane among them,
    // so the names and the matrix rows the question reads have one length).
    if (host_) {
        host_->beforeListChange();
        host_->beforeIngredientDelete();
    }
    const auto combinations = combinationsWith(n);
    if (!askDeleteWithCombinations(owner(), combinations)) return;

    const int column = pane_->BROWSER()->currentColumn();
    pane_->BROWSER()->suspendUpdate();
    server->suspendNotification();
    server->goTo(rec);
    if (server->deleteRecord() && server->pack()) {
        auto& view = m.GAYMSTOKVIEW.make();
        if (static_cast<std::size_t>(rec) <= view.size()) view.erase(view.begin() + (rec - 1));
        deleteCombinations(combinations);
        DELMATCOL(n);
        DELGMATCOL(n);
        DELKMATCOL(n);
        const auto at = static_cast<long>(n - 1);
        if (static_cast<std::size_t>(n) <= m.GAYM.size()) m.GAYM.make().erase(m.GAYM.make().begin() + at);
        if (static_cast<std::size_t>(n) <= m.GAYMNAMES.size())
            m.GAYMNAMES.make().erase(m.GAYMNAMES.make().begin() + at);
        if (static_cast<std::size_t>(n) <= m.GAYMSTOK.size()) m.GAYMSTOK.make().erase(m.GAYMSTOK.make().begin() + at);
        m.GLSTOKCHANGED = true;
        if (!combinations.empty() && host_) host_->DELYMKRECS();
        pane_->GIRDEG(true);
        if (host_) host_->BASDURUM();
        // A problem of one ingredient cannot be solved: write back now and
        // let the main window grey its solve commands.
        if (m.GLDATAREADY && server->lastRec() <= 1) {
            pane_->SONKONT2();
            if (SSHELLWINDOW* main = window_ ? window_->owner() : nullptr) main->MI_ENADISABLE();
        }
        // The combinations and matrix columns went with it.
        if (host_) host_->afterListChange(pane_);
    }
    const int current = std::min(rec, std::max(1, server->lastRec()));
    server->goTo(current);
    server->resetNotification();
    pane_->BROWSER()->setCurrentColumn(column);
    pane_->BROWSER()->restoreUpdate();
    pane_->BROWSER()->refresh();
    pane_->BROWSER()->gotoRecord(current);
    pane_->BROWSER()->setFocus();
}

// ---------------------------------------------------------------- stock, content

void IngredientCommands::YMSTOKKONT() {
    const int rec = pane_->BROWSER()->currentRecNo();
    if (!pane_->server() || pane_->rowCount() == 0 || rec == 0) return;
    auto& view = model().GAYMSTOKVIEW.make();
    if (view.size() < static_cast<std::size_t>(pane_->rowCount()))
        view.resize(static_cast<std::size_t>(pane_->rowCount()), true);
    view[static_cast<std::size_t>(rec - 1)] = !view[static_cast<std::size_t>(rec - 1)];
    pane_->GIRDEG(true);
    model().GLSTOKCHANGED = true;
    // The solver leaves the ingredient out (or in) from now on: the shown
    // solution no longer belongs to the problem.
    if (host_) host_->BASDURUM();
    pane_->BROWSER()->refresh();
}

void IngredientCommands::YMBMMUHTGOR() {
    const int rec = pane_->BROWSER()->currentRecNo();
    if (!pane_->server() || pane_->rowCount() == 0 || rec == 0) return;
    const std::string name = trimBlanks(pane_->cell(rec, 2));
    if (contentViewer()) {
        contentViewer()(owner(), name);
        return;
    }
    YM_BM_MUHT_GOR_DLG dlg(owner(), name);
    dlg.exec();
}

}  // namespace tarvo::panes
