#pragma once
// What choosing an item of the main window's formula-code box does while an
// entry window is open (LISTBOXSELECT).
//
// The items carry problem file names as values. Only a bare file name is
// opened, and only inside the data folder: a value with a folder part
// (either slash) or a "." / ".." name opens nothing, so a crafted list
// entry cannot reach a file elsewhere. The header item puts the box back on
// the open problem's code.
#include <string>

#include "platform/paths/paths.h"

namespace tarvo::entry {

inline constexpr const char* kFormulaCodeHeader = "< Mixed feed codes >";

struct FormulaCodeChoice {
    enum class Kind { Nothing, OpenFile, BackToOpenCode };
    Kind kind = Kind::Nothing;
    paths::Path path;  // OpenFile: the file name (a table's, 1254) inside the data folder
};

FormulaCodeChoice formulaCodeChoice(const std::string& itemValue, const paths::Path& dataFolder, bool problemOpen);

}  // namespace tarvo::entry
