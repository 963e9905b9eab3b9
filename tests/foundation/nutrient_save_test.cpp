#include <gtest/gtest.h>

#include <fcntl.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>
#include <optional>

#include "foundation/nutrient_save.h"
#include "foundation/ref_tables.h"
#include "foundation/replace_journal.h"
#include "foundation/table_rewrite.h"
#include "foundation/tables.h"
#include "platform/clock/clock.h"
#include "platform/files/file_io.h"
#include "platform/files/owned_files.h"
#include "platform/paths/paths.h"
#include "support/child_process.h"
#include "support/killing_file_steps.h"
#include "support/scripted_ui.h"
#include "support/temp_folders.h"
#include "support/without_write_access.h"

using namespace tarvo;
namespace fs = std::filesystem;

namespace {

using Rows = std::vector<std::vector<std::string>>;

std::string trimmed(const std::string& s) {
    const auto b = s.find_first_not_of(' ');
    return b == std::string::npos ? std::string() : s.substr(b, s.find_last_not_of(' ') - b + 1);
}

std::string num(int v, int width) {
    std::string s = std::to_string(v);
    return std::string(width > static_cast<int>(s.size()) ? width - s.size() : 0, ' ') + s;
}

Rows readRows(const paths::Path& path) {
    Rows rows;
    dbf::Table t;
    if (!t.open(path, dbf::Share::Shared, dbf::Access::ReadOnly)) return rows;
    for (t.goTop(); !t.eof(); t.skip()) {
        std::vector<std::string> row;
        for (int j = 1; j <= t.fieldCount(); ++j) row.push_back(t.get(j));
        rows.push_back(row);
    }
    return rows;
}

std::vector<std::string> fieldNames(const paths::Path& path) {
    dbf::Table t;
    std::vector<std::string> names;
    if (!t.open(path, dbf::Share::Shared, dbf::Access::ReadOnly)) return names;
    for (const auto& f : t.structure()) names.push_back(f.name);
    return names;
}

class NutrientSaveTest : public ::testing::Test {
protected:
    void SetUp() override {
        clock::install(&clock_);
        makeFixture("sys");
    }
    // A fresh reference folder; the tables below in it.
    void makeFixture(const std::string& name) {
        ui_->clear();
        dir_ = tmp_.path(name);
        fs::create_directories(dir_.fs());
        setReferenceFolderSource([this] { return dir_; });
        // Four nutrients; the matrix has two ingredients with a value in each.
        writeDefinitions({"WEIGHT", "DM", "CP", "CA"});
        std::vector<dbf::FieldDef> listFields = DBF_STRSTRUCT_HTBS();
        ASSERT_TRUE(dbf::Table::create(path("KRVHTBMSPEC.DBF"), listFields));
        {
            dbf::Table t;
            ASSERT_TRUE(t.open(path("KRVHTBMSPEC.DBF"), dbf::Share::Exclusive));
            const char* names[] = {"WEIGHT", "DM", "CP", "CA"};
            for (int i = 1; i <= 4; ++i) {
                ASSERT_TRUE(t.append());
                t.put("KOD", num(i, 3));
                t.put("ABRRE", names[i - 1]);
                t.putLogical(std::to_string(i), true);  // nutrient i is on type i's list
            }
        }
        ASSERT_TRUE(dbf::Table::create(path("KRVREFMAT.DBF"), matrixFieldList({"WEIGHT", "DM", "CP", "CA"})));
        {
            dbf::Table t;
            ASSERT_TRUE(t.open(path("KRVREFMAT.DBF"), dbf::Share::Exclusive));
            for (int i = 1; i <= 2; ++i) {
                ASSERT_TRUE(t.append());
                t.put("KOD", num(i, 3));
                t.put("YM_ADI", "feed " + std::to_string(i));
                t.put("WEIGHT", "     1.0000");
                t.put("DM", num(880 + i, 11));
                t.put("CP", num(100 + i, 11));
                t.put("CA", num(10 + i, 11));
            }
        }
        ASSERT_TRUE(test::writeFile(path("KRVHATUKOD.DBF"), "types"));
    }
    void TearDown() override {
        resetTableServers();
        setReferenceFolderSource(nullptr);
        clock::install(nullptr);
    }
    paths::Path path(const std::string& name) const { return dir_ / name; }

    void writeDefinitions(const std::vector<std::string>& shorts) {
        ASSERT_TRUE(dbf::Table::create(path("KRVBMDESC.DBF"), BM_CREATESTRUCT()));
        dbf::Table t;
        ASSERT_TRUE(t.open(path("KRVBMDESC.DBF"), dbf::Share::Exclusive));
        for (std::size_t i = 0; i < shorts.size(); ++i) {
            ASSERT_TRUE(t.append());
            t.put("KOD", num(static_cast<int>(i + 1), 3));
            t.put("NAME", "name " + shorts[i]);
            t.put("ABRRE", shorts[i]);
            t.put("UNIT", "%");
            t.put("DECIM", "2");
        }
    }

