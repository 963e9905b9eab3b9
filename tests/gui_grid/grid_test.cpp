/*
 * Runs the Grid widget over an ArrayServer of four sample ingredient records by sending synthetic
 * keys and clicks, then checks the results. The areas covered are editing hooks, the cursor
 * following the server's record, key bindings, deletion, suspended notification, check columns,
 * frozen columns, the footer, colour rules, captions, exports and a grid that outlives its server.
 * Most tests use GridFixture, a shown 520 x 220 grid with PRICE, SHARE and STOCK editable. Cells
 * are named by record number and 1-based column position, while model indexes count columns from
 * 0. Once an order is set, rows no longer match record numbers.
 */
#include <gtest/gtest.h>

#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTemporaryDir>

#include <memory>

#include "grid_helpers.h"
#include "platform/gui/qtext.h"

using namespace gridtest;
using tarvo::gui::ColourRule;
using tarvo::gui::GridColumn;
namespace notice = tarvo::gui::notice;

namespace {

// A grid over the sample ingredients, shown offscreen at a fixed size.
struct GridFixture : ::testing::Test {
    // Declared before grid, so in reverse member destruction the grid goes first and never
    // outlives the server it uses.
    ArrayServer server{ingredientFields(), ingredientRows()};
    // No parent: the grid is its own top-level window, owned by the fixture.
    std::unique_ptr<Grid> grid = std::make_unique<Grid>();

    // Columns are flagged editable before recalculate, and settle runs the posted layout events,
    // so each test starts from a laid-out, shown grid.
    void SetUp() override {
        grid->resize(520, 220);
        grid->use(&server);
        grid->setEditable(true);
        for (const char* f : {"PRICE", "SHARE", "STOCK"}) grid->getOpenColumn(f)->editable = true;
        grid->recalculate();
        grid->show();
        settle();
    }
    // Returns the server's stored text as it is, padding included, e.g. "      8.100" for record
    // 2's price.
    std::string cell(int rec, const char* field) const { return server.get(rec, field); }
};

}  // namespace

// ---------------------------------------------------------------- editing

TEST_F(GridFixture, EditHooksVetoRewriteAndFollowUp) {
    struct Case {
        int rec;
        const char* typed;
        bool opens;        // the veto lets the editor open
        const char* stored;
        bool followUp;     // the after-edit hook ran
    };
    // Traced: "12,5" passes the filter, the validator turns the comma into a point and formats
    // 12.5 as "     12.500". Record 2's STOCK is "F", so the veto keeps the editor shut. "-3a"
    // filters to "3", stored as "      3.000". 999 exceeds 100, so the validator refuses and the
    // hook never runs.
    const std::vector<Case> cases = {
        {1, "12,5", true, "     12.500", true},   // rewritten to 11 characters, 3 decimals
        {2, "9", false, "      8.100", false},    // out-of-stock row: the veto refuses
        {3, "-3a", true, "      3.000", true},    // the typing filter drops '-' and letters
        {4, "999", true, "     15.400", false},   // the validator refuses: cell unchanged
    };
    std::vector<std::pair<int, int>> after;
    std::vector<std::string> seenByFollowUp;
    // Vetoes by the record's STOCK flag: records 1, 3 and 4 hold "T", record 2 holds "F".
    grid->mayEdit = [this](int rec, int) { return server.logical(rec, server.fieldPos("STOCK")); };
    grid->editFilter = [](const std::string& t) {
        std::string kept;
        for (char c : t)
            if ((c >= '0' && c <= '9') || c == '.' || c == ',') kept.push_back(c);
        return kept;
    };
    // text is taken by reference: whatever the validator leaves in it is what the grid stores.
    grid->validateEdit = [](int, int, std::string& text) {
        std::replace(text.begin(), text.end(), ',', '.');
        const double v = ArrayServer::numberValue(text);
        if (v > 100) return false;
        text = ArrayServer::formatNumber(v, 11, 3);
        return true;
    };
    // Reads the server from inside the hook, so seenByFollowUp shows the value already stored when
    // the hook ran.
    grid->afterEdit = [&](int rec, int pos) {
        after.emplace_back(rec, pos);
        seenByFollowUp.push_back(server.get(rec, pos));
    };
    const int price = grid->columnPos("PRICE");
    for (const Case& c : cases) {
        after.clear();
        seenByFollowUp.clear();
        grid->gotoRecord(c.rec);
        grid->setCurrentColumn(price);
        typeText(*grid, QString::fromLatin1(c.typed));
        EXPECT_EQ(grid->isEditing(), c.opens) << c.typed;
        // Return is sent only when an editor opened; a vetoed cell has none.
        if (QLineEdit* e = editor(*grid)) key(e, Qt::Key_Return);
        settle();
        EXPECT_FALSE(grid->isEditing());
        EXPECT_EQ(cell(c.rec, "PRICE"), c.stored) << c.typed;
        // ASSERT ends the case before after[0] is read when no hook ran.
        ASSERT_EQ(after.size(), c.followUp ? 1u : 0u) << c.typed;
        if (c.followUp) {
            EXPECT_EQ(after[0], std::make_pair(c.rec, price));
            EXPECT_EQ(seenByFollowUp[0], c.stored);  // the hook runs after the value is stored
        }
    }
}

