// Every text a solve computes into a field fits that field (11 characters),
// rounded to fewer decimals where it must, never cut: so a problem saved
// after any solve is written, reads back and opens again with the texts the
// window shows. Each case takes one computed field to the largest value its
// inputs allow (contents, limits and prices as wide as the typing road lets
// them be) and goes solve -> save -> read back -> reopen.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/optimizer.h"
#include "foundation/numbers.h"
#include "foundation/problem_file.h"
#include "foundation/problem_model.h"
#include "foundation/section_rules.h"
#include "support/feed_problems.h"
#include "support/scripted_ui.h"
#include "support/temp_folders.h"

using namespace tarvo;
using test::FeedProblem;
using test::Opt;

namespace {

// Which model cell a case looks at.
enum class Field {
    IngredientShare,     // YMKCOZUM, from cell 7 of an ingredient
    IngredientPrice,     // the maximum price, cell 8 (the window only)
    NutrientPrice,       // the shadow price, cell 8 (the window only)
    NutrientValue,       // BMKCOZUM, from cell 7 of a nutrient
    NutrientDryMatter,   // the dry-matter basis, cell 9 (the window only)
    RatioValue,          // OKCOZUM, from cell 7 of a ratio
    GroupShare,          // GKCOZUM, from cell 6 of a group
    CombinationShare,    // KKCOZUM, from cell 6 of a combination
    Cost,                // the cost, the eighth report parameter
};

struct Case {
    const char* what;
    FeedProblem problem;
    Field field;
    std::size_t row;
    std::string shown;  // the text expected in the window, unpadded; "" any that fits
};

// The premix of the road: every ingredient holds 2345678.988 units of CP,
// whose lower limit no mix reaches. The mix is whole (WEIGHT 1), the solve
// infeasible, and CP's value carries the mark of its broken limit.
FeedProblem premix() {
    FeedProblem p;
    p.decimals = 3;
    p.ingredients = {{"CORN", 9.75, {}, {}, {}}, {"BARLEY", 8.0, {}, {}, {}}, {"SOY", 15.0, {}, {}, {}}};
    p.nutrients = {{"WEIGHT", 1.0, {}, {}}, {"CP", {}, 9999999.0, {}}};
    p.contents = {{1, 1, 1}, {2345678.988, 2345678.988, 2345678.988}};
    return p;
}

// One ingredient and a whole mix; nutrient N holds `content` with no
// decimals, under `lower` and `upper`.
FeedProblem wholeNutrient(double content, Opt lower, Opt upper) {
    FeedProblem p;
    p.decimals = 0;
    p.ingredients = {{"A", 1.0, {}, {}, {}}};
    p.nutrients = {{"WEIGHT", 1.0, {}, {}}, {"N", {}, lower, upper}};
    p.contents = {{1}, {content}};
    return p;
}

// No weight row: each ingredient held at its whole 100 %, the mix is three
// units, so its sums pass what one ingredient can hold: N is three times
// the widest content, the cost three times the highest price, the group of
// all 300 %. M, A's alone, over the dry matter, A's 0.0001 alone, is 1e15
// as a ratio and on a dry-matter basis.
FeedProblem threeWholes() {
    FeedProblem p;
    p.ingredients = {{"A", 9999999.999, 100.0, {}, {}}, {"B", 9999999.999, 100.0, {}, {}},
                     {"C", 9999999.999, 100.0, {}, {}}};
    p.nutrients = {{"N", {}, {}, {}}, {"M", {}, {}, {}}, {"DM", {}, {}, {}}};
    p.contents = {{99999999999.0, 99999999999.0, 99999999999.0}, {99999999999.0, 0, 0}, {0.0001, 0, 0}};
    p.ratios = {{"M", "DM", {}, {}, {}}};
    p.groups = {{"ALL", {}, {}, {}, {0, 1, 2}}};
    return p;
}

// A whole mix of a cheap ingredient A holding a trace of N, capped, and
// the dearest B holding none: N's shadow price is the difference of their
// prices over the trace. C, dearer than A and holding the same, stays out
// at its maximum price.
FeedProblem traceCapped() {
    FeedProblem p;
    p.ingredients = {{"A", 0.001, {}, {}, {}}, {"B", 9999999.999, {}, {}, {}}, {"C", 0.002, {}, {}, {}}};
    p.nutrients = {{"WEIGHT", 1.0, {}, {}}, {"N", {}, {}, 0.00003}};
    p.contents = {{1, 1, 1}, {0.0001, 0, 0.0001}};
    p.decimals = 5;
    return p;
}

// A and B in a whole mix of 30 to 70.
FeedProblem combined() {
    FeedProblem p;
    p.ingredients = {{"A", 1.0, {}, {}, {}}, {"B", 2.0, {}, {}, {}}};
    p.nutrients = {{"WEIGHT", 1.0, {}, {}}};
    p.contents = {{1, 1}};
    p.combinations = {{"AB", {}, {}, {}, 0, 1, 30, 70}};
    return p;
}

// One ingredient at the highest price a price cell holds, alone in a whole
// mix.
FeedProblem dearWhole() {
    FeedProblem p;
    p.ingredients = {{"A", 9999999.999, {}, {}, {}}};
    p.nutrients = {{"WEIGHT", 1.0, {}, {}}};
    p.contents = {{1}};
    return p;
}

// A whole mix whose two ingredients are both fixed at 100 %: no mix keeps
// both, and a share carries the mark of its broken limit.
FeedProblem twoWholes() {
    FeedProblem p;
    p.ingredients = {{"A", 9999999.999, 100.0, {}, {}}, {"B", 9999999.999, 100.0, {}, {}}};
    p.nutrients = {{"WEIGHT", 1.0, {}, {}}};
    p.contents = {{1, 1}};
    return p;
}

const std::vector<Case>& cases() {
    static const std::vector<Case> all = [] {
        std::vector<Case> c;
        c.push_back({"the premix's broken CP", premix(), Field::NutrientValue, 1, "*2345678.99"});
        c.push_back({"a value as wide as a content, kept", wholeNutrient(99999999999.0, {}, {}), Field::NutrientValue, 1,
                     "99999999999"});
        c.push_back({"a broken value as wide as a content", wholeNutrient(90000000000.0, 99999999999.0, {}),
                     Field::NutrientValue, 1, "*>999999999"});
        c.push_back({"a broken value as low as a content", wholeNutrient(-9000000000.0, {}, -9999999999.0),
                     Field::NutrientValue, 1, "*<-99999999"});
        c.push_back({"a share held whole", threeWholes(), Field::IngredientShare, 0, "100.000"});
        c.push_back({"the sum of three widest contents", threeWholes(), Field::NutrientValue, 0, ">9999999999"});
        c.push_back({"a ratio over a trace", threeWholes(), Field::RatioValue, 0, ">9999999999"});
        c.push_back({"a group of three wholes", threeWholes(), Field::GroupShare, 0, "300.000"});
        c.push_back({"a combination", combined(), Field::CombinationShare, 0, ""});
        c.push_back({"the dry-matter basis over a trace", threeWholes(), Field::NutrientDryMatter, 1, ">9999999999"});
        c.push_back({"three times the highest price", threeWholes(), Field::Cost, 0, "30000000.00"});
        c.push_back({"a shadow price over a trace", traceCapped(), Field::NutrientPrice, 1, "> 999999.99"});
        c.push_back({"a maximum price", traceCapped(), Field::IngredientPrice, 2, ""});
        c.push_back({"a broken share of a whole mix", twoWholes(), Field::IngredientShare, 0, ""});
        c.push_back({"the other broken share", twoWholes(), Field::IngredientShare, 1, ""});
        c.push_back({"the cost of a whole mix at the highest price", dearWhole(), Field::Cost, 0, "9999999.999"});
        return c;
    }();
    return all;
}

std::string shownText(const ProblemModel& m, Field f, std::size_t row) {
    switch (f) {
        case Field::IngredientShare: return m.GAYM[row].cell(7);
        case Field::IngredientPrice: return m.GAYM[row].cell(8);
        case Field::NutrientValue: return m.GABM[row].cell(7);
        case Field::NutrientPrice: return m.GABM[row].cell(8);
        case Field::NutrientDryMatter: return m.GABM[row].cell(9);
        case Field::RatioValue: return m.GABMO[row].cell(7);
        case Field::GroupShare: return m.GAYMG[row].cell(6);
        case Field::CombinationShare: return m.GAYMK[row].cell(6);
        case Field::Cost: return m.GAPRM.size() > 7 ? m.GAPRM[7] : std::string();
    }
    return {};
}

// The saved text a reopened file gives for the field, or nothing for a
// field only the window shows.
std::optional<std::string> savedText(const ProblemModel& m, Field f, std::size_t row) {
    switch (f) {
        case Field::IngredientShare: return m.GAYM[row].cell(11);
        case Field::NutrientValue: return m.GABM[row].cell(12);
        case Field::RatioValue: return m.GABMO[row].cell(11);
        case Field::GroupShare: return m.GAYMG[row].cell(10);
        case Field::CombinationShare: return m.GAYMK[row].cell(10);
        case Field::Cost: return m.GAPRM.size() > 7 ? m.GAPRM[7] : std::string();
        default: return std::nullopt;
    }
}

class FittedResults : public ::testing::Test {
protected:
    void TearDown() override { resetProblemModel(); }
    test::ScopedScriptedUi ui_;
    test::TempFolders tmp_;
};

TEST_F(FittedResults, EveryComputedFieldAtItsLargestIsSavedAndOpensAgainAsShown) {
    int n = 0;
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.what);
        const std::string name = "P" + std::to_string(++n);
        test::loadIntoModel(c.problem);
        {
            KY_OPTIMIZER solver(nullptr, true);
            ASSERT_EQ(solver.RESULT(), 1);
        }
        DOCOZAKTAR();
        ProblemModel& m = model();
        // Every result cell of every row fits its 11 characters.
        using rules::Section;
        for (const Section section :
             {Section::Ingredients, Section::Nutrients, Section::Ratios, Section::Groups, Section::Combinations}) {
            const rules::ResultCells& rc = rules::resultCells(section);
            for (const ModelRow& r : rules::sectionRows(section).get())
                for (const int k : {rc.solution, rc.second, rc.previous, rc.diffPrevious, rc.diffSaved, rc.dmBasis})
                    if (k > 0) EXPECT_LE(r.cell(k).size(), 11u) << trimBlanks(r.cell(2)) << " cell " << k;
        }