    // The editor's rows as it loads them, with the versions it read.
    NutrientEdits load() {
        NutrientEdits e;
        e.definitionsRead = referenceTableVersion("KRVBMDESC.DBF");
        e.listsRead = referenceTableVersion("KRVHTBMSPEC.DBF");
        e.definitions.rows = readRows(path("KRVBMDESC.DBF"));
        e.definitions.blank = std::vector<std::string>(BM_CREATESTRUCT().size());
        e.lists.rows = readRows(path("KRVHTBMSPEC.DBF"));
        e.lists.blank = std::vector<std::string>(DBF_STRSTRUCT_HTBS().size(), "F");
        return e;
    }

    // Every file of the reference folder and the data root, with its bytes.
    std::map<std::string, std::string> snapshot() const {
        std::map<std::string, std::string> files;
        for (const auto& e : fs::recursive_directory_iterator(tmp_.root().fs()))
            if (e.is_regular_file()) files[e.path().string()] = test::readFile(paths::Path(e.path()));
        return files;
    }
    std::vector<std::string> texts() {
        std::vector<std::string> out;
        for (const auto& m : ui_->messages()) out.push_back(m.text);
        return out;
    }

    clock::FakeClock clock_;
    test::TempFolders tmp_;
    test::ScopedScriptedUi ui_;
    paths::Path dir_;
};

TEST_F(NutrientSaveTest, NothingChangedSaysSoAndWritesNothing) {
    NutrientEdits e = load();
    const auto before = snapshot();
    EXPECT_EQ(saveNutrientDefinitions(nullptr, e), NutrientSaveOutcome::NothingChanged);
    EXPECT_EQ(texts(), std::vector<std::string>{"No changes have been made yet..."});
    EXPECT_EQ(ui_->messages()[0].caption, "Warning...");
    EXPECT_EQ(snapshot(), before);
}

TEST_F(NutrientSaveTest, AUnitOnlyChangeRewritesTheDefinitionsButNotTheMatrix) {
    NutrientEdits e = load();
    e.definitions.rows[2][3] = "g/kg";
    e.BMCHANGE = true;
    const std::string matrix = test::readFile(path("KRVREFMAT.DBF"));
    EXPECT_EQ(saveNutrientDefinitions(nullptr, e), NutrientSaveOutcome::Saved);
    EXPECT_EQ(texts(), std::vector<std::string>{"Changes saved!"});
    EXPECT_EQ(test::readFile(path("KRVREFMAT.DBF")), matrix);
    EXPECT_EQ(readRows(path("KRVBMDESC.DBF"))[2][3].substr(0, 4), "g/kg");
    EXPECT_FALSE(e.BMCHANGE);
    // Nothing is left behind: no staged tables, no roll-back copies.
    for (const auto& [file, bytes] : snapshot()) {
        EXPECT_EQ(file.find("~stg"), std::string::npos) << file;
        EXPECT_EQ(file.find("rollback"), std::string::npos) << file;
    }
}

// Lowering a nutrient's decimals below those of values the matrix keeps is
// told with the values by ingredient; nothing is rounded behind the user's
// back. A nutrient whose values fit, or whose decimals went up, is not named.
TEST_F(NutrientSaveTest, LoweredDecimalsNameTheMatrixValuesThatKeepMore) {
    {
        dbf::Table t;
        ASSERT_TRUE(t.open(path("KRVREFMAT.DBF"), dbf::Share::Exclusive));
        ASSERT_TRUE(t.go(1));
        t.put("CP", "    12.5000");
        t.put("CA", "     1.2500");
        ASSERT_TRUE(t.commit());
    }
    NutrientEdits e = load();
    e.definitions.rows[2][4] = "  0";  // CP: 2 -> 0, feed 1 holds 12.50, feed 2 holds 102
    e.definitions.rows[1][4] = "  0";  // DM: 2 -> 0, every value whole
    e.definitions.rows[3][4] = "  4";  // CA: up, nothing to tell
    e.BMCHANGE = true;
    const std::string matrix = test::readFile(path("KRVREFMAT.DBF"));
    EXPECT_EQ(saveNutrientDefinitions(nullptr, e), NutrientSaveOutcome::Saved);
    ASSERT_EQ(texts().size(), 2u);
    EXPECT_EQ(texts()[0], "Changes saved!");
    EXPECT_EQ(texts()[1],
              "The Reference Matrix keeps values with more decimals than their nutrient now keeps. They were not "
              "rounded; check them:\r\n\r\nCP (0 decimals):\r\nfeed 1 12.5000");
    EXPECT_EQ(test::readFile(path("KRVREFMAT.DBF")), matrix);
    EXPECT_EQ(trimmed(readRows(path("KRVBMDESC.DBF"))[2][4]), "0");
}

// A short name the matrix cannot give a column of its own (a fixed field's)
// would shift every later nutrient onto its neighbour's unit: the save is
// refused before anything is written.
TEST_F(NutrientSaveTest, DefinitionsTheMatrixColumnsWouldNotMatchAreNotSaved) {
    for (const char* name : {"FIATI", "KOD", "YM_ADI", "STOKDA", "GRUBU", "fiati"}) {
        SCOPED_TRACE(name);
        ui_->clear();
        NutrientEdits e = load();
        e.definitions.rows.insert(e.definitions.rows.begin() + 2, {"  5", "Price", name, "TL", " 2"});
        e.definitions.rows.push_back({"  6", "Phosphorus", "P", "%", " 2"});
        e.BMCHANGE = e.ALAN3DEG = true;
        const NutrientEdits kept = e;
        const auto before = snapshot();
        EXPECT_EQ(saveNutrientDefinitions(nullptr, e), NutrientSaveOutcome::Failed);
        ASSERT_EQ(texts().size(), 1u);
        EXPECT_EQ(texts()[0], std::string("The nutrient ") + name +
                                  " cannot have a column of its own in the Reference Matrix!\r\n\r\n"
                                  "Nothing was saved.");
        EXPECT_EQ(snapshot(), before);
        EXPECT_EQ(e.definitions.rows, kept.definitions.rows);
        EXPECT_TRUE(e.ALAN3DEG);
    }
}

// The matrix after a change of the short names: its columns follow the
// definitions, every value follows its column's name.
TEST_F(NutrientSaveTest, TheMatrixIsRebuiltByColumnName) {
    struct Case {
        const char* what;
        std::function<void(NutrientEdits&)> edit;
        std::vector<std::string> columns;
        std::vector<std::string> firstRow;  // values of the nutrient columns
    };
    const std::vector<Case> cases = {
        {"a new nutrient gets an empty column",
         [](NutrientEdits& e) {
             e.definitions.rows.push_back({"  5", "Phosphorus", "P", "%", " 2"});
         },
         {"WEIGHT", "DM", "CP", "CA", "P"},
         {"     1.0000", "        881", "        101", "         11", "           "}},
        {"a deleted nutrient's column goes",
         [](NutrientEdits& e) {
             removeRow(e.definitions, 3, &e.lists);
         },
         {"WEIGHT", "DM", "CA"},
         {"     1.0000", "        881", "         11"}},
        {"two swapped nutrients swap columns",
         [](NutrientEdits& e) { moveRow(e.definitions, 4, 3, &e.lists); },
         {"WEIGHT", "DM", "CA", "CP"},
         {"     1.0000", "        881", "         11", "        101"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        makeFixture(c.what);
        NutrientEdits e = load();
        c.edit(e);
        e.BMCHANGE = e.ALAN3DEG = true;
        ui_->answer(ui::Answer::No);  // no backup
        EXPECT_EQ(saveNutrientDefinitions(nullptr, e), NutrientSaveOutcome::Saved);
        std::vector<std::string> expectedFields = {"KOD", "YM_ADI", "FIATI", "STOKDA", "GRUBU"};
        expectedFields.insert(expectedFields.end(), c.columns.begin(), c.columns.end());
        EXPECT_EQ(fieldNames(path("KRVREFMAT.DBF")), expectedFields);
        const Rows matrix = readRows(path("KRVREFMAT.DBF"));
        ASSERT_EQ(matrix.size(), 2u);
        EXPECT_EQ(matrix[0][1].substr(0, 6), "feed 1");
        EXPECT_EQ(std::vector<std::string>(matrix[0].begin() + 5, matrix[0].end()), c.firstRow);
        // The lists follow the definitions row for row, marks included.
        const Rows lists = readRows(path("KRVHTBMSPEC.DBF"));
        const Rows defs = readRows(path("KRVBMDESC.DBF"));
        ASSERT_EQ(lists.size(), defs.size());
        for (std::size_t i = 0; i < defs.size(); ++i) {
            EXPECT_EQ(trimmed(lists[i][2]), trimmed(defs[i][2]));
            EXPECT_EQ(defs[i][0], num(static_cast<int>(i + 1), 3));
        }
        EXPECT_EQ(texts(), (std::vector<std::string>{"Changes saved!",
                                                     "The equired changes in Referance Matrix is done...",
                                                     "Backup changed database files?\n\nRecommended!"}));
    }
}

// The save reads the matrix to carry its values over; another computer
// that saves it while the new tables are written (here as the roll-back
// copies are taken) is asked about before the renames. No leaves every
// table as it stands, the matrix as the other saved it, and the edits
// with their flags; Yes writes the set.
TEST_F(NutrientSaveTest, AMatrixSavedElsewhereDuringTheSaveIsWrittenOverOnlyOnYes) {
    class OtherSavesTheMatrix : public FileSteps {
    public:
        explicit OtherSavesTheMatrix(paths::Path matrix) : matrix_(std::move(matrix)) {}
        bool copyTable(const paths::Path& source, const paths::Path& target) override {
            if (!done_) {
                done_ = true;
                dbf::Table t;
                if (!t.open(matrix_, dbf::Share::Shared, dbf::Access::ReadWrite) || !t.go(2) ||
                    !t.put("FIATI", "      9.750") || !t.commit())
                    ADD_FAILURE() << "the other's save did not happen";
            }
            return FileSteps::copyTable(source, target);
        }

    private:
        paths::Path matrix_;
        bool done_ = false;
    };
    for (bool overwrite : {false, true}) {
        SCOPED_TRACE(overwrite ? "Yes" : "No");
        makeFixture(overwrite ? "yes" : "no");
        NutrientEdits e = load();
        moveRow(e.definitions, 4, 3, &e.lists);
        e.BMCHANGE = e.ALAN3DEG = true;
        const std::string defs = test::readFile(path("KRVBMDESC.DBF"));
        const std::string lists = test::readFile(path("KRVHTBMSPEC.DBF"));
        ui_->answer(overwrite ? ui::Answer::Yes : ui::Answer::No);
        if (overwrite) ui_->answer(ui::Answer::No);  // no backup
        OtherSavesTheMatrix steps(path("KRVREFMAT.DBF"));
        const NutrientSaveOutcome outcome = saveNutrientDefinitions(nullptr, e, steps);
        ASSERT_FALSE(ui_->messages().empty());
        EXPECT_EQ(ui_->messages()[0].text.rfind("KRVREFMAT.DBF has been changed by another program or computer", 0),
                  0u)
            << ui_->messages()[0].text;
        EXPECT_EQ(ui_->messages()[0].defaultAnswer, ui::Answer::No);
        EXPECT_TRUE(ui_->scriptDone());
        const Rows matrix = readRows(path("KRVREFMAT.DBF"));
        ASSERT_EQ(matrix.size(), 2u);
        if (!overwrite) {
            EXPECT_EQ(outcome, NutrientSaveOutcome::Failed);
            EXPECT_EQ(ui_->messages().size(), 1u);
            EXPECT_EQ(matrix[1][2], "      9.750");
            EXPECT_EQ(fieldNames(path("KRVREFMAT.DBF"))[7], "CP");
            EXPECT_EQ(test::readFile(path("KRVBMDESC.DBF")), defs);
            EXPECT_EQ(test::readFile(path("KRVHTBMSPEC.DBF")), lists);
            EXPECT_TRUE(e.BMCHANGE && e.ALAN3DEG);
            EXPECT_EQ(trimmed(e.definitions.rows[2][2]), "CA");
        } else {
            EXPECT_EQ(outcome, NutrientSaveOutcome::Saved);
            EXPECT_EQ(fieldNames(path("KRVREFMAT.DBF"))[7], "CA");
            EXPECT_FALSE(e.BMCHANGE || e.ALAN3DEG);
        }
        for (const auto& [file, bytes] : snapshot()) EXPECT_EQ(file.find("~stg"), std::string::npos) << file;
    }
}

// The definitions or the lists saved elsewhere since the editor read them:
// asked, No the default; No writes no table and keeps the edits. The
// editor's own save is no change for its next one.
TEST_F(NutrientSaveTest, ATableSavedElsewhereSinceTheEditorReadItIsWrittenOverOnlyOnYes) {
    for (const char* table : {"KRVBMDESC.DBF", "KRVHTBMSPEC.DBF"}) {
        SCOPED_TRACE(table);
        makeFixture(table);
        NutrientEdits e = load();
        e.definitions.rows[2][3] = "g/kg";
        e.BMCHANGE = true;
        {
            dbf::Table t;
            ASSERT_TRUE(t.open(path(table), dbf::Share::Shared, dbf::Access::ReadWrite));
            t.go(4);
            ASSERT_TRUE(t.put("ABRRE", "CAX"));
            ASSERT_TRUE(t.commit());
        }
        const auto theirs = snapshot();
        ui_->answer(ui::Answer::No);
        EXPECT_EQ(saveNutrientDefinitions(nullptr, e), NutrientSaveOutcome::Failed);
        ASSERT_EQ(ui_->messages().size(), 1u);
        EXPECT_EQ(ui_->messages()[0].text.rfind(std::string(table) + " has been changed by another program", 0), 0u)
            << ui_->messages()[0].text;
        EXPECT_EQ(ui_->messages()[0].defaultAnswer, ui::Answer::No);
        EXPECT_EQ(snapshot(), theirs);
        EXPECT_TRUE(e.BMCHANGE);
        EXPECT_EQ(e.definitions.rows[2][3], "g/kg");

        ui_->clear();
        ui_->answer(ui::Answer::Yes);
        EXPECT_EQ(saveNutrientDefinitions(nullptr, e), NutrientSaveOutcome::Saved);
        EXPECT_EQ(readRows(path("KRVBMDESC.DBF"))[2][3].substr(0, 4), "g/kg");
        EXPECT_TRUE(ui_->scriptDone());

        // Its own save asks nothing the next time.
        ui_->clear();
        e.definitions.rows[2][3] = "mg";
        e.BMCHANGE = true;
        EXPECT_EQ(saveNutrientDefinitions(nullptr, e), NutrientSaveOutcome::Saved);
        EXPECT_EQ(texts(), std::vector<std::string>{"Changes saved!"});
        EXPECT_EQ(readRows(path("KRVBMDESC.DBF"))[2][3].substr(0, 2), "mg");
    }
}

// A matrix as the first run makes it (KOD five digits wide) with codes past
// 999: a change of the short names keeps every code.
TEST_F(NutrientSaveTest, ARebuildKeepsCodesPast999) {
    std::vector<dbf::FieldDef> fields = {{"KOD", 'N', 5, 0}};
    const auto rest = matrixFieldList({"WEIGHT", "DM", "CP", "CA"});
    fields.insert(fields.end(), rest.begin() + 1, rest.end());
    ASSERT_TRUE(dbf::Table::create(path("KRVREFMAT.DBF"), fields));
    const int rows = 2000;
    {
        dbf::Table t;
        ASSERT_TRUE(t.open(path("KRVREFMAT.DBF"), dbf::Share::Exclusive));
        for (int i = 1; i <= rows; ++i) {
            ASSERT_TRUE(t.append());
            ASSERT_TRUE(t.putNumber("KOD", i));
            t.put("YM_ADI", "feed " + std::to_string(i));
        }
    }
    NutrientEdits e = load();
    e.definitions.rows.push_back({"  5", "Phosphorus", "P", "%", " 2"});
    e.BMCHANGE = e.ALAN3DEG = true;
    ui_->answer(ui::Answer::No);
    ASSERT_EQ(saveNutrientDefinitions(nullptr, e), NutrientSaveOutcome::Saved);
    const Rows matrix = readRows(path("KRVREFMAT.DBF"));
    ASSERT_EQ(matrix.size(), static_cast<std::size_t>(rows));
    for (int i = 1; i <= rows; ++i) ASSERT_EQ(trimmed(matrix[i - 1][0]), std::to_string(i)) << "row " << i;
    // And the rebuilt matrix has the width the first run gives it.
    dbf::Table t;
    ASSERT_TRUE(t.open(path("KRVREFMAT.DBF"), dbf::Share::Shared, dbf::Access::ReadOnly));
    EXPECT_EQ(t.field(1).length, HKM_STRCREATE()[0].length);
}

// A code wider than the rebuilt field refuses the save and says which table
// and field; nothing is blanked and nothing changes.
TEST_F(NutrientSaveTest, ACodeTooWideForTheRebuildRefusesTheSave) {
    std::vector<dbf::FieldDef> fields = {{"KOD", 'N', 7, 0}};
    const auto rest = matrixFieldList({"WEIGHT", "DM", "CP", "CA"});
    fields.insert(fields.end(), rest.begin() + 1, rest.end());
    ASSERT_TRUE(dbf::Table::create(path("KRVREFMAT.DBF"), fields));
    {
        dbf::Table t;
        ASSERT_TRUE(t.open(path("KRVREFMAT.DBF"), dbf::Share::Exclusive));
        for (int code : {1, 1234567}) {
            ASSERT_TRUE(t.append());
            ASSERT_TRUE(t.putNumber("KOD", code));
        }
    }
    NutrientEdits e = load();
    e.definitions.rows.push_back({"  5", "Phosphorus", "P", "%", " 2"});
    e.BMCHANGE = e.ALAN3DEG = true;
    const auto before = snapshot();
    EXPECT_EQ(saveNutrientDefinitions(nullptr, e), NutrientSaveOutcome::Failed);
    EXPECT_EQ(snapshot(), before);
    ASSERT_FALSE(ui_->messages().empty());
    const std::string message = ui_->messages().back().text;
    EXPECT_NE(message.find("KRVREFMAT.DBF"), std::string::npos) << message;
    EXPECT_NE(message.find("field KOD"), std::string::npos) << message;
    EXPECT_NE(message.find("1234567"), std::string::npos) << message;
    EXPECT_TRUE(e.ALAN3DEG);
}

TEST_F(NutrientSaveTest, FewerRowsThanRecordsAndABlankMiddleRowLeaveNoGap) {
    writeDefinitions({"WEIGHT", "DM", "CP", "CA", "P", "NA"});
    NutrientEdits e = load();
    insertBlankRow(e.definitions, 3, &e.lists);  // left blank
    e.definitions.rows.pop_back();                // NA removed without a short name change
    e.definitions.rows[1][1] = "Dry matter";
    e.blankRows = e.BMCHANGE = true;
    EXPECT_EQ(saveNutrientDefinitions(nullptr, e), NutrientSaveOutcome::Saved);
    const Rows defs = readRows(path("KRVBMDESC.DBF"));
    ASSERT_EQ(defs.size(), 5u);
    const char* shorts[] = {"WEIGHT", "DM", "CP", "CA", "P"};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(defs[i][0], num(i + 1, 3));
        EXPECT_EQ(defs[i][2].substr(0, std::string(shorts[i]).size()), shorts[i]);
    }
    EXPECT_EQ(readRows(path("KRVHTBMSPEC.DBF")).size(), 5u);
}

TEST_F(NutrientSaveTest, AnEmptyListsTableGetsOneRecordPerDefinitionWithoutMarks) {
    ASSERT_TRUE(dbf::Table::create(path("KRVHTBMSPEC.DBF"), DBF_STRSTRUCT_HTBS()));
    NutrientEdits e = load();
    ASSERT_TRUE(e.lists.rows.empty());
    e.definitions.rows[0][1] = "Weight";
    e.BMCHANGE = true;
    EXPECT_EQ(saveNutrientDefinitions(nullptr, e), NutrientSaveOutcome::Saved);
    const Rows lists = readRows(path("KRVHTBMSPEC.DBF"));
    ASSERT_EQ(lists.size(), 4u);
    EXPECT_EQ(lists[3][0], "  4");
    EXPECT_EQ(lists[3][2].substr(0, 2), "CA");
    for (std::size_t j = 3; j < lists[3].size(); ++j) EXPECT_NE(lists[3][j], "T");
}

TEST_F(NutrientSaveTest, AListsTableThatCannotBeOpenedFailsTheWholeSave) {
    fs::remove(path("KRVHTBMSPEC.DBF").fs());
    NutrientEdits e = load();
    e.definitions.rows[0][1] = "Weight";
    e.BMCHANGE = e.ALAN3DEG = true;
    const auto before = snapshot();
    EXPECT_EQ(saveNutrientDefinitions(nullptr, e), NutrientSaveOutcome::Failed);
    EXPECT_EQ(snapshot(), before);
    EXPECT_TRUE(e.BMCHANGE);  // the editor keeps its edits
    ASSERT_FALSE(ui_->messages().empty());
}

// Every file step in turn fails: the tables are all new or all as before,
// nothing is left behind unless a restore failed, and then it is named.
TEST_F(NutrientSaveTest, AFailureAtAnyStepLeavesTheSetWhole) {
    for (int n = 1;; ++n) {
        SCOPED_TRACE("step " + std::to_string(n));
        makeFixture("sys" + std::to_string(n));
        NutrientEdits e = load();
        e.definitions.rows.push_back({"  5", "Phosphorus", "P", "%", " 2"});
        e.BMCHANGE = e.ALAN3DEG = true;
        const auto before = snapshot();
        FailingFileSteps steps(n);
        if (ui_->scriptDone()) ui_->answer(ui::Answer::No);
        const NutrientSaveOutcome outcome = saveNutrientDefinitions(nullptr, e, steps);
        if (!steps.failed()) {
            EXPECT_EQ(outcome, NutrientSaveOutcome::Saved);
            EXPECT_GT(n, 5);
            break;
        }
        const auto after = snapshot();
        if (outcome == NutrientSaveOutcome::Saved) {
            // Only the removal of a roll-back copy failed: the set is new.
            EXPECT_EQ(fieldNames(path("KRVREFMAT.DBF")).back(), "P");
        } else {
            ASSERT_FALSE(ui_->messages().empty());
            const std::string message = ui_->messages().back().text;
            EXPECT_EQ(ui_->messages().back().caption, "Info...");
            if (message.find("Database rollback failed...") == std::string::npos) {
                EXPECT_EQ(after, before) << message;
            } else {
                EXPECT_NE(message.find(paths::shown(paths::dataRoot())), std::string::npos) << message;
            }
            EXPECT_TRUE(e.BMCHANGE);
            EXPECT_EQ(e.definitions.rows.size(), 5u);
        }
        for (const auto& [file, bytes] : after) EXPECT_EQ(file.find("~stg"), std::string::npos) << file;
    }
}

TEST_F(NutrientSaveTest, AFullDiskLeavesEveryTableAsItWas) {
    NutrientEdits e = load();
    e.definitions.rows.push_back({"  5", "Phosphorus", "P", "%", " 2"});
    e.BMCHANGE = e.ALAN3DEG = true;
    const auto before = snapshot();
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{600, 600};  // the staged matrix cannot grow this far
        ::setrlimit(RLIMIT_FSIZE, &limit);
        ::_exit(saveNutrientDefinitions(nullptr, e) == NutrientSaveOutcome::Failed ? 3 : 4);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 3);
    EXPECT_EQ(snapshot(), before);
}

// Runs `save` in children forked by one helper child, made once. After a
// fork every page that the forking process writes costs it a fault and a
// copy: the test process writes thousands of pages between two kills (under
// the address sanitizer more than half of the faults of this test), the
// helper next to none. Each save answers a wait status as a child of this
// process would.
class SaveForker {
public:
    explicit SaveForker(std::function<int(int step, bool after, const std::string& name)> save) {
        int ask[2], tell[2];
        if (::pipe(ask) != 0) return;
        if (::pipe(tell) != 0) {
            ::close(ask[0]);
            ::close(ask[1]);
            return;
        }
        helper_ = ::fork();
        if (helper_ == 0) {
            ::close(ask[1]);
            ::close(tell[0]);
            Request r;
            while (readWhole(ask[0], &r, sizeof r)) {
                int status = -1;
                const pid_t child = ::fork();
                if (child == 0) ::_exit(save(r.step, r.after, r.name));
                if (child > 0 && ::waitpid(child, &status, 0) != child) status = -1;
                if (::write(tell[1], &status, sizeof status) != sizeof status) break;
            }
            ::_exit(0);
        }
        ::close(ask[0]);
        ::close(tell[1]);
        ask_ = ask[1];
        tell_ = tell[0];
    }
    ~SaveForker() {
        if (ask_ >= 0) ::close(ask_);
        if (tell_ >= 0) ::close(tell_);
        if (helper_ > 0) ::waitpid(helper_, nullptr, 0);
    }
    SaveForker(const SaveForker&) = delete;
    SaveForker& operator=(const SaveForker&) = delete;

