/*
 * A self-contained arithmetic evaluator. EquationParser walks the text once by recursive descent
 * and fills the Equation's node list, reference names and parse error. evaluate then asks the
 * binder for each reference in order, reads its text with readValueText, and computes every node
 * in one forward pass, rounding the root with MROUND. The first error recorded wins, and each
 * parse step checks failed() and returns -1 instead of going on. GETFOMULDAT, testBinder and
 * formBinder build the rows and binders that the test dialog and the composition form pass in.
 */
#include "foundation/equations.h"

#include <charconv>
#include <cmath>

#include "foundation/numbers.h"
#include "foundation/problem_model.h"

namespace tarvo {

namespace {

// Deep enough for any equation a person writes, shallow enough that the
// recursive descent never comes near the end of the stack.
constexpr int kMaxNesting = 200;

// Only space and tab are blanks; a newline or other control character ends up as
// UnexpectedCharacter.
bool isBlank(char c) { return c == ' ' || c == '\t'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isSeparator(char c) { return c == '.' || c == ','; }
// Used only after a complete operand, to tell MissingOperator ("2 3") from UnexpectedCharacter
// ("2x").
bool startsOperand(char c) { return isDigit(c) || isSeparator(c) || c == '[' || c == '('; }
bool isOperator(char c) {
    return c == '+' || c == '-' || c == '*' || c == '/' || c == '^';
}

// Reads digits with at most one separator from text[pos]; the caller has
// seen a digit or a separator there. Leaves pos after the run.
EquationError readNumber(std::string_view text, std::size_t& pos, double& value) {
    // Every separator is written as '.', so from_chars reads "0,5" as 0.5; "1.2.3" has two
    // separators and "." alone has no digit, and both give BadNumber.
    std::string digits;
    int separators = 0;
    bool anyDigit = false;
    while (pos < text.size() && (isDigit(text[pos]) || isSeparator(text[pos]))) {
        if (isSeparator(text[pos])) {
            ++separators;
            digits.push_back('.');
        } else {
            anyDigit = true;
            digits.push_back(text[pos]);
        }
        ++pos;
    }
    if (separators > 1 || !anyDigit) return EquationError::BadNumber;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // Out-of-range is tested before the general failure, so a digit string too long for a double
    // reports NotFinite rather than BadNumber.
    if (ec == std::errc::result_out_of_range || !std::isfinite(value)) return EquationError::NotFinite;
    if (ec != std::errc() || end != digits.data() + digits.size()) return EquationError::BadNumber;
    return EquationError::None;
}

// A binder's value text as a number: blanks at both ends, blank is 0, one
// leading minus, then a number as the language writes it.
EquationError readValueText(const std::string& raw, double& value) {
    // Example: "  -1,5 " trims to "-1,5", the minus is taken, readNumber gives 1.5 and ends at the
    // text's end, and the value is -1.5; "1-2" stops at '-' and "--1" has no digit after the
    // minus, so both are BadReferenceValue.
    const std::string text = trimBlanks(raw);
    // The value is zeroed first, so a blank text returns 0 with no error.
    value = 0.0;
    if (text.empty()) return EquationError::None;
    std::size_t pos = 0;
    const bool negative = text[0] == '-';
    if (negative) ++pos;
    if (pos >= text.size() || !(isDigit(text[pos]) || isSeparator(text[pos])))
        return EquationError::BadReferenceValue;
    const EquationError e = readNumber(text, pos, value);
    // An overflowing value text keeps NotFinite, while every other number problem is reported as
    // BadReferenceValue.
    if (e == EquationError::NotFinite) return e;
    if (e != EquationError::None || pos != text.size()) return EquationError::BadReferenceValue;
    if (negative) value = -value;
    return EquationError::None;
}

}  // namespace

// Recursive descent over the grammar of the header. Nodes are appended after
// their operands, so the node list is already in evaluation order.
class EquationParser {
public:
    // out_ is the Equation under construction; being a friend, the parser writes its nodes,
    // references, root and error directly.
    EquationParser(std::string_view text, Equation& out) : text_(text), out_(out) {}

