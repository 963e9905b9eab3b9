// The road a formulator takes with ratios on a shipped example: open the
// ratio window from the menu or the navigation bar, add a ratio, solve,
// read each ratio's result against the model, save and open again.
#include <QMdiArea>
#include <QStatusBar>
#include <QTest>
#include <QToolButton>

#include "entry/entry_menus.h"
#include "gui_ratios/ratio_fixture.h"
#include "panes/context_menus.h"
#include "platform/clock/clock.h"
#include "platform/gui/qtext.h"
#include "shell/nav_dialog.h"
#include "shell/problem_files.h"
#include "shell/shell_settings.h"
#include "shell/shell_state.h"
#include "shell/shell_window.h"
#include "support/shipped_data.h"
#include "panes/two_pane_menu.h"

namespace tarvo::ratiotest {
namespace {

// Each test starts from reset shell state, registrations, problem model, settings and clip cell,
// with a fake clock installed. It then works on a freshly shown shell window.
class RatioRoadTest : public ::testing::Test {
protected:
    // The resets come before the installs, so each test starts with only the problem files, ratio
    // window and two-pane windows registered here.
    void SetUp() override {
        // A failed assertion in SetUp skips the test body. shell_ then stays null.
        ASSERT_TRUE(data_.installed());
        clock::install(&clock_);
        resetShellState();
        shell::resetShellRegistrations();
        resetProblemModel();
        shell::resetSettings();
        rules::GUCLIPCELL().reset();
        shell::installProblemFiles();
        entry::installRatioWindow();
        twopane::installTwoPaneWindows();
        shell_ = std::make_unique<SSHELLWINDOW>(nullptr, 1);
        shell_->show();
        // The shell is made the active window so keys and focus reach it.
        QApplication::setActiveWindow(shell_.get());
    }
    // Child windows are closed and pending events settled while the shell still exists. Only then
    // are the shell and the shared state taken down, with the clock uninstalled last.
    void TearDown() override {
        // shell_ is null when SetUp stopped before building it.
        if (shell_) shell_->CLOSECHILDREN();
        gridtest::settle();
        shell_.reset();
        shell::resetShellRegistrations();
        resetShellState();
        resetTableServers();
        resetProblemModel();
        rules::GUCLIPCELL().reset();
        clock::install(nullptr);
    }
    // The assertion inside this void helper returns only from the helper. Callers go on after a
    // failed open.
    void openProblem() { ASSERT_TRUE(shell::DOOPENFILE(*shell_, data_.problem("BROILER_STARTER.VQD"), "E")); }
    DataWindow* window(const char* name) { return shell_->GETDWINDOW(name); }
    // Scans the server's records from 1 upward and returns the first whose trimmed columns 2 and 3
    // equal the numerator and the denominator. Returns 0 when none match, so an ASSERT_EQ on the
    // record number also catches a missing ratio.
    static int recordOf(panes::SectionPane& p, const std::string& num, const std::string& den) {
        for (int r = 1; r <= p.server()->recCount(); ++r)
            if (trimBlanks(p.server()->get(r, 2)) == num && trimBlanks(p.server()->get(r, 3)) == den) return r;
        return 0;
    }
    // Puts the cursor on the record and on the column found by field name, then types into the
    // focused grid. Return is pressed only when an editor opened, which stores the edit. The
    // settle lets the queued work run before the caller reads the cell.
    static void type(panes::SectionPane& p, int rec, const char* field, const QString& text) {
        ProgramGrid& g = *p.BROWSER();
        g.gotoRecord(rec);
        g.setCurrentColumn(g.columnPos(field));
        g.setFocus();
        gridtest::typeText(g, text);
        if (QLineEdit* e = gridtest::editor(g)) gridtest::key(e, Qt::Key_Return);
        gridtest::settle();
    }
    // Every pane row equals its model row, byte for byte.
    static void expectRowsEqualTheModel(panes::SectionPane& p) {
        // The sizes are asserted first, so the indexing of m.GABMO below stays in range.
        const std::vector<ModelRow> rows = p.rows();
        const ProblemModel& m = model();
        ASSERT_EQ(rows.size(), m.GABMO.size());
        for (std::size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i].code, m.GABMO[i].code) << i;
            EXPECT_EQ(rows[i].texts, m.GABMO[i].texts) << i;
        }
    }
    std::string caption() { return gui::fromQ(shell_->windowTitle()); }

