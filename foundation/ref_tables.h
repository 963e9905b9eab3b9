#pragma once
// Structure of the reference matrix KRVREFMAT.DBF.
#include <vector>

#include "platform/dbf/table.h"

namespace tarvo {

// The standard field list of the reference matrix: KOD, YM_ADI, FIATI,
// STOKDA, GRUBU and 84 nutrient columns (WEIGHT and DM first), 89 in all.
std::vector<dbf::FieldDef> HKM_STRCREATE();

}  // namespace tarvo
