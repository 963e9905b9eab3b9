#pragma once
// What makes the general and the ingredient-type equation editor differ: one
// editor class reads everything it shows and every rule that is not shared
// from one of these two descriptors.
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "foundation/equation_tables.h"

namespace tarvo {

class MaintenanceGrid;
struct TestDialogLook;
struct EquationHelpLook;

// One control of the editor's dialog resource, in dialog units.
struct EquationControl {
    const char* name;
    const char* caption;
    const char* tooltip;
    int x, y, w, h;
};

struct EquationEditorSpec {
    EquationTableKind kind;
    const char* objectName;  // GLOBAL_FORMULAS_WIN / INGRE_FORMULAS_WIN
    const char* caption;
    int width, height;       // dialog units
    bool hasCheck;           // CHK column with Select All and Deselect All
    bool hasTypeBox;         // CBE_YM_TIPI and the INGTIP field
    bool sortedPickers;      // response and nutrient pickers sorted by name
    int minRowsToShift;      // fewer rows than this: Shift inserts nothing
    std::function<MaintenanceGrid*(QWidget*)> makeGrid;
    std::vector<EquationControl> controls;
    std::vector<const char*> columnCaptions;  // in field order
    int currentColumn;                        // field position
    const TestDialogLook& testLook;
    const EquationHelpLook& helpLook;
    const char* noResponseText;   // Add with a blank response
    const char* noEquationAddText;
    const char* noEquationTestText;
    const char* deleteQuestion;
    // Said after every save: the matrix keeps the values the earlier
    // equations computed, and the form's Calculate computes them again.
    const char* savedText;
};

const EquationEditorSpec& generalEquationEditor();     // GLOBAL_FORMULAS_WIN
const EquationEditorSpec& ingredientEquationEditor();  // INGRE_FORMULAS_WIN

// The operator picker: shown name and appended text, in order.
struct EquationOperator {
    const char* shown;
    const char* appended;
};
const std::vector<EquationOperator>& equationOperators();

}  // namespace tarvo
