// The row commands and the clipboard of the ingredient and nutrient panes
// of the two-pane windows: each pane class's own wording, deletes with what
// hangs on them, adds, and the parallel lists kept in step.
#include <functional>

#include "panes/cell_clipboard.h"
#include "foundation/picker_adds.h"
#include "foundation/reference_lists.h"
#include "rows_fixture.h"
#include "support/shipped_data.h"
#include "twopane/member_panes.h"

namespace tarvo::rowstest {
namespace {

using Descriptor = const panes::PaneDescriptor& (*)();

// Each case pastes a value equal to the opposite limit (5.000 into the upper limit when the lower
// one is 5.000, or 9.000 into the lower limit when the upper one is 9.000), so equal limits count
// as crossing and the paste is refused. The wording depends on the pane class: SUB_FORM_YM's
// upper-limit text alone has no trailing dots.
TEST_F(RowsTest, AnUpperLimitPasteIsRefusedInTheClassesWords) {
    const struct {
        Descriptor pane;
        const char* field;
        const char* text;
    } cases[] = {{twopane::SUB_FORM1, "YMULIMIT", "Incompatible data entry..."},
                 {twopane::SUB_FORM_YM, "YMULIMIT", "Incompatible data entry"},
                 {twopane::SUB_FORM_YK_YM, "YMULIMIT", "Incompatible data entry..."},
                 {twopane::SUB_FORM_YM, "YMLLIMIT", "Incompatible data entry..."}};
    // Under the class's words, the limit the paste met.
    const std::string metUpper = "\r\n\r\nThe lower limit must be below the upper limit, 9.000.";
    // Used when the paste goes into the upper limit: the limit it meets is the lower one, 5.000.
    // metUpper above is the text for a paste into the lower limit.
    const std::string metLower = "\r\n\r\nThe upper limit must be above the lower limit, 5.000.";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pane().name + " " + c.field);
        // Every case starts from a freshly loaded model and newly opened panes, so one case's
        // refused paste or queued messages cannot leak into the next.
        TearDown();
        load();
        open(c.pane(), twopane::SUB_FORM2());
        // Columns 5 and 6 hold the lower and upper limits, as the reads of YMLLIMIT and YMULIMIT
        // below show.
        ing().setCell(1, 5, "      5.000");
        ing().setCell(1, 6, "      9.000");
        const bool upper = std::string(c.field) == "YMULIMIT";
        panes::copyCell(upper ? "      5.000" : "      9.000");
        at(ing(), 1, c.field);
        // The recorder is cleared after moving onto the cell, so the comparison below sees only
        // what the paste reported.
        ui_->clear();
        ing().PASTE();
        // Exactly one message: the class's words, then a blank line and the limit that was met.
        EXPECT_EQ(texts(), std::vector<std::string>{std::string("Error...|") + c.text + (upper ? metLower : metUpper)});
        // A refused paste leaves both limits as they were.
        EXPECT_EQ(get(ing(), 1, "YMLLIMIT"), "      5.000");
        EXPECT_EQ(get(ing(), 1, "YMULIMIT"), "      9.000");
    }
}

