// The compact ingredient pane's additions: new ingredients from the picker
// (groups asked, combination rows widened, every row shown even when the
// picker reports nothing), the nutrient content of a row, and typed prices
// offered to the reference matrix.
#include "compact_fixture.h"
#include "panes/ingredient_commands.h"

namespace tarvo::compacttest {
namespace {

class CompactAdditionsTest : public CompactTest {
protected:
    // Both hooks are process-wide: resetting them before the base teardown stops a later test from
    // reaching these lambdas.
    void TearDown() override {
        panes::IngredientCommands::setIngredientPicker(nullptr);
        panes::IngredientCommands::setContentViewer(nullptr);
        CompactTest::TearDown();
    }
    // A picker that appends the named ingredients as the real one does and
    // reports `result`.
    static void pickerAdding(std::vector<std::string> names, unsigned result) {
        // Each new ingredient gets code 90 plus the current GAYM size, a name padded to 30
        // characters and price "4.000". A "1.0000" cell is appended to every GAAMAT row so the
        // nutrient matrix keeps one column per ingredient. With 40 rows, BARLEY gets 130 and OATS
        // 131.
        panes::IngredientCommands::setIngredientPicker([names, result](QWidget*) -> unsigned {
            ProblemModel& m = model();
            for (const std::string& name : names) {
                ModelRow r(kYmCells);
                r.code = 90 + static_cast<long>(m.GAYM.size());
                r.cell(2) = name + std::string(30 - name.size(), ' ');
                r.cell(3) = "      4.000";
                m.GAYM.make().push_back(r);
                m.GAYMNAMES.make().push_back(name);
                for (auto& row : m.GAAMAT.make()) row.push_back("     1.0000");
            }
            return result;
        });
    }
    // Column 2 holds the padded name; rows are read 1 to rowCount and trimmed.
    static std::vector<std::string> shownNames(panes::SectionPane& p) {
        std::vector<std::string> out;
        for (int r = 1; r <= p.rowCount(); ++r) out.push_back(trimBlanks(p.cell(r, 2)));
        return out;
    }
};

TEST_F(CompactAdditionsTest, TwoIngredientsAskTheirGroupsAndWidenTheCombinations) {
    ASSERT_TRUE(shell::DOOPENFILE(*shell_, data_.problem("BROILER_STARTER.VQD"), "E"));
    addCombination("GRAIN PAIR", "CORN", "WHEAT");
    shell_->action("KMPKTPENCERE")->trigger();
    gridtest::settle();
    compact::KY_COMPACT_WIN& w = *window();
    ProblemModel& m = model();
    ASSERT_FALSE(m.GAYMG.empty());
    const std::size_t before = m.GAYM.size();
    pickerAdding({"BARLEY", "OATS"}, 1);
    // The queued choices answer the group questions in order, one per added ingredient, which is
    // why exactly two choice calls are expected.
    ui_->choose(1, 1);  // BARLEY into the first group
    ui_->choose(0, 0);  // OATS into none
    ASSERT_TRUE(w.runPaneCommand(1, "YEMMADEKLE"));
    EXPECT_EQ(ui_->choiceCalls().size(), 2u);
    const std::vector<std::string> names = shownNames(*w.pane(1));
    ASSERT_EQ(names.size(), before + 2);
    EXPECT_EQ(names[before], "BARLEY");
    EXPECT_EQ(names[before + 1], "OATS");
    EXPECT_EQ(w.pane(1)->cell(static_cast<int>(before) + 1, 3), "      4.000");
    EXPECT_EQ(m.GAYMSTOK.size(), before + 2);
    EXPECT_EQ(m.GAYMSTOKVIEW.size(), before + 2);
    // The stored combination's matrix row grows by "0.0000" per new ingredient, so it gives them
    // no share. The group matrix and both stock lists grow to the same length.
    ASSERT_EQ(m.GAYMKMAT[0].size(), before + 2);
    EXPECT_EQ(m.GAYMKMAT[0][before], "0.0000");
    EXPECT_EQ(m.GAYMKMAT[0][before + 1], "0.0000");
    EXPECT_EQ(m.GAYMGMAT[0].size(), before + 2);
    EXPECT_TRUE(w.paneFlag("YMGDEG"));
}

// The picker reports 0, yet the pane must still show OATS: the rows follow what the model holds,
// not the returned value.
TEST_F(CompactAdditionsTest, RowsThePickerAppendedAreShownWhateverItReported) {
    compact::KY_COMPACT_WIN& w = openWindow();
    const std::size_t before = model().GAYM.size();
    pickerAdding({"OATS"}, 0);
    ui_->choose(0, 0);  // no group for OATS
    w.runPaneCommand(1, "YEMMADEKLE");
    ASSERT_EQ(static_cast<std::size_t>(w.pane(1)->rowCount()), before + 1);
    EXPECT_EQ(shownNames(*w.pane(1)).back(), "OATS");
    EXPECT_EQ(model().GAYMSTOKVIEW.size(), before + 1);
}

TEST_F(CompactAdditionsTest, ContentOfTheCurrentRowAndTypedPricesOnClose) {
    compact::KY_COMPACT_WIN& w = openWindow();
    panes::SectionPane& p = *w.pane(1);
    std::string shown;
    panes::IngredientCommands::setContentViewer([&](QWidget*, const std::string& name) { shown = name; });
    const int corn = recordOf(p, "CORN");
    p.BROWSER()->gotoRecord(corn);
    w.runPaneCommand(1, "YMBMMUHTGOR");
    EXPECT_EQ(shown, "CORN");

    // The save entry stays disabled until a price is typed. "12,5" with a decimal comma is stored
    // as "12.500".
    QAction* save = p.contextMenu()->action(29062);
    ASSERT_NE(save, nullptr);
    EXPECT_FALSE(save->isEnabled());
    type(p, corn, "YMPRICE", "12,5");
    EXPECT_EQ(p.cell(corn, 3), "     12.500");
    EXPECT_TRUE(save->isEnabled());

    // Closing offers the typed price once; No keeps the reference as it was.
    model().GLRMSOURCE = true;
    ui_->clear();
    ui_->answer(ui::Answer::No);
    w.runCommand("CLOSE");
    gridtest::settle();
    ASSERT_EQ(ui_->messages().size(), 1u);
    EXPECT_EQ(ui_->messages()[0].text, "Feed ingredient prices have changed!\n\nSave to base matrix?");
    EXPECT_EQ(window(), nullptr);
    // CORN's position in GAYMNAMES indexes GAYM, which relies on the two lists running in
    // parallel. Answering No leaves the reference alone, but the row keeps the typed price.
    EXPECT_EQ(model().GAYM[static_cast<std::size_t>(std::find(model().GAYMNAMES.get().begin(),
                                                              model().GAYMNAMES.get().end(), "CORN") -
                                                    model().GAYMNAMES.get().begin())]
                  .cell(3),
              "     12.500");
}

}  // namespace
}  // namespace tarvo::compacttest
