#pragma once
// BAMAT_GIR_WIN: the ingredient x nutrient matrix entry window.
//
// The entry template over a pane of GAAMAT: one row per nutrient (led by
// its code and its name with the unit, neither of which the cell cursor
// enters), one column per ingredient. It does not solve: no state button,
// no cost strip, and no edit of it touches the solution state. Typed
// contents may be negative and keep the row's nutrient decimals (stored
// with 4); pasted ones go in unchanged. The whole matrix goes back at once,
// never adding, removing or moving a row or column, so the columns cannot
// be dragged into another order either (the interpolation goes by them).
//
// Its own commands move between rows and run the nutrient interpolation.
#include <string>
#include <vector>

#include "entry/entry_window.h"

namespace tarvo::entry {

class BAMAT_GIR_WIN : public EntryWindow {
    Q_OBJECT
public:
    explicit BAMAT_GIR_WIN(SSHELLWINDOW* owner);
    ~BAMAT_GIR_WIN() override;

    bool runCommand(const QString& name) override;

    bool MATGDEG() const { return pane()->GIRDEG(); }
    bool GIRDEG(bool value) { return pane()->GIRDEG(value); }

    // The decimals of each nutrient row, in GABMNAMES order.
    const std::vector<int>& decimals() const { return decimals_; }
    void GETAOFDECS();

    void GOTOP();
    void GOPREVIOUS();
    void GONEXT();
    void GOBOTTOM();
    // The nutrient interpolation on the current ingredient column.
    void BMBAGLA();
    // The grid fills the client area but 4 pixels at the right and a
    // 120-pixel strip at the bottom.
    void RESIZE();

private:
    // The ingredient (from 1) of the current column, 0 on a lead column.
    int currentIngredient() const;

    std::vector<int> decimals_;
};

// The matrix pane for the open problem: its columns follow GAYMNAMES.
panes::PaneDescriptor matrixEntryPane();

// Registers the window for AMAT_GIRIS (menu, navigation bar).
void installMatrixWindow();

}  // namespace tarvo::entry
