#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <string>

#include "engine/optimizer.h"
#include "foundation/numbers.h"
#include "foundation/problem_model.h"
#include "support/feed_problems.h"
#include "support/scripted_ui.h"
#include "support/shipped_data.h"

using namespace tarvo;

namespace {

std::size_t positionOfName(const std::vector<std::string>& names, const std::string& name) {
    const auto at = std::find(names.begin(), names.end(), name);
    EXPECT_NE(at, names.end()) << name;
    return static_cast<std::size_t>(at - names.begin());
}

// Sets the limits of a nutrient or group of the model, or adds a ratio;
// no value leaves the limit blank.
void nutrientRange(const std::string& name, test::Opt lower, test::Opt upper) {
    ModelRow& r = model().GABM[positionOfName(model().GABMNAMES.get(), name)];
    r.cell(5) = test::cellText(lower, 4);
    r.cell(6) = test::cellText(upper, 4);
}

void groupRange(const std::string& name, test::Opt lower, test::Opt upper) {
    ModelRow& r = model().GAYMG[positionOfName(model().GAYMGNAMES.get(), name)];
    r.cell(4) = test::cellText(lower, 3);
    r.cell(5) = test::cellText(upper, 3);
}

void ratioRange(const std::string& numerator, const std::string& denominator, test::Opt lower, test::Opt upper) {
    ModelRow r(kBmoCells);
    r.code = static_cast<long>(model().GABMO.size() + 1);
    r.cell(2) = test::padName(numerator, 15);
    r.cell(3) = test::padName(denominator, 15);
    r.cell(4) = blankNumberText();
    r.cell(5) = test::cellText(lower, 4);
    r.cell(6) = test::cellText(upper, 4);
    model().GABMO.make().push_back(r);
}

enum class Binds { AtMaximum, AtMinimum, Neither };

struct RangeCase {
    const char* item;                // its rows' name in GLPK's problem
    std::function<void()> set;       // sets the range (and any other limit)
    Binds binds;
    std::function<const ResultEntry&()> entry;  // the item's own result entry
    std::function<void()> upperOnly;  // the same maximum without a minimum
};

// Solves the model and checks the item's own result entry against GLPK's
// price of the item's limits; a binding maximum also against the entry the
// maximum alone gives (the sign and value a binding upper limit shows).
void checkRangePrice(const RangeCase& c, const std::function<void()>& load) {
    SCOPED_TRACE(c.item);
    test::ScopedScriptedUi ui;
    load();
    c.set();
    const std::optional<double> oracle = test::glpkItemPrice(c.item);
    ASSERT_TRUE(oracle);
    const double glpk = *oracle;
    {
        KY_OPTIMIZER solver(nullptr, true);
        ASSERT_TRUE(solver._LOPTI);
    }
    const std::string shown = c.entry().second;
    switch (c.binds) {
    case Binds::AtMaximum: {
        ASSERT_GT(glpk, 1e-3);  // the case is what it says
        EXPECT_EQ(shown.find('<'), std::string::npos) << shown;
        EXPECT_NEAR(numberTextValue(shown), glpk, 0.00005 + 1e-7) << shown;
        load();
        c.upperOnly();
        KY_OPTIMIZER solver(nullptr, true);
        ASSERT_TRUE(solver._LOPTI);
        EXPECT_EQ(shown, c.entry().second);
        break;
    }
    case Binds::AtMinimum:
        ASSERT_LT(glpk, -1e-3);
        EXPECT_EQ(shown, std::string("   < 0.0000"));
        break;
    case Binds::Neither:
        ASSERT_NEAR(glpk, 0.0, 1e-9);
        EXPECT_EQ(shown, std::string("     0.0000"));
        break;
    }
}

const ResultEntry& nutrientEntry(const char* name) {
    return model().GARESBM[positionOfName(model().GABMNAMES.get(), name)];
}
const ResultEntry& groupEntry(const char* name) {
    return model().GARESYMG[positionOfName(model().GAYMGNAMES.get(), name)];
}

// The laying-hen example (which keeps CALCIUM within 3.25-4.2 itself) with
// ranges set: the item's own result entry (the one every grid reads) shows
// the price of the end of the range that binds. A range's maximum is a row
// of its own in the linear program; the entry read only the minimum's row
// and showed 0.0000 for a binding maximum.
TEST(RangeLimits, TheItemsEntryShowsThePriceOfTheEndThatBinds) {
    const auto nutrient = [](const char* name) { return [name]() -> const ResultEntry& { return nutrientEntry(name); }; };
    const auto group = [](const char* name) { return [name]() -> const ResultEntry& { return groupEntry(name); }; };
    const auto firstRatio = []() -> const ResultEntry& { return model().GARESBMO.at(0); };
    const auto none = [] {};
    const auto allThree = [](test::Opt linolacidLower, test::Opt ratioLower, test::Opt grainsLower) {
        return [=] {
            nutrientRange("LINOLACID", linolacidLower, 2.6);
            ratioRange("CALCIUM", "APHOSPOR", ratioLower, 11.0);
            groupRange("GRAINS", grainsLower, 65.0);
        };
    };
    const RangeCase cases[] = {
        {"LINOLACID", [] { nutrientRange("LINOLACID", 1.0, 2.1); }, Binds::AtMaximum, nutrient("LINOLACID"),
         [] { nutrientRange("LINOLACID", {}, 2.1); }},
        {"GRAINS", [] { groupRange("GRAINS", 50.0, 65.0); }, Binds::AtMaximum, group("GRAINS"),
         [] { groupRange("GRAINS", {}, 65.0); }},
        {"CALCIUM/APHOSPOR", [] { ratioRange("CALCIUM", "APHOSPOR", 8.0, 11.0); }, Binds::AtMaximum, firstRatio,
         [] { ratioRange("CALCIUM", "APHOSPOR", {}, 11.0); }},
        // Ranges in every block at once: each item still finds its own maximum.
        {"LINOLACID", allThree(1.0, 8.0, 50.0), Binds::AtMaximum, nutrient("LINOLACID"), allThree(std::nullopt, 8.0, 50.0)},
        {"CALCIUM/APHOSPOR", allThree(1.0, 8.0, 50.0), Binds::AtMaximum, firstRatio, allThree(1.0, std::nullopt, 50.0)},
        {"GRAINS", allThree(1.0, 8.0, 50.0), Binds::AtMaximum, group("GRAINS"), allThree(1.0, 8.0, std::nullopt)},
        // Limits that meet hold the value between them: the price of the two.
        {"LINOLACID", [] { nutrientRange("LINOLACID", 2.1, 2.1); }, Binds::AtMaximum, nutrient("LINOLACID"),
         [] { nutrientRange("LINOLACID", {}, 2.1); }},
        {"ME_PO", [] { nutrientRange("ME_PO", 2.9, 3.2); }, Binds::AtMinimum, nutrient("ME_PO"), none},
        {"CALCIUM/APHOSPOR", [] { ratioRange("CALCIUM", "APHOSPOR", 14.0, 16.0); }, Binds::AtMinimum, firstRatio, none},
        {"LINOLACID", [] { nutrientRange("LINOLACID", 1.0, 5.0); }, Binds::Neither, nutrient("LINOLACID"), none},
        {"GRAINS", [] { groupRange("GRAINS", 40.0, 90.0); }, Binds::Neither, group("GRAINS"), none},
    };
    test::ShippedExamples examples;
    ASSERT_TRUE(examples.installed()) << examples.message();
    const auto load = [&] { ASSERT_TRUE(examples.load(examples.problem("LAYING_HEN.VQD"))); };
    for (const RangeCase& c : cases) checkRangePrice(c, load);
}

// The same for a combination: its members' share within 20-50 % binds at 50.
TEST(RangeLimits, ACombinationsEntryShowsItsBindingMaximum) {
    test::FeedProblem p;
    p.ingredients = {{"A", 1.0, {}, {}, {}}, {"B", 2.0, {}, {}, {}}, {"C", 5.0, {}, {}, {}}, {"D", 0.5, {}, {}, {}}};
    p.nutrients = {{"WEIGHT", 1.0, {}, {}}, {"PROT", {}, 15.0, {}}};
    p.contents = {{1, 1, 1, 1}, {10, 30, 40, 0}};
    test::FeedCombination k;
    k.name = "K1";
    k.first = 0;   // A
    k.second = 1;  // B
    k.lower = 20.0;
    k.upper = 50.0;
    p.combinations = {k};
    const RangeCase c{"K1", [] {}, Binds::AtMaximum, []() -> const ResultEntry& { return model().GARESYMK.at(0); },
                      [] { model().GAYMK[0].cell(4) = blankNumberText(); }};
    checkRangePrice(c, [&p] { test::loadIntoModel(p); });
    resetProblemModel();
}

}  // namespace
