// ARRAYSERVER: construction, field access, editing and notifications.
#include "classlib/core/array_server.h"

#include <cctype>

namespace tarvo::classlib {

namespace {
// One flag for the whole process; each constructor copies it, so a later change leaves existing
// servers alone.
bool& globalHide() {
    static bool on = false;
    return on;
}
}  // namespace

bool globalSetDeleted() { return globalHide(); }
void setGlobalSetDeleted(bool on) { globalHide() = on; }

// Null lists become new empty ones; defaults_ is the template row for APPEND. With no rows the
// pointer stays 1 and both flags keep their initial true.
ARRAYSERVER::ARRAYSERVER(ListRef structure, ListRef rows)
    : structure_(structure ? std::move(structure) : std::make_shared<ValueList>()),
      rows_(rows ? std::move(rows) : std::make_shared<ValueList>()) {
    for (int p = 1; p <= int(structure_->size()); ++p) {
        Descriptor d = descriptor(p);
        fields_.emplace_back(d.name, FieldSpec(d.name, std::string(1, d.type), d.length, d.decimals));
    }
    for (int p = 1; p <= FCOUNT(); ++p) defaults_.push_back(DEFAULTVALUE(p));
    count_ = std::uint32_t(rows_->size());
    recno_ = 1;
    if (count_ > 0) {
        loadCopy();
        eof_ = bof_ = false;
    }
    deleted_.assign(count_, false);
    setLabel("ARRAYSERVER", "ArrayServer");
    hideDeleted_ = globalSetDeleted();
}

ARRAYSERVER::Descriptor ARRAYSERVER::descriptor(int position) const {
    Descriptor d;
    // A missing or short entry leaves the blank defaults. Example: {"qty", "n", 5, 0} gives name
    // qty, type N, length 5.
    if (position < 1 || position > int(structure_->size())) return d;
    const Value& v = (*structure_)[size_t(position - 1)];
    if (!v.isList()) return d;
    const ValueList& items = v.items();
    if (items.size() > 0) d.name = items[0].text();
    if (items.size() > 1 && !items[1].text().empty())
        d.type = char(std::toupper(static_cast<unsigned char>(items[1].text()[0])));
    if (items.size() > 2) d.length = int(items[2].number());
    if (items.size() > 3) d.decimals = int(items[3].number());
    return d;
}

int ARRAYSERVER::FIELDPOS(const Value& field) const {
    if (field.isNumber()) {
        // A number must lie in 1..FCOUNT and is truncated, so 2.7 names field 2; a symbol or text
        // must match a field name; no match gives 0.
        double n = field.number();
        return n >= 1 && n <= FCOUNT() ? int(n) : 0;
    }
    for (int p = 1; p <= FCOUNT(); ++p) {
        const DataField& f = fields_[size_t(p - 1)];
        if (field.isSymbol() && f.NAMESYM() == field.sym()) return p;
        if (field.isText() && f.NAME() == field.text()) return p;
    }
    return 0;
}

// The caller owns the rows and may store one shorter than the structure,
// or no list at all: a field the current row lacks reads as the field's
// default and takes no value.
bool ARRAYSERVER::currentHolds(int position) const {
    return position != 0 && !eof_ && current_ && size_t(position) <= current_->size();
}

Value ARRAYSERVER::FIELDGET(const Value& field) const {
    int p = FIELDPOS(field);
    if (currentHolds(p)) return (*current_)[size_t(p - 1)];
    // A missing field gives its default; an unknown one gives 0, which DEFAULTVALUE reads as
    // position 0 and answers with nil.
    return DEFAULTVALUE(p);
}

Value ARRAYSERVER::FIELDGETFORMATTED(const Value& field) const {
    int p = FIELDPOS(field);
    if (currentHolds(p)) return Value(DATAFIELD(p)->FIELDSPEC().TRANSFORM((*current_)[size_t(p - 1)]));
    return DEFAULTVALUE(p);
}

Value ARRAYSERVER::FIELDPUT(const Value& field, const Value& value) {
    int p = FIELDPOS(field);
    // The value goes into the current row only after FIELDVALIDATE accepts it; a refused or
    // impossible write returns the default of the field, not the value.
    if (currentHolds(p) && FIELDVALIDATE(p, value)) {
        (*current_)[size_t(p - 1)] = value;
        NOTIFY(NOTIFYFIELDCHANGE, Value(DATAFIELD(p)->NAMESYM()));
        return value;
    }
    return DEFAULTVALUE(p);
}

std::string ARRAYSERVER::FIELDNAME(const Value& field) const {
    int p = FIELDPOS(field);
    return p ? DATAFIELD(p)->NAME() : std::string();
}

int ARRAYSERVER::FIELDLEN(const Value& field) const {
    int p = FIELDPOS(field);
    return p ? DATAFIELD(p)->FIELDSPEC().LENGTH() : 0;
}

Value ARRAYSERVER::DEFAULTVALUE(const Value& field) const {
    int p = FIELDPOS(field);
    if (p == 0) return {};
    const std::string& t = DATAFIELD(p)->FIELDSPEC().VALTYPE();
    // Unlike EMPTYROW, a character default is an empty text, not blanks of the field's length.
    switch (t.empty() ? ' ' : t[0]) {
    case 'C':
    case 'M': return Value(std::string());
    case 'N': return Value(0);
    case 'D': return Value(Date{});
    case 'L': return Value(false);
    default: return {};
    }
}

ListRef ARRAYSERVER::EMPTYROW() const {
    auto row = std::make_shared<ValueList>();
    for (int p = 1; p <= int(structure_->size()); ++p) {
        Descriptor d = descriptor(p);
        switch (d.type) {
        // Example: a C field of length 3 starts as three blanks; a negative length gives an empty
        // text.
        case 'C': row->emplace_back(std::string(size_t(std::max(d.length, 0)), ' ')); break;
        case 'M': row->emplace_back(std::string()); break;
        case 'N': row->emplace_back(0); break;
        case 'D': row->emplace_back(Date{}); break;
        case 'L': row->emplace_back(false); break;
        default: row->emplace_back(); break;
        }
    }
    return row;
}

bool ARRAYSERVER::askToMove() {
    Value answer = NOTIFY(NOTIFYINTENTTOMOVE);
    return !answer.isLogical() || answer.logical();
}

void ARRAYSERVER::writeBack() {
    // Edits to a loaded copy reach the list only here; the list slot gets the current row itself.
    if (eof_ || !current_ || recno_ < 1 || recno_ > rows_->size()) return;
    (*rows_)[recno_ - 1] = Value(current_);
}

void ARRAYSERVER::loadCopy() {
    if (recno_ < 1 || recno_ > rows_->size()) return;
    // An item the caller stored that is no row gives no current row, so
    // nothing is written back over it.
    const ListRef& stored = (*rows_)[recno_ - 1].listRef();
    current_ = stored ? copyList(stored) : nullptr;
}

bool ARRAYSERVER::APPEND() {
    if (!askToMove()) return false;
    if (count_ >= kMaxRows) return false;
    // The old row is written back before current_ is replaced, or its edits would be lost;
    // deleted_ grows with rows_ so the two stay parallel.
    writeBack();
    current_ = std::make_shared<ValueList>(defaults_);
    rows_->push_back(Value(current_));
    deleted_.push_back(false);
    ++count_;
    recno_ = count_;
    eof_ = bof_ = false;
    NOTIFY(NOTIFYAPPEND);
    return true;
}

bool ARRAYSERVER::DELETE() {
    // Only marks the row; true is returned even at the end position, where nothing is marked.
    if (!eof_ && recno_ >= 1 && recno_ <= deleted_.size()) {
        deleted_[recno_ - 1] = true;
        NOTIFY(NOTIFYDELETE);
    }
    return true;
}

bool ARRAYSERVER::RECALL() {
    if (!eof_ && recno_ >= 1 && recno_ <= deleted_.size()) deleted_[recno_ - 1] = false;
    return true;
}

bool ARRAYSERVER::RECALLALL() {
    deleted_.assign(deleted_.size(), false);
    return true;
}

bool ARRAYSERVER::PACK() {
    // Removes the current row whatever its mark: that is the class's own
    // semantics, which callers rely on.
    if (eof_ || recno_ < 1 || recno_ > rows_->size()) return true;
    rows_->erase(rows_->begin() + (recno_ - 1));
    if (recno_ <= deleted_.size()) deleted_.erase(deleted_.begin() + (recno_ - 1));
    // Example: three rows, pointer on 3: two remain and the pointer moves to 2; an emptied list
    // leaves pointer 0 with both flags set. Otherwise the pointer names the row that followed.
    if (recno_ > rows_->size()) {
        count_ = std::uint32_t(rows_->size());
        recno_ = count_;
        eof_ = bof_ = count_ == 0;
    } else {
        --count_;
        eof_ = bof_ = false;
    }
    // When rows remain, REFRESH makes the row now under the pointer current and reports a record
    // change before the file change.
    REFRESH();
    NOTIFY(NOTIFYFILECHANGE);
    return true;
}

bool ARRAYSERVER::COMMIT() {
    writeBack();
    return true;
}

bool ARRAYSERVER::CLOSE() {
    COMMIT();
    NOTIFY(NOTIFYCLOSE);
    return true;
}

bool ARRAYSERVER::REFRESH() {
    if (!eof_ && recno_ >= 1 && recno_ <= rows_->size()) {
        current_ = (*rows_)[recno_ - 1].listRef();
        NOTIFY(NOTIFYRECORDCHANGE);
    }
    return true;
}

Value ARRAYSERVER::NOTIFY(int code, const Value& description) {
    Value result;
    if (suspended_ == 0) result = DataServer::NOTIFY(code, description);
    // A nil or non-logical answer, including the nil of a suspended server, becomes true, so only
    // an explicit false from a client refuses a move.
    if (code == NOTIFYINTENTTOMOVE && !result.isLogical()) result = true;
    return result;
}

ARRAYSERVER& ARRAYSERVER::SUSPENDNOTIFICATION() {
    // Calls nest: each SUSPENDNOTIFICATION needs its own RESETNOTIFICATION before clients hear
    // again.
    ++suspended_;
    return *this;
}

ARRAYSERVER& ARRAYSERVER::RESETNOTIFICATION() {
    --suspended_;
    return *this;
}

bool ARRAYSERVER::DELETED() const {
    if (eof_ || recno_ < 1 || recno_ > deleted_.size()) return false;
    return deleted_[recno_ - 1];
}

std::uint32_t ARRAYSERVER::setRECNO(std::uint32_t n) {
    // Returns the pointer as GOTO left it rather than n itself.
    GOTO(n);
    return recno_;
}

}  // namespace tarvo::classlib
