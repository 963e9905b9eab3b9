/*
 * Maps a trimmed code-box value to a choice: the header item returns to the open code only when a
 * problem is open, and any other value opens that name inside the data folder only when it is a
 * plain name and the folder is set.
 */
#include "entry/formula_code_choice.h"

#include "foundation/problem_model.h"

namespace tarvo::entry {

FormulaCodeChoice formulaCodeChoice(const std::string& itemValue, const paths::Path& dataFolder, bool problemOpen) {
    const std::string value = trimBlanks(itemValue);
    FormulaCodeChoice c;
    if (value == kFormulaCodeHeader) {
        if (problemOpen) c.kind = FormulaCodeChoice::Kind::BackToOpenCode;
        return c;
    }
    if (value.empty() || value == "." || value == ".." || dataFolder.empty()) return c;
    if (value.find('/') != std::string::npos || value.find('\\') != std::string::npos) return c;
    c.kind = FormulaCodeChoice::Kind::OpenFile;
    c.path = paths::join(dataFolder, paths::fromTable(value));
    return c;
}

}  // namespace tarvo::entry
