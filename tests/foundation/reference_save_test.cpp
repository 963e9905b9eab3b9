// Two computers of a mill share the reference folder. This one's editor
// saves a table that the other saved since the editor read it, and the
// save asks whether to write over it. While that box is up the other
// computer goes on working: it opens the reference tables as a ration open
// does (shared) and as its own editors and saves do (exclusive, and under
// a table's save lock). Nothing of this computer's save holds them while
// it asks; and a version the other saves while the box is up is asked
// about in its turn, not written over on the answer given about the one
// before.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "foundation/animal_types.h"
#include "foundation/equation_store.h"
#include "foundation/matrix_store.h"
#include "foundation/nutrient_save.h"
#include "foundation/price_writer.h"
#include "foundation/ref_tables.h"
#include "foundation/table_set.h"
#include "platform/clock/clock.h"
#include "platform/files/atomic_write.h"
#include "platform/files/file_io.h"
#include "platform/files/resolve.h"
#include "platform/files/save_lock.h"
#include "support/scripted_ui.h"
#include "support/shipped_data.h"

using namespace tarvo;

namespace {

constexpr const char* kTables[] = {"KRVREFMAT.DBF",   "KRVBMDESC.DBF",   "KRVHTBMSPEC.DBF",
                                   "KRVHATUKOD.DBF",  "GBMFORMULAS.DBF", "INGFORMULAS.DBF"};

class ReferenceSaveTest : public ::testing::Test {
protected:
    // One editor: `open` reads its table as the editor does, taking the
    // version it read; `save` saves the editor's rows, true when written.
    struct Road {
        const char* name;
        const char* table;  // the table the other computer saves meanwhile
        std::function<void()> open;
        std::function<bool()> save;
    };

    void SetUp() override {
        clock::install(&clock_);
        ASSERT_TRUE(data_.installed());
        // The equation editors make their tables; each gets an equation.
        for (const EquationTableKind kind : {EquationTableKind::General, EquationTableKind::IngredientType}) {
            ASSERT_TRUE(CREATEFORMULDBF(kind, nullptr));
            dbf::Table t;
            ASSERT_TRUE(t.open(equationTablePath(kind), dbf::Share::Exclusive));
            for (const char* formula : {"CP*2", "DM/10"}) {
                ASSERT_TRUE(t.append());
                t.put("CEV_BM", "CP");
                t.put("FORMUL", formula);
            }
        }
    }
    void TearDown() override { clock::install(nullptr); }

    paths::Path path(const char* table) const { return paths::resolve(data_.sysData() / table); }

    std::vector<Road> roads() {
        auto equations = [this](EquationTableKind kind, int i) {
            return std::pair{[this, kind, i] { equations_[i] = loadEquationTable(kind, nullptr); },
                             [this, kind, i] {
                                 return equations_[i] && FRMDATAKAYDI(kind, equations_[i]->rows, equations_[i]->read);
                             }};
        };
        const auto general = equations(EquationTableKind::General, 0);
        const auto typed = equations(EquationTableKind::IngredientType, 1);
        auto nutrients = [this] {
            nutrients_ = NutrientEdits{};
            nutrients_.definitionsRead = referenceTableVersion("KRVBMDESC.DBF");
            nutrients_.listsRead = referenceTableVersion("KRVHTBMSPEC.DBF");
            nutrients_.definitions.rows = rowsOf("KRVBMDESC.DBF");
            nutrients_.lists.rows = rowsOf("KRVHTBMSPEC.DBF");
            nutrients_.BMCHANGE = true;
        };
        return {
            {"reference matrix (and its price-stock list)", "KRVREFMAT.DBF",
             [this] { matrix_ = loadReferenceMatrix(); },
             [this] { return matrix_ && saveReferenceMatrix(matrix_->rows, matrix_->read); }},
            {"nutrient lists of the animal types", "KRVHTBMSPEC.DBF",
             [this] { lists_ = loadNutrientLists(); },
             [this] { return lists_ && HTBMSPKAYDI(lists_->rows, lists_->read); }},
            {"general equations", "GBMFORMULAS.DBF", general.first, general.second},
            {"ingredient-type equations", "INGFORMULAS.DBF", typed.first, typed.second},
            {"animal types", "KRVHATUKOD.DBF",
             [this] {
                 std::optional<files::FileIdentity> read;
                 types_ = makeAnimalTypeEdits(loadAnimalTypes(&read).value_or(ListRows{}));
                 types_.typesRead = read;
                 types_.HTKCHANGE = true;
             },
             [this] { return saveAnimalTypes(nullptr, types_); }},
            {"nutrient definitions", "KRVBMDESC.DBF", nutrients,
             [this] { return saveNutrientDefinitions(nullptr, nutrients_) == NutrientSaveOutcome::Saved; }},
            {"nutrient definitions, their lists", "KRVHTBMSPEC.DBF", nutrients,
             [this] { return saveNutrientDefinitions(nullptr, nutrients_) == NutrientSaveOutcome::Saved; }},
        };
    }

