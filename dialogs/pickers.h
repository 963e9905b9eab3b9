#pragma once
// The pickers through which reference data enters the open problem, and
// the group definition dialog: one include for the windows that open them.
#include "dialogs/group_dialog.h"
#include "dialogs/ingredient_picker.h"
#include "dialogs/nutrient_picker.h"
#include "foundation/picker_adds.h"