    clock::FakeClock clock_;
    test::ScopedScriptedUi ui_;
    ScriptedChooser chooser_;
    test::ShippedData data_;
    std::unique_ptr<SSHELLWINDOW> shell_;
};

// Opens the entry window through the BMO_GIRIS action, adds a LYSINE/METHIONINE ratio from the
// pane's context menu, gives it an upper limit of 3, solves twice, then saves, closes and reopens
// the problem to find the new ratio in the model.
TEST_F(RatioRoadTest, EntryWindowAddsSolvesAndItsRatiosSurviveSaving) {
    openProblem();
    ASSERT_TRUE(shell_->action("BMO_GIRIS")->isEnabled());
    shell_->action("BMO_GIRIS")->trigger();
    gridtest::settle();
    auto* w = dynamic_cast<entry::BBMO_GIR_WIN*>(window("BBMO_GIR_WIN"));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(caption(), "TARVO_Lun 2.7E - Nutrient Ratios Input Window");
    EXPECT_EQ(w->stateText(), "No solution");
    EXPECT_TRUE(w->windowMenu()->action(entry::kRatioSolutionItem)->isEnabled());
    panes::SectionPane& pane = *w->pane();
    // The shipped problem has one ratio, CALCIUM over APHOSPOR, at record 1 with BMOLLIMIT 2.0000.
    ASSERT_EQ(pane.rowCount(), 1);
    const int capa = recordOf(pane, "CALCIUM", "APHOSPOR");
    ASSERT_EQ(capa, 1);
    EXPECT_EQ(pane.server()->get(1, "BMOLLIMIT"), "     2.0000");
    // The cursor starts on the BMONAME2 column.
    EXPECT_EQ(pane.BROWSER()->currentColumn(), pane.BROWSER()->columnPos("BMONAME2"));

    // The context menu's item runs the window's command.
    chooser_.pick({"LYSINE", "METHIONINE"});
    // The chooser hands out its picks in order: first the numerator, then the denominator. 29189
    // is PBEKLE in the menu table checked at the end of this file.
    pane.contextMenu()->action(29189)->trigger();
    gridtest::settle();
    const int lm = recordOf(pane, "LYSINE", "METHIONINE");
    // The new ratio is appended after the shipped one, as record 2.
    ASSERT_EQ(lm, 2);
    type(pane, lm, "BMOULIMIT", "3");

    w->windowMenu()->action(entry::kRatioSolutionItem)->trigger();
    gridtest::settle();
    ProblemModel& m = model();
    // After the solve the model's GCSOLSTATE is "E" and the window reports an optimum.
    ASSERT_EQ(m.GCSOLSTATE, "E");
    EXPECT_EQ(w->stateText(), "Solution optimum");
    expectRowsEqualTheModel(pane);
    // The ratio's result must lie between 2.0 and 2.4. Each bound is widened by 1e-6, so a printed
    // value that sits on a bound still passes.
    const double ratio = numberTextValue(pane.server()->get(capa, "BMOACOZUM"));
    EXPECT_GE(ratio, 2.0 - 1e-6);
    EXPECT_LE(ratio, 2.4 + 1e-6);
    // The added ratio's result must not exceed the 3 typed as its BMOULIMIT.
    EXPECT_LE(numberTextValue(pane.server()->get(lm, "BMOACOZUM")), 3.0 + 1e-6);
    // The result text is kept byte for byte to compare with BMOOCOZUM after the next solve.
    const std::string first = pane.server()->get(capa, "BMOACOZUM");

    // A second solve keeps the first one's value as the previous solution.
    w->windowMenu()->action(entry::kRatioSolutionItem)->trigger();
    gridtest::settle();
    EXPECT_EQ(pane.server()->get(capa, "BMOOCOZUM"), first);
    expectRowsEqualTheModel(pane);

    // KAYDET writes the problem and FILECLOSE takes the ratio window down with it.
    ASSERT_TRUE(shell::KAYDET(*shell_));
    ASSERT_TRUE(shell::FILECLOSE(*shell_));
    gridtest::settle();
    EXPECT_EQ(window("BBMO_GIR_WIN"), nullptr);
    // The model is reset so the reopened values come from the saved file, not from memory.
    resetProblemModel();
    openProblem();
    ASSERT_EQ(model().GABMO.size(), 2u);
    const ModelRow& added = model().GABMO[1];
    EXPECT_EQ(added.code, 2);
    EXPECT_EQ(trimBlanks(added.cell(2)), "LYSINE");
    EXPECT_EQ(trimBlanks(added.cell(3)), "METHIONINE");
    // Cell 6 brings back the 3 typed as the upper limit.
    EXPECT_EQ(numberTextValue(added.cell(6)), 3.0);
}

