#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "foundation/backup_set.h"
#include "foundation/reference_import.h"
#include "support/backed_up_set.h"
#include "support/shipped_data.h"
#include "foundation/tables.h"
#include "platform/clock/clock.h"
#include "platform/paths/paths.h"
#include "support/scripted_ui.h"
#include "support/temp_folders.h"

using namespace tarvo;
namespace fs = std::filesystem;

namespace {

class BackupSetTest : public ::testing::Test {
protected:
    void SetUp() override {
        clock::install(&clock_);
        dir_ = tmp_.path("sys");
        fs::create_directories(dir_.fs());
        setReferenceFolderSource([this] { return dir_; });
        for (const auto& name : referenceTableSet()) ASSERT_TRUE(test::writeFile(dir_ / name, "new " + name));
    }
    void TearDown() override {
        setReferenceFolderSource(nullptr);
        clock::install(nullptr);
    }
    paths::Path backup(const std::string& name) const { return backupSetFolder() / name; }

    clock::FakeClock clock_;
    test::TempFolders tmp_;
    test::ScopedScriptedUi ui_;
    paths::Path dir_;
};

TEST_F(BackupSetTest, CopiesIntoAFolderMadeWhenMissingReplacingOlderCopies) {
    ASSERT_FALSE(fs::exists(backupSetFolder().fs()));
    EXPECT_TRUE(VTYEDEKLE(nullptr, referenceTableSet()));
    for (const auto& name : referenceTableSet()) EXPECT_EQ(test::readFile(backup(name)), "new " + name);
    // Again over the copies, one of them under another case.
    fs::rename(backup("KRVHATUKOD.DBF").fs(), backup("krvhatukod.dbf").fs());
    ASSERT_TRUE(test::writeFile(dir_ / "KRVHATUKOD.DBF", "newer"));
    EXPECT_TRUE(VTYEDEKLE(nullptr, referenceTableSet()));
    EXPECT_EQ(test::readFile(backup("krvhatukod.dbf")), "newer");
    EXPECT_TRUE(ui_->messages().empty());
}

TEST_F(BackupSetTest, AMissingTableIsReportedAndTheOthersAreCopied) {
    fs::remove((dir_ / "KRVBMDESC.DBF").fs());
    EXPECT_FALSE(VTYEDEKLE(nullptr, referenceTableSet()));
    ASSERT_EQ(ui_->messages().size(), 1u);
    EXPECT_EQ(ui_->messages()[0].caption, "Warning...");
    EXPECT_EQ(ui_->messages()[0].text, "Database backup operation failed...");
    EXPECT_FALSE(fs::exists(backup("KRVBMDESC.DBF").fs()));
    EXPECT_TRUE(fs::exists(backup("KRVHATUKOD.DBF").fs()));
}

TEST_F(BackupSetTest, AFailingCopyKeepsTheOlderCopy) {
    ASSERT_TRUE(test::writeFile(backup("KRVREFMAT.DBF"), "old matrix"));
    ASSERT_TRUE(test::writeFile(dir_ / "KRVREFMAT.DBF", std::string(8000, 'x')));
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The disk takes no file above 4000 bytes: the matrix copy fails.
        ::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{4000, 4000};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        const bool ok = VTYEDEKLE(nullptr, referenceTableSet());
        const bool toldOnce = ui_->messages().size() == 1;
        ::_exit(!ok && toldOnce ? 3 : 4);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 3);
    EXPECT_EQ(test::readFile(backup("KRVREFMAT.DBF")), "old matrix");
    EXPECT_EQ(test::readFile(backup("KRVHATUKOD.DBF")), "new KRVHATUKOD.DBF");
}

// The backup the editors recommend after a change of the definitions is one
// that Get From The Backup takes back whole; equation tables that were never
// made are made empty, so the set is whole from the first day.
TEST(RecommendedBackup, RestoresThroughGetFromTheBackup) {
    {
        test::BackedUpShippedSet set(
            [](const test::ShippedData& data) { fs::remove((data.sysData() / "INGFORMULAS.DBF").fs()); });
        ASSERT_TRUE(set.ready());
        test::ScriptedUi& ui = set.ui();
        const paths::Path matrix = set.data().sysData() / "KRVREFMAT.DBF";
        const paths::Path formulas = set.data().sysData() / "INGFORMULAS.DBF";
        EXPECT_TRUE(ui.messages().empty());
        const std::string saved = test::readFile(matrix);
        {
            dbf::Table t;
            ASSERT_TRUE(t.open(matrix, dbf::Share::Exclusive));
            ASSERT_TRUE(t.go(1));
            ASSERT_TRUE(t.put("FIATI", "     99.000"));
        }
        ASSERT_NE(test::readFile(matrix), saved);
        EXPECT_TRUE(RM_DONUSUM_RUTS(nullptr, backupSetFolder() / "KRVREFMAT.DBF", "VQ_27"));
        std::vector<std::string> texts;
        for (const auto& m : ui.messages()) texts.push_back(m.text);
        EXPECT_EQ(texts, std::vector<std::string>{});
        dbf::Table t;
        ASSERT_TRUE(t.open(matrix, dbf::Share::Shared, dbf::Access::ReadOnly));
        ASSERT_TRUE(t.go(1));
        EXPECT_NE(t.get("FIATI"), "     99.000");
        EXPECT_TRUE(fs::exists(formulas.fs()));
    }
}

}  // namespace
