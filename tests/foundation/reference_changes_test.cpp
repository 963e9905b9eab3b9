// The notice of what the reference data replaced in a saved ration: a
// changed unit points at the ratios and equations that hold the nutrient,
// and a long list is whole in the box's details and in the program's log.
#include "foundation/reference_changes.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "foundation/equation_tables.h"
#include "foundation/ratio_rules.h"
#include "foundation/tables.h"
#include "platform/dbf/table.h"
#include "platform/log/program_log.h"
#include "support/scripted_ui.h"
#include "support/temp_folders.h"

namespace fs = std::filesystem;
using namespace tarvo;

namespace {

// A general equation has no ingredient type, hence the empty string.
StoredEquation general(const std::string& response, const std::string& text) {
    return {EquationTableKind::General, "", response, text};
}

StoredEquation typed(const std::string& type, const std::string& response, const std::string& text) {
    return {EquationTableKind::IngredientType, type, response, text};
}

// Rows are numbered 1, 2, 3 from rows.size() + 1, read before each push.
std::vector<ModelRow> ratioRows(const std::vector<std::pair<std::string, std::string>>& pairs) {
    std::vector<ModelRow> rows;
    for (const auto& [numerator, denominator] : pairs)
        rows.push_back(ratios::newRatioRow(static_cast<long>(rows.size() + 1), numerator, denominator));
    return rows;
}

// Each change holds the item, what changed, the old value and the new value.
const ReferenceChange kCalciumUnit{"CALCIUM", "unit", "%", "g/kg"};
const ReferenceChange kPhosphorusUnit{"APHOSPOR", "unit", "%", "g/kg"};
const ReferenceChange kCornPrice{"CORN", "price", "9.500", "10.100"};

TEST(ReferenceChangeLines, AChangedUnitNamesEveryRatioAndEquationThatHoldsTheNutrient) {
    // The first and third ratios hold both nutrients, while CP/ME_PO holds neither and must never
    // be named.
    const std::vector<ModelRow> ratios =
        ratioRows({{"CALCIUM", "APHOSPOR"}, {"CP", "ME_PO"}, {"APHOSPOR", "CALCIUM"}});
    // CA_P reads both nutrients and NPP reads APHOSPOR only. WHEAT BRAN's equation is named
    // because it produces CALCIUM.
    const std::vector<StoredEquation> equations = {
        general("CA_P", "[CALCIUM]/[APHOSPOR]"),
        general("NPP", "[APHOSPOR]*0,3"),
        typed("WHEAT BRAN", "CALCIUM", "[ASH]*0.1"),  // gives the nutrient
        // Blanks inside the brackets bind no row of the composition form:
        // this one never reads CALCIUM.
        typed("CORN", "CA2", "[ CALCIUM ]*2"),
    };
    struct Case {
        const char* what;
        std::vector<ReferenceChange> changes;
        // nullopt stands for equations that could not be read. The price-only case needs none.
        std::optional<std::vector<StoredEquation>> equations;
        std::vector<std::string> lines;
    };
    // Expected order: each unit line, then ratios, then general equations, then feed ingredient
    // equations, then prices. With two units a ratio or equation is listed once, naming the
    // changed nutrients it holds, and NPP names APHOSPOR alone.
    const Case cases[] = {
        {"a price alone", {kCornPrice}, std::nullopt, {"CORN, price: 9.500 -> 10.100"}},
        {"one unit",
         {kCalciumUnit, kCornPrice},
         equations,
         {"CALCIUM, unit: % -> g/kg, check its limits!", "CALCIUM/APHOSPOR, ratio with CALCIUM, check its limits!",
          "APHOSPOR/CALCIUM, ratio with CALCIUM, check its limits!",
          "CA_P, general equation with CALCIUM, check the equation!",
          "CALCIUM, feed ingredient equation of WHEAT BRAN with CALCIUM, check the equation!",
          "CORN, price: 9.500 -> 10.100"}},
        // A ratio or an equation of both is named once.
        {"two units",
         {kCalciumUnit, kPhosphorusUnit},
         equations,
         {"CALCIUM, unit: % -> g/kg, check its limits!", "APHOSPOR, unit: % -> g/kg, check its limits!",
          "CALCIUM/APHOSPOR, ratio with CALCIUM and APHOSPOR, check its limits!",
          "APHOSPOR/CALCIUM, ratio with CALCIUM and APHOSPOR, check its limits!",
          "CA_P, general equation with CALCIUM and APHOSPOR, check the equation!",
          "NPP, general equation with APHOSPOR, check the equation!",
          "CALCIUM, feed ingredient equation of WHEAT BRAN with CALCIUM, check the equation!"}},
        {"equations that cannot be read",
         {kCalciumUnit},
         std::nullopt,
         {"CALCIUM, unit: % -> g/kg, check its limits!", "CALCIUM/APHOSPOR, ratio with CALCIUM, check its limits!",
          "APHOSPOR/CALCIUM, ratio with CALCIUM, check its limits!",
          "The nutrient equations could not be read: check those with CALCIUM!"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(referenceChangeLines(c.changes, ratios, c.equations), c.lines);
    }
}

// A header, each line, then the advice on saving. With 23 lines only the first 20 are shown, and
// the note says 3 more are in the details.
TEST(ReferenceChangesText, ShowsTheFirstLinesAndSaysWhereTheRestAre) {
    EXPECT_EQ(referenceChangesText({"ME_PO, unit: MCal/Kg -> kcal/kg, check its limits!", "CORN, price: 10.100 -> 9.500"}),
              "The reference data differs from what this file saved.\n"
              "The problem now holds the reference's values:\n"
              "\nME_PO, unit: MCal/Kg -> kcal/kg, check its limits!"
              "\nCORN, price: 10.100 -> 9.500"
              "\n\nSave to keep them in the file; close without saving to keep the file as it was.");
    const std::string many = referenceChangesText(std::vector<std::string>(23, "CORN, price: 1.000 -> 2.000"));
    EXPECT_NE(many.find("\n... and 3 more: Show Details... lists them all\n"), std::string::npos) << many;
}

// A mill whose prices changed on 40 ingredients, and whose data keeper moved
// CALCIUM to g/kg, opens a ration with the ratio CALCIUM/APHOSPOR; the
// general equations read CALCIUM.
class TellReferenceChangesTest : public ::testing::Test {
protected:
    // The model holds the ratio CALCIUM/APHOSPOR, and the general table holds one equation, CA_P,
    // reading both nutrients. Changes are one unit change followed by 40 price changes.
    void SetUp() override {
        fs::create_directories(sys_.fs());
        setReferenceFolderSource([this] { return sys_; });
        resetProblemModel();
        model().GABMO.assign(ratioRows({{"CALCIUM", "APHOSPOR"}}));
        ASSERT_TRUE(CREATEFORMULDBF(EquationTableKind::General, nullptr));
        dbf::Table t;
        ASSERT_TRUE(t.open(equationTablePath(EquationTableKind::General), dbf::Share::Exclusive));
        ASSERT_TRUE(t.append());
        ASSERT_TRUE(t.put("CEV_BM", "CA_P"));
        ASSERT_TRUE(t.put("FORMUL", "[CALCIUM]/[APHOSPOR]"));
        t.close();
        ASSERT_TRUE(programlog::open(tmp_.path("config")));
        changes_.push_back(kCalciumUnit);
        for (int i = 1; i <= 40; ++i)
            changes_.push_back({"FEED " + std::to_string(i), "price", "1.000", std::to_string(i) + ".000"});
        // An ingredient named with a Turkish letter (1254 bytes).
        changes_.back().item = "KEPEK \xC7";
    }
    // The log is closed first, before the folder source and the model are reset.
    void TearDown() override {
        programlog::close();
        setReferenceFolderSource(nullptr);
        resetProblemModel();
    }

    test::TempFolders tmp_;
    // Built from tmp_, so tmp_ must stay declared above this member, because members are
    // constructed in declaration order.
    const paths::Path sys_ = tmp_.path("sys");
    std::vector<ReferenceChange> changes_;
};

TEST_F(TellReferenceChangesTest, EveryLineIsInTheBoxDetailsAndInTheLog) {
    test::ScopedScriptedUi ui;
    tellReferenceChanges(nullptr, changes_, tmp_.path("Data/BROILER.VQD"));
    ASSERT_EQ(ui->messages().size(), 1u);
    const auto& box = ui->messages()[0];
    EXPECT_EQ(box.caption, "Warning...");
    EXPECT_EQ(box.icon, ui::Icon::Warning);

    // 1 unit line, 1 ratio line, 1 equation line and 40 price lines give 43. With 20 shown, that
    // leaves the "23 more".
    const std::vector<std::string> lines = referenceChangeLines(changes_, model().GABMO.get(), std::vector<StoredEquation>{
                                                                    general("CA_P", "[CALCIUM]/[APHOSPOR]")});
    ASSERT_EQ(lines.size(), 43u);
    EXPECT_EQ(lines[1], "CALCIUM/APHOSPOR, ratio with CALCIUM, check its limits!");
    EXPECT_EQ(lines[2], "CA_P, general equation with CALCIUM, check the equation!");
    EXPECT_EQ(box.text, referenceChangesText(lines));
    EXPECT_NE(box.text.find("\n... and 23 more"), std::string::npos) << box.text;
    std::string all;
    for (const std::string& line : lines) all += line + "\n";
    // The details hold every line, each ended by a newline.
    EXPECT_EQ(box.details, all);

    const std::string log = test::readFile(programlog::file());
    EXPECT_NE(log.find("the reference data replaced values of "), std::string::npos) << log;
    EXPECT_NE(log.find("BROILER.VQD:\n"), std::string::npos) << log;
    // All lines but the last are checked here. The last one carries the 1254 byte and is checked
    // below in its UTF-8 form.
    for (std::size_t k = 0; k + 1 < lines.size(); ++k)
        EXPECT_NE(log.find(":   " + lines[k] + "\n"), std::string::npos) << lines[k];
    // The log is UTF-8, as a person's editor reads it.
    EXPECT_NE(log.find(":   KEPEK \u00c7, price: 1.000 -> 40.000\n"), std::string::npos) << log;
}

// The equation editor holds its table while it saves: what the equations
// hold cannot be told, and the notice says to check them.
TEST_F(TellReferenceChangesTest, EquationsThatCannotBeReadAreToBeChecked) {
    // Holding the general table exclusively keeps tellReferenceChanges from reading it, which
    // triggers the notice for unreadable equations.
    dbf::Table held;
    ASSERT_TRUE(held.open(equationTablePath(EquationTableKind::General), dbf::Share::Exclusive));
    test::ScopedScriptedUi ui;
    tellReferenceChanges(nullptr, {kCalciumUnit}, tmp_.path("Data/BROILER.VQD"));
    ASSERT_EQ(ui->messages().size(), 1u);
    EXPECT_EQ(referenceChangesText({"CALCIUM, unit: % -> g/kg, check its limits!",
                                    "CALCIUM/APHOSPOR, ratio with CALCIUM, check its limits!",
                                    "The nutrient equations could not be read: check those with CALCIUM!"}),
              ui->messages()[0].text);
    // With only three lines the details here are empty.
    EXPECT_EQ(ui->messages()[0].details, "");
}

}  // namespace