// Opens the two-pane window from the navigation bar, adds CP/ME_PO in the lower pane, solves with
// the strip's button, and checks that only ratios over known nutrients get a result.
TEST_F(RatioRoadTest, TwoPaneWindowFromTheNavigationBarSolvesOnlyKnownRatios) {
    openProblem();
    // A ratio over a nutrient the problem does not have takes no result.
    ModelRow unknown(kBmoCells);
    // The names are padded to 15 characters like the model's other cells. The row is pushed before
    // the window opens, so the lower pane shows it as record 2.
    unknown.code = 2;
    unknown.cell(2) = test::padTo("NOSUCH", 15);
    unknown.cell(3) = test::padTo("DM", 15);
    model().GABMO.make().push_back(unknown);

    // The bar item BM_BMO_GIR under the header IKILI_PENCERELER is what opens BBM_BMO_WIN. Both
    // are looked up by symbol, and null means the bar lacks them.
    OUTLOOKBARHEADER* header = shell_->GETOBDLG()->ODCOOBAR()->GETHEADERFROMSYMBOL("IKILI_PENCERELER");
    ASSERT_NE(header, nullptr);
    OUTLOOKBARITEM* item = header->GETITEMFROMSYMBOL("BM_BMO_GIR");
    ASSERT_NE(item, nullptr);
    shell_->GETOBDLG()->OLBITEMCLICKED(item);
    gridtest::settle();
    auto* w = dynamic_cast<twopane::TwoPaneWindow*>(window("BBM_BMO_WIN"));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(caption(), "TARVO_Lun 2.7 - Nutrient + Nutrient Ratio Window");
    panes::SectionPane& ratios = *w->secondPane();
    EXPECT_EQ(ratios.descriptor().name, "SUB_FORM_BMO");
    // The lower pane shows the shipped ratio and the NOSUCH/DM row.
    ASSERT_EQ(ratios.rowCount(), 2);

    // The ratio context menu's add, as the user runs it in the lower pane.
    ratios.BROWSER()->setFocus();
    w->setActivePane(&ratios);
    chooser_.pick({"CP", "ME_PO"});
    ratios.contextMenu()->action(29189)->trigger();
    gridtest::settle();
    // The first chooser call asks for the numerator.
    EXPECT_EQ(chooser_.calls.at(0).caption, "Numerator Selection");
    // CP/ME_PO lands as record 3.
    EXPECT_EQ(recordOf(ratios, "CP", "ME_PO"), 3);
    // The add raises the pane's BMOGDEG flag until it is written back.
    EXPECT_TRUE(w->paneFlag("BMOGDEG"));

    // The PBDURUM button on the window's strip starts the solve.
    QTest::mouseClick(w->strip()->PBDURUM(), Qt::LeftButton);
    gridtest::settle();
    ASSERT_EQ(model().GCSOLSTATE, "E");
    EXPECT_FALSE(w->paneFlag("BMOGDEG"));  // written back before the solve
    expectRowsEqualTheModel(ratios);
    const double ratio = numberTextValue(ratios.server()->get(1, "BMOACOZUM"));
    EXPECT_GE(ratio, 2.0 - 1e-6);
    EXPECT_LE(ratio, 2.4 + 1e-6);
    // The NOSUCH/DM ratio is left with a blank result and a blank BMOSPRICE.
    EXPECT_TRUE(isBlankNumberText(ratios.server()->get(2, "BMOACOZUM")));
    EXPECT_TRUE(isBlankNumberText(ratios.server()->get(2, "BMOSPRICE")));
    EXPECT_FALSE(isBlankNumberText(ratios.server()->get(3, "BMOACOZUM")));
}

