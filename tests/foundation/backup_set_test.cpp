#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "foundation/backup_set.h"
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

}  // namespace
