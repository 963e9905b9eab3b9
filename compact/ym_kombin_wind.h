#pragma once
// YM_KOMBIN_WIND: the combination window.
//
// The entry template over a combination pane that shows every cell of a
// GAYMK row (code, name, the three limits, the solution and shadow price,
// the previous and saved solutions and both differences) with the
// orientation icon at grid column 6, under the state button and the five
// cost fields. Typed and pasted limits follow the rules of every window
// (rules::typedEntry). The whole grid replaces GAYMK at each write-back, after
// which MATDUZENLE keeps names and matrix rows paired; result cells come
// from the model once the solver's write-back has filled it, so the grid
// never sends other numbers back.
//
// Adding (PBEKLE), defining (KMBBELIRLE, DOKMBBELIRLE, with DOBOSKGIR for
// the new row) and deleting (PBSIL) combinations run the member flow every
// combination grid shares, in this window's words: names and matrix rows
// change at once, at the rank of their named row; the rows at the next
// write-back.
//
// The solve adds one refusal of its own after the write-back: a grid row
// without a stored combination (fewer names than rows) would pair limits
// with the wrong members, so the window says so and does not solve.
//
// Every column has a tooltip, shown over its cells as over its caption.
// The Delete key clears the current cell in the grid; elsewhere the menu's
// Delete accelerator deletes the combination (after asking).
#include <QPoint>
#include <string>

#include "entry/entry_window.h"

namespace tarvo {

class YM_KOMBIN_WIND : public entry::EntryWindow {
    Q_OBJECT
public:
    explicit YM_KOMBIN_WIND(SSHELLWINDOW* owner);
    ~YM_KOMBIN_WIND() override;

    bool runCommand(const QString& name) override;

    // The window's changed flag (the pane's).
    bool YMKGDEG() const { return pane()->GIRDEG(); }
    bool GIRDEG(bool value) { return pane()->GIRDEG(value); }

    // The tooltip of the column under a point of the grid's data area
    // (viewport coordinates); empty outside the columns.
    std::string CELLTOOLTIP(const QPoint& viewportPos) const;
    void PB_HMAK() { WIN_HESMAK(); }

protected:
    std::string notEnoughDataText() const override;
    bool refusedAfterWriteBack() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// Texts of the window that its tests and callers share.
inline constexpr const char* kCombinationWindowCaption = "Feed Ingredient Combination Window";
inline constexpr const char* kCombinationNotEnoughData = "Not enough data was entered for the solution...";
inline constexpr const char* kCombinationNotDetermined = "Name given, but combination not determined...";

// Registers the window for YMK_GIRIS (menu, navigation bar).
void installCombinationWindow();

}  // namespace tarvo
