// ARRAYSERVER: positioning over hidden rows, the filter, seek and sort.
#include <algorithm>
#include <climits>
#include <numeric>

#include "classlib/core/array_server.h"
#include "classlib/core/filter_expression.h"

namespace tarvo::classlib {

// A row outside 1..count_ is never hidden. A row inside is hidden when deleted rows are hidden and
// it is marked, or when the filter block's answer is not a true logical. When the filter runs,
// recno_ is left at n, so a caller testing another row finds the position moved.
bool ARRAYSERVER::isHidden(std::uint32_t n) {
    if (n < 1 || n > count_) return false;
    // deleted_ may hold fewer marks than there are rows; a row past its end counts as unmarked.
    if (hideDeleted_ && n <= deleted_.size() && deleted_[n - 1]) return true;
    if (!filterActive_) return false;
    // The block reads the row under test through RECNO, which names it now.
    recno_ = n;
    // The filter block is called with the server and the row list; a false answer hides the row.
    const Value args[] = {Value(ServerRef{this}), Value(rows_)};
    Value ok = filterBlock_.call(args);
    return !ok.logical();
}

// One forward step past hidden rows, run between the suspend and reset calls so the filter block
// runs inside that pair.
void ARRAYSERVER::stepForwardToVisible() {
    SUSPENDNOTIFICATION();
    GOFORWARD(1);
    RESETNOTIFICATION();
}

// Puts the pointer on row 1, or on the first visible row after it. When no visible row remains,
// GOFORWARD leaves recno_ at count_+1 with eof_ set: with count_=3 and all three rows hidden,
// recno_ ends at 4.
void ARRAYSERVER::toFirstVisible() {
    recno_ = 1;
    eof_ = bof_ = false;
    if (isHidden(1)) stepForwardToVisible();
}

// Each step moves at least one row and then past every hidden row. Passing count_ pins recno_ at
// count_+1, sets eof_ and drops the remaining steps. With count_=5, recno_=2, row 3 hidden and
// count 1, recno_ ends at 4. bof_ is not cleared and no row is loaded here.
ARRAYSERVER& ARRAYSERVER::GOFORWARD(long count) {
    for (long i = 0; i < count; ++i) {
        ++recno_;
        while (recno_ <= count_ && isHidden(recno_)) ++recno_;
        if (recno_ > count_) {
            recno_ = count_ + 1;
            eof_ = true;
            break;
        }
    }
    return *this;
}

// start is kept so that running into the top can return to where the move began.
ARRAYSERVER& ARRAYSERVER::GOBACKWARD(long count) {
    const std::uint32_t start = recno_;
    // LONG_MIN has no positive counterpart; so many steps reach the top anyway.
    const long steps = count == LONG_MIN ? LONG_MAX : count < 0 ? -count : count;
    // With nothing hidden the move is plain arithmetic: recno_=5 and 7 steps give p=-2, so the
    // pointer lands on row 1 with bof_ set.
    if (!(hideDeleted_ || filterActive_)) {
        long p = long(recno_) - steps;
        if (p <= 0) {
            p = 1;
            bof_ = true;
        }
        recno_ = std::uint32_t(p);
        return *this;
    }
    SUSPENDNOTIFICATION();
    // Each step walks down past hidden rows; reaching 0 means no visible row lies above.
    for (long i = 0; i < steps; ++i) {
        --recno_;
        while (recno_ != 0 && isHidden(recno_)) --recno_;
        // At the top the pointer goes back to start if that row is visible, forward to the next
        // visible row if start is hidden, or past the end. bof_ is set in each case: with start=4
        // and rows 1 to 3 hidden, recno_ returns to 4 with bof_.
        if (recno_ == 0) {
            recno_ = start;
            // A start already past the last row keeps recno_ there with eof_.
            if (start > count_) {
                eof_ = true;
            } else if (!isHidden(start)) {
                recno_ = start;
            } else if (start < count_) {
                recno_ = start;
                GOFORWARD(1);
            } else {
                recno_ = count_ + 1;
                eof_ = true;
            }
            bof_ = true;
            break;
        }
    }
    RESETNOTIFICATION();
    return *this;
}

// An empty table or a refused move returns true without moving. writeBack runs while recno_ still
// names the old row.
bool ARRAYSERVER::GOTOP() {
    if (count_ == 0 || !askToMove()) return true;
    writeBack();
    SUSPENDNOTIFICATION();
    toFirstVisible();
    RESETNOTIFICATION();
    // No row is loaded when every row is hidden.
    if (!eof_) loadCopy();
    NOTIFY(NOTIFYGOTOP);
    return true;
}

// Starts on the last row. When that row is hidden, GOBACKWARD(-1) takes one step up to the nearest
// visible row. With no visible row at all, it ends at count_+1 with eof_ and bof_ set.
bool ARRAYSERVER::GOBOTTOM() {
    if (count_ == 0 || !askToMove()) return true;
    writeBack();
    SUSPENDNOTIFICATION();
    recno_ = count_;
    eof_ = bof_ = false;
    if (isHidden(count_)) {
        recno_ = count_;
        GOBACKWARD(-1);
    }
    RESETNOTIFICATION();
    if (!eof_) loadCopy();
    NOTIFY(NOTIFYGOBOTTOM);
    return true;
}

// n=0 lands on row 1 with bof_ set. An n past count_ lands at count_+1 with eof_ and loads no row.
// Otherwise row n is loaded as it is, and hidden rows are not skipped here.
bool ARRAYSERVER::GOTO(std::uint32_t n) {
    if (count_ == 0 || !askToMove()) return true;
    writeBack();
    recno_ = n;
    if (n == 0) {
        recno_ = 1;
        bof_ = true;
        loadCopy();
    } else if (n > count_) {
        recno_ = count_ + 1;
        eof_ = true;
    } else {
        loadCopy();
        eof_ = bof_ = false;
    }
    NOTIFY(NOTIFYRECORDCHANGE);
    return true;
}

bool ARRAYSERVER::SKIP(long count) {
    if (count_ > 0 && askToMove()) {
        writeBack();
        // Both flags clear first, so only this move can set them.
        eof_ = bof_ = false;
        if (count == 0) REFRESH();
        else if (count > 0) GOFORWARD(count);
        else GOBACKWARD(count);
    }
    // A refused or empty SKIP still reloads the row and tells the clients:
    // callers rely on the reload dropping pending changes.
    if (!eof_) loadCopy();
    NOTIFY(NOTIFYRECORDCHANGE);
    return true;
}

// A non-logical argument only reports the setting. Otherwise the setting changes even when GOTOP
// refuses or the table is empty, and the new setting is returned.
bool ARRAYSERVER::SETDELETED(const Value& on) {
    if (!on.isLogical()) return hideDeleted_;
    hideDeleted_ = on.logical();
    GOTOP();
    NOTIFY(NOTIFYFILECHANGE);
    return hideDeleted_;
}

bool ARRAYSERVER::SETFILTER(const Value& block, const std::string& text) {
    // An empty table or a refused move keeps the old filter and reports whether one is active.
    if (count_ == 0 || !askToMove()) return filterActive_;
    SUSPENDNOTIFICATION();
    writeBack();
    filterBlock_ = block;
    filterText_ = text;
    filterActive_ = true;
    toFirstVisible();
    if (!eof_) loadCopy();
    RESETNOTIFICATION();
    NOTIFY(NOTIFYGOTOP);
    return filterActive_;
}

bool ARRAYSERVER::CLEARFILTER() {
    // Returns true once no filter is active; a refusal reports the current state.
    if (count_ == 0 || !askToMove()) return !filterActive_;
    SUSPENDNOTIFICATION();
    writeBack();
    filterBlock_ = Value();
    filterText_.clear();
    filterActive_ = false;
    toFirstVisible();
    if (!eof_) loadCopy();
    RESETNOTIFICATION();
    NOTIFY(NOTIFYGOTOP);
    return !filterActive_;
}

// A block is used as it is, with empty text. A text is parsed into a FilterExpression. Other kinds
// of value, or text that does not parse, return false and leave the filter unchanged.
bool ARRAYSERVER::setFILTER(const Value& filter) {
    if (filter.isBlock()) return SETFILTER(filter, {});
    if (!filter.isText()) return false;
    std::optional<FilterExpression> expr = FilterExpression::parse(filter.text());
    if (!expr) return false;
    // The field names are bound to the row that RECNO names while the
    // block runs, as the filter contract says.
    auto shared = std::make_shared<FilterExpression>(std::move(*expr));
    Value block = Value::block([this, shared](std::span<const Value>) -> Value {
        // recno_ is read at call time; isHidden sets it to the row under test before calling the
        // block.
        const std::uint32_t n = recno_;
        // A row that is missing or is not a list fails the filter.
        if (n < 1 || n > rows_->size() || !(*rows_)[n - 1].isList()) return Value(false);
        const ValueList& row = (*rows_)[n - 1].items();
        return shared->evaluate([&](std::string_view name) -> std::optional<Value> {
            const int p = FIELDPOS(Value::symbol(name));
            // FIELDPOS gives 0 for an unknown name; that, or a field beyond this row's length,
            // leaves the name unbound.
            if (p == 0 || size_t(p) > row.size()) return std::nullopt;
            return row[size_t(p - 1)];
        });
    });
    return SETFILTER(block, filter.text());
}

// Searches linearly from row 1 for the first match. A block key is called with the row; any other
// key is compared with the row's first item. Returns true when the pointer lands on a row.
bool ARRAYSERVER::SEEK(const Value& key) {
    if (count_ == 0 || !askToMove()) return !eof_;
    writeBack();
    std::uint32_t found = 0;
    // The caller may have shortened its row list since the server counted
    // it, and a key block may shorten it while it runs: the list's own
    // length bounds every step.
    for (std::uint32_t n = 1; n <= count_ && n <= rows_->size() && found == 0; ++n) {
        // The row is copied, so a key block that shortens the list cannot leave it dangling.
        const Value row = (*rows_)[n - 1];
        bool match;
        if (key.isBlock()) {
            const Value args[] = {row};
            match = key.call(args).logical();
        } else {
            match = row.isList() && !row.items().empty() && equals(row.items()[0], key);
        }
        if (match) found = n;
    }
    if (found == 0) {
        recno_ = count_ + 1;
        eof_ = true;
    } else {
        // A hidden match moves forward to the next visible row: with a match at 3, row 3 hidden
        // and row 4 visible, the pointer lands on 4.
        recno_ = found;
        while (recno_ <= count_ && isHidden(recno_)) ++recno_;
        if (recno_ > count_) {
            recno_ = count_ + 1;
            eof_ = true;
        } else {
            loadCopy();
            eof_ = bof_ = false;
        }
    }
    NOTIFY(NOTIFYRECORDCHANGE);
    return !eof_;
}

bool ARRAYSERVER::SORT(const Value& field) {
    if (count_ == 0 || !askToMove()) return true;
    const int p = FIELDPOS(field);
    // A field that FIELDPOS does not know leaves the order unchanged.
    if (p == 0) return true;
    SUSPENDNOTIFICATION();
    writeBack();
    // Sort positions, then rebuild both lists, so each mark moves with its row.
    std::vector<size_t> order(rows_->size());
    // order holds positions 0..size-1, and these are what gets sorted.
    std::iota(order.begin(), order.end(), size_t(0));
    auto item = [&](size_t i) -> const Value& {
        // Rows too short for the field, or not lists, sort as nil.
        static const Value nil;
        const Value& row = (*rows_)[i];
        return row.isList() && row.items().size() >= size_t(p) ? row.items()[size_t(p - 1)] : nil;
    };
    // A stable sort keeps rows with equal keys in their previous order.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return lessThan(item(a), item(b)); });
    ValueList rows;
    std::vector<bool> marks;
    for (size_t i : order) {
        rows.push_back((*rows_)[i]);
        // Missing marks become false, so deleted_ ends with one mark per row.
        marks.push_back(i < deleted_.size() && deleted_[i]);
    }
    *rows_ = std::move(rows);
    deleted_ = std::move(marks);
    toFirstVisible();
    if (!eof_) loadCopy();
    RESETNOTIFICATION();
    NOTIFY(NOTIFYGOTOP);
    return true;
}

}  // namespace tarvo::classlib
