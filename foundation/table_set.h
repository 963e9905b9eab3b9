#pragma once
// Replacing several tables at once, all or nothing: the nutrient-definition
// save (definitions, lists, matrix), the import of an older data set (six
// tables) and the animal-type save all go through here, so a failure never
// leaves tables out of step with each other.
//
//   1. Staging: every new table is written complete beside its live table
//      under a unique temporary name, then checked (it opens, and holds the
//      expected number of records). Nothing live has been touched yet.
//   2. Roll-back copies: every live table is copied into a roll-back folder
//      (by default a new private folder under the data root; the import
//      names its own, where the user may keep tables of the same names).
// The staged tables, and the copies in a named folder, are made under names
// of the writer's own ("NAME.~stg<pid>_<n>.DBF"), each made exclusively
// before the journal names it (a private folder is made afresh): a file
// already there is never written over, and the clean-up and the next start
// remove only what the replace made.
//   3. Replacement: each staged table is renamed over its live table, in the
//      order given.
//
// A failure in step 1 or 2 removes the staged files and the roll-back
// copies; the live tables were never touched. A failure in step 3 puts
// every table already replaced back from its roll-back copy. The roll-back
// copies go when the set is wholly replaced or wholly restored; when a
// restore fails they stay, and the result names their folder. A private
// roll-back folder is removed with its copies; a named one is left in
// place (empty).
//
// A crash is covered by a journal in the data root, written before the
// first table is staged and updated before the renames (replace_journal.h):
// the next start finishes or rolls back the replace and removes what it
// left. Messages name the table and the step that failed, with the cause
// the system or the table layer gave; a folder that may not be written to
// refuses the save before anything is written.
//
// The replace goes by the one road of a save over files read earlier
// (saveOverKnown of changed_elsewhere.h). A stage may carry the version of
// its live table that the saving editor (or the save itself) read
// (`known`): the table is then written over only while it is still that
// version, or on the user's Yes where another computer on a shared folder
// saved it since. Every such table is asked about before anything is
// staged, with nothing held; then the save locks of all the tables are
// taken (in the order of their paths), the steps below up to the
// roll-back copies run, the live tables are opened exclusively and looked
// at again: a version saved since its answer drops all that was made and
// is asked about anew. The locks and the exclusive opens last until the
// renames are done, so no other save of these tables comes in between. A
// No leaves every table as it is (keptOther). After a replace, `known` is
// the version written. A table without `known` is asked about never, and
// locked and held all the same.
//
// Every file operation passes through FileSteps, so a test can make the
// n-th step fail and check that the tables are still all old or all new.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/dbf/table.h"
#include "platform/files/file_identity.h"
#include "platform/paths/paths.h"

namespace tarvo {

// The file operations of a set replace. Each answers true on success.
class FileSteps {
public:
    virtual ~FileSteps() = default;
    // Why the last step that failed failed, in words for the user (the
    // table layer's or the system's); empty when it gave no cause.
    const std::string& lastFailure() const { return failure_; }
    virtual bool createTable(const paths::Path& path, const std::vector<dbf::FieldDef>& fields);
    // Appends one record per row, fields by position (texts as stored).
    virtual bool appendRows(const paths::Path& path, const std::vector<std::vector<std::string>>& rows);
    // Appends every record of `source`, fields matched by name.
    virtual bool appendFrom(const paths::Path& path, const paths::Path& source);
    // Copies a table with its index and memo files (through a temporary name).
    virtual bool copyTable(const paths::Path& source, const paths::Path& target);
    // Renames a table file over another (index and memo files follow).
    virtual bool renameTable(const paths::Path& from, const paths::Path& to);
    // Removes a table with its index and memo files; true when missing.
    virtual bool removeTable(const paths::Path& path);
    virtual bool makeFolder(const paths::Path& path);
    virtual bool removeFolder(const paths::Path& path);

protected:
    std::string failure_;
};

// The plain file steps.
FileSteps& realFileSteps();

// Real steps, but the step with number `failAt` (1-based, counted over
// every call) fails without doing anything. failAt 0 never fails.
class FailingFileSteps : public FileSteps {
public:
    explicit FailingFileSteps(int failAt) : failAt_(failAt) {}
    int calls() const { return calls_; }
    bool failed() const { return failAt_ > 0 && calls_ >= failAt_; }

    bool createTable(const paths::Path& path, const std::vector<dbf::FieldDef>& fields) override;
    bool appendRows(const paths::Path& path, const std::vector<std::vector<std::string>>& rows) override;
    bool appendFrom(const paths::Path& path, const paths::Path& source) override;
    bool copyTable(const paths::Path& source, const paths::Path& target) override;
    bool renameTable(const paths::Path& from, const paths::Path& to) override;
    bool removeTable(const paths::Path& path) override;
    bool makeFolder(const paths::Path& path) override;
    bool removeFolder(const paths::Path& path) override;

private:
    bool next() {
        failure_.clear();
        return ++calls_ != failAt_;
    }
    int failAt_;
    int calls_ = 0;
};

// One table of a set.
struct TableStage {
    paths::Path live;  // the live table's path
    // Writes the complete new table at `staged` (a fresh name beside the
    // live table); false when a step failed, optionally with that step's
    // own message in place of failureMessage.
    std::function<bool(FileSteps& steps, const paths::Path& staged, std::string& message)> build;
    long expectedRecords = -1;  // checked after building; -1: any count
    // The message for a failure while building, checking or putting this
    // table in place.
    std::string failureMessage;
    // The live table's version as read before the save (see above); none:
    // the table is written whatever version stands there.
    std::optional<files::FileIdentity>* known = nullptr;
};

struct TableSetOptions {
    // Where the roll-back copies go; empty: a new private folder under the
    // data root, removed afterwards. A named folder is made when missing.
    paths::Path rollbackFolder;
    // The message when the roll-back copies cannot be taken.
    std::string backupFailureMessage = "Database backup operation failed...";
    // The message when a restore failed (the folder's path follows it).
    std::string restoreFailureMessage = "Database rollback failed...";
};

enum class TableSetOutcome {
    Replaced,        // every table is new
    NotReplaced,     // nothing live was touched
    Restored,        // some were replaced, all are old again
    RestoreFailed,   // some tables could not be put back: see keptFolder
};

struct TableSetResult {
    TableSetOutcome outcome = TableSetOutcome::NotReplaced;
    std::string message;     // the failing step's message; empty on success
    paths::Path keptFolder;  // the roll-back copies left behind, if any
    bool keptOther = false;  // saved elsewhere, and the user kept that version
    bool busy = false;       // another save of a table never ended: told
    bool ok() const { return outcome == TableSetOutcome::Replaced; }
    // A failure whose message is still to be shown.
    bool untold() const { return !ok() && !keptOther && !busy; }
};

// The set replace described above; the messages are only returned.
TableSetResult replaceTableSet(const std::vector<TableStage>& stages, const TableSetOptions& options = {},
                               FileSteps& steps = realFileSteps());

// A build step for the common case: a new table of `fields` holding `rows`.
std::function<bool(FileSteps&, const paths::Path&, std::string&)> stageRows(std::vector<dbf::FieldDef> fields,
                                                               std::vector<std::vector<std::string>> rows);

}  // namespace tarvo