    // The child's wait status, or nothing when it could not be run.
    std::optional<int> run(int step, bool after, const std::string& name) {
        Request r{step, after, {}};
        if (helper_ <= 0 || name.size() >= sizeof r.name) return std::nullopt;
        name.copy(r.name, name.size());
        int status = -1;
        if (::write(ask_, &r, sizeof r) != sizeof r || !readWhole(tell_, &status, sizeof status) || status == -1)
            return std::nullopt;
        return status;
    }

private:
    struct Request {
        int step;
        bool after;
        char name[64];
    };
    static bool readWhole(int fd, void* to, std::size_t size) {
        auto* bytes = static_cast<char*>(to);
        for (std::size_t got = 0; got < size;) {
            const ssize_t n = ::read(fd, bytes + got, size - got);
            if (n <= 0) return false;
            got += static_cast<std::size_t>(n);
        }
        return true;
    }
    pid_t helper_ = -1;
    int ask_ = -1;
    int tell_ = -1;
};

// The save killed before and after each of its file steps: after the next
// start's recovery the three tables are all old or all new, and nothing of
// the save is left (staged tables, copies, roll-back folder, journal).
TEST_F(NutrientSaveTest, AKillAtAnyStepIsSettledByTheNextStart) {
    // In the saving child: the editor's rows of the fixture just made, one
    // nutrient added, saved without a backup through steps that kill.
    SaveForker forker([this](int step, bool after, const std::string& name) {
        dir_ = tmp_.path(name);
        ui_->clear();
        NutrientEdits e = load();
        e.definitions.rows.push_back({"  5", "Phosphorus", "P", "%", " 2"});
        e.BMCHANGE = e.ALAN3DEG = true;
        ui_->answer(ui::Answer::No);  // no backup
        test::KillingFileSteps steps(step, after);
        return saveNutrientDefinitions(nullptr, e, steps) == NutrientSaveOutcome::Saved ? 3 : 4;
    });
    int killed = 0;
    for (int n = 1;; ++n) {
        ASSERT_LT(n, 60);
        bool finished = false;
        for (const bool after : {false, true}) {
            SCOPED_TRACE("step " + std::to_string(n) + (after ? " done" : ""));
            const std::string name = "kill" + std::to_string(n) + (after ? "a" : "b");
            makeFixture(name);
            const std::string defsBefore = test::readFile(path("KRVBMDESC.DBF"));
            const std::string listsBefore = test::readFile(path("KRVHTBMSPEC.DBF"));
            const std::string matrixBefore = test::readFile(path("KRVREFMAT.DBF"));
            const std::optional<int> ran = forker.run(n, after, name);
            ASSERT_TRUE(ran);
            const int status = *ran;
            if (WIFEXITED(status)) {
                EXPECT_EQ(WEXITSTATUS(status), 3);
                finished = true;
            } else {
                ASSERT_TRUE(WIFSIGNALED(status));
                ++killed;
            }
            finishInterruptedReplaces({dir_});
            const bool allOld = test::readFile(path("KRVBMDESC.DBF")) == defsBefore &&
                                test::readFile(path("KRVHTBMSPEC.DBF")) == listsBefore &&
                                test::readFile(path("KRVREFMAT.DBF")) == matrixBefore;
            const bool allNew = readRows(path("KRVBMDESC.DBF")).size() == 5u &&
                                readRows(path("KRVHTBMSPEC.DBF")).size() == 5u &&
                                fieldNames(path("KRVREFMAT.DBF")).back() == "P" &&
                                readRows(path("KRVREFMAT.DBF")).size() == 2u;
            EXPECT_TRUE(allOld || allNew);
            for (const auto& [file, bytes] : snapshot()) {
                const std::string name = fs::path(file).filename().string();
                EXPECT_EQ(name.find("~stg"), std::string::npos) << file;
                EXPECT_EQ(name.find(".sav"), std::string::npos) << file;
                EXPECT_EQ(name.find(".journal"), std::string::npos) << file;
                EXPECT_EQ(file.find("rollback-"), std::string::npos) << file;
            }
            for (const auto& entry : fs::directory_iterator(paths::dataRoot().fs()))
                EXPECT_EQ(entry.path().filename().string().find("rollback-"), std::string::npos);
        }
        if (finished) break;
    }
    EXPECT_GT(killed, 10);
}

// Leftovers go at the start only when the program's own record names them
// and their writer is gone: what a killed rewrite and a killed replace left
// goes. Files of the same shapes that no record names stay, whatever
// number they carry (a gone process's, this one's), and so does what a
// running writer holds.
TEST_F(NutrientSaveTest, TheStartRemovesWhatDeadSavesLeftBehind) {
    const long dead = test::goneProcessId();
    ASSERT_GT(dead, 0);
    const std::string d = std::to_string(dead);
    const std::string alive = std::to_string(::getpid());
    const pid_t writer = ::fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
        const std::string me = std::to_string(::getpid());
        for (const std::string& name : {"KRVREFMAT.DBF.tmp" + me + "_Ab3xYz", "KRVBMDESC.~stg" + me + "_3.DBF"}) {
            owned::recordIntent(path(name), name.find(".tmp") != std::string::npos ? owned::Kind::File : owned::Kind::Table);
            test::writeFile(path(name), "x");
        }
        const paths::Path folder = paths::join(paths::dataRoot(), "rollback-" + me + "_1");
        fs::create_directories(paths::dataRoot().fs());
        owned::recordIntent(folder, owned::Kind::Folder);
        if (owned::makeOwnedFolder(folder, ::getpid()) >= 0) test::writeFile(folder / "KRVREFMAT.DBF", "x");
        ::_exit(0);
    }
    ASSERT_EQ(::waitpid(writer, nullptr, 0), writer);
    const std::string w = std::to_string(writer);
    const std::vector<paths::Path> gone = {path("KRVREFMAT.DBF.tmp" + w + "_Ab3xYz"), path("KRVBMDESC.~stg" + w + "_3.DBF"),
                                           paths::join(paths::dataRoot(), "rollback-" + w + "_1/KRVREFMAT.DBF")};
    const std::vector<paths::Path> kept = {path("KRVREFMAT.DBF.sav" + alive + "_0"),
                                           path("KRVREFMAT.DBF.tmp" + d + "_Ab3xYz"),
                                           path("KRVREFMAT.DBF.tmp" + alive + "_Ab3xYz"),
                                           path("KRVREFMAT.DBF.sav" + d + "_0"),
                                           path("KRVHATUKOD.DBF.sav" + alive + "_1"),
                                           path("KRVBMDESC.~stg" + d + "_3.DBF"),
                                           path("KRVBMDESC.~stg" + alive + "_3.DBF"),
                                           paths::join(paths::dataRoot(), "rollback-" + d + "_1/KRVREFMAT.DBF"),
                                           paths::join(paths::dataRoot(), "rollback-" + alive + "_1/KRVREFMAT.DBF"),
                                           paths::join(paths::dataRoot(), "rollback-Ab3xYz/KRVBMDESC.DBF"),
                                           path("KRVREFMAT.DBF.saved")};
    for (const auto& f : gone) ASSERT_TRUE(fs::exists(f.fs())) << f.native();
    for (const auto& f : kept) ASSERT_TRUE(test::writeFile(f, "x"));
    // A rewrite of this process still holds its new table.
    paths::Path held;
    const int fd = files::makeTempBeside(path("KRVHTBMSPEC.DBF"), &held);
    ASSERT_GE(fd, 0);
    finishInterruptedReplaces({dir_});
    EXPECT_TRUE(fs::exists(held.fs()));
    ::close(fd);
    files::dropTemp(held);
    for (const auto& f : gone) EXPECT_FALSE(fs::exists(f.fs())) << f.native();
    for (const auto& f : gone) EXPECT_FALSE(fs::exists(f.parent().fs()) && f.parent() != dir_) << f.native();
    for (const auto& f : kept) EXPECT_TRUE(fs::exists(f.fs())) << f.native();
}

