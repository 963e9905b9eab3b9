/*
 * Drives the ingredient entry window through the EntryTest fixture: each test loads a
 * three-ingredient problem into the shared model, opens the window and acts on its grid by typing,
 * commands, keys or menu items. The grid works on its own copy held by the array server. Edits
 * show in server() first and reach model() when the window writes them back, as SONKONT2 and
 * closing do. Refusals and questions go through the scripted UI, so answers must be queued before
 * the command that asks. Tests needing the status bar, caption or main-window shortcuts build an
 * SSHELLWINDOW and hand the entry window to it.
 */
#include <QClipboard>
#include <functional>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMenu>
#include <QToolBar>

#include "entry/entry_menus.h"
#include "gui_entry/entry_fixture.h"
#include "panes/context_menus.h"
#include "panes/pane_host.h"
#include "shell/shell_window.h"
#include "support/refused_edit.h"
#include "platform/paths/paths.h"
#include "support/number_fields.h"
#include <QComboBox>
#include <QStatusBar>

namespace tarvo::entrytest {
namespace {

// Collects the trimmed name column (2) of each record in grid order; records count from 1, so an
// empty server gives an empty list.
std::vector<std::string> gridNames(gui::ArrayServer& s) {
    std::vector<std::string> out;
    for (int r = 1; r <= s.recCount(); ++r) out.push_back(trimBlanks(s.get(r, 2)));
    return out;
}

// Without saved shares the grid keeps file order; with the saved shares 30/50/20, CORN GLUTEN (50)
// comes first, then CORN (30), then SOY (20).
TEST_F(EntryTest, RowsFollowTheSavedSolutionOrElseTheFile) {
    loadIngredients(false);
    open();
    EXPECT_EQ(gridNames(server()), (std::vector<std::string>{"CORN", "CORN GLUTEN", "SOY"}));
    window_.reset();

    loadIngredients(true);
    // The false flag belongs to CORN GLUTEN, second in file order; it moves with its row to the
    // front, giving {false, true, true} in the view.
    model().GAYMSTOK.assign({true, false, true});
    open();
    EXPECT_EQ(gridNames(server()), (std::vector<std::string>{"CORN GLUTEN", "CORN", "SOY"}));
    // The stock flags follow the rows into the grid order.
    EXPECT_EQ(model().GAYMSTOKVIEW.get(), (std::vector<bool>{false, true, true}));
}

// A typed limit goes through the rules: stored normalised, the price marks
// the price-save item, and the sorted rows go back by whole name.
TEST_F(EntryTest, SortedRowsGoBackByWholeName) {
    loadIngredients(true);
    open();
    ASSERT_EQ(recordOf("CORN GLUTEN"), 1);
    // Record 1 is CORN GLUTEN after the share sort; "12,5" is read with a comma decimal and stored
    // as "     12.500".
    type(1, "YMLLIMIT", "12,5");
    // Record 2 is CORN, whose price was 7.000; a typed price marks the price-save item.
    type(2, "YMPRICE", "8");
    EXPECT_EQ(server().get(1, "YMLLIMIT"), "     12.500");
    // YMGDEG is true while grid edits are not yet written to the model, and false again once
    // SONKONT2 has written them.
    EXPECT_TRUE(window_->YMGDEG());
    EXPECT_EQ(window_->stateText(), panes::kNoSolutionMade);
    // SONKONT2 matches rows by whole name, not by grid position, so the limit lands on model index
    // 1 (CORN GLUTEN) and the price on index 0 (CORN).
    window_->SONKONT2();
    EXPECT_TRUE(model().GLYMCHANGED);
    EXPECT_FALSE(window_->YMGDEG());
    EXPECT_EQ(model().GAYM[1].cell(5), "     12.500");  // CORN GLUTEN
    EXPECT_EQ(model().GAYM[0].cell(5), B);              // CORN
    EXPECT_EQ(model().GAYM[0].cell(3), "      8.000");
    EXPECT_EQ(model().GAYM[1].cell(3), "     12.000");
}

TEST_F(EntryTest, LimitBesideAFixedValueWarnsAndStaysEmpty) {
    loadIngredients(false);
    // Cell 4 holds CORN's fixed value; with it set, an upper limit typed on record 1 is refused,
    // the cell stays blank and one warning with a tone appears.
    model().GAYM[0].cell(4) = "      5.000";
    open();
    type(1, "YMULIMIT", "9");
    EXPECT_EQ(server().get(1, "YMULIMIT"), B);
    ASSERT_EQ(ui_->messages().size(), 1u);
    EXPECT_EQ(ui_->messages()[0].text, rules::kFixedFirstText);
    EXPECT_EQ(ui_->messages()[0].caption, "Warning...");
    EXPECT_FALSE(ui_->tonesPlayed().empty());
}

TEST_F(EntryTest, ARefusedPriceLeftByEnterOrTabWarnsAfterTheCommitAndKeepsTheCell) {
    loadIngredients(false);
    // Each key gets a fresh window over the same model, so both passes start from CORN's price of
    // 7.000.
    for (const int leaveKey : {Qt::Key_Return, Qt::Key_Tab}) {
        SCOPED_TRACE(leaveKey == Qt::Key_Tab ? "Tab" : "Enter");
        open();
        const int price = columnOf("YMPRICE");
        // Eight whole digits leave no room for the price's decimals.
        const test::LeftCell left = test::typeAndLeave(grid(), 1, price, "12345678", leaveKey);
        ASSERT_TRUE(left.editorOpened);
        // The refusal names the largest number the cell holds.
        EXPECT_EQ(left.boxes, QStringList{gui::displayText(text::widthRefusal(kNumberTextWidth, 3))});
        EXPECT_EQ(server().get(1, "YMPRICE"), "      7.000");
        EXPECT_EQ(grid().currentRecNo(), 1);
        EXPECT_EQ(grid().currentColumn(), price);
        EXPECT_TRUE(left.onlyCurrentSelected);
        // The window is dropped and its queued events settled before the next pass opens a new
        // one.
        window_.reset();
        gridtest::settle();
    }
}

TEST_F(EntryTest, JunkTypedOrPastedIntoAPriceIsRefusedAndThePriceKept) {
    loadIngredients(false);
    open();
    // The helper gets a reader of CORN's price cell so it can check the stored text after each
    // refused entry.
    test::expectNumberJunkRefused(grid(), 1, columnOf("YMPRICE"), false,
                                  [this] { return server().get(1, "YMPRICE"); });
    EXPECT_EQ(server().get(1, "YMPRICE"), "      7.000");
}

// A price and a share keep three decimals: a number with more is refused
// whole with a word (12.34567 was stored as 12.345), one with three taken.
TEST_F(EntryTest, PriceAndLimitCellsTakeANumberWholeOrRefuseItAtTheirDecimals) {
    loadIngredients(false);
    open();
    // All four input columns go through the same three-decimal check on record 1.
    for (const char* field : {"YMPRICE", "YMFIX", "YMLLIMIT", "YMULIMIT"})
        test::expectPaneCellTable(*window_->pane(), 1, field, 3);
}

TEST_F(EntryTest, ClosingUnchangedWritesNothing) {
    loadIngredients(true);
    open();
    // close() runs CLOSE and releases the pointer, since CLOSE deletes the window later; the flags
    // are read after settle has let that happen.
    close();
    EXPECT_FALSE(model().GLYMCHANGED);
    EXPECT_FALSE(model().GLSTOKCHANGED);
}

TEST_F(EntryTest, SaveTakesTheTextStillInTheEditor) {
    loadIngredients(false);
    open();
    // With enter false, "40" stays in the open editor; SONKONT2 must commit it first, so model row
    // 2 (SOY) gets "     40.000" in cell 4.
    type(3, "YMFIX", "40", false);
    ASSERT_NE(gridtest::editor(grid()), nullptr);
    window_->SONKONT2();
    EXPECT_EQ(model().GAYM[2].cell(4), "     40.000");
}

TEST_F(EntryTest, SystemCloseIsIgnored) {
    loadIngredients(false);
    open();
    // This is QWidget's close, the system close path, not the CLOSE command; the window turns it
    // down and stays shown.
    window_->close();
    gridtest::settle();
    EXPECT_TRUE(window_->isVisible());
}

TEST_F(EntryTest, StockLockSurvivesReopening) {
    loadIngredients(true);
    open();
    goTo(recordOf("CORN"), "YMPRICE");
    // After the share sort CORN is record 2, so YMSTOKKONT on it clears view index 1 and sets the
    // stock-changed flag.
    window_->runCommand("YMSTOKKONT");
    EXPECT_EQ(model().GAYMSTOKVIEW[1], false);
    EXPECT_TRUE(model().GLSTOKCHANGED);
    // An out-of-stock row takes no typing.
    type(recordOf("CORN"), "YMPRICE", "99");
    EXPECT_EQ(server().get(recordOf("CORN"), "YMPRICE"), "      7.000");
    // Closing writes the view flags back in file order, where CORN is first: {false, true, true}.
    close();
    EXPECT_EQ(model().GAYMSTOK.get(), (std::vector<bool>{false, true, true}));

    open();
    // The reopened window takes CORN's stock flag from the model again and draws its name in
    // predefined colour 3.
    const int rec = recordOf("CORN");
    EXPECT_FALSE(model().GAYMSTOKVIEW[static_cast<std::size_t>(rec - 1)]);
    EXPECT_EQ(grid().cellLook(rec, columnOf("YMNAME"), false).textColour, gui::predefinedColour(3));
}

TEST_F(EntryTest, AddKeepsOneEntryPerIngredientAndAsksGroups) {
    loadIngredients(true);
    ProblemModel& m = model();
    // One group and one combination, each with a membership row of three entries, one per
    // ingredient; adding two ingredients must widen both rows to five.
    ModelRow g(kYmgCells);
    g.cell(2) = "GRAINS";
    m.GAYMG.assign({g});
    m.GAYMGNAMES.assign({"GRAINS"});
    m.GAYMGMAT.assign({{"1.0000", "1.0000", "0.0000"}});
    ModelRow k(kYmkCells);
    k.cell(2) = "C1";
    m.GAYMK.assign({k});
    m.GAYMKNAMES.assign({"C1"});
    m.GAYMKMAT.assign({{"-1.0000", "2.0000", "0.0000"}});
    // The picker appends BARLEY and WHEAT to the model rows, names and every analysis row, with
    // codes following the row count, and returns 1.
    entry::BYM_GIR_WIN::setIngredientPicker([](QWidget*) -> unsigned {
        ProblemModel& md = model();
        for (const char* name : {"BARLEY", "WHEAT"}) {
            ModelRow r(kYmCells);
            r.code = static_cast<long>(md.GAYM.size() + 1);
            r.cell(2) = test::padTo(name, 30);
            md.GAYM.make().push_back(r);
            md.GAYMNAMES.make().push_back(name);
            for (auto& row : md.GAAMAT.make()) row.push_back("     1.0000");
        }
        return 1;
    });
    open();
    ui_->choose(1, 1);  // BARLEY into GRAINS
    ui_->choose(0, 0);  // WHEAT into none
    // New rows go after the sorted ones, one group question is asked per new ingredient, and
    // YMGDEG turns on.
    window_->runCommand("YEMMADEKLE");
    EXPECT_EQ(gridNames(server()), (std::vector<std::string>{"CORN GLUTEN", "CORN", "SOY", "BARLEY", "WHEAT"}));
    EXPECT_EQ(m.GAYMSTOK.size(), 5u);
    EXPECT_EQ(m.GAYMSTOKVIEW.size(), 5u);
    EXPECT_EQ(ui_->choiceCalls().size(), 2u);
    EXPECT_EQ(m.GAYMKMAT[0].size(), 5u);
    EXPECT_EQ(m.GAYMGMAT[0].size(), 5u);
    EXPECT_TRUE(window_->YMGDEG());
}

TEST_F(EntryTest, DeleteAsksAndNoChangesNothing) {
    loadIngredients(false);
    ProblemModel& m = model();
    ModelRow k(kYmkCells);
    k.cell(2) = "C1";
    m.GAYMK.assign({k});
    m.GAYMKNAMES.assign({"C1"});
    // C1 has 0 for CORN, -1 for CORN GLUTEN and 2 for SOY, so deleting CORN GLUTEN touches the
    // combination.
    m.GAYMKMAT.assign({{"0.0000", "-1.0000", "2.0000"}});
    open();
    goTo(2, "YMPRICE");  // CORN GLUTEN, member of C1

    // First run: No to the delete question keeps all three records.
    ui_->answer(ui::Answer::No);
    window_->runCommand("PBSIL");
    EXPECT_EQ(server().recCount(), 3);

    // Second run: Yes to the delete, then No to the combination question; the whole delete is
    // dropped, so rows, C1 and each analysis row's width of 3 stay.
    ui_->answer(ui::Answer::Yes);
    ui_->answer(ui::Answer::No);  // keep the combination: nothing goes
    window_->runCommand("PBSIL");
    EXPECT_EQ(server().recCount(), 3);
    EXPECT_EQ(m.GAYMK.size(), 1u);
    EXPECT_EQ(m.GAAMAT[0].size(), 3u);

    // Third run: both Yes; CORN GLUTEN leaves the grid, names, rows, both stock lists and each
    // analysis row (DM keeps 88 and 89), and C1 is removed.
    ui_->answer(ui::Answer::Yes);
    ui_->answer(ui::Answer::Yes);
    window_->runCommand("PBSIL");
    EXPECT_EQ(gridNames(server()), (std::vector<std::string>{"CORN", "SOY"}));
    EXPECT_EQ(m.GAYMNAMES.get(), (std::vector<std::string>{"CORN", "SOY"}));
    EXPECT_EQ(m.GAYM.size(), 2u);
    EXPECT_EQ(m.GAYMSTOK.size(), 2u);
    EXPECT_EQ(m.GAYMSTOKVIEW.size(), 2u);
    EXPECT_EQ(m.GAAMAT[1], (std::vector<std::string>{"    88.0000", "    89.0000"}));
    EXPECT_TRUE(m.GAYMK.empty());
    // scriptDone checks that all five queued answers were taken.
    EXPECT_TRUE(ui_->scriptDone());
}

TEST_F(EntryTest, ClipboardActsOnlyOnInputColumns) {
    loadIngredients(false);
    model().GAYM[0].cell(5) = "      2.000";
    model().GAYM[1].cell(4) = "      5.000";
    open();
    goTo(1, "YMNAME");
    window_->runCommand("COPY");
    // YMNAME is not an input column, so COPY leaves the program's clip cell empty.
    EXPECT_FALSE(rules::GUCLIPCELL());
    goTo(1, "YMLLIMIT");
    // CUT on CORN's lower limit (cell 5, 2.000) fills the clip cell and blanks the grid cell.
    window_->runCommand("CUT");
    EXPECT_EQ(*rules::GUCLIPCELL(), "      2.000");
    EXPECT_EQ(server().get(1, "YMLLIMIT"), B);
    // Beside a fixed value: refused, and the clipboard keeps its value.
    goTo(2, "YMULIMIT");
    window_->runCommand("PASTE");
    EXPECT_EQ(server().get(2, "YMULIMIT"), B);
    EXPECT_EQ(*rules::GUCLIPCELL(), "      2.000");
    // SOY has no fixed value, so the same paste lands there.
    goTo(3, "YMULIMIT");
    window_->runCommand("PASTE");
    EXPECT_EQ(server().get(3, "YMULIMIT"), "      2.000");
    // A pasted price marks prices changed, as a typed one does.
    goTo(3, "YMPRICE");
    window_->runCommand("PASTE");
    EXPECT_TRUE(window_->pricesChanged());
    // The No answers the question that closing asks about the changed prices.
    ui_->answer(ui::Answer::No);
    close();
    // The copy outlasts its window, for the next window's paste.
    EXPECT_EQ(rules::GUCLIPCELL(), "      2.000");
}

// Nothing copied in the program's grids: Edit > Paste (the command its
// Ctrl+V runs) on the selected price, no editor open, puts what the user
// copied elsewhere (a spreadsheet's cell) through the checks of a typed
// price, or refuses it with the word typing gets.
TEST_F(EntryTest, PasteOnTheSelectedPriceTakesWhatWasCopiedElsewhere) {
    loadIngredients(false);
    open();
    const int corn = recordOf("CORN");
    goTo(corn, "YMPRICE");
    ASSERT_FALSE(grid().isEditing());
    // The clip cell is empty (SetUp resets it), so PASTE reads the system clipboard; one trailing
    // newline is taken, so "7.75\n" stores "      7.750".
    QGuiApplication::clipboard()->setText("7.75\n");
    window_->runCommand("PASTE");
    gridtest::settle();
    EXPECT_TRUE(ui_->messages().empty());
    EXPECT_EQ(server().get(corn, "YMPRICE"), "      7.750");
    EXPECT_TRUE(window_->pricesChanged());
    // Two lines, a grouped number with a comma decimal, and a signed value are each refused with
    // the unsigned-entry word, and 7.750 stays.
    for (const char* refused : {"7.75\n8.25\n", "1.234,50", "-5"}) {
        SCOPED_TRACE(refused);
        ui_->clear();
        QGuiApplication::clipboard()->setText(refused);
        window_->runCommand("PASTE");
        gridtest::settle();
        ASSERT_EQ(ui_->messages().size(), 1u);
        EXPECT_EQ(ui_->messages()[0].text, text::entryRefusal(refused, text::NumberSign::Unsigned));
        EXPECT_EQ(server().get(corn, "YMPRICE"), "      7.750");
    }
    ui_->answer(ui::Answer::No);
    close();
}

// The program's copy of a cell is pasted only until another program copies:
// then what that program copied is the value copied last, whichever road
// the paste takes.
TEST_F(EntryTest, EveryPasteRoadTakesTheValueCopiedLast) {
    loadIngredients(false);
    open();
    const int corn = recordOf("CORN"), soy = recordOf("SOY");
    // Each road is run twice: once with another program copying after COPY, once with the
    // program's copy alone.
    const std::pair<const char*, std::function<void()>> roads[] = {
        {"Ctrl+V on the grid", [&] { gridtest::key(&grid(), Qt::Key_V, {}, Qt::ControlModifier); }},
        {"context menu", [&] { window_->pane()->contextMenu()->action(29055)->trigger(); }},
        // What the main window's router runs for the Edit menu's item and
        // the toolbar's button.
        {"Edit menu and toolbar", [&] { window_->runCommand("PASTE"); }},
    };
    for (const auto& [road, paste] : roads) {
        SCOPED_TRACE(road);
        for (const bool elsewhereSince : {true, false}) {
            SCOPED_TRACE(elsewhereSince ? "copied elsewhere since" : "the program's copy alone");
            // SOY's price goes back to 15.000 on each pass, so the value checked can come only
            // from this pass's paste.
            server().put(soy, columnOf("YMPRICE"), "     15.000");
            goTo(corn, "YMPRICE");
            // COPY puts CORN's 7.000 into the program's clip cell.
            window_->runCommand("COPY");
            // Another program (a spreadsheet, an e-mail) copies a price.
            if (elsewhereSince) QGuiApplication::clipboard()->setText("3.1");
            goTo(soy, "YMPRICE");
            // Focus on the grid is needed for the Ctrl+V road, whose key event goes to the focused
            // widget.
            grid().setFocus();
            ui_->clear();
            paste();
            gridtest::settle();
            EXPECT_TRUE(ui_->messages().empty());
            // A system-clipboard text copied later wins ("3.1" gives "      3.100"); without it
            // the program's 7.000 is pasted.
            EXPECT_EQ(server().get(soy, "YMPRICE"), elsewhereSince ? "      3.100" : "      7.000");
        }
    }
    ui_->answer(ui::Answer::No);
    close();
}

// A value refused, typed or pasted, changes nothing: closing the window
// leaves the problem unchanged and asks nothing.
TEST_F(EntryTest, ARefusedValueLeavesTheProblemUnchanged) {
    loadIngredients(false);
    open();
    const int corn = recordOf("CORN");
    // "9.5555" has four decimals and is refused by the decimals rule; Ctrl+V then brings
    // "1.250,50", refused by the signed-entry check, so two messages come in that order.
    type(corn, "YMPRICE", "9.5555");
    QGuiApplication::clipboard()->setText("1.250,50");
    goTo(corn, "YMPRICE");
    gridtest::key(&grid(), Qt::Key_V, {}, Qt::ControlModifier);
    gridtest::settle();
    ASSERT_EQ(ui_->messages().size(), 2u);
    EXPECT_EQ(ui_->messages()[0].text, text::decimalsRefusal(3));
    EXPECT_EQ(ui_->messages()[1].text, text::entryRefusal("1.250,50", text::NumberSign::Signed));
    EXPECT_EQ(server().get(corn, "YMPRICE"), "      7.000");
    // Neither the pane's edit flag nor the price flag is set, so closing asks nothing and no
    // answer has to be queued.
    EXPECT_FALSE(window_->pane()->GIRDEG());
    EXPECT_FALSE(window_->pricesChanged());
    close();
    EXPECT_FALSE(model().GLYMCHANGED);
    EXPECT_TRUE(ui_->scriptDone());
}

TEST_F(EntryTest, MenusFollowTheirTables) {
    loadIngredients(false);
    open();
    auto* menu = window_->windowMenu();
    ASSERT_NE(menu, nullptr);
    std::vector<QString> titles;
    for (QMenu* m : window_->childMenus()) titles.push_back(m->title());
    EXPECT_EQ(titles, (std::vector<QString>{"&Window", "&Edit", "&Tools", "&Help"}));
    // Items are looked up by numeric id; 29055 carries Ctrl+V and 29053 the CUT command.
    EXPECT_EQ(menu->action(29055)->shortcut(), QKeySequence("Ctrl+V"));
    EXPECT_EQ(menu->action(29053)->objectName(), "CUT");
    EXPECT_FALSE(menu->action(entry::kSavePricesItem)->isEnabled());
    EXPECT_FALSE(window_->pane()->contextMenu()->action(entry::kSavePricesItem)->isEnabled());
    std::vector<QString> buttons;
    // Separators are recorded as "|", so the toolbar's grouping is checked along with its order.
    for (QAction* a : window_->childToolBar()->actions()) buttons.push_back(a->isSeparator() ? "|" : a->objectName());
    EXPECT_EQ(buttons, (std::vector<QString>{"CLOSE", "|", "CUT", "COPY", "PASTE", "|", "YEMMADEKLE", "PBSIL", "|",
                                             "PBCOZUM", "WIN_HESMAK", "|", "HELPINDEX"}));
    // A typed price enables "&Save Price Changes" in both menus; No greys it again.
    type(1, "YMPRICE", "9");
    EXPECT_TRUE(menu->action(entry::kSavePricesItem)->isEnabled());
    EXPECT_TRUE(window_->pane()->contextMenu()->action(entry::kSavePricesItem)->isEnabled());
    ui_->answer(ui::Answer::No);
    // YMFIAKAYDISOR asks about the typed prices, and the queued No answers it.
    window_->runCommand("YMFIAKAYDISOR");
    EXPECT_FALSE(menu->action(entry::kSavePricesItem)->isEnabled());
    EXPECT_FALSE(window_->pane()->contextMenu()->action(entry::kSavePricesItem)->isEnabled());
    // F3 asks for the window's own topic.
    EXPECT_EQ(menu->action(29072)->shortcut(), QKeySequence("F3"));
    window_->runCommand("CONTEXTHELP");
    EXPECT_EQ(window_->lastHelpTopic(), "Feed Ingredient Data Entry");
}

// Ctrl+X and Ctrl+V belong to the main window's Exit and Feed Ingredient
// commands too; while the entry window is active its keys replace those, and
// the keys act on the window's grid.
TEST_F(EntryTest, CtrlKeysActInTheWindow) {
    // The main window starts with no problem open, which empties the model.
    SSHELLWINDOW main(nullptr, 1);
    main.show();
    loadIngredients(false);
    model().GAYM[0].cell(6) = "     20.000";
    auto* w = new entry::BYM_GIR_WIN(&main);
    // The window is put into the MDI area and the shell's child list, then made active; activation
    // is what moves Ctrl+X and Ctrl+V to it and changes the caption.
    main.mdiArea()->addSubWindow(w);
    main.ADDCHILD(w);
    w->show();
    main.mdiArea()->setActiveSubWindow(w);
    gridtest::settle();
    EXPECT_EQ(main.windowTitle(), "TARVO_Lun 2.7E - Feed Ingredient Data Entrence Window");
    // While the window is active, the shell's Feed Ingredient and Exit items have no shortcut, so
    // the keys reach the window's own items.
    EXPECT_TRUE(main.action("YM_GIRIS")->shortcut().isEmpty());
    EXPECT_TRUE(main.action("FILEEXIT")->shortcut().isEmpty());
    QAction* cut = w->windowMenu()->action(29053);
    QAction* paste = w->windowMenu()->action(29055);
    EXPECT_EQ(cut->shortcut(), QKeySequence("Ctrl+X"));
    EXPECT_EQ(paste->shortcut(), QKeySequence("Ctrl+V"));

    ProgramGrid& g = *w->pane()->BROWSER();
    g.gotoRecord(1);
    g.setCurrentColumn(g.columnPos("YMULIMIT"));
    // CORN's upper limit of 20.000 (cell 6) goes to the clip cell, and the grid cell is blanked.
    cut->trigger();  // as the key does
    EXPECT_EQ(w->pane()->server()->get(1, "YMULIMIT"), B);
    g.gotoRecord(2);
    // Record 2 keeps column YMULIMIT, so the paste fills CORN GLUTEN's upper limit.
    paste->trigger();
    EXPECT_EQ(w->pane()->server()->get(2, "YMULIMIT"), "     20.000");

    // Close gives the main window its caption and keys back.
    w->runCommand("CLOSE");
    gridtest::settle();
    EXPECT_EQ(main.action("FILEEXIT")->shortcut(), QKeySequence("Ctrl+X"));
    EXPECT_NE(main.windowTitle(), "TARVO_Lun 2.7E - Feed Ingredient Data Entrence Window");
    main.hide();
}

}  // namespace
}  // namespace tarvo::entrytest

