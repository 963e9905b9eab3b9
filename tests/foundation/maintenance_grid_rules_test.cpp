/*
 * Checks, case by case, the per-class rules of the maintenance grids without any window. Each test
 * looks up a kind by its class name with maintenanceGridKind and hands it to a pure rule function.
 * The first test covers how a notice code and the current column set the changed, short-name and
 * interpolation flags. The second covers which left presses and keys flip a cell. The last covers
 * which classes send presses to the clipper setting. The registry must hold eight kinds, and an
 * unknown name gives null.
 */
#include <gtest/gtest.h>

#include "foundation/maintenance_grid_rules.h"

using namespace tarvo;

namespace {

TEST(MaintenanceGridRules, NoticesMarkTheOwnerByClassCodeAndColumn) {
    // class, code, current column -> changed, ALAN3DEG, INTERPOLATION
    struct Case {
        const char* cls;
        int code, column;
        // The three flags expected in the GridNoticeEffect, in the order the comment above the
        // struct names them.
        bool changed, shortName, interpolate;
    } cases[] = {
        {"RMAT_BBROWSER", -1, 6, true, false, false},
        {"RMAT_BBROWSER", 6, 6, true, false, false},
        {"RMAT_BBROWSER", 10, 2, true, false, false},
        {"RMAT_BBROWSER", 7, 2, false, false, false},  // an append alone is no change
        {"RMAT_BBROWSER", 3, 2, false, false, false},  // a move of the pointer
        {"HTBM_BBROWSER", 7, 4, true, false, false},
        {"HTK_BBROWSER", 7, 2, true, false, false},
        {"FSTOK_BBROWSER", 7, 3, true, false, false},
        {"FRML_BBROWSER", 7, 2, true, false, false},
        {"FRML2_BBROWSER", 7, 2, true, false, false},
        {"BM2_BBROWSER", 6, 4, true, true, false},
        {"BM2_BBROWSER", -1, 4, true, false, false},   // the unit changed
        {"BM2_BBROWSER", -1, 3, true, true, false},    // the short name changed
        {"BM2_BBROWSER", 10, 3, true, true, false},
        {"BM2_BBROWSER", 10, 2, true, false, false},
        {"BM2_BBROWSER", 7, 3, false, false, false},
        {"QOY_BBROWSER", -1, 1, true, false, true},
        {"QOY_BBROWSER", 7, 5, true, false, true},
        {"QOY_BBROWSER", 2, 5, false, false, false},
    };
    // For RMAT_BBROWSER, code 7 at column 2 and code 3 at column 2 are the only rows expected to
    // leave the grid unchanged; HTBM_BBROWSER with code 7 at column 4 is marked changed.
    for (const auto& c : cases) {
        const MaintenanceGridKind* kind = maintenanceGridKind(c.cls);
        // ASSERT stops the test before the null kind would be dereferenced on the next line.
        ASSERT_NE(kind, nullptr) << c.cls;
        const GridNoticeEffect e = gridNoticeEffect(*kind, c.code, c.column);
        // Puts class, code and column on every failing expectation below, so a failure names its
        // row.
        SCOPED_TRACE(std::string(c.cls) + " " + std::to_string(c.code) + " " + std::to_string(c.column));
        EXPECT_EQ(e.changed, c.changed);
        EXPECT_EQ(e.shortNameChanged, c.shortName);
        EXPECT_EQ(e.interpolate, c.interpolate);
    }
    // Pins the registry size; adding a kind must also update the five counted as None in the last
    // test.
    EXPECT_EQ(maintenanceGridKinds().size(), 8u);
    // A class name not registered gives nullptr rather than some default kind.
    EXPECT_EQ(maintenanceGridKind("YM_BBROWSER"), nullptr);
}

// A press flips only with the left button, below the caption row 0, and in one of the class's own
// columns. For example, HTBM_BBROWSER flips at columns 4 and 53 but not at 3 or 1.
TEST(MaintenanceGridRules, FlipsOnlyTheirOwnColumnsByLeftPressOrKey) {
    // class, left button, column, row -> press flips; key, current column -> key flips
    struct Press {
        const char* cls;
        bool left;
        int column, row;
        bool flips;
    } presses[] = {
        {"HTBM_BBROWSER", true, 4, 1, true},
        {"HTBM_BBROWSER", true, 53, 9, true},
        {"HTBM_BBROWSER", true, 4, 0, false},   // the caption of a type column
        {"HTBM_BBROWSER", true, 3, 1, false},   // code, name, short name
        {"HTBM_BBROWSER", true, 1, 1, false},
        {"HTBM_BBROWSER", false, 5, 1, false},  // right press
        {"FSTOK_BBROWSER", true, 4, 2, true},
        {"FSTOK_BBROWSER", true, 3, 2, false},  // the price
        {"FSTOK_BBROWSER", false, 4, 2, false},
        {"FRML_BBROWSER", true, 2, 1, true},
        {"FRML_BBROWSER", true, 4, 1, false},
        {"RMAT_BBROWSER", true, 4, 1, false},
        {"QOY_BBROWSER", true, 4, 1, false},
    };
    // Dereferences without a null check, so every class listed here must be registered; the first
    // test proved that for these names.
    for (const auto& p : presses)
        EXPECT_EQ(gridPressFlips(*maintenanceGridKind(p.cls), p.left, p.column, p.row), p.flips)
            << p.cls << " " << p.column << "," << p.row << (p.left ? " left" : " right");

    // Space and carriage return flip a cell in HTBM_BBROWSER and FSTOK_BBROWSER at their own
    // columns. FRML_BBROWSER flips by press but has no key rule.
    struct Key {
        const char* cls;
        int key, column;
        bool flips;
    } keys[] = {
        {"HTBM_BBROWSER", ' ', 5, true},  {"HTBM_BBROWSER", '\r', 4, true}, {"HTBM_BBROWSER", 'x', 4, false},
        {"FSTOK_BBROWSER", ' ', 4, true}, {"FSTOK_BBROWSER", '\r', 4, true}, {"FSTOK_BBROWSER", ' ', 3, false},
        {"FRML_BBROWSER", ' ', 2, false},  // no key handling
        {"RMAT_BBROWSER", ' ', 4, false},
    };
    for (const auto& k : keys)
        EXPECT_EQ(gridKeyFlips(*maintenanceGridKind(k.cls), k.key, k.column), k.flips)
            << k.cls << " " << k.key << " " << k.column;
}

TEST(MaintenanceGridRules, PressesSwitchEnterMovesOnOffInThreeClasses) {
    EXPECT_EQ(maintenanceGridKind("FSTOK_BBROWSER")->pressClipper, GridPressClipper::AnyPress);
    EXPECT_EQ(maintenanceGridKind("FRML_BBROWSER")->pressClipper, GridPressClipper::AnyPress);
    EXPECT_EQ(maintenanceGridKind("QOY_BBROWSER")->pressClipper, GridPressClipper::WhenActive);
    int none = 0;
    // The bool adds 0 or 1. With eight kinds in all, three set and five None leave no other value.
    for (const auto& k : maintenanceGridKinds()) none += k.pressClipper == GridPressClipper::None;
    EXPECT_EQ(none, 5);
}

}  // namespace
