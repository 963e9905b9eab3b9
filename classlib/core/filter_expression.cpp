#include "classlib/core/filter_expression.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <system_error>
#include <vector>

#include "platform/text/upper.h"

namespace tarvo::classlib {

struct FilterExpression::Node {
    enum Op { Literal, Name, Neg, Not, And, Or, Add, Sub, Mul, Div, Eq, ExactEq, Ne, Lt, Le, Gt, Ge, Contains };
    Op op = Literal;
    Value value;
    std::string name;
    std::shared_ptr<const Node> a, b;
    // The terms of an .AND. or .OR. chain, evaluated in a loop: a long chain
    // makes a wide node, not a deep tree.
    std::vector<std::shared_ptr<const Node>> terms;
    int height = 1;  // the levels of the tree from here down
};

namespace {

using NodePtr = std::shared_ptr<const FilterExpression::Node>;
using Node = FilterExpression::Node;
// Up to this many levels are read: parentheses inside parentheses, .NOT.s
// and minus signs in a row, and operators over operators (a chain of "+",
// whose tree grows a level with each term). The reader keeps its own
// stacks, so only evaluating and freeing a tree go down it recursively, one
// small step a level. A deeper text is refused as unreadable.
constexpr int kMaxLevels = 1000;

// Operator precedences, loosest first. The grammar, as read:
//   or     := and {.OR. and}            and := not {.AND. not}
//   not    := {.NOT. | !} comparison    comparison := sum [op sum]
//   sum    := product {+|- product}     product := unary {*|/ unary}
//   unary  := {-} primary               primary := literal | name | (or)
enum Prec { POr = 1, PAnd, PNot, PCompare, PSum, PProduct, PNeg };

struct Operator {
    Node::Op op;
    Prec prec;
    bool prefix = false;
    bool paren = false;  // an opening parenthesis
};

struct Operand {
    std::shared_ptr<Node> node;
    bool parenthesized = false;
};

bool isComparison(Node::Op op) { return op >= Node::Eq; }

class Parser {
public:
    explicit Parser(std::string_view t) : t_(t) {}

