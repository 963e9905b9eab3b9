#pragma once
// Turkish-aware text and list helpers.
//
// Texts are Windows-1254 bytes. Names and codes typed by users are compared
// only after TRUPPERQO, which keeps i/İ and ı/I apart: a plain upper-casing
// would turn the dotted small i into the dotless capital I.
//
// Every function is free of state and never fails; each keeps the length of
// its text unless said otherwise.
#include <cstddef>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "foundation/arrays.h"
#include "foundation/messages.h"

namespace tarvo {

// The code page's own upper-casing: a-z to A-Z (so i becomes I), the small
// accented letters of 1254 to their capitals, and the dotless ı to I. Letters
// without a capital in the code page (ß, µ) stay.
std::string ansiUpper(std::string_view text);

// Turkish upper case: i -> İ (0xDD), ı -> I, ş ö ç ğ ü -> Ş Ö Ç Ğ Ü, the rest
// by the code page's upper-casing. Not trimmed; the length is kept.
std::string TRUPPERQO(std::string_view text);

// Same result as TRUPPERQO.
std::string TRUPPER1(std::string_view text);

// What two names the user types (feed ingredients, nutrients, codes) are
// compared by: the text without the blanks around it, upper-cased the
// Turkish way, so "Barley " and "BARLEY" are one name and "i" is never
// "I". Two names are one when their keys are equal.
std::string nameKey(std::string_view name);

// Upper case with plain ASCII capitals for the Turkish letters
// ("çiğdem" -> "CIGDEM").
std::string TRENUPPER(std::string_view text);

// Sort key for Turkish alphabetical order: upper case with Ç Ğ İ Ö Ş Ü
// written as "C[", "G[", "I[", "O[", "S[", "U[" (one character longer per
// such letter), so that C < Ç < D under plain byte order.
std::string TURKCE(std::string_view text);

// The Turkish letters replaced by plain ASCII letters, case kept
// ("Çiğdem" -> "Cigdem").
std::string TRENDIRECT2(std::string_view text);

// A typed text made fit for a file name: trimmed, and each of "|:.\*/<>"
// replaced by "_". Blanks inside stay.
std::string CHRCONT(std::string_view text);

// A typed abbreviation made plain: trimmed, and every punctuation character
// of "~`!@#$%^&*()+\-|/=?.,<>';:[]{}", the double quote and every blank
// replaced by "_" ("ME (kcal)" -> "ME__kcal_").
std::string CHRCONTAMPLE(std::string_view text);

// Split at a separator text of any length. Items are not trimmed; two
// separators in a row give an empty item; a rest that is empty or all blanks
// after the last separator gives no item. An empty text gives no items; an
// empty separator gives the text as its only item (unless it is blank).
std::vector<std::string> QOSTRING2ARRAY(std::string_view text, std::string_view separator);

// The 1-based positions of every occurrence of every separator character in
// the text, ascending. A character listed twice gives its positions twice.
std::vector<int> ASEPPOSINSTR(std::string_view text, std::string_view separators);

// Split a name into words for a two-line caption. Each piece ends with its
// separator; the tail after the last separator is the last item. A text
// without any separator gives no items at all
// ("CORN GLUTEN MEAL" -> "CORN ", "GLUTEN ", "MEAL").
std::vector<std::string> STRING2ARRAYUSINGSEPS(std::string_view text, std::string_view separators);

// Join a list into `parts` texts, items/parts items each (the rest to the
// last text); each non-empty item is followed by a blank except the last item
// of the list. Empty result unless there are at least 2 items and
// 2 <= parts <= items.
std::vector<std::string> SPLITARRAYASASTRING(const std::vector<std::string>& items, int parts);

// Encipher (encipher = true) or decipher a text with a key text; each byte is
// shifted by the key byte of its position (the key repeats). Deciphering with
// the same key gives the text back. An empty text or an empty key gives an
// empty text.
std::string CRYPTX(std::string_view text, std::string_view key, bool encipher);

// Text of one item for the list display.
inline std::string itemDisplayText(const std::string& item) { return item; }
inline std::string itemDisplayText(const char* item) { return item; }
inline std::string itemDisplayText(bool item) { return item ? ".T." : ".F."; }
template <class T>
    requires std::is_arithmetic_v<T>
std::string itemDisplayText(T item) {
    std::ostringstream out;
    out.precision(15);
    out << item;
    return out.str();
}

// The text ARRAYTOTEXTSHOW shows: a blank, then every item followed by a
// blank (flat list), or one line per row ending in CR LF, each holding as many
// items as the first row (a shorter row shows what it has).
template <class T>
std::string arrayDisplayText(const std::vector<T>& list) {
    std::string text = " ";
    if constexpr (is_std_vector_v<T>) {
        const std::size_t width = list.empty() ? 0 : list.front().size();
        for (const auto& row : list) {
            for (std::size_t i = 0; i < width && i < row.size(); ++i) {
                text += itemDisplayText(row[i]);
                text += ' ';
            }
            text += "\r\n";
        }
    } else {
        for (const auto& item : list) {
            text += itemDisplayText(item);
            text += ' ';
        }
    }
    return text;
}

// Show a list in a message box (MESS), to look it over.
template <class T>
void ARRAYTOTEXTSHOW(const std::vector<T>& list) {
    MESS(arrayDisplayText(list));
}

}  // namespace tarvo
