#pragma once
// The four two-pane windows as rows of one table.
//
// Every two-pane window is the same host (TwoPaneWindow) over two panes;
// what differs between them (caption, panes, flag names, help topics, a
// tooltip's spelling, where About goes, the link one pane uses to reach the
// other) is a value here. A row whose panes are not built yet has no pane
// descriptor and is not offered by the main window.
#include <string>
#include <vector>

#include "panes/pane_descriptor.h"

namespace tarvo::twopane {

// A place in dialog units (x, y, width, height), converted once when the
// host lays itself out.
struct DluPlace {
    int x = 0, y = 0, w = 0, h = 0;
};

struct HostSpec {
    std::string command;        // the main window's command that opens it
    std::string className;      // the window's class name (its NAMESYM)
    std::string caption;
    std::string captionPrefix;  // before the caption in the main window's title
    DluPlace size;              // the whole window
    DluPlace costField;         // the first cost field (the others below it)
    DluPlace firstPlace, secondPlace;
    const panes::PaneDescriptor* (*firstPane)() = nullptr;
    const panes::PaneDescriptor* (*secondPane)() = nullptr;
    std::string firstFlag, secondFlag;  // names of the pane changed flags
    std::string helpFirst, helpSecond, helpNeither;
    std::string noSolution;              // the state button's tooltip for "H"
    std::string previousDifferenceTip;   // SLE_COZUM_FARKI's tooltip
    std::string savedDifferenceTip;      // SLE_KCOZUM_FARKI's tooltip
    bool aboutByMainWindow = false;      // the main window serves OHAKKINDA
    std::string paneLink;                // DELYMKRECS, DELBMO or empty
};

const std::vector<HostSpec>& hostTable();
// The row of a class name, nullptr when there is none.
const HostSpec* hostSpec(const std::string& className);

}  // namespace tarvo::twopane
