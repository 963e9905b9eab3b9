#pragma once
// BBMO_GIR_WIN: the nutrient-ratio entry window.
//
// The entry template over the ratio list GABMO, in list order (never
// sorted): fixed value and limits typed with 4 decimals (SDAYA(,4)), the
// result cells copied from the model after a solve (the model gives results
// only to ratios whose two nutrients are in the problem), the list replaced
// by the grid copy at each write-back. Adding and deleting ratios are the
// shared ratio commands (panes/ratio_flow.h) in this window's words.
#include <string>

#include "entry/entry_window.h"

namespace tarvo::entry {

class BBMO_GIR_WIN : public EntryWindow {
    Q_OBJECT
public:
    explicit BBMO_GIR_WIN(SSHELLWINDOW* owner);
    ~BBMO_GIR_WIN() override;

    bool BMOGDEG() const { return pane()->GIRDEG(); }
    bool GIRDEG(bool value) { return pane()->GIRDEG(value); }

    bool PBEKLE();
    void PBSIL();

protected:
    std::string noSolutionText() const override { return "No solution"; }
    std::string notEnoughDataText() const override { return "Not enough data entry was made..."; }
};

// The ratio pane of the entry window (its descriptor).
const panes::PaneDescriptor& ratioEntryPane();

// Registers the window for BMO_GIRIS (menu, navigation bar).
void installRatioWindow();

}  // namespace tarvo::entry
