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
//
// A field keeps a number in its own width too: written with the field's
// decimals, a number wider than the field would be stored cut, rounded or
// blank. It is refused whole as well, with a message naming the largest
// number the field holds (fieldRefusal, the one rule of decimals and width
// every field asks). The width is judged on the digits as typed, so a
// number of hundreds of digits is refused like one a digit too wide, never
// read as some other value first.
//
// A number taken is read once: numberAt writes it with the field's
// decimals, and that text is what the field stores (through its own
// format). A whole-number field takes "12.0" and "12,00" as 12, never as
// 120 or 1200.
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

// The message refusing a typed or pasted `text` numberEntry cannot take
// whole. Where the text shows why in a way the user may not see at once,
// the message says it in plain words after the caption's text: a paste
// holding more than one cell (a tab or a line end inside, or a second line
// end: a spreadsheet's column or row) is taken one cell at a time; a number
// with two decimal marks ("1.250,50", "1.2.3") has its thousands marked,
// which no field keeps; a minus where no value is below zero is told so (a
// price or a limit is never negative). Any other text (letters, "1e15",
// "12abc34") is told what the field takes (notANumberText): a bare
// refusal leaves the user guessing what was wrong with it.
std::string entryRefusal(std::string_view text, NumberSign sign);
// What a number field takes, said under the refusal of a text that is no
// number: digits, one decimal mark, and a minus where the sign allows one.
std::string notANumberText(NumberSign sign);

// The decimals `number` (a number text numberEntry gave) carries, not
// counting zeros at their end: "21.125" 3, "7,50" 1, "12" and "12." 0.
int decimalsOf(std::string_view number);

// The message refusing a number with more decimals than its field keeps,
// naming `decimals`, the field's own.
std::string decimalsRefusal(int decimals);

// `number` (a number text numberEntry gave, with no more decimals than
// `decimals` beside zeros at their end) written with exactly `decimals`
// decimals: "." as its mark, the zeros before its whole part dropped (one
// kept before the mark), decimals padded with zeros or their zeros at the
// end dropped, a minus only before a value other than 0. "12.0" and "12,00"
// at 0 give "12", "7,5" at 2 "7.50", ".5" at 1 "0.5", "-0.0" at 1 "0.0".
// Empty for an empty number.
std::string numberAt(std::string_view number, int decimals);

// The largest number a field `width` characters wide holds with
// `decimals` decimals: "99999999.99" for 11 and 2, "99999999999" for 11
// and 0.
std::string largestNumber(int width, int decimals);

// The message refusing a number wider than its field, naming the largest
// number it holds; when `negative`, the smallest one too, as a minus takes
// a character of the width.
std::string widthRefusal(int width, int decimals, bool negative = false);

// The refusal of `number` (a number text numberEntry gave) by a field that
// keeps `decimals` decimals in `width` characters: decimalsRefusal for more
// decimals, widthRefusal when numberAt's text is wider; nothing when the
// field takes it (always for an empty number).
std::optional<std::string> fieldRefusal(std::string_view number, int width, int decimals);

// The refusal of a number cell or field (an error box).
inline constexpr const char* kIncompatibleEntryCaption = "Error...";
inline constexpr const char* kIncompatibleEntryText = "Incompatible data entry...";
// Why a paste of cells side by side or one under another is refused, in a
// number cell and in a name alike.
inline constexpr const char* kMoreThanOneCellText =
    "The text pasted holds more than one cell: paste one cell at a time.";

}  // namespace tarvo::text
