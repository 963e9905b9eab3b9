#include <gtest/gtest.h>

#include "platform/text/codec.h"

using namespace tarvo::text;

TEST(Codec, TurkishLettersRoundTrip) {
    // ÇĞİÖŞÜ çğıöşü in code page 1254.
    const std::string cp = "\xC7\xD0\xDD\xD6\xDE\xDC \xE7\xF0\xFD\xF6\xFE\xFC";
    const std::string utf8 = cp1254ToUtf8(cp);
    EXPECT_EQ(utf8, "ÇĞİÖŞÜ çğıöşü");
    EXPECT_EQ(utf8ToCp1254(utf8), cp);
}

TEST(Codec, EveryByteRoundTrips) {
    std::string all;
    for (int b = 1; b < 256; ++b) all.push_back(static_cast<char>(b));
    EXPECT_EQ(utf8ToCp1254(cp1254ToUtf8(all)), all);
}

TEST(Codec, UnmappableAndBrokenInputBecomeFallback) {
    EXPECT_EQ(utf8ToCp1254("a\xE2\x82"), "a??");      // each stray byte of a cut sequence
    EXPECT_EQ(utf8ToCp1254("\xE4\xB8\xAD"), "?");      // CJK has no 1254 byte
    EXPECT_EQ(utf8ToCp1254("\xC3\x90"), "?");          // Latin-1 Eth is Ğ's slot in 1254
    EXPECT_EQ(utf8ToCp1254("\xE2\x82\xAC"), "\x80");   // euro sign
}