        // The save: the cost goes into the parameters as it is written.
        const paths::Path file = tmp_.path(name + ".VQD");
        const paths::Path temp = tmp_.path(name + ".tmp");
        const WholeProblemWrite written = writeWholeProblem(temp, file);
        ASSERT_TRUE(written.ok()) << written.told << written.cause;
        const std::string shown = shownText(m, c.field, c.row);
        if (!c.shown.empty()) EXPECT_EQ(trimBlanks(shown), c.shown);
        EXPECT_LE(shown.size(), 11u);

        // Reopened by the program's reader: the saved cell holds the text
        // the window showed.
        const ProblemModel held = m;
        dbf::Table t;
        ASSERT_TRUE(t.open(temp, dbf::Share::Shared, dbf::Access::ReadOnly));
        model() = ProblemModel{};
        model().GLRMSOURCE = false;
        ASSERT_EQ(APRODIZOLUSTUR(t, APRODIZOLUSTUR::AsWritten{}).RESULT, 1);
        if (const auto saved = savedText(model(), c.field, c.row)) {
            EXPECT_EQ(trimBlanks(*saved), trimBlanks(shown));
        }
        model() = held;
    }
}

// The cells of a second solve: the previous value and the difference fit
// their cells as the results do; a difference from a value known only as
// the bound it passes is not a number that can be said, and stays blank.
TEST_F(FittedResults, DifferencesOfTwoSolvesFitTheirCells) {
    const auto solve = [] {
        KY_OPTIMIZER solver(nullptr, true);
        ASSERT_EQ(solver.RESULT(), 1);
        DOCOZAKTAR();
    };
    test::loadIntoModel(wholeNutrient(99999999999.0, {}, {}));
    solve();
    model().GAAMAT.make()[1][0] = numberText(-9999999999.0, 0);
    solve();
    const ModelRow& n = model().GABM[1];
    EXPECT_EQ(trimBlanks(n.cell(7)), "-9999999999");
    EXPECT_EQ(trimBlanks(n.cell(10)), "99999999999");  // the previous value
    EXPECT_EQ(trimBlanks(n.cell(11)), "<-999999999");  // -109999999998

    test::loadIntoModel(threeWholes());
    solve();
    solve();
    EXPECT_EQ(trimBlanks(model().GABM[0].cell(7)), ">9999999999");
    EXPECT_EQ(model().GABM[0].cell(11), blankNumberText());
}

}  // namespace
