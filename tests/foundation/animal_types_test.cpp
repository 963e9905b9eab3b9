#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>

#include "foundation/animal_types.h"
#include "foundation/ref_tables.h"
#include "foundation/tables.h"
#include "platform/clock/clock.h"
#include "platform/paths/paths.h"
#include "support/full_disk.h"
#include "support/scripted_ui.h"
#include "support/temp_folders.h"

using namespace tarvo;
namespace fs = std::filesystem;

namespace {

std::string num(int v, int width = 3) {
    std::string s = std::to_string(v);
    return std::string(width > static_cast<int>(s.size()) ? width - s.size() : 0, ' ') + s;
}

// One list row whose type column n holds "tn": where each value went shows.
std::vector<std::string> labelledRow() {
    std::vector<std::string> row = {"  1", "Dry matter", "DM"};
    for (int t = 1; t <= kMaxAnimalTypes; ++t) row.push_back("t" + std::to_string(t));
    return row;
}

// The values of type columns 1..count.
std::vector<std::string> typeColumns(const std::vector<std::string>& row, int count) {
    return {row.begin() + kTypeColumnOffset, row.begin() + kTypeColumnOffset + count};
}

TEST(AnimalTypeColumns, MovesFollowTheTypes) {
    struct Case {
        const char* what;
        bool insert;
        int p, n;
        std::vector<std::string> first8;  // type columns 1..8 after the move
    };
    const Case cases[] = {
        {"insert at 2 of 5", true, 2, 5, {"t1", "F", "t2", "t3", "t4", "t5", "t7", "t8"}},
        {"insert before the first", true, 1, 1, {"F", "t1", "t3", "t4", "t5", "t6", "t7", "t8"}},
        {"delete 2 of 5", false, 2, 5, {"t1", "t3", "t4", "t5", "F", "t6", "t7", "t8"}},
        // The last type only loses its column.
        {"delete the last of 5", false, 5, 5, {"t1", "t2", "t3", "t4", "F", "t6", "t7", "t8"}},
        {"delete the only type", false, 1, 1, {"F", "t2", "t3", "t4", "t5", "t6", "t7", "t8"}},
    };
    for (const Case& c : cases) {
        ListRows rows = {labelledRow(), labelledRow()};
        if (c.insert) insertTypeColumn(rows, c.p, c.n);
        else deleteTypeColumn(rows, c.p, c.n);
        for (const auto& row : rows) {
            EXPECT_EQ(typeColumns(row, 8), c.first8) << c.what;
            EXPECT_EQ(row.size(), 53u) << c.what;
            EXPECT_EQ(row[1], "Dry matter") << c.what;
        }
    }
}

TEST(AnimalTypeColumns, NoMoveReachesPastTheLastColumn) {
    // Inserting the 50th type pushes type 49 into the last column.
    ListRows rows = {labelledRow()};
    insertTypeColumn(rows, 49, 49);
    EXPECT_EQ(rows[0].size(), 53u);
    EXPECT_EQ(rows[0][51], "F");
    EXPECT_EQ(rows[0][52], "t49");
    // An imported list of 52 types: deleting type 2 clears the last column,
    // deleting a type past 50 (it has no column) moves nothing.
    rows = {labelledRow()};
    deleteTypeColumn(rows, 2, 52);
    EXPECT_EQ(rows[0].size(), 53u);
    EXPECT_EQ(rows[0][3 + 1], "t3");
    EXPECT_EQ(rows[0][3 + 48], "t50");
    EXPECT_EQ(rows[0][3 + 49], "F");
    rows = {labelledRow()};
    deleteTypeColumn(rows, 51, 52);
    EXPECT_EQ(rows[0], labelledRow());
}

class AnimalTypeEditsTest : public ::testing::Test {
protected:
    // Five named types; one list row with type n's column "tn".
    AnimalTypeEdits fiveTypes() {
        ListRows types;
        for (int i = 1; i <= 5; ++i) types.push_back({num(i), "Type " + std::to_string(i)});
        AnimalTypeEdits e = makeAnimalTypeEdits(types);
        e.loadLists = [this](ListRows& rows) {
            ++loads_;
            rows = {labelledRow()};
            return ListLoad::Loaded;
        };
        return e;
    }
    static std::vector<std::string> codes(const AnimalTypeEdits& e) {
        std::vector<std::string> out;
        for (const auto& r : e.types.rows) out.push_back(r[0]);
        return out;
    }
    std::vector<std::string> texts() {
        std::vector<std::string> out;
        for (const auto& m : ui_->messages()) out.push_back(m.caption + "|" + m.text);
        return out;
    }

