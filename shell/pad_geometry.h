#pragma once
// The report editor's measures as plain functions: the ruler strip above the
// text and the paragraph indents of the margin dialog. The editor paints and
// applies what these say.
#include <optional>
#include <string>
#include <vector>

namespace tarvo::shell {

// Height of the ruler strip above the text control, in pixels.
inline constexpr int kRulerHeight = 25;
// Every line breaks at 10 inches, whatever the window's width.
inline constexpr int kLineWidthTwips = 14400;

// The page width in screen pixels for a screen of `dpi` dots per inch (the
// 10-inch line, scaled as the ruler always drew it).
int pageWidthPixels(double dpi);

// One mark of the ruler: the inch number k at x = 96 k and the half-inch bar
// "|" at x = 96 k - 48, for every k whose bar lies inside the strip.
struct RulerMark {
    int x;
    std::string text;
};
struct RulerMarks {
    std::vector<RulerMark> numbers;
    std::vector<RulerMark> bars;
};
RulerMarks rulerMarks(int stripWidth);

// Paragraph indents in twips from the margin dialog's two margins: the left
// margin in inches and the right margin's position in inches from the left
// edge of the 10-inch line; no range test.
struct Indents {
    int leftTwips;
    int rightTwips;
};
Indents marginIndents(int leftInches, int rightInches);
// The inches of one margin, from a number the number reader took whole
// (text::numberEntry; blanks count 0). The margins are whole inches: a number
// with a fraction would lose it, another margin than the one typed, so it
// gives nothing and the field refuses it; so does one beyond any page
// (more than a million inches), whose twips an int cannot hold.
std::optional<int> marginInches(const std::string& number);
// The digits a margin field holds: a margin of a million inches or more is
// beyond any page, refused by the number reader's width rule.
inline constexpr int kMarginWidth = 6;

}  // namespace tarvo::shell
