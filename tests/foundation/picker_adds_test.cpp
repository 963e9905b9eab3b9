/*
 * Tests the two adders of the picker: AMAT_YMEKLE_KY, which turns chosen reference-matrix records
 * into ingredients of the global problem model, and BESINMADDESIEKLE, which adds chosen nutrient
 * definitions as nutrient rows. Each test starts from a reference table built in SetUp and a model
 * that resetProblemModel empties. It then queues choices and answers on the scripted UI and calls
 * an adder. Afterwards it checks that the model's parallel lists stay in step: names, rows, units,
 * and GAAMAT, which has one row per nutrient and one cell per ingredient. It also checks which
 * changed flags were raised.
 */
#include "foundation/picker_adds.h"

#include <gtest/gtest.h>

#include "support/scripted_ui.h"
#include "support/temp_folders.h"

using namespace tarvo;

namespace {

// Eleven blanks, the width of the 11-character text fields; an ingredient row's unset cell 4 and a
// definition without a reference column both come out as this.
const std::string kBlank(11, ' ');

// A reference matrix of four nutrient columns. Its WEIGHT column holds 2 on
// purpose: an added ingredient weighs 1 whatever the table says.
class PickerAddsTest : public ::testing::Test {
protected:
    // The model is global, so it is reset before the table is built; nothing a previous test left
    // can leak into this one.
    void SetUp() override {
        resetProblemModel();
        path_ = folders_.path("KRVREFMAT.DBF");
        // KOD is numeric with width 3, so codes stop at 999; the code-range test relies on this
        // width. The fields after GRUBU are the nutrient columns and carry the names of the
        // definitions.
        ASSERT_TRUE(dbf::Table::create(path_, {{"KOD", 'N', 3, 0}, {"YM_ADI", 'C', 30, 0},
                                               {"FIATI", 'C', 11, 0}, {"STOKDA", 'L', 1, 0},
                                               {"GRUBU", 'C', 11, 0}, {"WEIGHT", 'C', 11, 0},
                                               {"DM", 'C', 11, 0}, {"CP", 'C', 11, 0},
                                               {"ME", 'C', 11, 0}}));
        ASSERT_TRUE(ref_.open(path_));
        // Record numbers are 1 BARLEY, 2 CORN, 3 SOYBEAN MEAL; the adders take these record
        // numbers, so {3, 1} means SOYBEAN MEAL, then BARLEY.
        addRef("BARLEY", "     12.000", "    88.0000", "    11.5000", "  2650.0000");
        addRef("CORN", "     10.500", "    87.0000", "     8.0000", "  3300.0000");
        addRef("SOYBEAN MEAL", "     25.000", "    89.0000", "    44.0000", "  2400.0000");
        // Four parallel definition lists: WEIGHT has code 1, DM code 2, CP code 7 and ME code 9.
        // The nutrient adder's selections are 1-based positions in these lists, so {3} picks CP.
        defs_.names = {"WEIGHT", "DM", "CP", "ME"};
        defs_.codes = {1, 2, 7, 9};
        defs_.units = {"Kg/Kg", "%", "%", "kcal/kg"};
    }
    void TearDown() override {
        // The table is closed before the model is reset, mirroring SetUp in reverse.
        ref_.close();
        resetProblemModel();
    }

    void addRef(const std::string& name, const std::string& price, const std::string& dm,
                const std::string& cp, const std::string& me) {
        ASSERT_TRUE(ref_.append());
        // KOD is set to the record number, so a test cannot tell the two apart for these three
        // records; the code-range test appends records without KOD to separate them.
        ref_.putNumber("KOD", ref_.recNo());
        ref_.put("YM_ADI", name);
        ref_.put("FIATI", price);
        // Every record claims weight 2, yet the tests expect "     1.0000" in the weight row,
        // which proves the weight is not read from this column.
        ref_.put("WEIGHT", "     2.0000");
        ref_.put("DM", dm);
        ref_.put("CP", cp);
        ref_.put("ME", me);
    }