    test::ScopedScriptedUi ui_;
    int loads_ = 0;
};

TEST_F(AnimalTypeEditsTest, UnnamedInsertionsGoOnClosingEachWithItsMove) {
    AnimalTypeEdits e = fiveTypes();
    ASSERT_TRUE(insertAnimalType(nullptr, e, 2));
    ASSERT_TRUE(insertAnimalType(nullptr, e, 4));
    EXPECT_EQ(codes(e), (std::vector<std::string>{"  1", "  2", "  3", "  4", "  5", "  6", "  7"}));
    EXPECT_EQ(e.types.rows[2][1], "Type 2");
    EXPECT_EQ(typeColumns(e.AHTBS[0], 7), (std::vector<std::string>{"t1", "F", "t2", "F", "t3", "t4", "t5"}));
    EXPECT_EQ(loads_, 1);  // read once, then the moves add up
    EXPECT_TRUE(e.BOSKAYIT && e.HTBSCHANGE);
    EXPECT_FALSE(e.HTKCHANGE);  // an insertion alone is no change of the types

    EXPECT_EQ(BOSKAYSIL(e), 2);
    EXPECT_EQ(codes(e), (std::vector<std::string>{"  1", "  2", "  3", "  4", "  5"}));
    EXPECT_EQ(e.types.rows[4][1], "Type 5");
    EXPECT_EQ(typeColumns(e.AHTBS[0], 6), (std::vector<std::string>{"t1", "t2", "t3", "t4", "t5", "F"}));
    EXPECT_FALSE(e.BOSKAYIT);
}

TEST_F(AnimalTypeEditsTest, DeletionRenumbersMovesAndMarksTheTypesChanged) {
    AnimalTypeEdits e = fiveTypes();
    ASSERT_TRUE(deleteAnimalType(e, 2));
    EXPECT_EQ(codes(e), (std::vector<std::string>{"  1", "  2", "  3", "  4"}));
    EXPECT_EQ(e.types.rows[1][1], "Type 3");
    EXPECT_EQ(typeColumns(e.AHTBS[0], 5), (std::vector<std::string>{"t1", "t3", "t4", "t5", "F"}));
    EXPECT_TRUE(e.HTKCHANGE && e.HTBSCHANGE);
    EXPECT_FALSE(deleteAnimalType(e, 5));  // no such row
}

TEST_F(AnimalTypeEditsTest, AnEmptyListTakesOnlyAnAdd) {
    AnimalTypeEdits e = makeAnimalTypeEdits({});
    e.loadLists = [this](ListRows&) {
        ++loads_;
        return ListLoad::Loaded;
    };
    EXPECT_FALSE(insertAnimalType(nullptr, e, 1));
    EXPECT_FALSE(deleteAnimalType(e, 1));
    EXPECT_EQ(addAnimalType(nullptr, e), 1);
    EXPECT_EQ(e.types.rows, (ListRows{{"  1", std::string(40, ' ')}}));
    // The unnamed row is where the next Add goes.
    EXPECT_EQ(addAnimalType(nullptr, e), 1);
    EXPECT_EQ(e.types.rows.size(), 1u);
    EXPECT_EQ(loads_, 0);
    EXPECT_TRUE(ui_->messages().empty());
}

TEST_F(AnimalTypeEditsTest, AFiftyFirstTypeIsRefused) {
    ListRows types;
    for (int i = 1; i <= kMaxAnimalTypes; ++i) types.push_back({num(i), "T" + std::to_string(i)});
    AnimalTypeEdits e = makeAnimalTypeEdits(types);
    e.loadLists = [this](ListRows& rows) {
        ++loads_;
        rows = {labelledRow()};
        return ListLoad::Loaded;
    };
    EXPECT_EQ(addAnimalType(nullptr, e), 0);
    EXPECT_FALSE(insertAnimalType(nullptr, e, 3));
    EXPECT_EQ(e.types.rows.size(), 50u);
    EXPECT_EQ(texts(), std::vector<std::string>(2, "Warning...|Animal type count can not be more than 50..."));
    EXPECT_EQ(loads_, 0);
    // A 50th row without a name still takes the Add.
    e.types.rows[29][1] = "";
    EXPECT_EQ(addAnimalType(nullptr, e), 30);
    EXPECT_EQ(e.types.rows.size(), 50u);
}

TEST_F(AnimalTypeEditsTest, ListsThatCannotBeReadUndoTheRowChange) {
    for (ListLoad load : {ListLoad::Failed, ListLoad::Empty}) {
        AnimalTypeEdits e = fiveTypes();
        e.loadLists = [load](ListRows&) { return load; };
        const ListRows before = e.types.rows;
        const bool inserted = insertAnimalType(nullptr, e, 2);
        const bool deleted = deleteAnimalType(e, 1);
        if (load == ListLoad::Failed) {
            EXPECT_FALSE(inserted || deleted);
            EXPECT_EQ(e.types.rows, before);
            EXPECT_FALSE(e.HTKCHANGE || e.BOSKAYIT);
        } else {
            // An empty lists table has no columns to move: the rows change.
            EXPECT_TRUE(inserted && deleted);
            EXPECT_EQ(e.types.rows.size(), 5u);
            EXPECT_FALSE(e.HTBSCHANGE);
        }
    }
}

// ---- saving types and columns as one set

class AnimalTypeSaveTest : public ::testing::Test {
protected:
    void SetUp() override {
        clock::install(&clock_);
        dir_ = tmp_.path("sys");
        fs::create_directories(dir_.fs());
        setReferenceFolderSource([this] { return dir_; });
        ASSERT_TRUE(dbf::Table::create(path("KRVHATUKOD.DBF"), HTKOD_STRUCT()));
        ASSERT_TRUE(dbf::Table::create(path("KRVHTBMSPEC.DBF"), DBF_STRSTRUCT_HTBS()));
        dbf::Table types, lists;
        ASSERT_TRUE(types.open(path("KRVHATUKOD.DBF"), dbf::Share::Exclusive));
        ASSERT_TRUE(lists.open(path("KRVHTBMSPEC.DBF"), dbf::Share::Exclusive));
        const char* names[] = {"Broiler", "Layer", "Dairy"};
        for (int i = 1; i <= 3; ++i) {
            ASSERT_TRUE(types.append());
            types.put("KOD", num(i));
            types.put("HTNAME", names[i - 1]);
            ASSERT_TRUE(lists.append());
            lists.put("KOD", num(i));
            lists.put("ABRRE", "N" + std::to_string(i));
            for (int t = 1; t <= 3; ++t) lists.putLogical(std::to_string(t), t == 2);  // type 2 ticks every nutrient
        }
    }
    void TearDown() override {
        resetTableServers();
        setReferenceFolderSource(nullptr);
        clock::install(nullptr);
    }
    paths::Path path(const std::string& f) const { return dir_ / f; }
    std::map<std::string, std::string> snapshot() const {
        std::map<std::string, std::string> out;
        for (const auto& entry : fs::recursive_directory_iterator(tmp_.root().fs()))
            if (entry.is_regular_file()) out[entry.path().string()] = test::readFile(paths::Path(entry.path()));
        return out;
    }
    // The editor as it opens, with the version of the types it read.
    AnimalTypeEdits opened() {
        std::optional<files::FileIdentity> read;
        auto rows = loadAnimalTypes(&read);
        EXPECT_TRUE(rows.has_value());
        AnimalTypeEdits e = makeAnimalTypeEdits(rows.value_or(ListRows{}));
        e.typesRead = read;
        return e;
    }
    // The editor after inserting a type before type 2 and naming it.
    AnimalTypeEdits edited() {
        AnimalTypeEdits e = opened();
        EXPECT_TRUE(insertAnimalType(nullptr, e, 2));
        e.types.rows[1][1] = "Turkey";
        e.HTKCHANGE = true;
        return e;
    }
    ListRows read(const std::string& file) const {
        ListRows rows;
        dbf::Table t;
        if (!t.open(path(file), dbf::Share::Shared, dbf::Access::ReadOnly)) return rows;
        for (t.goTop(); !t.eof(); t.skip()) {
            std::vector<std::string> row;
            for (int j = 1; j <= t.fieldCount(); ++j) row.push_back(t.get(j));
            rows.push_back(row);
        }
        return rows;
    }

