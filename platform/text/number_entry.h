#pragma once
// Whether a typed or pasted text is a number a number cell can take whole.
//
// A number cell never turns what was typed into another number: a text it
// cannot take as it stands ("1e15", "1.2.3", "-5" where no value is below
// zero, a pasted column of numbers) is refused as a whole with the message
// below, and the cell keeps its value. Only what a number cell would store
// the same way the user reads it passes: blanks around it, an optional
// leading minus where negative values exist, digits with at most one
// decimal mark ("." or ","), at least one digit. A text of blanks only
// empties the cell and passes too.
#include <string_view>

namespace tarvo::text {

enum class NumberSign {
    Unsigned,  // no value below zero: a minus is refused
    Signed,    // a leading minus is part of the number
};

bool isNumberEntry(std::string_view text, NumberSign sign);

// The refusal of a number cell (an error box).
inline constexpr const char* kIncompatibleEntryCaption = "Error...";
inline constexpr const char* kIncompatibleEntryText = "Incompatible data entry...";

}  // namespace tarvo::text
