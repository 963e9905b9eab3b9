#pragma once
// The one reader of a whole number written in outside text: a number in a
// file name, a field of a server's listing, a registry value.
//
// Such a text may hold any digits at all: a number that does not fit, or
// one beyond what the caller can use, is no number, never a wrapped or cut
// one. Only digits of the base are read (no sign, no blanks, no prefix, at
// least one digit); a caller that needs a lower bound checks it on the value.
#include <cstdint>
#include <optional>
#include <string_view>

namespace tarvo::text {

// The value of `text` when it is digits of `base` (10 or 16; hex digits in
// either case) and makes a value no larger than `max`; nothing otherwise.
std::optional<std::uint64_t> boundedNumber(std::string_view text, std::uint64_t max, int base = 10);

}  // namespace tarvo::text
