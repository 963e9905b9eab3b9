#include "entry/bbmo_gir_win.h"

#include <QToolButton>

#include "dialogs/grids.h"
#include "entry/entry_menus.h"
#include "foundation/section_rules.h"
#include "panes/context_menus.h"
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
    using panes::ColumnRole;
    using panes::FooterKind;
    static const panes::PaneDescriptor d = [] {
        panes::PaneDescriptor p;
        p.name = "BBMO_GIR_WIN";
        p.section = rules::Section::Ratios;
        p.columns = {
            {1, "BMOKOD", 'N', 3, "\r\nCod", "Nutrient ratio code", ColumnRole::Code, FooterKind::None},
            {2, "BMONAME1", 'C', 15, "Numerator\r\nNutrient", "Numerator nutrient", ColumnRole::Name,
             FooterKind::None},
            {3, "BMONAME2", 'C', 15, "Denominator\r\nNutrient", "Denominator nutrient", ColumnRole::Name,
             FooterKind::None},
            {4, "BMOFIX", 'C', 11, " \r\nFixed", "Fixed limit entry", ColumnRole::Fixed, FooterKind::None},
            {5, "BMOLLIMIT", 'C', 11, "Lower\r\nLimit", "Lower limit", ColumnRole::Lower, FooterKind::None},
            {6, "BMOULIMIT", 'C', 11, "Upper\r\nLimit", "Upper limit", ColumnRole::Upper, FooterKind::None},
            {7, "BMOACOZUM", 'C', 11, " \r\nSolution", "Actual solution", ColumnRole::Result, FooterKind::None},
            {8, "BMOSPRICE", 'C', 11, "Shadow\r\nPrice", "Shadow price", ColumnRole::OtherResult, FooterKind::None},
            {9, "BMOOCOZUM", 'C', 11, " \r\nP. Solution", "Previous solution", ColumnRole::Result,
             FooterKind::None},
            {10, "BMOCFARKI", 'C', 11, " \r\nDif-1", "Solution-previous solution difference",
             ColumnRole::OtherResult, FooterKind::None},
            {11, "BMOKCOZUM", 'C', 11, " \r\nS. Solution", "Saved solution", ColumnRole::Result, FooterKind::None},
            {12, "BMOKCFARKI", 'C', 11, " \r\nDif-2", "Solution-saved solution difference",
             ColumnRole::OtherResult, FooterKind::None},
        };
        p.limits = {rules::Normaliser::Plain4, false, false};
        p.iconLabel = "YMICON";
        p.iconColumnAt = 7;
        p.writeBack = panes::WriteBack::Replace;
        p.afterSolve = panes::AfterSolve::CopyResults;
        p.footers = false;
        p.frozenColumns = 1;
        p.startColumn = 3;
        p.helpTopic = "Nutrient Ratios";
        p.contextMenu = &panes::bmoConMenuTable();
        p.makeGrid = [](QWidget* owner) -> ProgramGrid* { return new BMO_BBROWSER(owner); };
        p.commands = [](panes::SectionPane& pane, const QString& name) {
            return panes::runRatioCommand(pane, panes::entryRatioTexts(), name);
        };
        return p;
    }();
    return d;
}

BBMO_GIR_WIN::BBMO_GIR_WIN(SSHELLWINDOW* owner)
    : EntryWindow(owner, "BBMO_GIR_WIN", "Nutrient Ratios Input Window", ratioEntryPane(), ratioMenus()) {
    setWindowIcon(gui::loadIcon("ICON_AA"));
    setOptimumText("Solution optimum");
    strip()->PBDURUM()->setToolTip("No solution");
    POSTINIT();
}

BBMO_GIR_WIN::~BBMO_GIR_WIN() = default;

bool BBMO_GIR_WIN::PBEKLE() { return panes::addRatio(*pane(), panes::entryRatioTexts()); }

void BBMO_GIR_WIN::PBSIL() { panes::deleteRatio(*pane(), panes::entryRatioTexts()); }

void installRatioWindow() {
    shell::registerDataWindow("BMO_GIRIS", [](SSHELLWINDOW* owner) -> DataWindow* { return new BBMO_GIR_WIN(owner); });
}

}  // namespace tarvo::entry
