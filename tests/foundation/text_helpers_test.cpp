#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "foundation/text_helpers.h"
#include "support/scripted_ui.h"

using namespace tarvo;
using Texts = std::vector<std::string>;

namespace {
// Windows-1254 bytes of the Turkish letters.
const std::string c_ = "\xE7", C_ = "\xC7", g_ = "\xF0", G_ = "\xD0", dotless = "\xFD", Idot = "\xDD";
const std::string o_ = "\xF6", O_ = "\xD6", s_ = "\xFE", S_ = "\xDE", u_ = "\xFC", U_ = "\xDC";
}  // namespace

TEST(TurkishText, UpperCasesEveryTurkishLetter) {
    const std::pair<std::string, std::string> letters[] = {
        {"i", Idot}, {dotless, "I"}, {g_, G_}, {s_, S_}, {c_, C_}, {o_, O_}, {u_, U_},
        // Capitals stay as they are.
        {Idot, Idot}, {"I", "I"}, {G_, G_}, {S_, S_}, {C_, C_}, {O_, O_}, {U_, U_},
    };
    for (const auto& [small, capital] : letters) {
        SCOPED_TRACE(static_cast<int>(static_cast<unsigned char>(small[0])));
        EXPECT_EQ(TRUPPERQO(small), capital);
        EXPECT_EQ(TRUPPER1(small), capital);
    }
    EXPECT_EQ(TRUPPERQO("istanbul"), Idot + "STANBUL");
    EXPECT_EQ(TRUPPERQO(dotless + "l" + dotless + "k"), "ILIK");
    EXPECT_EQ(TRUPPERQO("abcdefghijklmnopqrstuvwxyz"), "ABCDEFGH" + Idot + "JKLMNOPQRSTUVWXYZ");
    EXPECT_EQ(TRUPPERQO("  " + c_ + "i" + g_ + "dem  "), "  " + C_ + Idot + G_ + "DEM  ");
    EXPECT_EQ(TRUPPERQO("ME (kcal) 12.5"), "ME (KCAL) 12.5");
}

TEST(TurkishText, UpperCasingKeepsLengthAndIsStable) {
    std::string all;
    for (int b = 1; b < 256; ++b) all.push_back(static_cast<char>(b));
    const std::string upper = TRUPPERQO(all);
    EXPECT_EQ(upper.size(), all.size());
    EXPECT_EQ(TRUPPERQO(upper), upper);
    EXPECT_EQ(TRUPPER1(all), upper);
    // No small Turkish letter and no plain small letter survives.
    for (const std::string& small : {c_, g_, dotless, o_, s_, u_})
        EXPECT_EQ(upper.find(small), std::string::npos) << static_cast<int>(static_cast<unsigned char>(small[0]));
    EXPECT_TRUE(std::none_of(upper.begin(), upper.end(), [](char c) { return c >= 'a' && c <= 'z'; }));
}

TEST(TurkishText, PlainLetterMappings) {
    EXPECT_EQ(TRENUPPER(c_ + "i" + g_ + "dem"), "CIGDEM");
    EXPECT_EQ(TRENUPPER(S_ + O_ + U_ + Idot + dotless + s_ + o_ + u_ + G_), "SOUIISOUG");
    EXPECT_EQ(TRENDIRECT2(C_ + "i" + g_ + "dem"), "Cigdem");
    EXPECT_EQ(TRENDIRECT2(s_ + S_ + U_ + u_ + o_ + O_ + dotless + Idot + c_ + C_ + G_ + g_), "sSUuoOiIcCGg");
    EXPECT_EQ(TURKCE(c_ + "am"), "C[AM");
    EXPECT_EQ(TURKCE(Idot + "NCE " + dotless + "rmak"), "I[NCE IRMAK");
}

TEST(TurkishText, SortKeysFollowTheTurkishAlphabet) {
    Texts words{"DAL", C_ + "AM", "CEP", "CAM", "HAN", G_ + "AZ", "GUL", "SU", s_ + "u", "TAS", "OD", O_ + "RT",
                "PUL", U_ + "N", "UC", "VAR", "INCE", Idot + "P", "JET"};
    std::stable_sort(words.begin(), words.end(),
                     [](const std::string& a, const std::string& b) { return TURKCE(a) < TURKCE(b); });
    const Texts expected{"CAM", "CEP", C_ + "AM", "DAL", "GUL", G_ + "AZ", "HAN", "INCE", Idot + "P", "JET",
                         "OD", O_ + "RT", "PUL", "SU", s_ + "u", "TAS", "UC", U_ + "N", "VAR"};
    EXPECT_EQ(words, expected);
}