    NodePtr parseAll() {
        // Where a .NOT. may stand: at the start of an .AND. term.
        bool notAllowed = true;
        bool wantOperand = true;
        for (;;) {
            skipBlanks();
            if (wantOperand) {
                if (i_ >= t_.size()) return nullptr;
                if (t_[i_] == '(') {
                    ++i_;
                    if (++parens_ > kMaxLevels) return nullptr;
                    ops_.push_back({Node::Literal, POr, false, true});
                    notAllowed = true;
                    continue;
                }
                if (notAllowed && (word(".NOT.") || (t_[i_] == '!' && t_.substr(i_, 2) != "!=" && (++i_, true)))) {
                    ops_.push_back({Node::Not, PNot, true});
                    continue;
                }
                if (symbol("-")) {
                    ops_.push_back({Node::Neg, PNeg, true});
                    notAllowed = false;
                    continue;
                }
                std::shared_ptr<Node> leaf = primary();
                if (!leaf) return nullptr;
                values_.push_back({std::move(leaf), false});
                wantOperand = false;
                continue;
            }
            if (i_ >= t_.size()) break;
            if (t_[i_] == ')') {
                ++i_;
                if (!reduceAbove(POr)) return nullptr;
                if (ops_.empty() || !ops_.back().paren) return nullptr;
                ops_.pop_back();
                --parens_;
                values_.back().parenthesized = true;
                continue;
            }
            const std::optional<Operator> binary = binaryOperator();
            if (!binary) break;
            // Every operator is left-associative: one of the same or a
            // tighter precedence on the stack is applied first.
            if (!reduceAbove(binary->prec)) return nullptr;
            ops_.push_back(*binary);
            wantOperand = true;
            notAllowed = binary->prec <= PAnd;
        }
        skipBlanks();
        if (wantOperand || i_ != t_.size() || !reduceAbove(POr) || !ops_.empty() || values_.size() != 1)
            return nullptr;
        return values_.back().node;
    }

private:
    void skipBlanks() {
        while (i_ < t_.size() && std::isspace(static_cast<unsigned char>(t_[i_]))) ++i_;
    }
    // Matches a word such as ".AND." case-insensitively.
    bool word(std::string_view w) {
        skipBlanks();
        if (t_.size() - i_ < w.size()) return false;
        for (size_t k = 0; k < w.size(); ++k)
            if (std::toupper(static_cast<unsigned char>(t_[i_ + k])) != w[k]) return false;
        i_ += w.size();
        return true;
    }
    bool symbol(std::string_view s) {
        skipBlanks();
        if (t_.substr(i_, s.size()) != s) return false;
        i_ += s.size();
        return true;
    }
    std::optional<Operator> binaryOperator() {
        if (word(".OR.")) return Operator{Node::Or, POr};
        if (word(".AND.")) return Operator{Node::And, PAnd};
        static const std::pair<const char*, Node::Op> kCompare[] = {
            {"==", Node::ExactEq}, {"!=", Node::Ne}, {"<>", Node::Ne}, {"<=", Node::Le}, {">=", Node::Ge},
            {"=", Node::Eq},       {"#", Node::Ne},  {"<", Node::Lt},  {">", Node::Gt},  {"$", Node::Contains}};
        for (const auto& [text, op] : kCompare)
            if (symbol(text)) return Operator{op, PCompare};
        if (symbol("+")) return Operator{Node::Add, PSum};
        if (symbol("-")) return Operator{Node::Sub, PSum};
        if (symbol("*")) return Operator{Node::Mul, PProduct};
        if (symbol("/")) return Operator{Node::Div, PProduct};
        return std::nullopt;
    }
    // Applies the operators on the stack down to the first opening
    // parenthesis whose precedence is at least `prec`.
    bool reduceAbove(Prec prec) {
        while (!ops_.empty() && !ops_.back().paren && ops_.back().prec >= prec) {
            const Operator o = ops_.back();
            ops_.pop_back();
            if (!apply(o)) return false;
        }
        return true;
    }
    bool apply(const Operator& o) {
        if (values_.empty()) return false;
        Operand right = std::move(values_.back());
        values_.pop_back();
        auto n = std::make_shared<Node>();
        n->op = o.op;
        if (o.prefix) {
            n->height = 1 + right.node->height;
            n->a = std::move(right.node);
        } else {
            if (values_.empty()) return false;
            Operand& left = values_.back();
            // A comparison compares sums: "a = b = c" is not read.
            if (isComparison(o.op) && isComparison(left.node->op) && !left.parenthesized) return false;
            // .AND. and .OR. chains make one wide node, not a deep tree.
            if ((o.op == Node::And || o.op == Node::Or) && left.node->op == o.op && !left.parenthesized) {
                left.node->height = std::max(left.node->height, 1 + right.node->height);
                left.node->terms.push_back(std::move(right.node));
                return left.node->height <= kMaxLevels + 1;
            }
            if (o.op == Node::And || o.op == Node::Or) {
                n->terms = {std::move(left.node), std::move(right.node)};
                n->height = 1 + std::max(n->terms[0]->height, n->terms[1]->height);
            } else {
                n->height = 1 + std::max(left.node->height, right.node->height);
                n->a = std::move(left.node);
                n->b = std::move(right.node);
            }
            values_.pop_back();
        }
        if (n->height > kMaxLevels + 1) return false;
        values_.push_back({std::move(n), false});
        return true;
    }
    static std::shared_ptr<Node> literal(Value v) {
        auto n = std::make_shared<Node>();
        n->value = std::move(v);
        return n;
    }
    std::shared_ptr<Node> primary() {
        skipBlanks();
        if (i_ >= t_.size()) return nullptr;
        const char c = t_[i_];
        if (c == '"' || c == '\'') {
            const size_t end = t_.find(c, i_ + 1);
            if (end == std::string_view::npos) return nullptr;
            std::string s(t_.substr(i_ + 1, end - i_ - 1));
            i_ = end + 1;
            return literal(Value(std::move(s)));
        }
        if (word(".T.") || word(".Y.")) return literal(Value(true));
        if (word(".F.") || word(".N.")) return literal(Value(false));
        if (std::isdigit(static_cast<unsigned char>(c)) || c == '.') {
            const size_t start = i_;
            int dots = 0;
            while (i_ < t_.size() && (std::isdigit(static_cast<unsigned char>(t_[i_])) || t_[i_] == '.'))
                dots += t_[i_++] == '.';
            if (dots > 1 || i_ - start == size_t(dots)) return nullptr;
            // A number no double can hold (hundreds of digits) is not read,
            // rather than compared as some other number.
            const std::string_view digits = t_.substr(start, i_ - start);
            double v = 0;
            const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), v);
            if (error != std::errc() || end != digits.data() + digits.size() || !std::isfinite(v)) return nullptr;
            return literal(Value(v));
        }
        if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
            const size_t start = i_;
            while (i_ < t_.size() && (std::isalnum(static_cast<unsigned char>(t_[i_])) || t_[i_] == '_')) ++i_;
            auto n = std::make_shared<Node>();
            n->op = Node::Name;
            n->name = std::string(t_.substr(start, i_ - start));
            return n;
        }
        return nullptr;
    }

    std::string_view t_;
    size_t i_ = 0;
    int parens_ = 0;
    std::vector<Operator> ops_;
    std::vector<Operand> values_;
};

