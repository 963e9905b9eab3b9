// The road in "Feed Ing. + Nutrient Req." on a shipped example: add an
// ingredient from the reference matrix, price and limit it, solve, close and
// keep the price in the reference matrix; and a problem deleted down to one
// ingredient that can no longer be solved.
#include <QToolButton>
#include <fstream>
#include <sstream>

#include "foundation/picker_adds.h"
#include "foundation/reference_lists.h"
#include "gui_twopane/twopane_fixture.h"
#include "panes/ingredient_commands.h"
#include "panes/nutrient_commands.h"
#include "support/child_process.h"
#include "panes/two_pane_menu.h"

namespace tarvo::twopanetest {
namespace {

// TearDown clears the static ingredient picker before the base teardown. The first test sets it to
// a lambda that holds a local `added` by reference, which would dangle if a later test reached it.
class RowsRoadTest : public TwoPaneTest {
protected:
    void TearDown() override {
        panes::IngredientCommands::setIngredientPicker(nullptr);
        TwoPaneTest::TearDown();
    }
    // name|FIATI of every reference record, read by another program's reader.
    std::string dumpPrices() {
        // The script is rewritten on each call and reads KRVREFMAT.DBF raw. It prints one
        // "name|price" line per record with the name stripped and the price left padded, so two
        // dumps can be compared line by line. `code` starts at -1, so the check fails unless
        // runCapture stores 0.
        const paths::Path script = data_.folders().path("prices.py");
        std::ofstream(script.fs()) << "import sys, dbfread\n"
                                 "for r in dbfread.DBF(sys.argv[1], raw=True):\n"
                                 "    print(r['YM_ADI'].decode('cp1254').strip() + '|' + "
                                 "r['FIATI'].decode('cp1254'))\n";
        int code = -1;
        const std::string out =
            test::runCapture({TARVO_PYTHON, script.native(), (data_.sysData() / "KRVREFMAT.DBF").native()}, &code);
        EXPECT_EQ(code, 0) << out;
        return out;
    }
    static void at(panes::SectionPane& p, int rec, const char* field) {
        // Records count from 1 here: the tests use record 1 for the first row and the row count
        // for the last.
        p.BROWSER()->gotoRecord(rec);
        p.BROWSER()->setCurrentColumn(p.BROWSER()->columnPos(field));
    }
};

// The add dialog's work: the first reference ingredient the problem lacks.
unsigned addFirstMissingIngredient(std::string* added) {
    // Returns 0 with nothing added if either the reference table or the nutrient description table
    // fails to open.
    if (!RMDATAFOPEN() || !BMDATAFOPEN()) return 0;
    dbf::Table& rm = *tableServers().GORMSERVER;
    const NutrientDefinitions definitions = readNutrientDefinitions(*tableServers().GOBMDESCSERVER);
    const auto& names = model().GAYMNAMES.get();
    std::uint32_t rec = 0;
    // Stops at the first reference record whose trimmed name is not among the problem's
    // ingredients. If every name is present, rec stays 0 and `added` stays empty, which the
    // calling test asserts against.
    for (rm.goTop(); !rm.eof() && rec == 0; rm.skip())
        if (std::find(names.begin(), names.end(), trimBlanks(rm.get("YM_ADI"))) == names.end()) {
            rec = rm.recNo();
            *added = trimBlanks(rm.get("YM_ADI"));
        }
    const AddResult r = AMAT_YMEKLE_KY(nullptr, rm, {rec}, definitions);
    // Both servers are closed and reset whatever the add returned, so no handle on the reference
    // table stays open. A second holder of that table makes a later save fail, as the second test
    // shows.
    for (auto* slot : {&tableServers().GORMSERVER, &tableServers().GOBMDESCSERVER}) {
        if (*slot) (*slot)->close();
        slot->reset();
    }
    // Returns 1 only when the add reports done.
    return r.done() ? 1 : 0;
}

TEST_F(RowsRoadTest, AddPriceLimitSolveCloseAndKeepThePrice) {
    twopane::TwoPaneWindow& w = openWindow();
    ProblemModel& m = model();
    panes::SectionPane& ing = *w.firstPane();
    ASSERT_NE(w.ingredientCommands(), nullptr);
    std::string added;
    panes::IngredientCommands::setIngredientPicker([&added](QWidget*) { return addFirstMissingIngredient(&added); });
    // The prices are taken before any change, so the diff after closing isolates what this test
    // wrote.
    const std::string pricesBefore = dumpPrices();

    // Added from the context menu: last, in stock, a cell in every matrix row.
    const int before = ing.rowCount();
    ui_->choose(0, 0);  // no group for it
    ing.contextMenu()->action(29057)->trigger();
    gridtest::settle();
    ASSERT_FALSE(added.empty());
    // The new ingredient is appended, so its record number equals the new row count.
    const int rec = ing.rowCount();
    ASSERT_EQ(rec, before + 1);
    EXPECT_EQ(trimBlanks(ing.server()->get(rec, "YMNAME")), added);
    EXPECT_TRUE(m.GAYMSTOKVIEW.get().back());
    // Each row of the content, group and combination matrices must have gained one cell, so every
    // row length equals the ingredient count.
    for (const TextRow& row : m.GAAMAT.get()) EXPECT_EQ(row.size(), static_cast<std::size_t>(rec));
    for (const TextRow& row : m.GAYMGMAT.get()) EXPECT_EQ(row.size(), static_cast<std::size_t>(rec));
    for (const TextRow& row : m.GAYMKMAT.get()) EXPECT_EQ(row.size(), static_cast<std::size_t>(rec));
    // The example has groups: the new ingredient is asked its group.
    ASSERT_EQ(ui_->choiceCalls().size(), 1u);
    EXPECT_EQ(ui_->choiceCalls()[0].kind, "group");
    EXPECT_EQ(ui_->choiceCalls()[0].name, added);
    const auto& groups = ui_->choiceCalls()[0].items;
    EXPECT_NE(std::find_if(groups.begin(), groups.end(), [](const std::string& g) { return trimBlanks(g) == "GRAINS"; }),
              groups.end());

    // A typed price is kept at 3 decimals and may be saved.
    QAction* save = ing.contextMenu()->action(29062);
    EXPECT_FALSE(save->isEnabled());
    // A comma decimal is accepted and stored as an 11-character right-aligned text at 3 decimals:
    // "12,5" becomes 5 blanks plus "12.500". The save action turns on only after the price is
    // typed.
    type(ing, rec, "YMPRICE", "12,5");
    EXPECT_EQ(ing.server()->get(rec, "YMPRICE"), "     12.500");
    EXPECT_TRUE(save->isEnabled());
    type(ing, rec, "YMLLIMIT", "5");
    EXPECT_EQ(ing.server()->get(rec, "YMLLIMIT"), "      5.000");

    QTest::mouseClick(w.strip()->PBDURUM(), Qt::LeftButton);
    gridtest::settle();
    EXPECT_EQ(w.stateText(), panes::kSolutionOptimum) << status();
    EXPECT_EQ(gui::fromQ(field("SLE_COZUM_MAL")), numberText(m.GFCOST, 3));
    // The row is found again by name after the solve instead of reusing `rec`, so the check does
    // not assume the row kept its place.
    const int now = recordOf(ing, added);
    ASSERT_GT(now, 0);
    // The lower limit of 5 must hold in the solution, with 1e-9 of slack for rounding.
    EXPECT_GE(numberTextValue(ing.server()->get(now, "YMACOZUM")), 5.0 - 1e-9);

    // Exactly one Yes is scripted for the close. scriptDone then confirms it was used and that
    // nothing else was asked.
    ui_->answer(ui::Answer::Yes);  // "Save to base matrix?"
    w.windowMenu()->action(panes::kCloseItem)->trigger();
    gridtest::settle();
    EXPECT_EQ(window(), nullptr);
    EXPECT_TRUE(ui_->scriptDone());

    // Only the added ingredient's reference price changed.
    const std::string pricesAfter = dumpPrices();
    std::istringstream a(pricesBefore), b(pricesAfter);
    std::string la, lb;
    int changed = 0;
    // Matches the two dumps line by line in record order, stopping at the shorter one. Exactly one
    // line may differ, and it must be the added ingredient at the typed price.
    while (std::getline(a, la) && std::getline(b, lb)) {
        if (la == lb) continue;
        ++changed;
        EXPECT_EQ(lb, added + "|     12.500");
    }
    EXPECT_EQ(changed, 1);
    const auto& names = m.GAYMNAMES.get();
    // `at` is the added ingredient's index in the name list. In its model row, cell 3 holds the
    // price and cell 5 the lower limit.
    const auto at = static_cast<std::size_t>(std::find(names.begin(), names.end(), added) - names.begin());
    ASSERT_LT(at, m.GAYM.size());
    EXPECT_EQ(m.GAYM[at].cell(3), "     12.500");
    EXPECT_EQ(m.GAYM[at].cell(5), "      5.000");
    EXPECT_TRUE(m.GLYMCHANGED);
    EXPECT_TRUE(m.GLSTOKCHANGED);
}

TEST_F(RowsRoadTest, APriceSaveThatFailsStaysPending) {
    twopane::TwoPaneWindow& w = openWindow();
    panes::SectionPane& ing = *w.firstPane();
    // The first row's name, to find its line in the dump after a successful save.
    const std::string name = trimBlanks(ing.server()->get(1, "YMNAME"));
    type(ing, 1, "YMPRICE", "987");
    QAction* save = ing.contextMenu()->action(29062);
    ASSERT_TRUE(save->isEnabled());
    const paths::Path file = data_.sysData() / "KRVREFMAT.DBF";
    const std::string bytes = test::readFile(file);

    // A second shared open of the reference table makes the save fail. The file bytes must be
    // unchanged and the save must stay enabled, so the price is still pending.
    dbf::Table other;  // another program holds the table
    ASSERT_TRUE(other.open(file, dbf::Share::Shared));
    ui_->answer(ui::Answer::Yes);
    save->trigger();
    other.close();
    EXPECT_EQ(test::readFile(file), bytes);
    ASSERT_EQ(ui_->messages().size(), 2u);
    // rfind at position 0 tests that the second message starts with this prefix.
    EXPECT_EQ(ui_->messages()[1].text.rfind("Could not open the database file KRVREFMAT.DBF! : ", 0), 0u);
    EXPECT_TRUE(save->isEnabled());

    // With the other handle closed, the same save succeeds, turns the action off and writes 987
    // padded to 3 decimals.
    ui_->answer(ui::Answer::Yes);
    save->trigger();
    EXPECT_FALSE(save->isEnabled());
    EXPECT_NE(dumpPrices().find(name + "|    987.000\n"), std::string::npos);
    // Nothing pending any more: closing asks nothing.
    w.windowMenu()->action(panes::kCloseItem)->trigger();
    gridtest::settle();
    EXPECT_TRUE(ui_->scriptDone());
    EXPECT_EQ(ui_->messages().size(), 3u);
}

TEST_F(RowsRoadTest, DownToOneIngredientTheSolveIsRefused) {
    twopane::TwoPaneWindow& w = openWindow();
    panes::SectionPane& ing = *w.firstPane();
    ProblemModel& m = model();
    // Deletes record 1 repeatedly until one row remains.
    while (ing.rowCount() > 1) {
        at(ing, 1, "YMPRICE");
        const std::string name = trimBlanks(ing.server()->get(1, "YMNAME"));
        const auto& names = m.GAYMNAMES.get();
        // n is the ingredient's 1-based position in the name list. If any combination uses it, a
        // second Yes is scripted for the extra question the delete asks.
        const int n = static_cast<int>(std::find(names.begin(), names.end(), name) - names.begin()) + 1;
        ui_->answer(ui::Answer::Yes);
        if (!combinationsWith(n).empty()) ui_->answer(ui::Answer::Yes);
        w.runCommand("PBSIL");
        // Checked on each pass, so each delete asks exactly the scripted questions. The name shows
        // which ingredient failed.
        ASSERT_TRUE(ui_->scriptDone()) << name;
    }
    EXPECT_EQ(m.GAYM.size(), 1u);
    EXPECT_FALSE(m.GLDATAREADY);
    EXPECT_FALSE(w.paneFlag("YMGDEG"));  // written back at once
    // With one ingredient the data is no longer ready, so the solve is refused and no solution
    // state is shown.
    w.runCommand("PBCOZUM");
    EXPECT_EQ(status(), "There is not enough data input for the solution...");
    EXPECT_EQ(w.stateText(), panes::kNoSolutionMade);

    // The nutrient pane's menu reaches its commands too.
    w.secondPane()->BROWSER()->setFocus();
    gridtest::settle();
    ui_->clear();
    w.secondPane()->contextMenu()->action(29256)->trigger();
    ASSERT_EQ(ui_->messages().size(), 1u);
    EXPECT_EQ(ui_->messages()[0].text, "No solution yet!");
}

}  // namespace
}  // namespace tarvo::twopanetest