// Typing starts a new text: the editor holds "45", not the old value with 45 added, and Escape
// drops it, leaving the padded original.
TEST_F(GridFixture, TypingReplacesTheCellAndEscapeKeepsIt) {
    grid->gotoRecord(1);
    grid->setCurrentColumn(grid->columnPos("SHARE"));
    typeText(*grid, "45");
    ASSERT_NE(editor(*grid), nullptr);
    EXPECT_EQ(editor(*grid)->text(), "45");
    key(editor(*grid), Qt::Key_Escape);
    settle();
    EXPECT_EQ(cell(1, "SHARE"), "     20.000");

    // A pending edit is stored when the server is asked to move (skip 0).
    typeText(*grid, "45");
    // The fixture sets no validator, so the typed "45" is stored unformatted.
    server.skip(0);
    EXPECT_EQ(cell(1, "SHARE"), "45");
    EXPECT_FALSE(grid->isEditing());
}

// SetUp leaves NAME not editable, so the key is ignored and the cell keeps its text.
TEST_F(GridFixture, ColumnsNotEditableNeverOpenAnEditor) {
    grid->gotoRecord(1);
    grid->setCurrentColumn(grid->columnPos("NAME"));
    typeText(*grid, "X");
    EXPECT_FALSE(grid->isEditing());
    EXPECT_EQ(cell(1, "NAME"), "Arpa");
}

TEST_F(GridFixture, AColumnOverAMissingFieldIsNeverEdited) {
    // A window may open a column by a field name that this server lacks.
    GridColumn ghost = grid->fieldColumn("NOSUCH");
    ghost.editable = true;
    grid->openColumn(ghost, 3);
    settle();
    const int pos = grid->columnPos("NOSUCH");
    ASSERT_EQ(pos, 3);
    // Model columns count from 0 and grid positions from 1, hence pos - 1.
    EXPECT_FALSE(grid->gridModel()->index(0, pos - 1).flags() & Qt::ItemIsEditable);
    grid->gotoRecord(1);
    grid->setCurrentColumn(pos);
    typeText(*grid, "7");
    EXPECT_FALSE(grid->isEditing());
    // PRICE, now beside the ghost column, must not take the typed 7.
    EXPECT_EQ(server.get(1, "PRICE"), "      7.250");
}

// ---------------------------------------------------------------- server and cursor

TEST_F(GridFixture, CursorAndServerPointerFollowEachOther) {
    // Without an order, rowNo equals the record number; goTo on the server moves the grid's cursor
    // with it.
    server.goTo(3);
    EXPECT_EQ(grid->currentRecNo(), 3);
    EXPECT_EQ(grid->rowNo(), 3);
    clickCell(*grid, 2, 2);
    EXPECT_EQ(server.recNo(), 2);
    EXPECT_EQ(grid->currentColumn(), 2);

    // After an order the grid shows the order and record numbers stay put.
    server.setOrder("PRICE", true, true);
    settle();
    // Descending by price, the first row is record 4 at 15.400.
    EXPECT_EQ(grid->gridModel()->index(0, 1).data().toString(), QString::fromUtf8("Soya küspüsü"));
    // Record 4 now sits on row 1, yet clicking it sets the server to record 4; cellAt likewise
    // answers with record numbers.
    clickCell(*grid, 4, 2);
    EXPECT_EQ(server.recNo(), 4);
    EXPECT_EQ(grid->rowNo(), 1);
    EXPECT_EQ(grid->cellAt(grid->cellRect(4, 3).center()).recNo, 4);
}

TEST_F(GridFixture, UnselectableColumnsAreSkippedByTheCursor) {
    // With NAME at 2 unselectable, Right from CODE at 1 lands on PRICE at 3, and Left returns to
    // 1.
    grid->getOpenColumn("NAME")->selectable = false;
    grid->recalculate();
    grid->gotoRecord(1);
    grid->setCurrentColumn(1);
    key(grid.get(), Qt::Key_Right);
    EXPECT_EQ(grid->currentColumn(), 3);
    key(grid.get(), Qt::Key_Left);
    EXPECT_EQ(grid->currentColumn(), 1);
    clickCell(*grid, 2, 2);  // a click there keeps the cursor off the column
    EXPECT_NE(grid->currentColumn(), 2);
    EXPECT_EQ(grid->currentRecNo(), 2);
}

