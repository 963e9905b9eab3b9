#pragma once
// Windows-1254 (Turkish) <-> UTF-8.
//
// Everything the program keeps in memory, in its tables and in its files is
// 1254 bytes in std::string. UTF-8 appears only where text leaves the program
// for a toolkit or a format that needs it (the Qt boundary, HTML).
#include <cstdint>
#include <string>
#include <string_view>

namespace tarvo::text {

// Unicode code point of one 1254 byte. The five bytes that 1254 leaves
// undefined map to the C1 control of the same value so that every byte
// round-trips.
char32_t cp1254ToUnicode(unsigned char byte);

// The 1254 byte of a code point, or `fallback` when 1254 has none.
unsigned char unicodeToCp1254(char32_t cp, unsigned char fallback = '?');

std::string cp1254ToUtf8(std::string_view bytes);

// Invalid UTF-8 sequences and characters without a 1254 byte become `fallback`.
std::string utf8ToCp1254(std::string_view utf8, unsigned char fallback = '?');

}  // namespace tarvo::text