    void run() {
        skipBlanks();
        // A text of only blanks is EmptyText, checked before any grammar rule runs.
        if (pos_ >= text_.size()) return fail(EquationError::EmptyText);
        const int root = expression();
        if (failed()) return;
        skipBlanks();
        // Leftover text after a whole expression picks its error from its first character: "2 3"
        // gives MissingOperator and "2)" gives UnexpectedClosingParenthesis.
        if (pos_ < text_.size()) return fail(afterOperandError());
        // root_ is set only on success, so evaluate never indexes with -1: a parse error makes it
        // return first.
        out_.root_ = root;
    }

private:
    bool failed() const { return out_.parseError_ != EquationError::None; }
    void fail(EquationError e) {
        // Only the first error is stored, so callers failing again while unwinding do not replace
        // the precise cause.
        if (!failed()) out_.parseError_ = e;
    }
    void skipBlanks() {
        while (pos_ < text_.size() && isBlank(text_[pos_])) ++pos_;
    }
    // The error for what stands where an operator or the end was expected.
    EquationError afterOperandError() const {
        // Callers make sure pos_ is inside the text before asking.
        const char c = text_[pos_];
        if (c == ')') return EquationError::UnexpectedClosingParenthesis;
        if (startsOperand(c)) return EquationError::MissingOperator;
        return EquationError::UnexpectedCharacter;
    }
    int add(Equation::Node node) {
        out_.nodes_.push_back(node);
        // The new node's index is always larger than its operands' indices, which is what the
        // single forward pass of evaluate relies on.
        return static_cast<int>(out_.nodes_.size()) - 1;
    }
    int binary(Equation::Node::Kind kind, int left, int right) {
        Equation::Node n;
        n.kind = kind;
        n.left = left;
        n.right = right;
        return add(n);
    }
    // Peeks the next non-blank character; 0 at the end.
    char peek() {
        skipBlanks();
        return pos_ < text_.size() ? text_[pos_] : '\0';
    }

    int expression() {
        int left = term();
        // The loop makes + and - left-associative: "8-3-2" builds Subtract(Subtract(8,3),2) = 3. A
        // node added after a failed operand is never computed, because evaluate returns the parse
        // error first.
        while (!failed()) {
            const char c = peek();
            if (c != '+' && c != '-') break;
            ++pos_;
            const int right = term();
            left = binary(c == '+' ? Equation::Node::Add : Equation::Node::Subtract, left, right);
        }
        return left;
    }

    int term() {
        int left = unary();
        while (!failed()) {
            const char c = peek();
            if (c != '*' && c != '/') break;
            ++pos_;
            const int right = unary();
            left = binary(c == '*' ? Equation::Node::Multiply : Equation::Node::Divide, left, right);
        }
        return left;
    }

    // A minus binds looser than "^": -2^2 is -(2^2).
    int unary() {
        if (failed()) return -1;
        // Every recursive path (parentheses, minus chains, exponents) passes through unary, so
        // this one counter bounds the stack; the 201st level fails.
        if (++depth_ > kMaxNesting) {
            fail(EquationError::TooDeeplyNested);
            return -1;
        }
        int result;
        // "1--2": expression takes '-', then unary here takes the second '-' as Negate(2), giving
        // 1-(-2) = 3.
        if (peek() == '-') {
            ++pos_;
            Equation::Node n;
            n.kind = Equation::Node::Negate;
            // The operand is a unary, which reaches power, so "-2^2" becomes Negate(Power(2,2)) =
            // -4.
            n.left = unary();
            result = add(n);
        } else {
            result = power();
        }
        --depth_;
        return result;
    }

    // Right-associative, and the exponent may carry its own minus (2^-1).
    int power() {
        const int base = primary();
        if (failed() || peek() != '^') return base;
        ++pos_;
        // Parsing the exponent through unary makes "^" right-associative and lets it carry a
        // minus: 2^3^2 becomes 2^(3^2) = 512, and 2^-1 = 0.5.
        const int exponent = unary();
        return binary(Equation::Node::Power, base, exponent);
    }

