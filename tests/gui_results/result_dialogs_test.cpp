// The participation and content dialogs as the nutrient and ingredient
// grids open them.
#include <gtest/gtest.h>

#include <QPushButton>

#include "dialogs/result_dialogs.h"
#include "platform/gui/qtext.h"
#include "support/small_model.h"
#include "../gui_dialogs/modal.h"

namespace tarvo {
namespace {

using test::padTo;

// Each test starts from the same three-ingredient, three-nutrient model loaded in SetUp, and
// TearDown resets it so that no test sees another's state.
class ResultDialogsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A solved problem: BARLEY 60 %, SOYBEAN MEAL 40 % (marked), CHALK out.
        test::loadSmallModel({{1, "BARLEY", "     60.000"}, {2, "CHALK", std::string(11, ' ')},
                              {3, "SOYBEAN MEAL", "    *40.000"}},
                             {{"WEIGHT", "Kg/Kg"}, {"DM", "%"}, {"CP", "%"}},
                             {{"1.0000", "1.0000", "1.0000"},
                              {"    88.0000", "    99.0000", "    90.0000"},
                              {"    10.0000", "     0.0000", "    20.0000"}});
        model().GNSOLCOUNT = 1;
    }
    void TearDown() override { resetProblemModel(); }

    // Records are numbered from 1, so record 1 reads data()[0].
    static std::vector<std::string> row(const gui::Grid* g, int rec) {
        return g->server()->data()[static_cast<std::size_t>(rec - 1)];
    }
    // Columns are numbered from 1 to columnCount() inclusive.
    static std::vector<std::string> captions(gui::Grid* g) {
        std::vector<std::string> out;
        for (int pos = 1; pos <= g->columnCount(); ++pos) out.push_back(g->column(pos)->caption);
        return out;
    }
};

// Attendance is an ingredient's share of the nutrient's solution value, its content times its
// solution share: for BARLEY, 10 × 0.60 = 6 and 6 / 14 = 42.857 %; for SOYBEAN MEAL, 20 × 0.40 = 8
// and 8 / 14 = 57.143 %. CHALK has a blank solution, so it gets no row.
TEST_F(ResultDialogsTest, ParticipationListsTheSolutionWithTotals) {
    // This copy is compared at the end, to show that building the dialog does not change the
    // model's rows.
    const auto before = model().GAYM.get()[2].texts;
    HANYM_KATILIYOR_DDLG dlg(nullptr, {"CP   ", "    14.0000"});
    EXPECT_EQ(dlg.windowTitle(), "Ingredient Participations in the Nutrient Solution");
    gui::Grid* g = dlg.BROWSER;
    EXPECT_EQ(captions(g), (std::vector<std::string>{"\r\nNo", "\r\nFeed Ingredient Name", "Solution,\r\n%",
                                                     "Attendance,\r\n%"}));
    EXPECT_EQ(g->captionHeight(), 32);
    ASSERT_EQ(g->server()->recCount(), 2);
    EXPECT_EQ(row(g, 1), (std::vector<std::string>{" 1", padTo("BARLEY", 30), "     60.000", "  42.857"}));
    EXPECT_EQ(row(g, 2), (std::vector<std::string>{" 3", padTo("SOYBEAN MEAL", 30), "    *40.000", "  57.143"}));
    EXPECT_EQ(g->footerHeight(), 18);
    EXPECT_EQ(g->footer(1), "#");
    EXPECT_EQ(gui::toQ(g->footer(2)).trimmed(), QString(QChar(0xF1)));  // the codec shows byte 0xF1 as ñ
    // The solution column totals 60 + 40 = 100.000.
    EXPECT_EQ(g->footer(3), "    100.000");
    EXPECT_EQ(g->footer(4), " 100.000");
    // Odd records on yellow, even ones plain; nothing can be edited.
    EXPECT_EQ(g->cellLook(1, 2, false).background, gui::predefinedColour(6));
    EXPECT_FALSE(g->cellLook(2, 2, false).background.has_value());
    EXPECT_FALSE(g->isEditable());
    EXPECT_EQ(g->currentColumn(), 2);
    EXPECT_EQ(model().GAYM.get()[2].texts, before);
}

// The WEIGHT nutrient is left out, so only DM and CP give rows.
TEST_F(ResultDialogsTest, ContentListsEveryNutrientButWeight) {
    YM_BM_MUHT_GOR_DLG dlg(nullptr, "BARLEY");
    EXPECT_EQ(dlg.windowTitle(), "Nutrient Content of the Selected Ingredient");
    gui::Grid* g = dlg.BROWSER;
    EXPECT_EQ(captions(g), (std::vector<std::string>{"No", "Nutrient Name", "Unit", "As Is", "in DM"}));
    EXPECT_EQ(g->captionHeight(), 20);
    EXPECT_EQ(g->footerHeight(), 0);
    ASSERT_EQ(g->server()->recCount(), 2);
    EXPECT_EQ(row(g, 1), (std::vector<std::string>{" 1", "DM", padTo("%", 11), "    88.0000", "    88.0000"}));
    // The in-DM value is the as-is value divided by the ingredient's DM share: 10 / 0.88 =
    // 11.3636. DM itself gives 88 / 0.88 = 88.
    EXPECT_EQ(row(g, 2), (std::vector<std::string>{" 2", "CP", padTo("%", 11), "    10.0000", "    11.3636"}));
    EXPECT_EQ(g->column(2)->alignment & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    EXPECT_EQ(g->column(5)->alignment & Qt::AlignHorizontal_Mask, Qt::AlignRight);
}

// A blank solution, a nutrient the model lacks and an empty argument each leave the grid with no
// columns and not in use. OATS is no ingredient of the model, so the content dialog stays empty
// too.
TEST_F(ResultDialogsTest, NothingToShowLeavesAnEmptyGrid) {
    struct Case {
        const char* what;
        std::vector<std::string> argument;
    };
    for (const Case& c : {Case{"blank solution", {"CP", std::string(11, ' ')}},
                          Case{"unknown nutrient", {"ZZ", "    14.0000"}}, Case{"no argument", {}}}) {
        HANYM_KATILIYOR_DDLG dlg(nullptr, c.argument);
        EXPECT_EQ(dlg.BROWSER->columnCount(), 0) << c.what;
        EXPECT_FALSE(dlg.BROWSER->inUse()) << c.what;
    }
    YM_BM_MUHT_GOR_DLG content(nullptr, "OATS");
    EXPECT_EQ(content.BROWSER->columnCount(), 0);
}

TEST_F(ResultDialogsTest, TheButtonCloses) {
    YM_BM_MUHT_GOR_DLG dlg(nullptr, "SOYBEAN MEAL");
    EXPECT_EQ(dlg.OTAMAM->toolTip(), "Ok");
    // The handler is registered before exec() because exec() blocks; it clicks the button once the
    // dialog runs modally, which accepts it.
    test::onModal([&](QWidget*) { dlg.OTAMAM->click(); });
    EXPECT_EQ(dlg.exec(), QDialog::Accepted);
}

}  // namespace
}  // namespace tarvo