// Row 1 of the nutrient pane is WEIGHT, whose fixed value 1.0000 is reserved. Each of the four
// ways to change it is refused with a warning whose wording depends on both the pane class and the
// action.
TEST_F(RowsTest, WeightsFixedValueIsRefusedInTheClassesWords) {
    enum class Act { Edit, Cut, Delete, Paste };
    const struct {
        Descriptor pane;
        Act act;
        const char* text;
    } cases[] = {
        {twopane::SUB_FORM2, Act::Edit, "Don't try to change WEIGHT, it is reserved field..."},
        {twopane::SUB_FORM2, Act::Cut, "WEIGHT is a reserved field, don't try to change it..."},
        {twopane::SUB_FORM2, Act::Delete, "WEIGHT is a reserved field, don't try to change it..."},
        {twopane::SUB_FORM2, Act::Paste, "WEIGHT is a reserved field, don't try to change it..."},
        {twopane::SUB_FORM_BM, Act::Edit, "Do not attempt to change WEIGHT, it is reserved field..."},
        {twopane::SUB_FORM_BM, Act::Cut, "Do not attempt to change WEIGHT, it is reserved field..."},
        {twopane::SUB_FORM_BM, Act::Delete, "Do not attempt to change WEIGHT, it is reserved field..."},
        {twopane::SUB_FORM_BM, Act::Paste, "WEIGHT is a reserved field, do not try to change it..."},
    };
    for (const auto& c : cases) {
        // The action is traced as its enum number: 0 Edit, 1 Cut, 2 Delete, 3 Paste.
        SCOPED_TRACE(c.pane().name + " " + std::to_string(static_cast<int>(c.act)));
        TearDown();
        ui_->clear();
        load();
        open(twopane::SUB_FORM1(), c.pane());
        // The clipboard holds 2.0000, different from the stored 1.0000, so a paste that got
        // through would show in the cell, and a cut that got through would replace the clipboard.
        panes::copyCell("     2.0000");
        at(nut(), 1, "BMFIX");
        ProgramGrid& g = *nut().BROWSER();
        gridtest::settle();
        // Moving onto the cell says nothing.
        EXPECT_EQ(ui_->messages().size(), 0u);
        ui_->clear();
        switch (c.act) {
            // The edit case asks the grid directly; the single warning expected below shows that
            // mayEdit itself reports the refusal, not just answers false.
            case Act::Edit: EXPECT_FALSE(g.mayEdit(1, g.columnPos("BMFIX"))); break;
            case Act::Cut: nut().CUT(); break;
            case Act::Delete: gridtest::key(&g, Qt::Key_Delete); break;
            case Act::Paste: nut().PASTE(); break;
        }
        gridtest::settle();
        EXPECT_EQ(texts(), std::vector<std::string>{std::string("Warning...|") + c.text});
        EXPECT_EQ(get(nut(), 1, "BMFIX"), "     1.0000");
        // A refused cut does not touch the clipboard.
        EXPECT_EQ(*rules::GUCLIPCELL(), "     2.0000");
        // Its limits are the user's.
        EXPECT_TRUE(g.mayEdit(1, g.columnPos("BMLLIMIT")));
    }
}

// The first delete targets row 2, DM, which is reserved: it is refused with no question. The
// second targets row 3 and is asked about; the queued No keeps it.
TEST_F(RowsTest, DeleteQuestionsAndReservedRowsInTheClassesWords) {
    const struct {
        Descriptor pane;
        const char* reserved;  // after "DM"
        const char* question;
    } cases[] = {{twopane::SUB_FORM2, " reserved variable. Don't try to delete!",
                  "The selected food item is being deleted!"},
                 {twopane::SUB_FORM_BM, " is reserved variable. Do not try to delete!",
                  "The selected feed item is being deleted!"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pane().name);
        TearDown();
        load();
        open(twopane::SUB_FORM1(), c.pane());
        ui_->clear();
        at(nut(), 2, "BMLLIMIT");
        nutrients_->PBSIL();
        at(nut(), 3, "BMLLIMIT");
        // Answers are queued before the command that asks, and each question takes the next one.
        ui_->answer(ui::Answer::No);
        nutrients_->PBSIL();
        EXPECT_EQ(texts(), (std::vector<std::string>{std::string("Warning...|DM") + c.reserved,
                                                      std::string("Warning...|") + c.question}));
        EXPECT_EQ(ui_->messages()[1].icon, ui::Icon::Question);
        // The refused delete and the declined one both leave all four nutrient rows in the pane
        // and in GABM.
        EXPECT_EQ(nut().rowCount(), 4);
        EXPECT_EQ(model().GABM.size(), 4u);
    }
    // The three ingredient pane classes share one question text. A No means no call reaches the
    // host, not even the call made before an ingredient delete.
    for (Descriptor pane : {twopane::SUB_FORM1, twopane::SUB_FORM_YM, twopane::SUB_FORM_YK_YM}) {
        TearDown();
        load();
        open(pane(), twopane::SUB_FORM2());
        ui_->clear();
        at(ing(), 2, "YMPRICE");
        ui_->answer(ui::Answer::No);
        ingredients_->PBSIL();
        EXPECT_EQ(texts(), std::vector<std::string>{"Warning...|Selected Feed Item is Deleted!"});
        EXPECT_EQ(ing().rowCount(), 4);
        EXPECT_TRUE(host_.calls.empty());
    }
}