    int primary() {
        if (failed()) return -1;
        const char c = peek();
        // The test is on position, not on c, so a NUL byte inside the text falls through to
        // UnexpectedCharacter instead of MissingOperand.
        if (pos_ >= text_.size() || isOperator(c) || c == ')') {
            fail(EquationError::MissingOperand);
            return -1;
        }
        if (isDigit(c) || isSeparator(c)) {
            Equation::Node n;
            n.kind = Equation::Node::Number;
            // A malformed number still adds its node so an index comes back; the error is recorded
            // and the parse stops there.
            const EquationError e = readNumber(text_, pos_, n.number);
            if (e != EquationError::None) fail(e);
            return add(n);
        }
        if (c == '[') {
            // The name is everything up to the first ']' with blanks kept, so "[A[B]" names "A[B";
            // each occurrence gets its own slot in references_.
            const auto close = text_.find(']', pos_ + 1);
            if (close == std::string_view::npos) {
                fail(EquationError::UnclosedReference);
                return -1;
            }
            Equation::Node n;
            n.kind = Equation::Node::Reference;
            n.reference = static_cast<int>(out_.references_.size());
            out_.references_.emplace_back(text_.substr(pos_ + 1, close - pos_ - 1));
            pos_ = close + 1;
            return add(n);
        }
        if (c == '(') {
            ++pos_;
            const int inner = expression();
            if (failed()) return -1;
            const char next = peek();
            if (next == ')') {
                ++pos_;
                // Parentheses add no node; the inner expression's index is used directly.
                return inner;
            }
            // "(1" at the end gives MissingClosingParenthesis, while "(1 2)" gives MissingOperator
            // through afterOperandError.
            fail(pos_ >= text_.size() ? EquationError::MissingClosingParenthesis : afterOperandError());
            return -1;
        }
        fail(EquationError::UnexpectedCharacter);
        return -1;
    }

