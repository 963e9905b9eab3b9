#pragma once
// What the picker dialogs' check grids share: the look (bold caption band,
// tinted odd rows, frozen leading columns, read-only data) and the walks
// over the logical check field (select all, count, collect).
//
// The walks suspend the grid's display and the server's notifications, so
// a Select All is one change for the grid and does not report a toggle per
// row; the dialog sets its own selection flag.
#include <string>
#include <vector>

#include "platform/gui/grid/grid.h"

namespace tarvo::picker {

// Background of the tinted rows.
QColor oddRowColour();

// The common look; `tinted` picks the tinted rows.
void setUpCheckGrid(gui::Grid* grid, int frozenColumns, gui::RecordPredicate tinted);
// Rows with an odd record number.
bool oddRecord(const gui::ArrayServer& server, int recNo);
// Rows at an odd position of the server's order.
bool oddPosition(const gui::ArrayServer& server, int recNo);

// Sets `field` of every record, goes to the first one, refreshes the grid
// and gives it the focus.
void setAllChecks(gui::Grid* grid, const char* field, bool on);
// Record numbers of the records whose `field` is true, in the order of the
// server; the current record is kept.
std::vector<int> checkedRecords(gui::ArrayServer* server, const char* field);
// Closes and clears GORMSERVER and GOBMDESCSERVER, the reference tables a
// picker holds while it is open; harmless when they are not held.
void closeReferenceServers();

// Flips `field` of the current record as the user's toggle would.
void toggleCurrent(gui::Grid* grid, const char* field);

}  // namespace tarvo::picker
