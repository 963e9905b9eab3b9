#include "dialogs/grids.h"

#include <QMouseEvent>

namespace tarvo {

namespace {

StockViewSource& stockSource() {
    static StockViewSource source;
    return source;
}

bool marksChange(int code) {
    return code == gui::notice::FieldChanged || code == gui::notice::Deleted || code == gui::notice::Appended ||
           code == gui::notice::DataChanged;
}

bool leftButton(const QMouseEvent* e) { return e && e->button() == Qt::LeftButton; }

}  // namespace

void setStockViewSource(StockViewSource source) { stockSource() = std::move(source); }

// ---------------------------------------------------------------- ProgramGrid

ProgramGrid::ProgramGrid(QWidget* owner, Flag flag) : gui::Grid(owner), owner_(owner), flag_(flag) {}

GridOwner* ProgramGrid::gridOwner() const { return dynamic_cast<GridOwner*>(owner_.data()); }

GridOwner* ProgramGrid::ownerOfOwner() const {
    for (QWidget* w = owner_ ? owner_->parentWidget() : nullptr; w; w = w->parentWidget())
        if (auto* o = dynamic_cast<GridOwner*>(w)) return o;
    return nullptr;
}

bool ProgramGrid::notify(int code, const std::string& description) {
    if (marksChange(code)) {
        if (GridOwner* o = gridOwner()) {
            if (flag_ == Flag::GIRDEG) o->GIRDEG(true);
            else if (flag_ == Flag::CHKDEG) o->CHKDEG(true);
        }
    }
    return gui::Grid::notify(code, description);
}

void ProgramGrid::stockHint(QMouseEvent* e, GridOwner* target) {
    if (!leftButton(e) || !target || !server() || server()->eof()) return;
    const StockViewSource& source = stockSource();
    const std::vector<bool>* view = source ? source() : nullptr;
    if (!view || view->empty()) return;
    const int rec = server()->recNo();
    if (rec < 1 || rec > static_cast<int>(view->size())) return;
    if (!(*view)[static_cast<size_t>(rec - 1)]) target->STATUSMESSAGE("Feed ingredient is out of stock!");
}

void ProgramGrid::flipField(int position) {
    gui::ArrayServer* s = server();
    if (!s || s->eof() || !s->fieldPos(position)) return;
    s->fieldPut(position, s->isTrue(s->fieldGet(position)) ? "F" : "T");
    s->commit();
    notify(gui::notice::FieldChanged, s->fieldName(position));
}

void ProgramGrid::flipField(const char* name) {
    if (server()) flipField(server()->fieldPos(name));
}

// ---------------------------------------------------------------- ingredient grids

void YM_BBROWSER::mouseButtonDown(QMouseEvent* e) {
    ProgramGrid::mouseButtonDown(e);
    stockHint(e, gridOwner());
}

void SUB_YM_BBROWSER::mouseButtonDown(QMouseEvent* e) {
    ProgramGrid::mouseButtonDown(e);
    stockHint(e, ownerOfOwner());
}

// ---------------------------------------------------------------- picker grids

SSEARCH_BBROWSER::SSEARCH_BBROWSER(QWidget* owner) : ProgramGrid(owner, Flag::CHKDEG) { setCheckToggle(false); }

void SSEARCH_BBROWSER::mouseButtonDown(QMouseEvent* e) {
    ProgramGrid::mouseButtonDown(e);
    if (leftButton(e)) {
        if (rowNo() == 0) return;
        if (cellAt(e->position().toPoint()).column > 0) flipField(1);
    }
    // The ingredient name is where typing goes next.
    setCurrentColumn(3);
    setFocus(Qt::MouseFocusReason);
}

GRPBELIRLE_BBROWSER::GRPBELIRLE_BBROWSER(QWidget* owner) : ProgramGrid(owner, Flag::CHKDEG) {
    setCheckToggle(false);
}

void GRPBELIRLE_BBROWSER::mouseButtonDown(QMouseEvent* e) {
    ProgramGrid::mouseButtonDown(e);
    if (!leftButton(e)) return;
    const Cell cell = cellAt(e->position().toPoint());
    if (cell.column > 0 && cell.row > 0) flipField("CHK");
}

BMEKLE_BBROWSER::BMEKLE_BBROWSER(QWidget* owner) : ProgramGrid(owner, Flag::CHKDEG) { setCheckToggle(false); }

void BMEKLE_BBROWSER::mouseButtonDown(QMouseEvent* e) {
    ProgramGrid::mouseButtonDown(e);
    if (!leftButton(e)) return;
    const Cell cell = cellAt(e->position().toPoint());
    if (cell.column > 0 && cell.row > 0) flipField("CHK");
}

MTBOT_BBROWSER::MTBOT_BBROWSER(QWidget* owner) : ProgramGrid(owner, Flag::None) { setCheckToggle(false); }

void MTBOT_BBROWSER::mouseButtonDown(QMouseEvent* e) {
    ProgramGrid::mouseButtonDown(e);
    if (!leftButton(e)) return;
    const Cell cell = cellAt(e->position().toPoint());
    if (cell.column > 0 && cell.row > 0) flipField("CHK");
}

CHOICE_BBROWSER::CHOICE_BBROWSER(QWidget* owner) : ProgramGrid(owner, Flag::None) { setCheckToggle(false); }

void CHOICE_BBROWSER::mouseButtonDown(QMouseEvent* e) {
    ProgramGrid::mouseButtonDown(e);
    if (!leftButton(e)) return;
    const Cell cell = cellAt(e->position().toPoint());
    if (cell.column > 0 && cell.row > 0) CELLCLICKED();
}

void CHOICE_BBROWSER::CELLCLICKED() {
    const int pos = columnPos("CHECK");
    const gui::GridColumn* c = column(pos);
    if (!c || c->kind != gui::GridColumn::Kind::Check) return;
    if (isChecked(pos)) {
        uncheck(pos);
        return;
    }
    if (checkedCount(pos) > 0) uncheckAll(pos);
    check(pos);
}

}  // namespace tarvo
