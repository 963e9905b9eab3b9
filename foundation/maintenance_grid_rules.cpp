#include "foundation/maintenance_grid_rules.h"

#include <algorithm>

namespace tarvo {
namespace {

// Change notices of the data servers: a field written, a record deleted, a
// record appended, the data changed as a whole.
constexpr int kField = -1, kDeleted = 6, kAppended = 7, kWhole = 10;
// The nutrient-definition table's short-name column.
constexpr int kShortNameColumn = 3;
// The first columns of the animal-type nutrient lists: code, name, short name.
constexpr int kFixedTypeListColumns = 3;

}  // namespace

const std::vector<MaintenanceGridKind>& maintenanceGridKinds() {
    using S = GridFurtherStep;
    using F = GridFlip;
    using P = GridPressClipper;
    // An appended record does not mark the matrix or the definitions
    // changed: their owners set the flag themselves when they fill it.
    static const std::vector<MaintenanceGridKind> kinds = {
        {"RMAT_BBROWSER", {kField, kDeleted, kWhole}, S::None, F::None, 0, false, P::None},
        {"HTBM_BBROWSER", {kField, kDeleted, kAppended, kWhole}, S::None, F::TypeColumns, 0, true, P::None},
        {"HTK_BBROWSER", {kField, kDeleted, kAppended, kWhole}, S::None, F::None, 0, false, P::None},
        {"QOY_BBROWSER", {kField, kDeleted, kAppended, kWhole}, S::Interpolation, F::None, 0, false, P::WhenActive},
        {"FSTOK_BBROWSER", {kField, kDeleted, kAppended, kWhole}, S::None, F::OneColumn, 4, true, P::AnyPress},
        {"BM2_BBROWSER", {kField, kDeleted, kWhole}, S::ShortNameChanged, F::None, 0, false, P::None},
        {"FRML_BBROWSER", {kField, kDeleted, kAppended, kWhole}, S::None, F::OneColumn, 2, false, P::AnyPress},
        {"FRML2_BBROWSER", {kField, kDeleted, kAppended, kWhole}, S::None, F::None, 0, false, P::None},
    };
    return kinds;
}

const MaintenanceGridKind* maintenanceGridKind(const std::string& className) {
    for (const auto& k : maintenanceGridKinds())
        if (className == k.className) return &k;
    return nullptr;
}

GridNoticeEffect gridNoticeEffect(const MaintenanceGridKind& kind, int code, int currentColumn) {
    GridNoticeEffect e;
    if (std::find(kind.changeCodes.begin(), kind.changeCodes.end(), code) == kind.changeCodes.end()) return e;
    e.changed = true;
    if (kind.step == GridFurtherStep::ShortNameChanged)
        e.shortNameChanged = code == kDeleted || currentColumn == kShortNameColumn;
    e.interpolate = kind.step == GridFurtherStep::Interpolation;
    return e;
}

bool gridPressFlips(const MaintenanceGridKind& kind, bool leftButton, int column, int row) {
    if (!leftButton || row <= 0 || column <= 0) return false;
    switch (kind.flip) {
        case GridFlip::TypeColumns: return column > kFixedTypeListColumns;
        case GridFlip::OneColumn: return column == kind.flipColumn;
        case GridFlip::None: return false;
    }
    return false;
}

bool gridKeyFlips(const MaintenanceGridKind& kind, int key, int currentColumn) {
    if (!kind.flipKeys || (key != ' ' && key != '\r')) return false;
    // The row press and the key agree on which columns may flip.
    return gridPressFlips(kind, true, currentColumn, 1);
}

}  // namespace tarvo
