#include "platform/text/bounded_number.h"

namespace tarvo::text {

namespace {

int digitValue(char c, int base) {
    int v = -1;
    if (c >= '0' && c <= '9') v = c - '0';
    else if (c >= 'a' && c <= 'f') v = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F') v = c - 'A' + 10;
    return v < base ? v : -1;
}

}  // namespace

std::optional<std::uint64_t> boundedNumber(std::string_view text, std::uint64_t max, int base) {
    if (text.empty() || (base != 10 && base != 16)) return std::nullopt;
    std::uint64_t value = 0;
    for (char c : text) {
        const int d = digitValue(c, base);
        if (d < 0) return std::nullopt;
        const auto digit = static_cast<std::uint64_t>(d);
        // value * base + digit <= max, asked without overflow and without
        // subtracting a digit larger than max.
        if (value > max / static_cast<std::uint64_t>(base)) return std::nullopt;
        value *= static_cast<std::uint64_t>(base);
        if (digit > max - value) return std::nullopt;
        value += digit;
    }
    return value;
}

}  // namespace tarvo::text
