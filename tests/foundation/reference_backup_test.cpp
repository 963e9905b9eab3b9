#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "foundation/files.h"
#include "foundation/reference_backup.h"
#include "platform/clock/clock.h"
#include "platform/paths/paths.h"
#include "support/scripted_ui.h"
#include "support/temp_folders.h"

using namespace tarvo;
namespace fs = std::filesystem;

namespace {

class ReferenceBackupTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Installed here and removed in TearDown, so no test reads the real clock.
        clock::install(&clock_);
        paths::folders().GCPROGDIR = tmp_.path("prog");
        paths::folders().GCSYSDATADIR = tmp_.path("Docs/SysData");
        fs::create_directories(paths::folders().GCPROGDIR.fs());
        for (const ReferenceTable& t : referenceTables())
            ASSERT_TRUE(test::writeFile(sys(t.file), std::string("new ") + t.file));
    }
    void TearDown() override {
        // The backup puts the process on the program folder, which goes.
        fs::current_path(fs::temp_directory_path());
        clock::install(nullptr);
        // The importer is cleared so a lambda that captured a test's locals is never called after
        // that test.
        setReferenceImporter({});
    }
    static paths::Path sys(const std::string& name) { return paths::folders().GCSYSDATADIR / name; }
    // With no name this is the Backup folder itself.
    paths::Path backup(const std::string& name = "") const {
        return name.empty() ? tmp_.path("Backup") : tmp_.path("Backup") / name;
    }
    // Caption and text are joined with "|", so a single compare checks both.
    std::vector<std::string> texts() {
        std::vector<std::string> out;
        for (const auto& m : ui_->messages()) out.push_back(m.caption + "|" + m.text);
        return out;
    }

    clock::FakeClock clock_;
    test::TempFolders tmp_;
    test::ScopedScriptedUi ui_;
};

TEST_F(ReferenceBackupTest, CopiesTheSixTablesReplacingOlderCopies) {
    // Two older copies, one under another letter case.
    ASSERT_TRUE(test::writeFile(backup("KRVREFMAT.DBF"), "old matrix"));
    ASSERT_TRUE(test::writeFile(backup("ingformulas.dbf"), "old equations"));
    // The same target with and without a trailing separator.
    for (const paths::Path& target : {backup(), backup().withSuffix("/")}) {
        EXPECT_EQ(backupReferenceTables(nullptr, target), BackupOutcome::Done) << target.native();
        for (const ReferenceTable& t : referenceTables())
            EXPECT_EQ(test::readFile(paths::resolve(backup(t.file))), std::string("new ") + t.file);
        EXPECT_FALSE(fs::exists(backup("INGFORMULAS.DBF").fs()));  // the older name was reused
        EXPECT_TRUE(texts().empty());
        // One wait indicator was started during the run, and none is left shown after it.
        EXPECT_FALSE(ui_->waitShown());
        EXPECT_EQ(ui_->waits().size(), 1u);
        ui_->clear();
    }
}