    // A problem of nutrients `names` (unit "%") and no ingredients.
    static void nutrients(std::vector<std::string> names) {
        // Builds a problem with nutrient rows and no ingredients. For each name it pushes one GABM
        // row (name padded to 15 in cell 2), the name, the unit "%" and an empty GAAMAT row, so
        // the four lists stay the same length.
        ProblemModel& m = model();
        for (const auto& n : names) {
            ModelRow r(kBmCells);
            r.cell(2) = padText(n, 15);
            m.GABM.make().push_back(r);
            m.GABMNAMES.make().push_back(n);
            m.GABMUNITS.make().push_back("%");
            m.GAAMAT.make().emplace_back();
        }
    }
    // A ratio row holds its two nutrient names in cells 2 and 3; renaming or removing a nutrient
    // must reach these cells too.
    static void ratio(const std::string& a, const std::string& b) {
        ModelRow r(kBmoCells);
        r.cell(2) = padText(a, 15);
        r.cell(3) = padText(b, 15);
        model().GABMO.make().push_back(r);
    }
    // Renders each ratio as "a/b" from its trimmed cells, so a whole ratio list compares in one
    // expectation.
    static std::vector<std::string> ratioNames() {
        std::vector<std::string> out;
        for (const auto& r : model().GABMO) out.push_back(trimBlanks(r.cell(2)) + "/" + trimBlanks(r.cell(3)));
        return out;
    }
    // Adds eight of the changed flags as integers; 0 means none of them is set, which is how a
    // cancelled add is shown to leave no trace.
    static int changedFlags() {
        const ProblemModel& m = model();
        return m.GLYMCHANGED + m.GLBMCHANGED + m.GLBMOCHANGED + m.GLAMATCHANGED + m.GLSTOKCHANGED +
               m.GLYMGMATCHANGED + m.GLYMKMATCHANGED + m.GLYMKCHANGED;
    }

