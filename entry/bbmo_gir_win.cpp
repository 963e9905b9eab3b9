/*
 * Builds the nutrient-ratio window on the shared ratio pane, renamed for this window and built
 * once on first use. Adding and deleting ratios go to panes::addRatio and panes::deleteRatio, both
 * with entryRatioTexts, so their messages match the pane's. installRatioWindow registers the
 * factory under BMO_GIRIS.
 */
#include "entry/bbmo_gir_win.h"

#include <QToolButton>

#include "entry/entry_menus.h"
#include "foundation/section_rules.h"
#include "panes/ratio_flow.h"
#include "platform/gui/images.h"
#include "shell/shell_state.h"

namespace tarvo::entry {

namespace {

EntryMenus ratioMenus() {
    EntryMenus m;
    m.menu = &bmoGirMenuTable();
    m.keys = &bmoGirMenuKeys();
    m.toolbar = &bmoGirMenuToolbar();
    m.toolbarName = "BMO_GIRMENU_TOOLBAR";
    m.solutionItem = kRatioSolutionItem;
    return m;
}

}  // namespace

const panes::PaneDescriptor& ratioEntryPane() {
    static const panes::PaneDescriptor d = [] {
        panes::PaneDescriptor p = panes::ratioPane(panes::entryRatioTexts());
        p.name = "BBMO_GIR_WIN";
        return p;
    }();
    return d;
}

BBMO_GIR_WIN::BBMO_GIR_WIN(SSHELLWINDOW* owner)
    : EntryWindow(owner, "BBMO_GIR_WIN", "Nutrient Ratios Input Window", ratioEntryPane(), ratioMenus()) {
    setWindowIcon(gui::loadIcon("ICON_AA"));
    setOptimumText("Solution optimum");
    // The state button starts with the no-solution tooltip, matching noSolutionText.
    strip()->PBDURUM()->setToolTip("No solution");
    POSTINIT();
}

BBMO_GIR_WIN::~BBMO_GIR_WIN() = default;

// Returns addRatio's result, so a caller can tell whether a ratio went in.
bool BBMO_GIR_WIN::PBEKLE() { return panes::addRatio(*pane(), panes::entryRatioTexts()); }

void BBMO_GIR_WIN::PBSIL() { panes::deleteRatio(*pane(), panes::entryRatioTexts()); }

void installRatioWindow() {
    shell::registerDataWindow("BMO_GIRIS", [](SSHELLWINDOW* owner) -> DataWindow* { return new BBMO_GIR_WIN(owner); });
}

}  // namespace tarvo::entry