// Deletes LYSINE from the upper pane and checks that every ratio using it goes with it, that the
// remaining ratios are renumbered, and that closing writes them to the model.
TEST_F(RatioRoadTest, ANutrientDeletedAboveTakesItsRatiosBelow) {
    openProblem();
    shell_->action("BM_BMO_GIR")->trigger();
    gridtest::settle();
    auto* w = dynamic_cast<twopane::TwoPaneWindow*>(window("BBM_BMO_WIN"));
    ASSERT_NE(w, nullptr);
    panes::SectionPane& nutrients = *w->firstPane();
    panes::SectionPane& ratios = *w->secondPane();
    // Ratios 2 to 4 added in the pane: LYSINE as numerator and as denominator.
    w->setActivePane(&ratios);
    // Three PBEKLE runs consume the six picks in pairs: LYSINE/METHIONINE, CP/ME_PO and
    // TRIONIN/LYSINE.
    chooser_.pick({"LYSINE", "METHIONINE", "CP", "ME_PO", "TRIONIN", "LYSINE"});
    for (int i = 0; i < 3; ++i) w->runCommand("PBEKLE");
    gridtest::settle();
    ASSERT_EQ(ratios.rowCount(), 4);

    // If LYSINE appeared twice, the last record found would be used. 0 means it was not found.
    int lysine = 0;
    for (int r = 1; r <= nutrients.server()->recCount(); ++r)
        if (trimBlanks(nutrients.server()->get(r, 2)) == "LYSINE") lysine = r;
    ASSERT_GT(lysine, 0);
    w->setActivePane(&nutrients);
    nutrients.BROWSER()->gotoRecord(lysine);
    // Yes answers the delete question. scriptDone confirms that the answer was consumed.
    ui_->answer(ui::Answer::Yes);
    w->runCommand("PBSIL");
    gridtest::settle();
    EXPECT_TRUE(ui_->scriptDone());

    // Each ratio reads as "code numerator/denominator". CP/ME_PO, added as record 3, now carries
    // code 2.
    std::vector<std::string> left;
    for (int r = 1; r <= ratios.server()->recCount(); ++r)
        left.push_back(trimBlanks(ratios.server()->get(r, 1)) + " " + trimBlanks(ratios.server()->get(r, 2)) + "/" +
                       trimBlanks(ratios.server()->get(r, 3)));
    EXPECT_EQ(left, (std::vector<std::string>{"1 CALCIUM/APHOSPOR", "2 CP/ME_PO"}));
    EXPECT_TRUE(w->paneFlag("BMOGDEG"));

    // Closing the window writes the pane back. The model keeps two ratios and GLBMOCHANGED is set.
    w->windowMenu()->action(panes::kCloseItem)->trigger();
    gridtest::settle();
    ASSERT_EQ(model().GABMO.size(), 2u);
    EXPECT_EQ(model().GABMO[1].code, 2);
    EXPECT_EQ(trimBlanks(model().GABMO[1].cell(2)), "CP");
    EXPECT_TRUE(model().GLBMOCHANGED);
}

