#include "misdecoded.h"

#include <gtest/gtest.h>

#include "platform/text/codec.h"

namespace tarvo::test {

std::size_t misdecodedAt(std::string_view cp1254) {
    for (std::size_t i = 0; i + 1 < cp1254.size(); ++i) {
        const auto lead = static_cast<unsigned char>(cp1254[i]);
        const auto next = static_cast<unsigned char>(cp1254[i + 1]);
        // The UTF-8 lead bytes of Latin-1 letters and of the Latin Extended-A
        // letters (ş, ğ, ı, İ, Ş, ...): every Turkish letter a path can hold.
        if (lead >= 0xC3 && lead <= 0xC5 && next >= 0x80 && next <= 0xBF) return i;
    }
    return std::string_view::npos;
}

void expectNotMisdecoded(std::string_view cp1254, std::string_view where) {
    const std::size_t at = misdecodedAt(cp1254);
    if (at == std::string_view::npos) return;
    ADD_FAILURE() << where << " shows UTF-8 read as 1254 at byte " << at << ": "
                  << text::cp1254ToUtf8(std::string(cp1254));
}

void expectNotMisdecodedUtf8(std::string_view utf8, std::string_view where) {
    expectNotMisdecoded(text::utf8ToCp1254(std::string(utf8)), where);
}

}  // namespace tarvo::test
