// The nutrient-requirement entry window over a small problem written into
// the model: typed limits at each nutrient's decimals, the reserved rows,
// deleting a nutrient with everything that names it, the contributions
// command and the window's menu.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QStyle>
#include <memory>

#include "panes/cell_clipboard.h"
#include "entry/bbm_gir_win.h"
#include "entry/entry_menus.h"
#include "foundation/formula_codes.h"
#include "foundation/numbers.h"
#include "foundation/problem_model.h"
#include "foundation/section_rules.h"
#include "foundation/tables.h"
#include "gui_grid/grid_helpers.h"
#include "panes/context_menus.h"
#include "panes/pane_host.h"
#include "platform/gui/grid/array_server.h"
#include "support/scripted_ui.h"
#include "support/small_model.h"
#include "support/number_fields.h"

namespace tarvo::entry2test {
namespace {

const std::string B = blankNumberText();

ModelRow ratio(long code, const char* top, const char* bottom) {
    ModelRow r(kBmoCells);
    r.code = code;
    r.cell(2) = test::padTo(top, 15);
    r.cell(3) = test::padTo(bottom, 15);
    return r;
}

class NutrientWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetProblemModel();
        rules::GUCLIPCELL().reset();
        formulaCodes().GABMDESC = {{1, "WEIGHT", 4}, {3, "CP", 2}, {4, "ME", 6}};
    }
    void TearDown() override {
        window_.reset();
        gridtest::settle();
        entry::BBM_GIR_WIN::setNutrientPicker(nullptr);
        entry::BBM_GIR_WIN::setContributionViewer(nullptr);
        formulaCodes().GABMDESC.clear();
        rules::GUCLIPCELL().reset();
        resetTableServers();
        resetProblemModel();
    }
    // WEIGHT, DM and the given nutrients over two ingredients; ratios
    // CP/DM, ME/CP and ME/DM.
    void load(const std::vector<std::string>& more = {"CP", "ME", "CA"}) {
        std::vector<test::SmallNutrient> nutrients{{"WEIGHT", "Kg/Kg"}, {"DM", "%"}};
        std::vector<std::vector<std::string>> contents{{"     1.0000", "     1.0000"}, {"    88.0000", "    90.0000"}};
        for (const std::string& n : more) {
            nutrients.push_back({n, "%"});
            contents.push_back({"     1.0000", "     2.0000"});
        }
        test::loadSmallModel({{1, "CORN", B}, {2, "SOY", B}}, nutrients, contents);
        ProblemModel& m = model();
        long code = 0;
        for (const auto& n : nutrients) {
            ModelRow r(kBmCells);
            r.code = ++code;
            r.cell(2) = test::padTo(n.name, 15);
            r.cell(3) = test::padTo(n.unit, 11);
            m.GABM.make().push_back(r);
        }
        m.GABM.make()[0].cell(4) = "     1.0000";
        m.GABMO.assign({ratio(1, "CP", "DM"), ratio(2, "ME", "CP"), ratio(3, "ME", "DM")});
        m.GAPRM.assign({"K", "1000.00", "TL", "Kg", "", "", "", B});
    }
    entry::BBM_GIR_WIN& open() {
        window_.reset(new entry::BBM_GIR_WIN(nullptr));
        window_->resize(1000, 500);
        window_->show();
        gridtest::settle();
        return *window_;
    }
    ProgramGrid& grid() { return *window_->pane()->BROWSER(); }
    gui::ArrayServer& server() { return *window_->pane()->server(); }
    int columnOf(const char* field) { return grid().columnPos(field); }
    int recordOf(const std::string& name) {
        for (int r = 1; r <= server().recCount(); ++r)
            if (trimBlanks(server().get(r, 2)) == name) return r;
        return 0;
    }
    void goTo(int rec, const char* field) {
        grid().gotoRecord(rec);
        grid().setCurrentColumn(columnOf(field));
    }
    void type(int rec, const char* field, const QString& text) {
        goTo(rec, field);
        grid().setFocus();
        gridtest::typeText(grid(), text);
        if (QLineEdit* e = gridtest::editor(grid())) gridtest::key(e, Qt::Key_Return);
        gridtest::settle();
    }
    std::vector<std::string> messageTexts() {
        std::vector<std::string> out;
        for (const auto& m : ui_->messages()) out.push_back(m.text);
        return out;
    }
    std::vector<std::string> ratioNames() const {
        std::vector<std::string> out;
        for (const ModelRow& r : model().GABMO) out.push_back(trimBlanks(r.cell(2)) + "/" + trimBlanks(r.cell(3)));
        return out;
    }

