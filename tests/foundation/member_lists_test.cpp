// The three parallel lists of groups and combinations: a definition goes in
// at the rank of its row among the named rows, a delete takes out only what
// a named row had, MATDUZENLE cuts to one length, and the combinations an
// ingredient delete took are found by record and exact name.
#include <gtest/gtest.h>

#include "foundation/member_lists.h"
#include "foundation/problem_model.h"

namespace tarvo {
namespace {

using members::Kind;
using members::RowAt;

class MemberListsTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetProblemModel();
        model().GAYMNAMES.assign({"CORN", "BARLEY", "SOY", "WHEAT"});
    }
    void TearDown() override { resetProblemModel(); }
};

// Names of a grid: "" stands for a row without a name.
std::vector<std::string> grid(std::initializer_list<const char*> names) {
    std::vector<std::string> out;
    for (const char* n : names) out.emplace_back(n);
    return out;
}

TEST(MemberRanks, ARowsRankCountsOnlyTheNamedRowsBeforeIt) {
    const auto g = grid({"A   ", "", "B", "  ", "C"});
    struct Case {
        int recNo;
        int rank;
    };
    // Unnamed rows 2 and 4 answer the rank their name would take.
    const Case cases[] = {{1, 1}, {2, 2}, {3, 2}, {4, 3}, {5, 3}, {6, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.recNo);
        EXPECT_EQ(members::namedRank(g, c.recNo), c.rank);
    }
}

TEST_F(MemberListsTest, ANewGroupOnAReusedMiddleRowGoesInAtItsRank) {
    ProblemModel& m = model();
    m.GAYMGNAMES.assign({"A", "C"});
    m.GAYMGMAT.assign({{"1.0", "1.0", "0.0", "0.0"}, {"0.0", "0.0", "1.0", "1.0"}});
    // Grid A, (unnamed), C: the middle row is named B now.
    const int rank = members::namedRank(grid({"A", "", "C"}), 2);
    members::YGKAYDET(rank, {1, 3}, RowAt::Insert, "  B  ");
    EXPECT_EQ(m.GAYMGNAMES.get(), (std::vector<std::string>{"A", "B", "C"}));
    ASSERT_EQ(m.GAYMGMAT.size(), 3u);
    EXPECT_EQ(m.GAYMGMAT[1], (TextRow{"        1.0", "        0.0", "        1.0", "        0.0"}));
    EXPECT_EQ(m.GAYMGMAT[2][3], "1.0");  // C's row moved down whole
    EXPECT_TRUE(m.GLYMGMATCHANGED);
}

TEST_F(MemberListsTest, TheFirstGroupCreatesTheListsAndARedefinitionKeepsTheRowLength) {
    ProblemModel& m = model();
    ASSERT_FALSE(m.GAYMGMAT.present());
    members::YGKAYDET(1, {2, 4}, RowAt::Insert, "GRAINS");
    ASSERT_TRUE(m.GAYMGMAT.present());
    EXPECT_EQ(m.GAYMGNAMES.get(), std::vector<std::string>{"GRAINS"});
    EXPECT_EQ(m.GAYMGMAT[0], (TextRow{"        0.0", "        1.0", "        0.0", "        1.0"}));

    // A redefinition rewrites the whole row: BARLEY unticked, CORN ticked.
    members::YGKAYDET(1, {1, 4}, RowAt::Replace);
    EXPECT_EQ(m.GAYMGNAMES.size(), 1u);
    EXPECT_EQ(m.GAYMGMAT[0], (TextRow{"        1.0", "        0.0", "        0.0", "        1.0"}));

    // A named row whose matrix row is missing gets exactly one row.
    members::YGKAYDET(5, {1, 2}, RowAt::Replace);
    EXPECT_EQ(m.GAYMGMAT.size(), 2u);
}

TEST_F(MemberListsTest, ACombinationBindsTheTwoLevelsCrosswise) {
    ProblemModel& m = model();
    // BARLEY at 2 (member 1) and SOY at 3: -3 at BARLEY, 2 at SOY.
    members::YKKAYDET(1, "BARLEY   ", "SOY", "2", " 3", RowAt::Insert, "BS");
    ASSERT_EQ(m.GAYMKMAT.size(), 1u);
    EXPECT_EQ(m.GAYMKMAT[0], (TextRow{"0.0000", "-3", "2", "0.0000"}));
    EXPECT_EQ(m.GAYMKNAMES.get(), std::vector<std::string>{"BS"});
    EXPECT_TRUE(m.GLYMKMATCHANGED);
    // A name the problem does not hold sets no cell.
    EXPECT_EQ(members::combinationCells("OATS", "CORN", "1", "4"), (TextRow{"1", "0.0000", "0.0000", "0.0000"}));
}

