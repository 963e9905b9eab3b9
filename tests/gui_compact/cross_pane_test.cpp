// The panes' own row commands in the compact window and what they do to
// the other panes: a nutrient delete takes its ratios out of the ratio
// pane, an ingredient delete its combinations out of the combination pane
// (also one defined there and not written back yet); a ratio added in this
// window's words.
#include "compact_fixture.h"
#include "panes/ingredient_commands.h"
#include "panes/member_flow.h"
#include "panes/nutrient_commands.h"
#include "panes/ratio_flow.h"

namespace tarvo::compacttest {
namespace {

class CompactCrossPaneTest : public CompactTest {
protected:
    void TearDown() override {
        panes::setMemberDialog(members::Kind::Combinations, nullptr);
        panes::NutrientCommands::setContributionViewer(nullptr);
        CompactTest::TearDown();
    }
    // Runs a pane's context-menu item the way the menu does.
    static void menuItem(panes::SectionPane& p, int rec, const char* method) {
        p.BROWSER()->gotoRecord(rec);
        p.BROWSER()->setFocus();
        gridtest::settle();
        for (QAction* a : p.contextMenu()->actions())
            if (a->objectName() == method) {
                a->trigger();
                gridtest::settle();
                return;
            }
        ADD_FAILURE() << "no item " << method;
    }
};

TEST_F(CompactCrossPaneTest, ANutrientDeleteTakesItsRatiosOutOfTheRatioPane) {
    compact::KY_COMPACT_WIN& w = openWindow();
    ASSERT_EQ(w.pane(4)->rowCount(), 1);  // CALCIUM / APHOSPOR
    const std::size_t nutrients = model().GABM.size();
    ui_->answer(ui::Answer::Yes);
    menuItem(*w.pane(2), recordOf(*w.pane(2), "CALCIUM"), "PBSIL");
    ASSERT_FALSE(ui_->messages().empty());
    EXPECT_EQ(ui_->messages().front().text, "The selected food item is being deleted!");
    EXPECT_EQ(model().GABM.size(), nutrients - 1);
    EXPECT_EQ(w.pane(4)->rowCount(), 0);
    EXPECT_TRUE(model().GABMO.empty());
    EXPECT_TRUE(model().GLBMOCHANGED);
    EXPECT_EQ(recordOf(*w.pane(2), "CALCIUM"), 0);
}

TEST_F(CompactCrossPaneTest, ReservedNutrientsAndContributions) {
    compact::KY_COMPACT_WIN& w = openWindow();
    panes::SectionPane& p = *w.pane(2);
    std::vector<std::string> asked;
    panes::NutrientCommands::setContributionViewer(
        [&](QWidget*, const std::vector<std::string>& argument) { asked.push_back(argument.front()); });
    struct Case {
        const char* nutrient;
        const char* method;
        bool solved;
        const char* said;  // nothing: the dialog opened
    } cases[] = {
        {"DM", "PBSIL", false, "DM is reserved variable. Don't try to delete!"},
        {"WEIGHT", "PBSIL", false, "WEIGHT is reserved variable. Don't try to delete!"},
        {"CP", "HYMADKATILIYOR", false, "No solution yet!"},
        {"DM", "HYMADKATILIYOR", true, "DM is not a solution limitation!"},
        {"CP", "HYMADKATILIYOR", true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.nutrient) + " " + c.method);
        if (c.solved && model().GNSOLCOUNT == 0) w.runCommand("PBCOZUM");
        ui_->clear();
        asked.clear();
        const std::size_t rows = model().GABM.size();
        menuItem(p, recordOf(p, c.nutrient), c.method);
        if (c.said) {
            ASSERT_EQ(ui_->messages().size(), 1u);
            EXPECT_EQ(ui_->messages()[0].text, c.said);
            EXPECT_TRUE(asked.empty());
        } else {
            EXPECT_TRUE(ui_->messages().empty());
            EXPECT_EQ(asked, std::vector<std::string>{c.nutrient});
        }
        EXPECT_EQ(model().GABM.size(), rows);
    }
}

TEST_F(CompactCrossPaneTest, AnIngredientDeleteTakesItsCombinationsAlsoOneNotWrittenBack) {
    ASSERT_TRUE(shell::DOOPENFILE(*shell_, data_.problem("BROILER_STARTER.VQD"), "E"));
    addCombination("GRAIN PAIR", "CORN", "WHEAT");
    shell_->action("KMPKTPENCERE")->trigger();
    gridtest::settle();
    compact::KY_COMPACT_WIN& w = *window();
    // A second combination with CORN, defined in the pane and not yet
    // written back.
    panes::setMemberDialog(members::Kind::Combinations, [](QWidget*, const panes::MemberToEdit&) {
        panes::MemberAnswer a;
        a.RESULT = 1;
        a.name = "CORN OIL";
        a.pair = {{"1", "CORN", "1"}, {"9", "SOYBEAN OIL", "4"}};
        return a;
    });
    menuItem(*w.pane(5), 1, "PBEKLE");
    ASSERT_EQ(w.pane(5)->rowCount(), 2);
    ASSERT_TRUE(w.paneFlag("YMKGDEG"));
    ASSERT_EQ(model().GAYMK.size(), 1u);

    ui_->clear();
    ui_->answer(ui::Answer::Yes);  // the feed item
    ui_->answer(ui::Answer::Yes);  // and its combinations
    menuItem(*w.pane(1), recordOf(*w.pane(1), "CORN"), "PBSIL");
    ASSERT_EQ(ui_->messages().size(), 2u);
    EXPECT_EQ(ui_->messages()[0].text, "Selected feed item is deleted!");
    EXPECT_NE(ui_->messages()[1].text.find("CORN OIL"), std::string::npos);
    EXPECT_EQ(recordOf(*w.pane(1), "CORN"), 0);
    EXPECT_EQ(w.pane(5)->rowCount(), 0);
    EXPECT_TRUE(model().GAYMK.empty());
    EXPECT_TRUE(model().GAYMKNAMES.empty());
    EXPECT_TRUE(model().GAYMKMAT.empty());
}


// The ratio pane's add in this window's words: the two lists asked by
// their captions, DM offered, a pair already there refused.
TEST_F(CompactCrossPaneTest, RatiosAddedFromThePaneMenu) {
    compact::KY_COMPACT_WIN& w = openWindow();
    std::vector<std::string> captions;
    bool dmOffered = false;
    std::vector<std::string> picks;
    panes::setRatioChooser([&](QWidget*, const std::string& caption, const std::vector<std::string>& names) -> unsigned {
        captions.push_back(caption);
        if (std::find(names.begin(), names.end(), "DM") != names.end()) dmOffered = true;
        const std::string want = picks[captions.size() - 1];
        for (std::size_t i = 0; i < names.size(); ++i)
            if (trimBlanks(names[i]) == want) return static_cast<unsigned>(i + 1);
        return 0;
    });
    picks = {"LYSINE", "METHIONINE", "CALCIUM", "APHOSPOR"};
    menuItem(*w.pane(4), 1, "PBEKLE");
    ASSERT_EQ(w.pane(4)->rowCount(), 2);
    EXPECT_EQ(trimBlanks(w.pane(4)->cell(2, 2)), "LYSINE");
    EXPECT_EQ(trimBlanks(w.pane(4)->cell(2, 3)), "METHIONINE");
    EXPECT_EQ(w.pane(4)->rows()[1].code, 2);
    EXPECT_EQ(captions, (std::vector<std::string>{"Numerator", "Denominator"}));
    EXPECT_TRUE(dmOffered);

    ui_->clear();
    menuItem(*w.pane(4), 1, "PBEKLE");
    EXPECT_EQ(w.pane(4)->rowCount(), 2);
    ASSERT_EQ(ui_->messages().size(), 1u);
    EXPECT_EQ(ui_->messages()[0].text, "The entered NR still exists...");
    panes::setRatioChooser(nullptr);

    // The new ratio reaches GABMO with the next write-back.
    w.SONKONT2();
    ASSERT_EQ(model().GABMO.size(), 2u);
    EXPECT_EQ(model().GABMO[1].cellCount(), kBmoCells);
    EXPECT_TRUE(model().GLBMOCHANGED);
}

}  // namespace
}  // namespace tarvo::compacttest
