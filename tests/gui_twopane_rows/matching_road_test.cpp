// An ingredient added in a window whose panes show the nutrients beside it:
// the picker's matching renames or removes a problem nutrient the reference
// matrix lacks. The nutrient pane follows, an edit typed there before or
// after the add survives, and after save and reopen every matrix row stands
// under its own nutrient.
#include <map>

#include "compact/ky_compact_win.h"
#include "foundation/picker_adds.h"
#include "foundation/problem_files.h"
#include "foundation/reference_lists.h"
#include "panes/ingredient_commands.h"
#include "panes/nutrient_commands.h"
#include "shell/problem_files.h"
#include "support/shell_window_fixture.h"
#include "support/small_model.h"
#include "twopane/two_pane_window.h"

namespace tarvo::matchingtest {
namespace {

// The problem nutrient the reference matrix has no column for.
const char* const kUnknown = "CFX";

// The add dialog's work: the first reference ingredient the problem lacks.
unsigned addFirstMissingIngredient() {
    if (!RMDATAFOPEN() || !BMDATAFOPEN()) return 0;
    dbf::Table& rm = *tableServers().GORMSERVER;
    const NutrientDefinitions definitions = readNutrientDefinitions(*tableServers().GOBMDESCSERVER);
    const auto& names = model().GAYMNAMES.get();
    std::uint32_t rec = 0;
    for (rm.goTop(); !rm.eof() && rec == 0; rm.skip())
        if (std::find(names.begin(), names.end(), trimBlanks(rm.get("YM_ADI"))) == names.end()) rec = rm.recNo();
    const AddResult r = AMAT_YMEKLE_KY(nullptr, rm, {rec}, definitions);
    for (auto* slot : {&tableServers().GORMSERVER, &tableServers().GOBMDESCSERVER}) {
        if (*slot) (*slot)->close();
        slot->reset();
    }
    return r.done() ? 1 : 0;
}

template <class Window>
class MatchingRoad : public test::ShellWindowTest<Window> {
protected:
    using Base = test::ShellWindowTest<Window>;
    void TearDown() override {
        panes::IngredientCommands::setIngredientPicker(nullptr);
        Base::TearDown();
    }

    // The example read from its own matrix lines (so a misplaced row would
    // show on reopening), with CF renamed to a name the reference matrix
    // lacks; `rows_` keeps each nutrient's contents.
    Window& open() {
        model().GLRMSOURCE = false;
        Window& w = this->openWindow([this] {
            ProblemModel& m = model();
            auto& names = m.GABMNAMES.make();
            const auto at = static_cast<std::size_t>(std::find(names.begin(), names.end(), "CF") - names.begin());
            EXPECT_LT(at + 1, names.size());  // rows follow it
            names[at] = kUnknown;
            m.GABM.make()[at].cell(2) = test::padTo(kUnknown, 15);
            for (std::size_t i = 0; i < names.size(); ++i) rows_[names[i]] = m.GAAMAT[i];
        });
        path_ = openProblemPath();
        panes::IngredientCommands::setIngredientPicker([](QWidget*) { return addFirstMissingIngredient(); });
        return w;
    }

    // Add Feed Ingredient from the pane's menu; the matching dialog answers
    // `endValue` (1 Ok with the first candidate, 2 Skip), no group for it.
    void add(panes::SectionPane& ingredients, int endValue) {
        this->ui_->choose(endValue, 1);
        this->ui_->choose(0, 0);
        // The right click that opens the menu makes its pane the active one.
        ingredients.host()->setActivePane(&ingredients);
        ingredients.contextMenu()->action(29057)->trigger();
        gridtest::settle();
        ASSERT_EQ(this->ui_->choiceCalls().size(), 2u);
        EXPECT_EQ(this->ui_->choiceCalls()[0].kind, "match");
        EXPECT_EQ(this->ui_->choiceCalls()[0].name, kUnknown);
    }

    static std::vector<std::string> names(panes::SectionPane& p) {
        std::vector<std::string> out;
        for (const ModelRow& r : p.rows()) out.push_back(trimBlanks(r.cell(2)));
        return out;
    }

    // Close the window, save, close the problem and read it again.
    void closeSaveReopen(Window& w) {
        w.runCommand("CLOSE");
        gridtest::settle();
        ASSERT_TRUE(shell::KAYDET(*this->shell_))
            << (this->ui_->messages().empty() ? std::string() : this->ui_->messages().back().text);
        ASSERT_TRUE(shell::FILECLOSE(*this->shell_));
        gridtest::settle();
        resetProblemModel();
        model().GLRMSOURCE = false;
        ASSERT_TRUE(shell::DOOPENFILE(*this->shell_, path_, "E"));
        EXPECT_TRUE(listsOutOfStep(model()).empty()) << listsOutOfStep(model());
    }