TEST(TurkishText, FileNameAndAbbreviationCleaning) {
    const std::pair<const char*, const char*> chrcont[] = {
        {"   ", ""}, {"a.b/c", "a_b_c"}, {" |a:b.c\\d*e/f<g>h ", "_a_b_c_d_e_f_g_h"}, {"Yem 1 (2)", "Yem 1 (2)"},
    };
    for (const auto& [in, out] : chrcont) EXPECT_EQ(CHRCONT(in), out) << in;

    EXPECT_EQ(CHRCONTAMPLE("ME (kcal)"), "ME__kcal_");
    EXPECT_EQ(CHRCONTAMPLE(" ~`!@#$%^&*()+\\-|/=?.,<>';:[]{} \"x "), std::string(32, '_') + "x");
    EXPECT_EQ(CHRCONTAMPLE("CP" + u_), "CP" + u_);
}

TEST(TextLists, SplitAtASeparatorText) {
    struct Case {
        std::string text, sep;
        Texts items;
    };
    const Case cases[] = {
        {"1,,3,", ",", {"1", "", "3"}},
        {"", ",", {}},
        {"TXT,HTML", ",", {"TXT", "HTML"}},
        {"a,b,  ", ",", {"a", "b"}},
        {" a ", ",", {" a "}},
        {",", ",", {""}},
        {"a--b--", "--", {"a", "b"}},
        {"abc", "", {"abc"}},
    };
    for (const auto& c : cases) EXPECT_EQ(QOSTRING2ARRAY(c.text, c.sep), c.items) << c.text;
}

TEST(TextLists, SeparatorPositions) {
    EXPECT_EQ(ASEPPOSINSTR("a b.c d", " ."), (std::vector<int>{2, 4, 6}));
    EXPECT_EQ(ASEPPOSINSTR("a b", "  "), (std::vector<int>{2, 2}));
    EXPECT_TRUE(ASEPPOSINSTR("abc", " .").empty());
}

TEST(TextLists, WordsOfACaption) {
    const std::string seps = " .,;:";
    struct Case {
        std::string text;
        Texts words;
    };
    const Case cases[] = {
        {"CORN GLUTEN MEAL", {"CORN ", "GLUTEN ", "MEAL"}},
        {"  CORN  ", {}},
        {"CORN ,MEAL", {"CORN,", "MEAL"}},
        {"SOY., OIL", {"SOY.", "OIL"}},
        {"A   B", {"A ", " ", "B"}},
        {"A:B;", {"A:", "B;"}},
    };
    for (const auto& c : cases) EXPECT_EQ(STRING2ARRAYUSINGSEPS(c.text, seps), c.words) << c.text;
}

TEST(TextLists, JoinIntoParts) {
    EXPECT_EQ(SPLITARRAYASASTRING({"CORN ", "GLUTEN ", "MEAL"}, 2), (Texts{"CORN  ", "GLUTEN  MEAL"}));
    EXPECT_EQ(SPLITARRAYASASTRING({"a", "b", "c", "d", "e"}, 2), (Texts{"a b ", "c d e"}));
    EXPECT_EQ(SPLITARRAYASASTRING({"a", "", "c"}, 3), (Texts{"a ", "", "c"}));
    EXPECT_TRUE(SPLITARRAYASASTRING({"a", "b"}, 3).empty());
    EXPECT_TRUE(SPLITARRAYASASTRING({"a"}, 1).empty());
    EXPECT_TRUE(SPLITARRAYASASTRING({"a", "b"}, 1).empty());
    EXPECT_TRUE(SPLITARRAYASASTRING({}, 2).empty());
}

TEST(TextLists, ShowAList) {
    test::ScopedScriptedUi ui;
    ARRAYTOTEXTSHOW(Texts{"a", "b"});
    ARRAYTOTEXTSHOW(std::vector<std::vector<std::string>>{{"1", "2"}, {"3", "4", "5"}, {"6"}});
    ARRAYTOTEXTSHOW(std::vector<double>{1.5, 2});
    const auto& m = ui->messages();
    ASSERT_EQ(m.size(), 3u);
    EXPECT_EQ(m[0].caption, "Mesage...");
    EXPECT_EQ(m[0].text, " a b ");
    EXPECT_EQ(m[1].text, " 1 2 \r\n3 4 \r\n6 \r\n");
    EXPECT_EQ(m[2].text, " 1.5 2 ");
}

TEST(TextLists, CipherRoundTrips) {
    std::string all;
    for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
    const std::string key = "k" + s_ + "y";
    const std::string secret = CRYPTX(all, key, true);
    EXPECT_EQ(secret.size(), all.size());
    EXPECT_NE(secret, all);
    EXPECT_EQ(CRYPTX(secret, key, false), all);
    EXPECT_NE(CRYPTX(secret, "other", false), all);
    EXPECT_EQ(CRYPTX("", key, true), "");
    EXPECT_EQ(CRYPTX("abc", "", true), "");
}
