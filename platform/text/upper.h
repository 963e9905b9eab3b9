#pragma once
// Upper-casing of Windows-1254 text. Every comparison of names and codes in
// the program, and the key expressions of the indexes, go through these two,
// so a name written in one place is found in every other.
#include <string>
#include <string_view>

namespace tarvo::text {

// The code page's own upper-casing: a-z, and each small letter of the upper
// half to its capital (š, œ, ÿ too); the dotless ı gives I, i gives I.
std::string upperAnsi(std::string_view text);

// Turkish upper-casing: as upperAnsi, but i gives the dotted capital İ.
std::string upperTurkish(std::string_view text);

}  // namespace tarvo::text
