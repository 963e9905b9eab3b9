/*
 * Exercises loading, saving and backing up the two equation tables against a fresh "sys" folder
 * that stands in as the reference folder for each test. The fixture installs a fake clock and a
 * scripted UI, so waits are counted instead of slept and every message box is recorded for
 * comparison. Saved tables are read back by a separate Python dbfread script, so what is checked
 * is what another dBASE reader sees. A helper program holds a table open exclusively to drive the
 * failure paths, and the backup test checks each file of the backup set.
 */
#include "foundation/equation_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "foundation/backup_set.h"
#include "platform/clock/clock.h"
#include "platform/paths/paths.h"
#include "support/child_process.h"
#include "support/scripted_ui.h"
#include "support/temp_folders.h"

namespace fs = std::filesystem;
using namespace tarvo;

namespace {

class EquationStoreTest : public ::testing::Test {
protected:
    // The lambda captures this and returns dir_, so the folder must outlive every call made during
    // the test; TearDown resets both the source and the clock to nullptr so a later test cannot
    // reach this finished fixture.
    void SetUp() override {
        clock::install(&clock_);
        dir_ = tmp_.path("sys");
        fs::create_directories(dir_.fs());
        setReferenceFolderSource([this] { return dir_; });
    }
    void TearDown() override {
        setReferenceFolderSource(nullptr);
        clock::install(nullptr);
    }
    // Resolves a table by its kind's fileName inside the test folder, so tests name tables by kind
    // rather than spelling file names.
    paths::Path path(EquationTableKind kind) const {
        return paths::join(dir_, equationTableInfo(kind).fileName);
    }
    // A table of the kind holding `rows` (given as {CEV_BM, FORMUL}).
    void makeTable(EquationTableKind kind, int records) {
        // The table is first created with the kind's empty layout, then reopened exclusively to
        // append records; records 3 gives NO 1, 2, 3 with CEV_BM OLD1, OLD2, OLD3, and records 0
        // leaves it empty.
        ASSERT_TRUE(CREATEFORMULDBF(kind, nullptr));
        dbf::Table t;
        ASSERT_TRUE(t.open(path(kind), dbf::Share::Exclusive));
        for (int i = 1; i <= records; ++i) {
            ASSERT_TRUE(t.append());
            t.put("NO", std::to_string(i));
            t.put("CEV_BM", "OLD" + std::to_string(i));
        }
        t.close();
    }
    std::vector<std::string> messages() {
        std::vector<std::string> out;
        // Caption and text are joined with "|" so a whole list of shown messages compares as one
        // vector of strings.
        for (const auto& m : ui_->messages()) out.push_back(m.caption + "|" + m.text);
        return out;
    }
    // Another dBASE reader's view: the CEV_BM values, then the deleted count.
    std::string readWithDbfread(const paths::Path& file) {
        // The script prints the CEV_BM values joined by commas, then the deleted-record count, so
        // "A,B 0\n" means two live records and none marked deleted; a non-zero exit code fails the
        // test.
        const paths::Path script = tmp_.path("read.py");
        std::ofstream(script.fs()) << "import sys, dbfread\n"
                                 "t = dbfread.DBF(sys.argv[1], load=True)\n"
                                 "print(','.join(r['CEV_BM'] for r in t.records), len(t.deleted))\n";
        int code = -1;
        const std::string out = test::runCapture({TARVO_PYTHON, script.native(), file.native()}, &code);
        EXPECT_EQ(code, 0);
        return out;
    }
    static std::vector<std::string> generalRow(int no, const std::string& response) {
        // Builds a six-field row for the general layout: NO right-aligned in three characters (1
        // becomes "  1", 12 becomes " 12"), CHK "F", the response in CEV_BM, an empty UNIT and
        // FORMUL "[DM]+1".
        return {std::string(no < 10 ? "  " : " ") + std::to_string(no), "F", response, "", "[DM]+1", ""};
    }

    // Records sleeps rather than waiting, so tests run at once and can count how many waits a save
    // made.
    clock::FakeClock clock_;
    test::TempFolders tmp_;
    test::ScopedScriptedUi ui_;
    paths::Path dir_;
};

}  // namespace