    clock::FakeClock clock_;
    test::TempFolders tmp_;
    test::ScopedScriptedUi ui_;
    paths::Path dir_;
};

TEST_F(AnimalTypeSaveTest, TypesAndMovedColumnsAreWrittenTogether) {
    AnimalTypeEdits e = edited();
    ASSERT_TRUE(saveAnimalTypes(nullptr, e));
    EXPECT_FALSE(e.HTKCHANGE || e.HTBSCHANGE);
    ASSERT_EQ(ui_->messages().size(), 1u);
    EXPECT_EQ(ui_->messages()[0].caption + "|" + ui_->messages()[0].text, "Info...|The changes saved...");
    const ListRows types = read("KRVHATUKOD.DBF");
    ASSERT_EQ(types.size(), 4u);
    EXPECT_EQ(types[1][0], "  2");
    EXPECT_EQ(types[1][1].substr(0, 6), "Turkey");
    EXPECT_EQ(types[2][0], "  3");
    EXPECT_EQ(types[2][1].substr(0, 5), "Layer");
    // Layer's ticks stand under its new code 3; the new type 2 has none.
    for (const auto& row : read("KRVHTBMSPEC.DBF"))
        EXPECT_EQ(typeColumns(row, 4), (std::vector<std::string>{"F", "F", "T", "F"}));
}

TEST_F(AnimalTypeSaveTest, AFailureAtAnyFileStepLeavesBothTablesAsTheyWere) {
    const std::string types = test::readFile(path("KRVHATUKOD.DBF"));
    const std::string lists = test::readFile(path("KRVHTBMSPEC.DBF"));
    for (int n = 1;; ++n) {
        ASSERT_LT(n, 40);
        // Each step starts from the same tables (a save that went through
        // replaced them).
        ASSERT_TRUE(test::writeFile(path("KRVHATUKOD.DBF"), types));
        ASSERT_TRUE(test::writeFile(path("KRVHTBMSPEC.DBF"), lists));
        AnimalTypeEdits e = edited();
        ui_->clear();
        const auto before = snapshot();
        FailingFileSteps steps(n);
        const bool saved = saveAnimalTypes(nullptr, e, steps);
        if (!steps.failed()) {
            EXPECT_TRUE(saved);
            break;
        }
        if (saved) {
            // Only a roll-back copy's removal failed: the set is new.
            EXPECT_EQ(read("KRVHATUKOD.DBF").size(), 4u) << n;
            continue;
        }
        EXPECT_TRUE(e.HTKCHANGE && e.HTBSCHANGE) << n;
        ASSERT_EQ(ui_->messages().size(), 1u) << n;
        EXPECT_EQ(ui_->messages()[0].caption, "Hata...") << n;
        auto after = snapshot();
        // A roll-back folder whose removal failed may stay behind; the
        // tables themselves are what they were.
        for (auto it = after.begin(); it != after.end();)
            it = it->first.find("rollback-") != std::string::npos ? after.erase(it) : std::next(it);
        EXPECT_EQ(after, before) << n;
    }
}

TEST_F(AnimalTypeSaveTest, OnlyTheTypesAreWrittenWhenNoColumnMoved) {
    const std::string lists = test::readFile(path("KRVHTBMSPEC.DBF"));
    AnimalTypeEdits e = opened();
    e.types.rows[0][1] = "Chick";
    e.HTKCHANGE = true;
    ASSERT_TRUE(saveAnimalTypes(nullptr, e));
    EXPECT_EQ(read("KRVHATUKOD.DBF")[0][1].substr(0, 5), "Chick");
    EXPECT_EQ(test::readFile(path("KRVHTBMSPEC.DBF")), lists);
}

// The editor's own save is no change elsewhere for its next one, of the
// types and of the lists alike: nothing is asked.
TEST_F(AnimalTypeSaveTest, TheEditorsOwnSaveIsNoChangeForItsNextSave) {
    AnimalTypeEdits e = edited();
    ASSERT_TRUE(saveAnimalTypes(nullptr, e));
    ASSERT_TRUE(insertAnimalType(nullptr, e, 1));
    e.types.rows[0][1] = "Quail";
    e.HTKCHANGE = true;
    ASSERT_TRUE(e.HTBSCHANGE);
    ASSERT_TRUE(saveAnimalTypes(nullptr, e));
    for (const auto& m : ui_->messages()) EXPECT_EQ(m.text, "The changes saved...");
    EXPECT_EQ(ui_->messages().size(), 2u);
    EXPECT_EQ(read("KRVHATUKOD.DBF")[0][1].substr(0, 5), "Quail");
    EXPECT_EQ(read("KRVHATUKOD.DBF").size(), 5u);
}

// A types table saved elsewhere after the editor read it: asked, No the
// default, and No writes neither table and keeps the edits and flags.
TEST_F(AnimalTypeSaveTest, ATypesTableSavedElsewhereIsWrittenOverOnlyOnYes) {
    AnimalTypeEdits e = edited();
    {
        dbf::Table t;
        ASSERT_TRUE(t.open(path("KRVHATUKOD.DBF"), dbf::Share::Shared, dbf::Access::ReadWrite));
        t.go(1);
        ASSERT_TRUE(t.put("HTNAME", "Theirs"));
        ASSERT_TRUE(t.commit());
    }
    const auto theirs = snapshot();
    ui_->answer(ui::Answer::No);
    EXPECT_FALSE(saveAnimalTypes(nullptr, e));
    ASSERT_EQ(ui_->messages().size(), 1u);
    EXPECT_EQ(ui_->messages()[0].text.rfind("KRVHATUKOD.DBF has been changed by another program", 0), 0u);
    EXPECT_EQ(ui_->messages()[0].defaultAnswer, ui::Answer::No);
    EXPECT_EQ(snapshot(), theirs);
    EXPECT_TRUE(e.HTKCHANGE && e.HTBSCHANGE);

    ui_->clear();
    ui_->answer(ui::Answer::Yes);
    EXPECT_TRUE(saveAnimalTypes(nullptr, e));
    EXPECT_TRUE(ui_->scriptDone());
    EXPECT_EQ(read("KRVHATUKOD.DBF")[1][1].substr(0, 6), "Turkey");
}

TEST_F(AnimalTypeSaveTest, AMissingTypesTableIsMadeWithOneUnnamedType) {
    ASSERT_TRUE(fs::remove(path("KRVHATUKOD.DBF").fs()));
    auto rows = loadAnimalTypes();
    ASSERT_TRUE(rows.has_value());
    EXPECT_EQ(*rows, (ListRows{{"  1", std::string(40, ' ')}}));
    EXPECT_TRUE(ui_->messages().empty());
    EXPECT_EQ(*HTLISTAL(), (std::vector<std::string>{""}));
}

// A table that cannot be made says which file and why, below the
// operation's own message. (A folder in the lists table's place counts as
// the table, which then cannot be opened: that is the opener's message.)
TEST_F(AnimalTypeSaveTest, ATableThatCannotBeMadeNamesTheFileAndTheCause) {
    const struct {
        const char* what;
        const char* file;
        const char* text;
        bool folderInPlace;  // else the disk is full
        std::string cause;
    } cases[] = {
        {"types, folder in the way", "KRVHATUKOD.DBF", "Animal type codes database could not be created...", true,
         std::strerror(EISDIR)},
        {"types, full disk", "KRVHATUKOD.DBF", "Animal type codes database could not be created...", false,
         test::fullDiskReason()},
        {"lists, full disk", "KRVHTBMSPEC.DBF", "Animal type nutrient specs database have not created!", false,
         test::fullDiskReason()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ui_->clear();
        resetTableServers();
        fs::remove_all(path(c.file).fs());
        if (c.folderInPlace) fs::create_directories((path(c.file) / "x").fs());
        const bool types = std::string(c.file) == "KRVHATUKOD.DBF";
        auto run = [&] {
            const bool made = types ? createAnimalTypesTable() : loadNutrientLists().has_value();
            if (made) return std::string("made");
            return ui_->messages().empty() ? std::string("silent") : ui_->messages().front().text;
        };
        const std::string text = c.folderInPlace ? run() : test::runWithFullDisk(50, run);
        const std::string head = std::string(c.text) + "\r\n\r\n" + paths::shown(path(c.file)) + "\r\n\r\nError: ";
        EXPECT_TRUE(text.starts_with(head)) << text;
        EXPECT_NE(text.find(c.cause, head.size()), std::string::npos) << text;
        fs::remove_all(path(c.file).fs());
    }
}

TEST_F(AnimalTypeSaveTest, AnEmptyListsTableIsSeededFromTheDefinitionsWithoutWritingIt) {
    ASSERT_TRUE(fs::remove(path("KRVHTBMSPEC.DBF").fs()));
    ASSERT_TRUE(dbf::Table::create(path("KRVBMDESC.DBF"), BM_CREATESTRUCT()));
    {
        dbf::Table d;
        ASSERT_TRUE(d.open(path("KRVBMDESC.DBF"), dbf::Share::Exclusive));
        for (int i = 1; i <= 2; ++i) {
            ASSERT_TRUE(d.append());
            d.put("KOD", num(i));
            d.put("NAME", "Name " + std::to_string(i));
            d.put("ABRRE", i == 1 ? "DM" : "CP");
        }
    }
    // Missing: made empty, then seeded like an empty one.
    auto table = loadNutrientLists();
    ASSERT_TRUE(table.has_value());
    EXPECT_TRUE(table->seeded);
    ASSERT_EQ(table->rows.size(), 2u);
    EXPECT_EQ(table->rows[1][0], "  2");
    EXPECT_EQ(table->rows[1][2].substr(0, 2), "CP");
    EXPECT_EQ(table->rows[1].size(), 53u);
    EXPECT_EQ(typeColumns(table->rows[1], 50), std::vector<std::string>(50, "F"));
    EXPECT_TRUE(read("KRVHTBMSPEC.DBF").empty());
    EXPECT_TRUE(ui_->messages().empty());
}

}  // namespace
