/*
 * Tests the nutrient picker over the nutrient definitions. Its grid lists the definitions that
 * have an abbreviation, and Space or CHKSELECT checks rows. PBEKLE adds the checked rows to the
 * problem's nutrient list and reports this in NRESULT. The close box asks first, but only while
 * some row is checked.
 */
#include "dialogs/nutrient_picker.h"

#include <gtest/gtest.h>

#include "gui_grid/grid_helpers.h"
#include "reference_data.h"

using namespace tarvo;
using pickertest::ReferenceFolder;

namespace {

class NutrientPickerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ref_.referenceMatrix();
        ref_.nutrientDefinitions();
    }
    static std::vector<std::string> listed(BBESMADEKLE_DLG& d) {
        std::vector<std::string> out;
        for (int rec : d.BROWSER->server()->order()) out.push_back(d.BROWSER->server()->get(rec, "BMNAME"));
        return out;
    }
    ReferenceFolder ref_;
};

TEST_F(NutrientPickerTest, ListsDefinitionsWithAnAbbreviationAndAddsTheChecked) {
    BBESMADEKLE_DLG d(nullptr);
    d.show();
    gridtest::settle();
    // The definitions are 1, 2, 3 (empty) and 7. Dropping the empty one makes CP grid record 3,
    // and its NUM shows 7.
    EXPECT_EQ(listed(d), (std::vector<std::string>{"WEIGHT", "DM", "CP"}));
    EXPECT_EQ(d.BROWSER->server()->get(3, "NUM"), "  7");
    // A check by Space counts like a click.
    d.BROWSER->gotoRecord(3);
    gridtest::key(d.BROWSER, Qt::Key_Space, " ");
    EXPECT_TRUE(d.checkChanged());
    EXPECT_TRUE(d.ANYCHCKED());
    d.PBEKLE();
    EXPECT_EQ(d.NRESULT, 1u);
    // The list holds WEIGHT and DM before the checked CP, and CP keeps its definition code 7.
    EXPECT_EQ(model().GABMNAMES.get(), (std::vector<std::string>{"WEIGHT", "DM", "CP"}));
    EXPECT_EQ(model().GABM[2].code, 7);
    EXPECT_FALSE(tableServers().GORMSERVER);
}

TEST_F(NutrientPickerTest, SelectAllAddsOnlyWhatIsNewAndStillCounts) {
    {
        BBESMADEKLE_DLG d(nullptr);
        d.BROWSER->gotoRecord(3);
        d.CHKSELECT();
        d.PBEKLE();
    }
    BBESMADEKLE_DLG d(nullptr);
    d.PBHSEC();
    d.PBEKLE();
    // Select All adds nothing new here, yet NRESULT still reports 1.
    EXPECT_EQ(d.NRESULT, 1u);
    EXPECT_EQ(model().GABMNAMES.get(), (std::vector<std::string>{"WEIGHT", "DM", "CP"}));
}

TEST_F(NutrientPickerTest, LeavingAsksOnlyWhileRowsAreChecked) {
    struct Case {
        const char* why;
        int toggles;  // Space presses on record 3
        std::vector<ui::Answer> answers;
        unsigned nresult;
    };
    const Case cases[] = {
        {"Yes adds as Add does", 1, {ui::Answer::Yes}, 1},
        {"No leaves the problem", 1, {ui::Answer::No}, 0},
        {"checked and unchecked again: no question", 2, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        resetProblemModel();
        ref_.ui->clear();
        for (auto a : c.answers) ref_.ui->answer(a);
        BBESMADEKLE_DLG d(nullptr);
        d.show();
        d.BROWSER->gotoRecord(3);
        // Two toggles leave record 3 unchecked, so the close asks nothing.
        for (int i = 0; i < c.toggles; ++i) d.CHKSELECT();
        d.close();
        EXPECT_EQ(d.NRESULT, c.nresult);
        // An add leaves three names, WEIGHT, DM and CP; otherwise the list stays empty.
        EXPECT_EQ(model().GABMNAMES.size(), c.nresult ? 3u : 0u);
        EXPECT_TRUE(ref_.ui->scriptDone());
        EXPECT_EQ(ref_.ui->messages().size(), c.answers.size());
    }
}

}  // namespace
