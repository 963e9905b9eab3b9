#include "panes/nutrient_commands.h"

#include <algorithm>

#include "dialogs/result_dialogs.h"
#include "dialogs/grids.h"
#include "dialogs/nutrient_picker.h"
#include "foundation/formula_codes.h"
#include "foundation/messages.h"
#include "foundation/ratio_rules.h"
#include "foundation/section_rules.h"
#include "panes/pane_host.h"
#include "platform/gui/grid/array_server.h"
#include "shell/shell_child.h"
#include "shell/shell_window.h"

namespace tarvo::panes {

namespace {

NutrientCommands::NutrientPicker& picker() {
    static NutrientCommands::NutrientPicker p;
    return p;
}

NutrientCommands::ContributionViewer& contributionViewer() {
    static NutrientCommands::ContributionViewer v;
    return v;
}

std::vector<rules::NutrientDecimals> definitionDecimals() {
    std::vector<rules::NutrientDecimals> out;
    for (const NutrientDescription& d : formulaCodes().GABMDESC) out.push_back({d.abbreviation, d.decimals});
    return out;
}

const std::string& orDefault(const std::string& text, const std::string& fallback) {
    return text.empty() ? fallback : text;
}

const std::string kReservedSuffix = " reserved variable. Don't try to delete!";
const std::string kDeleteQuestion = "The selected food item is being deleted!";
const std::string kAddFailed = "Adding record failed...\r\n\r\nTry again later";
const std::string kNoSolutionYet = "No solution yet!";

}  // namespace

int nutrientDecimals(const std::string& trimmedName) {
    return rules::GETAOFDECS({trimmedName}, definitionDecimals()).front();
}

void NutrientCommands::setNutrientPicker(NutrientPicker p) { picker() = std::move(p); }
void NutrientCommands::setContributionViewer(ContributionViewer v) { contributionViewer() = std::move(v); }

NutrientCommands::NutrientCommands(SectionPane* pane, PaneHost* host, DataWindow* window)
    : pane_(pane), host_(host), window_(window) {
    GETAOFDECS();
}

QWidget* NutrientCommands::owner() const { return window_; }

bool NutrientCommands::runCommand(const QString& n) {
    if (n == "BESMADEKLE") return BESMADEKLE(), true;
    if (n == "PBSIL") return PBSIL(), true;
    if (n == "HYMADKATILIYOR") return HYMADKATILIYOR(), true;
    return false;
}

void NutrientCommands::GETAOFDECS() {
    decimals_ = rules::GETAOFDECS(model().GABMNAMES.get(), definitionDecimals());
}

// ---------------------------------------------------------------- adding

void NutrientCommands::BESMADEKLE() {
    // The picker's matching may relink or remove the problem's ingredients
    // (with their combinations): the other panes go back first and are
    // taken anew after it, whatever it did.
    if (host_) host_->beforeListChange();
    addPicked();
    if (host_) host_->afterListChange(pane_);
}

void NutrientCommands::addPicked() {
    unsigned result = 0;
    if (picker()) {
        result = picker()(owner());
    } else {
        BBESMADEKLE_DLG dlg(owner());
        dlg.exec();
        result = dlg.NRESULT;
    }
    gui::ArrayServer* server = pane_->server();
    if (result != 1 || !server) return;
    const bool added = static_cast<std::size_t>(server->recCount()) < model().GABM.size();
    pane_->BROWSER()->suspendUpdate();
    server->suspendNotification();
    const bool complete = pane_->appendRowsPastGrid(model().GABM.get());
    server->resetNotification();
    if (added) {
        pane_->GIRDEG(true);
        if (SSHELLWINDOW* main = window_ ? window_->owner() : nullptr) main->MI_ENADISABLE();
        GETAOFDECS();
    }
    if (!complete) {
        // A grid short of a row GABM and GAAMAT hold would later write GABM
        // back without it: the edits go back first, then the grid is taken anew.
        pane_->retakeAfterShortAdd(kAddFailed, owner());
    }
    pane_->BROWSER()->restoreUpdate();
    pane_->BROWSER()->refresh();
    pane_->BROWSER()->setFocus();
}

// ---------------------------------------------------------------- deleting

void NutrientCommands::DEL_ACBMGIR_SAT(int n) {
    ProblemModel& m = model();
    if (m.GABM.size() == 0 || n < 1 || static_cast<std::size_t>(n) > m.GABM.size()) return;
    const auto at = static_cast<long>(n - 1);
    m.GABM.make().erase(m.GABM.make().begin() + at);
    if (static_cast<std::size_t>(n) <= m.GABMNAMES.size()) m.GABMNAMES.make().erase(m.GABMNAMES.make().begin() + at);
    if (static_cast<std::size_t>(n) <= m.GABMUNITS.size()) m.GABMUNITS.make().erase(m.GABMUNITS.make().begin() + at);
    if (static_cast<std::size_t>(n) <= decimals_.size()) decimals_.erase(decimals_.begin() + at);
}

void NutrientCommands::ORANIDASIL(const std::string& name) {
    ProblemModel& m = model();
    if (!m.GABMO.empty() && ratios::removeRatiosNaming(m.GABMO.make(), name) > 0) m.GLBMOCHANGED = true;
    // The ratio pane beside (if any) drops its rows of the nutrient too,
    // also those added there since its last write-back, which GABMO does
    // not hold yet.
    if (host_) host_->DELBMO(name);
}

void NutrientCommands::MATYAZVDCLOSE() {
    ProblemModel& m = model();
    if (!m.GLDATAREADY || pane_->server()->lastRec() > 1) return;
    // A problem of one nutrient cannot be solved: the list goes back now so
    // the main window greys its solve commands.
    m.GABM.assign(pane_->rows());
    if (SSHELLWINDOW* main = window_ ? window_->owner() : nullptr) main->MI_ENADISABLE();
}

void NutrientCommands::PBSIL() {
    gui::ArrayServer* server = pane_->server();
    if (!server || server->recCount() == 0) return;
    const int rec = pane_->BROWSER()->currentRecNo();
    if (rec == 0) return;
    const int column = pane_->BROWSER()->currentColumn();
    const std::string name = trimBlanks(pane_->cell(rec, 2));
    const auto& reserved = pane_->descriptor().reservedRows;
    const PaneDescriptor& d = pane_->descriptor();
    if (std::find(reserved.begin(), reserved.end(), name) != reserved.end()) {
        UYARI(owner(), std::string("Warning..."), name + orDefault(d.reservedDeleteSuffix, kReservedSuffix));
        return;
    }
    if (!askBeforeLoss(owner(), "Warning...", orDefault(d.deleteQuestion, kDeleteQuestion))) return;
    // The matrix row goes by the grid's record number: the copy goes back
    // first, so both orders are one.
    if (host_) host_->beforeListChange();
    // A copy the model refused was taken anew: the row is not the one asked.
    if (trimBlanks(pane_->cell(rec, 2)) != name) return;

    pane_->BROWSER()->suspendUpdate();
    server->suspendNotification();
    server->goTo(rec);
    if (server->deleteRecord() && server->pack()) {
        DELMATROW(rec);
        DEL_ACBMGIR_SAT(rec);
        ORANIDASIL(name);
        MATYAZVDCLOSE();
        pane_->GIRDEG(true);
        if (host_) {
            host_->BASDURUM();
            // The ratios that named it went too.
            host_->afterListChange(pane_);
        }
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

// ---------------------------------------------------------------- contributions

void NutrientCommands::HYMADKATILIYOR() {
    if (!pane_->server() || pane_->rowCount() == 0) return;
    if (model().GNSOLCOUNT == 0) {
        UYARI(owner(), std::string("Warning..."), orDefault(pane_->descriptor().noSolutionYetText, kNoSolutionYet));
        return;
    }
    const int rec = std::max(1, pane_->BROWSER()->currentRecNo());
    if (const std::string& dm = pane_->descriptor().dryMatterContributionText;
        !dm.empty() && trimBlanks(pane_->cell(rec, 2)) == "DM") {
        UYARI(owner(), std::string("Warning..."), dm);
        return;
    }
    const int solution = pane_->descriptor().cellOf(ColumnRole::Result);
    const std::vector<std::string> argument{trimBlanks(pane_->cell(rec, 2)), pane_->cell(rec, solution)};
    if (contributionViewer()) {
        contributionViewer()(owner(), argument);
        return;
    }
    HANYM_KATILIYOR_DDLG dlg(owner(), argument);
    dlg.exec();
}

}  // namespace tarvo::panes