TEST_F(GridFixture, KeyCommandsRunBoundHooks) {
    std::vector<std::string> ran;
    // Bindings take a key together with its modifiers: Ctrl+Down runs a hook, while plain Down
    // still moves the cursor from record 1 to 2.
    grid->bindKey(Qt::Key_Delete, Qt::NoModifier, [&] { ran.push_back("delete"); });
    grid->bindKey(Qt::Key_Insert, Qt::NoModifier, [&] { ran.push_back("insert"); });
    grid->bindKey(Qt::Key_Return, Qt::NoModifier, [&] { ran.push_back("enter"); });
    grid->bindKey(Qt::Key_Down, Qt::ControlModifier, [&] { ran.push_back("ctrl-down"); });
    grid->gotoRecord(1);
    grid->setCurrentColumn(3);
    for (int k : {Qt::Key_Delete, Qt::Key_Insert, Qt::Key_Return}) key(grid.get(), k);
    key(grid.get(), Qt::Key_Down, {}, Qt::ControlModifier);
    key(grid.get(), Qt::Key_Down);  // not bound: moves the cursor
    EXPECT_EQ(ran, (std::vector<std::string>{"delete", "insert", "enter", "ctrl-down"}));
    EXPECT_EQ(grid->currentRecNo(), 2);
}

TEST_F(GridFixture, DeleteCurrentMarksTheRecordAndHidesIt) {
    // With deleted records hidden, marking record 2 drops the model to three rows. After pack the
    // count stays 3, and row index 1 shows the former record 3.
    server.setHideDeleted(true);
    grid->gotoRecord(2);
    EXPECT_EQ(grid->currentRecNo(), 2);
    EXPECT_EQ(server.recNo(), 2);
    ASSERT_TRUE(grid->deleteCurrent());
    EXPECT_TRUE(server.isDeleted(2));
    EXPECT_EQ(grid->gridModel()->rowCount(), 3);
    server.pack();
    settle();
    EXPECT_EQ(grid->gridModel()->rowCount(), 3);
    EXPECT_EQ(grid->gridModel()->index(1, 1).data().toString(), QString::fromUtf8("Mısır"));
}

TEST_F(GridFixture, BulkAppendUnderSuspensionResetsTheGridOnce) {
    int resets = 0, inserted = 0;
    QObject::connect(grid->gridModel(), &QAbstractItemModel::modelReset, [&] { ++resets; });
    QObject::connect(grid->gridModel(), &QAbstractItemModel::rowsInserted, [&] { ++inserted; });
    std::vector<int> heard;
    // Records every notification code. It stays empty because resetNotification does not deliver
    // the appends made while notification was suspended.
    server.addClient([&](int code, const std::string&) {
        heard.push_back(code);
        return true;
    });
    // Both grid and server are suspended, so the three appends insert no rows and reach no client.
    // The server is resumed first, then the grid, which resets its model once to show 7 rows.
    grid->suspendUpdate();
    server.suspendNotification();
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(server.append());
        server.fieldPut("NAME", "Yeni " + std::to_string(i));
    }
    server.resetNotification();
    grid->restoreUpdate();
    settle();
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(inserted, 0);
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(grid->gridModel()->rowCount(), 7);
    EXPECT_EQ(grid->gridModel()->index(6, 1).data().toString(), "Yeni 2");
    EXPECT_EQ(grid->currentRecNo(), 7);  // the cursor is back on the server's record

    // Outside a suspension one append inserts one row and makes it current.
    server.append();
    EXPECT_EQ(inserted, 1);
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(grid->currentRecNo(), 8);
}

// ---------------------------------------------------------------- check columns

