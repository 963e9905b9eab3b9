#pragma once
// A path is UTF-8 and a message is 1254 text; a path glued into a message
// without paths::shown reaches the user as "gÃ¼l" or "Åimşek". Every text
// the tests see going to the user passes through this one check.
#include <cstddef>
#include <string>
#include <string_view>

namespace tarvo::test {

// Where a 1254 text holds a UTF-8 encoded non-ASCII letter read as 1254 (a
// lead byte 0xC3, 0xC4 or 0xC5, shown as Ã, Ä or Å, before a byte
// 0x80..0xBF); npos when it holds none.
std::size_t misdecodedAt(std::string_view cp1254);

// Fails the running test when `cp1254` holds such a letter; `where` says
// which text it was (a message, a caption, a status line).
void expectNotMisdecoded(std::string_view cp1254, std::string_view where);
// The same for a text as Qt holds it (UTF-8), e.g. a window caption.
void expectNotMisdecodedUtf8(std::string_view utf8, std::string_view where);

}  // namespace tarvo::test
