/*
 * Matches index keys against '*' and '?' patterns and drives a table to the first matching key.
 * WILDPOS finds where the literal prefix ends. WILDSEEK seeks to that prefix and steps forward,
 * testing each key with WILDMATCH. The walk stops once keys no longer share the prefix, since the
 * order keeps such keys together.
 */
#include "classlib/core/wild_seek.h"

#include <cstdio>

#include "platform/dbf/table.h"

namespace tarvo::classlib {

int WILDPOS(std::string_view pattern) {
    const size_t at = pattern.find_first_of("*?");
    return at == std::string_view::npos ? 0 : int(at) + 1;
}

bool WILDMATCH(std::string_view text, std::string_view pattern) {
    const size_t k = pattern.find_first_of("*?");
    if (k == std::string_view::npos) return text == pattern;
    if (text.size() < k || text.substr(0, k) != pattern.substr(0, k)) return false;
    // Example: "SM?TH*" against "SMITH   ": the prefix "SM" matches, '?' takes 'I', and "TH   "
    // matches "TH*" because the trailing star accepts the blanks.
    if (pattern[k] == '?') return text.size() > k && WILDMATCH(text.substr(k + 1), pattern.substr(k + 1));
    size_t rest = k;
    while (rest < pattern.size() && pattern[rest] == '*') ++rest;
    if (rest == pattern.size()) return true;
    const std::string_view r = pattern.substr(rest);
    for (size_t j = k; j <= text.size(); ++j)
        if (WILDMATCH(text.substr(j), r)) return true;
    return false;
}

namespace {
// The text an ordinary seek takes for a value (see Table::seek).
std::string seekText(const Value& v) {
    char buf[64];
    switch (v.kind()) {
    case Value::Kind::Text: return v.text();
    case Value::Kind::Whole: std::snprintf(buf, sizeof buf, "%.0f", v.number()); return buf;
    case Value::Kind::Decimal: std::snprintf(buf, sizeof buf, "%.15g", v.number()); return buf;
    case Value::Kind::DateValue: return dateToDigits(v.date());
    case Value::Kind::Logical: return v.logical() ? "T" : "F";
    default: return {};
    }
}
}  // namespace

bool WILDSEEK(dbf::Table& table, const Value& value) {
    const int n = value.isText() ? WILDPOS(value.text()) : 0;
    if (n == 0) return table.seek(seekText(value));
    const std::string& pattern = value.text();
    const std::string prefix = pattern.substr(0, size_t(n - 1));
    // A pattern that starts with a wildcard has no literal prefix, so the walk starts at the first
    // key and every key passes the prefix test.
    const bool positioned = n == 1 ? table.goTop() : table.seek(prefix);
    if (!positioned) return false;
    std::string key = table.ORDERKEYVAL();
    bool match = !table.eof() && WILDMATCH(key, pattern);
    while (!table.eof() && !match && key.compare(0, prefix.size(), prefix) == 0) {
        if (!table.skip(1)) return false;  // a failed step would test the same key forever
        if (table.eof()) break;
        key = table.ORDERKEYVAL();
        match = WILDMATCH(key, pattern);
    }
    return match && !table.eof();
}

}  // namespace tarvo::classlib
