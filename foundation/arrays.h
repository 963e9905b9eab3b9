#pragma once
// Array helpers over the program's lists.
//
// Section lists of the problem model are rows of 1254 text cells
// (std::vector<std::vector<std::string>>), matrices are lists of lists, and
// the solver works on std::vector<double>. Positions count from 1 and 0 means
// "not found"; no helper changes its argument.
#include <algorithm>
#include <concepts>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace tarvo {

template <class T>
struct is_std_vector : std::false_type {};
template <class T, class A>
struct is_std_vector<std::vector<T, A>> : std::true_type {};
template <class T>
inline constexpr bool is_std_vector_v = is_std_vector<std::remove_cvref_t<T>>::value;

// Position of the first largest element; 0 for an empty list. Among equal
// largest elements the first wins.
template <class T>
int AMAX(const std::vector<T>& list) {
    if (list.empty()) return 0;
    std::size_t pos = 0;
    for (std::size_t i = 1; i < list.size(); ++i)
        if (list[pos] < list[i]) pos = i;
    return static_cast<int>(pos) + 1;
}

// Position of the first smallest element; 0 for an empty list.
template <class T>
int AMIN(const std::vector<T>& list) {
    if (list.empty()) return 0;
    std::size_t pos = 0;
    for (std::size_t i = 1; i < list.size(); ++i)
        if (list[i] < list[pos]) pos = i;
    return static_cast<int>(pos) + 1;
}

// Dimensions of a nested list: its length, then the length of its first
// element, and so on while the first element is itself a list. Only the first
// element of each level is looked at: 5 rows of 12 cells give {5, 12}, a flat
// list of 7 gives {7}, {{}} gives {1, 0}, an empty list gives {}.
template <class T>
std::vector<int> ADIMENS(const std::vector<T>& list) {
    std::vector<int> dims;
    if (list.empty()) return dims;
    dims.push_back(static_cast<int>(list.size()));
    if constexpr (is_std_vector_v<T>) {
        const auto inner = ADIMENS(list.front());
        // An empty first element still counts as a level of length 0.
        if (inner.empty())
            dims.push_back(0);
        else
            dims.insert(dims.end(), inner.begin(), inner.end());
    }
    return dims;
}

// An absent list has no dimensions.
template <class T>
std::vector<int> ADIMENS(const std::optional<std::vector<T>>& list) {
    return list ? ADIMENS(*list) : std::vector<int>{};
}

// The same list of lengths as ADIMENS.
template <class T>
std::vector<int> ADIMENS_OLD(const std::vector<T>& list) {
    return ADIMENS(list);
}

// A copy of the list without element n (1-based). A position outside the
// list removes nothing: the copy is returned whole.
template <class T>
std::vector<T> AKILL(const std::vector<T>& list, int n) {
    std::vector<T> copy(list);
    if (n >= 1 && static_cast<std::size_t>(n) <= copy.size()) copy.erase(copy.begin() + (n - 1));
    return copy;
}

// Deep copies: every nested list of the result is a new list. (A vector copy
// already copies its elements; the two names stay for the callers.)
template <class T>
std::vector<T> ACLONEEX(const std::vector<T>& list) {
    return std::vector<T>(list);
}

template <class T>
std::vector<T> ACLONEEX2(const std::vector<T>& list) {
    return std::vector<T>(list);
}

// ---- Searches -------------------------------------------------------------
//
// ASCAN compares texts by prefix: an element matches when it begins with the
// searched text (so an empty search text matches every element); the
// comparison is case-sensitive. ASCANEXACT compares texts whole. Numbers
// compare by value in both. Each search looks at `count` elements from the
// 1-based position `start` (count < 0: to the end) and returns the 1-based
// position of the first match, 0 when there is none.

namespace detail {

inline bool textBeginsWith(std::string_view element, std::string_view value) {
    return element.substr(0, value.size()) == value;
}

// The 0-based half-open index range [first, last) of a search.
inline std::pair<std::size_t, std::size_t> searchRange(std::size_t size, int start, int count) {
    if (start < 1) start = 1;
    const std::size_t first = static_cast<std::size_t>(start - 1);
    if (first >= size || count == 0) return {0, 0};
    std::size_t last = size;
    if (count > 0) last = std::min(size, first + static_cast<std::size_t>(count));
    return {first, last};
}

template <class T, class Pred>
int scan(const std::vector<T>& list, Pred pred, int start, int count) {
    const auto [first, last] = searchRange(list.size(), start, count);
    for (std::size_t i = first; i < last; ++i)
        if (pred(list[i])) return static_cast<int>(i) + 1;
    return 0;
}

}  // namespace detail

// Texts.
inline int ASCAN(const std::vector<std::string>& list, std::string_view value, int start = 1, int count = -1) {
    return detail::scan(
        list, [value](const std::string& e) { return detail::textBeginsWith(e, value); }, start, count);
}
inline int ASCANEXACT(const std::vector<std::string>& list, std::string_view value, int start = 1,
                      int count = -1) {
    return detail::scan(list, [value](const std::string& e) { return e == value; }, start, count);
}

// Numbers.
inline int ASCAN(const std::vector<double>& list, double value, int start = 1, int count = -1) {
    return detail::scan(list, [value](double e) { return e == value; }, start, count);
}
inline int ASCANEXACT(const std::vector<double>& list, double value, int start = 1, int count = -1) {
    return ASCAN(list, value, start, count);
}

// Other numbers (whole numbers, flags).
template <class T>
    requires(std::is_arithmetic_v<T> && !std::is_same_v<T, double>)
int ASCAN(const std::vector<T>& list, std::type_identity_t<T> value, int start = 1, int count = -1) {
    return detail::scan(list, [value](T e) { return e == value; }, start, count);
}
template <class T>
    requires(std::is_arithmetic_v<T> && !std::is_same_v<T, double>)
int ASCANEXACT(const std::vector<T>& list, std::type_identity_t<T> value, int start = 1, int count = -1) {
    return ASCAN(list, value, start, count);
}

// Rows of texts: compares cell `column` (1-based) of each row; a row without
// that cell does not match.
inline int ASCAN(const std::vector<std::vector<std::string>>& rows, int column, std::string_view value,
                 int start = 1, int count = -1) {
    const auto c = static_cast<std::size_t>(column);
    return detail::scan(
        rows,
        [c, value](const std::vector<std::string>& row) {
            return c >= 1 && c <= row.size() && detail::textBeginsWith(row[c - 1], value);
        },
        start, count);
}
inline int ASCANEXACT(const std::vector<std::vector<std::string>>& rows, int column, std::string_view value,
                      int start = 1, int count = -1) {
    const auto c = static_cast<std::size_t>(column);
    return detail::scan(
        rows,
        [c, value](const std::vector<std::string>& row) { return c >= 1 && c <= row.size() && row[c - 1] == value; },
        start, count);
}

// Any list with a test: the first element for which pred(element) holds
// (for example the first blank price or the first ingredient out of stock).
template <class T, class Pred>
    requires std::predicate<const Pred&, const T&>
int ASCAN(const std::vector<T>& list, const Pred& pred, int start = 1, int count = -1) {
    return detail::scan(list, [&pred](const T& e) { return pred(e); }, start, count);
}

}  // namespace tarvo