// Every row delete asks with No as the button Enter presses, and No keeps
// the row: an ingredient (and then the combinations that would go with
// it), a nutrient, a ratio, a group, a combination.
TEST_F(RowsTest, EveryDeleteAsksWithNoAsTheDefaultAndNoKeepsTheRow) {
    const auto deleteInSecondPane = [this] { nut().runCommand("PBSIL"); };
    const struct {
        const char* what;
        Descriptor beside;  // the pane under the ingredients
        bool ingredients;   // a row of the ingredient pane, else of the pane beside
        std::function<void()> remove;
        std::vector<ui::Answer> answers;
    } roads[] = {
        {"ingredient in a combination", twopane::SUB_FORM2, true,
         [this] {
             at(ing(), 1, "YMPRICE");
             ingredients_->PBSIL();
         },
         {ui::Answer::Yes, ui::Answer::No}},
        {"nutrient", twopane::SUB_FORM2, false,
         [this] {
             // Row 3 is CP; rows 1 and 2 would be refused without a question.
             at(nut(), 3, "BMLLIMIT");  // below the reserved WEIGHT and DM
             nutrients_->PBSIL();
         },
         {ui::Answer::No}},
        {"ratio", twopane::SUB_FORM_BMO, false, deleteInSecondPane, {ui::Answer::No}},
        {"group", twopane::SUB_FORM_YMG, false, deleteInSecondPane, {ui::Answer::No}},
        {"combination", twopane::SUB_FORM_YK_YMK, false, deleteInSecondPane, {ui::Answer::No}},
    };
    for (const auto& r : roads) {
        SCOPED_TRACE(r.what);
        TearDown();
        ui_->clear();
        // Each road rebuilds the same data: K1 over ingredients 1 and 2, a CP/DM ratio, and a
        // group GRAINS whose membership row has one entry per ingredient (CORN, BARLEY, SOY,
        // FISH), so every beside pane has a row 1 to delete.
        load();
        combination("K1", 1, 2);
        ratio("CP", "DM");
        ModelRow group(kYmgCells);
        group.code = 1;
        group.cell(2) = test::padTo("GRAINS", 25);
        model().GAYMG.make().push_back(group);
        model().GAYMGNAMES.make().push_back("GRAINS");
        model().GAYMGMAT.assign({{"1.0000", "1.0000", "0.0000", "0.0000"}});
        open(twopane::SUB_FORM1(), r.beside());
        panes::SectionPane& pane = r.ingredients ? ing() : nut();
        pane.BROWSER()->gotoRecord(1);
        const int rows = pane.rowCount();
        ASSERT_GT(rows, 0);
        for (ui::Answer a : r.answers) ui_->answer(a);
        r.remove();
        // One message per queued answer: every question consumed an answer and nothing was shown
        // without asking.
        ASSERT_EQ(ui_->messages().size(), r.answers.size());
        for (const auto& asked : ui_->messages()) {
            SCOPED_TRACE(asked.text);
            EXPECT_EQ(asked.buttons, ui::Buttons::YesNo);
            EXPECT_EQ(asked.defaultAnswer, ui::Answer::No);
        }
        EXPECT_EQ(pane.rowCount(), rows);
        // scriptDone also proves no queued answer was left unused.
        EXPECT_TRUE(ui_->scriptDone());
    }
}

// SOY is ingredient 3; K1 and K2 hold it, K3 does not. The blank written into K3's SOY cell must
// read as no membership, or K3 would be named in the question and deleted too.
TEST_F(RowsTest, AnIngredientInTwoCombinationsGoesWithThemOrNotAtAll) {
    load();
    combination("K1", 1, 3);  // CORN + SOY
    combination("K2", 3, 4);  // SOY + FISH
    combination("K3", 1, 2);  // CORN + BARLEY
    // An older file left a blank where SOY has no level: no membership.
    model().GAYMKMAT.make()[2][2] = B;
    openSplit();
    ProblemModel& m = model();
    at(ing(), 3, "YMPRICE");

    // Yes to the plain question, then No to the combination question: the delete stops after the
    // host has already been told, so the host call happens between the two questions.
    ui_->answer(ui::Answer::Yes);
    ui_->answer(ui::Answer::No);
    ingredients_->PBSIL();
    ASSERT_EQ(ui_->messages().size(), 2u);
    EXPECT_EQ(ui_->messages()[1].text,
              "When the Selected Feed Item is Deleted;\r\nK1\r\nK2\r\n"
              "Combinations will also be deleted.\r\n\r\nShould the Feed Ingredient be Deleted?");
    EXPECT_EQ(ing().rowCount(), 4);
    EXPECT_EQ(m.GAYMKNAMES.size(), 3u);
    // GAAMAT rows keep four columns, so SOY's matrix column is still there.
    EXPECT_EQ(m.GAAMAT[0].size(), 4u);
    EXPECT_EQ(host_.calls, std::vector<std::string>{"beforeIngredientDelete"});

    host_.calls.clear();
    // With both answers Yes, SOY and the two combinations holding it go together. GAYMKDELETED
    // records each removed combination with its number in the old list, 1 for K1 and 2 for K2.
    ui_->answer(ui::Answer::Yes);
    ui_->answer(ui::Answer::Yes);
    ingredients_->PBSIL();
    EXPECT_EQ(names(ing()), (std::vector<std::string>{"CORN", "BARLEY", "FISH"}));
    EXPECT_EQ(m.GAYMKNAMES.get(), std::vector<std::string>{"K3"});
    EXPECT_EQ(m.GAYMK.size(), 1u);
    EXPECT_EQ(m.GAYMKMAT.size(), 1u);
    // K3's row loses SOY's column and keeps CORN, BARLEY and FISH in that order.
    EXPECT_EQ(m.GAYMKMAT[0], (TextRow{"-70.000", "30.000", "0.0000"}));
    const std::vector<std::pair<int, std::string>> deleted = {{1, "K1"}, {2, "K2"}};
    EXPECT_EQ(m.GAYMKDELETED, deleted);
    // DELYMKRECS follows the first host call only when the combinations are really removed.
    EXPECT_EQ(host_.calls, (std::vector<std::string>{"beforeIngredientDelete", "DELYMKRECS"}));
    EXPECT_TRUE(ing().GIRDEG());
    EXPECT_TRUE(m.GLSTOKCHANGED);
}

