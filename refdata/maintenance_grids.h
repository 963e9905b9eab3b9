#pragma once
// The eight grids of the maintenance editors. Each tells its owner when the
// owner's copy of a table changed, some flip logical cells themselves, and
// some switch the owner's Enter-moves-on keys off on a press; the rules are
// the table of foundation/maintenance_grid_rules.h, so the classes differ
// only by the row they name.
//
// The owner implements MaintenanceGridOwner. The flipping grids use the
// column number as the field number, so their owners lay the columns out in
// field order. The grid kit's own check toggle is off: a press or key that
// should flip is handled here, once.
#include "dialogs/grids.h"
#include "foundation/maintenance_grid_rules.h"

namespace tarvo {

// What a maintenance grid needs of its owner window.
class MaintenanceGridOwner {
public:
    virtual ~MaintenanceGridOwner() = default;
    // The owner's change flag (RMCHANGE, HTBMCHANGE, FSCHANGE, ...).
    virtual void setChanged(bool value) = 0;
    // BM2_BBROWSER: a short name changed, the matrix must be rebuilt.
    virtual void setShortNameChanged(bool value) { (void)value; }
    // HTBM_BBROWSER: show the name of the animal type of the current column.
    virtual void HTGOSTER() {}
    // QOY_BBROWSER: rescale after a dry-matter or crude-protein change.
    virtual void INTERPOLATION() {}
    // The owner's ClipperKeys setting (Enter moves to the next control).
    virtual void setClipperKeys(bool on) { (void)on; }
};

class MaintenanceGrid : public ProgramGrid {
    Q_OBJECT
public:
    MaintenanceGrid(QWidget* owner, const char* className);

    const MaintenanceGridKind& kind() const { return *kind_; }
    bool notify(int code, const std::string& description) override;
    void mouseButtonDown(QMouseEvent* e) override;
    void keyDown(QKeyEvent* e) override;

private:
    MaintenanceGridOwner* maintenanceOwner() const;
    void flipped();

    const MaintenanceGridKind* kind_;
};

// The classes add no signals of their own, hence no Q_OBJECT.
#define TARVO_MAINTENANCE_GRID(NAME)                                            \
    class NAME : public MaintenanceGrid {                                       \
    public:                                                                     \
        explicit NAME(QWidget* owner) : MaintenanceGrid(owner, #NAME) {}        \
    };

TARVO_MAINTENANCE_GRID(RMAT_BBROWSER)   // reference matrix
TARVO_MAINTENANCE_GRID(HTBM_BBROWSER)   // animal-type nutrient lists
TARVO_MAINTENANCE_GRID(HTK_BBROWSER)    // animal types
TARVO_MAINTENANCE_GRID(QOY_BBROWSER)    // composition forms
TARVO_MAINTENANCE_GRID(FSTOK_BBROWSER)  // price and stock list
TARVO_MAINTENANCE_GRID(BM2_BBROWSER)    // nutrient definitions
TARVO_MAINTENANCE_GRID(FRML_BBROWSER)   // general equations
TARVO_MAINTENANCE_GRID(FRML2_BBROWSER)  // ingredient-type equations

#undef TARVO_MAINTENANCE_GRID

}  // namespace tarvo