    // Every nutrient's contents of the ingredients the example had, under
    // its name; `renamed` is the nutrient the unknown one became.
    void expectRowsUnderTheirNames(const std::string& renamed) {
        const ProblemModel& m = model();
        ASSERT_EQ(m.GAAMAT.size(), m.GABMNAMES.size());
        for (std::size_t i = 0; i < m.GABMNAMES.size(); ++i) {
            const std::string& name = m.GABMNAMES[i];
            SCOPED_TRACE(name);
            const auto was = rows_.find(name == renamed ? std::string(kUnknown) : name);
            ASSERT_NE(was, rows_.end());
            ASSERT_GT(m.GAAMAT[i].size(), was->second.size());
            EXPECT_EQ(TextRow(m.GAAMAT[i].begin(), m.GAAMAT[i].begin() + static_cast<long>(was->second.size())),
                      was->second);
        }
    }

    static std::string lower(const std::string& nutrient) {
        const ProblemModel& m = model();
        for (std::size_t i = 0; i < m.GABM.size(); ++i)
            if (trimBlanks(m.GABM[i].cell(2)) == nutrient) return m.GABM[i].cell(5);
        return "(none)";
    }

    std::map<std::string, TextRow> rows_;
    paths::Path path_;
};

class MatchingRoadTwoPane : public MatchingRoad<twopane::TwoPaneWindow> {
protected:
    void installWindows() override { twopane::installTwoPaneWindows(); }
    const char* openCommand() const override { return "YM_BM_BIR_GIRIS"; }
    const char* windowClass() const override { return "SPLIT_SCREEN_WIND"; }
};

class MatchingRoadCompact : public MatchingRoad<compact::KY_COMPACT_WIN> {
protected:
    void installWindows() override { compact::installCompactWindow(); }
    const char* openCommand() const override { return "KMPKTPENCERE"; }
    const char* windowClass() const override { return "KY_COMPACT_WIN"; }
};

// Skip: the nutrient leaves the problem and the pane; the limit typed before
// the add is kept, and no row moves onto the nutrient above.
TEST_F(MatchingRoadTwoPane, SkipSaveAndReopenKeepEveryRowUnderItsNutrient) {
    twopane::TwoPaneWindow& w = open();
    panes::SectionPane& nutrients = *w.nutrientCommands()->pane();
    type(nutrients, recordOf(nutrients, "CP"), "BMLLIMIT", "24");
    add(*w.ingredientCommands()->pane(), 2);
    EXPECT_EQ(recordOf(nutrients, kUnknown), 0);
    EXPECT_EQ(names(nutrients), model().GABMNAMES.get());
    closeSaveReopen(w);
    EXPECT_TRUE(ui_->messages().empty()) << ui_->messages().front().text;
    const auto& bm = model().GABMNAMES.get();
    EXPECT_EQ(std::find(bm.begin(), bm.end(), kUnknown), bm.end());
    expectRowsUnderTheirNames("");
    EXPECT_EQ(lower("CP"), "    24.0000");
}

// Ok with a relink: the pane shows the new name, and reopened, the
// nutrient keeps the contents it had under its old name.
TEST_F(MatchingRoadTwoPane, RelinkSaveAndReopenKeepTheLink) {
    twopane::TwoPaneWindow& w = open();
    panes::SectionPane& nutrients = *w.nutrientCommands()->pane();
    const int at = recordOf(nutrients, kUnknown);
    type(nutrients, recordOf(nutrients, "CP"), "BMLLIMIT", "24");
    add(*w.ingredientCommands()->pane(), 1);
    const std::string linked = ui_->choiceCalls()[0].items.front();
    EXPECT_EQ(trimBlanks(nutrients.cell(at, 2)), linked);
    EXPECT_EQ(names(nutrients), model().GABMNAMES.get());
    closeSaveReopen(w);
    const auto& bm = model().GABMNAMES.get();
    EXPECT_NE(std::find(bm.begin(), bm.end(), linked), bm.end());
    expectRowsUnderTheirNames(linked);
    EXPECT_EQ(lower("CP"), "    24.0000");
}

// The five-pane window runs the same add: its nutrient pane follows, and a
// limit typed there after the add goes back under its nutrient.
TEST_F(MatchingRoadCompact, SkipThenALimitTypedBelowTheRemovedNutrient) {
    compact::KY_COMPACT_WIN& w = open();
    panes::SectionPane& nutrients = *w.nutrientCommands()->pane();
    add(*w.ingredientCommands()->pane(), 2);
    EXPECT_EQ(names(nutrients), model().GABMNAMES.get());
    const int lysine = recordOf(nutrients, "LYSINE");
    ASSERT_GT(lysine, 0);
    type(nutrients, lysine, "BMLLIMIT", "1.3");
    closeSaveReopen(w);
    expectRowsUnderTheirNames("");
    EXPECT_EQ(lower("LYSINE"), "     1.3000");
}

}  // namespace
}  // namespace tarvo::matchingtest
