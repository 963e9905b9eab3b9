// Whole solves of small hand-made problems through the problem model.
#include "engine/optimizer.h"

#include <gtest/gtest.h>

#include "foundation/numbers.h"
#include "foundation/numeric_settings.h"
#include "support/feed_problems.h"
#include "support/scripted_ui.h"

using namespace tarvo;
using test::FeedProblem;
using test::Opt;

namespace {

// Eleven blanks, the width every result text is padded to (for example "     75.000"); it stands
// for the empty half of a result entry.
const std::string kBlank = "           ";

}  // namespace

namespace tarvo {
// GoogleTest finds PrintTo by argument-dependent lookup, so it has to sit in namespace tarvo. A
// failed comparison of ResultEntry values then prints both quoted texts, and the padding blanks
// can be seen.
void PrintTo(const ResultEntry& e, std::ostream* os) { *os << "{\"" << e.first << "\", \"" << e.second << "\"}"; }
}  // namespace tarvo

namespace {

// Right-aligns a text in the 11-column result field. For example, "< 0.0000" (8 characters) gets
// three leading blanks. Callers pass texts of at most 11 characters.
std::string r11(const std::string& s) { return std::string(11 - s.size(), ' ') + s; }

// A, B and C priced 1, 2 and 5 with protein 10, 30 and 5: the cheapest mix
// with at least 15 protein is 75 % A and 25 % B at 1.25. C stays out; its
// reduced cost is 5 - (0.5 + 5 x 0.05) = 4.25, so its maximum price is 0.75.
FeedProblem threeIngredients() {
    FeedProblem p;
    // Prices 1, 2 and 5. The optimum traced in the comment above is 0.75 x 1 + 0.25 x 2 = 1.25.
    p.ingredients = {{"A", 1.0, {}, {}, {}}, {"B", 2.0, {}, {}, {}}, {"C", 5.0, {}, {}, {}}};
    // WEIGHT is fixed at 1, so the shares sum to 100 %. DM has no limit and is only reported. PROT
    // has a lower limit of 15.
    p.nutrients = {{"WEIGHT", 1.0, {}, {}}, {"DM", {}, {}, {}}, {"PROT", {}, 15.0, {}}};
    // One content row per nutrient, in the order of p.nutrients. DM at the optimum is 0.75 x 90 +
    // 0.25 x 80 = 87.5, the level checked in the results.
    p.contents = {{1, 1, 1}, {90, 80, 85}, {10, 30, 5}};
    return p;
}

// The problem model and the installed reports are shared state. TearDown clears both so that each
// test starts from an empty model. The scripted UI records messages, tones, progress boxes and the
// pass at which Stop is pressed.
class SolverTest : public ::testing::Test {
protected:
    void TearDown() override {
        installSolveReports(nullptr);
        resetProblemModel();
    }
    test::ScopedScriptedUi ui;
};

TEST_F(SolverTest, OptimumSharesCostsAndTexts) {
    test::loadIntoModel(threeIngredients());
    KY_OPTIMIZER s(nullptr, true);
    ASSERT_EQ(s.RESULT(), 1);
    EXPECT_TRUE(s._LOPTI);
    EXPECT_EQ(s._NRTIPI, 0);
    const ProblemModel& m = model();
    // Each entry pairs a share text with a maximum-price text. A and B are in the mix, so their
    // price field is blank. C is out, so its share is blank and its maximum price is 5 - 4.25 =
    // 0.750.
    const ResultList ym = {{"     75.000", kBlank}, {"     25.000", kBlank}, {kBlank, "      0.750"}};
    EXPECT_EQ(m.GARESYM, ym);
    // WEIGHT, DM without a limit, PROT; both binding multipliers are negative.
    const ResultList bm = {{"     1.0000", r11("< 0.0000")}, {"    87.5000", kBlank}, {"    15.0000", r11("< 0.0000")}};
    EXPECT_EQ(m.GARESBM, bm);
    EXPECT_DOUBLE_EQ(m.GFCOST, 1.25);
    // The total is the sum of the shares in percent: 75 + 25.
    EXPECT_DOUBLE_EQ(m.GFTOTAL, 100.0);
    EXPECT_EQ(m.GNSOLCOUNT, 1);
    // Only the ingredient and nutrient lists are produced. With no ratios, groups or combinations,
    // their lists stay empty and their flags stay unset.
    EXPECT_TRUE(m.GLYMRESPEND && m.GLBMRESPEND);
    EXPECT_FALSE(m.GLBMORESPEND || m.GLYMGRESPEND || m.GLYMKRESPEND);
    EXPECT_TRUE(m.GLYMCHANGED && m.GLBMCHANGED && m.GLPRMCHANGED);
    EXPECT_FALSE(m.GLBMOCHANGED || m.GLYMGCHANGED || m.GLYMKCHANGED);
    EXPECT_TRUE(m.GARESBMO.empty() && m.GARESYMG.empty() && m.GARESYMK.empty());
    EXPECT_EQ(ui->progressBoxes(), 1);
    // The box refreshes on every second pass; the last refresh is the last
    // pass or the one before.
    EXPECT_LE(s.passes() - ui->lastPass(), 1);
    EXPECT_TRUE(ui->messages().empty());
}

TEST_F(SolverTest, StopAtTheLastRefreshOfAFinishingSolveIsMoot) {
    test::loadIntoModel(threeIngredients());
    // A first solve counts the passes this problem takes, so that the second solve can be made to
    // refresh on exactly that last pass.
    long passes = 0;
    {
        KY_OPTIMIZER first(nullptr, true);
        ASSERT_EQ(first.RESULT(), 1);
        passes = first.passes();
    }
    // Make the last pass a refresh pass and press Stop there.
    test::loadIntoModel(threeIngredients());
    // The counter's start decides which passes refresh: 1 gives passes 1, 3, 5 and so on. For
    // example, 5 passes start it at 1 so that pass 5 refreshes. An even count starts it at 0.
    resetProgressPassCounter(passes % 2 == 1 ? 1 : 0);
    ui->stopAtPass(passes);
    KY_OPTIMIZER s(nullptr, true);
    EXPECT_EQ(ui->lastPass(), passes);
    // Stop pressed on the last refresh comes too late to cut the solve short, so the optimum and
    // its results still come through.
    EXPECT_EQ(s.RESULT(), 1);
    EXPECT_TRUE(s._LOPTI);
}

TEST_F(SolverTest, SecondSolveMovesCostAndTotalToPrevious) {
    test::loadIntoModel(threeIngredients());
    { KY_OPTIMIZER s(nullptr, true); }
    // A's price is stored as text in cell 3 of its ingredient row. The next solve reads it from
    // there.
    model().GAYM[0].cell(3) = numberText(1.5, 3);
    { KY_OPTIMIZER s(nullptr, true); }
    const ProblemModel& m = model();
    EXPECT_EQ(m.GNSOLCOUNT, 2);
    // The second solve moves the first solve's cost and total into the previous fields before it
    // writes its own.
    EXPECT_DOUBLE_EQ(m.GFPREVCOST, 1.25);
    EXPECT_DOUBLE_EQ(m.GFPREVTOTAL, 100.0);
    EXPECT_DOUBLE_EQ(m.GFCOST, 1.625);  // 75 % at 1.5 + 25 % at 2
}

TEST_F(SolverTest, InfeasibleMixIsMarkedAndCostsNothing) {
    FeedProblem p = threeIngredients();
    // No ingredient holds more than 30 protein, so a lower limit of 40 cannot be met by any mix.
    p.nutrients[2].lower = 40.0;  // more protein than any ingredient holds
    p.ingredients[2].lower = 5.0;
    test::loadIntoModel(p);
    KY_OPTIMIZER s(nullptr, true);
    EXPECT_EQ(s.RESULT(), 1);
    EXPECT_FALSE(s._LOPTI);
    // An infeasible end shows no message box. The limits that fail are marked with '*' in the
    // result texts instead.
    EXPECT_TRUE(ui->messages().empty());
    const ProblemModel& m = model();
    EXPECT_EQ(m.GFCOST, 0.0);
    ASSERT_EQ(m.GARESBM.size(), 3u);
    const std::string prot = m.GARESBM[2].first;
    EXPECT_EQ(prot.size(), 11u);
    EXPECT_EQ(trimBlanks(prot)[0], '*');
    EXPECT_EQ(m.GARESBM[1].first.find('*'), std::string::npos);  // DM has no limit
    // C, held at 5 % at least, stays outside: its share is the mark alone.
    EXPECT_EQ(m.GARESYM[2].first, r11("*"));
    EXPECT_NE(m.GARESYM[2].second, kBlank);  // and its maximum price is given
}

TEST_F(SolverTest, UnboundedEndShowsItsMessage) {
    FeedProblem p;
    // There is no WEIGHT row, so the shares are not tied to a sum. With A's price negative, every
    // extra unit of A lowers the cost without end.
    p.ingredients = {{"A", -1.0, {}, {}, {}}, {"B", 1.0, {}, {}, {}}};  // a negative price left in a file
    p.nutrients = {{"PROT", {}, 1.0, {}}, {"DM", {}, {}, {}}};
    p.contents = {{10, 5}, {90, 90}};
    test::loadIntoModel(p);
    KY_OPTIMIZER s(nullptr, true);
    EXPECT_EQ(s.RESULT(), 1);
    EXPECT_FALSE(s._LOPTI);
    ASSERT_EQ(ui->messages().size(), 1u);
    EXPECT_EQ(ui->messages()[0].text, "Unbounded solution...");
}

TEST_F(SolverTest, IngredientBasicAtZeroShowsZeroShareAndNoMaximumPrice) {
    FeedProblem p = threeIngredients();
    // C fixed at 0 makes its share zero by the limits. The expected entry shows "0.000" as its
    // share and no maximum price.
    p.ingredients[2].fixed = 0.0;
    test::loadIntoModel(p);
    KY_OPTIMIZER s(nullptr, true);
    ASSERT_TRUE(s._LOPTI);
    const ResultEntry c{"      0.000", kBlank};
    EXPECT_EQ(model().GARESYM[2], c);
}

TEST_F(SolverTest, LowerAndUpperNutrientGivesTwoEntries) {
    FeedProblem p = threeIngredients();
    // PROT gets both limits. The optimum sits at 15, so only the lower one binds, and the upper
    // copy's multiplier reads 0.
    p.nutrients[2].upper = 20.0;
    test::loadIntoModel(p);
    KY_OPTIMIZER s(nullptr, true);
    ASSERT_TRUE(s._LOPTI);
    const ResultList& bm = model().GARESBM;
    ASSERT_EQ(bm.size(), 4u);
    EXPECT_EQ(bm[2].first, "    15.0000");
    EXPECT_EQ(bm[3].first, "    15.0000");  // the upper copy, after all nutrients
    EXPECT_EQ(bm[2].second, r11("< 0.0000"));
    EXPECT_EQ(bm[3].second, r11("0.0000"));
}

TEST_F(SolverTest, RatioWithZeroDenominatorReadsZero) {
    FeedProblem p = threeIngredients();
    // FIB is added to serve as a ratio denominator, and NONE is added with all-zero contents.
    p.nutrients.push_back({"FIB", {}, {}, {}});
    p.nutrients.push_back({"NONE", {}, {}, {}});
    p.contents.push_back({4, 6, 8});
    p.contents.push_back({0, 0, 0});
    // PROT/FIB at the optimum is 15 / (0.75 x 4 + 0.25 x 6) = 15 / 4.5. That is above its 2, so
    // the mix is unchanged. FIB/NONE divides by 0.
    p.ratios = {{"PROT", "FIB", {}, 2.0, {}}, {"FIB", "NONE", {}, 1.0, {}}, {"PROT", "MISSING", 1.0, {}, {}}};
    test::loadIntoModel(p);
    KY_OPTIMIZER s(nullptr, true);
    ASSERT_TRUE(s._LOPTI);
    const ResultList& bmo = model().GARESBMO;
    ASSERT_EQ(bmo.size(), 2u);  // the ratio naming a missing nutrient is left out
    EXPECT_EQ(bmo[0].first, "     3.3333");  // 15 / 4.5
    EXPECT_EQ(bmo[1].first, "     0.0000");
    EXPECT_TRUE(model().GLBMOCHANGED);
}

TEST_F(SolverTest, CombinationHoldsItsRatio) {
    FeedProblem p = threeIngredients();
    test::FeedCombination k;
    k.name = "K1";
    k.first = 0;   // A
    k.second = 1;  // B
    // A and B are held at 30 : 70, with a lower limit of 60 on the pair.
    k.level1 = 30;
    k.level2 = 70;
    k.lower = 60.0;
    p.combinations = {k};
    test::loadIntoModel(p);
    KY_OPTIMIZER s(nullptr, true);
    ASSERT_TRUE(s._LOPTI);
    const std::vector<double>& x = s.shares();
    ASSERT_EQ(x.size(), 3u);
    EXPECT_NEAR(x[0] / x[1], 30.0 / 70.0, 1e-9);
    const ProblemModel& m = model();
    ASSERT_EQ(m.GARESYMK.size(), 1u);  // the "_Kmb." row has no entry
    // The entry is the pair's total share in percent, rounded to three places.
    EXPECT_EQ(m.GARESYMK[0].first, numberText(MROUND((x[0] + x[1]) * 100, 3), 3));
    EXPECT_TRUE(m.GLYMKCHANGED && m.GLYMKRESPEND);
}

TEST_F(SolverTest, GroupLimitsTheMembersTogether) {
    FeedProblem p = threeIngredients();
    // The unrestricted optimum takes 75 % A, so a cap of 60 % must bind.
    p.groups = {{"G", {}, {}, 60.0, {0}}};  // A at most 60 %
    test::loadIntoModel(p);
    KY_OPTIMIZER s(nullptr, true);
    ASSERT_TRUE(s._LOPTI);
    ASSERT_EQ(model().GARESYMG.size(), 1u);
    EXPECT_EQ(model().GARESYMG[0].first, "     60.000");
    EXPECT_EQ(model().GARESYMG[0].second, "     1.0000");  // a binding upper limit
}

TEST_F(SolverTest, NegativeLowerLimitIsKept) {
    // A's share a must satisfy -10a - 20(1 - a) >= lower. At -15 that gives a >= 0.5, and the cost
    // is 1 + a = 1.5. At -5 it needs a >= 1.5, which is impossible.
    const struct { double lower; bool feasible; } cases[] = {{-15.0, true}, {-5.0, false}};
    for (const auto& c : cases) {
        FeedProblem p;
        p.ingredients = {{"A", 2.0, {}, {}, {}}, {"B", 1.0, {}, {}, {}}};
        p.nutrients = {{"WEIGHT", 1.0, {}, {}}, {"ION", {}, c.lower, {}}};
        p.contents = {{1, 1}, {-10, -20}};
        test::loadIntoModel(p);
        KY_OPTIMIZER s(nullptr, true);
        ASSERT_EQ(s.RESULT(), 1);
        EXPECT_EQ(s._LOPTI, c.feasible) << c.lower;
        const ResultEntry& ion = model().GARESBM[1];
        if (c.feasible) {
            EXPECT_EQ(ion.first, "   -15.0000");
            EXPECT_EQ(ion.second, r11("< 0.0000"));  // the same sign as any binding lower limit
            EXPECT_DOUBLE_EQ(model().GFCOST, 1.5);
        } else {
            // x = 0 keeps ION but breaks WEIGHT: some limit is marked.
            const ResultList& bm = model().GARESBM;
            EXPECT_TRUE(std::any_of(bm.begin(), bm.end(), [](const ResultEntry& e) { return e.first.find('*') != std::string::npos; }));
        }
    }
}

TEST_F(SolverTest, RefusalsLeaveResultsAndSettings) {
    struct Case {
        const char* name;
        void (*spoil)(FeedProblem&);
        const char* firstLine;
    };
    // Each case spoils a copy of the problem in one way. The solve must then refuse before it
    // starts.
    const Case cases[] = {
        {"no price", [](FeedProblem& p) { for (auto& i : p.ingredients) i.price.reset(); },
         "Prices were not given for feed items..."},
        {"no limit", [](FeedProblem& p) {
             for (auto& n : p.nutrients) n.fixed = n.lower = n.upper = std::nullopt;
             p.ingredients[0].price.reset();
             p.ingredients[1].price.reset();
             p.ingredients[2].inStock = false;
         },
         "No nutrient limits given..."},
    };
    for (const Case& c : cases) {
        FeedProblem p = threeIngredients();
        c.spoil(p);
        test::loadIntoModel(p);
        // An old result is planted so the test can show that a refusal leaves the earlier results
        // as they were.
        model().GARESYM = {{"old", "old"}};
        ui->clear();
        // The delta is taken before the solve to check that a refusal does not leave the narrowed
        // setting behind.
        const double delta = numericSettings().floatDelta;
        KY_OPTIMIZER s(nullptr, true);
        EXPECT_EQ(s.RESULT(), 0) << c.name;
        EXPECT_FALSE(s._LOPTI) << c.name;
        EXPECT_EQ(numericSettings().floatDelta, delta) << c.name;
        EXPECT_EQ(model().GARESYM.size(), 1u) << c.name;
        EXPECT_TRUE(model().GLYMRESPEND && model().GLBMRESPEND) << c.name;
        EXPECT_EQ(model().GNSOLCOUNT, 0) << c.name;
        ASSERT_EQ(ui->messages().size(), 1u) << c.name;
        EXPECT_EQ(ui->messages()[0].caption, "Error...");
        // Only the message's first line is compared.
        EXPECT_EQ(ui->messages()[0].text.substr(0, ui->messages()[0].text.find('\n')), c.firstLine);
        EXPECT_EQ(ui->tonesPlayed().size(), 1u) << c.name;  // the error beep
        EXPECT_EQ(ui->progressBoxes(), 0) << c.name;
    }
}

TEST_F(SolverTest, MismatchedMatricesAreRefused) {
    const struct { const char* name; void (*spoil)(); } cases[] = {
        {"short content row", [] { model().GAAMAT[1].pop_back(); }},
        {"missing content row", [] { model().GAAMAT.make().pop_back(); }},
        {"missing group row", [] {
             // Builds a group row of kYmgCells cells named G in cell 2, then appends it and its
             // name through make().
             ModelRow g(kYmgCells);
             g.cell(2) = "G";
             model().GAYMG.make().push_back(g);
             model().GAYMGNAMES.make().push_back("G");
         }},
        {"blank ingredient name", [] { model().GAYM[1].cell(2) = kBlank; }},
    };
    for (const auto& c : cases) {
        test::loadIntoModel(threeIngredients());
        c.spoil();
        ui->clear();
        KY_OPTIMIZER s(nullptr, true);
        EXPECT_EQ(s.RESULT(), 0) << c.name;
        ASSERT_EQ(ui->messages().size(), 1u) << c.name;
        EXPECT_EQ(ui->messages()[0].caption, "Error...") << c.name;
        EXPECT_EQ(ui->progressBoxes(), 0) << c.name;
    }
}

TEST_F(SolverTest, StopEndsTheSolveWithoutResults) {
    test::loadIntoModel(threeIngredients());
    model().GARESYM = {{"old", "old"}};
    model().GARESBM = {{"old", "old"}};
    const NumericSettings before = numericSettings();
    // Refreshes on passes 1, 3, ...: Stop is seen at the refresh of pass 3
    // and acted on at the start of the next pass.
    resetProgressPassCounter(1);
    ui->stopAtPass(2);
    KY_OPTIMIZER s(nullptr, true);
    EXPECT_EQ(s.RESULT(), 0);
    EXPECT_FALSE(s._LOPTI);
    EXPECT_EQ(s.passes(), 3);
    EXPECT_EQ(ui->lastPass(), 3);
    EXPECT_EQ(numericSettings().floatDelta, before.floatDelta);
    EXPECT_EQ(numericSettings().digits, before.digits);
    // A stopped solve keeps the old result lists, solve count and cost.
    EXPECT_EQ(model().GARESYM, ResultList({{"old", "old"}}));
    EXPECT_EQ(model().GARESBM, ResultList({{"old", "old"}}));
    EXPECT_EQ(model().GNSOLCOUNT, 0);
    EXPECT_DOUBLE_EQ(model().GFCOST, 0.0);
    EXPECT_TRUE(model().GLYMRESPEND);  // set at the start of every solve
}

TEST_F(SolverTest, SettingsAreNarrowedOnlyDuringTheSolve) {
    // Every UiService call gets a neutral answer. Only the progress box matters: each tick records
    // the numeric delta in force mid-solve and returns false.
    class Probe final : public ui::UiService {
    public:
        double seen = -1;
        ui::Answer message(const ui::Message&) override { return ui::Answer::Ok; }
        void tones(const std::vector<std::pair<int, int>>&) override {}
        ui::Choice matchDialog(ui::Owner, const std::string&, const std::string&, const std::vector<std::string>&) override { return {}; }
        ui::Choice groupAssignment(ui::Owner, const std::string&, const std::vector<std::string>&) override { return {}; }
        std::optional<paths::Path> openFileName(ui::Owner, const std::string&, const paths::Path&, const std::vector<ui::FileFilter>&) override { return {}; }
        std::optional<paths::Path> saveFileName(ui::Owner, const std::string&, const paths::Path&, const std::vector<ui::FileFilter>&) override { return {}; }
        std::optional<paths::Path> folderName(ui::Owner, const std::string&, const paths::Path&) override { return {}; }
        std::unique_ptr<ui::Progress> progress(ui::Owner, const std::string&) override {
            struct P final : ui::Progress {
                Probe* owner;
                explicit P(Probe* o) : owner(o) {}
                bool tick(long) override {
                    owner->seen = numericSettings().floatDelta;
                    return false;
                }
            };
            return std::make_unique<P>(this);
        }
        void showWait(const std::string&) override {}
        void hideWait() override {}
    } probe;
    ui::ScopedService guard(probe);
    test::loadIntoModel(threeIngredients());
    const double before = numericSettings().floatDelta;
    KY_OPTIMIZER s(nullptr, true);
    // During the solve the delta is narrowed to 1e-15. Afterwards it is back to its previous
    // value.
    EXPECT_EQ(probe.seen, 1e-15);
    EXPECT_EQ(numericSettings().floatDelta, before);
}

class FakeReports final : public SolveReports {
public:
    std::optional<ReportInformation> info;
    bool written = true;
    int full = 0, summary = 0;
    std::string company;
    std::optional<ReportInformation> reportInformation(ui::Owner) override { return info; }
    bool SONUCDOSYA(const KY_OPTIMIZER& s) override {
        ++full;
        company = s.CCOMPANY();
        return written;
    }
    bool SONUCOZET(const KY_OPTIMIZER&) override {
        ++summary;
        return written;
    }
};

TEST_F(SolverTest, InteractiveSolveAsksForTheReport) {
    FakeReports reports;
    installSolveReports(&reports);
    test::loadIntoModel(threeIngredients());

    // Cancelled: the simplex ran, but nothing is produced.
    model().GARESYM = {{"old", "old"}};
    {
        KY_OPTIMIZER s(nullptr, false);
        EXPECT_EQ(s.RESULT(), 0);
        EXPECT_EQ(model().GARESYM.size(), 1u);
    }
    // Full report written.
    reports.info = ReportInformation{" 1000.00 ", "TL", "Kg", "  Feed Co.  ", "Layer", "Me", 1};
    {
        KY_OPTIMIZER s(nullptr, false);
        EXPECT_EQ(s.RESULT(), 1);
        EXPECT_EQ(s._NRTIPI, 1);
        EXPECT_EQ(s.CMIXCAPA(), "1000.00");
    }
    EXPECT_EQ(reports.full, 1);
    EXPECT_EQ(reports.company, "Feed Co.");
    EXPECT_EQ(model().GARESYM.size(), 3u);
    // Summary report not written: RESULT 0 though the lists are new.
    reports.info->NRTIPI = 2;
    reports.written = false;
    model().GARESYM.clear();
    {
        KY_OPTIMIZER s(nullptr, false);
        EXPECT_EQ(s.RESULT(), 0);
    }
    EXPECT_EQ(reports.summary, 1);
    EXPECT_EQ(model().GARESYM.size(), 3u);
}

// What a report sees while it is written: the report list of rows with
// their kinds and limits, and the ratio parts of a combination.
TEST_F(SolverTest, ReportSeesTheRowListAndCombinationParts) {
    // Row lists are released once the solve ends, so the snapshot is taken inside the summary
    // writer while they still exist.
    class Snapshot final : public SolveReports {
    public:
        std::vector<std::string> names, types, kmbParts, memberParts;
        std::optional<double> limitOfLast;
        std::string markOfProt;
        std::optional<ReportInformation> reportInformation(ui::Owner) override {
            ReportInformation info;
            info.NRTIPI = 2;
            return info;
        }
        bool SONUCDOSYA(const KY_OPTIMIZER&) override { return false; }
        bool SONUCOZET(const KY_OPTIMIZER& s) override {
            names = s.AROWNAMES();
            types = s.AROWTYPES();
            kmbParts = s.KATBUL(1);
            memberParts = s.KATBUL(2);
            limitOfLast = s.ACTSINVALUE(static_cast<unsigned>(names.size()));
            markOfProt = s.ISARETVARMI(3, 14.0, 15.0, 4);
            return true;
        }
    } reports;
    installSolveReports(&reports);
    FeedProblem p = threeIngredients();
    p.nutrients[2].upper = 20.0;
    test::FeedCombination k;
    k.name = "K1";
    k.first = 0;
    k.second = 1;
    k.upper = 90.0;
    p.combinations = {k};
    test::loadIntoModel(p);
    KY_OPTIMIZER s(nullptr, false);
    EXPECT_EQ(s.RESULT(), 1);
    // Rows come in this order: nutrients, then PROT's upper copy, then the ingredients, then the
    // combination's two rows.
    EXPECT_EQ(reports.names, std::vector<std::string>({"WEIGHT", "DM", "PROT", "PROT", "A", "B", "C", "K1_Kmb.", "K1"}));
    EXPECT_EQ(reports.types, std::vector<std::string>({"Fixed", "No", "Lower", "Upper", "Lower", "Lower", "Lower", "Fixed", "Upper"}));
    EXPECT_TRUE(reports.kmbParts.empty());
    EXPECT_EQ(reports.memberParts, std::vector<std::string>({"70", "30"}));
    ASSERT_TRUE(reports.limitOfLast.has_value());
    // The last row is K1 with an upper limit of 90. It is read back as 0.9.
    EXPECT_DOUBLE_EQ(*reports.limitOfLast, 0.9);
    EXPECT_EQ(reports.markOfProt, "  ");  // an optimum marks nothing
    EXPECT_TRUE(s.AROWNAMES().empty());   // released after the solve
}

TEST_F(SolverTest, RatioRowNamesAreCutToTwentyFiveCharacters) {
    // Each case joins numerator, "/" and denominator. When the joined name would exceed 25
    // characters, each side longer than 12 is cut to 12. So 15 + 1 + 10 becomes 12 + 1 + 10, and
    // 12 + 1 + 13 becomes 12 + 1 + 12.
    const struct { std::string num, den, name; } cases[] = {
        {"ABCDEFGHIJKLMNO", "XYZ", "ABCDEFGHIJKLMNO/XYZ"},
        {"ABCDEFGHIJKLMNO", "0123456789", "ABCDEFGHIJKL/0123456789"},
        {"ABCDEFGHIJKL", "0123456789ABC", "ABCDEFGHIJKL/0123456789AB"},
    };
    for (const auto& c : cases) EXPECT_EQ(KY_OPTIMIZER::GETNTRUNCATED(c.num, c.den), c.name);
}

}  // namespace
