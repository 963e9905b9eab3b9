/*
 * Upper-casing, letter-mapping, splitting and joining helpers over Windows-1254 text. The
 * upper-case variants start from the platform's code-page or Turkish upper-casing and then, where
 * asked, swap the Turkish letters through mapChars. The splitters and caption helpers trim with
 * trimBlanks first and work on byte positions.
 */
#include "foundation/text_helpers.h"

#include <algorithm>
#include <array>
#include <utility>

#include "platform/text/upper.h"

namespace tarvo {
namespace {

// Windows-1254 bytes of the Turkish letters.
constexpr char c_small = '\xE7', C_cap = '\xC7';
constexpr char g_small = '\xF0', G_cap = '\xD0';
constexpr char dotless_i = '\xFD', dotted_I = '\xDD';
constexpr char o_small = '\xF6', O_cap = '\xD6';
constexpr char s_small = '\xFE', S_cap = '\xDE';
constexpr char u_small = '\xFC', U_cap = '\xDC';

// One pass over the text replacing single characters by texts; the pairs of
// one mapping never overlap, so the order of the pairs does not matter.
std::string mapChars(std::string_view text, std::initializer_list<std::pair<char, std::string_view>> pairs) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        auto it = std::find_if(pairs.begin(), pairs.end(), [c](const auto& p) { return p.first == c; });
        if (it == pairs.end())
            out.push_back(c);
        else
            out += it->second;
    }
    return out;
}

// Only the blank counts; tabs and line ends stay. "  ab " gives "ab" (first 2, last 3), and an
// empty or all-blank text gives an empty view that points into `s`.
std::string_view trimBlanks(std::string_view s) {
    const auto first = s.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    const auto last = s.find_last_not_of(' ');
    return s.substr(first, last - first + 1);
}

}  // namespace

std::string nameKey(std::string_view name) { return TRUPPERQO(trimBlanks(name)); }

namespace {

// One left-to-right pass: the search resumes after each replacement, so "a   b" with three blanks
// under "  " -> " " becomes "a  b", not "a b".
std::string replaceAll(std::string s, std::string_view from, std::string_view to) {
    std::string out;
    std::size_t pos = 0;
    for (;;) {
        const auto hit = s.find(from, pos);
        if (hit == std::string::npos) break;
        out.append(s, pos, hit - pos);
        out += to;
        pos = hit + from.size();
    }
    out.append(s, pos, std::string::npos);
    return out;
}

// Trimming comes first, so outer blanks are dropped instead of becoming underscores.
std::string underscoreChars(std::string_view text, std::string_view chars) {
    std::string s(trimBlanks(text));
    for (char& c : s)
        if (chars.find(c) != std::string_view::npos) c = '_';
    return s;
}

}  // namespace

std::string ansiUpper(std::string_view text) { return text::upperAnsi(text); }

std::string TRUPPERQO(std::string_view text) { return text::upperTurkish(text); }

std::string TRUPPER1(std::string_view text) { return TRUPPERQO(text); }

std::string TRENUPPER(std::string_view text) {
    // The code page's upper-casing runs first, so the result is upper case throughout and each
    // Turkish letter ends as its plain ASCII capital.
    return mapChars(ansiUpper(text), {{s_small, "S"},
                                      {S_cap, "S"},
                                      {u_small, "U"},
                                      {U_cap, "U"},
                                      {o_small, "O"},
                                      {O_cap, "O"},
                                      {dotless_i, "I"},
                                      {dotted_I, "I"},
                                      {c_small, "C"},
                                      {C_cap, "C"},
                                      {G_cap, "G"},
                                      {g_small, "G"}});
}

std::string TURKCE(std::string_view text) {
    return mapChars(ansiUpper(text), {{C_cap, "C["},
                                      {c_small, "C["},
                                      {G_cap, "G["},
                                      {g_small, "G["},
                                      {dotted_I, "I["},
                                      {O_cap, "O["},
                                      {o_small, "O["},
                                      {u_small, "U["},
                                      {U_cap, "U["},
                                      {s_small, "S["},
                                      {S_cap, "S["}});
}

std::string TRENDIRECT2(std::string_view text) {
    return mapChars(text, {{s_small, "s"},
                           {S_cap, "S"},
                           {U_cap, "U"},
                           {u_small, "u"},
                           {o_small, "o"},
                           {O_cap, "O"},
                           {dotless_i, "i"},
                           {dotted_I, "I"},
                           {c_small, "c"},
                           {C_cap, "C"},
                           {G_cap, "G"},
                           {g_small, "g"}});
}