TEST_F(GridFixture, CheckColumnsToggleByMouseAndSpace) {
    // A Check column over no field keeps its marks in the grid, not the server; opening it at 1
    // shifts CODE to 2 and the rest along.
    GridColumn mark;
    mark.kind = GridColumn::Kind::Check;
    mark.name = "CHECK";
    mark.caption = "Pick";
    grid->openColumn(mark, 1);
    settle();
    const int stock = grid->columnPos("STOCK");
    ASSERT_EQ(grid->columnPos("CHECK"), 1);

    struct Case {
        const char* how;
        int pos;
        int rec;
        bool expectAfter;
    };
    // Record 2 is out of stock ("F"); record 1 is in stock.
    const std::vector<Case> cases = {
        {"click", stock, 2, true}, {"click", stock, 2, false}, {"space", stock, 1, false},
        {"space", stock, 1, true}, {"click", 1, 3, true},      {"space", 1, 3, false},
    };
    // Over STOCK each gesture flips the shown value: record 2 "F" is checked, then unchecked;
    // record 1 "T" is unchecked by space, then checked again. Each is flipped twice, so the server
    // values end as they began.
    for (const Case& c : cases) {
        if (std::string(c.how) == "click") {
            clickCell(*grid, c.rec, c.pos);
        } else {
            grid->gotoRecord(c.rec);
            grid->setCurrentColumn(c.pos);
            key(grid.get(), Qt::Key_Space, " ");
        }
        settle();
        EXPECT_EQ(grid->isChecked(c.pos, c.rec), c.expectAfter) << c.how << " " << c.pos << " " << c.rec;
    }
    EXPECT_EQ(server.get(1, "STOCK"), "T");
    EXPECT_EQ(server.get(2, "STOCK"), "F");
    // Record 3's mark on the check column was set and then cleared, so no marks remain.
    EXPECT_EQ(grid->checkedCount(1), 0);

    // The frozen part takes clicks too.
    grid->setFrozenColumns(2);
    settle();
    clickCell(*grid, 4, 1);
    EXPECT_TRUE(grid->isChecked(1, 4));
    EXPECT_EQ(grid->checkedCount(1), 1);

    // Grids that flip marks themselves switch the toggle off.
    grid->setCheckToggle(false);
    clickCell(*grid, 4, 1);
    EXPECT_TRUE(grid->isChecked(1, 4));
    grid->uncheckAll(1);
    EXPECT_EQ(grid->checkedCount(1), 0);
}

TEST_F(GridFixture, FlippingALogicalCellGoesThroughTheEditHooks) {
    // Descending by price the rows show records 4, 2, 1, 3: hooks must name
    // records, not rows.
    server.setOrder("PRICE", true, true);
    settle();
    const int stock = grid->columnPos("STOCK");
    struct Case {
        const char* how;
        int rec;
        bool allowed;      // what the veto answers
        const char* stored;
    };
    // Records 1, 3, 4 are in stock ("T"), record 2 is not.
    const std::vector<Case> cases = {
        {"click", 1, false, "T"}, {"space", 1, false, "T"},
        {"click", 3, true, "F"},  {"space", 2, true, "T"},
    };
    // Each gesture asks the veto once with record and column, and only allowed flips store: record
    // 1 stays "T", record 3 turns "F" and record 2 turns "T". afterEdit runs once per allowed
    // flip.
    for (const Case& c : cases) {
        std::vector<std::pair<int, int>> asked, after;
        // c is captured by reference, and the hooks are replaced each round, so the veto answers
        // for the current case.
        grid->mayEdit = [&](int rec, int pos) {
            asked.emplace_back(rec, pos);
            return c.allowed;
        };
        grid->afterEdit = [&](int rec, int pos) { after.emplace_back(rec, pos); };
        if (std::string(c.how) == "click") {
            clickCell(*grid, c.rec, stock);
        } else {
            grid->gotoRecord(c.rec);
            grid->setCurrentColumn(stock);
            key(grid.get(), Qt::Key_Space, " ");
        }
        settle();
        EXPECT_EQ(server.get(c.rec, "STOCK"), c.stored) << c.how << " " << c.rec;
        EXPECT_EQ(asked, (std::vector<std::pair<int, int>>{{c.rec, stock}})) << c.how << " " << c.rec;
        EXPECT_EQ(after.size(), c.allowed ? 1u : 0u) << c.how << " " << c.rec;
        if (!after.empty()) {
            EXPECT_EQ(after[0], std::make_pair(c.rec, stock));
        }
    }

    // The validator may refuse a flip as it refuses typed text.
    grid->mayEdit = {};
    grid->afterEdit = {};
    grid->validateEdit = [](int, int, std::string& text) { return text != "F"; };
    clickCell(*grid, 4, stock);
    EXPECT_EQ(server.get(4, "STOCK"), "T");
}

// ---------------------------------------------------------------- frozen columns, footer

