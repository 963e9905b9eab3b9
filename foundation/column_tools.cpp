/*
 * Implements the reference-matrix editor's column tools as pure functions over 11-character number
 * texts. Cell functions read their inputs with numberTextValue, compute a double and pass it to
 * computedNumber with the target field's decimals and sign rule. When the cell must stay blank or
 * keep a fixed form, they return a literal text through writtenAsIs instead. Nothing here touches
 * the matrix.
 */
#include "foundation/column_tools.h"

#include "foundation/numbers.h"

namespace tarvo {
namespace {

bool blank(const std::string& s) { return s.find_first_not_of(' ') == std::string::npos; }

std::string trimmed(const std::string& s) {
    const auto b = s.find_first_not_of(' ');
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

}  // namespace

double MPRODUCT(char op, double a, double b) {
    switch (op) {
        case '+': return a + b;
        case '-': return a - b;
        case '*': return a * b;
        // A zero divisor gives 0 instead of an infinite or NaN result.
        case '/': return b == 0 ? 0 : a / b;
        default: return 0;
    }
}

namespace {
// Wraps a literal text with no rounding or range check, for results that must stay blank or keep a
// fixed form.
ComputedNumber writtenAsIs(std::string text) {
    ComputedNumber n;
    n.text = std::move(text);
    return n;
}
}  // namespace

ComputedNumber arithmeticCell(char op, const std::string& a, const std::string& b, int decimals,
                              text::NumberSign sign) {
    const double av = numberTextValue(a), bv = numberTextValue(b);
    if (!blank(a) && !blank(b)) return computedNumber(MPRODUCT(op, av, bv), decimals, sign);
    if (op == '+' || op == '-') {
        // Example: a blank, b "5", op '+' gives 0 + 5 = 5, which is written through
        // computedNumber.
        const double r = MPRODUCT(op, blank(a) ? 0 : av, blank(b) ? 0 : bv);
        if (r != 0) return computedNumber(r, decimals, sign);
        // A zero sum or difference involving a blank stays blank, except when a read exactly
        // "0.0000", which keeps an 11-character zero.
        return writtenAsIs(trimmed(a) == "0.0000" ? std::string("     0.0000") : std::string(11, ' '));
    }
    return writtenAsIs(std::string(11, ' '));
}

ComputedNumber copiedCell(const std::string& from, int decimals, text::NumberSign sign) {
    if (blank(from)) return writtenAsIs(std::string(11, ' '));
    return computedNumber(numberTextValue(from), decimals, sign);
}

std::string centredCopy(const std::string& operand) {
    // The operand is cut to 11 characters first, so pad below can never wrap around. Example:
    // "12.5" gives pad 7, with three blanks on the left and four on the right.
    const std::string t = trimmed(operand).substr(0, 11);
    const std::size_t pad = 11 - t.size();
    return std::string(pad / 2, ' ') + t + std::string(pad - pad / 2, ' ');
}

std::string arithmeticQuestion(bool operandIsColumn, char op, const std::string& column,
                               const std::string& operand) {
    if (op == 'K')
        return operandIsColumn ? "To the selected column (" + column + "), " + operand + " field values wil be copied..."
                               : "To the selected column (" + column + ") " + operand + " value wil be copied...";
    const std::string formula = column + "=" + column + std::string(1, op) + operand;
    return operandIsColumn ? "To the selected column (" + formula + ") process wil be applied"
                           : "To the selected column (" + formula + ") process will be applied...";
}

ComputedNumber interpolatedCell(const std::string& cell, double oldValue, double newValue, int decimals,
                                text::NumberSign sign) {
    // The blank cell is returned unchanged, not replaced by 11 blanks.
    if (blank(cell)) return writtenAsIs(cell);
    const double v = numberTextValue(cell);
    // Example: cell 10, old 4, new 6 gives 10 ÷ 4 × 6 = 15.
    return computedNumber(oldValue == 0 ? 0 : (v / oldValue) * newValue, decimals, sign);
}

AnalysisCell feedAnalysisCell(FeedAnalysis kind, const MineralRow& row, const MineralUnits& units, int decimals,
                              text::NumberSign sign) {
    AnalysisCell out;
    if (blank(row.DM)) return out;
    // Dry matter is a percentage, so "50" gives f = 0.5.
    const double f = numberTextValue(row.DM) / 100;
    if (f == 0) return out;  // a zero dry matter would divide by zero
    // Each mineral is divided by f, a unit of % is further multiplied by 10, and a negative result
    // counts as 0.
    auto mineral = [f](const std::string& cell, bool percent) {
        double m = numberTextValue(cell) / f;
        if (percent) m *= 10;
        return m > 0 ? m : 0.0;
    };
    // Example with DM 50 and every unit %: K "1", Na "0.5" and Cl "0.5" give 20/39 + 10/23 −
    // 10/35.5 ≈ 0.666, so ED is 0.666 × 1000 × 0.5 ≈ 333.
    double s = mineral(row.POTASIUM, units.POTASIUM) / 39 + mineral(row.SODIUM, units.SODIUM) / 23 -
               mineral(row.CHLORINE, units.CHLORINE) / 35.5;
    if (kind == FeedAnalysis::DCAD) s -= mineral(row.SULFUR, units.SULFUR) / 16;
    out.computed = true;
    out.value = computedNumber(s * 1000 * f, decimals, sign);
    return out;
}

const char* feedAnalysisColumn(FeedAnalysis kind) { return kind == FeedAnalysis::DCAD ? "DCAD" : "ED"; }

std::vector<std::string> feedAnalysisInputs(FeedAnalysis kind) {
    std::vector<std::string> names = {"DM", "POTASIUM", "SODIUM", "CHLORINE"};
    if (kind == FeedAnalysis::DCAD) names.push_back("SULFUR");
    return names;
}

std::string feedAnalysisQuestion(FeedAnalysis kind) {
    const std::string column = feedAnalysisColumn(kind);
    return std::string(kind == FeedAnalysis::DCAD ? "Anion-Cation Difference (DCAD) data will be calculated!"
                                                  : "Electrolyte Balance (ED) data will be calculated!") +
           "\n\nThe values of the column " + column + " will be replaced.";
}

}  // namespace tarvo