// With GLDATAREADY cleared after opening, PBCOZUM only puts a status-bar message. The solve count
// stays 0, the state text stays "No solution" and no message box appears.
TEST_F(RatioRoadTest, EntryWindowSolveWithoutDataOnlySaysSo) {
    openProblem();
    shell_->action("BMO_GIRIS")->trigger();
    gridtest::settle();
    auto* w = dynamic_cast<entry::BBMO_GIR_WIN*>(window("BBMO_GIR_WIN"));
    ASSERT_NE(w, nullptr);
    model().GLDATAREADY = false;
    w->runCommand("PBCOZUM");
    gridtest::settle();
    EXPECT_EQ(gui::fromQ(shell_->statusBar()->currentMessage()), "Not enough data entry was made...");
    EXPECT_EQ(model().GNSOLCOUNT, 0);
    EXPECT_EQ(w->stateText(), "No solution");
    EXPECT_TRUE(ui_->messages().empty());
}

// The ratio window's menu, keys, toolbar and context menu as data.
TEST(RatioMenus, FollowTheirTables) {
    // An expected menu item. An empty shortcut means the item has none.
    struct Item {
        int id;
        const char* name;
        const char* shortcut;
    };
    const Item menu[] = {{29183, "CLOSE", ""},       {29185, "CUT", "Ctrl+X"},     {29186, "COPY", "Ctrl+C"},
                         {29187, "PASTE", "Ctrl+V"}, {29189, "PBEKLE", ""},        {29190, "PBSIL", ""},
                         {29192, "PBCOZUM", ""},     {29194, "WIN_HESMAK", ""},    {29196, "HELPINDEX", "F1"},
                         {29197, "HELPCONTENTS", "F2"}, {29198, "CONTEXTHELP", "F3"}, {29200, "OHAKKINDA", "F4"}};
    // Only Item entries are compared. Entries of other kinds are left out.
    std::vector<const shell::MenuEntry*> items;
    for (const shell::MenuEntry& e : entry::bmoGirMenuTable())
        if (e.kind == shell::EntryKind::Item) items.push_back(&e);
    // The count is asserted first, so menu[i] and items[i] stay in step.
    ASSERT_EQ(items.size(), std::size(menu));
    std::vector<std::pair<std::string, int>> keys;
    for (std::size_t i = 0; i < items.size(); ++i) {
        SCOPED_TRACE(menu[i].name);
        EXPECT_EQ(items[i]->id, menu[i].id);
        EXPECT_EQ(items[i]->name, menu[i].name);
        EXPECT_EQ(items[i]->shortcut, menu[i].shortcut);
        EXPECT_TRUE(items[i]->enabledAtStart);  // the solve item too: the solve itself refuses
        // Shortcuts are collected in menu order. The accelerator table must list the same keys for
        // the same ids in that order.
        if (*menu[i].shortcut) keys.emplace_back(menu[i].shortcut, menu[i].id);
    }
    std::vector<std::pair<std::string, int>> accelerators;
    for (const shell::AcceleratorEntry& k : entry::bmoGirMenuKeys()) accelerators.emplace_back(k.key, k.id);
    EXPECT_EQ(accelerators, keys);

    std::vector<int> bar;
    for (const shell::ToolbarEntry& b : entry::bmoGirMenuToolbar()) bar.push_back(b.id);
    // The toolbar's ids are compared in order, including its 0 entries.
    EXPECT_EQ(bar, (std::vector<int>{29183, 0, 29185, 29186, 29187, 0, 29189, 29190, 0, 29192, 29194, 0, 29196}));

    std::vector<std::pair<int, std::string>> context;
    // The context menu takes its items from the window menu's edit, add and delete commands.
    for (const shell::MenuEntry& e : panes::bmoConMenuTable())
        if (e.kind == shell::EntryKind::Item) context.emplace_back(e.id, e.name);
    EXPECT_EQ(context, (std::vector<std::pair<int, std::string>>{
                           {29185, "CUT"}, {29186, "COPY"}, {29187, "PASTE"}, {29189, "PBEKLE"}, {29190, "PBSIL"}}));
    // Both ratio panes take it.
    EXPECT_EQ(entry::ratioEntryPane().contextMenu, &panes::bmoConMenuTable());
    EXPECT_EQ(twopane::SUB_FORM_BMO().contextMenu, &panes::bmoConMenuTable());
}

}  // namespace
}  // namespace tarvo::ratiotest
