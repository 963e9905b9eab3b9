// The ratio commands as both ratio windows run them: the choice lists,
// the new row, the duplicate test, deleting with renumbering, typed limits,
// and (two-pane) the ratios a deleted nutrient takes along.
#include "gui_ratios/ratio_fixture.h"

#include "panes/pane_host.h"
#include "support/number_fields.h"

namespace tarvo::ratiotest {
namespace {

const std::vector<std::string> kOffered{"DM", "P", "CA", "C", "AP", "ME"};

TEST_P(RatioWindowTest, AddOffersTheNutrientsAndAppendsTheChosenPair) {
    load({ratio(1, "CA", "P")});
    open();
    const std::string stateBefore = host().stateText();
    chooser_.pick({"P", "DM"});
    run("PBEKLE");
    ASSERT_EQ(chooser_.calls.size(), 2u);
    EXPECT_EQ(chooser_.calls[0].caption, texts().numeratorCaption);
    EXPECT_EQ(chooser_.calls[0].names, kOffered);  // WEIGHT never offered
    EXPECT_EQ(chooser_.calls[1].caption, texts().denominatorCaption);
    EXPECT_EQ(chooser_.calls[1].names, (std::vector<std::string>{"DM", "CA", "C", "AP", "ME"}));

    ASSERT_EQ(server().recCount(), 2);
    EXPECT_EQ(server().get(2, 1), "  2");
    EXPECT_EQ(server().get(2, 2), "P              ");
    EXPECT_EQ(server().get(2, 3), "DM             ");
    for (int cell = 4; cell <= kBmoCells; ++cell) EXPECT_TRUE(isBlankNumberText(server().get(2, cell))) << cell;
    EXPECT_EQ(grid().currentRecNo(), 2);
    EXPECT_TRUE(pane().GIRDEG());
    EXPECT_EQ(host().stateText(), stateBefore);  // adding keeps the solution state
    EXPECT_TRUE(ui_->messages().empty());
    EXPECT_EQ(model().GABMO.size(), 1u);  // the model follows at the write-back

    dynamic_cast<DataWindow*>(&host())->SONKONT2();
    ASSERT_EQ(model().GABMO.size(), 2u);
    EXPECT_EQ(model().GABMO[1].code, 2);
    EXPECT_TRUE(model().GLBMOCHANGED);
}

TEST_P(RatioWindowTest, CancelledOrEmptyChoicesAddNothing) {
    struct Case {
        const char* what;
        std::vector<std::string> more;
        std::vector<const char*> picks;
        std::size_t lists;  // choice lists shown
    };
    const Case cases[] = {
        {"numerator cancelled", {"P", "CA"}, {""}, 1},
        {"denominator cancelled", {"P", "CA"}, {"P", ""}, 2},
        // DM is the only other nutrient: once chosen, nothing is left to divide by.
        {"one nutrient beside WEIGHT", {}, {"DM"}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        load({}, c.more);
        open();
        chooser_.calls.clear();
        chooser_.picks.clear();
        for (const char* p : c.picks) chooser_.picks.emplace_back(p);
        run("PBEKLE");
        EXPECT_EQ(chooser_.calls.size(), c.lists);
        EXPECT_EQ(server().recCount(), 0);
        EXPECT_FALSE(pane().GIRDEG());
        EXPECT_TRUE(ui_->messages().empty());
        entry_.reset();
        twoPane_.reset();
    }
}

TEST_P(RatioWindowTest, ARatioIsItsPairOfNames) {
    // A row read from a file may hold its names in any case.
    load({ratio(1, "P", "DM"), ratio(2, "ca", "P")});
    open();
    struct Case {
        const char* numerator;
        const char* denominator;
        bool added;
    };
    const Case cases[] = {
        {"P", "DM", false},   // exists
        {"DM", "P", true},    // the reverse is another ratio
        {"CA", "P", false},   // exists in lower case
        {"C", "AP", true},    // joined it reads CAP as CA/P does, yet it is another pair
        {"DM", "P", false},   // just added
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.numerator) + "/" + c.denominator);
        ui_->clear();
        const int before = server().recCount();
        chooser_.pick({c.numerator, c.denominator});
        run("PBEKLE");
        EXPECT_EQ(server().recCount(), before + (c.added ? 1 : 0));
        if (c.added) {
            EXPECT_TRUE(ui_->messages().empty());
        } else {
            ASSERT_EQ(ui_->messages().size(), 1u);
            EXPECT_EQ(ui_->messages()[0].caption, "Warning...");
            EXPECT_EQ(ui_->messages()[0].text, texts().duplicateText);
        }
    }
    EXPECT_EQ(gridRatios(), (std::vector<std::string>{"1 P/DM", "2 ca/P", "3 DM/P", "4 C/AP"}));
}

TEST_P(RatioWindowTest, DeletingRenumbersTheRowsAfterIt) {
    loadFour();
    open();
    // No keeps everything.
    grid().gotoRecord(2);
    ui_->answer(ui::Answer::No);
    run("PBSIL");
    EXPECT_EQ(server().recCount(), 4);
    EXPECT_FALSE(pane().GIRDEG());
    ASSERT_EQ(ui_->messages().size(), 1u);
    EXPECT_EQ(ui_->messages()[0].text, texts().deleteQuestion);
    EXPECT_EQ(ui_->messages()[0].icon, ui::Icon::Question);

    grid().setCurrentColumn(grid().columnPos("BMOLLIMIT"));
    ui_->answer(ui::Answer::Yes);
    run("PBSIL");
    EXPECT_EQ(gridRatios(), (std::vector<std::string>{"1 P/DM", "2 ME/DM", "3 DM/ME"}));
    EXPECT_EQ(grid().currentRecNo(), 2);
    EXPECT_EQ(grid().currentColumn(), grid().columnPos("BMOLLIMIT"));
    EXPECT_TRUE(pane().GIRDEG());
    EXPECT_EQ(host().stateText(), panes::kNoSolutionMade);

    // The last row: the new last row is current, no code changes.
    grid().gotoRecord(3);
    ui_->answer(ui::Answer::Yes);
    run("PBSIL");
    EXPECT_EQ(gridRatios(), (std::vector<std::string>{"1 P/DM", "2 ME/DM"}));
    EXPECT_EQ(grid().currentRecNo(), 2);

    // A later add takes the next free code.
    chooser_.pick({"CA", "P"});
    run("PBEKLE");
    EXPECT_EQ(gridRatios().back(), "3 CA/P");
    EXPECT_TRUE(ui_->scriptDone());
}

// A ratio's cells keep four decimals: a number with more is refused whole
// with a word, one with four taken.
TEST_P(RatioWindowTest, CellsTakeANumberWholeOrRefuseItAtFourDecimals) {
    loadFour();
    open();
    for (const char* field : {"BMOFIX", "BMOLLIMIT", "BMOULIMIT"}) test::expectPaneCellTable(pane(), 1, field, 4);
}

TEST_P(RatioWindowTest, TypedValuesKeepFourDecimals) {
    loadFour();
    open();
    struct Case {
        const char* field;
        const char* typed;
        const char* stored;
    };
    const Case cases[] = {
        {"BMOLLIMIT", "0,1234", "     0.1234"},
        {"BMOLLIMIT", "0,12345", "     0.1234"},  // a decimal more: refused, not cut
        {"BMOULIMIT", "3", "     3.0000"},
        {"BMOFIX", "12,5", "    12.5000"},        // a fixed value empties both limits
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        type(1, c.field, c.typed);
        EXPECT_EQ(server().get(1, c.field), c.stored);
    }
    EXPECT_TRUE(isBlankNumberText(server().get(1, "BMOLLIMIT")));
    EXPECT_TRUE(isBlankNumberText(server().get(1, "BMOULIMIT")));
    EXPECT_TRUE(pane().GIRDEG());
    // The names and results are not the user's to type.
    for (const char* field : {"BMOKOD", "BMONAME1", "BMONAME2", "BMOACOZUM", "BMOCFARKI"})
        EXPECT_FALSE(grid().column(grid().columnPos(field))->editable) << field;
}

INSTANTIATE_TEST_SUITE_P(BothWindows, RatioWindowTest, ::testing::Values(Window::Entry, Window::TwoPane),
                         [](const auto& info) { return std::string(windowName(info.param)); });

// The nutrient pane above, having deleted a nutrient and its ratios in the
// model, names it to the host: the ratio pane drops the same rows.
using RatioHostLinkTest = RatioWindowTest;

TEST_P(RatioHostLinkTest, ADeletedNutrientTakesItsRatiosOutOfThePane) {
    load({ratio(1, "DM", "ME"), ratio(2, "P", "DM"), ratio(3, "ME", "DM"), ratio(4, "CA", "P"), ratio(5, "C", "AP")});
    open();
    grid().gotoRecord(5);
    const std::string stateBefore = host().stateText();
    host().DELBMO("NONE");
    EXPECT_EQ(server().recCount(), 5);
    EXPECT_FALSE(pane().GIRDEG());

    host().DELBMO("P");  // numerator of one, denominator of another
    EXPECT_EQ(gridRatios(), (std::vector<std::string>{"1 DM/ME", "2 ME/DM", "3 C/AP"}));
    EXPECT_TRUE(pane().GIRDEG());
    EXPECT_EQ(host().stateText(), stateBefore);
    EXPECT_TRUE(ui_->messages().empty());
    EXPECT_EQ(grid().currentRecNo(), 3);
}

INSTANTIATE_TEST_SUITE_P(TwoPane, RatioHostLinkTest, ::testing::Values(Window::TwoPane),
                         [](const auto& info) { return std::string(windowName(info.param)); });

}  // namespace
}  // namespace tarvo::ratiotest