TEST_F(GridFixture, ARightClickOnTheFrozenColumnsAsksForTheGridsMenu) {
    // With a custom policy, the grid emits customContextMenuRequested instead of showing a menu.
    grid->setFrozenColumns(2);
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    settle();
    std::vector<QPoint> asked;
    QObject::connect(grid.get(), &QWidget::customContextMenuRequested, [&asked](const QPoint& p) { asked.push_back(p); });
    for (const int pos : {2, 3}) {  // the name (frozen), then the price
        asked.clear();
        const QRect r = grid->cellRect(3, pos);
        const bool frozen = pos <= grid->frozenColumns();
        QWidget* viewport = frozen ? grid->frozenView()->viewport() : grid->viewport();
        // The right click moves the cursor to record 3; the context menu event is then sent in the
        // same viewport's coordinates.
        clickCell(*grid, 3, pos, Qt::RightButton);
        QContextMenuEvent e(QContextMenuEvent::Mouse, r.center(), viewport->mapToGlobal(r.center()));
        QApplication::sendEvent(viewport, &e);
        ASSERT_EQ(asked.size(), 1u) << pos;
        // The grid hears the place in its own cells, as over any column.
        EXPECT_EQ(grid->cellAt(asked[0]).column, pos);
        EXPECT_EQ(grid->cellAt(asked[0]).recNo, 3);
        EXPECT_EQ(grid->currentRecNo(), 3);
    }
}

TEST_F(GridFixture, FrozenColumnsStayWhileScrollingSideways) {
    // Every column is 140 px wide, so 2 frozen columns make a 280 px frozen view at the viewport's
    // left, and the rest overflows sideways.
    for (int c = 1; c <= grid->columnCount(); ++c) grid->column(c)->width = 140;
    grid->recalculate();
    grid->setFrozenColumns(2);
    settle();
    QTableView* frozen = grid->frozenView();
    ASSERT_TRUE(frozen->isVisible());
    EXPECT_EQ(frozen->geometry().left(), grid->viewport()->geometry().left());
    EXPECT_EQ(frozen->width(), 280);

    QScrollBar* h = grid->horizontalScrollBar();
    ASSERT_GT(h->maximum(), 0);
    h->setValue(h->maximum());
    settle();
    // The grid's own copy of column 1 went out of sight; the frozen one did not.
    EXPECT_LT(grid->columnViewportPosition(0), 0);
    EXPECT_EQ(frozen->columnViewportPosition(0), 0);
    EXPECT_EQ(frozen->columnViewportPosition(1), 140);
    // cellAt takes viewport points: x 10 and x 150 fall in frozen columns 1 and 2 even while
    // scrolled, and x 290 lies past the frozen view in a scrolling column beyond 2.
    EXPECT_EQ(grid->cellAt(QPoint(10, 5)).column, 1);
    EXPECT_EQ(grid->cellAt(QPoint(150, 5)).column, 2);
    EXPECT_GT(grid->cellAt(QPoint(290, 5)).column, 2);
    EXPECT_EQ(grid->cellAt(QPoint(10, -5)).row, 0);  // the caption band

    // Moving to the first scrolling column brings it out from under the frozen part.
    grid->gotoRecord(1);
    grid->setCurrentColumn(3);
    settle();
    // Column 3 begins at x 280 or later, the frozen width, while column 1 stays at 0.
    EXPECT_GE(grid->cellRect(1, 3).left(), 280);
    EXPECT_EQ(grid->cellRect(1, 1).left(), 0);

    // Rows scroll together.
    server.setRows(std::vector<Row>(40, ingredientRows()[0]));
    settle();
    grid->verticalScrollBar()->setValue(grid->verticalScrollBar()->maximum());
    settle();
    EXPECT_EQ(frozen->verticalScrollBar()->value(), grid->verticalScrollBar()->value());
    EXPECT_EQ(frozen->rowAt(5), grid->rowAt(5));
}

// NAME at 2 is frozen and editable here; even with the main view scrolled fully right, record 2's
// name must be edited in the frozen view.
TEST_F(GridFixture, FrozenCellsAreEditedInTheFrozenPart) {
    grid->getOpenColumn("NAME")->editable = true;
    grid->setFrozenColumns(2);
    settle();
    grid->horizontalScrollBar()->setValue(grid->horizontalScrollBar()->maximum());
    grid->gotoRecord(2);
    grid->setCurrentColumn(2);
    typeText(*grid, "Kepek");
    QLineEdit* e = editor(*grid);
    ASSERT_NE(e, nullptr);
    EXPECT_TRUE(grid->frozenView()->viewport()->isAncestorOf(e));
    EXPECT_TRUE(grid->isEditing());
    key(e, Qt::Key_Return);
    settle();
    EXPECT_FALSE(grid->isEditing());
    EXPECT_EQ(server.get(2, "NAME"), "Kepek");
}

