#pragma once
// dBASE tables: the one table class behind every table of the program.
//
// Format: dBASE III (version byte 0x03, no memo), 32-byte field descriptors,
// 0x0D terminator, one deletion byte per record, 0x1A end mark. Character
// fields wider than 255 keep the high byte of the width in the decimals byte.
// Records begin at the header length the file states: bytes other tools keep
// after the terminator are read past and written back unchanged.
// Field names are matched case-insensitively. All text is Windows-1254 bytes.
//
// Failures are never thrown: every operation returns false (or an empty
// value) and leaves a caption and description in status().
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/paths/paths.h"

namespace tarvo::dbf {

struct FieldDef {
    std::string name;  // at most 10 characters
    char type = 'C';   // 'C', 'N', 'F', 'L', 'D'
    int length = 0;    // C: 1..65535; N/F: 1..20; L: 1; D: 8
    int decimals = 0;
};

struct Status {
    std::string caption;      // empty when the last operation succeeded
    std::string description;
    bool ok() const { return caption.empty() && description.empty(); }
};

// The status caption of an open (or create) refused because another open
// of the table, in this process or another, stands in its way.
inline constexpr const char* kTableInUse = "Table in use";

enum class Share { Shared, Exclusive };
enum class Access { ReadWrite, ReadOnly };

class Table {
public:
    Table();
    ~Table();  // closes (commits) an open table
    Table(const Table&) = delete;
    Table& operator=(const Table&) = delete;
    Table(Table&&) noexcept;
    Table& operator=(Table&&) noexcept;

    // Creates a new, empty table (language driver byte 0xCA) through a
    // temporary file renamed into place. An existing file is replaced, unless
    // someone has it open ("Table in use").
    // The file is found case-insensitively (paths::resolve), here and in open.
    static bool create(const paths::Path& path, const std::vector<FieldDef>& fields,
                       Status* status = nullptr);

    // Exclusive: no other open of the file (in any process, this one
    // included) is allowed while it lasts. Shared: appends and record writes
    // of all shared opens are serialised by a lock; each write puts only the
    // fields this open changed into the record as it is on disk.
    // A damaged table (record count, size or end mark wrong) still opens:
    // open() returns true, isDamaged() and isReadOnly() are true and status()
    // says what is wrong; nothing is ever written to it. A file that is not a
    // table at all does not open (false, status).
    bool open(const paths::Path& path, Share share = Share::Shared,
              Access access = Access::ReadWrite);
    bool isOpen() const;
    // Commits and closes; harmless when not open.
    void close();
    // Writes pending changes (records, header count, indexes) to disk and
    // flushes them to the device. An exclusive open keeps written records in
    // memory (up to about 1 MiB) until commit, close or that limit.
    bool commit();

    const Status& status() const;
    const paths::Path& path() const;
    bool isReadOnly() const;   // opened read-only, or damaged
    bool isExclusive() const;
    // A table whose header, size or end mark did not agree on open.
    bool isDamaged() const;

    // Structure.
    int fieldCount() const;
    const FieldDef& field(int pos) const;         // 1-based
    int fieldPos(std::string_view name) const;    // 0 when absent
    const std::vector<FieldDef>& structure() const;

    // Navigation. Record numbers are 1-based; in index order when an order is set.
    std::uint32_t recCount() const;  // LASTREC
    std::uint32_t recNo() const;     // recCount()+1 at EOF
    bool eof() const;
    bool bof() const;
    bool goTop();
    bool goBottom();
    bool go(std::uint32_t recno);
    bool skip(long n = 1);
    bool deleted() const;

    // Field access on the current record. get returns the stored bytes
    // (character fields keep their trailing blanks; numbers are the
    // right-aligned text); an absent field or no current record gives "".
    std::string get(int pos) const;
    std::string get(std::string_view name) const;
    double getNumber(std::string_view name) const;   // blank or bad text: 0
    bool getLogical(std::string_view name) const;    // T/t/Y/y
    // put stores text cut or padded to the field (numbers right-aligned);
    // false on a read-only table, an absent field or no current record.
    bool put(int pos, std::string_view value);
    bool put(std::string_view name, std::string_view value);
    bool putNumber(std::string_view name, double value);  // with the field's decimals
    bool putLogical(std::string_view name, bool value);

    // Appends a blank record and makes it current. Shared opens take the
    // next record number from the header on disk under the write lock.
    bool append();
    bool deleteRecord();
    bool recall();
    // Removes deleted records (rewrites the file through a temporary copy).
    // Needs the table to itself: an exclusive open, or a shared open that no
    // one else has open. Attached indexes are rebuilt.
    bool pack();
    // Removes every record (same conditions as pack).
    bool zap();
    // Appends every (not deleted) record of another table, copying the fields
    // whose names the two tables share. Numbers are re-formatted to the
    // receiving field's decimals; character values are cut to the field.
    // A number that does not fit its field stops the copy: false, and the
    // status names the value and the field (the records
    // appended so far stay; callers append into a table they can drop).
    bool appendFrom(const paths::Path& otherPath);
    // The same from a table already open (its position is kept).
    bool appendFrom(Table& other);

    // Indexes (compound .CDX files, see cdx.h).
    // Creates or replaces a tag; the key expression is a field name,
    // UPPER(field) or TRUPPERQO(field), optionally joined with "+".
    bool createIndex(const paths::Path& cdxPath, const std::string& tag,
                     const std::string& keyExpression, bool unique = false);
    // Attaches an existing index file; its tags stay current on every change.
    // When no order is set, its first tag becomes the order. A tag out of
    // step with the table (fewer or more entries) is built again.
    bool setIndex(const paths::Path& cdxPath);
    // Writes and detaches every index file; navigation returns to record order.
    bool clearIndex();
    // Selects the tag that orders navigation; empty name clears the order.
    bool setOrder(const std::string& tag);
    // Selects the n-th tag of the attached index files (1-based); 0 clears.
    bool setOrder(int n);
    std::string order() const;
    // Seeks a key in the current order. Exact: the key must match in full
    // (after blank padding); otherwise the first key beginning with `key`.
    // The key is cut to the tag's key length. Numeric and date tags take the
    // number or the YYYYMMDD date as text. Positions on the found record
    // (true), or at EOF (false). found() holds until the next move.
    bool seek(std::string_view key, bool exact = false);
    bool found() const;
    // The current record's key in the controlling order, as the index stores
    // it: a character key blank-padded to the key width; numeric and date
    // keys in their binary index encoding. Empty without an order or at EOF.
    std::string ORDERKEYVAL() const;
    bool reindex();

private:
    // Deleting and recalling only set the record's deletion byte.
    bool setDeletionMark(char mark, const char* caption);

    struct Impl;
    std::unique_ptr<Impl> d_;
};

}  // namespace tarvo::dbf