    test::ScopedScriptedUi ui_;
    std::unique_ptr<entry::BBM_GIR_WIN> window_;
};

TEST_F(NutrientWindowTest, TypedLimitsKeepEachNutrientsDecimals) {
    load();
    open();
    EXPECT_EQ(window_->decimals(), (std::vector<int>{4, 4, 2, 6, 4}));
    struct Case {
        const char* nutrient;
        const char* field;
        const char* typed;
        const char* stored;
    };
    const Case cases[] = {
        {"CP", "BMLLIMIT", "1.23", "     1.2300"},  // 2 decimals
        {"CP", "BMFIX", "12,5", "    12.5000"},     // 2 decimals, comma taken as the point
        {"ME", "BMULIMIT", "1.2346", "     1.2346"},  // 6 defined, 4 shown
        {"CA", "BMLLIMIT", "1.2345", "     1.2345"},  // no definition: 4
        // A decimal more than the row keeps would be stored cut or rounded
        // (1.23, 1.2346, 1.2345): refused whole, the cell keeping its value.
        {"CP", "BMFIX", "12.555", "    12.5000"},
        {"ME", "BMULIMIT", "1.234567", "     1.2346"},
        {"CA", "BMLLIMIT", "1.23456", "     1.2345"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const int rec = recordOf(c.nutrient);
        type(rec, c.field, c.typed);
        EXPECT_EQ(server().get(rec, c.field), c.stored);
    }
    EXPECT_EQ(messageTexts(), (std::vector<std::string>{text::decimalsRefusal(2), text::decimalsRefusal(4),
                                                        text::decimalsRefusal(4)}));
    EXPECT_TRUE(window_->BMGDEG());
    // The edits reach GABM through the write-back, row for row.
    window_->SONKONT2();
    EXPECT_TRUE(model().GLBMCHANGED);
    EXPECT_EQ(model().GABM[2].cell(4), "    12.5000");
    EXPECT_EQ(model().GABM[4].cell(5), "     1.2345");
}

// A new ration's limits keep each nutrient's decimals: two for CP (21.125
// was stored as 21.12), four shown for ME's six and for CA without a
// definition. A number with more is refused whole with a word.
TEST_F(NutrientWindowTest, LimitCellsTakeANumberWholeOrRefuseItAtTheRowsDecimals) {
    load();
    open();
    test::expectPaneCellTable(*window_->pane(), recordOf("CP"), "BMLLIMIT", 2);
    test::expectPaneCellTable(*window_->pane(), recordOf("CP"), "BMULIMIT", 2);
    test::expectPaneCellTable(*window_->pane(), recordOf("ME"), "BMULIMIT", 4);
    test::expectPaneCellTable(*window_->pane(), recordOf("CA"), "BMFIX", 4);
}

// A nutrient kept in whole numbers takes "22.0" as 22 in its limits and
// its fixed value (the mark was dropped: 220, and "12,00" 1200), and every
// limit refuses a number wider than its 11 characters naming the largest
// one.
TEST_F(NutrientWindowTest, AWholeNumberNutrientsLimitsTakeANumberWithAMarkAsThatNumber) {
    formulaCodes().GABMDESC.push_back({5, "VITA", 0});
    load({"CP", "ME", "CA", "VITA"});
    open();
    type(recordOf("VITA"), "BMLLIMIT", "22.0");
    EXPECT_EQ(server().get(recordOf("VITA"), "BMLLIMIT"), "    22.0000");
    window_->SONKONT2();
    EXPECT_EQ(model().GABM[5].cell(5), "    22.0000");
    for (const char* field : {"BMLLIMIT", "BMULIMIT", "BMFIX"})
        test::expectPaneCellTable(*window_->pane(), recordOf("VITA"), field, 0);
}

// A new ration's limits are empty, so nothing shown sizes their columns:
// a value typed there is read whole at once, not only after a solve or a
// reopening of the window.
TEST_F(NutrientWindowTest, ALimitTypedInANewRationIsReadWhole) {
    load();
    open();
    const int rec = recordOf("CA");
    const struct {
        const char* field;
        const char* typed;
        const char* shown;
    } cases[] = {{"BMLLIMIT", "0.15", "0.1500"}, {"BMULIMIT", "0.25", "0.2500"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        type(rec, c.field, c.typed);
        const int col = columnOf(c.field) - 1;
        const QString shown =
            grid().model()->index(server().rowOfRecord(rec), col).data(Qt::DisplayRole).toString();
        ASSERT_EQ(shown, c.shown);
        // The delegate keeps a margin on each side of the text.
        const int margins = 2 * (grid().style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &grid()) + 1);
        EXPECT_GE(grid().columnWidth(col) - margins, grid().fontMetrics().horizontalAdvance(shown));
    }
}

TEST_F(NutrientWindowTest, WeightsFixedCellRefusesEditsButNotCopy) {
    load();
    open();
    const int weight = recordOf("WEIGHT");
    type(weight, "BMFIX", "5");
    EXPECT_EQ(server().get(weight, "BMFIX"), "     1.0000");
    ASSERT_EQ(messageTexts(), (std::vector<std::string>{"WEIGHT is a reserved field, do not try to change it...."}));
    EXPECT_EQ(ui_->messages().front().caption, "Warning...");


    const std::string clip = "     7.0000";
    for (const char* command : {"CUT", "PASTE", "FDELETE", "CLEAR"}) {
        SCOPED_TRACE(command);
        rules::GUCLIPCELL() = clip;
        const std::size_t before = ui_->messages().size();
        goTo(weight, "BMFIX");
        window_->runCommand(command);
        EXPECT_EQ(server().get(weight, "BMFIX"), "     1.0000");
        EXPECT_EQ(rules::GUCLIPCELL(), clip);
        ASSERT_EQ(ui_->messages().size(), before + 1) << testing::PrintToString(messageTexts());
        EXPECT_EQ(ui_->messages().back().text, "WEIGHT is a reserved field, don't try to change it....");
    }
    // A paste on WEIGHT's fixed cell is refused even with nothing to paste.
    rules::GUCLIPCELL().reset();
    const std::size_t before = ui_->messages().size();
    window_->runCommand("PASTE");
    EXPECT_EQ(ui_->messages().size(), before + 1);

    window_->runCommand("COPY");
    EXPECT_EQ(rules::GUCLIPCELL(), "     1.0000");
    // Its limits stay open to typing; beside the fixed value the template's
    // rule then refuses the entry.
    type(weight, "BMULIMIT", "2");
    EXPECT_EQ(messageTexts().back(), rules::kFixedFirstText);

    // Another row's fixed cell takes the clipboard, at its row's decimals.
    panes::copyCell("     1.2300");
    goTo(recordOf("CP"), "BMFIX");
    window_->runCommand("PASTE");
    EXPECT_EQ(server().get(recordOf("CP"), "BMFIX"), "     1.2300");
}

TEST_F(NutrientWindowTest, ReservedRowsCannotBeDeleted) {
    load();
    open();
    for (const char* name : {"DM", "WEIGHT"}) {
        SCOPED_TRACE(name);
        goTo(recordOf(name), "BMFIX");
        const std::size_t before = ui_->messages().size();
        window_->runCommand("PBSIL");
        ASSERT_EQ(ui_->messages().size(), before + 1);  // the warning, no question
        EXPECT_EQ(ui_->messages().back().text, std::string(name) + " is reserved variable. Don't try to delete it!");
        EXPECT_EQ(server().recCount(), 5);
        EXPECT_EQ(model().GAAMAT.size(), 5u);
    }
}

TEST_F(NutrientWindowTest, DeletingANutrientRemovesItEverywhereInStep) {
    load();
    model().GAAMAT.make()[2] = {"    30.0000", "    40.0000"};  // CP's contents
    open();
    const int cp = recordOf("CP");
    ASSERT_EQ(cp, 3);
    type(recordOf("CA"), "BMFIX", "3");  // a pending edit survives the delete
    goTo(cp, "BMFIX");
    ui_->answer(ui::Answer::No);
    window_->runCommand("PBSIL");
    EXPECT_EQ(server().recCount(), 5);
    EXPECT_EQ(model().GABMNAMES.size(), 5u);

    ui_->answer(ui::Answer::Yes);
    window_->runCommand("PBSIL");
    EXPECT_EQ(ui_->messages().back().text, "The selected nutrient item is deleted!");
    const std::vector<std::string> left{"WEIGHT", "DM", "ME", "CA"};
    EXPECT_EQ(model().GABMNAMES.get(), left);
    EXPECT_EQ(model().GABMUNITS.size(), 4u);
    EXPECT_EQ(model().GABM.size(), 4u);
    EXPECT_EQ(window_->decimals(), (std::vector<int>{4, 4, 6, 4}));
    ASSERT_EQ(model().GAAMAT.size(), 4u);
    for (const auto& row : model().GAAMAT) EXPECT_NE(row[0], "    30.0000");
    EXPECT_TRUE(model().GLAMATCHANGED);
    // Both ratios naming CP go, numerator or denominator; ME/DM stays.
    EXPECT_EQ(ratioNames(), (std::vector<std::string>{"ME/DM"}));
    EXPECT_TRUE(model().GLBMOCHANGED);
    // The row that followed is current; the state button says no solution.
    EXPECT_EQ(grid().currentRecNo(), 3);
    EXPECT_EQ(trimBlanks(server().get(3, 2)), "ME");
    EXPECT_EQ(window_->stateText(), panes::kNoSolutionMade);
    EXPECT_TRUE(window_->BMGDEG());
    window_->SONKONT2();
    ASSERT_EQ(model().GABM.size(), 4u);
    for (std::size_t i = 0; i < left.size(); ++i) EXPECT_EQ(trimBlanks(model().GABM[i].cell(2)), left[i]);
    EXPECT_EQ(model().GABM[3].cell(4), "     3.0000");
}

TEST_F(NutrientWindowTest, DownToOneRowWritesBackAtOnce) {
    load({});
    // WEIGHT and one nutrient: deleting the nutrient leaves one row, which
    // goes back into GABM at once.
    ProblemModel& m = model();
    m.GABM.make()[1].cell(2) = test::padTo("CP", 15);
    m.GABMNAMES.make()[1] = "CP";
    m.GLDATAREADY = true;
    open();
    goTo(2, "BMLLIMIT");
    ui_->answer(ui::Answer::Yes);
    window_->runCommand("PBSIL");
    ASSERT_EQ(m.GABM.size(), 1u);
    EXPECT_EQ(trimBlanks(m.GABM[0].cell(2)), "WEIGHT");
    EXPECT_EQ(m.GAAMAT.size(), 1u);
    EXPECT_EQ(grid().currentRecNo(), 1);
}

TEST_F(NutrientWindowTest, ContributionsNeedASolve) {
    load();
    open();
    std::vector<std::vector<std::string>> shown;
    entry::BBM_GIR_WIN::setContributionViewer(
        [&](QWidget*, const std::vector<std::string>& argument) { shown.push_back(argument); });
    goTo(recordOf("CP"), "BMFIX");
    window_->runCommand("HYMADKATILIYOR");
    EXPECT_TRUE(shown.empty());
    ASSERT_EQ(messageTexts(), (std::vector<std::string>{"There is no solution yet!"}));
    EXPECT_EQ(ui_->messages().back().caption, "Warning...");

    model().GNSOLCOUNT = 1;
    server().put(recordOf("CP"), 7, "    14.0000");
    window_->runCommand("HYMADKATILIYOR");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], (std::vector<std::string>{"CP", "    14.0000"}));
}