TEST_F(EquationStoreTest, LoadCreatesAMissingTableAndGivesAnEmptyList) {
    for (EquationTableKind kind : {EquationTableKind::General, EquationTableKind::IngredientType}) {
        // No table exists yet, so the load itself must create it, return no rows with the full
        // field list of the kind's layout, and show no message.
        auto loaded = loadEquationTable(kind, nullptr);
        ASSERT_TRUE(loaded);
        EXPECT_TRUE(loaded->rows.empty());
        EXPECT_EQ(loaded->fields.size(), FDBF_CREATESTRUCT(kind).size());
        EXPECT_TRUE(fs::exists(path(kind).fs()));
    }
    EXPECT_TRUE(messages().empty());
}

TEST_F(EquationStoreTest, LoadSkipsDeletedRecordsAndCollectsTheTypeList) {
    const EquationTableKind kind = EquationTableKind::IngredientType;
    ASSERT_TRUE(CREATEFORMULDBF(kind, nullptr));
    {
        dbf::Table t;
        ASSERT_TRUE(t.open(path(kind), dbf::Share::Exclusive));
        // Six records, of which "Gone" is deleted, so five rows come back with the seven
        // ingredient-type fields; the type list trims " Oilseed meal" and folds "Cereal  " into
        // "Cereal", while "cereal" stays apart because letter case counts and the blank type is
        // kept.
        for (const char* type : {"Cereal", " Oilseed meal", "Gone", "Cereal  ", "", "cereal"}) {
            ASSERT_TRUE(t.append());
            t.put("INGTIP", type);
            if (std::string(type) == "Gone") t.deleteRecord();
        }
        t.close();
    }
    auto loaded = loadEquationTable(kind, nullptr);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->rows.size(), 5u);
    EXPECT_EQ(loaded->rows[0].size(), 7u);
    EXPECT_EQ(loaded->types, (std::vector<std::string>{"Cereal", "Oilseed meal", "", "cereal"}));
}

TEST_F(EquationStoreTest, SaveLeavesExactlyTheRowsWithNoDeletedRecord) {
    struct Case {
        int records;
        int rows;
        std::string expected;
    };
    // Covers more records than rows (5 then 3), fewer (3 then 5), every row removed (4 then 0) and
    // an empty table (0 then 2); in each, dbfread must see only the saved rows and zero deleted
    // records.
    const Case cases[] = {
        {5, 3, "A,B,C 0\n"},
        {3, 5, "A,B,C,D,E 0\n"},
        {4, 0, " 0\n"},
        {0, 2, "A,B 0\n"},
    };
    for (const Case& c : cases) {
        // records * 10 + rows tags each case, for example 53 for five records saved as three rows.
        SCOPED_TRACE(c.records * 10 + c.rows);
        // Removed and remade so each case starts from exactly its own record count.
        fs::remove(path(EquationTableKind::General).fs());
        makeTable(EquationTableKind::General, c.records);
        TableRows rows;
        for (int i = 1; i <= c.rows; ++i) rows.push_back(generalRow(i, std::string(1, char('A' + i - 1))));
        // As its editor read it.
        std::optional<files::FileIdentity> read = files::fileIdentity(path(EquationTableKind::General));
        ASSERT_TRUE(FRMDATAKAYDI(EquationTableKind::General, rows, read));
        EXPECT_EQ(readWithDbfread(path(EquationTableKind::General)), c.expected);
    }
    // Each save showed the wait box for its moment.
    EXPECT_EQ(clock_.sleeps(), 4);
    EXPECT_TRUE(messages().empty());
}

TEST_F(EquationStoreTest, AReadOnlyTableIsOpenedAndRewritten) {
    makeTable(EquationTableKind::IngredientType, 2);
    const paths::Path file = path(EquationTableKind::IngredientType);
    // Mode 0444 leaves the table read-only; the load must still succeed and the save must rewrite
    // it, setting the owner write bit again. Field 2 of the ingredient layout is CEV_BM, so OLD2
    // becomes ME.
    ASSERT_EQ(::chmod(file.c_str(), 0444), 0);
    auto loaded = loadEquationTable(EquationTableKind::IngredientType, nullptr);
    ASSERT_TRUE(loaded);
    ASSERT_EQ(loaded->rows.size(), 2u);
    loaded->rows[1][2] = "ME";
    ASSERT_TRUE(FRMDATAKAYDI(EquationTableKind::IngredientType, loaded->rows, loaded->read));
    EXPECT_EQ(readWithDbfread(file), "OLD1,ME 0\n");
    struct stat st;
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_TRUE(st.st_mode & S_IWUSR);
    EXPECT_TRUE(messages().empty());
}

