#pragma once
// VTYEDEKLE: the maintenance editors' backup of the reference tables into
// the backup folder "RMD_Yed" of the data root (which stands for
// "C:\TARVO_LData"), made when missing.
//
// Each table is copied from the reference-database folder with SFCOPY, which
// writes a temporary file and renames it over the older copy: the older
// copy is never deleted first, so a failed copy keeps it. A table that
// cannot be copied (missing too) shows "Database backup operation
// failed..." (caption "Warning...") and the others are still copied.
#include <string>
#include <vector>

#include "platform/paths/paths.h"
#include "platform/ui/ui_service.h"

namespace tarvo {

// The backup folder: the data root's "RMD_Yed".
paths::Path backupSetFolder();

// The six reference tables (the four data tables and the two equation
// tables) in the order they are backed up: whichever editor offers the
// backup writes the whole set, so Get From The Backup takes it.
const std::vector<std::string>& referenceTableSet();

// Copies the named tables (file names in the reference-database folder);
// true when every one arrived.
bool VTYEDEKLE(ui::Owner owner, const std::vector<std::string>& tables);

}  // namespace tarvo