// The link points at the system data folder, so the backup must resolve links to see that the
// target is the same folder.
TEST_F(ReferenceBackupTest, RefusedTargetsCopyNothing) {
    std::error_code ec;
    fs::create_directory_symlink(paths::folders().GCSYSDATADIR.fs(), tmp_.path("link").fs(), ec);
    ASSERT_FALSE(ec);
    // The folder exists so that the final is_empty check proves no case copied anything.
    fs::create_directories(backup().fs());
    const struct {
        std::string target;
        BackupOutcome outcome;
        const char* message;
    } cases[] = {
        {"", BackupOutcome::Cancelled, nullptr},
        {"   ", BackupOutcome::Cancelled, nullptr},
        {"Backup", BackupOutcome::Cancelled, nullptr},  // not an absolute path
        {"\\\\server\\share", BackupOutcome::Cancelled, nullptr},
        {"/no-such-drive-for-tarvo/Backup", BackupOutcome::DriveNotReady,
         "Hata...|/no-such-drive-for-tarvo: dive not ready!\r\rGet it ready and try again later!"},
        {paths::folders().GCSYSDATADIR.native(), BackupOutcome::SameFolder, "Warning...|It is not selected diferent drive/directory..."},
        {paths::folders().GCSYSDATADIR.native() + "/", BackupOutcome::SameFolder, "Warning...|It is not selected diferent drive/directory..."},
        {tmp_.path("DOCS/sysdata").native(), BackupOutcome::SameFolder, "Warning...|It is not selected diferent drive/directory..."},
        {tmp_.path("link").native(), BackupOutcome::SameFolder, "Warning...|It is not selected diferent drive/directory..."},
        {tmp_.path("Docs/../Docs/./SysData").native(), BackupOutcome::SameFolder, "Warning...|It is not selected diferent drive/directory..."},
    };
    for (const auto& c : cases) {
        ui_->clear();
        EXPECT_EQ(backupReferenceTables(nullptr, paths::Path(c.target)), c.outcome) << c.target;
        EXPECT_EQ(texts(), c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{}) << c.target;
        // A refused target never starts the wait indicator.
        EXPECT_TRUE(ui_->waits().empty());
    }
    EXPECT_TRUE(fs::is_empty(backup().fs()));
    for (const ReferenceTable& t : referenceTables())
        EXPECT_EQ(test::readFile(sys(t.file)), std::string("new ") + t.file);
}

// The missing table is found before any copy, so the Backup folder stays empty and no wait begins.
TEST_F(ReferenceBackupTest, AMissingTableIsNamedAndNothingIsCopied) {
    fs::remove(sys("INGFORMULAS.DBF").fs());
    fs::create_directories(backup().fs());
    EXPECT_EQ(backupReferenceTables(nullptr, backup()), BackupOutcome::TableMissing);
    EXPECT_EQ(texts(), std::vector<std::string>{"Error...|Feed ingredient equations database file not found..."});
    EXPECT_TRUE(fs::is_empty(backup().fs()));
    EXPECT_TRUE(ui_->waits().empty());
}

// The Backup folder was never made, so the first table fails with ENOENT. The message has one line
// break pair before "Error:", where the creation messages have two.
TEST_F(ReferenceBackupTest, AMissingTargetFolderFailsAtTheFirstTable) {
    EXPECT_EQ(backupReferenceTables(nullptr, backup()), BackupOutcome::CopyFailed);
    EXPECT_EQ(texts(), std::vector<std::string>{"Error...|Referance matrix database file not copied...\r\n\r\n" +
                                                paths::shown(backup("KRVREFMAT.DBF")) + "\r\nError: " + std::strerror(ENOENT)});
    EXPECT_FALSE(ui_->waitShown());
}

// A folder in the place of a table's copy: the copy names it and the
// system's reason, which no later step of the copy may lose.
TEST_F(ReferenceBackupTest, AFolderInTheCopysPlaceIsNamedWithTheReason) {
    // The folder standing in the copy's place is left as it was.
    fs::create_directories(backup("KRVREFMAT.DBF").fs());
    EXPECT_EQ(backupReferenceTables(nullptr, backup()), BackupOutcome::CopyFailed);
    EXPECT_EQ(texts(), std::vector<std::string>{"Error...|Referance matrix database file not copied...\r\n\r\n" +
                                                paths::shown(backup("KRVREFMAT.DBF")) + "\r\nError: " + std::strerror(EISDIR)});
    EXPECT_TRUE(fs::is_directory(backup("KRVREFMAT.DBF").fs()));
}

