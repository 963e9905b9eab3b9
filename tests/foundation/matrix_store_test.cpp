#include <gtest/gtest.h>

#include <filesystem>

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
        setReferenceFolderSource([this] { return dir_; });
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
    test::TempFolders tmp_;
    test::ScopedScriptedUi ui_;
    paths::Path dir_;
};

TEST_F(MatrixStoreTest, AMissingMatrixIsCreatedAndLoadedEmpty) {
    const auto m = loadReferenceMatrix();
    ASSERT_TRUE(m);
    EXPECT_TRUE(fs::exists((dir_ / "KRVREFMAT.DBF").fs()));
    EXPECT_EQ(m->fields.size(), 7u);
    EXPECT_TRUE(m->rows.empty());
    ASSERT_EQ(m->definitions.size(), 2u);  // those with a short name
    ASSERT_EQ(m->columns.size(), 2u);
    EXPECT_EQ(m->columns[1].field, "DM");
    EXPECT_EQ(m->columns[1].decimals(), 2);
    EXPECT_EQ(ui_->waits(), std::vector<std::string>{"Reading data... Please wait!"});
    EXPECT_FALSE(ui_->waitShown());
}

TEST_F(MatrixStoreTest, RecordsMarkedDeletedAreNotLoaded) {
    ASSERT_TRUE(CREATERMDATAFILE());
    {
        dbf::Table t;
        ASSERT_TRUE(t.open(dir_ / "KRVREFMAT.DBF", dbf::Share::Exclusive));
        for (const char* name : {"Barley", "Gone", "Maize"}) {
            ASSERT_TRUE(t.append());
            t.put("YM_ADI", name);
        }
        t.go(2);
        ASSERT_TRUE(t.deleteRecord());
    }
    const auto m = loadReferenceMatrix();
    ASSERT_TRUE(m);
    ASSERT_EQ(m->rows.size(), 2u);
    EXPECT_EQ(m->rows[1][1].substr(0, 5), "Maize");
    EXPECT_EQ(m->rows[1].size(), 7u);
    // A save writes exactly the loaded rows back.
    EXPECT_TRUE(saveReferenceMatrix(m->rows));
    dbf::Table t;
    ASSERT_TRUE(t.open(dir_ / "KRVREFMAT.DBF", dbf::Share::Shared, dbf::Access::ReadOnly));
    EXPECT_EQ(t.recCount(), 2u);
    EXPECT_TRUE(ui_->messages().empty());
}

TEST_F(MatrixStoreTest, AnUnreadableMatrixLoadsNothing) {
    ASSERT_TRUE(test::writeFile(dir_ / "KRVREFMAT.DBF", "no table at all"));
    EXPECT_FALSE(loadReferenceMatrix());
    ASSERT_EQ(ui_->messages().size(), 1u);
    EXPECT_EQ(ui_->messages()[0].text.rfind("Could not open the database file KRVREFMAT.DBF! : ", 0), 0u);
    EXPECT_TRUE(ui_->waits().empty());
}

}  // namespace
