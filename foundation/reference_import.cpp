/*
 * Imports an older reference data set over the six live tables of the reference folder.
 * RM_DONUSUM_RUTS first checks that each source table exists and opens undamaged, and that each
 * live table exists. It then builds one TableStage per table, in kTables order, and hands them all
 * to replaceTableSet together with the Temp_Data roll-back folder. The matrix stage also runs
 * AGIRLIKFULL on its staged copy. Errors are shown through EMESS, which hides the wait box first.
 */
#include "foundation/reference_import.h"

#include <filesystem>

#include "foundation/messages.h"
#include "foundation/tables.h"
#include "platform/paths/paths.h"

namespace tarvo {
namespace fs = std::filesystem;
namespace {

// The file name of one table and the two error texts shown when its source is missing or its copy
// cannot be put in place.
struct ImportTable {
    const char* file;
    const char* missing;     // the source lacks it
    const char* copyFailed;  // it could not be put in place
};

// This text is added only to the copy-failure messages of the first two tables (see the stage
// loop).
const char* const kUndo = "\r\n\r\nNow I will try to undo the change...";

// The six tables in the order every step treats them.
const ImportTable kTables[] = {
    {"KRVREFMAT.DBF", "RM database file does not exist in the selected directory!",
     "Could not copy new RM database file to the program directory!"},
    {"KRVBMDESC.DBF", "Nutrient definitions database file does not exist in the selected directory!",
     "Nutrient definitions database file could not be transferred to the program directory!"},
    {"KRVHTBMSPEC.DBF", "Nutrient spec database file does not exist in the selected directory!",
     "Failed to copy nutrient spec database file to the program directory!"},
    {"KRVHATUKOD.DBF", "Animal type code database file does not exist in the selected directory!",
     "Could not copy animal type code database file to the program directory!"},
    {"GBMFORMULAS.DBF", "General equations database file does not exist in the selected directory!",
     "Copying general equations file failed!"},
    {"INGFORMULAS.DBF", "Feed ingredient equations database file does not exist in the selected directory!",
     "Copying feed ingredient equations database file failed!"},
};

// The name is resolved first, so a table is found whatever the case of its name.
bool exists(const paths::Path& path) {
    std::error_code ec;
    return fs::is_regular_file(paths::resolve(path).fs(), ec);
}

// Returns -1 when the table does not open, and that becomes the stage's expected record count.
long recordCount(const paths::Path& path) {
    dbf::Table t;
    if (!t.open(paths::resolve(path), dbf::Share::Shared, dbf::Access::ReadOnly)) return -1;
    return static_cast<long>(t.recCount());
}

// The wait box is hidden before the error box so the error is not left behind it.
void EMESS(ui::Owner owner, const std::string& text) {
    ui::current().hideWait();
    ERRMESS(owner, "Error...", text);
}

}  // namespace

paths::Path importBackupFolder() { return referenceFolder() / "Temp_Data"; }

bool AGIRLIKFULL(const paths::Path& tablePath) {
    dbf::Table t;
    if (!t.open(paths::resolve(tablePath), dbf::Share::Exclusive)) return false;
    // fieldPos of 0 means the table has no WEIGHT field, so it is left untouched and counts as
    // success.
    if (t.fieldPos("WEIGHT") == 0) return true;
    for (t.goTop(); !t.eof(); t.skip())
        if (!t.put("WEIGHT", "     1.0000")) return false;
    if (!t.commit()) return false;
    t.close();
    return t.status().ok();
}

bool RM_DONUSUM_RUTS(ui::Owner owner, const paths::Path& matrixPath, const std::string& kind,
                     FileSteps& steps) {
    // Any other kind returns before the wait box is shown, so nothing is said.
    if (kind != "VQ_27") return false;
    ui::current().showWait("Process is being carried out. Please wait!");
    const paths::Path live = referenceFolder();
    const paths::Path sourceFolder = matrixPath.parent();

    // Every source table must be there before anything is touched.
    std::vector<paths::Path> sources;
    for (const ImportTable& t : kTables) {
        // The first table, the matrix, is the chosen file itself whatever its name; the rest are
        // looked up by their fixed names in that file's folder.
        const paths::Path source = sources.empty() ? matrixPath : sourceFolder / t.file;
        if (!exists(source)) {
            EMESS(owner, t.missing);
            return false;
        }
        // A damaged source table is named with its fault before anything
        // is copied; the copy step would only say that copying failed.
        dbf::Table check;
        if (!check.open(paths::resolve(source), dbf::Share::Shared, dbf::Access::ReadOnly) || check.isDamaged()) {
            EMESS(owner, std::string(t.file) + " in the selected folder could not be read: " +
                             (check.status().description.empty() ? std::string("the table is damaged")
                                                                 : check.status().description));
            return false;
        }
        // Resolved paths are kept, so later steps use the real spelling of each name.
        sources.push_back(paths::resolve(source));
    }
    // A live table that is missing cannot be backed up: the set would not
    // come back whole on a roll-back.
    for (const ImportTable& t : kTables)
        if (!exists(live / t.file)) {
            EMESS(owner, "Database backup operation failed...");
            return false;
        }

    std::vector<TableStage> stages;
    for (std::size_t i = 0; i < std::size(kTables); ++i) {
        TableStage stage;
        stage.live = paths::resolve(live / kTables[i].file);
        stage.expectedRecords = recordCount(sources[i]);
        stage.failureMessage = kTables[i].copyFailed;
        // Index 0 and index 1 are the matrix and the nutrient definitions.
        if (i < 2) stage.failureMessage += kUndo;
        const bool matrix = i == 0;
        // The source path is captured by value, so each stage keeps its own table after the loop
        // moves on.
        stage.build = [source = sources[i], matrix](FileSteps& s, const paths::Path& staged, std::string&) {
            if (!s.copyTable(source, staged)) return false;
            // A matrix that cannot be fixed is taken as it is, as it came.
            if (matrix) AGIRLIKFULL(staged);
            return true;
        };
        stages.push_back(std::move(stage));
    }
    TableSetOptions options;
    options.rollbackFolder = importBackupFolder();
    const TableSetResult result = replaceTableSet(stages, options, steps);
    if (!result.ok()) {
        // The message is shown here only when replaceTableSet has not shown it (untold); otherwise
        // only the wait box is closed.
        if (result.untold()) EMESS(owner, result.message);
        else ui::current().hideWait();
        return false;
    }
    ui::current().hideWait();
    return true;
}

}  // namespace tarvo