// The final rename of a table fails: the message names that table and the
// system's cause, not an earlier step.
TEST_F(NutrientSaveTest, AFailedRenameNamesTheTableAndTheCause) {
    class RefusingRename : public FileSteps {
    public:
        bool renameTable(const paths::Path& from, const paths::Path& to) override {
            if (to.native().find("KRVREFMAT.DBF") == std::string::npos) return FileSteps::renameTable(from, to);
            failure_ = "Device or resource busy";
            return false;
        }
    } steps;
    NutrientEdits e = load();
    e.definitions.rows.push_back({"  5", "Phosphorus", "P", "%", " 2"});
    e.BMCHANGE = e.ALAN3DEG = true;
    const auto before = snapshot();
    EXPECT_EQ(saveNutrientDefinitions(nullptr, e, steps), NutrientSaveOutcome::Failed);
    ASSERT_FALSE(ui_->messages().empty());
    const std::string message = ui_->messages().back().text;
    EXPECT_NE(message.find("KRVREFMAT.DBF could not replace the old one: Device or resource busy"), std::string::npos)
        << message;
    EXPECT_EQ(message.find("Could not add records"), std::string::npos) << message;
    EXPECT_EQ(snapshot(), before);
}

// A damaged matrix is named with its fault and nothing is rebuilt from it.
TEST_F(NutrientSaveTest, ADamagedMatrixIsNamedWithItsFault) {
    std::string bytes = test::readFile(path("KRVREFMAT.DBF"));
    bytes.resize(bytes.size() - 20);  // the last record cut short
    ASSERT_TRUE(test::writeFile(path("KRVREFMAT.DBF"), bytes));
    NutrientEdits e = load();
    e.definitions.rows.push_back({"  5", "Phosphorus", "P", "%", " 2"});
    e.BMCHANGE = e.ALAN3DEG = true;
    const auto before = snapshot();
    EXPECT_EQ(saveNutrientDefinitions(nullptr, e), NutrientSaveOutcome::Failed);
    EXPECT_EQ(snapshot(), before);
    ASSERT_FALSE(ui_->messages().empty());
    const std::string message = ui_->messages().back().text;
    EXPECT_NE(message.find("KRVREFMAT.DBF: "), std::string::npos) << message;
}

// A reference folder the user may not write to refuses the save and says so.
TEST_F(NutrientSaveTest, AFolderThatIsNotWritableIsNamed) {
    NutrientEdits e = load();
    e.definitions.rows[0][1] = "Weight";
    e.BMCHANGE = true;
    const auto before = snapshot();
    const std::string message = test::runWithoutWriteAccess(tmp_.root(), dir_, [&] {
        saveNutrientDefinitions(nullptr, e);
        return ui_->messages().empty() ? std::string() : ui_->messages().back().text;
    });
    EXPECT_NE(message.find("The folder " + paths::shown(dir_) + " is not writable"), std::string::npos) << message;
    EXPECT_EQ(snapshot(), before);
}

}  // namespace