    std::string_view text_;
    Equation& out_;
    std::size_t pos_ = 0;
    int depth_ = 0;
};

Equation::Equation(std::string_view text) {
    EquationParser(text, *this).run();
}

EquationResult Equation::evaluate(const EquationBinder& bind) const {
    EquationResult result;
    if (parseError_ != EquationError::None) {
        result.error = parseError_;
        return result;
    }
    // Every reference is bound, once per occurrence and in order, before any arithmetic; the first
    // unbound or unreadable value ends the evaluation.
    std::vector<double> bound(references_.size());
    for (std::size_t i = 0; i < references_.size(); ++i) {
        // An empty binder leaves every reference unbound, but an equation with no references still
        // evaluates.
        const std::optional<std::string> valueText = bind ? bind(references_[i]) : std::nullopt;
        if (!valueText) {
            result.error = EquationError::UnboundReference;
            return result;
        }
        const EquationError e = readValueText(*valueText, bound[i]);
        if (e != EquationError::None) {
            result.error = e;
            return result;
        }
    }
    // Operands come before the node that uses them, so one pass computes all.
    std::vector<double> values(nodes_.size());
    for (std::size_t i = 0; i < nodes_.size(); ++i) {
        const Node& n = nodes_[i];
        // Missing operands (-1) read as 0; Number and Reference nodes ignore them.
        const double a = n.left >= 0 ? values[n.left] : 0.0;
        const double b = n.right >= 0 ? values[n.right] : 0.0;
        double v = 0.0;
        switch (n.kind) {
            case Node::Number: v = n.number; break;
            case Node::Reference: v = bound[n.reference]; break;
            case Node::Negate: v = -a; break;
            case Node::Add: v = a + b; break;
            case Node::Subtract: v = a - b; break;
            case Node::Multiply: v = a * b; break;
            case Node::Divide:
                // Only an exact zero is caught here; a tiny divisor that overflows the quotient is
                // caught as NotFinite below.
                if (b == 0.0) {
                    result.error = EquationError::DivisionByZero;
                    return result;
                }
                v = a / b;
                break;
            // A negative base with a fractional exponent gives NaN, as in (-1)^0.5, and the check
            // below reports it.
            case Node::Power: v = std::pow(a, b); break;
        }
        // Checked at every node, so an intermediate overflow such as (10^400)*0 stops at the power
        // even though the later product would be 0.
        if (!std::isfinite(v)) {
            result.error = EquationError::NotFinite;
            return result;
        }
        values[i] = v;
    }
    // raw keeps the unrounded value next to the 4-decimal one.
    result.raw = values[root_];
    result.value = MROUND(values[root_], 4);
    return result;
}

EquationResult evaluateEquation(std::string_view text, const EquationBinder& bind) {
    return Equation(text).evaluate(bind);
}

std::string EquationResult::text() const {
    return ok() ? numberText(value, 4) : std::string();
}

std::string equationErrorText(EquationError error) {
    switch (error) {
        case EquationError::None: return {};
        case EquationError::EmptyText: return "Empty expression";
        case EquationError::UnexpectedCharacter: return "Unknown character or word in the expression";
        case EquationError::BadNumber: return "Malformed number";
        case EquationError::MissingOperand: return "Operand expected";
        case EquationError::MissingOperator: return "Operator expected";
        case EquationError::MissingClosingParenthesis: return "Missing closing parenthesis";
        case EquationError::UnexpectedClosingParenthesis: return "Closing parenthesis without an opening one";
        case EquationError::UnclosedReference: return "Missing closing bracket of a nutrient reference";
        case EquationError::UnboundReference: return "Nutrient reference without a value";
        case EquationError::BadReferenceValue: return "Value of a nutrient reference is not a number";
        case EquationError::DivisionByZero: return "Division by zero";
        case EquationError::NotFinite: return "Result is not a number";
        case EquationError::TooDeeplyNested: return "Expression nested too deeply";
    }
    // Reached only by a value outside the named codes.
    return {};
}

std::string processErrorMessage(EquationError error) {
    return "Process error... :" + equationErrorText(error);
}

// Example: "[DM]*2+[CP" gives row 1 named "DM", then an unclosed '[' whose name runs to the end,
// row 2 named "CP".
std::vector<ReferenceRow> GETFOMULDAT(std::string_view text) {
    std::vector<ReferenceRow> rows;
    std::size_t pos = 0;
    while (true) {
        const auto open = text.find('[', pos);
        if (open == std::string_view::npos) break;
        const auto close = text.find(']', open + 1);
        const auto end = close == std::string_view::npos ? text.size() : close;
        ReferenceRow row;
        row.NO = static_cast<int>(rows.size()) + 1;
        row.BMFLD = std::string(text.substr(open + 1, end - open - 1));
        row.DATA = blankNumberText();
        rows.push_back(std::move(row));
        // Stopping here avoids searching again from one past npos.
        if (close == std::string_view::npos) break;
        pos = close + 1;
    }
    return rows;
}

EquationBinder testBinder(std::vector<ReferenceRow> rows) {
    // The lambda owns its copy of the rows; lookup is linear, and the first matching row's DATA
    // answers every occurrence of the name.
    return [rows = std::move(rows)](std::string_view name) -> std::optional<std::string> {
        for (const ReferenceRow& row : rows) {
            if (trimBlanks(row.BMFLD) == name) return row.DATA;
        }
        return std::nullopt;
    };
}

EquationBinder formBinder(std::function<std::optional<std::string>(std::string_view name)> valueOf) {
    return [valueOf = std::move(valueOf)](std::string_view name) -> std::optional<std::string> {
        // An empty valueOf gives no value for any name, and that then reads as 0.
        std::optional<std::string> value = valueOf ? valueOf(name) : std::nullopt;
        // Turning no value into an empty text, which readValueText reads as 0, means this binder
        // never leaves a reference unbound.
        return value ? std::move(value) : std::optional<std::string>(std::string());
    };
}

}  // namespace tarvo