TEST_F(NutrientWindowTest, AddedNutrientsFollowTheLastRowWithTheirDecimals) {
    load({"CA"});
    open();
    entry::BBM_GIR_WIN::setNutrientPicker([](QWidget*) -> unsigned {
        // What the dialog does: the chosen nutrients at the end of the lists.
        ProblemModel& m = model();
        for (const char* name : {"CP", "ME"}) {
            ModelRow r(kBmCells);
            r.code = static_cast<long>(m.GABM.size()) + 1;
            r.cell(2) = test::padTo(name, 15);
            m.GABM.make().push_back(r);
            m.GABMNAMES.make().push_back(name);
            m.GABMUNITS.make().push_back(test::padTo("%", 11));
            m.GAAMAT.make().push_back({"     1.0000", "     1.0000"});
        }
        return 1;
    });
    window_->runCommand("BESMADEKLE");
    ASSERT_EQ(server().recCount(), 5);
    EXPECT_EQ(trimBlanks(server().get(4, 2)), "CP");
    EXPECT_EQ(trimBlanks(server().get(5, 2)), "ME");
    EXPECT_EQ(window_->decimals(), (std::vector<int>{4, 4, 4, 2, 6}));
    EXPECT_TRUE(window_->BMGDEG());
    type(4, "BMFIX", "1.23");
    EXPECT_EQ(server().get(4, "BMFIX"), "     1.2300");
    type(4, "BMFIX", "1.239");
    EXPECT_EQ(server().get(4, "BMFIX"), "     1.2300");
}

