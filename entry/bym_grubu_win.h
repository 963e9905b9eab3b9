#pragma once
// BYM_GRUBU_WIN: the ingredient-group entry window.
//
// The entry template over the group pane: GAYMG in list order, the fixed,
// lower and upper limits (percent) typed at grid columns 3 to 5, the result
// cells copied from the model after a solve. Adding, defining and deleting
// groups is the member flow (panes/member_flow.h), which keeps the group
// names and the membership matrix paired with the named group rows; every
// write-back replaces the group list and then MATDUZENLE brings the three
// to the same length.
#include <string>
#include <vector>

#include "entry/entry_window.h"

namespace tarvo::entry {

class BYM_GRUBU_WIN : public EntryWindow {
    Q_OBJECT
public:
    explicit BYM_GRUBU_WIN(SSHELLWINDOW* owner);
    ~BYM_GRUBU_WIN() override;

    bool runCommand(const QString& name) override;

    bool YMGGDEG() const { return pane()->GIRDEG(); }
    bool GIRDEG(bool value) { return pane()->GIRDEG(value); }

    // The group window's own refusals before the template's solve: data
    // not ready (a message box) and groups named in the grid but not yet
    // given members (the status bar).
    bool solveRefused();
};

// Registers the window for YMGRUBU (menu, navigation bar).
void installGroupWindow();

}  // namespace tarvo::entry
