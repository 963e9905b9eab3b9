#pragma once
// The maintenance application's backup of the six reference tables and the
// checks before an older data set is imported.
//
// Both take a path the user chose in a folder dialog. Paths typed for the
// Windows data root ("C:\TARVO_LData\RMD_Yed") stand for the data root; any
// other path must be absolute, or the command ends without a word (as a
// network path did). The reference-database folder (GCSYSDATADIR) is never a
// backup target nor an import source: the comparison resolves letter case,
// symbolic links, relative spelling and trailing separators, so a table is
// never copied onto itself.
//
// Every table reaches the backup folder through SFCOPY: a temporary file
// renamed over the older copy, so a copy that fails keeps the older backup.
// Messages go through the ui service in the program's words.
#include <functional>
#include <string>
#include <vector>

#include "platform/paths/paths.h"
#include "platform/ui/ui_service.h"

namespace tarvo {

struct ReferenceTable {
    const char* file;         // "KRVREFMAT.DBF"
    const char* messageName;  // "Referance matrix database"
};
// The six tables in the order they are checked and copied.
const std::vector<ReferenceTable>& referenceTables();

// Where a folder-dialog answer points, blanks around it ignored: the data
// root stands for "C:\TARVO_LData"; empty when the text is empty, a network
// path or no absolute path.
paths::Path chosenFolderPath(const paths::Path& typed);

// True when the two paths name the same folder once letter case (of
// existing names), links, relative spelling and trailing separators are
// resolved.
bool sameFolder(const paths::Path& a, const paths::Path& b);

enum class BackupOutcome {
    Cancelled,     // empty or not an absolute path: nothing said
    DriveNotReady, // the target's top folder (its "drive") is missing
    SameFolder,    // the reference-database folder itself: warning
    TableMissing,  // a source table is missing: nothing copied
    CopyFailed,    // a copy failed; the tables before it were copied
    Done,
};

// The copy of one table (source, target); SFCOPY unless a test replaces it.
using TableCopier = std::function<bool(const paths::Path& source, const paths::Path& target)>;

// TUMDBF_YEDEKLE after its folder dialog: checks the target, then copies the
// six tables from GCSYSDATADIR into it behind the wait box, replacing older
// copies without a question. The target's top folder ("/media" of
// "/media/usb/Backup") stands for its drive: when it is missing the drive is
// not ready; a missing folder below it fails at the first copy.
BackupOutcome backupReferenceTables(ui::Owner owner, const paths::Path& typedTarget,
                                    const TableCopier& copy = {});

enum class ImportOutcome {
    Cancelled,     // empty or not an absolute path
    SameFolder,    // the reference-database folder: warning
    FileMissing,   // no such reference-matrix table: error
    NoImporter,    // the import is not installed: said so
    Started,       // handed to the importer
};

// The older-data-set import: the owner window, the reference-matrix table's
// path and the kind ("VQ_27"). It does its own messages and rollback.
using ReferenceImporter =
    std::function<void(ui::Owner owner, const paths::Path& matrixPath, const std::string& kind)>;
// Installs the import (the reference-data maintenance does); {} removes it.
void setReferenceImporter(ReferenceImporter importer);

// VQ_27DONUS after its folder dialog: the path of the reference-matrix table
// to import from (normally a folder + "KRVREFMAT.DBF").
ImportOutcome importOlderDataSet(ui::Owner owner, const paths::Path& typedPath);

}  // namespace tarvo
