/*
 * Builds the descriptors of two panes, each once as a function-local static, by copying a base
 * descriptor from panes and overriding its name, captions or tooltips, flow, menu and grid maker.
 * The group pane's flow is its own copy of the shared group flow with one text changed.
 */
#include "twopane/member_panes.h"

#include "dialogs/grids.h"
#include "panes/combination_menus.h"
#include "panes/context_menus.h"
#include "panes/member_descriptors.h"
#include "panes/member_flow.h"

namespace tarvo::twopane {

namespace {

using panes::ColumnRole;
using panes::FooterKind;
using panes::PaneDescriptor;

// The pane's texts differ from the entry window's in one word.
const panes::MemberFlow& paneGroupFlow() {
    // Made once on first call; the copy of groupFlow() changes only addFailedText, and the
    // reference lives for the whole program, so a descriptor can keep its address.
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
        PaneDescriptor p = panes::groupEntryPane();
        p.name = "SUB_FORM_YMG";
        panes::setCaptions(p, {
            {"YMGNAME", "Feed Inredient\r\nGroup Name"},
            {"YMGULIMIT", "Upper\r\n Limit, %"},
            {"YMGACOZUM", "Solution,\r\n %"},
            {"YMGOCOZUM", "Previous\r\n Solution, %"},
            {"YMGKCOZUM", "Saved\r\n Solution, %"},
        });
        p.iconLabel = "YMICON";
        // A pointer, not a copy: it stays valid only because paneGroupFlow returns a static.
        p.memberFlow = &paneGroupFlow();
        p.contextMenu = &panes::ymgConMenuTable();
        // Each call makes a new YMG_BBROWSER with owner as its parent.
        p.makeGrid = [](QWidget* owner) -> ProgramGrid* { return new YMG_BBROWSER(owner); };
        return p;
    }();
    return d;
}

const PaneDescriptor& SUB_FORM_YK_YMK() {
    static const PaneDescriptor d = [] {
        PaneDescriptor p = panes::combinationWindowPane();
        p.name = "SUB_FORM_YK_YMK";
        panes::setTooltips(p, {
            {"YMK_FIX", "Fixed limit entry"},
            {"YMK_ACOZUM", "Actual solution"},
        });
        panes::setCaptions(p, {
            {"YMK_OCOZUM", "Previous\r\nSolution, %"},
            {"YMK_KCOZUM", "Saved\r\nSolution, %"},
        });
        // Replaces the base pane's limits wholly with this single entry.
        p.limits = {rules::Normaliser::Share3};
        p.memberFlow = &panes::combinationFlow();
        p.nameInInputColour = true;
        p.contextKeys = &YMK_CONT_MENU_ACCELERATOR::table();
        return p;
    }();
    return d;
}

}  // namespace tarvo::twopane
