#pragma once
// The one reader of a number the user types or pastes, in every cell, field,
// list box and dialog.
//
// A number is never turned into another number: a text that cannot be
// taken as it stands ("1e15", "1.2.3", "12abc34", "-5" where no value is
// below zero, a pasted column of numbers, "1.234,50") is refused as a whole
// with the message below, and the cell or field keeps its value. Only what
// is stored the same way the user reads it passes: blanks around it, an
// optional leading minus where negative values exist, digits with at most
// one decimal mark ("." or ","), at least one digit. A text of blanks only
// empties the cell and passes too.
//
// A spreadsheet puts one copied cell on the clipboard with a line end after
// it ("7.75\n", "7.75\r\n"): that one line end is the cell's own end, not
// part of its value, and is dropped before the text is judged. A second
// line end, or one inside, is a second cell and the text is refused.
//
// A field keeps a number at its own decimals. A number with more decimals
// than its field keeps would be stored cut or rounded, another number than
// the one typed: it is refused whole too, with a message naming the
// decimals the field takes (decimalsRefusal). Zeros at the end of the
// decimals change no value and are not counted ("21.120" fits two).
#include <optional>
#include <string>
#include <string_view>

namespace tarvo::text {

enum class NumberSign {
    Unsigned,  // no value below zero: a minus is refused
    Signed,    // a leading minus is part of the number
};

// `text` without one trailing line end ("\r\n" or "\n"), the end a
// spreadsheet puts after a copied cell; any other text as it is.
std::string_view withoutCellEnd(std::string_view text);

// The number text a typed or pasted `text` gives: without the cell's end and
// the blanks around it (empty for a text of blanks); nothing when the text
// cannot be taken whole. The decimal mark stays as typed.
std::optional<std::string> numberEntry(std::string_view text, NumberSign sign);

// The decimals `number` (a number text numberEntry gave) carries, not
// counting zeros at their end: "21.125" 3, "7,50" 1, "12" and "12." 0.
int decimalsOf(std::string_view number);

// The message refusing a number with more decimals than its field keeps,
// naming `decimals`, the field's own.
std::string decimalsRefusal(int decimals);

// The refusal of a number cell or field (an error box).
inline constexpr const char* kIncompatibleEntryCaption = "Error...";
inline constexpr const char* kIncompatibleEntryText = "Incompatible data entry...";

}  // namespace tarvo::text
