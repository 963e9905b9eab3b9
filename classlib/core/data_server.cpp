/*
 * Gives field specs a text form and a type check by type letter, and gives data fields a name
 * symbol upper-cased from their name. It also keeps the server's client list and runs notification
 * rounds. NOTIFY walks a snapshot of the registered clients and merges their answers. DATAFIELD
 * maps 1-based positions to fields_, which FIELDVALIDATE uses to check a value against that
 * field's spec.
 */
#include "classlib/core/data_server.h"

#include <algorithm>

#include "platform/text/upper.h"

namespace tarvo::classlib {

FieldSpec::FieldSpec(std::string name, std::string type, int length, int decimals)
    : name_(std::move(name)), type_(std::move(type)), length_(length), decimals_(decimals) {}

std::string FieldSpec::TRANSFORM(const Value& v) const {
    switch (v.kind()) {
    case Value::Kind::Text: return v.text();
    case Value::Kind::Whole:
    // A spec with no length formats numbers in width 10: length 0 with decimals 2 calls
    // numberToText(v, 10, 2).
    case Value::Kind::Decimal: return numberToText(v.number(), length_ > 0 ? length_ : 10, decimals_);
    case Value::Kind::DateValue: return dateToText(v.date());
    case Value::Kind::Logical: return v.logical() ? "T" : "F";
    default: return {};
    }
}

bool FieldSpec::validate(const Value& v) const {
    // Only the first letter counts, in either case, so "numeric" reads as N. An empty type becomes
    // a space and accepts any value.
    char t = type_.empty() ? ' ' : char(std::toupper(static_cast<unsigned char>(type_[0])));
    switch (t) {
    case 'C':
    case 'M': return v.isText();
    case 'N': return v.isNumber();
    case 'D': return v.isDate();
    case 'L': return v.isLogical();
    default: return true;
    }
}

DataField::DataField(std::string name, FieldSpec spec)
    : name_(std::move(name)), nameSym_{text::upperAnsi(name_)}, spec_(std::move(spec)) {}

void DataServer::RegisterClient(DataClient* client) {
    // Null clients and ones already registered are ignored.
    if (client && std::find(clients_.begin(), clients_.end(), client) == clients_.end())
        clients_.push_back(client);
}

void DataServer::UnRegisterClient(DataClient* client) {
    // Removes every entry equal to client; an unknown client changes nothing.
    clients_.erase(std::remove(clients_.begin(), clients_.end(), client), clients_.end());
}

Value DataServer::NOTIFY(int code, const Value& description) {
    Value answer;
    // The vote starts true, so with no clients a move is allowed.
    if (code == NOTIFYINTENTTOMOVE) answer = true;
    // A client may unregister itself or others while it is told, and delete
    // them too: work on a snapshot, and tell only those still registered
    // when their turn comes.
    const std::vector<DataClient*> snapshot = clients_;
    for (DataClient* c : snapshot) {
        if (std::find(clients_.begin(), clients_.end(), c) == clients_.end()) continue;
        Value a = c->NOTIFY(code, description);
        if (code == NOTIFYINTENTTOMOVE) {
            // Only a logical false refuses; nil or any other answer leaves the vote as it is.
            if (a.isLogical() && !a.logical()) answer = false;
        } else if (!a.isNil()) {
            answer = a;
        }
    }
    return answer;
}

const DataField* DataServer::DATAFIELD(int position) const {
    // Position 0 or past the end gives nullptr, and FIELDVALIDATE then answers false.
    if (position < 1 || position > FCOUNT()) return nullptr;
    return &fields_[size_t(position - 1)];
}

bool DataServer::FIELDVALIDATE(int position, const Value& value) const {
    const DataField* f = DATAFIELD(position);
    return f && f->FIELDSPEC().validate(value);
}

void DataServer::setLabel(std::string_view name, std::string caption) {
    // The name is stored upper-cased as a symbol; the caption is kept as given.
    nameSym_ = Symbol{text::upperAnsi(name)};
    caption_ = std::move(caption);
}

}  // namespace tarvo::classlib
