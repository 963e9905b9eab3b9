/*
 * Builds the compact window's five pane descriptors, each once, in a function-local static filled
 * by an immediately invoked lambda, and returns it by const reference. The ingredient and nutrient
 * panes start from the shared panes::ingredientPane and panes::nutrientPane descriptors, cut to
 * eight columns and given this window's texts. The group, ratio and combination panes start from
 * listPane with their own column lists. Groups and combinations also point at a static MemberFlow
 * carrying this window's messages, and ratios route pane commands through runRatioCommand.
 */
#include "compact/compact_panes.h"

#include "panes/combination_menus.h"
#include "dialogs/grids.h"
#include "panes/context_menus.h"
#include "panes/member_flow.h"
#include "panes/nutrient_commands.h"
#include "panes/ratio_flow.h"

namespace tarvo::compact {

namespace {

using panes::ColumnRole;
using panes::FooterKind;
using panes::PaneColumn;
using panes::PaneDescriptor;

// What the three member-list panes share: no footers, no tooltips, rows in
// model order, results copied from the model after a solve.
PaneDescriptor listPane(const char* name, rules::Section section, std::vector<PaneColumn> columns, int iconAt) {
    PaneDescriptor p;
    p.name = name;
    p.section = section;
    p.columns = std::move(columns);
    // Only the ratio section gets the BMICON label; groups and combinations get YMICON.
    p.iconLabel = section == rules::Section::Ratios ? "BMICON" : "YMICON";
    // Callers pass the number of their Solution column: 6 for groups and combinations, 7 for
    // ratios.
    p.iconColumnAt = iconAt;
    p.footers = false;
    p.writeBack = panes::WriteBack::ByIdentity;
    p.afterSolve = panes::AfterSolve::CopyResults;
    p.frozenColumns = 2;
    p.startColumn = 2;
    return p;
}

}  // namespace

const PaneDescriptor& CW_SUB_FORM_YM() {
    // The lambda runs once, on the first call, so the descriptor can be const and every caller
    // shares it.
    static const PaneDescriptor d = [] {
        PaneDescriptor p = panes::ingredientPane();
        p.name = "CW_SUB_FORM_YM";
        p.columns.resize(8);  // code .. maximum price
        // A single Share3 normaliser, as the group and combination panes use.
        p.limits = {rules::Normaliser::Share3};
        p.sortBySavedShare = false;
        p.writeBackFirstCell = 3;
        p.writeBackLastCell = 6;
        p.writeBackLastCellOnClose = 7;
        p.startColumn = 2;
        p.deleteQuestion = "Selected feed item is deleted!";
        // The doubled CRLF leaves an empty line between the two sentences of the message.
        p.addFailedText = "Add record failed...\r\n\r\nTry again later!";
        // A new grid of this pane's class is made for each owner widget passed in.
        p.makeGrid = [](QWidget* owner) -> ProgramGrid* { return new SUB_YM_BBROWSER(owner); };
        return p;
    }();
    return d;
}

const PaneDescriptor& CW_SUB_FORM_BM() {
    static const PaneDescriptor d = [] {
        PaneDescriptor p = panes::nutrientPane();
        p.name = "CW_SUB_FORM_BM";
        p.columns.resize(8);  // code .. shadow price
        // SDAYA3 at the nutrient's own decimals; the typing filter still
        // keeps a minus sign out.
        p.limits = {rules::Normaliser::Signed};
        // Four texts for the four ways of touching the reserved WEIGHT row: edit, clipboard,
        // delete and paste.
        p.fixedLockedEditText = "WEIGHT is a reserved field. Do not try to change it...";
        p.fixedLockedClipText = "WEIGHT is a reserved field, don't try to change it...";
        p.fixedLockedDeleteText = "WEIGHT is a reserved field, do not try to change it...";
        p.fixedLockedPasteText = "WEIGHT is a reserved area, don't try to change it...";
        p.deleteQuestion = "The selected food item is being deleted!";
        p.reservedDeleteSuffix = " is reserved variable. Don't try to delete!";
        p.addFailedText = "Add record failed...\r\n\r\nTry again later!";
        p.noSolutionYetText = "No solution yet!";
        p.dryMatterContributionText = "DM is not a solution limitation!";
        // Replaces whatever write-back the shared nutrient descriptor sets with write-back by
        // position.
        p.writeBack = panes::WriteBack::ByPosition;
        p.frozenColumns = 2;
        p.startColumn = 2;
        return p;
    }();
    return d;
}

const PaneDescriptor& CW_SUB_FORM3() {
    static const PaneDescriptor d = [] {
        PaneDescriptor p = listPane(
            "CW_SUB_FORM3", rules::Section::Groups,
            {
                {1, "YMGKOD", 'N', 3, "\r\nCod", "", ColumnRole::Code, FooterKind::None},
                {2, "YMGNAME", 'C', 25, "Feed Ingredient\r\nGroup Name", "", ColumnRole::Name, FooterKind::None},
                {3, "YMGFIX", 'C', 11, "Fixed,\r\n %", "", ColumnRole::Fixed, FooterKind::None},
                {4, "YMGLLIMIT", 'C', 11, "Lower\r\nLimit,%", "", ColumnRole::Lower, FooterKind::None},
                {5, "YMGULIMIT", 'C', 11, "Upper\r\nLimit, %", "", ColumnRole::Upper, FooterKind::None},
                {6, "YMGACOZUM", 'C', 11, "Solution,\r\n %", "", ColumnRole::Result, FooterKind::None},
                {7, "YMGGFIAT", 'C', 11, "Shadow\r\nPrice", "", ColumnRole::OtherResult, FooterKind::None},
            },
            6);
        p.limits = {rules::Normaliser::Share3};
        // A static of its own keeps the MemberFlow alive as long as the descriptor that points at
        // it; a local would leave memberFlow dangling once the lambda returns.
        static const panes::MemberFlow flow = [] {
            panes::MemberFlow f = panes::groupFlow();
            f.deleteQuestion = "The selected feedstuff group is being deleted!";
            f.addFailedText = "Add record failed...\r\n\r\nTry again later!";
            return f;
        }();
        p.memberFlow = &flow;
        p.helpTopic = "Feed Ingredient Groups";
        // Points at the table returned by reference, which lives for the whole program.
        p.contextMenu = &panes::ymgConMenuTable();
        p.makeGrid = [](QWidget* owner) -> ProgramGrid* { return new YMG_BBROWSER(owner); };
        return p;
    }();
    return d;
}

const PaneDescriptor& CW_SUB_FORM4() {
    static const PaneDescriptor d = [] {
        PaneDescriptor p = listPane(
            "CW_SUB_FORM4", rules::Section::Ratios,
            {
                {1, "BMOKOD", 'N', 3, "\r\nCod", "", ColumnRole::Code, FooterKind::None},
                {2, "BMONAME1", 'C', 15, "Nutrient\r\nName-Num.", "", ColumnRole::Name, FooterKind::None},
                {3, "BMONAME2", 'C', 15, "Nutrient\r\nName-Denum.", "", ColumnRole::Name, FooterKind::None},
                {4, "BMOFIX", 'C', 11, " \r\nFixed", "", ColumnRole::Fixed, FooterKind::None},
                {5, "BMOLLIMIT", 'C', 11, "Lower\r\nLimit", "", ColumnRole::Lower, FooterKind::None},
                {6, "BMOULIMIT", 'C', 11, "Upper\r\nLimit", "", ColumnRole::Upper, FooterKind::None},
                {7, "BMOACOZUM", 'C', 11, " \r\nSolution", "", ColumnRole::Result, FooterKind::None},
                {8, "BMOSPRICE", 'C', 11, "Shadow\r\nPrice", "", ColumnRole::OtherResult, FooterKind::None},
            },
            7);
        p.limits = {rules::Normaliser::Plain4};
        // The lambda captures nothing; it hands the pane and the command name to runRatioCommand
        // with this window's ratio texts and passes back its result.
        p.commands = [](panes::SectionPane& pane, const QString& name) {
            return panes::runRatioCommand(pane, panes::compactRatioTexts(), name);
        };
        p.helpTopic = "Nutrient Ratios";
        p.contextMenu = &panes::bmoConMenuTable();
        p.makeGrid = [](QWidget* owner) -> ProgramGrid* { return new BMO_BBROWSER(owner); };
        return p;
    }();
    return d;
}

const PaneDescriptor& CW_SUB_FORM5() {
    static const PaneDescriptor d = [] {
        PaneDescriptor p = listPane(
            "CW_SUB_FORM5", rules::Section::Combinations,
            {
                {1, "YMK_KOD", 'N', 3, "\r\nCod", "", ColumnRole::Code, FooterKind::None},
                {2, "YMK_NAME", 'C', 25, "Combination\r\nName", "", ColumnRole::Name, FooterKind::None},
                {3, "YMK_FIX", 'C', 11, "Fixed,\r\n %", "", ColumnRole::Fixed, FooterKind::None},
                {4, "YMK_LLIMIT", 'C', 11, "Lower\r\nLimit, %", "", ColumnRole::Lower, FooterKind::None},
                {5, "YMK_ULIMIT", 'C', 11, "Upper\r\nLimit, %", "", ColumnRole::Upper, FooterKind::None},
                {6, "YMK_ACOZUM", 'C', 11, "Solution,\r\n %", "", ColumnRole::Result, FooterKind::None},
                {7, "YMK_GFIAT", 'C', 11, "Shadow\r\nPrice", "", ColumnRole::OtherResult, FooterKind::None},
            },
            6);
        p.limits = {rules::Normaliser::Share3};
        // Same pattern as the group pane: a static flow, so memberFlow stays valid.
        static const panes::MemberFlow flow = [] {
            panes::MemberFlow f = panes::combinationFlow();
            f.deleteQuestion = "Selected combination is deleted!";
            f.addFailedText = "Add record failed...\r\n\r\nTry again later!";
            return f;
        }();
        p.memberFlow = &flow;
        p.helpTopic = "Feed Ingredient Combinations";
        // Uses the table defined in combination_menus, with its Cut, Copy, Paste and combination
        // items.
        p.contextMenu = &ymkContMenuTable();
        p.makeGrid = [](QWidget* owner) -> ProgramGrid* { return new YMK_BBROWSER(owner); };
        return p;
    }();
    return d;
}

}  // namespace tarvo::compact
