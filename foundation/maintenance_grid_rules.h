#pragma once
// What the eight grids of the maintenance editors do beyond the grid kit,
// as one table: which change notices mark their owner changed, the further
// step some take, which logical column a press or key flips, and whether a
// press switches the owner's Enter-moves-on keys (ClipperKeys) off.
//
// The widgets (refdata/maintenance_grids.h) only wire this table; the rules
// are tested here without a display.
#include <string>
#include <vector>

namespace tarvo {

enum class GridFurtherStep {
    None,
    ShortNameChanged,  // BM2_BBROWSER: ALAN3DEG on a deletion or a short-name edit
    Interpolation,     // QOY_BBROWSER: the owner's INTERPOLATION after the flag
};

enum class GridFlip {
    None,
    TypeColumns,   // HTBM_BBROWSER: any column after the third
    OneColumn,     // FSTOK_BBROWSER, FRML_BBROWSER: flipColumn only
};

enum class GridPressClipper {
    None,
    AnyPress,      // every press switches ClipperKeys off
    WhenActive,    // only while the grid is the active control
};

struct MaintenanceGridKind {
    const char* className;
    std::vector<int> changeCodes;  // notices that set the owner's change flag
    GridFurtherStep step = GridFurtherStep::None;
    GridFlip flip = GridFlip::None;
    int flipColumn = 0;            // for GridFlip::OneColumn
    bool flipKeys = false;         // Space and Enter flip too
    GridPressClipper pressClipper = GridPressClipper::None;
};

// The eight kinds, by class name; nullptr for an unknown name.
const std::vector<MaintenanceGridKind>& maintenanceGridKinds();
const MaintenanceGridKind* maintenanceGridKind(const std::string& className);

// What one change notice does to the owner.
struct GridNoticeEffect {
    bool changed = false;        // the owner's change flag becomes true
    bool shortNameChanged = false;  // ALAN3DEG becomes true
    bool interpolate = false;    // the owner's INTERPOLATION runs
};
GridNoticeEffect gridNoticeEffect(const MaintenanceGridKind& kind, int code, int currentColumn);

// Whether a press on (column, row) flips that column; row 0 is the caption.
// Only left presses count.
bool gridPressFlips(const MaintenanceGridKind& kind, bool leftButton, int column, int row);
// Whether Space or Enter flips the current column.
bool gridKeyFlips(const MaintenanceGridKind& kind, int key, int currentColumn);

}  // namespace tarvo
