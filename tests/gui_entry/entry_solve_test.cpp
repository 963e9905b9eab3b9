#include <QLineEdit>
#include <QStatusBar>
#include <filesystem>
#include <map>

#include "entry/entry_menus.h"
#include "foundation/problem_file.h"
#include "foundation/sample_data.h"
#include "gui_entry/entry_fixture.h"
#include "panes/pane_host.h"
#include "platform/gui/qtext.h"
#include "platform/text/number_entry.h"
#include "shell/shell_state.h"
#include "shell/shell_window.h"
#include "support/temp_folders.h"
#include <QMdiArea>

namespace fs = std::filesystem;

namespace tarvo::entrytest {
namespace {

// A shipped example problem read through the problem-file reader.
class EntrySolve : public EntryTest {
protected:
    void SetUp() override {
        EntryTest::SetUp();
        dir_ = fs::temp_directory_path() / (std::string(tarvo::test::kTurkishName) + " entry " + std::to_string(::getpid()));
        fs::remove_all(dir_);
        const paths::Path source = paths::Path(TARVO_SOURCE_DIR) / "data";
        sys_ = paths::Path(dir_ / "SysData");
        ASSERT_TRUE(installReferenceData(source, sys_).ok);
        const SampleInstall probs = installExampleProblems(source, sys_, sys_ / "Data");
        ASSERT_TRUE(probs.ok) << probs.message;
        examples_ = probs.written;
    }
    void TearDown() override {
        EntryTest::TearDown();
        fs::remove_all(dir_);
    }
    void read(const paths::Path& path) {
        dbf::Table refmat, defs, t;
        ASSERT_TRUE(refmat.open(sys_ / "KRVREFMAT.DBF", dbf::Share::Shared, dbf::Access::ReadOnly));
        ASSERT_TRUE(defs.open(sys_ / "KRVBMDESC.DBF", dbf::Share::Shared, dbf::Access::ReadOnly));
        ASSERT_TRUE(t.open(path));
        resetProblemModel();
        model().GLRMSOURCE = true;
        ASSERT_EQ(APRODIZOLUSTUR(nullptr, t, refmat, defs).RESULT, 1);
        MI_ENADISABLE(true);
        ASSERT_TRUE(model().GLDATAREADY);
    }
    QString field(const char* name) { return window_->findChild<QLineEdit*>(name)->text(); }
    // Every grid row equals the model row of its name, cell by cell.
    void expectCopyEqualsModel() {
        const std::vector<ModelRow> copy = window_->pane()->rows();
        ASSERT_EQ(copy.size(), model().GAYM.size());
        std::map<std::string, const ModelRow*> byName;
        for (const ModelRow& r : model().GAYM) byName[trimBlanks(r.cell(2))] = &r;
        for (const ModelRow& r : copy) {
            const ModelRow* m = byName[trimBlanks(r.cell(2))];
            ASSERT_NE(m, nullptr);
            EXPECT_EQ(r.code, m->code);
            EXPECT_EQ(r.texts, m->texts) << trimBlanks(r.cell(2));
        }
    }