TEST_F(GridFixture, FooterShowsPerColumnTextsUnderTheRows) {
    // Thirty copies of record 2's row give more rows than fit, so the footer covers part of the
    // rows area.
    server.setRows(std::vector<Row>(30, ingredientRows()[1]));
    grid->setFooterHeight(18);
    grid->setFooter(grid->columnPos("CODE"), "# ");
    grid->setFooter(grid->columnPos("SHARE"), "# 100.000");
    settle();
    EXPECT_EQ(grid->footer(grid->columnPos("SHARE")), "# 100.000");
    EXPECT_EQ(grid->footer(grid->columnPos("NAME")), "");
    QWidget* bar = grid->footerBar();
    ASSERT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->height(), 18);
    // The bar's bottom matches the viewport's, so it overlays the last 18 px of the rows area.
    EXPECT_EQ(bar->geometry().bottom(), grid->viewport()->geometry().bottom());

    // The last row can be brought into sight above the footer.
    grid->gotoRecord(30);
    settle();
    // Going to record 30 scrolls it to end at or above height - 18. A point 5 px above the
    // viewport bottom is on the footer, which cellAt reports as row 0, as it does for the caption
    // band.
    EXPECT_LE(grid->cellRect(30, 2).bottom(), grid->viewport()->height() - 18);
    EXPECT_EQ(grid->cellAt(QPoint(5, grid->viewport()->height() - 5)).row, 0);

    grid->setFooterHeight(0);
    EXPECT_FALSE(bar->isVisible());
}

// Each case lays the grid out again in another way. Afterwards the scroll value must be unchanged,
// record 40 still above the 18 px footer, and the frozen view scrolled alike.
TEST_F(GridFixture, LastRowStaysAboveTheFooterWhenTheGridLaysOutAgain) {
    server.setRows(std::vector<Row>(40, ingredientRows()[0]));
    grid->setFrozenColumns(2);
    grid->setFooterHeight(18);
    settle();
    struct Case {
        const char* what;
        std::function<void()> relayout;
    };
    // The "edit" case changes record 40's SHARE through the server, not the grid.
    const std::vector<Case> cases = {
        {"resize", [this] { grid->resize(grid->width() + 10, grid->height()); }},
        {"recalculate", [this] { grid->recalculate(); }},
        {"column width", [this] { grid->setColumnWidth(3, grid->columnWidth(3) + 5); }},
        {"edit", [this] { server.put(40, "SHARE", "1"); }},
    };
    for (const Case& c : cases) {
        // Going to record 1 and back to 40 scrolls to the bottom afresh each round, undoing the
        // previous case.
        grid->gotoRecord(1);
        grid->gotoRecord(40);
        settle();
        const int bottom = grid->viewport()->height() - 18;
        ASSERT_LE(grid->cellRect(40, 3).bottom(), bottom) << c.what;
        const int value = grid->verticalScrollBar()->value();
        c.relayout();
        settle();
        EXPECT_EQ(grid->verticalScrollBar()->value(), value) << c.what;
        EXPECT_LE(grid->cellRect(40, 3).bottom(), grid->viewport()->height() - 18) << c.what;
        EXPECT_EQ(grid->frozenView()->verticalScrollBar()->value(), grid->verticalScrollBar()->value()) << c.what;
    }
}

// ---------------------------------------------------------------- colours and captions

TEST_F(GridFixture, RowAndColumnRulesColourCells) {
    // Colours are optionals: {} in a rule or case means no colour for that role.
    const QColor grey(128, 128, 128), cyan = tarvo::gui::predefinedColour(3), red = tarvo::gui::predefinedColour(4);
    grid->addRowRule({[](const ArrayServer& s, int rec) { return !s.logical(rec, s.fieldPos("STOCK")); }, cyan, {}});
    grid->addRowRule({[](const ArrayServer&, int rec) { return rec % 2 > 0; }, {}, grey});
    GridColumn* share = grid->getOpenColumn("SHARE");
    share->textColour = tarvo::gui::predefinedColour(1);
    share->rules.push_back({[](const ArrayServer& s, int rec) { return s.number(rec, 4) >= 30; }, red, {}});
    const int sh = grid->columnPos("SHARE");
    struct Case {
        int rec, pos;
        std::optional<QColor> text, background;
    };
    // Record 1 is odd, so it gets a grey background. Record 2's STOCK is "F", so it gets cyan
    // text, but its SHARE of 35 meets the column rule (field 4 >= 30), so red wins there. Record
    // 1's SHARE of 20 misses the rule and keeps the column colour. Record 3's 30 meets it, and
    // being odd it is also grey.
    const std::vector<Case> cases = {
        {1, 2, {}, grey},                               // odd record: grey
        {2, 2, cyan, {}},                               // out of stock: cyan text
        {2, sh, red, {}},                               // column rule wins over the row rule
        {1, sh, tarvo::gui::predefinedColour(1), grey}, // the column's own colour
        {3, sh, red, grey},
    };
    for (const Case& c : cases) {
        const Grid::CellLook look = grid->cellLook(c.rec, c.pos);
        EXPECT_EQ(look.textColour, c.text) << c.rec << "," << c.pos;
        EXPECT_EQ(look.background, c.background) << c.rec << "," << c.pos;
    }
    // Model row 0 is record 1, which is odd, so the model's BackgroundRole gives the same grey.
    const QModelIndex i = grid->gridModel()->index(0, 1);
    EXPECT_EQ(i.data(Qt::BackgroundRole).value<QBrush>().color(), grey);
}