TEST_F(NutrientWindowTest, WindowMenuTablesAndSolutionItem) {
    struct Item {
        int id;
        const char* name;
        bool enabled;
    };
    const Item menu[] = {{29247, "CLOSE", true},       {29249, "CUT", true},           {29250, "COPY", true},
                         {29251, "PASTE", true},       {29253, "BESMADEKLE", true},    {29254, "PBSIL", true},
                         {29256, "HYMADKATILIYOR", true}, {29258, "PBCOZUM", false},  {29260, "WIN_HESMAK", true},
                         {29262, "HELPINDEX", true},   {29263, "HELPCONTENTS", true},  {29264, "CONTEXTHELP", true},
                         {29266, "OHAKKINDA", true}};
    std::vector<const shell::MenuEntry*> items;
    for (const shell::MenuEntry& e : entry::bmGirMenuTable())
        if (e.kind == shell::EntryKind::Item) items.push_back(&e);
    ASSERT_EQ(items.size(), std::size(menu));
    for (std::size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(items[i]->id, menu[i].id);
        EXPECT_EQ(items[i]->name, menu[i].name);
        EXPECT_EQ(items[i]->enabledAtStart, menu[i].enabled);
    }
    // The context menu runs the same commands under the same numbers.
    std::vector<std::pair<int, std::string>> context;
    for (const shell::MenuEntry& e : panes::bmContMenuTable())
        if (e.kind == shell::EntryKind::Item) context.emplace_back(e.id, e.name);
    EXPECT_EQ(context, (std::vector<std::pair<int, std::string>>{{29249, "CUT"},
                                                                 {29250, "COPY"},
                                                                 {29251, "PASTE"},
                                                                 {29253, "BESMADEKLE"},
                                                                 {29254, "PBSIL"},
                                                                 {29256, "HYMADKATILIYOR"}}));
    for (bool ready : {false, true}) {
        SCOPED_TRACE(ready);
        load();
        model().GLDATAREADY = ready;
        open();
        EXPECT_EQ(window_->windowMenu()->action(entry::kNutrientSolutionItem)->isEnabled(), ready);
        window_.reset();
    }
}


}  // namespace
}  // namespace tarvo::entry2test
