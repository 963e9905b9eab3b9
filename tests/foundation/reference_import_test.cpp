#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <map>

#include "foundation/reference_import.h"
#include "foundation/ref_tables.h"
#include "foundation/replace_journal.h"
#include "foundation/tables.h"
#include "platform/clock/clock.h"
#include "platform/files/owned_files.h"
#include "platform/paths/paths.h"
#include "support/full_disk.h"
#include "support/killing_file_steps.h"
#include "support/scripted_ui.h"
#include "support/temp_folders.h"

using namespace tarvo;
namespace fs = std::filesystem;

namespace {

const std::vector<std::string> kSix = {"KRVREFMAT.DBF",  "KRVBMDESC.DBF",   "KRVHTBMSPEC.DBF",
                                       "KRVHATUKOD.DBF", "GBMFORMULAS.DBF", "INGFORMULAS.DBF"};

// A small table with one character field, `records` records saying `word`.
void writeTable(const paths::Path& path, const std::string& word, int records) {
    ASSERT_TRUE(dbf::Table::create(path, {{"TEXT", 'C', 10, 0}}));
    dbf::Table t;
    ASSERT_TRUE(t.open(path, dbf::Share::Exclusive));
    for (int i = 0; i < records; ++i) {
        ASSERT_TRUE(t.append());
        t.put("TEXT", word);
    }
}

void writeMatrix(const paths::Path& path, const std::string& weight) {
    ASSERT_TRUE(dbf::Table::create(path, matrixFieldList({"WEIGHT", "DM", "CP"})));
    dbf::Table t;
    ASSERT_TRUE(t.open(path, dbf::Share::Exclusive));
    for (int i = 1; i <= 3; ++i) {
        ASSERT_TRUE(t.append());
        t.put("KOD", std::to_string(i));
        t.put("WEIGHT", weight);
        t.put("CP", "   " + std::to_string(10 * i) + ".0000");
    }
}

class ReferenceImportTest : public ::testing::Test {
protected:
    void SetUp() override {
        clock::install(&clock_);
        live_ = tmp_.path("sys");
        source_ = tmp_.path("old");
        fs::create_directories(live_.fs());
        fs::create_directories(source_.fs());
        setReferenceFolderSource([this] { return live_; });
        writeMatrix(live_ / "KRVREFMAT.DBF", "     0.0000");
        writeMatrix(source_ / "KRVREFMAT.DBF", "");
        for (std::size_t i = 1; i < kSix.size(); ++i) {
            writeTable(live_ / kSix[i], "live", 2);
            writeTable(source_ / kSix[i], "old", 3);
        }
    }
    void TearDown() override {
        resetTableServers();
        setReferenceFolderSource(nullptr);
        clock::install(nullptr);
    }
    std::map<std::string, std::string> liveBytes() const {
        std::map<std::string, std::string> files;
        for (const auto& name : kSix) files[name] = test::readFile(live_ / name);
        return files;
    }
    std::string column(const std::string& table, const char* field, int rec) const {
        dbf::Table t;
        if (!t.open(live_ / table, dbf::Share::Shared, dbf::Access::ReadOnly) || !t.go(rec)) return "?";
        return t.get(field);
    }
    bool run(FileSteps& steps = realFileSteps()) {
        return RM_DONUSUM_RUTS(nullptr, source_ / "KRVREFMAT.DBF", "VQ_27", steps);
    }
    // Runs the import: "imported", else the one message it showed (or how
    // many it showed, where that is not one).
    std::string runAndSay() {
        if (run()) return "imported";
        return ui_->messages().size() == 1 ? ui_->messages()[0].text
                                           : "messages: " + std::to_string(ui_->messages().size());
    }
    std::vector<std::string> backupFolderFiles() const {
        std::vector<std::string> names;
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(importBackupFolder().fs(), ec))
            names.push_back(e.path().filename().string());
        return names;
    }

    clock::FakeClock clock_;
    test::TempFolders tmp_;
    test::ScopedScriptedUi ui_;
    paths::Path live_, source_;
};

// Every file below `folder` with its bytes.
std::map<std::string, std::string> snapshot(const paths::Path& folder) {
    std::map<std::string, std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(folder.fs()))
        if (e.is_regular_file()) out[e.path().string()] = test::readFile(paths::Path(e.path()));
    return out;
}

// The user keeps tables of the same names as the six, and a note, in
// Temp_Data: the import's roll-back folder, which it does not own.
std::map<std::string, std::string> keepTablesInTempData() {
    for (const auto& name : kSix) EXPECT_TRUE(test::writeFile(importBackupFolder() / name, "the user's " + name));
    EXPECT_TRUE(test::writeFile(importBackupFolder() / "NOT.TXT", "a note"));
    return snapshot(importBackupFolder());
}