TEST_F(GridFixture, CaptionsTooltipsAndComputedColumns) {
    GridColumn* price = grid->getOpenColumn("PRICE");
    price->caption = "Price,\r\nTL/Kg";
    price->tooltip = "Price of the ingredient";
    // An Expression column over no field takes its icon and text from lambdas on field 3, PRICE.
    // Both are set only above 10, which of the four records only record 4 (15.400) passes.
    GridColumn icon;
    icon.kind = GridColumn::Kind::Expression;
    icon.name = "ICON";
    icon.icon = [](const ArrayServer& s, int rec) {
        // fromTheme falls back to a blank 16 x 16 pixmap icon, so the icon is not null even
        // without a theme.
        return s.number(rec, 3) > 10 ? QIcon::fromTheme("go-up", QIcon(QPixmap(16, 16))) : QIcon();
    };
    icon.value = [](const ArrayServer& s, int rec) { return s.number(rec, 3) > 10 ? std::string("dear") : std::string(); };
    // Opening at 4 pushes SHARE from 4 to 5.
    grid->openColumn(icon, 4);
    const QAbstractItemModel* m = grid->gridModel();
    // The caption's "\r\n" comes out of the model as "\n".
    EXPECT_EQ(m->headerData(2, Qt::Horizontal).toString(), "Price,\nTL/Kg");
    EXPECT_EQ(m->headerData(2, Qt::Horizontal, Qt::ToolTipRole).toString(), "Price of the ingredient");
    EXPECT_EQ(grid->columnPos("ICON"), 4);
    EXPECT_EQ(grid->columnPos("SHARE"), 5);
    EXPECT_TRUE(grid->cellLook(4, 4).hasIcon);
    EXPECT_FALSE(grid->cellLook(1, 4).hasIcon);
    EXPECT_EQ(grid->cellLook(4, 4).text, "dear");
    // The two-line caption makes the header taller than two text lines less 2 px.
    EXPECT_GT(grid->horizontalHeader()->height(), 2 * grid->fontMetrics().height() - 2);
}

// ---------------------------------------------------------------- export

namespace {

// Reads back an exported table by pattern: each <tr> non-greedily, then its <td> or <th> cells.
// Only <br>, bold tags, &amp; and &lt; are undone, and a file that cannot be opened gives no rows.
std::vector<std::vector<QString>> readHtmlTable(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QString html = QString::fromUtf8(f.readAll());
    std::vector<std::vector<QString>> rows;
    // DotMatchesEverything lets one row span several lines of the file.
    const QRegularExpression tr(QStringLiteral("<tr>(.*?)</tr>"), QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpression td(QStringLiteral("<t[dh][^>]*>(.*?)</t[dh]>"));
    for (auto r = tr.globalMatch(html); r.hasNext();) {
        std::vector<QString> cells;
        const QString inner = r.next().captured(1);
        for (auto c = td.globalMatch(inner); c.hasNext();) {
            QString v = c.next().captured(1);
            v.replace("<br>", "\n").remove("<b>").remove("</b>").replace("&amp;", "&").replace("&lt;", "<");
            cells.push_back(v);
        }
        rows.push_back(cells);
    }
    return rows;
}

}  // namespace

// Ascending price puts records 3, 1, 2, 4 in rows 1 to 4 after the caption row. Cell indexes are
// CODE 0, NAME 1, PRICE 2, SHARE 3, STOCK 4, and a true STOCK is written as "X".
TEST_F(GridFixture, SpreadsheetExportReadsBack) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    grid->getOpenColumn("NAME")->caption = "Feed Ingredient\r\nName";
    grid->setFooterHeight(18);
    grid->setFooter(grid->columnPos("SHARE"), "# 100.000");
    server.setOrder("PRICE", false, true);
    const QString xls = dir.filePath("Report.xls");
    ASSERT_TRUE(grid->exportSpreadsheet(tarvo::gui::pathFromQ(xls)));
    const auto rows = readHtmlTable(xls);
    ASSERT_EQ(rows.size(), 6u);  // captions, four records in order, footer
    EXPECT_EQ(rows[0][1], "Feed Ingredient\nName");
    EXPECT_EQ(rows[1][1], QString::fromUtf8("Mısır"));
    EXPECT_EQ(rows[1][2], "6.900");
    EXPECT_EQ(rows[1][4], "X");
    EXPECT_EQ(rows[3][4], "");  // wheat is out of stock
    EXPECT_EQ(rows[4][1], QString::fromUtf8("Soya küspüsü"));
    EXPECT_EQ(rows[5][3], "# 100.000");
    QFile raw(xls);
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    // In the raw file, number cells carry an x:num attribute with their value as well as the text.
    EXPECT_TRUE(raw.readAll().contains("x:num=\"6.900\">6.900</td>"));  // numbers carry their value