// The name in row 2 is overwritten with one GAYMNAMES does not hold; the delete then does nothing
// and asks nothing, and the model keeps all four ingredients and matrix columns.
TEST_F(RowsTest, ARowTheModelDoesNotNameIsNotDeleted) {
    load();
    openSplit();
    ing().setCell(2, 2, test::padTo("UNKNOWN", 30));
    at(ing(), 2, "YMPRICE");
    ingredients_->PBSIL();
    EXPECT_TRUE(ui_->messages().empty());
    EXPECT_EQ(ing().rowCount(), 4);
    EXPECT_EQ(model().GAYM.size(), 4u);
    EXPECT_EQ(model().GAAMAT[0].size(), 4u);
}

// After a delete the current record keeps its number (row 2 stays 2) unless the last row went, in
// which case it moves to the new last row (4 becomes 3). The current column is kept in every case.
TEST_F(RowsTest, DeleteKeepsTheRowNumberAndColumnOrTakesTheNewLastRow) {
    const struct {
        Descriptor pane;
        bool ingredient;
        int rec;
        const char* field;
        int current;
    } cases[] = {{twopane::SUB_FORM1, true, 2, "YMLLIMIT", 2}, {twopane::SUB_FORM1, true, 4, "YMFIX", 3},
                 {twopane::SUB_FORM2, false, 3, "BMULIMIT", 3}, {twopane::SUB_FORM2, false, 4, "BMFIX", 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        TearDown();
        load();
        openSplit();
        panes::SectionPane& p = c.ingredient ? ing() : nut();
        at(p, c.rec, c.field);
        const int column = p.BROWSER()->currentColumn();
        // The name is read before the delete because the host call expected below names the
        // deleted nutrient.
        const std::string name = trimBlanks(p.server()->get(c.rec, 2));
        ui_->answer(ui::Answer::Yes);
        if (c.ingredient) ingredients_->PBSIL();
        else nutrients_->PBSIL();
        EXPECT_EQ(p.rowCount(), 3);
        EXPECT_EQ(p.BROWSER()->currentRecNo(), c.current);
        EXPECT_EQ(p.BROWSER()->currentColumn(), column);
        // Host links: the combination pane before an ingredient delete; the
        // ratio pane after every nutrient delete, since it may hold ratios
        // of the nutrient that GABMO does not have yet.
        EXPECT_EQ(host_.calls, c.ingredient ? std::vector<std::string>{"beforeIngredientDelete"}
                                            : std::vector<std::string>{"DELBMO " + name});
    }
}

// Deleting row 3, CP, removes the three ratios naming CP on either side and leaves only DM/ME,
// whose cell 2 holds DM.
TEST_F(RowsTest, ANutrientTakesItsRatiosAlong) {
    load();
    ratio("CP", "ME");
    ratio("DM", "ME");
    ratio("ME", "CP");
    ratio("DM", "CP");
    openSplit();
    at(nut(), 3, "BMLLIMIT");
    ui_->answer(ui::Answer::Yes);
    nutrients_->PBSIL();
    ProblemModel& m = model();
    ASSERT_EQ(m.GABMO.size(), 1u);
    EXPECT_EQ(trimBlanks(m.GABMO[0].cell(2)), "DM");
    EXPECT_TRUE(m.GLBMOCHANGED);
    EXPECT_EQ(host_.calls, std::vector<std::string>{"DELBMO CP"});
    EXPECT_EQ(m.GABMNAMES.get(), (std::vector<std::string>{"WEIGHT", "DM", "ME"}));
    EXPECT_EQ(m.GAAMAT.size(), 3u);
    EXPECT_TRUE(nut().GIRDEG());

    // A nutrient no ratio names leaves them and does not bother the host.
    host_.calls.clear();
    // The flag is cleared so the second delete's effect on it can be seen apart from the first's.
    m.GLBMOCHANGED = false;
    at(nut(), 3, "BMLLIMIT");
    ui_->answer(ui::Answer::Yes);
    nutrients_->PBSIL();
    EXPECT_EQ(m.GABMO.size(), 0u);  // DM/ME named ME
    EXPECT_EQ(host_.calls, std::vector<std::string>{"DELBMO ME"});
}

// GABMDESC gives CA 2 decimals and LYS 6; NA, absent from it, gets 4 like the nutrients already
// present.
TEST_F(RowsTest, AddedNutrientsGetTheirDecimals) {
    load();
    formulaCodes().GABMDESC = {{1, "CA", 2}, {2, "LYS", 6}};
    openSplit();
    panes::NutrientCommands::setNutrientPicker([](QWidget*) -> unsigned {
        ProblemModel& m = model();
        for (const char* name : {"CA", "LYS", "NA"}) {
            ModelRow r(kBmCells);
            // Codes continue from the current row count, so the three added nutrients get 5, 6 and
            // 7.
            r.code = static_cast<long>(m.GABM.size() + 1);
            r.cell(2) = test::padTo(name, 15);
            m.GABM.make().push_back(r);
            m.GABMNAMES.make().push_back(name);
            m.GABMUNITS.make().push_back(test::padTo("%", 11));
            // The new matrix row has one blank per ingredient; the example has four.
            m.GAAMAT.make().push_back({B, B, B, B});
        }
        return 1;
    });
    nutrients_->runCommand("BESMADEKLE");
    EXPECT_EQ(names(nut()), (std::vector<std::string>{"WEIGHT", "DM", "CP", "ME", "CA", "LYS", "NA"}));
    EXPECT_EQ(nutrients_->decimals(), (std::vector<int>{4, 4, 4, 4, 2, 6, 4}));
    EXPECT_TRUE(nut().GIRDEG());
    // Typed limits keep each nutrient's decimals; one more is refused.
    ProgramGrid& g = *nut().BROWSER();
    // The cases run in order on the same cells: the second of each pair expects the text the first
    // one stored, which is what a refused entry leaves behind.
    const struct {
        int rec;
        const char* typed;
        const char* stored;
    } cases[] = {{5, "1.23", "     1.2300"}, {5, "1.234", "     1.2300"}, {6, "1.2346", "     1.2346"},
                 {6, "1.23456", "     1.2346"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        at(nut(), c.rec, "BMLLIMIT");
        g.setFocus();
        gridtest::typeText(g, c.typed);
        if (QLineEdit* e = gridtest::editor(g)) gridtest::key(e, Qt::Key_Return);
        gridtest::settle();
        EXPECT_EQ(get(nut(), c.rec, "BMLLIMIT"), c.stored);
    }
}

// With GNSOLCOUNT at 0 the command warns and the viewer is never called.
TEST_F(RowsTest, ContributionsWaitForASolve) {
    load();
    openSplit();
    std::vector<std::string> shown;
    panes::NutrientCommands::setContributionViewer(
        [&shown](QWidget*, const std::vector<std::string>& argument) { shown = argument; });
    at(nut(), 3, "BMLLIMIT");
    nutrients_->runCommand("HYMADKATILIYOR");
    EXPECT_EQ(texts(), std::vector<std::string>{"Warning...|No solution yet!"});
    EXPECT_TRUE(shown.empty());

    model().GNSOLCOUNT = 1;
    // The viewer is handed the nutrient's name and the text in column 7 of its row: CP and
    // 21.5000.
    nut().setCell(3, 7, "    21.5000");
    nutrients_->runCommand("HYMADKATILIYOR");
    EXPECT_EQ(shown, (std::vector<std::string>{"CP", "    21.5000"}));
}

// The add dialog's work: the nutrient "CP" from the reference data.
unsigned addCrudeProtein() {
    // Returns 0 when either reference table cannot be opened, or when CP is not among the nutrient
    // definitions.
    if (!RMDATAFOPEN() || !BMDATAFOPEN()) return 0;
    dbf::Table& rm = *tableServers().GORMSERVER;
    const NutrientDefinitions definitions = readNutrientDefinitions(*tableServers().GOBMDESCSERVER);
    const ReferenceIngredients ingredients = readReferenceIngredients(rm);
    const auto at = std::find(definitions.names.begin(), definitions.names.end(), "CP");
    if (at == definitions.names.end()) return 0;
    // The selection is the 1-based position of CP in the definitions list.
    const int selected = static_cast<int>(at - definitions.names.begin()) + 1;
    const AddResult r = BESINMADDESIEKLE(nullptr, rm, {selected}, definitions, ingredients);
    // The table servers are reset whether or not the add succeeded, so a later open starts from
    // nothing.
    resetTableServers();
    return r.done() ? 1 : 0;
}

// The model gets two reference ingredients and empty nutrient lists; make() on each gives lists
// that exist but hold nothing, so the pane opens with zero rows.
TEST_F(RowsTest, FirstNutrientsBringWeightAndDmAlong) {
    test::ShippedData data;
    ASSERT_TRUE(data.installed());
    // Two ingredients of the reference matrix and no nutrient yet.
    ASSERT_TRUE(RMDATAFOPEN());
    const ReferenceIngredients reference = readReferenceIngredients(*tableServers().GORMSERVER);
    resetTableServers();
    ASSERT_GE(reference.names.size(), 2u);
    ProblemModel& m = model();
    for (std::size_t i = 0; i < 2; ++i) {
        ModelRow r(kYmCells);
        // Ingredient codes are the reference matrix's record numbers.
        r.code = static_cast<long>(reference.recNos[i]);
        r.cell(2) = test::padTo(reference.names[i], 30);
        m.GAYM.make().push_back(r);
        m.GAYMNAMES.make().push_back(reference.names[i]);
        m.GAYMSTOK.make().push_back(true);
    }
    m.GABM.make();
    m.GABMNAMES.make();
    m.GABMUNITS.make();
    m.GAAMAT.make();
    openSplit();
    EXPECT_EQ(nut().rowCount(), 0);
    panes::NutrientCommands::setNutrientPicker([](QWidget*) { return addCrudeProtein(); });
    nutrients_->runCommand("BESMADEKLE");
    // Adding CP to a problem without nutrients first brings in WEIGHT and DM, with WEIGHT fixed at
    // 1.0000.
    EXPECT_EQ(names(nut()), (std::vector<std::string>{"WEIGHT", "DM", "CP"}));
    EXPECT_EQ(get(nut(), 1, "BMFIX"), "     1.0000");
    EXPECT_EQ(nutrients_->decimals().size(), 3u);
    ASSERT_EQ(m.GAAMAT.size(), 3u);
    // Each matrix row has one entry per ingredient of the problem: two.
    for (const TextRow& row : m.GAAMAT.get()) EXPECT_EQ(row.size(), 2u);
    EXPECT_TRUE(nut().GIRDEG());
}

// The nutrient picker's matching relinks one problem ingredient and removes
// another: the ingredient pane beside follows the model, and a price typed
// there (on the ingredient relinked) is kept under its new name.
TEST_F(RowsTest, ANutrientPickerThatRelinksAndRemovesIngredientsIsFollowed) {
    load();
    openSplit();
    ASSERT_EQ(names(ing()), (std::vector<std::string>{"CORN", "BARLEY", "SOY", "FISH"}));
    at(ing(), 2, "YMPRICE");
    ProgramGrid& g = *ing().BROWSER();
    g.setFocus();
    gridtest::typeText(g, "12.5");
    if (QLineEdit* e = gridtest::editor(g)) gridtest::key(e, Qt::Key_Return);
    gridtest::settle();
    // The typed 12.5 is stored with three decimals.
    ASSERT_EQ(get(ing(), 2, "YMPRICE"), "     12.500");
    // The picker changes the ingredient lists behind the pane: index 1 is relinked to OATS with
    // code 7, index 2 (SOY) goes from the names, the rows, the stock flags and matrix column 3,
    // and CA is added with a blank row sized to the three remaining ingredients.
    panes::NutrientCommands::setNutrientPicker([](QWidget*) -> unsigned {
        // As the matching does: BARLEY linked to the reference's OATS, SOY
        // removed, then the nutrient added.
        ProblemModel& m = model();
        m.GAYMNAMES.make()[1] = "OATS";
        m.GAYM.make()[1].cell(2) = test::padTo("OATS", 30);
        m.GAYM.make()[1].code = 7;
        m.GAYMNAMES.make().erase(m.GAYMNAMES.make().begin() + 2);
        m.GAYM.make().erase(m.GAYM.make().begin() + 2);
        m.GAYMSTOK.make().erase(m.GAYMSTOK.make().begin() + 2);
        DELMATCOL(3);
        ModelRow r(kBmCells);
        r.code = 5;
        r.cell(2) = test::padTo("CA", 15);
        m.GABM.make().push_back(r);
        m.GABMNAMES.make().push_back("CA");
        m.GABMUNITS.make().push_back(test::padTo("%", 11));
        m.GAAMAT.make().push_back(TextRow(m.GAYMNAMES.size(), B));
        return 1;
    });
    nutrients_->runCommand("BESMADEKLE");
    EXPECT_EQ(names(ing()), (std::vector<std::string>{"CORN", "OATS", "FISH"}));
    // The price typed on row 2 before the add stays on row 2 under its new name.
    EXPECT_EQ(get(ing(), 2, "YMPRICE"), "     12.500");
    EXPECT_EQ(model().GAYMSTOKVIEW.size(), 3u);
    EXPECT_EQ(names(nut()), (std::vector<std::string>{"WEIGHT", "DM", "CP", "ME", "CA"}));
    // What goes back later is the model's list with the price.
    ing().GIRDEG(true);
    ing().SONKONT2();
    const ProblemModel& m = model();
    EXPECT_TRUE(listsOutOfStep(m).empty()) << listsOutOfStep(m);
    ASSERT_EQ(m.GAYM.size(), 3u);
    EXPECT_EQ(m.GAYM[1].cell(3), "     12.500");
    EXPECT_EQ(m.GAYM[1].code, 7);
}

// A pane left behind by a change made outside it (here the model's CP
// taken out directly) cannot write its copy back: the user is told, the
// model keeps its lists and the pane shows them again, so the stale copy is
// not offered a second time on close.
TEST_F(RowsTest, AStaleNutrientCopyIsRefusedAndTakenAnew) {
    load();
    openSplit();
    // A limit of 3 is typed on row 4 (ME) so the pane has something to write back.
    at(nut(), 4, "BMLLIMIT");
    ProgramGrid& g = *nut().BROWSER();
    g.setFocus();
    gridtest::typeText(g, "3");
    if (QLineEdit* e = gridtest::editor(g)) gridtest::key(e, Qt::Key_Return);
    gridtest::settle();
    ASSERT_TRUE(nut().GIRDEG());
    ProblemModel& m = model();
    // CP, index 2, is removed from all four nutrient lists directly, leaving the pane's copy one
    // row longer than the model.
    m.GABM.make().erase(m.GABM.make().begin() + 2);
    m.GABMNAMES.make().erase(m.GABMNAMES.make().begin() + 2);
    m.GABMUNITS.make().erase(m.GABMUNITS.make().begin() + 2);
    m.GAAMAT.make().erase(m.GAAMAT.make().begin() + 2);
    // The flag is cleared so that a write-back that got through would show by setting it again.
    m.GLBMCHANGED = false;

    // The write-back fails, leaves the model's lists and flag alone, reloads the pane with WEIGHT,
    // DM and ME, and clears its GIRDEG flag.
    EXPECT_FALSE(nut().SONKONT2());
    ASSERT_EQ(ui_->messages().size(), 1u);
    EXPECT_NE(ui_->messages()[0].text.find("no longer matches"), std::string::npos);
    EXPECT_TRUE(listsOutOfStep(m).empty()) << listsOutOfStep(m);
    EXPECT_FALSE(m.GLBMCHANGED);
    EXPECT_EQ(names(nut()), (std::vector<std::string>{"WEIGHT", "DM", "ME"}));
    EXPECT_FALSE(nut().GIRDEG());
    // Calling SONKONT afterwards adds no message, because the pane no longer holds a changed copy.
    nut().SONKONT();
    EXPECT_EQ(ui_->messages().size(), 1u);
}

// After every command the grid copies and the model's parallel lists have
// one length.
TEST_F(RowsTest, EveryCommandKeepsTheParallelListsInStep) {
    // Each command is followed by a check that every ingredient list and every matrix row has one
    // entry per ingredient row, and every nutrient list, including the pane's decimals, one entry
    // per nutrient row.
    load();
    combination("K1", 1, 2);
    model().GAYMGMAT.assign({{"1.0000", "1.0000", "0.0000", "0.0000"}});
    model().GAYMG.make().push_back(ModelRow(kYmgCells));
    model().GAYMGNAMES.make().push_back("GRAINS");
    openSplit();
    // The picker appends OATS to GAYM, GAYMNAMES and each GAAMAT row only and returns 0; the check
    // after the add expects the command to follow the model anyway and extend the stock, group and
    // combination lists itself.
    panes::IngredientCommands::setIngredientPicker([](QWidget*) -> unsigned {
        ProblemModel& m = model();
        ModelRow r(kYmCells);
        r.code = 9;
        r.cell(2) = test::padTo("OATS", 30);
        m.GAYM.make().push_back(r);
        m.GAYMNAMES.make().push_back("OATS");
        for (auto& row : m.GAAMAT.make()) row.push_back("     5.0000");
        return 0;  // appended, yet reported nothing
    });
    panes::NutrientCommands::setNutrientPicker([](QWidget*) -> unsigned {
        ProblemModel& m = model();
        ModelRow r(kBmCells);
        r.cell(2) = test::padTo("CA", 15);
        m.GABM.make().push_back(r);
        m.GABMNAMES.make().push_back("CA");
        m.GABMUNITS.make().push_back(test::padTo("%", 11));
        m.GAAMAT.make().push_back(TextRow(m.GAYMNAMES.size(), B));
        return 1;
    });
    auto check = [this](const std::string& step) {
        SCOPED_TRACE(step);
        const ProblemModel& m = model();
        const std::size_t n = static_cast<std::size_t>(ing().rowCount());
        EXPECT_EQ(m.GAYM.size(), n);
        EXPECT_EQ(m.GAYMNAMES.size(), n);
        EXPECT_EQ(m.GAYMSTOK.size(), n);
        EXPECT_EQ(m.GAYMSTOKVIEW.size(), n);
        for (const TextRow& row : m.GAAMAT.get()) EXPECT_EQ(row.size(), n);
        for (const TextRow& row : m.GAYMGMAT.get()) EXPECT_EQ(row.size(), n);
        for (const TextRow& row : m.GAYMKMAT.get()) EXPECT_EQ(row.size(), n);
        const std::size_t k = static_cast<std::size_t>(nut().rowCount());
        EXPECT_EQ(m.GABM.size(), k);
        EXPECT_EQ(m.GABMNAMES.size(), k);
        EXPECT_EQ(m.GABMUNITS.size(), k);
        EXPECT_EQ(m.GAAMAT.size(), k);
        EXPECT_EQ(nutrients_->decimals().size(), k);
    };
    // The queued choice puts OATS into the group GRAINS.
    ui_->choose(1, 1);  // OATS into GRAINS
    ingredients_->runCommand("YEMMADEKLE");
    check("add ingredient");
    EXPECT_EQ(names(ing()).back(), "OATS");
    EXPECT_EQ(model().GAYMSTOKVIEW.get().back(), true);
    // The new ingredient gets 0.0000 in the combination and 1.0000 in the chosen group.
    EXPECT_EQ(model().GAYMKMAT[0].back(), "0.0000");
    EXPECT_EQ(model().GAYMGMAT[0].back(), "1.0000");
    EXPECT_EQ(ui_->choiceCalls().size(), 1u);

    at(ing(), 2, "YMPRICE");
    // Row 2 is BARLEY; the toggle turns its stock view flag off.
    ingredients_->runCommand("YMSTOKKONT");
    check("stock toggle");
    EXPECT_FALSE(model().GAYMSTOKVIEW[1]);

    // Row 2, BARLEY, is still current: the first Yes confirms the delete and the second lets K1,
    // which holds BARLEY, go with it, leaving no combinations.
    ui_->answer(ui::Answer::Yes);
    ui_->answer(ui::Answer::Yes);  // K1 goes with BARLEY
    ingredients_->runCommand("PBSIL");
    check("delete ingredient");
    EXPECT_TRUE(model().GAYMKMAT.empty());

    nutrients_->runCommand("BESMADEKLE");
    check("add nutrient");
    // Row 4 is ME; with CA added at the end, this delete is from the middle of the list.
    at(nut(), 4, "BMLLIMIT");
    ui_->answer(ui::Answer::Yes);
    nutrients_->runCommand("PBSIL");
    check("delete nutrient");
    // Every queued answer was consumed by the commands above.
    EXPECT_TRUE(ui_->scriptDone());
}

}  // namespace
}  // namespace tarvo::rowstest
