#pragma once
// The two nutrient-equation tables of the reference-database folder:
// GBMFORMULAS.DBF (general equations) and INGFORMULAS.DBF (ingredient-type
// equations). Whole tables are written and read by field position, so the
// field order of each layout is part of the file format. No index tag.
//
// The two equation editors share every table operation; what differs between
// them (file, layout, equation width, texts) is data in EquationTableInfo.
#include <string>
#include <vector>

#include "platform/dbf/table.h"
#include "platform/paths/paths.h"
#include "platform/ui/ui_service.h"

namespace tarvo {

enum class EquationTableKind { General, IngredientType };

struct EquationTableInfo {
    const char* fileName;          // in the reference-database folder
    int formulaWidth;              // FORMUL: 140 general, 120 ingredient-type
    const char* createFailedText;  // "Info..." box when a missing table cannot be created
    const char* missingText;       // "Warning..." box when the table is gone at an open
    const char* openFailedText;    // "Hata..." box, followed by the error text
};

const EquationTableInfo& equationTableInfo(EquationTableKind kind);

// The field list {name, type, width, decimals} of the kind's table:
// general NO N3, CHK L1, CEV_BM C12, UNIT C12, FORMUL C140, ACIKLA C35;
// ingredient-type NO N3, INGTIP C30, CEV_BM C12, UNIT C12, FORMUL C120,
// BASE_ING C30, ACIKLA C35.
std::vector<dbf::FieldDef> FDBF_CREATESTRUCT(EquationTableKind kind);

// The table's path in the reference-database folder, as found on disk
// (case-insensitively) when it exists.
paths::Path equationTablePath(EquationTableKind kind);
bool equationTableExists(EquationTableKind kind);

// Creates the kind's table, empty, in the reference-database folder. On
// failure shows the "Info..." box owned by `owner` and returns false.
bool CREATEFORMULDBF(EquationTableKind kind, ui::Owner owner);

}  // namespace tarvo