std::string CHRCONT(std::string_view text) { return underscoreChars(text, "|:.\\*/<>"); }

std::string CHRCONTAMPLE(std::string_view text) {
    return underscoreChars(text, "~`!@#$%^&*()+\\-|/=?.,<>';:[]{} \"");
}

std::vector<std::string> QOSTRING2ARRAY(std::string_view text, std::string_view separator) {
    std::vector<std::string> items;
    if (text.empty()) return items;
    if (!separator.empty()) {
        // Each search starts at the front of what remains, because the found item and its
        // separator are cut off the view: "a,,b," with "," gives "a", "", "b".
        for (auto hit = text.find(separator); hit != std::string_view::npos; hit = text.find(separator)) {
            items.emplace_back(text.substr(0, hit));
            text.remove_prefix(hit + separator.size());
        }
    }
    // The rest is kept only when it holds a non-blank, so a trailing separator adds no empty item.
    if (text.find_first_not_of(' ') != std::string_view::npos) items.emplace_back(text);
    return items;
}

std::vector<int> ASEPPOSINSTR(std::string_view text, std::string_view separators) {
    std::vector<int> positions;
    // Positions are gathered separator by separator; the sort afterwards interleaves them into one
    // ascending list.
    for (char sep : separators)
        for (std::size_t i = 0; i < text.size(); ++i)
            if (text[i] == sep) positions.push_back(static_cast<int>(i) + 1);
    std::sort(positions.begin(), positions.end());
    return positions;
}

std::vector<std::string> STRING2ARRAYUSINGSEPS(std::string_view text, std::string_view separators) {
    // Blanks and commas are thinned before positions are taken, so ", " and " ," shrink to "," and
    // ".," to "."; being single passes, a run of three blanks still leaves two.
    std::string s(trimBlanks(text));
    s = replaceAll(std::move(s), "  ", " ");
    s = replaceAll(std::move(s), ", ", ",");
    s = replaceAll(std::move(s), " ,", ",");
    s = replaceAll(std::move(s), ".,", ".");

    std::vector<std::string> pieces;
    const auto positions = ASEPPOSINSTR(s, separators);
    if (positions.empty()) return pieces;
    int from = 1;  // 1-based start of the next piece
    // With "CORN GLUTEN MEAL" and " ": positions 5 and 12 give "CORN " (1..5) and "GLUTEN "
    // (6..12); the tail from 13 gives "MEAL".
    for (int p : positions) {
        // A separator listed twice gives its position twice; the second
        // piece is then empty and is kept, as the positions ask for it.
        if (p >= from)
            pieces.push_back(s.substr(static_cast<std::size_t>(from - 1), static_cast<std::size_t>(p - from + 1)));
        else
            pieces.emplace_back();
        // The max keeps `from` from stepping back when a duplicated position repeats one already
        // cut.
        from = std::max(from, p + 1);
    }
    // A text ending in a separator leaves no tail, so no empty last piece is added.
    if (static_cast<std::size_t>(from - 1) < s.size()) pieces.push_back(s.substr(static_cast<std::size_t>(from - 1)));
    return pieces;
}

std::vector<std::string> SPLITARRAYASASTRING(const std::vector<std::string>& items, int parts) {
    std::vector<std::string> texts;
    const int n = static_cast<int>(items.size());
    // Requiring parts <= n keeps per = n / parts at least 1 for the division below.
    if (n < 2 || parts < 2 || parts > n) return texts;
    texts.assign(static_cast<std::size_t>(parts), std::string());
    const int per = n / parts;
    for (int i = 0; i < n; ++i) {
        // The min sends leftover items to the last text: 5 items in 2 parts give per 2, items 0-1
        // to text 0 ("a b ") and 2-4 to text 1 ("c d e").
        const int part = std::min(i / per, parts - 1);
        const std::string& item = items[static_cast<std::size_t>(i)];
        if (item.empty()) continue;
        texts[static_cast<std::size_t>(part)] += item;
        if (i != n - 1) texts[static_cast<std::size_t>(part)] += ' ';
    }
    return texts;
}

std::string CRYPTX(std::string_view text, std::string_view key, bool encipher) {
    std::string out;
    if (text.empty() || key.empty()) return out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        const auto k = static_cast<unsigned char>(key[i % key.size()]);
        // The sum or difference is taken in int and cut back to a byte, so it wraps modulo 256:
        // 250 + 10 enciphers to 4, and 4 - 10 deciphers to 250.
        out.push_back(static_cast<char>(encipher ? c + k : c - k));
    }
    return out;
}

}  // namespace tarvo
