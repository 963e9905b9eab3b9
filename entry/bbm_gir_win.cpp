/*
 * Builds the nutrient-requirement window on the shared nutrient pane, giving it this window's
 * name, tooltips, captions and message texts. Its commands are handed to a panes::NutrientCommands
 * object, and each public command method only forwards to it. runCommand offers a command to that
 * object first, except while a solve runs, and then to EntryWindow. The picker and viewer setters
 * replace static hooks of NutrientCommands, so a replacement reaches every user of that class.
 */
#include "entry/bbm_gir_win.h"

#include <algorithm>

#include "dialogs/result_dialogs.h"
#include "dialogs/grids.h"
#include "dialogs/nutrient_picker.h"
#include "entry/entry_menus.h"
#include "panes/nutrient_commands.h"
#include "foundation/formula_codes.h"
#include "foundation/messages.h"
#include "foundation/section_rules.h"
#include "panes/context_menus.h"
#include "platform/gui/grid/array_server.h"
#include "shell/shell_state.h"
#include "shell/shell_window.h"

namespace tarvo::entry {

namespace {

EntryMenus nutrientMenus() {
    EntryMenus m;
    m.menu = &bmGirMenuTable();
    m.keys = &bmGirMenuKeys();
    m.toolbar = &bmGirMenuToolbar();
    m.toolbarName = "BM_GIRMENU_TOOLBAR";
    m.solutionItem = kNutrientSolutionItem;
    return m;
}

}  // namespace

const panes::PaneDescriptor& nutrientEntryPane() {
    // The descriptor is built once on first call; later calls return the same object.
    static const panes::PaneDescriptor d = [] {
        panes::PaneDescriptor p = panes::nutrientPane();
        p.name = "BBM_GIR_WIN";
        panes::setTooltips(p, {
            {"BMFIX", "Fixed limit"},
            {"BMACOZUM", "Current solution"},
            {"BMKMYYUZ", "100 % Dry Matter"},
        });
        panes::setCaptions(p, {
            {"BMCFARKI", " \r\nDif-I"},
            {"BMKCOZUM", " \r\nS. Solution"},
            {"BMKCFARKI", " \r\nDif-II"},
        });
        // Two wordings: one for typing into the locked WEIGHT cell, one for pasting into it.
        p.fixedLockedEditText = "WEIGHT is a reserved field, do not try to change it....";
        p.fixedLockedClipText = "WEIGHT is a reserved field, don't try to change it....";
        p.deleteQuestion = "The selected nutrient item is deleted!";
        p.reservedDeleteSuffix = " is reserved variable. Don't try to delete it!";
        p.addFailedText = "Adding record failed...\r\n\r\nTry again later!";
        p.noSolutionYetText = "There is no solution yet!";
        return p;
    }();
    return d;
}

void BBM_GIR_WIN::setNutrientPicker(NutrientPicker p) { panes::NutrientCommands::setNutrientPicker(std::move(p)); }
void BBM_GIR_WIN::setContributionViewer(ContributionViewer v) {
    panes::NutrientCommands::setContributionViewer(std::move(v));
}

BBM_GIR_WIN::BBM_GIR_WIN(SSHELLWINDOW* owner)
    : EntryWindow(owner, "BBM_GIR_WIN", "Nutrient Data Entrence Window", nutrientEntryPane(), nutrientMenus()) {
    setOptimumText("Solution optimum");
    POSTINIT();
    // commands_ is made after POSTINIT, with this window passed for both of its window arguments.
    commands_ = std::make_unique<panes::NutrientCommands>(pane(), this, this);
}

BBM_GIR_WIN::~BBM_GIR_WIN() = default;

bool BBM_GIR_WIN::runCommand(const QString& name) {
    const QString n = name.toUpper();
    // While solving() is true, commands skip commands_ and go straight to EntryWindow.
    if (!solving() && commands_->runCommand(n)) return true;
    return EntryWindow::runCommand(n);
}

// The decimals live in commands_, not in the window as in the matrix window.
const std::vector<int>& BBM_GIR_WIN::decimals() const { return commands_->decimals(); }
void BBM_GIR_WIN::GETAOFDECS() { commands_->GETAOFDECS(); }
void BBM_GIR_WIN::BESMADEKLE() { commands_->BESMADEKLE(); }
void BBM_GIR_WIN::PBSIL() { commands_->PBSIL(); }
void BBM_GIR_WIN::DEL_ACBMGIR_SAT(int n) { commands_->DEL_ACBMGIR_SAT(n); }
void BBM_GIR_WIN::ORANIDASIL(const std::string& name) { commands_->ORANIDASIL(name); }
void BBM_GIR_WIN::MATYAZVDCLOSE() { commands_->MATYAZVDCLOSE(); }
void BBM_GIR_WIN::HYMADKATILIYOR() { commands_->HYMADKATILIYOR(); }

// ---------------------------------------------------------------- registration

void installNutrientWindow() {
    shell::registerDataWindow("BM_GIRIS", [](SSHELLWINDOW* owner) -> DataWindow* { return new BBM_GIR_WIN(owner); });
}

}  // namespace tarvo::entry