namespace tarvo::entrytest {
namespace {

TEST_F(EntryTest, DeletingDownToOneRowWritesBackAtOnce) {
    loadIngredients(false);
    // SOY is dropped from the model, so two ingredients remain, with the stock list, names and
    // every analysis row trimmed to match.
    model().GAYMSTOK.assign({true, true});
    model().GAYM.make().pop_back();
    model().GAYMNAMES.make().pop_back();
    for (auto& row : model().GAAMAT.make()) row.pop_back();
    model().GLDATAREADY = true;
    open();
    // A fixed value on CORN GLUTEN is left unsaved before the delete.
    type(2, "YMFIX", "100");
    goTo(1, "YMPRICE");
    ui_->answer(ui::Answer::Yes);
    // Deleting CORN leaves one row; the window writes the grid back at once, so the pending 100
    // reaches model row 0 and YMGDEG is already false.
    window_->runCommand("PBSIL");
    EXPECT_EQ(server().recCount(), 1);
    EXPECT_FALSE(window_->YMGDEG());  // written back already
    EXPECT_TRUE(model().GLYMCHANGED);
    ASSERT_EQ(model().GAYM.size(), 1u);
    EXPECT_EQ(model().GAYM[0].cell(4), "    100.000");
}

TEST_F(EntryTest, ContextMenuItemsRunOnTheWindow) {
    loadIngredients(false);
    open();
    panes::TableContextMenu* menu = window_->pane()->contextMenu();
    ASSERT_NE(menu, nullptr);
    std::vector<QString> items;
    for (QAction* a : menu->actions()) items.push_back(a->isSeparator() ? "|" : a->text());
    EXPECT_EQ(items, (std::vector<QString>{"&Cut...", "Co&py", "&Paste", "|", "&Add Feed Ingredient",
                                           "&Delete Feed Ingredient", "|", "&In Stock (Yes/No)", "|",
                                           "&Save Price Changes", "|", "&Nutrient Content"}));
    std::string shown;
    // The viewer records the name it is asked to show, so the content item is checked without
    // opening a dialog.
    entry::BYM_GIR_WIN::setContentViewer([&shown](QWidget*, const std::string& name) { shown = name; });
    goTo(2, "YMPRICE");
    // Record 2 is CORN GLUTEN in file order, and item 29064 passes the current row's name to the
    // viewer.
    menu->action(29064)->trigger();
    EXPECT_EQ(shown, "CORN GLUTEN");
    // Item 29060 switches the current row's stock, clearing view index 1.
    menu->action(29060)->trigger();
    EXPECT_FALSE(model().GAYMSTOKVIEW[1]);
}

}  // namespace
}  // namespace tarvo::entrytest

