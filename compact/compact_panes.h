#pragma once
// The five panes of the compact window, as descriptors of the section-pane
// core.
//
// Each pane shows the leading cells of its section rows (eight for
// ingredients, nutrients and ratios, seven for groups and combinations)
// with an icon column; its limit cells follow the rules of every window
// (rules::typedEntry). How each goes back into the model:
// - CW_SUB_FORM_YM: by exact name, cells 3-6 before a solve and 3-7 on
//   close, with the stock flags; rebuilt and sorted by share after a solve;
// - CW_SUB_FORM_BM: row by row with a name check, the results kept;
// - CW_SUB_FORM3/4/5: by identity (the name, the name pair for ratios),
//   every model row keeping its own result and history cells, the list cut
//   to the grid; groups and combinations then pair names and matrix rows.
// The group, ratio and combination commands are the shared section flows
// (panes/member_flow, panes/ratio_flow) with this window's texts.
#include <vector>

#include "panes/pane_descriptor.h"
#include "shell/command_table.h"

namespace tarvo::compact {

const panes::PaneDescriptor& CW_SUB_FORM_YM();
const panes::PaneDescriptor& CW_SUB_FORM_BM();
const panes::PaneDescriptor& CW_SUB_FORM3();
const panes::PaneDescriptor& CW_SUB_FORM4();
const panes::PaneDescriptor& CW_SUB_FORM5();

}  // namespace tarvo::compact
