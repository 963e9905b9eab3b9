#pragma once
// The cells and lines of the 100-column text reports.
//
// Every line of a text report and every cell of the export tables is made by
// these few functions, so a table line and its export row always agree: the
// export row is the line's cells without the blanks between them.
//
// Rules the reports rely on:
// - A number is rounded half up as MROUND does, written with its decimals
//   and "." and right-aligned; a number wider than its cell is written in
//   full, never cut or blanked (a report must not hide a value).
// - A centred text gets the odd blank on the right; a longer text is kept.
// - left() cuts a longer text to its width (names are 25 characters wide);
//   a line is never cut: a longer one is printed whole.
#include <string>
#include <string_view>

namespace tarvo::reports {

// Width of every report line, without its CR LF.
inline constexpr std::size_t kLineWidth = 100;

std::string blanks(std::size_t n);
std::string repeated(char c, std::size_t n);

// The text right-aligned in w characters (kept whole when longer).
std::string right(std::string_view text, std::size_t w);
// The text left-aligned in w characters, cut to its first w.
std::string left(std::string_view text, std::size_t w);
// The text centred in w characters, the odd blank on the right.
std::string centre(std::string_view text, std::size_t w);
// v rounded (MROUND) to d decimals, right-aligned in w; "-" before a
// negative value, never before a zero.
std::string num(double v, std::size_t w, int d);
// A code: the whole number right-aligned in 3.
std::string code(long n);
// The text without blanks at either end.
std::string trimmed(std::string_view text);
// The text without blanks at its end.
std::string trimmedRight(std::string_view text);

// One report line: the content padded with blanks to 100 characters (a
// longer one kept whole), then CR LF.
std::string line(std::string_view content);
// A line of the text centred in 100.
std::string centredLine(std::string_view text);
// A blank line.
std::string blankLine();

}  // namespace tarvo::reports
