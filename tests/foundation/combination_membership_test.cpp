// Which combinations an ingredient delete takes along: a cell is a member
// by its value, so blank or zero cells of older files never are.
#include <gtest/gtest.h>

#include "foundation/problem_model.h"
#include "support/scripted_ui.h"

using namespace tarvo;

namespace {

// Each test starts and ends on a reset model, since the helper below only appends and leftovers
// would change the counts checked.
class CombinationMembershipTest : public ::testing::Test {
protected:
    void SetUp() override { resetProblemModel(); }
    void TearDown() override { resetProblemModel(); }

    // Three ingredients; one combination per row of cells.
    static void combinations(const std::vector<TextRow>& cells) {
        ProblemModel& m = model();
        // Three ingredients, I1 to I3, so each cell row has one cell per ingredient in this order.
        for (int j = 1; j <= 3; ++j) m.GAYMNAMES.make().push_back("I" + std::to_string(j));
        int k = 0;
        for (const TextRow& row : cells) {
            const std::string name = "K" + std::to_string(++k);
            // Record, name and cell row are pushed in step, so index 0 of GAYMK, GAYMKNAMES and
            // GAYMKMAT all describe K1; the record carries the name in cell 2, padded with three
            // blanks.
            ModelRow r(kYmkCells);
            r.cell(2) = name + "   ";
            m.GAYMK.make().push_back(r);
            m.GAYMKNAMES.make().push_back(name);
            m.GAYMKMAT.make().push_back(row);
        }
    }
};

TEST_F(CombinationMembershipTest, ACellIsAMemberByItsValue) {
    const struct {
        const char* cell;
        bool member;
    } cases[] = {{"0.0000", false}, {"           ", false}, {"", false}, {"0", false}, {"   0.000", false},
                 {"-70.000", true}, {"30.000", true},      {"1.0000", true}, {"0.5", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cell);
        // Reset per case: combinations() appends, so otherwise earlier cases would be counted too.
        resetProblemModel();
        combinations({{"1.0000", c.cell, "2.0000"}});
        // The tested value sits in ingredient 2's cell, so exactly one combination or none is
        // found.
        const auto found = combinationsWith(2);
        EXPECT_EQ(found.size(), c.member ? 1u : 0u);
    }
}

TEST_F(CombinationMembershipTest, AnOlderFilesBlankCellDeletesNoUnrelatedCombination) {
    test::ScopedScriptedUi ui;
    // K1 holds ingredient 1, while K2 leaves its cell blank and K3 writes a bare 0, so deleting
    // ingredient 1 with a Yes must take K1 alone and record it as index 1 with its name.
    combinations({{"-30.000", "70.000", "           "}, {"           ", "-1.0000", "2.0000"}, {"0", "0", "0"}});
    ui->answer(ui::Answer::Yes);
    EXPECT_TRUE(KDATADUZENLE(nullptr, 1));
    ASSERT_EQ(ui->messages().size(), 1u);
    EXPECT_NE(ui->messages()[0].text.find(";\r\nK1\r\nCombination will"), std::string::npos) << ui->messages()[0].text;
    EXPECT_EQ(model().GAYMKNAMES.get(), std::vector<std::string>({"K2", "K3"}));
    EXPECT_EQ(model().GAYMKMAT.size(), 2u);
    const std::vector<std::pair<int, std::string>> deleted = {{1, "K1"}};
    EXPECT_EQ(model().GAYMKDELETED, deleted);
}

TEST_F(CombinationMembershipTest, TheStepsAskFirstAndRemoveOnlyWhenTold) {
    test::ScopedScriptedUi ui;
    combinations({{"-30.000", "70.000", "0.0000"}, {"0.0000", "-1.0000", "2.0000"}});
    const auto affected = combinationsWith(2);
    ASSERT_EQ(affected.size(), 2u);
    ui->answer(ui::Answer::No);
    EXPECT_FALSE(askDeleteWithCombinations(nullptr, affected));
    EXPECT_EQ(model().GAYMKNAMES.size(), 2u);  // asking alone changes nothing
    // deleteCombinations acts without asking: it empties all three parallel lists and sets
    // GLYMKCHANGED.
    deleteCombinations(affected);
    EXPECT_TRUE(model().GAYMKNAMES.get().empty());
    EXPECT_TRUE(model().GAYMK.get().empty());
    EXPECT_TRUE(model().GAYMKMAT.empty());
    EXPECT_TRUE(model().GLYMKCHANGED);
    // No combination holds the ingredient: no question at all.
    EXPECT_TRUE(askDeleteWithCombinations(nullptr, {}));
    EXPECT_EQ(ui->messages().size(), 1u);
}

}  // namespace
