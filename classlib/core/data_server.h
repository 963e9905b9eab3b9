#pragma once
// The least data-server base that the class library's servers stand on:
// field specs and data fields, a client list answering notifications, and
// field validation by type.
//
// Notification codes (what data-aware clients understand): -1 field changed
// (the field's name symbol as description), 0 closing, 2 asking leave to move
// or change (logical answer), 3 current row changed, 4 moved to the last
// row, 5 moved to the first row, 6 row marked deleted, 7 row appended,
// 10 whole table changed.
//
// No operation raises an error; refusals show in results.
#include <string>
#include <vector>

#include "classlib/core/value.h"

namespace tarvo::classlib {

enum Notification {
    NOTIFYFIELDCHANGE = -1,
    NOTIFYCLOSE = 0,
    NOTIFYINTENTTOMOVE = 2,
    NOTIFYRECORDCHANGE = 3,
    NOTIFYGOBOTTOM = 4,
    NOTIFYGOTOP = 5,
    NOTIFYDELETE = 6,
    NOTIFYAPPEND = 7,
    NOTIFYFILECHANGE = 10,
};

// What a window or grid bound to a server implements.
class DataClient {
public:
    virtual ~DataClient() = default;
    // The client's answer; nil when it has nothing to say.
    virtual Value NOTIFY(int code, const Value& description) = 0;
};

// Type, length and decimals of one field, with its text form.
class FieldSpec {
public:
    FieldSpec() = default;
    FieldSpec(std::string name, std::string type, int length, int decimals);
    const std::string& NAME() const { return name_; }
    const std::string& VALTYPE() const { return type_; }  // the type letter as given
    int LENGTH() const { return length_; }
    int DECIMALS() const { return decimals_; }
    // The value as formatted text: texts as they are, numbers right-aligned
    // in the length with the decimals, dates in the current date format,
    // logicals "T"/"F", nil "".
    std::string TRANSFORM(const Value& value) const;
    // Whether the value suits the type: C and M take texts, N numbers, D
    // dates, L logicals; a field of another letter takes anything.
    bool validate(const Value& value) const;

private:
    std::string name_, type_;
    int length_ = 0, decimals_ = 0;
};

class DataField {
public:
    DataField(std::string name, FieldSpec spec);
    const std::string& NAME() const { return name_; }
    const Symbol& NAMESYM() const { return nameSym_; }
    const FieldSpec& FIELDSPEC() const { return spec_; }

private:
    std::string name_;
    Symbol nameSym_;
    FieldSpec spec_;
};

class DataServer {
public:
    virtual ~DataServer() = default;

    // Clients are not owned; one registers once (a second call is ignored).
    void RegisterClient(DataClient* client);
    void UnRegisterClient(DataClient* client);
    const std::vector<DataClient*>& clients() const { return clients_; }

    // Hands the notification to every client, in registration order; a
    // client unregistered by another during the round is not told. For
    // code 2 the answer is false when any client says false, else true; for
    // the other codes it is the last client's answer that is not nil.
    virtual Value NOTIFY(int code, const Value& description = {});

    int FCOUNT() const { return int(fields_.size()); }
    // 1-based; nullptr outside 1..FCOUNT.
    const DataField* DATAFIELD(int position) const;
    bool FIELDVALIDATE(int position, const Value& value) const;

    const Symbol& NAMESYM() const { return nameSym_; }
    const std::string& CAPTION() const { return caption_; }

protected:
    void setLabel(std::string_view name, std::string caption);
    std::vector<DataField> fields_;

private:
    std::vector<DataClient*> clients_;
    Symbol nameSym_;
    std::string caption_;
};

}  // namespace tarvo::classlib
