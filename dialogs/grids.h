#pragma once
// The program's grid classes.
//
// Every entry window, pane and picker dialog shows its list in one of these
// grids. Beyond the grid kit they do three things:
//  - change marking: when the grid's server reports a data change (codes -1,
//    6, 7 and 10) the grid sets its owner's GIRDEG or CHKDEG to true;
//  - stock hint: a left click on an out-of-stock ingredient row shows
//    "Feed ingredient is out of stock!" in the status bar;
//  - check marks: in the picker dialogs a left click on a data cell flips the
//    row's logical field, or moves the single check mark.
//
// The owner is the widget given at construction; it offers what the grid
// needs by implementing GridOwner. The owner gives the grid its server,
// columns and colours.
#include <QPointer>

#include <functional>
#include <string>
#include <vector>

#include "platform/gui/grid/grid.h"

namespace tarvo {

// What a grid needs of the window or dialog that owns it.
class GridOwner {
public:
    virtual ~GridOwner() = default;
    // The list was edited and must be written back.
    virtual bool GIRDEG(bool value) { return value; }
    // The user's selection changed.
    virtual bool CHKDEG(bool value) { return value; }
    // The status-bar message of the window.
    virtual void STATUSMESSAGE(const std::string& text) { (void)text; }
};

// The in-stock flags of the ingredient grid's rows, in grid order: entry n
// belongs to record n of the grid's server (GAYMSTOKVIEW of the open
// problem). The program installs the source once; without one, or with an
// empty list, no stock hint is shown.
using StockViewSource = std::function<const std::vector<bool>*()>;
void setStockViewSource(StockViewSource source);

// A grid of the program: the grid kit's grid with an owner to report to.
class ProgramGrid : public gui::Grid {
    Q_OBJECT
public:
    enum class Flag { None, GIRDEG, CHKDEG };

    ProgramGrid(QWidget* owner, Flag flag);

    QWidget* owner() const { return owner_; }
    // Sets the owner's flag on codes -1, 6, 7 and 10, then the kit's handling.
    bool notify(int code, const std::string& description) override;

protected:
    GridOwner* gridOwner() const;
    // The next GridOwner above the owner: the window a pane sits in.
    GridOwner* ownerOfOwner() const;
    // "Feed ingredient is out of stock!" to `target` when the current record
    // is out of stock.
    void stockHint(QMouseEvent* e, GridOwner* target);
    // Flips a logical field of the current record, then reports the change.
    void flipField(int position);
    void flipField(const char* name);

private:
    QPointer<QWidget> owner_;
    Flag flag_;
};

// ---- entry windows and panes: change marking (and the stock hint)

class YM_BBROWSER : public ProgramGrid {
    Q_OBJECT
public:
    explicit YM_BBROWSER(QWidget* owner) : ProgramGrid(owner, Flag::GIRDEG) {}
    void mouseButtonDown(QMouseEvent* e) override;
};

class SUB_YM_BBROWSER : public ProgramGrid {
    Q_OBJECT
public:
    explicit SUB_YM_BBROWSER(QWidget* owner) : ProgramGrid(owner, Flag::GIRDEG) {}
    void mouseButtonDown(QMouseEvent* e) override;
};

class BM_BBROWSER : public ProgramGrid {
    Q_OBJECT
public:
    explicit BM_BBROWSER(QWidget* owner) : ProgramGrid(owner, Flag::GIRDEG) {}
};

class SUB_BM_BBROWSER : public ProgramGrid {
    Q_OBJECT
public:
    explicit SUB_BM_BBROWSER(QWidget* owner) : ProgramGrid(owner, Flag::GIRDEG) {}
};

class BMO_BBROWSER : public ProgramGrid {
    Q_OBJECT
public:
    explicit BMO_BBROWSER(QWidget* owner) : ProgramGrid(owner, Flag::GIRDEG) {}
};

class YMG_BBROWSER : public ProgramGrid {
    Q_OBJECT
public:
    explicit YMG_BBROWSER(QWidget* owner) : ProgramGrid(owner, Flag::GIRDEG) {}
};

class YMK_BBROWSER : public ProgramGrid {
    Q_OBJECT
public:
    explicit YMK_BBROWSER(QWidget* owner) : ProgramGrid(owner, Flag::GIRDEG) {}
};

class AMAT_BBROWSER : public ProgramGrid {
    Q_OBJECT
public:
    explicit AMAT_BBROWSER(QWidget* owner) : ProgramGrid(owner, Flag::GIRDEG) {}
};

class YK_DLG_BBROWSER : public ProgramGrid {
    Q_OBJECT
public:
    explicit YK_DLG_BBROWSER(QWidget* owner) : ProgramGrid(owner, Flag::GIRDEG) {}
};

class KGIR_BBROWSER : public ProgramGrid {
    Q_OBJECT
public:
    explicit KGIR_BBROWSER(QWidget* owner) : ProgramGrid(owner, Flag::GIRDEG) {}
};

// ---- picker dialogs: check marks

// Add Feed Ingredient dialog: a click flips field 1 of the row, then column 3
// becomes current and the grid takes the focus.
class SSEARCH_BBROWSER : public ProgramGrid {
    Q_OBJECT
public:
    explicit SSEARCH_BBROWSER(QWidget* owner);
    void mouseButtonDown(QMouseEvent* e) override;
};

// A click on a data cell flips the row's logical field CHK.
class GRPBELIRLE_BBROWSER : public ProgramGrid {
    Q_OBJECT
public:
    explicit GRPBELIRLE_BBROWSER(QWidget* owner);
    void mouseButtonDown(QMouseEvent* e) override;
};

class BMEKLE_BBROWSER : public ProgramGrid {
    Q_OBJECT
public:
    explicit BMEKLE_BBROWSER(QWidget* owner);
    void mouseButtonDown(QMouseEvent* e) override;
};

// As above, but tells its owner nothing.
class MTBOT_BBROWSER : public ProgramGrid {
    Q_OBJECT
public:
    explicit MTBOT_BBROWSER(QWidget* owner);
    void mouseButtonDown(QMouseEvent* e) override;
};

// Single choice: at most one row carries the mark of the check column CHECK.
class CHOICE_BBROWSER : public ProgramGrid {
    Q_OBJECT
public:
    explicit CHOICE_BBROWSER(QWidget* owner);
    void mouseButtonDown(QMouseEvent* e) override;
    // Moves the mark to the current row, or removes it from there.
    void CELLCLICKED();
};

}  // namespace tarvo