    const QString csv = dir.filePath("grid.csv");
    ASSERT_TRUE(grid->exportCsv(tarvo::gui::pathFromQ(csv)));
    QFile f(csv);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(f.readAll()).remove(QChar(0xFEFF)).split("\r\n", Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines[0], "CODE;Feed Ingredient Name;PRICE;SHARE;STOCK");
    EXPECT_EQ(lines[2], "1;Arpa;7.250;20.000;X");
}

// The server lives only in the inner block, so it is destroyed while the grid is shown. Afterwards
// the grid has let go of it: not in use, no rows, cursor 0, export refused, and repaint still
// runs.
TEST(GridLifetime, ServerMayGoBeforeTheGrid) {
    Grid grid;
    grid.resize(300, 150);
    {
        ArrayServer server(ingredientFields(), ingredientRows());
        grid.use(&server);
        grid.show();
        settle();
        EXPECT_EQ(grid.gridModel()->rowCount(), 4);
    }
    settle();
    EXPECT_FALSE(grid.inUse());
    EXPECT_EQ(grid.gridModel()->rowCount(), 0);
    EXPECT_EQ(grid.currentRecNo(), 0);
    EXPECT_FALSE(grid.exportSpreadsheet(tarvo::paths::Path("/nonexistent/x.xls")));
    grid.repaint();
}

namespace {
// A global list, because qInstallMessageHandler takes a plain function pointer, which a capturing
// lambda cannot be.
QStringList gWarnings;
void keepWarning(QtMsgType, const QMessageLogContext&, const QString& text) { gWarnings << text; }
}  // namespace

TEST_F(GridFixture, EditingBesideFrozenColumnsIsTakenByOneViewOnly) {
    grid->setFrozenColumns(2);
    settle();
    gWarnings.clear();
    // The previous handler is put back before the checks, so later messages go where they went
    // before.
    const QtMessageHandler previous = qInstallMessageHandler(keepWarning);
    grid->gotoRecord(1);
    grid->setCurrentColumn(grid->columnPos("PRICE"));
    typeText(*grid, "7");
    if (QLineEdit* e = editor(*grid)) key(e, Qt::Key_Return);
    settle();
    qInstallMessageHandler(previous);
    EXPECT_EQ(ArrayServer::numberValue(cell(1, "PRICE")), 7.0);
    // A view handed an editor it did not open says so; none may be.
    EXPECT_TRUE(gWarnings.filter("commitData").isEmpty()) << gWarnings.join("\n").toStdString();
}

// A grid that starts without rows (a new ration) gives each fitted column
// room for what its field holds: the first rows added can be read at once.
TEST(GridWidths, AGridWithoutRowsFitsItsColumnsToTheirFields) {
    // The server starts empty, so no text exists to size columns by when the grid is shown; widths
    // can come only from the field descriptions.
    ArrayServer empty{ingredientFields(), {}};
    Grid grid;
    grid.resize(520, 220);
    grid.use(&empty);
    grid.show();
    settle();
    // Rows are added only after the grid is shown and settled.
    for (const Row& r : ingredientRows()) {
        ASSERT_TRUE(empty.appendRow(r));
    }
    settle();
    ASSERT_EQ(empty.recCount(), 4);
    // The first four model columns, CODE to SHARE, are compared with the widest trimmed text of
    // field c + 1, since fields count from 1.
    for (int c = 0; c < 4; ++c) {
        int widest = 0;
        for (int rec = 1; rec <= empty.recCount(); ++rec)
            widest = std::max(widest, grid.fontMetrics().horizontalAdvance(
                                          tarvo::gui::toQ(ArrayServer::trimmed(empty.get(rec, c + 1)))));
        EXPECT_GE(grid.columnWidth(c), widest) << c;
    }
}
