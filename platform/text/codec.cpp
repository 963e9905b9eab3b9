#include "platform/text/codec.h"

#include <array>

namespace tarvo::text {
namespace {

// 0x80..0x9F of code page 1254; undefined slots keep their own value.
constexpr std::array<char32_t, 32> kHigh80 = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x008E, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x009E, 0x0178,
};

void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

}  // namespace

char32_t cp1254ToUnicode(unsigned char b) {
    if (b < 0x80) return b;
    if (b < 0xA0) return kHigh80[b - 0x80];
    switch (b) {
        case 0xD0: return 0x011E;  // Ğ
        case 0xDD: return 0x0130;  // İ
        case 0xDE: return 0x015E;  // Ş
        case 0xF0: return 0x011F;  // ğ
        case 0xFD: return 0x0131;  // ı
        case 0xFE: return 0x015F;  // ş
        default: return b;         // the rest of A0..FF is Latin-1
    }
}

unsigned char unicodeToCp1254(char32_t cp, unsigned char fallback) {
    if (cp < 0x80) return static_cast<unsigned char>(cp);
    if (cp >= 0xA0 && cp <= 0xFF) {
        // Latin-1 positions that 1254 gives to Turkish letters have no byte.
        switch (cp) {
            case 0xD0: case 0xDD: case 0xDE: case 0xF0: case 0xFD: case 0xFE:
                return fallback;
            default:
                return static_cast<unsigned char>(cp);
        }
    }
    switch (cp) {
        case 0x011E: return 0xD0;
        case 0x0130: return 0xDD;
        case 0x015E: return 0xDE;
        case 0x011F: return 0xF0;
        case 0x0131: return 0xFD;
        case 0x015F: return 0xFE;
        default: break;
    }
    for (std::size_t i = 0; i < kHigh80.size(); ++i)
        if (kHigh80[i] == cp) return static_cast<unsigned char>(0x80 + i);
    return fallback;
}

std::string cp1254ToUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 4);
    for (unsigned char b : bytes) appendUtf8(out, cp1254ToUnicode(b));
    return out;
}

std::string utf8ToCp1254(std::string_view s, unsigned char fallback) {
    std::string out;
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        int len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        if (len == 0 || i + len > s.size()) {
            out.push_back(static_cast<char>(fallback));
            ++i;
            continue;
        }
        char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
        bool ok = true;
        for (int k = 1; k < len; ++k) {
            const auto cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80) { ok = false; break; }
            cp = (cp << 6) | (cc & 0x3F);
        }
        if (!ok) {
            out.push_back(static_cast<char>(fallback));
            ++i;
            continue;
        }
        out.push_back(static_cast<char>(unicodeToCp1254(cp, fallback)));
        i += len;
    }
    return out;
}

}  // namespace tarvo::text
