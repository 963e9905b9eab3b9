/*
 * Builds, on the first call, the table of four two-pane window rows and looks a row up by class
 * name. Each row pairs a main-window command and class name with two pane-descriptor getters, the
 * changed-flag names of its two panes, help topics, tooltips and places in dialog units. The
 * closing loop fills the help topic all rows share and a default no-solution tooltip. hostSpec
 * returns a pointer into the static table, valid for the program's lifetime.
 */
#include "twopane/host_table.h"

#include "twopane/member_panes.h"
#include "twopane/pane_descriptors.h"

namespace tarvo::twopane {

namespace {

// Each row stores a plain function pointer, so a descriptor is fetched only when the pointer is
// called, not while the table is built.
const panes::PaneDescriptor* subForm1() { return &SUB_FORM1(); }
const panes::PaneDescriptor* subForm2() { return &SUB_FORM2(); }
const panes::PaneDescriptor* subFormYm() { return &SUB_FORM_YM(); }
const panes::PaneDescriptor* subFormYkYm() { return &SUB_FORM_YK_YM(); }
const panes::PaneDescriptor* subFormBm() { return &SUB_FORM_BM(); }
const panes::PaneDescriptor* subFormYmg() { return &SUB_FORM_YMG(); }
const panes::PaneDescriptor* subFormYkYmk() { return &SUB_FORM_YK_YMK(); }
const panes::PaneDescriptor* subFormBmo() { return &SUB_FORM_BMO(); }

const char* const kPrevDiff = "Solution-previous solution cost difference";
const char* const kSavedDiff = "Solution-saved solution cost difference";

}  // namespace

const std::vector<HostSpec>& hostTable() {
    // An immediately invoked lambda initialises a function-local static, so the table is built
    // once, on the first call, and C++11 makes that initialisation thread-safe.
    static const std::vector<HostSpec> table = [] {
        std::vector<HostSpec> t(4);
        HostSpec& split = t[0];
        split.command = "YM_BM_BIR_GIRIS";
        split.className = "SPLIT_SCREEN_WIND";
        split.caption = "Feed Ingredient + Nutrient Window";
        split.captionPrefix = "TARVO_Lun 2.7E - ";
        // size gives only width and height; x and y stay 0.
        split.size = {0, 0, 750, 388};
        split.costField = {4, 3, 53, 11};
        split.firstPlace = {60, 3, 676, 174};
        split.secondPlace = {60, 180, 668, 170};
        split.firstPane = subForm1;
        split.secondPane = subForm2;
        split.firstFlag = "YMGDEG";
        split.secondFlag = "BMGDEG";
        split.helpFirst = "Feed Ingredient Data Entry";
        split.helpSecond = "Nutrient Data Entry";
        // Only this row sets its own no-solution text; the final loop gives each other row "No
        // solution".
        split.noSolution = "No Solution";
        split.previousDifferenceTip = kPrevDiff;
        split.savedDifferenceTip = "Solution-saved solution cost diference";

        HostSpec& groups = t[1];
        groups.command = "YM_YMG_GIR";
        groups.className = "BYM_YMG_WIN";
        groups.caption = "Feed Ingredient + Feed Ing. Groub Window";
        groups.captionPrefix = "TARVO_Lun 2.7E - ";
        groups.size = {0, 0, 740, 352};
        groups.costField = {4, 3, 53, 11};
        groups.firstPlace = {60, 3, 668, 248};
        groups.secondPlace = {60, 254, 600, 89};
        groups.firstPane = subFormYm;
        groups.secondPane = subFormYmg;
        groups.firstFlag = "YMGDEG";
        groups.secondFlag = "YMGGDEG";
        groups.helpFirst = "Feed Ingredient Data Entry";
        groups.helpSecond = "Feed Ingredient Groups";
        groups.previousDifferenceTip = kPrevDiff;
        groups.savedDifferenceTip = kSavedDiff;

        HostSpec& combinations = t[2];
        combinations.command = "YM_YMK_GIR";
        combinations.className = "BYM_YMK_WIN";
        combinations.caption = "Feed Ingredient + Feed Ing. Combination Window";
        combinations.captionPrefix = "TARVO_Lun 2.7E - ";
        combinations.size = {0, 0, 801, 348};
        combinations.costField = {4, 3, 52, 11};
        combinations.firstPlace = {60, 3, 664, 244};
        combinations.secondPlace = {60, 251, 596, 88};
        combinations.firstPane = subFormYkYm;
        combinations.secondPane = subFormYkYmk;
        combinations.firstFlag = "YMGDEG";
        combinations.secondFlag = "YMKGDEG";
        combinations.helpFirst = "Feed Ingredient Data Entry";
        combinations.helpSecond = "Feed Ingredient Combinations";
        combinations.previousDifferenceTip = kPrevDiff;
        combinations.savedDifferenceTip = kSavedDiff;
        // Only this row sends About to the main window; the other rows keep the default false.
        combinations.aboutByMainWindow = true;
        // The split and groups rows leave paneLink empty.
        combinations.paneLink = "DELYMKRECS";

        HostSpec& ratios = t[3];
        ratios.command = "BM_BMO_GIR";
        ratios.className = "BBM_BMO_WIN";
        ratios.caption = "Nutrient + Nutrient Ratio Window";
        ratios.captionPrefix = "TARVO_Lun 2.7 - ";
        ratios.size = {0, 0, 784, 385};
        ratios.costField = {4, 3, 56, 11};
        ratios.firstPlace = {64, 3, 652, 237};
        ratios.secondPlace = {64, 243, 620, 96};
        ratios.firstPane = subFormBm;
        ratios.secondPane = subFormBmo;
        ratios.firstFlag = "BMGDEG";
        ratios.secondFlag = "BMOGDEG";
        ratios.helpFirst = "Nutrient Data Entry";
        ratios.helpSecond = "Nutrient Ratios";
        ratios.previousDifferenceTip = "Solution-previous solution cost differece";
        ratios.savedDifferenceTip = kSavedDiff;
        ratios.paneLink = "DELBMO";

        // This runs after every row is filled, so the empty() test replaces only a no-solution
        // text that no row set.
        for (HostSpec& h : t) {
            h.helpNeither = "Dual Data Entry Windows";
            if (h.noSolution.empty()) h.noSolution = "No solution";
        }
        return t;
    }();
    return table;
}

// Linear scan over the four rows; an unknown or empty name gives nullptr.
const HostSpec* hostSpec(const std::string& className) {
    for (const HostSpec& h : hostTable())
        if (h.className == className) return &h;
    return nullptr;
}

}  // namespace tarvo::twopane
