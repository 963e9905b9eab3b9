/*
 * Tests loading and saving the reference matrix KRVREFMAT.DBF in a temporary folder, with a
 * scripted ui that records waits, messages and answers. SetUp points the reference folder source
 * at that folder and builds the definitions table with three rows, one of them without a short
 * name. loadReferenceMatrix creates a missing matrix, leaves out deleted records and hands back
 * rows plus a read state. saveReferenceMatrix takes that read state back, and a save made
 * elsewhere in between makes it ask before writing over.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "foundation/matrix_store.h"
#include "foundation/tables.h"
#include "support/scripted_ui.h"
#include "support/temp_folders.h"

using namespace tarvo;
namespace fs = std::filesystem;

namespace {

class MatrixStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = tmp_.path("sys");
        fs::create_directories(dir_.fs());
        // The lambda captures this, so it returns dir_ only while the fixture lives; TearDown
        // clears the source before the fixture goes away.
        setReferenceFolderSource([this] { return dir_; });
        // Must leave KRVBMDESC.DBF in dir_, since the open just below asserts it succeeds.
        ASSERT_TRUE(BM_CREATEDATAFILE());
        dbf::Table t;
        ASSERT_TRUE(t.open(dir_ / "KRVBMDESC.DBF", dbf::Share::Exclusive));
        // CP, a definition not completed yet, then DM.
        for (const char* abbr : {"CP", "", "DM"}) {
            ASSERT_TRUE(t.append());
            t.put("ABRRE", abbr);
            t.putNumber("DECIM", 2);
        }
    }
    void TearDown() override {
        resetTableServers();
        setReferenceFolderSource(nullptr);
    }
    // tmp_ is declared before dir_, and SetUp builds dir_ from it.
    test::TempFolders tmp_;
    test::ScopedScriptedUi ui_;
    paths::Path dir_;
};

TEST_F(MatrixStoreTest, AMissingMatrixIsCreatedAndLoadedEmpty) {
    const auto m = loadReferenceMatrix();
    ASSERT_TRUE(m);
    EXPECT_TRUE(fs::exists((dir_ / "KRVREFMAT.DBF").fs()));
    // The created matrix has seven fields, and each loaded row below holds seven cells.
    EXPECT_EQ(m->fields.size(), 7u);
    EXPECT_TRUE(m->rows.empty());
    ASSERT_EQ(m->definitions.size(), 2u);  // those with a short name
    ASSERT_EQ(m->columns.size(), 2u);
    EXPECT_EQ(m->columns[1].field, "DM");
    // The decimals come from DECIM, which SetUp set to 2 on every definition.
    EXPECT_EQ(m->columns[1].decimals(), 2);
    EXPECT_EQ(ui_->waits(), std::vector<std::string>{"Reading data... Please wait!"});
    // The wait text is requested, but it is expected never to have become visible.
    EXPECT_FALSE(ui_->waitShown());
}

TEST_F(MatrixStoreTest, RecordsMarkedDeletedAreNotLoaded) {
    // The matrix is created first so records can be appended to it.
    ASSERT_TRUE(CREATERMDATAFILE());
    {
        dbf::Table t;
        ASSERT_TRUE(t.open(dir_ / "KRVREFMAT.DBF", dbf::Share::Exclusive));
        for (const char* name : {"Barley", "Gone", "Maize"}) {
            ASSERT_TRUE(t.append());
            t.put("YM_ADI", name);
        }
        // Record 2 is "Gone", so Barley and Maize are the rows expected to load.
        t.go(2);
        ASSERT_TRUE(t.deleteRecord());
    }
    auto m = loadReferenceMatrix();
    ASSERT_TRUE(m);
    ASSERT_EQ(m->rows.size(), 2u);
    // Cell 1 holds the padded name, hence only its first five letters are compared.
    EXPECT_EQ(m->rows[1][1].substr(0, 5), "Maize");
    EXPECT_EQ(m->rows[1].size(), 7u);
    // A save writes exactly the loaded rows back.
    EXPECT_TRUE(saveReferenceMatrix(m->rows, m->read));
    dbf::Table t;
    ASSERT_TRUE(t.open(dir_ / "KRVREFMAT.DBF", dbf::Share::Shared, dbf::Access::ReadOnly));
    // Two records mean the deleted one was not written back.
    EXPECT_EQ(t.recCount(), 2u);
    EXPECT_TRUE(ui_->messages().empty());
}

// Two computers' editors read the matrix from a shared folder; the other
// saves first. This one's save asks, and only its Yes writes over.
TEST_F(MatrixStoreTest, ASaveOntoAMatrixSavedElsewhereSinceItWasReadAsksFirst) {
    ASSERT_TRUE(CREATERMDATAFILE());
    {
        dbf::Table t;
        ASSERT_TRUE(t.open(dir_ / "KRVREFMAT.DBF", dbf::Share::Exclusive));
        for (const char* name : {"Barley", "Maize"}) {
            ASSERT_TRUE(t.append());
            t.put("YM_ADI", name);
        }
    }
    auto mine = loadReferenceMatrix();
    // Both reads see the same file, as two editors would.
    auto theirs = loadReferenceMatrix();
    ASSERT_TRUE(mine && theirs);
    theirs->rows[1][1] = "Corn";
    ASSERT_TRUE(saveReferenceMatrix(theirs->rows, theirs->read));
    // A byte snapshot of the file after the other save, used to prove a refused save writes
    // nothing.
    const std::string saved = test::readFile(dir_ / "KRVREFMAT.DBF");
    // Reads YM_ADI cut to six letters, so "Oats" and "Maize" come back padded with blanks.
    auto names = [&] {
        dbf::Table t;
        EXPECT_TRUE(t.open(dir_ / "KRVREFMAT.DBF", dbf::Share::Shared, dbf::Access::ReadOnly));
        std::vector<std::string> out;
        for (t.goTop(); !t.eof(); t.skip()) out.push_back(t.get("YM_ADI").substr(0, 6));
        return out;
    };
    EXPECT_TRUE(ui_->messages().empty());

    mine->rows[0][1] = "Oats";
    // A scripted No: the save returns false and the file bytes stay as they were.
    ui_->answer(ui::Answer::No);
    EXPECT_FALSE(saveReferenceMatrix(mine->rows, mine->read));
    ASSERT_EQ(ui_->messages().size(), 1u);
    EXPECT_EQ(ui_->messages()[0].text.rfind("KRVREFMAT.DBF has been changed by another program or computer", 0), 0u)
        << ui_->messages()[0].text;
    // No is the default button, so a plain Enter keeps the other computer's save.
    EXPECT_EQ(ui_->messages()[0].defaultAnswer, ui::Answer::No);
    EXPECT_EQ(test::readFile(dir_ / "KRVREFMAT.DBF"), saved);

    // With Yes the save writes over, and the question is the second message shown.
    ui_->answer(ui::Answer::Yes);
    EXPECT_TRUE(saveReferenceMatrix(mine->rows, mine->read));
    EXPECT_EQ(ui_->messages().size(), 2u);
    EXPECT_EQ(names(), (std::vector<std::string>{"Oats  ", "Maize "}));
    // Its own save is no change elsewhere for the next one.
    mine->rows[0][1] = "Rye";
    // The next save of the same editor asks nothing: the message count stays at two.
    EXPECT_TRUE(saveReferenceMatrix(mine->rows, mine->read));
    EXPECT_EQ(ui_->messages().size(), 2u);
    // Fails if a scripted answer was never asked for.
    EXPECT_TRUE(ui_->scriptDone());
}

TEST_F(MatrixStoreTest, AnUnreadableMatrixLoadsNothing) {
    ASSERT_TRUE(test::writeFile(dir_ / "KRVREFMAT.DBF", "no table at all"));
    // Text that is not a table loads nothing. Only the open error is shown, and no wait is
    // recorded.
    EXPECT_FALSE(loadReferenceMatrix());
    ASSERT_EQ(ui_->messages().size(), 1u);
    EXPECT_EQ(ui_->messages()[0].text.rfind("Could not open the database file KRVREFMAT.DBF! : ", 0), 0u);
    EXPECT_TRUE(ui_->waits().empty());
}

}  // namespace