namespace tarvo::entrytest {
namespace {

TEST_F(EntryTest, FormulaCodeBoxOpensThroughTheOpener) {
    SSHELLWINDOW main(nullptr, 1);
    loadIngredients(false);
    // The shared data folder is set to a fixed path and put back at the end, so later tests see
    // the folder they had.
    const paths::Path keep = paths::folders().GCDATADIR;
    paths::folders().GCDATADIR = paths::Path("/data/Data");
    std::vector<std::string> opened;
    // The opener records path and mode instead of opening a problem.
    entry::EntryWindow::setProblemOpener([&opened](SSHELLWINDOW&, const paths::Path& path, const std::string& mode) {
        opened.push_back(path.native() + "|" + mode);
    });
    auto* w = new entry::BYM_GIR_WIN(&main);
    main.OCB()->addItem("Broiler", "BROILER.VQD");
    main.OCB()->addItem("Elsewhere", "../X.VQD");
    w->LISTBOXSELECT(1);
    // Index 2 holds "../X.VQD", which climbs out of the data folder, so only BROILER reaches the
    // opener, in mode H.
    w->LISTBOXSELECT(2);
    w->LISTBOXSELECT(0);  // the header item opens nothing
    EXPECT_EQ(opened, (std::vector<std::string>{"/data/Data/BROILER.VQD|H"}));
    delete w;
    entry::EntryWindow::setProblemOpener(nullptr);
    paths::folders().GCDATADIR = keep;
}

}  // namespace
}  // namespace tarvo::entrytest