// Older copies exist for every table, so the test shows what a failure leaves behind.
TEST_F(ReferenceBackupTest, ACopyThatFailsKeepsTheOlderBackup) {
    for (const ReferenceTable& t : referenceTables())
        ASSERT_TRUE(test::writeFile(backup(t.file), std::string("old ") + t.file));
    // The third copy finds the disk full: the file and the cause are named.
    int calls = 0;
    // Replaces the third copy with a failure that sets errno to ENOSPC. Every other call goes to
    // the real SFCOPY.
    auto failThird = [&](const paths::Path& from, const paths::Path& to) {
        if (++calls != 3) return SFCOPY(from, to);
        errno = ENOSPC;
        return false;
    };
    EXPECT_EQ(backupReferenceTables(nullptr, backup(), failThird), BackupOutcome::CopyFailed);
    EXPECT_EQ(texts(), std::vector<std::string>{"Error...|Animal type nutrient filter database file not copied...\r\n\r\n" +
                                                paths::shown(backup(referenceTables()[2].file)) + "\r\nError: " + std::strerror(ENOSPC)});
    const auto& tables = referenceTables();
    // Copying stops at the failure: the first two copies are new, and the third and later keep the
    // older backup.
    for (std::size_t i = 0; i < tables.size(); ++i)
        EXPECT_EQ(test::readFile(backup(tables[i].file)), std::string(i < 2 ? "new " : "old ") + tables[i].file);
}

// A Windows path under C:\TARVO_LData is mapped onto paths::dataRoot().
TEST_F(ReferenceBackupTest, TheDataRootStandsForTheWindowsDataFolder) {
    fs::create_directories((paths::dataRoot() / "RMD_Yed").fs());
    EXPECT_EQ(backupReferenceTables(nullptr, paths::Path("C:\\TARVO_LData\\RMD_Yed")), BackupOutcome::Done);
    EXPECT_TRUE(fs::exists((paths::dataRoot() / "RMD_Yed/KRVREFMAT.DBF").fs()));
}

// The importer only records what it was handed, so the test sees which cases get past the checks.
TEST_F(ReferenceBackupTest, ImportChecksTheSourceBeforeHandingItOn) {
    std::vector<std::string> handed;
    setReferenceImporter([&](ui::Owner, const paths::Path& path, const std::string& kind) {
        handed.push_back(kind + " " + path.native());
    });
    ASSERT_TRUE(test::writeFile(tmp_.path("Old/krvrefmat.dbf"), "old"));
    // Blank paths and a relative Windows path are cancelled silently. Any path inside the system
    // folder, in any case, is refused. A folder, or a file that does not exist, is reported
    // missing. Surrounding blanks are trimmed.
    const std::string missing = "Error...|TARVO_Lun 2.7E RM datbase files not found in selected directory!";
    const std::string same = "Warning...|It is not selected out of program data directory!!";
    const struct {
        std::string path;
        ImportOutcome outcome;
        std::string message;
    } cases[] = {
        {"", ImportOutcome::Cancelled, ""},
        {"Old\\KRVREFMAT.DBF", ImportOutcome::Cancelled, ""},
        {sys("KRVREFMAT.DBF").native(), ImportOutcome::SameFolder, same},
        {tmp_.path("docs/SYSDATA/KRVREFMAT.DBF").native(), ImportOutcome::SameFolder, same},
        {"C:\\TARVO_LData\\RMD_Yed\\KRVREFMAT.DBF", ImportOutcome::FileMissing, missing},
        {tmp_.path("Old").native(), ImportOutcome::FileMissing, missing},  // a folder without the file name
        {"  " + tmp_.path("Old/KRVREFMAT.DBF").native() + "  ", ImportOutcome::Started, ""},
    };
    for (const auto& c : cases) {
        ui_->clear();
        EXPECT_EQ(importOlderDataSet(nullptr, paths::Path(c.path)), c.outcome) << c.path;
        EXPECT_EQ(texts(), c.message.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.message})
            << c.path;
    }
    // Only the Started case reaches the importer, with kind VQ_27 and the file's name as it exists
    // on disk in lower case.
    EXPECT_EQ(handed, std::vector<std::string>{"VQ_27 " + tmp_.path("Old/krvrefmat.dbf").native()});

    setReferenceImporter({});
    ui_->clear();
    // Without an importer, a source that passes the checks gives NoImporter and exactly one
    // message.
    EXPECT_EQ(importOlderDataSet(nullptr, tmp_.path("Old/KRVREFMAT.DBF")), ImportOutcome::NoImporter);
    ASSERT_EQ(ui_->messages().size(), 1u);
    EXPECT_NE(ui_->messages()[0].text.find("not available yet"), std::string::npos);
}

}  // namespace
