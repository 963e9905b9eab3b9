#pragma once
// The column tools of the reference-matrix editor as plain rules on the
// matrix's 11-character number texts (blank: no value): column arithmetic
// (COLMATHBM with MPRODUCT), nutrient interpolation along one row (BMBAGLA)
// and the two feed-analysis columns (DCAD_CALC, ED_CALC). The editor only
// asks its questions and hands the cells over.
//
// Every result keeps the rule of the field it goes to, as a typed value
// does (computed_values.h): rounded half away from zero to the field's
// `decimals`, written as typing writes it; a result wider than the field,
// or below zero where the field's `sign` rule takes no negative number (a
// price), is not written (no text), and the editor names those cells, and
// the ones rounded, once after the run rather than storing a cut number.
#include <optional>
#include <string>
#include <vector>

#include "foundation/computed_values.h"

namespace tarvo {

// "+", "-", "*", "/" on two numbers; division by 0 gives 0.
double MPRODUCT(char op, double a, double b);

// One cell of column arithmetic: `a` the selected cell, `b` the operand (a
// typed number or the operand column's cell of the same row). Under * and
// / a blank on either side gives a blank; under + and - a blank counts as
// 0, and a result of 0 that involved a blank is blank unless `a` held
// exactly "0.0000". `decimals` and `sign` are the selected column's.
ComputedNumber arithmeticCell(char op, const std::string& a, const std::string& b, int decimals,
                              text::NumberSign sign);

// One cell of a copy from another column: the operand column's value in
// the selected column's `decimals` and `sign` rule; a blank stays blank.
ComputedNumber copiedCell(const std::string& from, int decimals, text::NumberSign sign);

// The copy of a typed number: centred in 11 characters (an odd blank to
// the right).
std::string centredCopy(const std::string& operand);

// The question before column arithmetic (its first line).
std::string arithmeticQuestion(bool operandIsColumn, char op, const std::string& column,
                               const std::string& operand);

// One chosen cell of the interpolation: v × new ÷ old, 0 when old is 0; a
// blank cell stays blank. `decimals` and `sign` are the cell's own field's.
ComputedNumber interpolatedCell(const std::string& cell, double oldValue, double newValue, int decimals,
                                text::NumberSign sign);

// The minerals of one row for the feed-analysis columns, as cell texts.
struct MineralRow {
    std::string DM, POTASIUM, SODIUM, CHLORINE, SULFUR;
};
// Whether each mineral's unit is "%" (trimmed).
struct MineralUnits {
    bool POTASIUM = true, SODIUM = true, CHLORINE = true, SULFUR = true;
};
enum class FeedAnalysis { DCAD, ED };

// The cation-anion difference (with sulphur) or the electrolyte balance
// (without) of one row. Nothing (leave the row alone) when DM is blank or
// reads 0; no text inside when the result does not fit the target column,
// whose nutrient keeps `decimals` under the `sign` rule.
struct AnalysisCell {
    bool computed = false;
    ComputedNumber value;
};
AnalysisCell feedAnalysisCell(FeedAnalysis kind, const MineralRow& row, const MineralUnits& units, int decimals,
                              text::NumberSign sign);

// The matrix column a calculator writes: "DCAD" or "ED".
const char* feedAnalysisColumn(FeedAnalysis kind);
// The matrix columns a calculator reads, in MineralRow order: DM, POTASIUM,
// SODIUM, CHLORINE, and SULFUR for DCAD.
std::vector<std::string> feedAnalysisInputs(FeedAnalysis kind);
// The question before a calculator runs: what is calculated, and that every
// value of its column will be replaced (a column another program used for
// something else would otherwise be lost unseen).
std::string feedAnalysisQuestion(FeedAnalysis kind);

}  // namespace tarvo