    // Every record of a table, fields by position.
    TableRows rowsOf(const char* table) const {
        TableRows rows;
        dbf::Table t;
        EXPECT_TRUE(t.open(path(table), dbf::Share::Shared, dbf::Access::ReadOnly));
        for (t.goTop(); !t.eof(); t.skip()) {
            std::vector<std::string> row;
            for (int j = 1; j <= t.fieldCount(); ++j) row.push_back(t.get(j));
            rows.push_back(std::move(row));
        }
        return rows;
    }

    // The other computer saves the table: its first record still there is
    // deleted, written in place as another program writes a table.
    void savedElsewhere(const char* table) const {
        dbf::Table t;
        ASSERT_TRUE(t.open(path(table), dbf::Share::Shared)) << t.status().description;
        t.goTop();
        while (!t.eof() && t.deleted()) t.skip();
        ASSERT_FALSE(t.eof());
        ASSERT_TRUE(t.deleteRecord()) << t.status().description;
        ASSERT_TRUE(t.commit()) << t.status().description;
    }

    // What the other computer could not do with the reference tables just
    // now, each as "TABLE how: why" ("how" is shared, exclusive or lock).
    std::vector<std::string> refusedElsewhere() const {
        std::vector<std::string> refused;
        for (const char* table : kTables) {
            for (const auto share : {dbf::Share::Shared, dbf::Share::Exclusive}) {
                dbf::Table t;
                const bool shared = share == dbf::Share::Shared;
                if (!t.open(path(table), share, shared ? dbf::Access::ReadOnly : dbf::Access::ReadWrite))
                    refused.push_back(std::string(table) + (shared ? " shared: " : " exclusive: ") +
                                      t.status().description);
            }
            const std::optional<paths::Path> file = files::resolved(path(table));
            if (!file || files::SaveLock::take(*file, 0).state() != files::SaveLock::State::Held)
                refused.push_back(std::string(table) + " lock: held");
        }
        return refused;
    }
    // The same without the reasons, for the tables named.
    std::vector<std::string> refusedElsewhere(const std::vector<std::string>& tables) const {
        std::vector<std::string> refused;
        for (const std::string& line : refusedElsewhere())
            for (const std::string& table : tables)
                if (line.rfind(table + " ", 0) == 0) refused.push_back(line.substr(0, line.find(':')));
        return refused;
    }

    std::vector<std::string> questions() {
        std::vector<std::string> asked;
        for (const auto& m : ui_->messages())
            if (m.buttons != ui::Buttons::Ok) asked.push_back(m.text.substr(0, m.text.find(" has been changed")));
        return asked;
    }

