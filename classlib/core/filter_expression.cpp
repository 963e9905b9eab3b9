#include "classlib/core/filter_expression.h"

#include <algorithm>
#include <cctype>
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
constexpr int kMaxDepth = 200;
// Evaluating and freeing a tree go down it recursively: a text whose tree
// would be deeper than this (a chain of thousands of "+", say) is not read.
constexpr int kMaxHeight = 1000;

class Parser {
public:
    explicit Parser(std::string_view t) : t_(t) {}

    NodePtr parseAll() {
        NodePtr n = orExpr();
        skipBlanks();
        if (!n || i_ != t_.size()) return nullptr;
        return n;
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
    static NodePtr make(Node::Op op, NodePtr a, NodePtr b = nullptr) {
        if (!a || (op != Node::Neg && op != Node::Not && !b)) return nullptr;
        auto n = std::make_shared<Node>();
        n->op = op;
        n->height = 1 + std::max(a->height, b ? b->height : 0);
        if (n->height > kMaxHeight) return nullptr;
        n->a = std::move(a);
        n->b = std::move(b);
        return n;
    }
    // term (word term)*, as one node of `op` when there is more than one.
    template <class Next>
    NodePtr chain(Node::Op op, std::string_view w, Next next) {
        NodePtr first = next();
        if (!first || !word(w)) return first;
        auto n = std::make_shared<Node>();
        n->op = op;
        n->terms.push_back(std::move(first));
        do {
            NodePtr t = next();
            if (!t) return nullptr;
            n->terms.push_back(std::move(t));
        } while (word(w));
        for (const NodePtr& t : n->terms) n->height = std::max(n->height, 1 + t->height);
        if (n->height > kMaxHeight) return nullptr;
        return n;
    }
    struct Depth {
        explicit Depth(int& d) : d_(d) { ++d_; }
        ~Depth() { --d_; }
        int& d_;
    };

    NodePtr orExpr() {
        Depth g(depth_);
        if (depth_ > kMaxDepth) return nullptr;
        return chain(Node::Or, ".OR.", [this] { return andExpr(); });
    }
    NodePtr andExpr() { return chain(Node::And, ".AND.", [this] { return notExpr(); }); }
    NodePtr notExpr() {
        Depth g(depth_);
        if (depth_ > kMaxDepth) return nullptr;
        if (word(".NOT.")) return make(Node::Not, notExpr());
        skipBlanks();
        if (i_ < t_.size() && t_[i_] == '!' && t_.substr(i_, 2) != "!=") {
            ++i_;
            return make(Node::Not, notExpr());
        }
        return comparison();
    }
    NodePtr comparison() {
        NodePtr n = additive();
        if (!n) return n;
        static const std::pair<const char*, Node::Op> kOps[] = {
            {"==", Node::ExactEq}, {"!=", Node::Ne}, {"<>", Node::Ne}, {"<=", Node::Le}, {">=", Node::Ge},
            {"=", Node::Eq},       {"#", Node::Ne},  {"<", Node::Lt},  {">", Node::Gt},  {"$", Node::Contains}};
        for (const auto& [s, op] : kOps)
            if (symbol(s)) return make(op, n, additive());
        return n;
    }
    NodePtr additive() {
        NodePtr n = multiplicative();
        while (n) {
            if (symbol("+")) n = make(Node::Add, n, multiplicative());
            else if (symbol("-")) n = make(Node::Sub, n, multiplicative());
            else break;
        }
        return n;
    }
    NodePtr multiplicative() {
        NodePtr n = unary();
        while (n) {
            if (symbol("*")) n = make(Node::Mul, n, unary());
            else if (symbol("/")) n = make(Node::Div, n, unary());
            else break;
        }
        return n;
    }
    NodePtr unary() {
        Depth g(depth_);
        if (depth_ > kMaxDepth) return nullptr;
        if (symbol("-")) return make(Node::Neg, unary());
        return primary();
    }
    NodePtr literal(Value v) {
        auto n = std::make_shared<Node>();
        n->value = std::move(v);
        return n;
    }
    NodePtr primary() {
        skipBlanks();
        if (i_ >= t_.size()) return nullptr;
        char c = t_[i_];
        if (c == '(') {
            ++i_;
            NodePtr n = orExpr();
            return n && symbol(")") ? n : nullptr;
        }
        if (c == '"' || c == '\'') {
            size_t end = t_.find(c, i_ + 1);
            if (end == std::string_view::npos) return nullptr;
            std::string s(t_.substr(i_ + 1, end - i_ - 1));
            i_ = end + 1;
            return literal(Value(std::move(s)));
        }
        if (word(".T.") || word(".Y.")) return literal(Value(true));
        if (word(".F.") || word(".N.")) return literal(Value(false));
        if (std::isdigit(static_cast<unsigned char>(c)) || c == '.') {
            size_t start = i_;
            int dots = 0;
            while (i_ < t_.size() && (std::isdigit(static_cast<unsigned char>(t_[i_])) || t_[i_] == '.'))
                dots += t_[i_++] == '.';
            if (dots > 1 || i_ - start == size_t(dots)) return nullptr;
            return literal(Value(textToNumber(t_.substr(start, i_ - start))));
        }
        if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
            size_t start = i_;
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
    int depth_ = 0;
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
