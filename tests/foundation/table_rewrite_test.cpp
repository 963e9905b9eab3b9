/*
 * Tests for rewriteTable, which replaces every record of the reference matrix KRVREFMAT.DBF with
 * given rows. SetUp points the reference folder source at a fresh "sys" folder, writeMatrix fills
 * the table with "old" records, and save hands rewriteTable the matrix opener and its GORMSERVER
 * slot. records() and folderNames() then check the rows, that no extra file is left in the folder,
 * and that the server slot is empty again. The failure cases run under a lock held by a helper
 * program, without write access, or under a file size limit, and expect the table byte-identical
 * afterwards.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "foundation/ref_tables.h"
#include "foundation/table_rewrite.h"
#include "foundation/tables.h"
#include "platform/files/owned_files.h"
#include "platform/paths/paths.h"
#include "support/child_process.h"
#include "support/scripted_ui.h"
#include "support/temp_folders.h"
#include "support/without_write_access.h"

using namespace tarvo;
namespace fs = std::filesystem;

namespace {

class TableRewriteTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = tmp_.path("sys");
        fs::create_directories(dir_.fs());
        setReferenceFolderSource([this] { return dir_; });
        path_ = dir_ / "KRVREFMAT.DBF";
    }
    void TearDown() override {
        // Closes any server a test left open, so the next test can open the table exclusively; the
        // source is cleared because the lambda captures this fixture.
        resetTableServers();
        setReferenceFolderSource(nullptr);
    }
    // A matrix with CP and `records` ingredients "old n".
    void writeMatrix(int records) {
        ASSERT_TRUE(dbf::Table::create(path_, matrixFieldList({"CP"})));
        dbf::Table t;
        ASSERT_TRUE(t.open(path_, dbf::Share::Exclusive));
        for (int i = 1; i <= records; ++i) {
            ASSERT_TRUE(t.append());
            t.putNumber("KOD", i);
            t.put("YM_ADI", "old " + std::to_string(i));
        }
        t.close();
    }
    // Each row gives KOD, YM_ADI, FIATI, STOKDA, a "G" column that records() does not read, and
    // CP. STOKDA alternates: n = 2 gives "T" for row 1 and "F" for row 2.
    static TableRows newRows(int n) {
        TableRows rows;
        for (int i = 1; i <= n; ++i)
            rows.push_back({"  " + std::to_string(i), "new " + std::to_string(i), "     12.500", i % 2 ? "T" : "F",
                            "G", "     1.2500"});
        return rows;
    }
    // Every record as "name|price|stock|cp|deleted".
    std::vector<std::string> records() {
        dbf::Table t;
        EXPECT_TRUE(t.open(path_, dbf::Share::Shared, dbf::Access::ReadOnly));
        std::vector<std::string> out;
        for (t.goTop(); !t.eof(); t.skip())
            out.push_back(t.get("YM_ADI").substr(0, 5) + "|" + t.get("FIATI") + "|" + t.get("STOKDA") + "|" +
                          t.get("CP") + (t.deleted() ? "|deleted" : ""));
        return out;
    }
    std::vector<std::string> folderNames() {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(dir_.fs())) out.push_back(e.path().filename().string());
        return out;
    }
    RewriteResult save(const TableRows& rows) {
        return rewriteTable(RMDATAFOPEN, tableServers().GORMSERVER, rows);
    }

    test::TempFolders tmp_;
    test::ScopedScriptedUi ui_;
    paths::Path dir_, path_;
};

TEST_F(TableRewriteTest, TheTableHoldsExactlyTheRowsAfterwards) {
    struct Case {
        int records, rows;
    } cases[] = {{5, 3}, {3, 5}, {4, 0}, {0, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.records) + " records, " + std::to_string(c.rows) + " rows");
        writeMatrix(c.records);
        const RewriteResult r = save(newRows(c.rows));
        EXPECT_TRUE(r.ok) << r.status.caption << r.status.description;
        const auto got = records();
        ASSERT_EQ(got.size(), static_cast<std::size_t>(c.rows));
        for (int i = 1; i <= c.rows; ++i)
            EXPECT_EQ(got[i - 1], "new " + std::to_string(i) + "|     12.500|" + (i % 2 ? "T" : "F") + "|     1.2500");
        // Nothing but the table is left in the folder.
        EXPECT_EQ(folderNames(), std::vector<std::string>{"KRVREFMAT.DBF"});
        // The slot must be empty after the save, or the next case's writeMatrix could not open the
        // file exclusively.
        EXPECT_FALSE(tableServers().GORMSERVER);
    }
    // Checked once, after all cases: no case may show any message.
    EXPECT_TRUE(ui_->messages().empty());
}

TEST_F(TableRewriteTest, ATableHeldByAnotherProgramIsLeftAlone) {
    writeMatrix(3);
    const std::string before = test::readFile(path_);
    // The helper keeps the table open exclusively. Waiting for its "OPEN" line makes sure the save
    // starts only after the lock is held.
    test::ChildProcess holder({test::siblingProgram("table_helper"), "hold", path_.native(), "exclusive"});
    ASSERT_EQ(holder.readLine(), "OPEN");
    const RewriteResult r = save(newRows(2));
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.opened);
    ASSERT_EQ(ui_->messages().size(), 1u);
    // rfind at position 0 tests for a prefix; the rest of the text is the table layer's error
    // detail.
    EXPECT_EQ(ui_->messages()[0].text.rfind("Could not open the database file KRVREFMAT.DBF! : ", 0), 0u);
    // Closing the helper's input lets it release the file; waiting for it comes before the file is
    // read again.
    holder.closeInput();
    holder.wait();
    EXPECT_EQ(test::readFile(path_), before);
    EXPECT_EQ(folderNames(), std::vector<std::string>{"KRVREFMAT.DBF"});
}

// A folder the user may not write to is named as the cause, and the table
// stays as it was.
TEST_F(TableRewriteTest, AFolderThatIsNotWritableIsNamed) {
    writeMatrix(2);
    const std::string before = test::readFile(path_);
    const std::string message = test::runWithoutWriteAccess(tmp_.root(), dir_, [&] {
        const RewriteResult r = rewriteTable(RMDATAFOPEN, tableServers().GORMSERVER, newRows(3));
        return r.ok ? std::string("saved") : r.status.description;
    });
    EXPECT_EQ(message, "The folder " + paths::shown(dir_) + " is not writable: the changes could not be saved.");
    EXPECT_EQ(test::readFile(path_), before);
}

// A refused save is refused before anything is made: twenty of them leave
// as many files open and as many records of temporaries as there were.
TEST_F(TableRewriteTest, RefusedSavesLeaveNoFileOpenAndNoRecord) {
    writeMatrix(2);
    const paths::Path config = tmp_.path("config");
    fs::create_directories(config.fs());
    // The lambda runs without write access to dir_ and returns either "saved" or "<fds> open, <n>
    // records | <fds> open, <n> records".
    const std::string counts = test::runWithoutWriteAccess(tmp_.root(), dir_, [&] {
        // The records go where this child may write them.
        ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
        auto entries = [](const fs::path& folder) {
            std::error_code ec;
            int n = 0;
            // The error_code overloads make a folder that does not exist count as 0 instead of
            // throwing.
            for (auto it = fs::directory_iterator(folder, ec); !ec && it != fs::directory_iterator(); it.increment(ec))
                ++n;
            return std::to_string(n);
        };
        auto now = [&] { return entries("/proc/self/fd") + " open, " + entries(owned::recordsFolder().fs()) + " records"; };
        const std::string before = now();
        for (int i = 0; i < 20; ++i)
            if (rewriteTable(RMDATAFOPEN, tableServers().GORMSERVER, newRows(3)).ok) return std::string("saved");
        return before + " | " + now();
    });
    const auto bar = counts.find(" | ");
    ASSERT_NE(bar, std::string::npos) << counts;
    EXPECT_EQ(counts.substr(bar + 3), counts.substr(0, bar));
    // Since both halves are equal, finding "0 records" means there were no records before or after
    // the twenty saves.
    EXPECT_NE(counts.find("0 records"), std::string::npos) << counts;
}

TEST_F(TableRewriteTest, AFullDiskLeavesTheTableByteIdentical) {
    writeMatrix(3);
    const std::string before = test::readFile(path_);
    ASSERT_LT(before.size(), 2000u);
    // The save runs in a forked child, so the file size limit never applies to the test process
    // itself.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // No file may grow past 2000 bytes: the new table cannot be written.
        ::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{2000, 2000};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        const RewriteResult r = save(newRows(200));
        ::_exit(r.ok ? 0 : (r.opened && !r.status.ok() ? 3 : 4));
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 3);
    EXPECT_EQ(test::readFile(path_), before);
    EXPECT_EQ(folderNames(), std::vector<std::string>{"KRVREFMAT.DBF"});
}

TEST_F(TableRewriteTest, AFailureIsShownInTheTableLayersWords) {
    RewriteResult r;
    r.opened = true;
    // reportRewriteFailure joins the caption and description as "caption\r\n\r\nError:
    // description" under the caption "Hata...".
    r.status = {"Write", "File too large"};
    reportRewriteFailure(r);
    ASSERT_EQ(ui_->messages().size(), 1u);
    EXPECT_EQ(ui_->messages()[0].caption, "Hata...");
    EXPECT_EQ(ui_->messages()[0].text, "Write\r\n\r\nError: File too large");
}

}  // namespace
