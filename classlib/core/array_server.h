#pragma once
// ARRAYSERVER: a data server whose table is a list of rows held in memory.
// Not the grid kit's ArrayServer (a Qt model over 1254 texts): this one is
// the class library's server over variant values, for callers that bind to
// it as they would to a table server.
//
// The structure ({name, type letter, length, decimals} per field) and the
// rows are kept by reference: the server appends to, removes from and
// reorders the caller's own row list. The current row is a shallow copy of
// the row at the record pointer, written back into the list before any
// operation that moves, reorders or ends; after APPEND, REFRESH, PACK and the
// imports it is the stored row itself, so changes show at once.
//
// Hidden rows: with the hide-deleted setting on, rows marked deleted; with a
// filter, rows the filter block rejects (the deleted test comes first).
// GOTO ignores hiding; every other move skips hidden rows.
//
// Notifications reach the clients only while the suspension counter is 0;
// several-step operations suspend around their inner moves and tell the
// clients once, after the pointer, the flags and the current row are set.
// Operations that ask (code 2) do nothing on a false answer, except the
// imports and exports, which ask and go on.
//
// Filter texts are read by the class library's own expression reader
// (filter_expression.h), never compiled or run as code.
#include <cstdint>
#include <string>

#include "classlib/core/data_server.h"
#include "classlib/core/value.h"
#include "platform/paths/paths.h"

namespace tarvo::dbf {
class Table;
}

namespace tarvo::classlib {

// The platform-wide setting that new servers copy for hiding deleted rows.
bool globalSetDeleted();
void setGlobalSetDeleted(bool on);

class ARRAYSERVER : public DataServer {
public:
    static constexpr std::uint32_t kMaxRows = 0xFFFF;

    ARRAYSERVER(ListRef structure, ListRef rows);

    // Field access; a field is a position, a name symbol or a name text.
    int FIELDPOS(const Value& field) const;
    Value FIELDGET(const Value& field) const;
    Value FIELDGETFORMATTED(const Value& field) const;
    Value FIELDPUT(const Value& field, const Value& value);
    std::string FIELDNAME(const Value& field) const;
    int FIELDLEN(const Value& field) const;
    Value DEFAULTVALUE(const Value& field) const;
    ListRef EMPTYROW() const;

    // Editing.
    bool APPEND();
    bool DELETE();
    bool RECALL();
    bool RECALLALL();
    bool PACK();
    bool COMMIT();
    bool CLOSE();
    bool REFRESH();

    // Notifications.
    Value NOTIFY(int code, const Value& description = {}) override;
    ARRAYSERVER& SUSPENDNOTIFICATION();
    ARRAYSERVER& RESETNOTIFICATION();
    int suspensionCounter() const { return suspended_; }

    // Accessors.
    bool BOF() const { return bof_; }
    // EOF is the C library's macro, hence the trailing underscore.
    bool EOF_() const { return eof_; }
    const ListRef& DATA() const { return rows_; }
    const ListRef& DBSTRUCT() const { return structure_; }
    bool DELETED() const;
    std::uint32_t RECCOUNT() const { return count_; }
    std::uint32_t LASTREC() const { return count_; }
    std::uint32_t RECNO() const { return recno_; }
    std::uint32_t setRECNO(std::uint32_t n);
    // The current row (null at the end position of an empty server).
    const ListRef& currentRow() const { return current_; }

    // Positioning (array_server_moves.cpp).
    bool GOTOP();
    bool GOBOTTOM();
    bool GOTO(std::uint32_t n);
    bool SKIP(long count = 1);
    bool SETDELETED() const { return hideDeleted_; }
    bool SETDELETED(const Value& on);
    // The block is called with the server and the row list; while it runs
    // RECNO names the row under test.
    bool SETFILTER(const Value& block, const std::string& text = {});
    bool CLEARFILTER();
    const std::string& FILTER() const { return filterText_; }
    // A text is read by the expression reader; one it cannot read leaves the
    // filter as it was and gives false. A code block sets an empty text.
    // Anything else (nil too) changes nothing. The filter text afterwards is
    // in FILTER().
    bool setFILTER(const Value& filter);
    bool filterActive() const { return filterActive_; }
    bool SEEK(const Value& key);
    bool SORT(const Value& field);

    // Import and export (array_server_io.cpp). A source or target that
    // cannot be opened gives false; an empty file gives true.
    bool APPENDDB(const paths::Path& tablePath);
    bool APPENDDB(dbf::Table& table);
    bool COPYDB(const paths::Path& tablePath);
    bool COPYDB(dbf::Table& table);
    bool APPENDDELIMITED(const paths::Path& path, char separator = ',');
    bool COPYDELIMITED(const paths::Path& path, char separator = ',');
    bool APPENDSDF(const paths::Path& path);
    bool COPYSDF(const paths::Path& path);
    // Why the last COPYDELIMITED or COPYSDF refused its rows (empty when it
    // did not): a line break that the file's form cannot keep, or in a
    // fixed-width file a text that does not fit its column as it stands
    // (longer than the column, or needing quotes). A refused copy writes
    // nothing and gives false.
    const std::string& exportRefusal() const { return exportRefusal_; }
    Value STRING2USUAL(std::string_view text, int position) const;
    std::string USUAL2STRING(const Value& value, int position) const;

protected:
    ARRAYSERVER& GOFORWARD(long count);
    ARRAYSERVER& GOBACKWARD(long count);

private:
    struct Descriptor {
        std::string name;
        char type = ' ';
        int length = 0;
        int decimals = 0;
    };
    Descriptor descriptor(int position) const;  // from the structure list
    bool currentHolds(int position) const;      // the current row has that field
    bool isHidden(std::uint32_t n);
    bool askToMove();
    void writeBack();
    void loadCopy();                  // current row := a copy of the row at the pointer
    void stepForwardToVisible();      // as SKIP(1) does from the pointer, notifications suspended
    void toFirstVisible();            // pointer 1, flags cleared, forward past hidden rows
    void afterImport(std::uint32_t appended);
    bool appendFromTable(dbf::Table& table);
    bool copyToTable(dbf::Table& table);
    bool appendTextFile(const paths::Path& path, bool delimited, char separator);
    bool writeTextFile(const paths::Path& path, bool delimited, char separator);

    ListRef structure_;
    ListRef rows_;
    std::uint32_t count_ = 0;
    std::uint32_t recno_ = 1;
    std::vector<bool> deleted_;
    bool eof_ = true;
    bool bof_ = true;
    ListRef current_;
    ValueList defaults_;
    bool hideDeleted_ = false;
    std::int16_t suspended_ = 0;
    Value filterBlock_;
    std::string filterText_;
    bool filterActive_ = false;
    std::string exportRefusal_;
};

}  // namespace tarvo::classlib