TEST_F(EquationStoreTest, AFailedOpenSaysWhyAndLeavesTheTableAlone) {
    // Missing at a save.
    std::optional<files::FileIdentity> read;
    // read is empty and no table exists, so the save must fail with the warning and must not
    // create the file.
    EXPECT_FALSE(FRMDATAKAYDI(EquationTableKind::General, {generalRow(1, "A")}, read));
    EXPECT_EQ(messages(), (std::vector<std::string>{"Warning...|There is no GBMFORMULAS.DBF file..!"}));
    EXPECT_FALSE(fs::exists(path(EquationTableKind::General).fs()));

    // Held by another program.
    ui_->clear();
    makeTable(EquationTableKind::General, 2);
    const std::string before = test::readFile(path(EquationTableKind::General));
    test::ChildProcess holder(
        {test::siblingProgram("table_helper"), "hold", path(EquationTableKind::General).native(), "exclusive"});
    // Waiting for the helper's "OPEN" line ensures the exclusive hold is in place before the save
    // and load try; closing its input lets it exit.
    ASSERT_EQ(holder.readLine(), "OPEN");
    read = files::fileIdentity(path(EquationTableKind::General));
    EXPECT_FALSE(FRMDATAKAYDI(EquationTableKind::General, {generalRow(1, "A")}, read));
    EXPECT_FALSE(loadEquationTable(EquationTableKind::General, nullptr));
    holder.closeInput();
    holder.wait();
    // One message from the failed save and one from the failed load; rfind at position 0 checks
    // the text only as a prefix, since the reason follows it. The bytes on disk stay as before and
    // no wait was made.
    ASSERT_EQ(ui_->messages().size(), 2u);
    for (const auto& m : ui_->messages()) {
        EXPECT_EQ(m.caption, "Hata...");
        EXPECT_EQ(m.text.rfind("The file GBMFORMULAS.DBF could not be opened! : ", 0), 0u) << m.text;
    }
    EXPECT_EQ(test::readFile(path(EquationTableKind::General)), before);
    EXPECT_EQ(clock_.sleeps(), 0);
}

// The backup an equation editor offers is the whole set that Get From The
// Backup takes: the four data tables with both equation tables, an equation
// table not made yet made empty first. A data table that is missing is
// still reported.
TEST_F(EquationStoreTest, BackupWritesTheWholeSetAndWarnsForAMissingTable) {
    // Only the ingredient table is made, so the general one has to be created for the backup; each
    // data table's content is just its own name, enough to check it was copied.
    makeTable(EquationTableKind::IngredientType, 1);
    for (const char* name : {"KRVREFMAT.DBF", "KRVBMDESC.DBF", "KRVHTBMSPEC.DBF", "KRVHATUKOD.DBF"})
        ASSERT_TRUE(test::writeFile(paths::join(dir_, name), name));
    ui_->answer(ui::Answer::Yes);
    YEDEKLENSINMI(nullptr);
    EXPECT_EQ(messages(), (std::vector<std::string>{"Warning...|Backup changed database files?\n\nRecomended!"}));
    for (const std::string& name : referenceTableSet())
        EXPECT_TRUE(fs::exists(paths::join(backupSetFolder(), name).fs())) << name;
    EXPECT_EQ(test::readFile(paths::join(backupSetFolder(), "INGFORMULAS.DBF")),
              test::readFile(path(EquationTableKind::IngredientType)));
    EXPECT_EQ(test::readFile(paths::join(backupSetFolder(), "GBMFORMULAS.DBF")),
              test::readFile(path(EquationTableKind::General)));

    ui_->clear();
    // With one data table gone, the question is still asked after Yes and is followed by the
    // failure warning.
    fs::remove(paths::join(dir_, "KRVHATUKOD.DBF").fs());
    ui_->answer(ui::Answer::Yes);
    YEDEKLENSINMI(nullptr);
    EXPECT_EQ(messages(), (std::vector<std::string>{"Warning...|Backup changed database files?\n\nRecomended!",
                                                    "Warning...|Database backup operation failed..."}));

    // No: nothing is copied.
    ui_->clear();
    // The backup folder is cleared first, so after No the absence of GBMFORMULAS.DBF shows nothing
    // was copied; only the question is recorded.
    fs::remove_all(backupSetFolder().fs());
    ui_->answer(ui::Answer::No);
    YEDEKLENSINMI(nullptr);
    EXPECT_EQ(messages().size(), 1u);
    EXPECT_FALSE(fs::exists(paths::join(backupSetFolder(), "GBMFORMULAS.DBF").fs()));
}
