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
// gathers all of them for the one box a tool shows after its run.
//
// A value named as rounded is shown with the digits that decide its
// rounding (roundingShown): at 4 decimals it could read as a value that
// rounds the other way ("7.2650 rounded to 7.26" for 7.26496).
#include <optional>
#include <string>
#include <vector>

#include "foundation/numbers.h"
#include "platform/text/number_entry.h"

namespace tarvo {

// One computed value as its field takes it.
struct ComputedNumber {
    // Why a value has no text.
    enum class Refusal {
        None,
        TooWide,    // wider than the field (or no number at all)
        BelowZero,  // below zero where the field takes no negative number
    };
    // The cell's new text, written as the typed road writes the number
    // (SDAYA3 with the field's decimals); nothing when it is refused.
    std::optional<std::string> text;
    Refusal refusal = Refusal::None;
    // The value refused below zero, at the field's decimals ("-50.000").
    std::string refusedValue;
    // The value with the digits that decide its rounding (roundingShown:
    // "3517.5000", "7.26496"), when its decimals beyond the field's were
    // rounded away; empty otherwise.
    std::string roundedFrom;
    // The value at the field's own decimals ("3518"), when rounded.
    std::string roundedTo;
    bool rounded() const { return !roundedFrom.empty(); }
};

// `value` for a field keeping `decimals` decimals in `width` characters
// under the number reader's `sign` rule.
ComputedNumber computedNumber(double value, int decimals, text::NumberSign sign, int width = kNumberTextWidth);

// `value`, rounded by MROUND to `decimals` decimals, as a box naming the
// rounding shows it: at the 4 decimals a cell shows, or with more when
// those would round to another value than the stored one ("7.2650" would
// round to 7.27 where 7.26496 is stored as 7.26: "7.26496"), so that the
// value shown rounds, by the same rounding, to the value stored.
std::string roundingShown(double value, int decimals);

// The cells one run of a tool rounded or left alone, by name, in run order.
struct ComputedCells {
    std::vector<std::string> rounded;     // "CORN: 3517.5000 rounded to 3518"
    std::vector<std::string> notFitting;  // "CORN"
    std::vector<std::string> belowZero;   // "CORN: -50.000"
    // Files the outcome of `number` under `where` (an ingredient's or a
    // nutrient's name) and gives its text to write, if any.
    std::optional<std::string> take(const ComputedNumber& number, const std::string& where);
    bool empty() const { return rounded.empty() && notFitting.empty() && belowZero.empty(); }
    // The box after the run: the cells that did not fit, then the cells
    // below zero, then the cells rounded, each under its sentence; empty
    // when there is none.
    std::string notice() const;
};

// The sentence over the cells whose result did not fit.
inline constexpr const char* kResultsNotFitting =
    "Some results did not fit into their cells and were not written; those cells keep their values.";
// The sentence over the cells whose result was below zero in a field that
// takes no negative number.
inline constexpr const char* kResultsBelowZero =
    "Some results were below zero, which their field does not take, and were not written; those cells keep "
    "their values.";
// The sentence over the cells whose result was rounded.
inline constexpr const char* kResultsRounded =
    "Some results had more decimals than their nutrient keeps and were rounded to its decimals.";

}  // namespace tarvo
