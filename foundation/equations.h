#pragma once
// Nutrient equations: the program's own closed arithmetic evaluator.
//
// Equation texts come from typing and from tables that the import copies from
// any folder, so they are never handed to a script engine and no value is
// ever spliced into them as text. A text is parsed once into a small tree;
// each reference "[" name "]" is bound to a number by a binder when the tree
// is evaluated. A bound negative value is one operand: [X]^2 with X = -1.5 is
// 2.25, where splicing "-1.5" into the text would have given -2.25.
//
// The language:
//   - numbers: digits with at most one decimal separator, "." or "," (0,5 is
//     0.5); no sign, no exponent;
//   - references: "[" then everything up to the first "]" is the name, taken
//     as written (blanks kept);
//   - "+ - * /" and "^" (power), "^" before "* /" before "+ -"; "^" is
//     right-associative (2^3^2 = 512);
//   - a minus sign before an operand at the start, after "(" and after an
//     operator; it binds looser than "^" (-2^2 = -4, 2^-1 = 0.5, 1--2 = 3);
//   - parentheses, and blanks between the pieces.
// Anything else is an error value, never an exception: an unclosed "[", a
// missing operand or operator, a stray character or word (2*sin(1)), an
// empty text, a reference the binder cannot bind, and a result or an
// intermediate value that is not a finite number (1/0, (-1)^0.5). Nesting is
// bounded, so deep parentheses or long chains of minus signs give an error
// instead of exhausting the stack.
//
// Everything here is pure: no table, no message box. Texts are 1254 bytes.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvo {

// General error codes of the evaluator; each has an English text.
enum class EquationError {
    None,
    EmptyText,             // nothing but blanks
    UnexpectedCharacter,   // a character or word outside the language
    BadNumber,             // a number with two decimal separators, or a lone separator
    MissingOperand,        // "1+", "(", "/^"
    MissingOperator,       // two operands side by side: "[DM]1", "2 3"
    MissingClosingParenthesis,
    UnexpectedClosingParenthesis,
    UnclosedReference,     // "[" with no "]" after it
    UnboundReference,      // the binder has no value for a name
    BadReferenceValue,     // the binder's value text is not a number
    DivisionByZero,
    NotFinite,             // overflow, or a power with no real value
    TooDeeplyNested,
};

// The evaluator's English text for a code (empty for None).
std::string equationErrorText(EquationError error);

// What the test and the form show for a failed equation: "Process error... :"
// followed directly by the code's text.
std::string processErrorMessage(EquationError error);

// A binder gives the value text of one reference, by its name as written
// between the brackets; no value means the reference is unbound. The text is
// read as a number: blanks at both ends ignored, blank reads as 0, "," counts
// as ".", one leading minus allowed; anything else is BadReferenceValue.
using EquationBinder = std::function<std::optional<std::string>(std::string_view name)>;

// One reference of a text as the test dialog lists it: running number from 1,
// the name between the brackets exactly as written (BMFLD) and the sample
// value text (DATA).
struct ReferenceRow {
    int NO = 0;
    std::string BMFLD;
    std::string DATA;
};

// The references of a text in their order, one row per occurrence (a name
// written twice gives two rows), each with 11 blanks as its value. An opening
// bracket with no closing one after it gives a last row named by the rest of
// the text, so that the test still reaches the evaluator and reports it.
std::vector<ReferenceRow> GETFOMULDAT(std::string_view text);

// The test's binder: a name is looked up among the rows whose BMFLD, trimmed,
// equals it; the first such row's DATA serves every occurrence. A name written
// with blanks inside the brackets ("[ DM ]") matches no trimmed row and stays
// unbound, so the test reports it instead of computing with a guess.
// The rows are copied.
EquationBinder testBinder(std::vector<ReferenceRow> rows);

// The composition form's binder: `valueOf` gives the value text of the row
// whose short name, trimmed, equals the name as written, or no value when no
// such row is shown. A missing row and a blank value both read as 0, so a
// name with blanks inside the brackets computes with 0 instead of failing.
// `valueOf` is asked at evaluation time, so a value stored by an earlier
// equation of a run feeds the later ones.
EquationBinder formBinder(std::function<std::optional<std::string>(std::string_view name)> valueOf);

// Outcome of an evaluation: the value rounded with MROUND to 4 decimals, or
// an error code (value 0).
struct EquationResult {
    double value = 0.0;
    // The value before rounding: a tiny positive result (0.00004) rounds to
    // 0 but is still above 0 for the composition forms' store rule.
    double raw = 0.0;
    EquationError error = EquationError::None;
    bool ok() const { return error == EquationError::None; }
    // The value as an 11-character number text with 4 decimals
    // ("    12.3457"); empty after an error.
    std::string text() const;
};

// A parsed equation text, evaluated any number of times with any binder.
class Equation {
public:
    // Parses the text; blanks at both ends are ignored.
    explicit Equation(std::string_view text);

    // The parse error, None when the text is well formed.
    EquationError parseError() const { return parseError_; }

    // The names of the references, as written, once per occurrence in order.
    const std::vector<std::string>& references() const { return references_; }

    // Binds every reference (in order) and computes the value. A parse error
    // comes back without asking the binder.
    EquationResult evaluate(const EquationBinder& bind) const;

private:
    friend class EquationParser;
    // The tree as a list in which every node comes after its operands, so
    // one pass computes it and nothing recurses.
    struct Node {
        enum Kind { Number, Reference, Negate, Add, Subtract, Multiply, Divide, Power } kind = Number;
        double number = 0.0;  // Number
        int reference = 0;    // Reference: index into references()
        int left = -1;        // operand of Negate; left operand otherwise
        int right = -1;
    };
    std::vector<Node> nodes_;
    std::vector<std::string> references_;
    int root_ = -1;
    EquationError parseError_ = EquationError::None;
};

// Parse, bind and evaluate in one step.
EquationResult evaluateEquation(std::string_view text, const EquationBinder& bind);

}  // namespace tarvo
