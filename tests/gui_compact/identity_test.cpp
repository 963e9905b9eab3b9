// Rows keep their own results: after a group, ratio or combination was
// deleted in its pane, the rows below it keep their own saved and previous
// cells through the write-back and the next solve.
#include "compact_fixture.h"

namespace tarvo::compacttest {
namespace {

// Fills all width-1 texts with blank numbers, then sets the name (cell 2, padded to nameWidth) and
// one saved cell. The name must be no longer than nameWidth, or the pad length underflows.
ModelRow namedRow(int width, long code, const std::string& name, int nameWidth, const std::string& saved,
                  int savedCell) {
    ModelRow r;
    r.code = code;
    r.texts.assign(static_cast<std::size_t>(width - 1), blankNumberText());
    r.cell(2) = name + std::string(static_cast<std::size_t>(nameWidth) - name.size(), ' ');
    r.cell(savedCell) = saved;
    return r;
}

// Gives one text per ingredient, in GAYMNAMES order: 1.0 for a listed member, 0.0 otherwise. Each
// group's matrix row therefore has as many cells as there are ingredients.
TextRow membership(const std::vector<std::string>& members) {
    TextRow row;
    for (const std::string& name : model().GAYMNAMES.get())
        row.push_back(std::find(members.begin(), members.end(), name) != members.end() ? "        1.0" : "        0.0");
    return row;
}

// Replaces the problem's groups with A, B and C, with saved marks 1.000, 2.000 and 3.000. After B
// is deleted, C's mark shows whether the moved row kept its own cells.
void threeGroups() {
    ProblemModel& m = model();
    const int saved = rules::resultCells(rules::Section::Groups).saved;
    m.GAYMG.assign({namedRow(kYmgCells, 1, "A", 25, "      1.000", saved), namedRow(kYmgCells, 2, "B", 25, "      2.000", saved),
                    namedRow(kYmgCells, 3, "C", 25, "      3.000", saved)});
    m.GAYMGNAMES.assign({"A", "B", "C"});
    m.GAYMGMAT.assign({membership({"CORN", "WHEAT"}), membership({"SOYBEAN MEAL 48", "SOYBEAN MEAL 44"}),
                       membership({"LIMESTONE", "SALT"})});
}

// Builds three ratios with the numerator in cell 2 and the denominator in cell 3, each padded to
// 15. The third ratio is CP over CF, so the row that moves up is recognised by CP.
void threeRatios() {
    const int saved = rules::resultCells(rules::Section::Ratios).saved;
    const auto ratio = [&](long code, const char* num, const char* den, const char* mark) {
        ModelRow r = namedRow(kBmoCells, code, num, 15, mark, saved);
        r.cell(3) = std::string(den) + std::string(15 - std::string(den).size(), ' ');
        return r;
    };
    model().GABMO.assign({ratio(1, "CALCIUM", "APHOSPOR", "      1.000"), ratio(2, "LYSINE", "METHIONINE", "      2.000"),
                          ratio(3, "CP", "CF", "      3.000")});
}

// Stamps the marks by index 0 to 2. These are the three added rows only if the problem had no
// combinations of its own, which the test's row count of three confirms.
void threeCombinations() {
    addCombination("A", "CORN", "WHEAT");
    addCombination("B", "SOYBEAN MEAL 48", "SOYBEAN MEAL 44");
    addCombination("C", "FISH MEAL 65", "SOYBEAN OIL");
    const int saved = rules::resultCells(rules::Section::Combinations).saved;
    const char* marks[] = {"      1.000", "      2.000", "      3.000"};
    for (std::size_t i = 0; i < 3; ++i) model().GAYMK.make()[i].cell(saved) = marks[i];
}

// Holds the pane number, the model section behind it, the setup that fills three rows, and the
// first message its delete shows.
struct IdentityCase {
    int pane;
    rules::Section section;
    void (*setUp)();
    const char* question;
};
const IdentityCase kIdentityCases[] = {
    {3, rules::Section::Groups, threeGroups, "The selected feedstuff group is being deleted!"},
    {4, rules::Section::Ratios, threeRatios, "Selected Nutrient Ratio is Deleted!"},
    {5, rules::Section::Combinations, threeCombinations, "Selected combination is deleted!"},
};

// Names the case in the test list (the default prints the struct's bytes,
// pointers included, so the name changed from run to run).
void PrintTo(const IdentityCase& c, std::ostream* os) { *os << "pane " << c.pane; }

class CompactIdentityTest : public CompactTest, public ::testing::WithParamInterface<IdentityCase> {};

// Solves, deletes record 2 with a Yes answer, and solves again. The former third row, now second,
// must still hold its 3.000 mark and carry its own first solution as its previous result.
TEST_P(CompactIdentityTest, ARowThatMovedUpKeepsItsOwnResults) {
    const IdentityCase& c = GetParam();
    {
        ASSERT_TRUE(shell::DOOPENFILE(*shell_, data_.problem("BROILER_STARTER.VQD"), "E"));
        c.setUp();
        shell_->action("KMPKTPENCERE")->trigger();
        gridtest::settle();
        compact::KY_COMPACT_WIN& w = *window();
        const rules::ResultCells& cells = rules::resultCells(c.section);
        const auto& rows = rules::sectionRows(c.section);
        ASSERT_EQ(w.pane(c.pane)->rowCount(), 3);

        w.runCommand("PBCOZUM");
        ASSERT_EQ(model().GNSOLCOUNT, 1);
        // Read from index 2 before the delete, so it is the moving row's own first result.
        const std::string firstSolution = rows.get()[2].cell(cells.solution);

        ui_->clear();
        ui_->answer(ui::Answer::Yes);
        w.pane(c.pane)->BROWSER()->gotoRecord(2);
        w.pane(c.pane)->BROWSER()->setFocus();
        ASSERT_TRUE(w.runPaneCommand(c.pane, "PBSIL"));
        ASSERT_FALSE(ui_->messages().empty());
        EXPECT_EQ(ui_->messages().front().text, c.question);
        ASSERT_EQ(w.pane(c.pane)->rowCount(), 2);

        w.runCommand("PBCOZUM");
        ASSERT_EQ(model().GNSOLCOUNT, 2);
        ASSERT_EQ(rows.size(), 2u);
        const ModelRow& moved = rows.get()[1];
        EXPECT_EQ(trimBlanks(moved.cell(2)), c.section == rules::Section::Ratios ? "CP" : "C");
        EXPECT_EQ(moved.cell(cells.saved), "      3.000");
        // A mismatch here would mean the second solve shifted in the deleted row's result.
        EXPECT_EQ(moved.cell(cells.previous), firstSolution);
        // Codes are renumbered to follow the rows: 3 becomes 2.
        EXPECT_EQ(moved.code, 2);
        // The grid shows what the model holds.
        EXPECT_EQ(w.pane(c.pane)->rows()[1].cell(cells.solution), moved.cell(cells.solution));
    }
}

// Each case is named by its pane number, so test names stay the same from run to run.
INSTANTIATE_TEST_SUITE_P(MemberLists, CompactIdentityTest, ::testing::ValuesIn(kIdentityCases),
                         [](const auto& info) { return std::to_string(info.param.pane); });

}  // namespace
}  // namespace tarvo::compacttest
