/*
 * Describes the two nutrient-equation tables as data and builds their layout, path, existence
 * check and creation on it. equationTableInfo picks one of two function-local static records by
 * kind, and the other functions read the file name, FORMUL width and failure text from that
 * record, so a kind's layout and texts cannot drift apart. Creation needs a non-empty reference
 * folder, and a failed creation ends in an owned message box rather than an error value.
 */
#include "foundation/equation_tables.h"

#include <filesystem>
#include <system_error>

#include "foundation/tables.h"
#include "platform/paths/paths.h"

namespace tarvo {

const EquationTableInfo& equationTableInfo(EquationTableKind kind) {
    static const EquationTableInfo general{
        "GBMFORMULAS.DBF", 140, "Unable to create general equations database.",
        "There is no GBMFORMULAS.DBF file..!", "The file GBMFORMULAS.DBF could not be opened! : "};
    static const EquationTableInfo ingredientType{
        "INGFORMULAS.DBF", 120, "The feed ingredient equations database cannot be created.",
        "There is no INGFORMULAS.DBF file..!", "The file INGFORMULAS.DBF could not be opened! : "};
    // Any kind other than General gets the ingredient-type record; the returned reference points
    // at a function static, so callers may keep it for the program's lifetime.
    return kind == EquationTableKind::General ? general : ingredientType;
}

std::vector<dbf::FieldDef> FDBF_CREATESTRUCT(EquationTableKind kind) {
    // The FORMUL width comes from the info record, so the general layout gets C140 and the
    // ingredient-type layout C120 without a second copy of either number.
    const int formulaWidth = equationTableInfo(kind).formulaWidth;
    if (kind == EquationTableKind::General) {
        return {{"NO", 'N', 3, 0},     {"CHK", 'L', 1, 0},
                {"CEV_BM", 'C', 12, 0}, {"UNIT", 'C', 12, 0},
                {"FORMUL", 'C', formulaWidth, 0}, {"ACIKLA", 'C', 35, 0}};
    }
    return {{"NO", 'N', 3, 0},          {"INGTIP", 'C', 30, 0},
            {"CEV_BM", 'C', 12, 0},      {"UNIT", 'C', 12, 0},
            {"FORMUL", 'C', formulaWidth, 0}, {"BASE_ING", 'C', 30, 0},
            {"ACIKLA", 'C', 35, 0}};
}

paths::Path equationTablePath(EquationTableKind kind) {
    return paths::resolve(paths::join(referenceFolder(), equationTableInfo(kind).fileName));
}

bool equationTableExists(EquationTableKind kind) {
    // An empty reference folder counts as no table, and the disk is not touched.
    if (referenceFolder().empty()) return false;
    std::error_code ec;
    // The error_code overload makes an unreadable path give false instead of throwing; a directory
    // with the table's name also gives false.
    return std::filesystem::is_regular_file(equationTablePath(kind).fs(), ec);
}

bool CREATEFORMULDBF(EquationTableKind kind, ui::Owner owner) {
    // Short-circuit order keeps create from running without a reference folder; that case and a
    // failed create both reach the same "Info..." box.
    if (!referenceFolder().empty() && dbf::Table::create(equationTablePath(kind), FDBF_CREATESTRUCT(kind)))
        return true;
    ui::current().message({"Info...", equationTableInfo(kind).createFailedText, ui::Icon::Information,
                           ui::Buttons::Ok, owner});
    return false;
}

}  // namespace tarvo
