#pragma once
// Saving an editor's in-memory copy of a table: the whole table is written
// anew beside the live one and renamed over it, never rewritten in place.
//
//   1. The opener of the table (RMDATAFOPEN, BMDATAFOPEN, ...) opens it
//      exclusively; it says itself why it could not (missing, held by
//      another program, damaged) and nothing happens.
//   2. A complete table with the live table's own structure and the given
//      rows is written under a temporary name in the same folder, committed
//      (flushed to the device) and closed.
//   3. It is renamed over the live table while the exclusive open still
//      keeps every other program out; then the live open is closed.
//
// A failure anywhere before the rename (create, append, write, a full disk,
// the rename itself) removes the temporary file and leaves the live table
// byte-identical; the table layer's status comes back for the message.
//
// An editor that read the table earlier passes the version it read
// (`known`): a table saved elsewhere since (another computer on a shared
// folder) is written over only on the user's Yes (changed_elsewhere.h),
// and after a save `known` is the version written.
// Rows hold the field values by position, as the table stores them (the
// editors keep number fields as right-aligned texts, logicals as "T"/"F").
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/tables.h"
#include "platform/dbf/table.h"
#include "platform/files/file_identity.h"

namespace tarvo {

using TableRows = std::vector<std::vector<std::string>>;

struct RewriteResult {
    bool ok = false;
    bool opened = false;   // false: the opener refused and has said why
    bool keptOther = false;  // saved elsewhere, and the user kept that version
    dbf::Status status;    // what failed, when it was not the opener
};

// `open` is the table's opener; `server` the program-wide slot it fills.
// The slot is closed and emptied afterwards, whatever happened.
RewriteResult rewriteTable(const std::function<bool()>& open, std::unique_ptr<DBSERVERR>& server,
                           const TableRows& rows, std::optional<files::FileIdentity>* known = nullptr);

// Steps 2 and 3 on a table already open exclusively (it is closed after).
RewriteResult rewriteOpenTable(dbf::Table& live, const TableRows& rows,
                               std::optional<files::FileIdentity>* known = nullptr);

// The version of the table `file` names in the reference folder now, for
// an editor that is about to read it (nothing when it cannot be read).
std::optional<files::FileIdentity> referenceTableVersion(const char* file);

// The error box (caption "Hata...") for a failed write: the table layer's
// caption and description.
void reportRewriteFailure(const RewriteResult& result);

}  // namespace tarvo
