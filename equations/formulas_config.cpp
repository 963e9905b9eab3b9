/*
 * Holds the two descriptors that one equation editor class reads to become either the general
 * editor or the ingredient-type editor, plus the operator list that both editors share. Each
 * accessor builds its table once, in a function-local static, and returns a reference to it, so
 * the editor's stored spec reference stays valid for the rest of the program. The editor walks
 * each spec's controls in order to create its widgets, and it fills the grid from the column
 * captions. It also checks Add, Shift and Save against the spec's messages and limits.
 */
#include "equations/formulas_config.h"

#include "equations/frml_yardim_dlg.h"
#include "equations/test_data_dlg.h"
#include "refdata/maintenance_grids.h"

namespace tarvo {

// The list order is the order of the operator picker's items, and the editor appends the entry at
// the chosen index. For example, picking "Square" after "[X]" makes the line read "[X]^2".
const std::vector<EquationOperator>& equationOperators() {
    // An appended text goes in exactly as written, with no check on what comes before it. Whether
    // the line reads as an equation is checked only later, by Add, by a grid edit or by Save.
    static const std::vector<EquationOperator> list{
        {"Plus", "+"},      {"Minus", "-"},      {"Divide", "/"},
        {"Times", "*"},     {"Square", "^2"},    {"Cube", "^3"},
        {"Quad", "^4"},     {"Inverted square", "1/^2"},
        {"Square root", "^0.5"}, {"Left bracket", "("}, {"Right bracket", ")"},
    };
    return list;
}

// The general editor has the CHK column, Select All and Deselect All, no type box and unsorted
// pickers. Its minRowsToShift of 1 lets Shift run with any non-empty list, though Select still
// needs two rows first.
const EquationEditorSpec& generalEquationEditor() {
    // Every control name that does not start with FT_, CB or SLE_, and is not BROWSER, must be
    // known to the editor's button maps, or building the window stops on a failed lookup.
    // SLE_TSONUC, PB_KAYDIR, CB_OPERAT, CB_RESP, CB_ISLEM, SLE_RNAME, SLE_RAKGIR and SLE_FORMUL
    // must all be present, because the editor uses them without checking. The currentColumn of 3
    // lands on the third caption, "Response Nutrient", after No and Sel.
    static const EquationEditorSpec spec{
        EquationTableKind::General,
        "GLOBAL_FORMULAS_WIN",
        "General Equations Writing",
        786,
        419,
        true,
        false,
        false,
        1,
        [](QWidget* owner) -> MaintenanceGrid* { return new FRML_BBROWSER(owner); },
        {
            {"FT_CEVBM", "Response:", "", 8, 3, 40, 11},
            {"CB_RESP", "", "Respone nutrient name", 48, 3, 72, 12},
            {"FT_OPERAT", "Operator:", "", 128, 3, 32, 11},
            {"CB_OPERAT", "", "Operator selection", 164, 3, 60, 12},
            {"FT_RGIR", "Enter number:", "", 332, 3, 48, 11},
            {"FT_FORMUL", "Equation:", "", 484, 3, 40, 11},
            {"SLE_RNAME", "", "Response nutrient", 8, 18, 60, 11},
            {"FT_ESIT", "=", "", 72, 18, 8, 12},
            {"SLE_RAKGIR", "", "Add numbers to the equation line", 384, 3, 60, 11},
            {"FT_IBMSEC", "Select Nutrient:", "", 232, 0, 28, 18},
            {"CB_ISLEM", "", "Selct the nutrient to be processed", 264, 3, 60, 12},
            {"SLE_FORMUL", "", "Current equality text", 84, 18, 440, 11},
            {"FT_TSONUC", "<-Result:", "", 112, 36, 36, 12},
            {"SLE_TSONUC", "", "Test result", 56, 36, 52, 12},
            {"PB_TEST", "Test...", "Test the entered equation", 8, 33, 41, 15},
            {"PB_EKLE", "Add...", "Add this equation to the list", 428, 33, 44, 15},
            {"PB_TEMIZ", "Clear", "Clear equation line", 480, 33, 44, 15},
            {"BROWSER", "", "Genel e\xFEitlikler", 4, 51, 776, 336},
            {"PB_SIL", "Delete", "Delete selected equation", 4, 391, 48, 18},
            {"PB_SEC", "Select", "Select equation to shift", 56, 391, 44, 18},
            {"PB_KAYDIR", "Shift", "Shift the selected equation", 104, 391, 44, 18},
            {"PB_HELP", "Help", "Help", 736, 7, 40, 15},
            {"PB_TAMAM", "Save", "Save", 680, 391, 48, 18},
            {"PB_IPTAL", "Exit...", "Exit dialogue", 732, 391, 48, 18},
            {"PBHSEC", "Select All", "Choose to execute all equations.", 160, 391, 52, 18},
            {"PBHKALDIR", "Deselect All", "Deselect all equations", 220, 391, 60, 18},
            {"PBGOTOP", "", "Go top", 228, 33, 20, 15},
            {"PBGOPREVIOUS", "", "Go previous record", 248, 33, 20, 15},
            {"PBGONEXT", "", "Go next record", 268, 33, 20, 15},
            {"PBGOBOTTOM", "", "Go to last record", 288, 33, 20, 15},
        },
        {"No", "Sel", "Response Nutrient", "Unit", "Equations", "Explanation"},
        3,
        generalTestLook(),
        generalEquationHelp(),
        "Response nutrient was not elected...",
        "Equation entry was not made...",
        "Equation entry not made...",
        "Selected equation is Deleting!",
        "The equations are saved.\r\n\r\nThe values already in the reference matrix stay as the earlier "
        "equations computed them. To compute an ingredient's values again: Data Inputs > Referance Matrix "
        "Edit, Edit > Write in Form/Save As..., choose General and For All Nut., Calculate, then Save.",
    };
    // The same object is returned on every call, and its fields are never changed afterward.
    return spec;
}

// The ingredient editor swaps the check column for the type box and sorts both pickers by name.
// With minRowsToShift at 2, a one-row list leaves Shift unchanged.
const EquationEditorSpec& ingredientEquationEditor() {
    // CBE_YM_TIPI is the only editable combo box, and the editor fills it with the table's
    // existing types. Add refuses a type longer than 30 characters. The currentColumn of 2 lands
    // on "Feed Ingredient Type". With no "Sel" caption, the captions run one field shorter in
    // front than the general editor's.
    static const EquationEditorSpec spec{
        EquationTableKind::IngredientType,
        "INGRE_FORMULAS_WIN",
        "Feed Ingredient Special Equation Writing",
        896,
        421,
        false,
        true,
        true,
        2,
        [](QWidget* owner) -> MaintenanceGrid* { return new FRML2_BBROWSER(owner); },
        {
            {"FT_YMAD_TIPI", "Feed Ing. type:", "", 8, 3, 52, 15},
            {"CBE_YM_TIPI", "", "Select/write feed ingredient type", 60, 3, 168, 13},
            {"FT_CEVBM", "Respone Nut.:", "", 8, 22, 48, 14},
            {"CB_RESP", "", "Response nutrient name selection", 60, 22, 63, 12},
            {"FT_OPERAT", "Operator:", "", 128, 22, 32, 14},
            {"CB_OPERAT", "", "Select operator", 164, 22, 60, 12},
            {"FT_RGIR", "Enter digits:", "", 352, 22, 40, 12},
            {"FT_FORMUL", "Equation:", "", 488, 25, 32, 13},
            {"SLE_RNAME", "", "Respose nutrient name", 8, 40, 54, 11},
            {"FT_ESIT", "=", "", 68, 40, 8, 12},
            {"SLE_RAKGIR", "", "Add numeric data to equation row", 392, 22, 53, 11},
            {"FT_IBMSEC", "Select nutrient for process:", "", 232, 18, 48, 18},
            {"CB_ISLEM", "", "Select nutrient for entering to equation", 284, 22, 60, 12},
            {"SLE_FORMUL", "", "Current equation text", 80, 40, 436, 11},
            {"FT_TSONUC", "<-Result:", "", 112, 59, 32, 11},
            {"SLE_TSONUC", "", "Test result", 56, 59, 52, 11},
            {"PB_TEST", "Test...", "Test the entered equation", 8, 55, 41, 15},
            {"PB_EKLE", "Add...", "Add this equation to the list", 424, 55, 44, 15},
            {"PB_TEMIZ", "Clear", "Clear equation entry (text)", 472, 55, 44, 15},
            {"BROWSER", "", "Feed ingredient special formulas", 8, 73, 884, 314},
            {"PB_SIL", "Delete...", "Delete selected equation", 8, 391, 48, 18},
            {"PB_SEC", "Select", "Select the equation to shift", 60, 391, 44, 18},
            {"PB_KAYDIR", "Shift", "Shift the selected equation", 108, 391, 44, 18},
            {"PB_HELP", "Help", "Help", 848, 7, 40, 15},
            {"PB_TAMAM", "Save", "Save to the database all equation", 792, 391, 48, 18},
            {"PB_IPTAL", "Exit...", "Exit dialogue", 844, 391, 45, 18},
            {"PBGOTOP", "", "Go to first record", 236, 55, 19, 15},
            {"PBGOPREVIOUS", "", "Go to the previous record", 256, 55, 20, 15},
            {"PBGONEXT", "", "Go to the next record", 276, 55, 20, 15},
            {"PBGOBOTTOM", "", "Go to the last record", 296, 55, 19, 15},
        },
        {"No", "Feed Ingredient Type", "Response Nut.", "Unit", "Equations", "Base Feed Ingredient",
         "Explanations"},
        2,
        ingredientTestLook(),
        ingredientEquationHelp(),
        "The response nutrient was not elected...",
        "Equation entry was not made...",
        "Equation entry was not made...",
        "Selected equation is Deleted!",
        "The equations are saved.\r\n\r\nThe values already in the reference matrix stay as the earlier "
        "equations computed them. To compute an ingredient's values again: Data Inputs > Referance Matrix "
        "Edit, Edit > Write in Form/Save As..., choose Feed Ing. Spesific, its Feed Ing. Type and For All "
        "Nut., Calculate, then Save.",
    };
    // Like the general spec, this one is built on first use and shared by every ingredient editor
    // that is opened.
    return spec;
}

}  // namespace tarvo
