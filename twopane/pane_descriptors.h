#pragma once
// The panes of the two-pane windows, as descriptors of the section-pane core.
//
// Ingredient panes (SUB_FORM1, SUB_FORM_YM, SUB_FORM_YK_YM) are the entry
// window's ingredient pane with two captions of their own; nutrient panes
// (SUB_FORM2, SUB_FORM_BM) show GABM whole, take their result cells from the
// model after each solve and go back into GABM by whole replace.
#include <string>

#include "panes/pane_descriptor.h"

namespace tarvo::twopane {

const panes::PaneDescriptor& SUB_FORM1();
const panes::PaneDescriptor& SUB_FORM_YM();
const panes::PaneDescriptor& SUB_FORM_YK_YM();
const panes::PaneDescriptor& SUB_FORM2();
const panes::PaneDescriptor& SUB_FORM_BM();
// The ratio pane under the nutrients (GABMO whole, replaced at write-back).
const panes::PaneDescriptor& SUB_FORM_BMO();

// The status text a nutrient pane shows after a solve whose dry-matter
// value is 0 (no row named "DM", or its value 0); empty when the pane
// has none or the value is there.
std::string noDryMatterText(const panes::PaneDescriptor& pane);

}  // namespace tarvo::twopane