namespace tarvo::entrytest {
namespace {

TEST_F(EntryTest, ClickOnAnOutOfStockRowSaysSoInTheStatusBar) {
    SSHELLWINDOW main(nullptr, 1);
    main.resize(1200, 600);
    main.show();
    loadIngredients(false);
    // CORN GLUTEN, record 2 in file order, is out of stock.
    model().GAYMSTOK.assign({true, false, true});
    // The grid reads its stock flags from the view list through this source; it is cleared before
    // the test ends, so no later grid reads this model.
    setStockViewSource([]() -> const std::vector<bool>* { return &model().GAYMSTOKVIEW.get(); });
    auto* w = new entry::BYM_GIR_WIN(&main);
    main.mdiArea()->addSubWindow(w);
    main.ADDCHILD(w);
    w->show();
    gridtest::settle();
    ProgramGrid& g = *w->pane()->BROWSER();
    // A click on the out-of-stock row's price cell puts the stock message in the shell's status
    // bar.
    gridtest::clickCell(g, 2, g.columnPos("YMPRICE"));
    EXPECT_EQ(main.statusBar()->currentMessage(), "Feed ingredient is out of stock!");
    setStockViewSource(nullptr);
    main.CLOSECHILDREN();
    gridtest::settle();
}

}  // namespace
}  // namespace tarvo::entrytest
