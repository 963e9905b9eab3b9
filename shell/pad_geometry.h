#pragma once
// The report editor's measures as plain functions: the ruler strip above the
// text and the paragraph indents of the margin dialog. The editor paints and
// applies what these say.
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

// Paragraph indents in twips from the margin dialog's two texts: the left
// margin in inches and the right margin's position in inches from the left
// edge of the 10-inch line. Each text counts as a whole number of inches
// (the fraction dropped; a text that is not a number counts 0); no range test.
struct Indents {
    int leftTwips;
    int rightTwips;
};
Indents marginIndents(const std::string& leftText, const std::string& rightText);
// The whole inches of one margin text.
int marginInches(const std::string& text);

}  // namespace tarvo::shell