TEST_F(MemberListsTest, DeletingANamedRowTakesItsNameAndMatrixRowAnUnnamedOneNothing) {
    struct Case {
        const char* what;
        std::vector<std::string> gridBefore;
        int recNo;
        std::vector<std::string> namesAfter;
        std::size_t matrixAfter;
        bool named;
    };
    const Case cases[] = {
        {"middle of three", grid({"A", "B", "C"}), 2, {"A", "C"}, 2, true},
        {"unnamed between", grid({"A", "", "B", "C"}), 2, {"A", "B", "C"}, 3, false},
        {"named after an unnamed", grid({"A", "", "B", "C"}), 3, {"A", "C"}, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ProblemModel& m = model();
        m.GAYMKNAMES.assign({"A", "B", "C"});
        m.GAYMKMAT.assign({{"-1"}, {"-2"}, {"-3"}});
        const auto gone = members::deleteDefinition(Kind::Combinations, c.gridBefore, c.recNo,
                                                    static_cast<int>(c.gridBefore.size()) - 1);
        EXPECT_EQ(gone.named, c.named);
        EXPECT_EQ(m.GAYMKNAMES.get(), c.namesAfter);
        EXPECT_EQ(m.GAYMKMAT.size(), c.matrixAfter);
        if (c.named) {
            EXPECT_EQ(m.GAYMKMAT[1][0], "-3");
        }
    }
}

TEST_F(MemberListsTest, TheLastDeleteDropsTheMatrix) {
    ProblemModel& m = model();
    m.GAYMGNAMES.assign({"A"});
    m.GAYMGMAT.assign({{"1.0", "1.0", "0.0", "0.0"}});
    const auto gone = members::deleteDefinition(Kind::Groups, grid({"A"}), 1, 0);
    EXPECT_TRUE(gone.matrixGone);
    EXPECT_FALSE(m.GAYMGMAT.present());
    EXPECT_TRUE(m.GAYMGNAMES.empty());
    EXPECT_EQ(members::renumberedCodes(2, 4), (std::vector<long>{2, 3, 4}));
}

TEST_F(MemberListsTest, MATDUZENLECutsEitherSectionToThePairedLength) {
    struct Case {
        Kind kind;
        std::size_t names, rows, kept;
        std::vector<std::string> dropped;
    };
    const Case cases[] = {
        {Kind::Groups, 3, 3, 3, {}},
        {Kind::Groups, 3, 2, 2, {"C"}},
        {Kind::Combinations, 1, 3, 1, {"B", "C"}},
        {Kind::Combinations, 2, 0, 0, {"A", "B"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.names) + " names, " + std::to_string(c.rows) + " rows");
        resetProblemModel();
        members::MemberLists l = members::listsOf(c.kind);
        const char* all[] = {"A", "B", "C"};
        std::vector<ModelRow> rows;
        std::vector<std::string> names;
        std::vector<TextRow> matrix;
        for (std::size_t i = 0; i < 3; ++i) {
            ModelRow r(kYmgCells);
            r.code = static_cast<long>(i + 1);
            r.cell(2) = std::string(all[i]) + "    ";
            rows.push_back(r);
        }
        for (std::size_t i = 0; i < c.names; ++i) names.emplace_back(all[i]);
        for (std::size_t i = 0; i < c.rows; ++i) matrix.push_back({"1.0", "0.0"});
        l.rows.assign(rows);
        l.names.assign(names);
        l.matrix.assign(matrix);
        EXPECT_EQ(members::MATDUZENLE(c.kind), c.dropped);
        EXPECT_EQ(l.names.size(), c.kept);
        EXPECT_EQ(l.matrix.size(), c.kept);
        EXPECT_EQ(l.rows.size(), c.kept);
        EXPECT_EQ(l.rowsChanged, c.names != c.rows);
    }
}

TEST(DeletedCombinations, ARecordIsChosenByItsNumberAndExactNameWhateverTheOrder) {
    const auto g = grid({"AB       ", "CD", "EF", "GH"});
    struct Case {
        const char* what;
        std::vector<std::pair<int, std::string>> deleted;
        std::vector<int> chosen;
    };
    const Case cases[] = {
        {"1 and 3", {{1, "AB"}, {3, "EF"}}, {1, 3}},
        {"3 and 1", {{3, "EF"}, {1, "AB"}}, {1, 3}},
        {"name moved", {{2, "EF"}, {4, "GH"}}, {4}},
        {"other case", {{2, "cd"}}, {}},
        {"beyond the grid", {{5, "AB"}, {0, "AB"}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(members::deletedCombinationRecords(g, c.deleted), c.chosen);
    }
}

}  // namespace
}  // namespace tarvo
