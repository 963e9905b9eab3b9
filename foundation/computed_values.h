#pragma once
// A value a tool computes into a number field keeps the field's rule as a
// typed value does: the field's own decimals (its nutrient's definition, up
// to the 4 a matrix or ration cell shows, keptDecimals) and its width
// (text::fieldRefusal). Column arithmetic, the interpolation along a row,
// the feed-analysis columns, the ratio of a ration's matrix and the
// equations of a composition form all write through computedNumber, so a
// whole-number nutrient never holds 3517.5 that typing it would refuse.
//
// Typing refuses a number with more decimals than its field keeps, as the
// user chose those digits. A computed number has no digits the user chose:
// it is rounded to the field's decimals by MROUND (the program's one
// rounding of computed values, half away from zero) and the cell is named
// to the user after the run. A number wider than its field even then is
// not written: the cell keeps its value and is named too. ComputedCells
// gathers both for the one box a tool shows after its run.
#include <optional>
#include <string>
#include <vector>

#include "foundation/numbers.h"

namespace tarvo {

// One computed value as its field takes it.
struct ComputedNumber {
    // The cell's new text, written as the typed road writes the number
    // (SDAYA3 with the field's decimals); nothing when it does not fit.
    std::optional<std::string> text;
    // The value at the 4 decimals every cell shows ("3517.5000"), when
    // its decimals beyond the field's were rounded away; empty otherwise.
    std::string roundedFrom;
    // The value at the field's own decimals ("3518"), when rounded.
    std::string roundedTo;
    bool rounded() const { return !roundedFrom.empty(); }
};

// `value` for a field keeping `decimals` decimals in `width` characters.
ComputedNumber computedNumber(double value, int decimals, int width = kNumberTextWidth);

// The cells one run of a tool rounded or left alone, by name, in run order.
struct ComputedCells {
    std::vector<std::string> rounded;     // "CORN: 3517.5000 rounded to 3518"
    std::vector<std::string> notFitting;  // "CORN"
    // Files the outcome of `number` under `where` (an ingredient's or a
    // nutrient's name) and gives its text to write, if any.
    std::optional<std::string> take(const ComputedNumber& number, const std::string& where);
    bool empty() const { return rounded.empty() && notFitting.empty(); }
    // The box after the run: the cells that did not fit, then the cells
    // rounded, each under its sentence; empty when there is none.
    std::string notice() const;
};

// The sentence over the cells whose result did not fit.
inline constexpr const char* kResultsNotFitting =
    "Some results did not fit into their cells and were not written; those cells keep their values.";
// The sentence over the cells whose result was rounded.
inline constexpr const char* kResultsRounded =
    "Some results had more decimals than their nutrient keeps and were rounded to its decimals.";

}  // namespace tarvo
