/*
 * Drives the animal-type nutrient-lists window through the shell. Each test writes the lists table
 * and opens the window with the HTBMSSELWIN action. It then clicks cells and captions, runs
 * commands by name and answers the save question through the scripted UI. The grid has 53 columns:
 * three frozen fields, then one logical column per type, so type t is column 3+t. Results are
 * checked in the grid's server, the DBF bytes, the dbfread output, and the window's menus, toolbar
 * and title.
 */
#include <functional>

#include <QAction>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QToolBar>

#include "animal_fixture.h"
#include "gui_grid/grid_helpers.h"
#include "panes/context_menus.h"
#include "platform/gui/grid/array_server.h"
#include "refdata/bm_haytur_wind.h"

namespace tarvo::animaltest {
namespace {

using gridtest::settle;

class ListsEditorTest : public AnimalTablesTest {
protected:
    // The lists table is left to each test, so a missing or empty one can be tried.
    void SetUp() override {
        AnimalTablesTest::SetUp();
        registerNutrientListsEditor();
        writeDefinitions();
        writeTypes({"Broiler", "Layer", "Dairy"});
    }
    // Returns nullptr when the shell has no such window after the action.
    BM_HAYTUR_WIND* open() {
        shell().action("HTBMSSELWIN")->trigger();  // the menu item, toolbar button and Alt+O
        settle();
        return qobject_cast<BM_HAYTUR_WIND*>(shell().GETDWINDOW("BM_HAYTUR_WIND"));
    }
    // Columns here count from 1, while the header model counts sections from 0.
    static QString tip(BM_HAYTUR_WIND* w, int column) {
        return w->browser()->gridModel()->headerData(column - 1, Qt::Horizontal, Qt::ToolTipRole).toString();
    }
    // A left press on a caption, in whichever part of the grid shows it.
    static void clickCaption(BM_HAYTUR_WIND* w, int column) {
        gui::Grid& g = *w->browser();
        const bool frozen = column <= g.frozenColumns() && g.frozenView()->isVisible();
        QHeaderView* header = frozen ? g.frozenView()->horizontalHeader() : g.horizontalHeader();
        gridtest::click(header->viewport(), QPoint(header->sectionViewportPosition(column - 1) + 3, 5));
        settle();
    }
    static std::string selected(BM_HAYTUR_WIND* w) { return w->selectedType()->text().toStdString(); }
};

// Both cases are run in one test, with the recorded messages cleared each time. readWithDbfread
// also requires exit code 0, so in the missing case the table must exist once the window has
// closed.
TEST_F(ListsEditorTest, AnEmptyOrMissingTableShowsTheDefinitionsAndStaysEmpty) {
    for (const bool missing : {false, true}) {
        ui_->clear();
        if (missing) fs::remove(path("KRVHTBMSPEC.DBF").fs());
        else writeLists(0);
        BM_HAYTUR_WIND* w = open();
        ASSERT_NE(w, nullptr) << missing;
        EXPECT_EQ(w->windowTitle(), "Animal Type  (AT) Nutrient Lists");
        // Three rows, one per nutrient definition. Row 2 shows code "  2" and CP, with every type
        // unticked.
        ASSERT_EQ(w->server()->recCount(), 3);
        EXPECT_EQ(w->server()->get(2, 1), "  2");
        EXPECT_EQ(gui::ArrayServer::trimmed(w->server()->get(2, 3)), "CP");
        for (int c = 4; c <= 53; ++c) EXPECT_FALSE(w->server()->logical(2, c)) << c;
        EXPECT_FALSE(w->HTBMCHANGE());
        EXPECT_EQ(w->browser()->columnCount(), 53);
        EXPECT_EQ(w->browser()->column(4)->caption, "AT >01");
        EXPECT_EQ(w->browser()->column(53)->caption, "AT >50");
        EXPECT_EQ(w->browser()->frozenColumns(), 3);
        // The cursor starts on the first type column, the one right after the frozen fields.
        EXPECT_EQ(w->browser()->currentColumn(), 4);
        w->CLOSE();  // nothing changed: no question
        settle();
        EXPECT_TRUE(ui_->messages().empty()) << missing;
        EXPECT_TRUE(readWithDbfread("KRVHTBMSPEC.DBF").empty()) << missing;
    }
}

// With no types table, the window is refused with one warning and no data window is added.
TEST_F(ListsEditorTest, WithoutTypesTheWindowDoesNotOpen) {
    writeLists();
    fs::remove(path("KRVHATUKOD.DBF").fs());
    EXPECT_EQ(open(), nullptr);
    EXPECT_EQ(texts(), std::vector<std::string>{"Warning...|No KRVHATUKOD.DBF file exist..!"});
    EXPECT_TRUE(shell().GETDATAWINDOWS().empty());
}

TEST_F(ListsEditorTest, CaptionsNameTheTypeOfTheirColumn) {
    writeLists();
    BM_HAYTUR_WIND* w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(tip(w, 5), "Layer");
    // Column 7 is type 4, and only three types were written.
    EXPECT_EQ(tip(w, 7), "");  // type 4 does not exist
    EXPECT_EQ(tip(w, 2), "Nutrient Name");
    clickCaption(w, 5);
    EXPECT_EQ(selected(w), "Layer");
    clickCaption(w, 2);  // no type: the field keeps its name
    EXPECT_EQ(selected(w), "Layer");
    clickCaption(w, 7);
    // A column whose type does not exist fills the field with 20 blanks.
    EXPECT_EQ(selected(w), std::string(20, ' '));
    // A caption click selects and flips nothing.
    EXPECT_EQ(w->browser()->currentColumn(), 4);
    EXPECT_FALSE(w->HTBMCHANGE());
}

// Column 6 is type 3 (Dairy) and column 5 type 2 (Layer). Space flips the current cell: row 2
// started ticked, because type 2 is ticked on every row, and ends unticked.
TEST_F(ListsEditorTest, TicksFlipOnlyInTypeCellsAndShowTheType) {
    writeLists();
    BM_HAYTUR_WIND* w = open();
    ASSERT_NE(w, nullptr);
    gui::Grid& g = *w->browser();
    // Clicks on the three frozen fields flip nothing and leave the change flag clear.
    for (int c = 1; c <= 3; ++c) gridtest::clickCell(g, 1, c);
    EXPECT_FALSE(w->HTBMCHANGE());
    gridtest::clickCell(g, 1, 6);  // Dairy on DM
    EXPECT_TRUE(w->server()->logical(1, 6));
    EXPECT_TRUE(w->HTBMCHANGE());
    EXPECT_EQ(selected(w), "Dairy");
    g.gotoRecord(2);
    g.setCurrentColumn(5);
    gridtest::key(&g, Qt::Key_Space, " ");  // Layer on CP, ticked before
    EXPECT_FALSE(w->server()->logical(2, 5));
    EXPECT_EQ(selected(w), "Layer");
}

// Escape or the close box at the save question (Cancel) keep the window
// open with its tick, by its Exit, its Close or the program's Exit.
TEST_F(ListsEditorTest, CancelAtTheSaveQuestionKeepsTheWindowAndItsTick) {
    writeLists();
    const auto before = bytes();
    BM_HAYTUR_WIND* w = open();
    ASSERT_NE(w, nullptr);
    gridtest::clickCell(*w->browser(), 3, 4);  // Broiler on CA
    const bool ticked = w->server()->logical(3, 4);
    const struct {
        const char* road;
        std::function<void()> close;
    } roads[] = {
        {"Exit", [w] { w->runCommand("CIKIS"); }},
        {"close box", [w] { w->close(); }},
        {"program's Exit", [this] { shell().close(); }},
    };
    for (const auto& road : roads) {
        SCOPED_TRACE(road.road);
        ui_->clear();
        ui_->answer(ui::Answer::Cancel);
        road.close();
        settle();
        EXPECT_EQ(texts(), std::vector<std::string>{
                               "Warning...|Animal type nutrient definations were changed.\n\nDo you want to save it?"});
        ASSERT_EQ(shell().GETDWINDOW("BM_HAYTUR_WIND"), w);
        EXPECT_TRUE(w->isVisible());
        EXPECT_TRUE(w->HTBMCHANGE());
        EXPECT_EQ(w->server()->logical(3, 4), ticked);
        EXPECT_EQ(bytes(), before);
    }
    // No at the question closes without saving and leaves no data window.
    ui_->answer(ui::Answer::No);
    w->CLOSE();
    settle();
    EXPECT_TRUE(shell().GETDATAWINDOWS().empty());
}

TEST_F(ListsEditorTest, SaveWritesTheTicksAndAnUnsavedTickIsDroppedOnNo) {
    writeLists();
    const auto before = bytes();
    BM_HAYTUR_WIND* w = open();
    ASSERT_NE(w, nullptr);
    // (A maximised child adds its own caption after it.)
    EXPECT_TRUE(shell().windowTitle().startsWith("TARVO_Lun 2.7E - Animal Type  (AT) Nutrient Lists"))
        << shell().windowTitle().toStdString();
    // Save always rewrites, without a question or a message.
    w->runCommand("KAYDET");
    EXPECT_TRUE(ui_->messages().empty());
    // Rewriting unchanged ticks gives the same bytes as the fixture wrote.
    EXPECT_EQ(bytes(), before);
    gridtest::clickCell(*w->browser(), 3, 4);  // Broiler on CA
    ui_->answer(ui::Answer::No);
    w->CLOSE();
    settle();
    EXPECT_EQ(texts(), std::vector<std::string>{
                           "Warning...|Animal type nutrient definations were changed.\n\nDo you want to save it?"});
    EXPECT_EQ(bytes(), before);
    EXPECT_EQ(shell().windowTitle(), "Main caption");

    w = open();
    ASSERT_NE(w, nullptr);
    gridtest::clickCell(*w->browser(), 3, 4);
    w->runCommand("KAYDET");
    EXPECT_FALSE(w->HTBMCHANGE());
    w->runCommand("CIKIS");  // saved: no question
    settle();
    // The recorded messages were not cleared, so the single message is the earlier save question;
    // exiting after the save added none.
    EXPECT_EQ(ui_->messages().size(), 1u);
    // Row 3 reads code 3, name, abbreviation, then types 1 to 3: type 1 from the saved click,
    // types 2 and 3 from writeLists.
    EXPECT_EQ(readWithDbfread("KRVHTBMSPEC.DBF")[2].substr(0, 22), "3|Name of CA|CA|T|T|T|");
    w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->server()->logical(3, 4));
}

TEST_F(ListsEditorTest, OneWindowAtATimeAndExitLeavesTheChildList) {
    writeLists();
    BM_HAYTUR_WIND* w = open();
    ASSERT_NE(w, nullptr);
    // A second open brings back the same window instead of making another.
    EXPECT_EQ(open(), w);
    EXPECT_EQ(shell().noticesShown(), 1);
    EXPECT_EQ(shell().GETDATAWINDOWS().size(), 1u);
    w->runCommand("CIKIS");
    settle();
    EXPECT_TRUE(shell().GETDATAWINDOWS().empty());
    EXPECT_EQ(shell().windowTitle(), "Main caption");
}

// Checks that the menus, shortcuts, toolbar tips and context menu of the window match the tables
// they are built from.
TEST_F(ListsEditorTest, MenusKeysToolbarAndHelpComeFromTheirTables) {
    writeLists();
    BM_HAYTUR_WIND* w = open();
    ASSERT_NE(w, nullptr);
    std::vector<QString> titles;
    for (QMenu* m : w->childMenus()) titles.push_back(m->title());
    EXPECT_EQ(titles, (std::vector<QString>{"&File", "&Edit", "&Window", "&Help"}));
    panes::TableWindowMenu& menu = *w->windowMenu();
    EXPECT_EQ(menu.action(2551)->objectName(), "KAYDET");
    EXPECT_EQ(menu.action(2553)->objectName(), "CIKIS");
    EXPECT_EQ(menu.action(2555)->shortcut(), QKeySequence("Ctrl+Home"));
    EXPECT_EQ(menu.action(2558)->shortcut(), QKeySequence("Ctrl+End"));
    EXPECT_EQ(menu.action(2563)->shortcut(), QKeySequence("F1"));
    std::vector<QString> tips;
    for (QAction* a : w->childToolBar()->actions())
        if (!a->isSeparator()) tips.push_back(w->childToolBar()->widgetForAction(a)->toolTip());
    EXPECT_EQ(tips, (std::vector<QString>{"Exit...", "Kaydet", "Go top", "Go to the previous record",
                                          "Go to the next record", "Go to the last record", "Help index"}));
    std::vector<QString> context;
    for (QAction* a : w->contextMenu()->actions())
        if (!a->isSeparator()) context.push_back(a->objectName());
    EXPECT_EQ(context, (std::vector<QString>{"KAYDET", "CIKIS"}));

    // The last record by the menu's command, then the help topic of the window.
    w->runCommand("GOBOTTOM");
    // GOBOTTOM moves to the last of the three rows.
    EXPECT_EQ(w->browser()->currentRecNo(), 3);
    w->runCommand("CONTEXTHELP");
    EXPECT_EQ(w->helpTopic(), "Animal Nutrient Lists");
}

}  // namespace
}  // namespace tarvo::animaltest
