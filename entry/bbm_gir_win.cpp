#include "entry/bbm_gir_win.h"

#include <algorithm>

#include "compact/result_dialogs.h"
#include "dialogs/grids.h"
#include "dialogs/nutrient_picker.h"
#include "entry/entry_menus.h"
#include "foundation/formula_codes.h"
#include "foundation/messages.h"
#include "foundation/section_rules.h"
#include "panes/context_menus.h"
#include "platform/gui/grid/array_server.h"
#include "shell/shell_state.h"
#include "shell/shell_window.h"

namespace tarvo::entry {

namespace {

BBM_GIR_WIN::NutrientPicker& picker() {
    static BBM_GIR_WIN::NutrientPicker p;
    return p;
}

BBM_GIR_WIN::ContributionViewer& contributionViewer() {
    static BBM_GIR_WIN::ContributionViewer v;
    return v;
}

EntryMenus nutrientMenus() {
    EntryMenus m;
    m.menu = &bmGirMenuTable();
    m.keys = &bmGirMenuKeys();
    m.toolbar = &bmGirMenuToolbar();
    m.toolbarName = "BM_GIRMENU_TOOLBAR";
    m.solutionItem = kNutrientSolutionItem;
    return m;
}

std::vector<rules::NutrientDecimals> definitionDecimals() {
    std::vector<rules::NutrientDecimals> out;
    for (const NutrientDescription& d : formulaCodes().GABMDESC) out.push_back({d.abbreviation, d.decimals});
    return out;
}

// The decimals a typed limit of a nutrient keeps: its definition's, found
// by the short name, else 4 (the same lookup GETAOFDECS makes per row).
int decimalsOfName(const std::string& name) {
    return rules::GETAOFDECS({name}, definitionDecimals()).front();
}

bool reserved(const std::string& name) { return name == "DM" || name == "WEIGHT"; }

}  // namespace

const panes::PaneDescriptor& nutrientEntryPane() {
    using panes::ColumnRole;
    using panes::FooterKind;
    static const panes::PaneDescriptor d = [] {
        panes::PaneDescriptor p;
        p.name = "BBM_GIR_WIN";
        p.section = rules::Section::Nutrients;
        p.columns = {
            {1, "BMKOD", 'N', 3, "\r\nCod", "Nutrient code", ColumnRole::Code, FooterKind::None},
            {2, "BMNAME", 'C', 15, "Nutrient\r\nName", "Nutrient name", ColumnRole::Name, FooterKind::None},
            {3, "BMUNIT", 'C', 11, " \r\nUnit", "Unit", ColumnRole::Text, FooterKind::None},
            {4, "BMFIX", 'C', 11, " \r\nFixed", "Fixed limit", ColumnRole::Fixed, FooterKind::None},
            {5, "BMLLIMIT", 'C', 11, "Lower\r\nLimit", "Lower limit", ColumnRole::Lower, FooterKind::None},
            {6, "BMULIMIT", 'C', 11, "Upper\r\nLimit", "Upper limit", ColumnRole::Upper, FooterKind::None},
            {7, "BMACOZUM", 'C', 11, " \r\nSolution", "Current solution", ColumnRole::Result, FooterKind::None},
            {8, "BMSPRICE", 'C', 11, "Shadow\r\nPrice", "Shadow price", ColumnRole::OtherResult, FooterKind::None},
            {9, "BMKMYYUZ", 'C', 11, "100%\r\nDM", "100 % Dry Matter", ColumnRole::OtherResult, FooterKind::None},
            {10, "BMOCOZUM", 'C', 11, "Previous\r\nSolution", "Previous solution", ColumnRole::Result,
             FooterKind::None},
            {11, "BMCFARKI", 'C', 11, " \r\nDif-I", "Solution-previous solution difference",
             ColumnRole::OtherResult, FooterKind::None},
            {12, "BMKCOZUM", 'C', 11, " \r\nS. Solution", "Saved solution", ColumnRole::Result, FooterKind::None},
            {13, "BMKCFARKI", 'C', 11, " \r\nDif-II", "Solution-saved solution difference",
             ColumnRole::OtherResult, FooterKind::None},
        };
        p.limits = {rules::Normaliser::Nutrient, false, false};
        p.iconLabel = "BMICON";
        p.iconColumnAt = 7;
        p.fixedLockedRows = {"WEIGHT"};
        p.reservedRows = {"WEIGHT", "DM"};
        p.fixedLockedEditText = "WEIGHT is a reserved field, do not try to change it....";
        p.fixedLockedClipText = "WEIGHT is a reserved field, don't try to change it....";
        p.writeBack = panes::WriteBack::Replace;
        p.afterSolve = panes::AfterSolve::CopyResults;
        p.rowDecimals = decimalsOfName;
        p.footers = false;
        p.frozenColumns = 1;
        p.startColumn = 3;
        p.helpTopic = "Nutrient Data Entry";
        p.contextMenu = &panes::bmContMenuTable();
        p.makeGrid = [](QWidget* owner) -> ProgramGrid* { return new BM_BBROWSER(owner); };
        return p;
    }();
    return d;
}

void BBM_GIR_WIN::setNutrientPicker(NutrientPicker p) { picker() = std::move(p); }
void BBM_GIR_WIN::setContributionViewer(ContributionViewer v) { contributionViewer() = std::move(v); }

BBM_GIR_WIN::BBM_GIR_WIN(SSHELLWINDOW* owner)
    : EntryWindow(owner, "BBM_GIR_WIN", "Nutrient Data Entrence Window", nutrientEntryPane(), nutrientMenus()) {
    setOptimumText("Solution optimum");
    POSTINIT();
    GETAOFDECS();
}

BBM_GIR_WIN::~BBM_GIR_WIN() = default;

bool BBM_GIR_WIN::runCommand(const QString& name) {
    const QString n = name.toUpper();
    if (!solving()) {
        if (n == "BESMADEKLE") return BESMADEKLE(), true;
        if (n == "PBSIL") return PBSIL(), true;
        if (n == "HYMADKATILIYOR") return HYMADKATILIYOR(), true;
    }
    return EntryWindow::runCommand(n);
}

void BBM_GIR_WIN::GETAOFDECS() { decimals_ = rules::GETAOFDECS(model().GABMNAMES.get(), definitionDecimals()); }

// ---------------------------------------------------------------- adding

void BBM_GIR_WIN::appendNewRows() {
    gui::ArrayServer* server = pane()->server();
    const auto& rows = model().GABM.get();
    bool failed = false;
    for (std::size_t i = static_cast<std::size_t>(server->recCount()); i < rows.size(); ++i) {
        bool added = false;
        for (int attempt = 0; attempt < 3 && !added; ++attempt) added = pane()->appendRow(rows[i]);
        failed = failed || !added;
    }
    if (!failed) return;
    // A grid short of a row GABM and GAAMAT hold would later write GABM
    // back without it: the edits go back first, then the grid is taken anew.
    pane()->SONKONT2();
    pane()->POSTINIT();
    ui::current().message({"Warning...", "Adding record failed...\r\n\r\nTry again later!", ui::Icon::Information,
                           ui::Buttons::Ok, this});
}

void BBM_GIR_WIN::BESMADEKLE() {
    unsigned result = 0;
    if (picker()) {
        result = picker()(this);
    } else {
        BBESMADEKLE_DLG dlg(this);
        dlg.exec();
        result = dlg.NRESULT;
    }
    if (result != 1) return;
    gui::ArrayServer* server = pane()->server();
    const bool added = static_cast<std::size_t>(server->recCount()) < model().GABM.size();
    pane()->BROWSER()->suspendUpdate();
    server->suspendNotification();
    appendNewRows();
    if (added) {
        pane()->GIRDEG(true);
        if (SSHELLWINDOW* main = owner()) main->MI_ENADISABLE();
        GETAOFDECS();
    }
    pane()->server()->resetNotification();
    pane()->BROWSER()->restoreUpdate();
    pane()->BROWSER()->refresh();
    pane()->BROWSER()->setFocus();
}

// ---------------------------------------------------------------- deleting

void BBM_GIR_WIN::DEL_ACBMGIR_SAT(int n) {
    ProblemModel& m = model();
    if (m.GABM.size() == 0 || n < 1 || static_cast<std::size_t>(n) > m.GABM.size()) return;
    const auto at = static_cast<long>(n - 1);
    m.GABM.make().erase(m.GABM.make().begin() + at);
    if (static_cast<std::size_t>(n) <= m.GABMNAMES.size()) m.GABMNAMES.make().erase(m.GABMNAMES.make().begin() + at);
    if (static_cast<std::size_t>(n) <= m.GABMUNITS.size()) m.GABMUNITS.make().erase(m.GABMUNITS.make().begin() + at);
    if (static_cast<std::size_t>(n) <= decimals_.size()) decimals_.erase(decimals_.begin() + at);
}

void BBM_GIR_WIN::ORANIDASIL(const std::string& name) {
    ProblemModel& m = model();
    auto& ratios = m.GABMO.make();
    const auto names = [&](const ModelRow& r) { return trimBlanks(r.cell(2)) == name || trimBlanks(r.cell(3)) == name; };
    const auto from = std::remove_if(ratios.begin(), ratios.end(), names);
    if (from == ratios.end()) return;
    ratios.erase(from, ratios.end());
    m.GLBMOCHANGED = true;
}

void BBM_GIR_WIN::MATYAZVDCLOSE() {
    ProblemModel& m = model();
    if (!m.GLDATAREADY || pane()->server()->lastRec() > 1) return;
    // A problem of one nutrient cannot be solved: the list goes back now so
    // the main window greys its solve commands.
    m.GABM.assign(pane()->rows());
    if (SSHELLWINDOW* main = owner()) main->MI_ENADISABLE();
}

void BBM_GIR_WIN::PBSIL() {
    gui::ArrayServer* server = pane()->server();
    if (!server || server->recCount() == 0) return;
    const int rec = pane()->BROWSER()->currentRecNo();
    if (rec == 0) return;
    const int column = pane()->BROWSER()->currentColumn();
    const std::string name = trimBlanks(pane()->cell(rec, 2));
    if (reserved(name)) {
        UYARI(this, std::string("Warning..."), name + " is reserved variable. Don't try to delete it!");
        return;
    }
    if (!askYesNo(this, "Warning...", "The selected nutrient item is deleted!")) return;

    pane()->BROWSER()->suspendUpdate();
    server->suspendNotification();
    server->goTo(rec);
    if (server->deleteRecord() && server->pack()) {
        DELMATROW(rec);
        DEL_ACBMGIR_SAT(rec);
        ORANIDASIL(name);
        MATYAZVDCLOSE();
        pane()->GIRDEG(true);
        BASDURUM();
    }
    const int current = std::min(rec, std::max(1, server->lastRec()));
    server->resetNotification();
    pane()->BROWSER()->setCurrentColumn(column);
    pane()->BROWSER()->restoreUpdate();
    pane()->BROWSER()->refresh();
    pane()->BROWSER()->gotoRecord(current);
    pane()->BROWSER()->setFocus();
}

// ---------------------------------------------------------------- contributions

void BBM_GIR_WIN::HYMADKATILIYOR() {
    if (!pane()->server() || pane()->rowCount() == 0) return;
    if (model().GNSOLCOUNT == 0) {
        UYARI(this, std::string("Warning..."), "There is no solution yet!");
        return;
    }
    const int rec = std::max(1, pane()->BROWSER()->currentRecNo());
    const std::vector<std::string> argument{trimBlanks(pane()->cell(rec, 2)), pane()->cell(rec, 7)};
    if (contributionViewer()) {
        contributionViewer()(this, argument);
        return;
    }
    HANYM_KATILIYOR_DDLG dlg(this, argument);
    dlg.exec();
}

// ---------------------------------------------------------------- registration

void installNutrientWindow() {
    shell::registerDataWindow("BM_GIRIS", [](SSHELLWINDOW* owner) -> DataWindow* { return new BBM_GIR_WIN(owner); });
}

}  // namespace tarvo::entry