    fs::path dir_;
    paths::Path sys_;
    std::vector<paths::Path> examples_;
};

TEST_F(EntrySolve, OneAndTwoSolvesShowTheModelsResults) {
    ASSERT_FALSE(examples_.empty());
    for (const paths::Path& path : examples_) {
        SCOPED_TRACE(path.native());
        read(path);
        open();
        type(1, "YMPRICE", "1");  // a price edit goes in before the solve
        const std::string edited = trimBlanks(server().get(1, "YMNAME"));
        window_->runCommand("PBCOZUM");
        EXPECT_EQ(window_->stateText(), panes::kSolutionOptimum);
        EXPECT_EQ(model().GNSOLCOUNT, 1);
        expectCopyEqualsModel();
        // Sorted by share, largest first.
        for (int r = 2; r <= server().recCount(); ++r)
            EXPECT_GE(numberTextValue(server().get(r - 1, "YMACOZUM")), numberTextValue(server().get(r, "YMACOZUM")));
        const auto& names = model().GAYMNAMES.get();
        const auto at = static_cast<std::size_t>(std::find(names.begin(), names.end(), edited) - names.begin());
        EXPECT_EQ(model().GAYM[at].cell(3), "      1.000");
        EXPECT_EQ(gui::fromQ(field("SLE_COZUM_MAL")), numberText(model().GFCOST, 3));
        EXPECT_TRUE(field("SLE_OCOZUM_MAL").isEmpty());
        EXPECT_EQ(grid().footer(columnOf("YMACOZUM")), "# " + trimBlanks(numberText(model().GFTOTAL, 3)));

        window_->runCommand("PBCOZUM");
        EXPECT_EQ(model().GNSOLCOUNT, 2);
        expectCopyEqualsModel();
        EXPECT_EQ(gui::fromQ(field("SLE_OCOZUM_MAL")), numberText(model().GFPREVCOST, 3));
        EXPECT_EQ(gui::fromQ(field("SLE_COZUM_FARKI")), numberText(model().GFCOST - model().GFPREVCOST, 3));
        // An edit puts the state button back.
        goTo(1, "YMFIX");
        window_->runCommand("FDELETE");
        EXPECT_EQ(window_->stateText(), panes::kNoSolutionMade);
        window_.reset();
        // Reopened, the window does not show that solve as current: the
        // data changed after it.
        open();
        EXPECT_EQ(window_->stateText(), panes::kNoSolutionMade);
        window_->runCommand("PBCOZUM");
        EXPECT_EQ(window_->stateText(), panes::kSolutionOptimum);
        window_.reset();
        // Reopened after the solve, it shows that solve's state.
        open();
        EXPECT_EQ(window_->stateText(), panes::kSolutionOptimum);
        window_.reset();
    }
}

TEST_F(EntrySolve, AStoppedSolveLeavesTheWindowAsItWas) {
    read(examples_.front());
    open();
    const std::vector<ModelRow> before = window_->pane()->rows();
    ui_->stopAtPass(1);
    window_->runCommand("PBCOZUM");
    EXPECT_EQ(window_->stateText(), panes::kNoSolutionMade);
    EXPECT_TRUE(field("SLE_COZUM_MAL").isEmpty());
    EXPECT_EQ(model().GCSOLSTATE, "");
    const std::vector<ModelRow> after = window_->pane()->rows();
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < after.size(); ++i) EXPECT_EQ(after[i].texts, before[i].texts);
}

// Solve reads the grid: a price refused in its editor (typed, Solve asked
// for before Enter) is said, and nothing is solved with the price before it.
TEST_F(EntrySolve, ARefusedPriceLeftInTheEditorIsSaidAndNothingIsSolved) {
    read(examples_.front());
    open();
    const std::string before = server().get(1, "YMPRICE");
    type(1, "YMPRICE", "-0.5", false);
    ASSERT_TRUE(grid().isEditing());
    ui_->clear();
    window_->runCommand("PBCOZUM");
    ASSERT_EQ(ui_->messages().size(), 1u);
    EXPECT_EQ(ui_->messages()[0].text, text::entryRefusal("-0.5", text::NumberSign::Unsigned));
    EXPECT_EQ(model().GNSOLCOUNT, 0);
    EXPECT_EQ(ui_->progressBoxes(), 0);
    EXPECT_EQ(server().get(1, "YMPRICE"), before);
    EXPECT_EQ(grid().currentColumn(), columnOf("YMPRICE"));
    // Asked again, with the price the cell kept, it solves.
    window_->runCommand("PBCOZUM");
    EXPECT_EQ(model().GNSOLCOUNT, 1);
}

TEST_F(EntrySolve, NotEnoughDataOnlySaysSo) {
    SSHELLWINDOW main(nullptr, 1);
    read(examples_.front());
    model().GLDATAREADY = false;
    auto* w = new entry::BYM_GIR_WIN(&main);
    w->runCommand("PBCOZUM");
    EXPECT_EQ(main.statusBar()->currentMessage(), panes::kNotEnoughData);
    EXPECT_EQ(model().GNSOLCOUNT, 0);
    EXPECT_EQ(ui_->progressBoxes(), 0);
    delete w;
}

// The cost strip writes a field only when the costs it needs are not 0 and
// never empties one.
TEST_F(EntryTest, CostStrip) {
    loadIngredients(false);
    open();
    struct Case {
        double cost, prev, saved;
        const char* f102;
        const char* f103;
        const char* f104;
        const char* f105;
        const char* f106;
    } cases[] = {
        {10.5, 0, 0, "     10.500", "", "", "", ""},
        {10.5, 0, 9.25, "     10.500", "", "", "      9.250", "      1.250"},
        {11, 10.5, 9.25, "     11.000", "     10.500", "      0.500", "      9.250", "      1.750"},
        // Costs back to 0: every field keeps its text.
        {0, 0, 0, "     11.000", "     10.500", "      0.500", "      9.250", "      1.750"},
    };
    for (const Case& c : cases) {
        model().GFCOST = c.cost;
        model().GFPREVCOST = c.prev;
        model().GFSAVEDCOST = c.saved;
        window_->MALIYETVEFARKLARI();
        const auto text = [this](const char* n) { return gui::fromQ(window_->findChild<QLineEdit*>(n)->text()); };
        EXPECT_EQ(text("SLE_COZUM_MAL"), c.f102) << c.cost;
        EXPECT_EQ(text("SLE_OCOZUM_MAL"), c.f103) << c.cost;
        EXPECT_EQ(text("SLE_COZUM_FARKI"), c.f104) << c.cost;
        EXPECT_EQ(text("SLE_KCOZUM_MAL"), c.f105) << c.cost;
        EXPECT_EQ(text("SLE_KCOZUM_FARKI"), c.f106) << c.cost;
    }
}

}  // namespace
}  // namespace tarvo::entrytest

namespace tarvo::entrytest {
namespace {

// The road a user takes: a problem is open, the main window's Feed
// Ingredient command opens the window through its registration, and the
// main window's menu and toolbar items reach it.
TEST_F(EntrySolve, OpenedAndSolvedThroughTheMainWindow) {
    SSHELLWINDOW main(nullptr, 1);
    main.show();
    read(examples_.front());
    tableServers().GOPROBSERVER = std::make_unique<DBSERVERR>();
    main.MI_ENADISABLE();
    entry::installIngredientWindow();
    ASSERT_TRUE(main.action("YM_GIRIS")->isEnabled());
    main.route("YM_GIRIS");
    gridtest::settle();
    auto* w = dynamic_cast<entry::BYM_GIR_WIN*>(main.GETDWINDOW("BYM_GIR_WIN"));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(main.mdiArea()->activeSubWindow(), w);
    // The solve item of the window's own menu, as the toolbar button runs it.
    w->windowMenu()->action(entry::kSolutionItem)->trigger();
    EXPECT_EQ(w->stateText(), panes::kSolutionOptimum);
    EXPECT_EQ(model().GNSOLCOUNT, 1);
    main.CLOSECHILDREN();
    gridtest::settle();
    EXPECT_EQ(main.GETDWINDOW("BYM_GIR_WIN"), nullptr);
    shell::resetShellRegistrations();
    tableServers().GOPROBSERVER.reset();
    main.hide();
}

}  // namespace
}  // namespace tarvo::entrytest
