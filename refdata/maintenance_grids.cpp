/*
 * A grid base for the maintenance editors. Its construction looks up its rules row by class name.
 * notify turns each grid notice into calls on the owner (changed, short name changed, interpolate)
 * and then passes the notice on. Presses and plain Space/Enter keys flip a field when the rules
 * allow it, then call flipped(). The owner is found with dynamic_cast, so an owner that is not a
 * MaintenanceGridOwner gets no calls, but flips still happen.
 */
#include "refdata/maintenance_grids.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace tarvo {

MaintenanceGrid::MaintenanceGrid(QWidget* owner, const char* className)
    : ProgramGrid(owner, Flag::None), kind_(maintenanceGridKind(className)) {
    setObjectName(className);
    setCheckToggle(false);
}

MaintenanceGridOwner* MaintenanceGrid::maintenanceOwner() const {
    return dynamic_cast<MaintenanceGridOwner*>(owner());
}

bool MaintenanceGrid::notify(int code, const std::string& description) {
    // The effect depends on the notice code and the current column, so the same code can mark the
    // table changed in one column and not in another.
    const GridNoticeEffect e = gridNoticeEffect(*kind_, code, currentColumn());
    if (MaintenanceGridOwner* o = maintenanceOwner()) {
        if (e.changed) o->setChanged(true);
        if (e.shortNameChanged) o->setShortNameChanged(true);
        if (e.interpolate) o->INTERPOLATION();
    }
    return ProgramGrid::notify(code, description);
}

void MaintenanceGrid::flipped() {
    if (kind_->flip == GridFlip::TypeColumns)
        if (MaintenanceGridOwner* o = maintenanceOwner()) o->HTGOSTER();
}

void MaintenanceGrid::mouseButtonDown(QMouseEvent* e) {
    ProgramGrid::mouseButtonDown(e);
    MaintenanceGridOwner* o = maintenanceOwner();
    // AnyPress switches the owner's clipper keys off on every press. WhenActive does so only while
    // this grid is active.
    if (o && kind_->pressClipper == GridPressClipper::AnyPress) o->setClipperKeys(false);
    if (o && kind_->pressClipper == GridPressClipper::WhenActive && isActive()) o->setClipperKeys(false);
    if (kind_->flip == GridFlip::None || !e) return;
    // The press made its row current; a row scrolled out of sight is none.
    if (rowNo() == 0) return;
    const Cell cell = cellAt(e->position().toPoint());
    if (!gridPressFlips(*kind_, e->button() == Qt::LeftButton, cell.column, cell.row)) return;
    flipField(cell.column);
    flipped();
}

void MaintenanceGrid::keyDown(QKeyEvent* e) {
    // The keypad modifier is ignored, so Enter on the keypad counts as a plain key.
    const bool plain = (e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    const int key = e->key() == Qt::Key_Space ? ' '
                    : (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) ? '\r'
                                                                                 : 0;
    // The flip takes the key: passed on, Enter would move the cursor on and
    // Space would open an editor over the cell just flipped.
    if (plain && key && !isEditing() && gridKeyFlips(*kind_, key, currentColumn())) {
        flipField(currentColumn());
        flipped();
        e->accept();
        return;
    }
    ProgramGrid::keyDown(e);
}

}  // namespace tarvo
