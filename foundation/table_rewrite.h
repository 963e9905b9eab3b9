#pragma once
// Saving an editor's in-memory copy of a table: the whole table is written
// anew beside the live one and renamed over it, never rewritten in place.
//
// Every save that replaces a reference table so (the editors' rewrites
// here, the price write-back) goes by saveHeldTable, the one road of a
// save over a file read earlier (changed_elsewhere.h) for a table:
//   1. The opener of the table (RMDATAFOPEN, BMDATAFOPEN, ...) tries the
//      table and says itself why it could not (missing, held by another
//      program, damaged): then nothing happens. It lets the table go again.
//   2. With nothing held, the user is asked about a version saved
//      elsewhere since the editor read it: No keeps that version. While
//      the box is up another computer opens the table freely (every ration
//      open needs the reference matrix).
//   3. The table's save lock is taken and the table opened exclusively
//      again, as the opener opened it; it is looked at once more, and a
//      version saved since the answer is asked about anew, everything let
//      go first. A table another program took meanwhile is told by the
//      opener once the lock is let go: no box is up while it is held.
//   4. A complete table with the live table's own structure and the given
//      rows is written under a temporary name in the same folder, committed
//      (flushed to the device) and closed; the table is looked at once more
//      (a version saved since is asked about as at step 3, the new table
//      dropped), then the new one is renamed over the live table while the
//      exclusive open and the lock still keep every other save out; then
//      both go.
//
// A failure anywhere before the rename (create, append, write, a full disk,
// the rename itself) removes the temporary file and leaves the live table
// byte-identical; the table layer's status comes back for the message.
// After a save `known` is the version written.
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
#include "platform/files/file_io.h"

namespace tarvo {

using TableRows = std::vector<std::vector<std::string>>;

struct RewriteResult {
    bool ok = false;
    bool opened = false;     // false: the opener refused and has said why
    bool keptOther = false;  // saved elsewhere, and the user kept that version
    bool busy = false;       // another save of the table never ended: told
    dbf::Status status;      // what failed, when it was not the opener
    // A failure still to be told (reportRewriteFailure).
    bool untold() const { return !ok && opened && !keptOther && !busy; }
};

// The road above for a table that `open` opens exclusively into `server`
// (the program-wide slot it fills), which is closed and emptied
// afterwards, whatever happened. `known` is the version the editor read or
// last wrote; a null pointer writes over whatever version stands there,
// asking nothing, under the save lock all the same. `write` replaces the
// table held open (step 4), setting `written` to the version it put in
// place, and hands `lastLook` to the commit of its staged table
// (StagedFile::commit); its result is the save's.
RewriteResult saveHeldTable(
    const std::function<bool()>& open, std::unique_ptr<DBSERVERR>& server, std::optional<files::FileIdentity>* known,
    const std::function<RewriteResult(DBSERVERR& live, std::optional<files::FileIdentity>& written,
                                      const files::BeforeRename& lastLook)>& write);

// saveHeldTable with the rows as the new table.
RewriteResult rewriteTable(const std::function<bool()>& open, std::unique_ptr<DBSERVERR>& server,
                           const TableRows& rows, std::optional<files::FileIdentity>* known = nullptr);

// The version of the table `file` names in the reference folder now, for
// an editor that is about to read it (nothing when it cannot be read).
std::optional<files::FileIdentity> referenceTableVersion(const char* file);

// The error box (caption "Hata...") for a failed write: the table layer's
// caption and description.
void reportRewriteFailure(const RewriteResult& result);

}  // namespace tarvo
