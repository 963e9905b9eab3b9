#pragma once
// The group and combination panes as their own windows show them: the
// group entry window (entry/) and the combination window (compact/) take
// these descriptors as they are, and the two-pane windows' lower panes
// (twopane/) start from them and change a few captions and texts. They
// live here, below the window folders, so that no window folder reaches
// into another for them.
#include "panes/pane_descriptor.h"

namespace tarvo::panes {

// The group pane of the group entry window (BYM_GRUBU_WIN).
const PaneDescriptor& groupEntryPane();

// The combination pane of the combination window (YM_KOMBIN_WIND): every
// cell of a GAYMK row, the orientation icon at grid column 6, the member
// flow in that window's words.
const PaneDescriptor& combinationWindowPane();

}  // namespace tarvo::panes