void expectNoStagedTables(const paths::Path& folder) {
    for (const auto& e : fs::directory_iterator(folder.fs()))
        EXPECT_EQ(e.path().filename().string().find("~stg"), std::string::npos) << e.path();
}

TEST_F(ReferenceImportTest, TheWholeSetIsTakenOverSilentlyWithWeightOne) {
    EXPECT_TRUE(run());
    EXPECT_TRUE(ui_->messages().empty());
    for (int rec = 1; rec <= 3; ++rec) EXPECT_EQ(column("KRVREFMAT.DBF", "WEIGHT", rec), "     1.0000");
    EXPECT_EQ(column("KRVREFMAT.DBF", "CP", 2), "   20.0000 ");  // the old values came along
    for (std::size_t i = 1; i < kSix.size(); ++i) EXPECT_EQ(column(kSix[i], "TEXT", 3), "old       ") << kSix[i];
    // Temp_Data was made for the run and holds nothing afterwards.
    EXPECT_TRUE(fs::is_directory(importBackupFolder().fs()));
    EXPECT_TRUE(backupFolderFiles().empty());
}

TEST_F(ReferenceImportTest, AMatrixWithoutWeightIsTakenAsItIs) {
    writeTable(source_ / "KRVREFMAT.DBF", "plain", 2);
    const std::string bytes = test::readFile(source_ / "KRVREFMAT.DBF");
    EXPECT_TRUE(run());
    EXPECT_EQ(test::readFile(live_ / "KRVREFMAT.DBF"), bytes);
}

// Refusals before anything is touched: the message, and all six live tables
// byte-identical.
TEST_F(ReferenceImportTest, MissingTablesAreRefusedBeforeAnythingChanges) {
    struct Case {
        std::string removed;  // path of the file taken away
        std::string message;
    };
    const std::vector<Case> cases = {
        {"old/KRVBMDESC.DBF", "Nutrient definitions database file does not exist in the selected directory!"},
        {"old/GBMFORMULAS.DBF", "General equations database file does not exist in the selected directory!"},
        {"old/INGFORMULAS.DBF",
         "Feed ingredient equations database file does not exist in the selected directory!"},
        {"sys/INGFORMULAS.DBF", "Database backup operation failed..."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.removed);
        SetUp();
        ui_->clear();
        fs::remove(tmp_.path(c.removed).fs());
        const auto before = liveBytes();
        EXPECT_FALSE(run());
        ASSERT_EQ(ui_->messages().size(), 1u);
        EXPECT_EQ(ui_->messages()[0].caption, "Error...");
        EXPECT_EQ(ui_->messages()[0].icon, ui::Icon::Error);
        EXPECT_EQ(ui_->messages()[0].text, c.message);
        EXPECT_EQ(liveBytes(), before);
        EXPECT_TRUE(backupFolderFiles().empty());
    }
}

// Every file step in turn fails: all six tables old or all new; a failed
// restore keeps its copies in Temp_Data and names it.
TEST_F(ReferenceImportTest, AFailureAtAnyStepLeavesTheSetWhole) {
    const auto before = liveBytes();
    for (int n = 1;; ++n) {
        SCOPED_TRACE("step " + std::to_string(n));
        ui_->clear();
        const auto kept = keepTablesInTempData();
        FailingFileSteps steps(n);
        const bool ok = run(steps);
        // What the user keeps in Temp_Data is never written over nor removed.
        for (const auto& [file, bytes] : kept) EXPECT_EQ(test::readFile(paths::Path(file)), bytes) << file;
        if (!steps.failed()) {
            EXPECT_TRUE(ok);
            EXPECT_GT(n, 12);
            break;
        }
        if (ok) {
            // Only removing a roll-back copy failed: the set is new.
            EXPECT_EQ(column("KRVREFMAT.DBF", "WEIGHT", 1), "     1.0000");
        } else {
            ASSERT_EQ(ui_->messages().size(), 1u);
            const std::string message = ui_->messages()[0].text;
            if (message.find("Database rollback failed...") == std::string::npos) {
                EXPECT_EQ(liveBytes(), before) << message;
            } else {
                EXPECT_NE(message.find(paths::shown(importBackupFolder())), std::string::npos);
                EXPECT_GT(backupFolderFiles().size(), kept.size());  // the copies stay
            }
        }
        for (const auto& e : fs::directory_iterator(live_.fs()))
            EXPECT_EQ(e.path().filename().string().find("~stg"), std::string::npos);
        // Back to the old set for the next round.
        std::error_code ec;
        fs::remove_all(importBackupFolder().fs(), ec);
        for (const auto& [name, bytes] : before) ASSERT_TRUE(test::writeFile(live_ / name, bytes));
    }
}

