#pragma once
// The class library's reader of filter texts. A filter text comes from a
// caller and may come from a file, so it is never compiled or run as code: it
// is parsed once into a small tree whose names are bound to values when it
// is evaluated.
//
// The language (case-insensitive words):
//   - literals: numbers (digits, one "."), texts between "..." or '...',
//     .T. .F. .Y. .N.;
//   - names: a letter or "_" then letters, digits, "_" (a field of the row);
//   - + - * / on numbers, + on texts; unary minus;
//   - comparisons = (the platform's equality: a text equals another that it
//     begins with), == (exact), != <> # < <= > >=, and $ (contained in);
//   - .AND. .OR. .NOT. (also !), parentheses.
// A text outside the language does not parse (nullopt), nor does one nested
// or chained too deep to evaluate safely (long .AND./.OR. chains are fine). At evaluation a name
// the binder does not know, or operands of kinds that do not go together,
// make the result nil, which a filter takes as "hidden".
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "classlib/core/value.h"

namespace tarvo::classlib {

class FilterExpression {
public:
    using Binder = std::function<std::optional<Value>(std::string_view name)>;

    static std::optional<FilterExpression> parse(std::string_view text);
    Value evaluate(const Binder& binder) const;

    struct Node;

private:
    std::shared_ptr<const Node> root_;
};

}  // namespace tarvo::classlib
