#pragma once
// Wildcard seek on a table's controlling order: "*" is any run of
// characters (also none), "?" exactly one; there is no escape character.
// WILDSEEK jumps with the index to the pattern's literal beginning and steps
// through the following keys until one matches, so only the keys that share
// that beginning are read. Keys are compared as the index stores them,
// blank-padded: "SM?TH" does not match "SMITH   ", "SM?TH*" does.
// The table layer has no clients, so nothing is notified.
#include <string_view>

#include "classlib/core/value.h"

namespace tarvo::dbf {
class Table;
}

namespace tarvo::classlib {

// 1-based position of the first "*" or "?", 0 when there is none.
int WILDPOS(std::string_view pattern);
bool WILDMATCH(std::string_view text, std::string_view pattern);
// True when the table now stands on a record whose key matches. A value that
// is not a text, or a text without wildcards, is an ordinary (prefix) seek.
// A step to the next key that fails before the end ends the search (false).
bool WILDSEEK(dbf::Table& table, const Value& value);

}  // namespace tarvo::classlib