Value eval(const Node& n, const FilterExpression::Binder& bind) {
    switch (n.op) {
    case Node::Literal: return n.value;
    case Node::Name: {
        std::optional<Value> v = bind(n.name);
        return v ? *v : Value();
    }
    case Node::Neg: {
        Value a = eval(*n.a, bind);
        return a.isNumber() ? Value(-a.number()) : Value();
    }
    case Node::Not: {
        Value a = eval(*n.a, bind);
        return a.isLogical() ? Value(!a.logical()) : Value();
    }
    case Node::And:
    case Node::Or: {
        // Left to right, stopping at the first term that decides; a term
        // that is no logical makes the whole nil.
        const bool decides = n.op == Node::Or;
        for (const NodePtr& t : n.terms) {
            Value v = eval(*t, bind);
            if (!v.isLogical()) return {};
            if (v.logical() == decides) return Value(decides);
        }
        return Value(!decides);
    }
    default: break;
    }
    Value a = eval(*n.a, bind);
    Value b = eval(*n.b, bind);
    switch (n.op) {
    case Node::Add:
        if (a.isNumber() && b.isNumber()) return Value(a.number() + b.number());
        if (a.isText() && b.isText()) return Value(a.text() + b.text());
        return {};
    case Node::Sub: return a.isNumber() && b.isNumber() ? Value(a.number() - b.number()) : Value();
    case Node::Mul: return a.isNumber() && b.isNumber() ? Value(a.number() * b.number()) : Value();
    case Node::Div:
        return a.isNumber() && b.isNumber() && b.number() != 0 ? Value(a.number() / b.number()) : Value();
    default: break;
    }
    // Comparisons need operands of one kind (numbers count as one kind).
    bool same = (a.isNumber() && b.isNumber()) || (a.kind() == b.kind() && !a.isNil());
    if (!same) return {};
    switch (n.op) {
    case Node::Eq: return Value(equals(a, b));
    case Node::ExactEq: return Value(a.isText() ? a.text() == b.text() : equals(a, b));
    case Node::Ne: return Value(!equals(a, b));
    case Node::Lt: return Value(!lessOrEqual(b, a));
    case Node::Le: return Value(lessOrEqual(a, b));
    case Node::Gt: return Value(!lessOrEqual(a, b));
    case Node::Ge: return Value(lessOrEqual(b, a));
    case Node::Contains:
        return a.isText() ? Value(b.text().find(a.text()) != std::string::npos) : Value();
    default: return {};
    }
}

}  // namespace

std::optional<FilterExpression> FilterExpression::parse(std::string_view text) {
    Parser p(text);
    NodePtr root = p.parseAll();
    if (!root) return std::nullopt;
    FilterExpression e;
    e.root_ = std::move(root);
    return e;
}

Value FilterExpression::evaluate(const Binder& binder) const {
    return root_ ? eval(*root_, binder) : Value();
}

}  // namespace tarvo::classlib