// A damaged table in the source folder is named with its fault before
// anything is copied, not reported as a failed copy.
TEST_F(ReferenceImportTest, ADamagedSourceTableIsNamedWithItsFault) {
    const paths::Path damaged = source_ / "GBMFORMULAS.DBF";
    std::string bytes = test::readFile(damaged);
    bytes.resize(bytes.size() - 5);  // the last record cut short
    ASSERT_TRUE(test::writeFile(damaged, bytes));
    const auto before = liveBytes();
    EXPECT_FALSE(run());
    ASSERT_EQ(ui_->messages().size(), 1u);
    const std::string message = ui_->messages()[0].text;
    EXPECT_EQ(message.rfind("GBMFORMULAS.DBF in the selected folder could not be read: ", 0), 0u) << message;
    EXPECT_EQ(message.find("Copying general equations file failed!"), std::string::npos) << message;
    EXPECT_EQ(liveBytes(), before);
}

// A disk that fills while the nutrient spec table is staged: the message
// names the table and the system's reason, the live tables and what the
// user keeps in Temp_Data stay as they were.
TEST_F(ReferenceImportTest, AFullDiskWhileStagingKeepsTheTablesInTempData) {
    writeTable(source_ / "KRVHTBMSPEC.DBF", "big", 3000);  // larger than the disk allows
    const auto kept = keepTablesInTempData();
    const auto before = liveBytes();
    const std::string said = test::runWithFullDisk(16384, [&] { return runAndSay(); });
    EXPECT_EQ(said.rfind("Failed to copy nutrient spec database file to the program directory!", 0), 0u) << said;
    EXPECT_NE(said.find(paths::shown(live_ / "KRVHTBMSPEC.DBF") + ": " + test::fullDiskReason()), std::string::npos)
        << said;
    EXPECT_EQ(snapshot(importBackupFolder()), kept);
    EXPECT_EQ(liveBytes(), before);
    expectNoStagedTables(live_);
}

// A disk that fills while the live tables are copied for a roll-back: the
// message names the table and the folder its copy was to go into, with
// the system's reason; nothing live or kept in Temp_Data changes.
TEST_F(ReferenceImportTest, AFullDiskAtTheRollBackCopyNamesTempData) {
    writeTable(live_ / "KRVREFMAT.DBF", "big", 3000);  // larger than the disk allows
    const auto kept = keepTablesInTempData();
    const auto before = liveBytes();
    const std::string said = test::runWithFullDisk(16384, [&] { return runAndSay(); });
    EXPECT_EQ(said.rfind("Database backup operation failed...", 0), 0u) << said;
    EXPECT_NE(said.find("KRVREFMAT.DBF could not be copied into " + paths::shown(importBackupFolder()) + ": " +
                        test::fullDiskReason()),
              std::string::npos)
        << said;
    EXPECT_EQ(snapshot(importBackupFolder()), kept);
    EXPECT_EQ(liveBytes(), before);
    expectNoStagedTables(live_);
}

// The import killed at any file step, its staging first, leaves its
// journal; the next starts settle it: the live tables are all old or all
// new, and the tables the user keeps in Temp_Data are untouched, whatever
// the journal named.
TEST_F(ReferenceImportTest, AnImportKilledAtAnyStepKeepsTheTablesInTempData) {
    const auto before = liveBytes();
    ASSERT_TRUE(run());
    const auto imported = liveBytes();
    for (int step = 1;; ++step) {
        SCOPED_TRACE("killed before step " + std::to_string(step));
        for (const auto& [name, bytes] : before) ASSERT_TRUE(test::writeFile(live_ / name, bytes));
        const auto kept = keepTablesInTempData();
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            test::KillingFileSteps steps(step, false);
            ::_exit(run(steps) ? 3 : 4);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        if (WIFEXITED(status)) {
            EXPECT_EQ(WEXITSTATUS(status), 3);  // every step was taken
            EXPECT_GT(step, 12);
            break;
        }
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
        for (int start = 0; start < 2; ++start) {
            const RecoveryReport report = finishInterruptedReplaces({live_});
            EXPECT_FALSE(report.anySetAside()) << setAsideText(report);
            EXPECT_TRUE(report.kept.empty());
            EXPECT_EQ(snapshot(importBackupFolder()), kept);
            const auto now = liveBytes();
            EXPECT_TRUE(now == before || now == imported);
        }
        expectNoStagedTables(live_);
        for (const auto& e : fs::directory_iterator(paths::dataRoot().fs()))
            EXPECT_NE(e.path().extension(), ".journal") << e.path();
        EXPECT_TRUE(fs::is_empty(owned::recordsFolder().fs()));
    }
}

TEST_F(ReferenceImportTest, AnotherKindCopiesNothing) {
    const auto before = liveBytes();
    EXPECT_FALSE(RM_DONUSUM_RUTS(nullptr, source_ / "KRVREFMAT.DBF", "VQ_26"));
    EXPECT_EQ(liveBytes(), before);
    EXPECT_TRUE(ui_->messages().empty());
}

}  // namespace