    clock::FakeClock clock_;
    test::ScopedScriptedUi ui_;
    test::ShippedData data_;
    std::optional<LoadedMatrix> matrix_;
    std::optional<NutrientListTable> lists_;
    std::optional<LoadedEquations> equations_[2];
    AnimalTypeEdits types_;
    NutrientEdits nutrients_;
};

TEST_F(ReferenceSaveTest, WhileASaveAsksNoReferenceTableIsHeld) {
    for (const Road& road : roads()) {
        SCOPED_TRACE(road.name);
        ui_->clear();
        road.open();
        savedElsewhere(road.table);
        const std::string theirs = test::readFile(path(road.table));
        std::vector<std::string> refused = {"the question did not come"};
        ui_->whileUp([&](const test::ScriptedUi::Shown&) { refused = refusedElsewhere(); });
        ui_->answer(ui::Answer::No);
        EXPECT_FALSE(road.save());
        EXPECT_EQ(refused, std::vector<std::string>{});
        EXPECT_EQ(questions(), std::vector<std::string>{road.table});
        EXPECT_TRUE(test::readFile(path(road.table)) == theirs) << "not as the other computer saved it";
        EXPECT_TRUE(ui_->scriptDone());
    }
}

// The other computer saves again while this one's question is up: the Yes
// was given about the version before, so the one now there is asked about
// in its turn, and No keeps it.
TEST_F(ReferenceSaveTest, AVersionSavedWhileTheQuestionIsUpIsAskedAboutAgain) {
    for (const Road& road : roads()) {
        SCOPED_TRACE(road.name);
        ui_->clear();
        road.open();
        savedElsewhere(road.table);
        std::string theirs;
        ui_->whileUp([&](const test::ScriptedUi::Shown&) {
            if (!theirs.empty()) return;
            savedElsewhere(road.table);
            theirs = test::readFile(path(road.table));
        });
        ui_->answer(ui::Answer::Yes);
        ui_->answer(ui::Answer::No);
        EXPECT_FALSE(road.save());
        EXPECT_EQ(questions(), (std::vector<std::string>{road.table, road.table}));
        EXPECT_TRUE(test::readFile(path(road.table)) == theirs) << "not as the other computer saved it last";
        EXPECT_TRUE(ui_->scriptDone());
        ui_->whileUp(nullptr);
    }
}

// On a share whose locks do not work the other computer's save is not
// kept out: it renames its version in while this one writes its new table.
// The look just before the rename finds it, the new table goes, and the
// user is asked; No leaves the other's version.
TEST_F(ReferenceSaveTest, AVersionSavedWhileTheNewTableIsWrittenIsAskedAbout) {
    struct Unhook {
        ~Unhook() { files::setDiskCallHook({}); }
    } unhook;
    const std::vector<std::string> rewritten = {"reference matrix (and its price-stock list)",
                                                "nutrient lists of the animal types", "general equations",
                                                "ingredient-type equations"};
    for (const Road& road : roads()) {
        if (std::find(rewritten.begin(), rewritten.end(), road.name) == rewritten.end()) continue;
        SCOPED_TRACE(road.name);
        ui_->clear();
        road.open();
        // The other computer's version, made beforehand; the file is put
        // back as this editor read it.
        const paths::Path file = path(road.table);
        const std::string asRead = test::readFile(file);
        savedElsewhere(road.table);
        const std::string theirs = test::readFile(file);
        ASSERT_NE(theirs, asRead);
        ASSERT_TRUE(files::writeAtomically(file, asRead));
        // It goes in at this save's first write once its new table is being
        // made beside the live one.
        bool put = false;
        files::setDiskCallHook([&](files::DiskCall call) {
            if (put || call != files::DiskCall::Write) return;
            for (const auto& e : std::filesystem::directory_iterator(file.parent().fs()))
                if (e.path().filename().string().rfind(file.name() + ".tmp", 0) == 0) put = true;
            if (put) ASSERT_TRUE(files::writeAtomically(file, theirs));
        });
        ui_->answer(ui::Answer::No);
        EXPECT_FALSE(road.save());
        files::setDiskCallHook({});
        EXPECT_TRUE(put);
        EXPECT_EQ(questions(), std::vector<std::string>{road.table});
        EXPECT_TRUE(test::readFile(file) == theirs) << "not as the other computer saved it";
        EXPECT_TRUE(ui_->scriptDone());
    }
}

// The other computer opens the table exclusively while the question is up
// and keeps it. The Yes cannot write then: the save says why, and while
// that box is up it holds nothing, its save lock neither.
TEST_F(ReferenceSaveTest, ATableTakenWhileTheQuestionIsUpIsToldWithNothingHeld) {
    std::vector<std::string> all(std::begin(kTables), std::end(kTables));
    for (const Road& road : roads()) {
        SCOPED_TRACE(road.name);
        ui_->clear();
        road.open();
        savedElsewhere(road.table);
        const std::string theirs = test::readFile(path(road.table));
        dbf::Table other;
        std::vector<std::string> refused = {"no box after the question"};
        ui_->whileUp([&](const test::ScriptedUi::Shown& shown) {
            if (shown.buttons != ui::Buttons::Ok) EXPECT_TRUE(other.open(path(road.table), dbf::Share::Exclusive));
            else refused = refusedElsewhere(all);
        });
        ui_->answer(ui::Answer::Yes);
        EXPECT_FALSE(road.save());
        ui_->whileUp(nullptr);
        other.close();
        ASSERT_EQ(ui_->messages().size(), 2u);
        EXPECT_NE(ui_->messages()[1].text.find(std::string(road.table) + " is open elsewhere"), std::string::npos)
            << ui_->messages()[1].text;
        const std::string table(road.table);
        EXPECT_EQ(refused, (std::vector<std::string>{table + " shared", table + " exclusive"}));
        EXPECT_TRUE(test::readFile(path(road.table)) == theirs) << "written over";
    }
}

// Another save of the table that never ends (a computer that hangs while
// it saves, a share that stopped answering) holds its save lock: every
// save, the price write-back's too, waits for it a while, then says so and
// writes nothing. While that box is up it holds nothing either.
TEST_F(ReferenceSaveTest, ASaveOfATableThatAnotherSaveHoldsIsToldAndWritesNothing) {
    std::vector<Road> all = roads();
    all.push_back({"price write-back", "KRVREFMAT.DBF", [] {},
                   [] { return WRITEREFPRICES({{1, "CORN", "     12.345"}}).ok; }});
    for (const Road& road : all) {
        SCOPED_TRACE(road.name);
        ui_->clear();
        road.open();
        const std::string before = test::readFile(path(road.table));
        const std::optional<paths::Path> file = files::resolved(path(road.table));
        ASSERT_TRUE(file);
        files::SaveLock hung = files::SaveLock::take(*file, 0);
        ASSERT_EQ(hung.state(), files::SaveLock::State::Held);
        std::vector<std::string> refused;
        ui_->whileUp([&](const test::ScriptedUi::Shown&) { refused = refusedElsewhere(); });
        EXPECT_FALSE(road.save());
        ui_->whileUp(nullptr);
        ASSERT_EQ(ui_->messages().size(), 1u);
        EXPECT_EQ(ui_->messages()[0].text.rfind(std::string(road.table) +
                                                    " is being saved by another program or computer",
                                                0),
                  0u)
            << ui_->messages()[0].text;
        EXPECT_EQ(refused, std::vector<std::string>{std::string(road.table) + " lock: held"});
        EXPECT_TRUE(test::readFile(path(road.table)) == before) << "written over";
    }
}

// A set of tables replaced together holds every one of them, exclusively
// and under its save lock, until the last is renamed: no other program
// opens the definitions new and their lists old, and no other save puts a
// version of one of them in place in between.
TEST_F(ReferenceSaveTest, ASetOfTablesIsHeldAndLockedUntilItsLastRename) {
    class Watching final : public FileSteps {
    public:
        explicit Watching(std::function<std::vector<std::string>()> look) : look_(std::move(look)) {}
        bool renameTable(const paths::Path& from, const paths::Path& to) override {
            seen.push_back(look_());
            return FileSteps::renameTable(from, to);
        }
        std::vector<std::vector<std::string>> seen;

    private:
        std::function<std::vector<std::string>()> look_;
    };
    const std::vector<std::string> set = {"KRVHATUKOD.DBF", "KRVHTBMSPEC.DBF"};
    std::vector<std::optional<files::FileIdentity>> known(set.size());
    std::vector<TableStage> stages;
    for (std::size_t i = 0; i < set.size(); ++i) {
        dbf::Table t;
        ASSERT_TRUE(t.open(path(set[i].c_str()), dbf::Share::Shared, dbf::Access::ReadOnly));
        known[i] = files::fileIdentity(path(set[i].c_str()));
        stages.push_back({path(set[i].c_str()), stageRows(t.structure(), rowsOf(set[i].c_str())), -1, "not written",
                          &known[i]});
    }
    Watching steps([&] { return refusedElsewhere(set); });
    const TableSetResult result = replaceTableSet(stages, {}, steps);
    EXPECT_TRUE(result.ok()) << result.message;
    ASSERT_EQ(steps.seen.size(), 2u);
    EXPECT_EQ(steps.seen[0], (std::vector<std::string>{"KRVHTBMSPEC.DBF shared", "KRVHTBMSPEC.DBF exclusive",
                                                       "KRVHTBMSPEC.DBF lock", "KRVHATUKOD.DBF shared",
                                                       "KRVHATUKOD.DBF exclusive", "KRVHATUKOD.DBF lock"}));
    // The types are in place, new and open to all; the set is still locked.
    EXPECT_EQ(steps.seen[1], (std::vector<std::string>{"KRVHTBMSPEC.DBF shared", "KRVHTBMSPEC.DBF exclusive",
                                                       "KRVHTBMSPEC.DBF lock", "KRVHATUKOD.DBF lock"}));
    EXPECT_TRUE(refusedElsewhere().empty());
    for (std::size_t i = 0; i < set.size(); ++i) EXPECT_EQ(known[i], files::fileIdentity(path(set[i].c_str())));
}

}  // namespace
