/*
 * Checks how the maintenance grids flip logical cells on presses and keys, and which notices they
 * send to their owner. RecordingOwner is both the parent widget and the MaintenanceGridOwner, and
 * it records each call as a flag or a counter. Fixture builds a grid of type G over an
 * ArrayServer, makes columns 4 onward editable, shows it and moves to the first record. Each test
 * then clicks, presses keys or puts values on the server, and compares the server's cells with the
 * owner's records.
 */
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QWidget>

#include "gui_grid/grid_helpers.h"
#include "refdata/maintenance_grids.h"

using namespace tarvo;
using gridtest::clickCell;
using gridtest::key;
using gridtest::settle;

namespace {

// Records each owner call. clipper starts true so a test can see a grid switch it off.
class RecordingOwner : public QWidget, public MaintenanceGridOwner {
public:
    void setChanged(bool v) override { changed = v; }
    void setShortNameChanged(bool v) override { shortName = v; }
    void HTGOSTER() override { ++shown; }
    void INTERPOLATION() override { ++interpolations; }
    void setClipperKeys(bool on) override { clipper = on; }
    bool changed = false, shortName = false, clipper = true;
    int shown = 0, interpolations = 0;
};

// Code, name, short name and two animal-type columns; or code, name,
// price, stock for the price list.
std::vector<gui::FieldDesc> typeListFields() {
    // The type list has three plain columns and two logical ones, named "1" and "2", holding "T"
    // or "F".
    return {{"KOD", 'N', 3, 0}, {"BMNAME", 'C', 30, 0}, {"ABRRE", 'C', 15, 0}, {"1", 'L', 1, 0}, {"2", 'L', 1, 0}};
}
std::vector<gui::FieldDesc> priceFields() {
    return {{"KOD", 'N', 3, 0}, {"YM_ADI", 'C', 30, 0}, {"FIATI", 'C', 11, 0}, {"STOKDA", 'L', 1, 0}};
}

template <class G>
struct Fixture {
    // The grid and the server are both parented to owner, which destroys them with itself.
    // recalculate runs after the editable flags are set.
    explicit Fixture(std::vector<gui::FieldDesc> fields, std::vector<gui::Row> rows) {
        owner.resize(600, 300);
        grid = new G(&owner);
        grid->resize(580, 280);
        server = new gui::ArrayServer(std::move(fields), std::move(rows), &owner);
        grid->use(server);
        grid->setEditable(true);
        // Columns are counted from 1. Only the logical columns and any later ones become editable.
        for (int c = 4; c <= grid->columnCount(); ++c) grid->column(c)->editable = true;
        grid->recalculate();
        owner.show();
        settle();
        // goTop runs after the window is shown and settled, so the grid starts on record 1.
        server->goTop();
        settle();
    }
    // owner is declared first, so it exists before the grid and the server are parented to it.
    RecordingOwner owner;
    G* grid = nullptr;
    gui::ArrayServer* server = nullptr;
};

// Left presses on a type cell flip it. Space and Enter on a type cell flip it too, without moving
// to the next record.
TEST(MaintenanceGrids, TypeListFlipsTypeColumnsByLeftPressSpaceAndEnter) {
    Fixture<HTBM_BBROWSER> f(typeListFields(), {{"  1", "Dry matter", "DM", "F", "T"}, {"  2", "Protein", "CP", "F", "F"}});
    // Code, name and short name flip nothing; nor does a right press.
    for (int c = 1; c <= 3; ++c) clickCell(*f.grid, 1, c);
    clickCell(*f.grid, 1, 4, Qt::RightButton);
    EXPECT_EQ(f.server->get(1, 4), "F");
    EXPECT_FALSE(f.owner.changed);
    EXPECT_EQ(f.owner.shown, 0);
    // A press on the caption band flips nothing either.
    QHeaderView* header = f.grid->horizontalHeader();
    // Logical section 3 of the header is the fourth column, the first type column. The press lands
    // 3 pixels inside it.
    gridtest::click(header->viewport(), QPoint(header->sectionViewportPosition(3) + 3, 5));
    EXPECT_EQ(f.server->get(1, 4), "F");

    // A left press flips F to T, marks the owner changed, and calls HTGOSTER once.
    clickCell(*f.grid, 1, 4);
    EXPECT_EQ(f.server->get(1, 4), "T");
    EXPECT_TRUE(f.owner.changed);
    EXPECT_EQ(f.owner.shown, 1);
    // A second flip restores the value; the owner stays changed.
    f.owner.changed = false;
    clickCell(*f.grid, 1, 4);
    EXPECT_EQ(f.server->get(1, 4), "F");
    EXPECT_TRUE(f.owner.changed);

    // On record 2, column 5, Space flips F to T and Return flips it back.
    f.grid->gotoRecord(2);
    f.grid->setCurrentColumn(5);
    key(f.grid, Qt::Key_Space, " ");
    EXPECT_EQ(f.server->get(2, 5), "T");
    key(f.grid, Qt::Key_Return, "\r");
    EXPECT_EQ(f.server->get(2, 5), "F");
    EXPECT_EQ(f.grid->currentRecNo(), 2);  // Enter flipped, it did not move on
    // shown counts four flips: two clicks and two keys.
    EXPECT_EQ(f.owner.shown, 4);
}

// On the price list, any press on a cell switches the owner's clipper keys off. Only a left press
// on the stock column flips it.
TEST(MaintenanceGrids, PriceListFlipsTheStockColumnAndEveryPressSwitchesEnterOff) {
    Fixture<FSTOK_BBROWSER> f(priceFields(), {{"  1", "Barley", "      7.250", "T"}, {"  2", "Wheat", "      8.100", "F"}});
    // A press on the price column turns clipper off but marks nothing changed.
    clickCell(*f.grid, 1, 3);
    EXPECT_FALSE(f.owner.clipper);
    EXPECT_FALSE(f.owner.changed);
    // clipper is set back to true, so the right press below is seen to switch it off again.
    f.owner.clipper = true;
    clickCell(*f.grid, 2, 4, Qt::RightButton);
    EXPECT_FALSE(f.owner.clipper);
    EXPECT_EQ(f.server->get(2, 4), "F");
    clickCell(*f.grid, 2, 4);
    EXPECT_EQ(f.server->get(2, 4), "T");
    EXPECT_TRUE(f.owner.changed);
    // Space on the price column flips nothing.
    f.grid->gotoRecord(1);
    f.grid->setCurrentColumn(3);
    // Return on the price column of record 1 leaves that record's stock at T.
    key(f.grid, Qt::Key_Return, "\r");
    EXPECT_EQ(f.server->get(1, 4), "T");
    f.grid->setCurrentColumn(4);
    // Space on the stock column flips T to F.
    key(f.grid, Qt::Key_Space, " ");
    EXPECT_EQ(f.server->get(1, 4), "F");
    // This grid never calls HTGOSTER.
    EXPECT_EQ(f.owner.shown, 0);
}

// A put on the unit column marks the owner changed, but not its short name. The Appended notice
// marks nothing. A put on ABRRE marks the short name. On the QOY grid, a value put calls
// INTERPOLATION once and marks changed.
TEST(MaintenanceGrids, NoticesReachTheOwner) {
    Fixture<BM2_BBROWSER> defs({{"KOD", 'N', 3, 0}, {"NAME", 'C', 30, 0}, {"ABRRE", 'C', 10, 0}, {"UNIT", 'C', 11, 0}},
                               {{"  1", "Crude protein", "CP", "%"}});
    defs.grid->setCurrentColumn(4);
    defs.server->put(1, 4, "g/kg");
    EXPECT_TRUE(defs.owner.changed);
    EXPECT_FALSE(defs.owner.shortName);
    defs.server->append();
    defs.grid->setCurrentColumn(3);
    // changed is cleared after the append, so the check below sees only what the Appended notice
    // does.
    defs.owner.changed = false;
    defs.server->notify(gui::notice::Appended);
    EXPECT_FALSE(defs.owner.changed);
    defs.server->put(1, 3, "XP");
    EXPECT_TRUE(defs.owner.shortName);

    Fixture<QOY_BBROWSER> form({{"KOD", 'N', 3, 0}, {"AVALUE", 'C', 11, 0}}, {{"  1", "     1.0000"}});
    form.server->put(1, 2, "     2.0000");
    EXPECT_EQ(form.owner.interpolations, 1);
    EXPECT_TRUE(form.owner.changed);
}

}  // namespace