    test::TempFolders folders_;
    test::ScopedScriptedUi ui_;
    paths::Path path_;
    dbf::Table ref_;
    NutrientDefinitions defs_;
};

// ---------------------------------------------------------------- ingredients

TEST_F(PickerAddsTest, FirstIngredientsBringWeightAndDmAndWeighOne) {
    // Records {3, 1} keep the given order. An empty problem also gets the WEIGHT and DM rows
    // first, which is why two nutrient rows appear without any being chosen.
    ASSERT_TRUE(AMAT_YMEKLE_KY(nullptr, ref_, {3, 1}, defs_).done());
    const ProblemModel& m = model();
    EXPECT_EQ(m.GAYMNAMES.get(), (std::vector<std::string>{"SOYBEAN MEAL", "BARLEY"}));
    EXPECT_EQ(m.GAYM[0].code, 3);
    EXPECT_EQ(m.GAYM[0].cell(2), padText("SOYBEAN MEAL", 30));
    EXPECT_EQ(m.GAYM[0].cell(3), "     25.000");
    EXPECT_EQ(m.GAYM[0].cell(4), kBlank);
    EXPECT_EQ(m.GABMNAMES.get(), (std::vector<std::string>{"WEIGHT", "DM"}));
    EXPECT_EQ(m.GABMUNITS.get(), (std::vector<std::string>{"Kg/Kg", "%"}));
    EXPECT_EQ(m.GABM[0].code, 1);
    // The weight definition's cell 4 is the 11-character text "1.0000" padded on the left.
    EXPECT_EQ(m.GABM[0].cell(4), "     1.0000");  // right-aligned, not centred
    EXPECT_EQ(m.GABM[1].code, 2);
    EXPECT_EQ(m.GABM[1].cell(3), padText("%", 11));
    // One weight cell per ingredient, each 1 regardless of the table's 2.
    EXPECT_EQ(m.GAAMAT[0], (TextRow{"     1.0000", "     1.0000"}));
    // DM cells follow ingredient order: 89 is SOYBEAN MEAL (record 3) and 88 is BARLEY (record 1).
    EXPECT_EQ(m.GAAMAT[1], (TextRow{"    89.0000", "    88.0000"}));
    EXPECT_TRUE(m.GLYMCHANGED && m.GLAMATCHANGED && m.GLBMCHANGED);
    // The stock and group lists are the caller's duty.
    EXPECT_TRUE(m.GAYMSTOK.empty());

    // Names already present are skipped without a question.
    ASSERT_TRUE(AMAT_YMEKLE_KY(nullptr, ref_, {1, 2}, defs_).done());
    // Of records {1, 2}, BARLEY is already present, so only CORN is appended as the third
    // ingredient and each matrix row grows from 2 cells to 3.
    EXPECT_EQ(m.GAYMNAMES.get(), (std::vector<std::string>{"SOYBEAN MEAL", "BARLEY", "CORN"}));
    EXPECT_EQ(m.GAAMAT[1].size(), 3u);
    EXPECT_TRUE(ui_->messages().empty());
}

// XP is a problem nutrient that has no reference column, so adding ingredients needs a value for
// it. The user is asked once to match it to a column. Ok (end 1) renames it everywhere, Skip (end
// 2) drops it, and Cancel (end 0) undoes the whole add.
TEST_F(PickerAddsTest, ANutrientWithoutColumnIsMatchedOnceAmongFreeNutrientColumns) {
    struct Case {
        const char* what;
        int end;
        std::vector<std::string> names;    // GABMNAMES after
        std::vector<std::string> ratios;   // GABMO after
        std::vector<std::size_t> cells;    // GAAMAT row lengths after
    };
    const Case cases[] = {
        {"Ok renames", 1, {"WEIGHT", "DM", "CP", "ME"}, {"ME/CP", "CP/DM"}, {2, 2, 2, 2}},
        {"Skip removes", 2, {"WEIGHT", "DM", "CP"}, {"CP/DM"}, {2, 2, 2}},
        {"Cancel restores", 0, {"WEIGHT", "DM", "CP", "XP"}, {"XP/CP", "CP/DM"}, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        resetProblemModel();
        ui_->clear();
        nutrients({"WEIGHT", "DM", "CP", "XP"});
        ratio("XP", "CP");
        ratio("CP", "DM");
        // Queues the ending button and the 1-based item index; item 1 is ME, the only candidate.
        ui_->choose(c.end, 1);
        const AddResult r = AMAT_YMEKLE_KY(nullptr, ref_, {1, 2}, defs_);
        // Only Cancel makes the add fail; Skip still completes it.
        EXPECT_EQ(r.done(), c.end != 0);
        // Only nutrient columns the problem does not use yet are offered.
        ASSERT_EQ(ui_->choiceCalls().size(), 1u);
        // WEIGHT, DM and CP are already rows of the problem, so of the four reference columns only
        // ME is offered.
        EXPECT_EQ(ui_->choiceCalls()[0].name, "XP");
        EXPECT_EQ(ui_->choiceCalls()[0].items, (std::vector<std::string>{"ME"}));
        const ProblemModel& m = model();
        // Skip removes XP from all four nutrient lists, and the XP/CP ratio goes with it; Ok turns
        // that ratio into ME/CP.
        EXPECT_EQ(m.GABMNAMES.get(), c.names);
        EXPECT_EQ(ratioNames(), c.ratios);
        std::vector<std::size_t> cells;
        for (const auto& row : m.GAAMAT) cells.push_back(row.size());
        EXPECT_EQ(cells, c.cells);
        // GABM and GABMUNITS stay the same length as the name list in every case.
        EXPECT_EQ(m.GABM.size(), c.names.size());
        EXPECT_EQ(m.GABMUNITS.size(), c.names.size());
        if (c.end == 1) {
            // After the rename the row takes ME's code 9 from the definitions, and its cells hold
            // ME's reference values: BARLEY 2650 and CORN 3300.
            EXPECT_EQ(m.GABM[3].code, 9);
            EXPECT_EQ(m.GABM[3].cell(2), padText("ME", 15));
            EXPECT_EQ(m.GAAMAT[3], (TextRow{"  2650.0000", "  3300.0000"}));
            EXPECT_EQ(m.GAAMAT[2], (TextRow{"    11.5000", "     8.0000"}));
        }
        // Cancel restores the model as it was before the call: no ingredients, every matrix row
        // back to zero cells, and no changed flag.
        if (c.end == 0) {
            EXPECT_TRUE(m.GAYMNAMES.empty());
            EXPECT_TRUE(m.GAYM.empty());
            EXPECT_EQ(changedFlags(), 0);
        }
    }
}

// Holds 84 ingredients, with BARLEY as the 84th. Of {1, 2, 3}, only CORN and SOYBEAN MEAL are new,
// and 84 + 2 = 86 exceeds the limit of 85.
TEST_F(PickerAddsTest, AnAddBeyond85IngredientsIsRefusedBeforeAnythingChanges) {
    ProblemModel& m = model();
    for (int i = 1; i <= 83; ++i) {
        m.GAYMNAMES.make().push_back("X" + std::to_string(i));
        m.GAYM.make().push_back(ModelRow(kYmCells));
    }
    m.GAYMNAMES.make().push_back("BARLEY");
    m.GAYM.make().push_back(ModelRow(kYmCells));
    // 84 held: BARLEY is there already, so two new ones are one too many...
    EXPECT_EQ(AMAT_YMEKLE_KY(nullptr, ref_, {1, 2, 3}, defs_).end, AddResult::End::Refused);
    EXPECT_EQ(m.GAYMNAMES.size(), 84u);
    // The refusal comes before any list is touched; GAAMAT was never created, so it is still
    // empty.
    EXPECT_TRUE(m.GAAMAT.empty());
    ASSERT_EQ(ui_->messages().size(), 1u);
    EXPECT_NE(ui_->messages()[0].text.find("85"), std::string::npos);
    // ...and one new one is the 85th.
    EXPECT_TRUE(AMAT_YMEKLE_KY(nullptr, ref_, {1, 2}, defs_).done());
    EXPECT_EQ(m.GAYMNAMES.size(), 85u);
}

TEST_F(PickerAddsTest, ARecordNumberBeyondTheThreeDigitCodeIsRefused) {
    // Appends records 4 through 1000 without writing KOD, so record 1000 exists but its number
    // does not fit the three-digit code.
    for (int i = 4; i <= 1000; ++i) {
        ASSERT_TRUE(ref_.append());
        ref_.put("YM_ADI", "R" + std::to_string(i));
    }
    // One record out of range refuses the whole request; record 2 is not added either.
    EXPECT_EQ(AMAT_YMEKLE_KY(nullptr, ref_, {2, 1000}, defs_).end, AddResult::End::Refused);
    EXPECT_TRUE(model().GAYMNAMES.empty());
    ASSERT_EQ(ui_->messages().size(), 1u);
    // The message names the offending record, R1000.
    EXPECT_NE(ui_->messages()[0].text.find("R1000"), std::string::npos);
    EXPECT_TRUE(AMAT_YMEKLE_KY(nullptr, ref_, {999}, defs_).done());
    // Code 999 comes from the record number, since KOD was never written for this record.
    EXPECT_EQ(model().GAYM[0].code, 999);
}

TEST_F(PickerAddsTest, AfterAddingTheNewIngredientsAreInStockGroupedAndCombinable) {
    ASSERT_TRUE(AMAT_YMEKLE_KY(nullptr, ref_, {1, 2}, defs_).done());
    ProblemModel& m = model();
    // The adder leaves the stock and group lists alone; afterIngredientsAdded brings them in step
    // with the ingredient list.
    afterIngredientsAdded(nullptr);
    // Two groups over the two ingredients, plus one combination row, so the next add has existing
    // rows to extend.
    m.GAYMGNAMES.assign({"CEREALS", "PROTEINS"});
    m.GAYMGMAT.assign({{"1.0000", "1.0000"}, {"0.0000", "0.0000"}});
    m.GAYMKMAT.assign({{"-70", "30"}});
    // Marks BARLEY out of stock, so the test can check that the existing flag survives the next
    // add.
    m.GAYMSTOK.make()[0] = false;
    ASSERT_TRUE(AMAT_YMEKLE_KY(nullptr, ref_, {3}, defs_).done());
    // Answers the group question for the new ingredient with item 2, the second group, PROTEINS.
    ui_->choose(1, 2);
    afterIngredientsAdded(nullptr);
    // The existing false stays; each new ingredient comes in stock, and all are visible in the
    // stock view.
    EXPECT_EQ(m.GAYMSTOK.get(), (std::vector<bool>{false, true, true}));
    EXPECT_EQ(m.GAYMSTOKVIEW.get(), (std::vector<bool>{true, true, true}));
    EXPECT_TRUE(m.GLSTOKCHANGED);
    ASSERT_EQ(ui_->choiceCalls().size(), 1u);
    EXPECT_EQ(ui_->choiceCalls()[0].name, "SOYBEAN MEAL");
    EXPECT_EQ(m.GAYMGMAT[0][2], "0.0000");
    EXPECT_EQ(m.GAYMGMAT[1][2], "1.0000");
    // Each combination row gains a "0.0000" cell for the new ingredient.
    EXPECT_EQ(m.GAYMKMAT[0], (TextRow{"-70", "30", "0.0000"}));
}

// ---------------------------------------------------------------- nutrients

TEST_F(PickerAddsTest, FirstNutrientsOnThreeIngredientsGiveWeightDmAndTheChosenOne) {
    ASSERT_TRUE(AMAT_YMEKLE_KY(nullptr, ref_, {1, 2, 3}, defs_).done());
    ProblemModel& m = model();
    // Strip the nutrients again: three ingredients, no nutrient rows.
    m.GABM.setAbsent();
    m.GABMNAMES.setAbsent();
    m.GABMUNITS.setAbsent();
    m.GAAMAT.setAbsent();
    m.GLAMATCHANGED = m.GLBMCHANGED = false;
    // The reference ingredients are read once and passed in, so BESINMADDESIEKLE gets its cell
    // values from this list.
    const ReferenceIngredients ri = readReferenceIngredients(ref_);
    ASSERT_TRUE(BESINMADDESIEKLE(nullptr, ref_, {3}, defs_, ri).done());
    EXPECT_EQ(m.GABMNAMES.get(), (std::vector<std::string>{"WEIGHT", "DM", "CP"}));
    // As with the first ingredients, the first nutrients bring the WEIGHT row with its cell 4 at
    // 1.
    EXPECT_EQ(m.GABM[0].cell(4), "     1.0000");
    EXPECT_EQ(m.GABM[2].code, 7);
    ASSERT_EQ(m.GAAMAT.size(), 3u);
    // The weight row has one "1.0000" per ingredient; the DM and CP rows take each ingredient's
    // reference values in ingredient order.
    EXPECT_EQ(m.GAAMAT[0], TextRow(3, "     1.0000"));
    EXPECT_EQ(m.GAAMAT[1], (TextRow{"    88.0000", "    87.0000", "    89.0000"}));
    EXPECT_EQ(m.GAAMAT[2], (TextRow{"    11.5000", "     8.0000", "    44.0000"}));
    EXPECT_TRUE(m.GLAMATCHANGED && m.GLBMCHANGED);
}

TEST_F(PickerAddsTest, FirstNutrientsWithoutIngredients) {
    // No ingredients exist, so each new matrix row has zero cells.
    const ReferenceIngredients ri = readReferenceIngredients(ref_);
    // DM comes with the code and unit of its definition.
    ASSERT_TRUE(BESINMADDESIEKLE(nullptr, ref_, {3}, defs_, ri).done());
    EXPECT_EQ(model().GABMNAMES.get(), (std::vector<std::string>{"WEIGHT", "DM", "CP"}));
    EXPECT_EQ(model().GABM[1].code, 2);
    for (const auto& row : model().GAAMAT) EXPECT_TRUE(row.empty());

    // Without a DM definition the reserved row still comes, never a row of
    // definition 0; a definition without a reference column gets blanks.
    resetProblemModel();
    // Definitions with no DM: CP and LYS sit at positions 2 and 3, so {2, 3} picks them. LYS has
    // no column in the reference table.
    NutrientDefinitions noDm{{1, 7, 12}, {"WEIGHT", "CP", "LYS"}, {"Kg/Kg", "%", "%"}};
    model().GAYMNAMES.assign({"BARLEY"});
    model().GAYM.assign({ModelRow(kYmCells)});
    // BARLEY is the only ingredient, so each row has one cell.
    ASSERT_TRUE(BESINMADDESIEKLE(nullptr, ref_, {2, 3}, noDm, ri).done());
    EXPECT_EQ(model().GABMNAMES.get(), (std::vector<std::string>{"WEIGHT", "DM", "CP", "LYS"}));
    // The DM row is still inserted at position 1 with code 2 and unit "%", even though no
    // definition names DM.
    EXPECT_EQ(model().GABM[1].code, 2);
    EXPECT_EQ(model().GABMUNITS[1], "%");
    // LYS has no reference column, so BARLEY's cell is eleven blanks.
    EXPECT_EQ(model().GAAMAT[3], TextRow{kBlank});
}

// OATS is not in the reference table; adding two nutrients needs its values, so the user is asked
// once to relink it. Ok relinks it to the chosen record, and Skip removes it, but only if the
// question about its combination is answered Yes. No to that question, or Cancel, undoes
// everything.
TEST_F(PickerAddsTest, AnUnknownIngredientIsAskedOnceThenRelinkedOrRemoved) {
    struct Case {
        const char* what;
        int end;
        std::vector<ui::Answer> answers;  // to the combination question
        bool done;
        std::vector<std::string> ingredients;
    };
    const Case cases[] = {
        {"Ok relinks", 1, {}, true, {"BARLEY", "SOYBEAN MEAL"}},
        {"Skip removes with its combination", 2, {ui::Answer::Yes}, true, {"BARLEY"}},
        {"No to the combinations cancels", 2, {ui::Answer::No}, false, {"BARLEY", "OATS"}},
        {"Cancel restores", 0, {}, false, {"BARLEY", "OATS"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        resetProblemModel();
        ui_->clear();
        ProblemModel& m = model();
        nutrients({"WEIGHT", "DM"});
        for (const char* n : {"BARLEY", "OATS"}) {
            ModelRow r(kYmCells);
            // Code 50 matches no record of the three-record table, so the ingredients must be
            // found by name: BARLEY is, OATS is not.
            r.code = 50;
            r.cell(2) = padText(n, 30);
            m.GAYM.make().push_back(r);
            m.GAYMNAMES.make().push_back(n);
            m.GAYMSTOK.make().push_back(true);
        }
        // Marker cells, so the test can show that cells of existing nutrients are kept.
        for (auto& row : m.GAAMAT.make()) row = {"a", "b"};
        // One group and one combination, MIX, over both ingredients; removing OATS has to shrink
        // or drop them.
        m.GAYMGMAT.assign({{"1.0000", "1.0000"}});
        m.GAYMK.assign({ModelRow(kYmkCells)});
        m.GAYMK.make()[0].cell(2) = padText("MIX", 25);
        m.GAYMKNAMES.assign({"MIX"});
        m.GAYMKMAT.assign({{"-70", "30"}});
        // With Ok, item 2 is SOYBEAN MEAL.
        ui_->choose(c.end, 2);  // candidates CORN, SOYBEAN MEAL: BARLEY is used
        for (auto a : c.answers) ui_->answer(a);
        const ReferenceIngredients ri = readReferenceIngredients(ref_);
        // {3, 4} are positions in defs_, so CP and ME are added.
        const AddResult r = BESINMADDESIEKLE(nullptr, ref_, {3, 4}, defs_, ri);
        EXPECT_EQ(r.done(), c.done);
        // Two nutrients need OATS's values, but it is asked about only once.
        ASSERT_EQ(ui_->choiceCalls().size(), 1u);  // two nutrients, one question
        EXPECT_EQ(ui_->choiceCalls()[0].caption, "Feed Ingredients Matching");
        EXPECT_EQ(ui_->choiceCalls()[0].items, (std::vector<std::string>{"CORN", "SOYBEAN MEAL"}));
        EXPECT_EQ(m.GAYMNAMES.get(), c.ingredients);
        const std::size_t n = c.ingredients.size();
        EXPECT_EQ(m.GAYM.size(), n);
        // Every matrix row and the group row have one cell per remaining ingredient, whichever way
        // the question ended.
        for (const auto& row : m.GAAMAT) EXPECT_EQ(row.size(), n);
        EXPECT_EQ(m.GAYMGMAT[0].size(), n);
        if (c.end == 1) {
            EXPECT_TRUE(r.ingredientsRelinked);
            // The relinked ingredient takes record 3's code. Its new CP and ME cells come from
            // SOYBEAN MEAL: CP 44 and ME 2400, next to BARLEY's 11.5 and 2650.
            EXPECT_EQ(m.GAYM[1].code, 3);
            EXPECT_EQ(m.GAAMAT[2], (TextRow{"    11.5000", "    44.0000"}));
            EXPECT_EQ(m.GAAMAT[3], (TextRow{"  2650.0000", "  2400.0000"}));
            EXPECT_EQ(m.GAAMAT[0], (TextRow{"a", "b"}));  // older cells stay
        }
        if (c.done && c.end == 2) {
            EXPECT_TRUE(r.ingredientsRemoved);
            // Removing OATS takes its combination MIX with it, so the combination lists end up
            // empty.
            EXPECT_TRUE(m.GAYMK.empty());
            EXPECT_TRUE(m.GAYMKMAT.empty());
            EXPECT_EQ(m.GAYMSTOK.size(), 1u);
            EXPECT_EQ(m.GABMNAMES.get(), (std::vector<std::string>{"WEIGHT", "DM", "CP", "ME"}));
        }
        if (!c.done) {
            // A No or a Cancel leaves the nutrients, the combination and every counted flag as
            // they were before the call.
            EXPECT_EQ(m.GABMNAMES.get(), (std::vector<std::string>{"WEIGHT", "DM"}));
            EXPECT_EQ(m.GAYMKNAMES.get(), (std::vector<std::string>{"MIX"}));
            EXPECT_EQ(changedFlags(), 0);
        }
    }
}

}  // namespace
