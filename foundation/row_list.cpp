/*
 * Keeps each row's code field equal to its 1-based position while rows are inserted, removed or
 * moved, and can apply the same change to a companion list. Each change first checks the position
 * against both the list and the companion, so either both lists change or neither does. It then
 * renumbers only from the first row whose position changed.
 */
#include "foundation/row_list.h"

#include <string>

namespace tarvo {
namespace {

bool isBlank(const std::string& s) { return s.find_first_not_of(' ') == std::string::npos; }

std::string codeText(int n, int width) {
    std::string s = std::to_string(n);
    // Shorter codes are padded on the left to codeWidth. A code longer than the width is kept
    // whole, for example 1000 at width 3.
    if (static_cast<int>(s.size()) < width) s.insert(0, static_cast<std::size_t>(width) - s.size(), ' ');
    return s;
}

int size(const RowList& l) { return static_cast<int>(l.rows.size()); }

}  // namespace

void renumber(RowList& list, int from) {
    for (int i = from < 1 ? 1 : from; i <= size(list); ++i) {
        auto& row = list.rows[static_cast<std::size_t>(i - 1)];
        // A row too short to hold the code field, or a codeField below 1, is left as it is.
        if (list.codeField >= 1 && list.codeField <= static_cast<int>(row.size()))
            row[static_cast<std::size_t>(list.codeField - 1)] = codeText(i, list.codeWidth);
    }
}

bool insertBlankRow(RowList& list, int p, RowList* companion) {
    if (p < 1 || p > size(list) + 1) return false;
    if (companion && (p > size(*companion) + 1)) return false;
    list.rows.insert(list.rows.begin() + (p - 1), list.blank);
    renumber(list, p);
    if (companion) insertBlankRow(*companion, p);
    return true;
}

bool removeRow(RowList& list, int p, RowList* companion) {
    if (p < 1 || p > size(list)) return false;
    if (companion && p > size(*companion)) return false;
    list.rows.erase(list.rows.begin() + (p - 1));
    renumber(list, p);
    if (companion) removeRow(*companion, p);
    return true;
}

int moveRow(RowList& list, int s, int t, RowList* companion) {
    if (s < 1 || s > size(list) || t < 1 || t > size(list) || s == t) return 0;
    if (companion && (s > size(*companion) || t > size(*companion))) return 0;
    // Erasing row s first shifts every later row up by one, so a move downwards lands one row
    // above t. In six rows, s = 2 and t = 5 puts the row at 4, and rows 2 to 4 get new codes.
    const int landing = t > s ? t - 1 : t;
    auto row = std::move(list.rows[static_cast<std::size_t>(s - 1)]);
    list.rows.erase(list.rows.begin() + (s - 1));
    list.rows.insert(list.rows.begin() + (landing - 1), std::move(row));
    renumber(list, s < landing ? s : landing);
    if (companion) moveRow(*companion, s, t);
    return landing;
}

int firstBlankRow(const RowList& list, int field) {
    for (int i = 1; i <= size(list); ++i) {
        const auto& row = list.rows[static_cast<std::size_t>(i - 1)];
        // A field position outside the row, including one below 1, counts as blank, so such a call
        // returns 1 for any list that has rows.
        if (field < 1 || field > static_cast<int>(row.size()) || isBlank(row[static_cast<std::size_t>(field - 1)]))
            return i;
    }
    return 0;
}

int removeBlankRows(RowList& list, int field, RowList* companion) {
    int removed = 0;
    // The search starts again from the top after each removal, so positions stay right as rows
    // shift up. A companion too short for a removal stops the loop.
    for (int p = firstBlankRow(list, field); p > 0; p = firstBlankRow(list, field)) {
        if (!removeRow(list, p, companion)) break;
        ++removed;
    }
    return removed;
}

}  // namespace tarvo
