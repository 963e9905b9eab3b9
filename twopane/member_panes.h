#pragma once
// The group and combination panes of the two-pane windows, as descriptors.
//
// SUB_FORM_YMG is the group entry window's pane with the pane's own
// captions and grid class; SUB_FORM_YK_YMK shows GAYMK in the same shape.
// Both take their result cells from the model after a solve, go back into
// their section list by whole replace and carry the member flow
// (panes/member_flow.h) with the pane's texts.
#include "panes/pane_descriptor.h"

namespace tarvo::twopane {

const panes::PaneDescriptor& SUB_FORM_YMG();
const panes::PaneDescriptor& SUB_FORM_YK_YMK();

}  // namespace tarvo::twopane
