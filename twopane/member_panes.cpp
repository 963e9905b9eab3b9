#include "twopane/member_panes.h"

#include "compact/combination_menus.h"
#include "dialogs/grids.h"
#include "entry/bym_grubu_win.h"
#include "panes/context_menus.h"
#include "panes/member_flow.h"

namespace tarvo::twopane {

namespace {

using panes::ColumnRole;
using panes::FooterKind;
using panes::PaneDescriptor;

// The pane's texts differ from the entry window's in one word.
const panes::MemberFlow& paneGroupFlow() {
    static const panes::MemberFlow f = [] {
        panes::MemberFlow g = panes::groupFlow();
        g.addFailedText = "Add record failed...\r\n\r\nTry again later!";
        return g;
    }();
    return f;
}

}  // namespace

const PaneDescriptor& SUB_FORM_YMG() {
    static const PaneDescriptor d = [] {
        PaneDescriptor p = entry::groupEntryPane();
        p.name = "SUB_FORM_YMG";
        const std::pair<const char*, const char*> captions[] = {
            {"YMGNAME", "Feed Inredient\r\nGroup Name"}, {"YMGULIMIT", "Upper\r\n Limit, %"},
            {"YMGACOZUM", "Solution,\r\n %"},            {"YMGOCOZUM", "Previous\r\n Solution, %"},
            {"YMGKCOZUM", "Saved\r\n Solution, %"},
        };
        for (panes::PaneColumn& c : p.columns)
            for (const auto& [field, caption] : captions)
                if (c.field == field) c.caption = caption;
        p.iconLabel = "YMICON";
        p.memberFlow = &paneGroupFlow();
        p.contextMenu = &panes::ymgConMenuTable();
        p.makeGrid = [](QWidget* owner) -> ProgramGrid* { return new YMG_BBROWSER(owner); };
        return p;
    }();
    return d;
}

const PaneDescriptor& SUB_FORM_YK_YMK() {
    static const PaneDescriptor d = [] {
        PaneDescriptor p;
        p.name = "SUB_FORM_YK_YMK";
        p.section = rules::Section::Combinations;
        p.columns = {
            {1, "YMK_KOD", 'N', 3, "\r\nCod", "Combination code", ColumnRole::Code, FooterKind::None},
            {2, "YMK_NAME", 'C', 25, "Combination\r\nName", "Combination name", ColumnRole::Name, FooterKind::None},
            {3, "YMK_FIX", 'C', 11, "Fixed,\r\n %", "Fixed limit entry", ColumnRole::Fixed, FooterKind::None},
            {4, "YMK_LLIMIT", 'C', 11, "Lower\r\nLimit, %", "Lower limit", ColumnRole::Lower, FooterKind::None},
            {5, "YMK_ULIMIT", 'C', 11, "Upper\r\nLimit, %", "Upper limit", ColumnRole::Upper, FooterKind::None},
            {6, "YMK_ACOZUM", 'C', 11, "Solution,\r\n %", "Actual solution", ColumnRole::Result, FooterKind::None},
            {7, "YMK_GFIAT", 'C', 11, "Shadow\r\nPrice", "Shadow price", ColumnRole::OtherResult, FooterKind::None},
            {8, "YMK_OCOZUM", 'C', 11, "Previous\r\nSolution, %", "Previous solution", ColumnRole::Result,
             FooterKind::None},
            {9, "YMK_CFARKI", 'C', 11, "Diff-I,\r\n %", "Solution-previous solution difference",
             ColumnRole::OtherResult, FooterKind::None},
            {10, "YMK_KCOZUM", 'C', 11, "Saved\r\nSolution, %", "Saved solution", ColumnRole::Result,
             FooterKind::None},
            {11, "YMK_KCFARKI", 'C', 11, "Diff-II,\r\n%", "Solution-saved solution difference",
             ColumnRole::OtherResult, FooterKind::None},
        };
        p.limits = {rules::Normaliser::Share3, false, false};
        p.iconLabel = "YMICON";
        p.iconColumnAt = 6;
        p.writeBack = panes::WriteBack::Replace;
        p.afterSolve = panes::AfterSolve::CopyResults;
        p.memberFlow = &panes::combinationFlow();
        p.nameInInputColour = true;
        p.footers = false;
        p.frozenColumns = 2;
        p.startColumn = 2;
        p.helpTopic = "Feed Ingredient Combinations";
        p.contextMenu = &ymkContMenuTable();
        p.contextKeys = &YMK_CONT_MENU_ACCELERATOR::table();
        p.makeGrid = [](QWidget* owner) -> ProgramGrid* { return new YMK_BBROWSER(owner); };
        return p;
    }();
    return d;
}

}  // namespace tarvo::twopane
