#include "platform/text/upper.h"

#include <array>

namespace tarvo::text {
namespace {

using Table = std::array<unsigned char, 256>;

Table makeAnsi() {
    Table t{};
    for (int b = 0; b < 256; ++b) t[b] = static_cast<unsigned char>(b);
    for (int b = 'a'; b <= 'z'; ++b) t[b] = static_cast<unsigned char>(b - 32);
    // Small letters of the upper half sit 0x20 above their capitals, except
    // the division sign 0xF7 and the dotless ı, whose capital is plain I.
    for (int b = 0xE0; b <= 0xFE; ++b)
        if (b != 0xF7) t[b] = static_cast<unsigned char>(b - 0x20);
    t[0xFD] = 'I';
    t[0x9A] = 0x8A;  // š
    t[0x9C] = 0x8C;  // œ
    t[0xFF] = 0x9F;  // ÿ
    return t;
}

Table makeTurkish() {
    Table t = makeAnsi();
    t['i'] = 0xDD;  // İ
    return t;
}

std::string apply(const Table& t, std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(t[static_cast<unsigned char>(c)]);
    return out;
}

}  // namespace

std::string upperAnsi(std::string_view text) {
    static const Table t = makeAnsi();
    return apply(t, text);
}

std::string upperTurkish(std::string_view text) {
    static const Table t = makeTurkish();
    return apply(t, text);
}

}  // namespace tarvo::text
