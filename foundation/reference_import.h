#pragma once
// RM_DONUSUM_RUTS: the import of an older version's reference data set (or
// a backup) over the six live tables of the reference-database folder.
//
// The six tables are taken over as they are (no conversion), the matrix
// from the chosen file whatever its name, the others by their fixed names
// from its folder. The whole set is replaced at once (replaceTableSet): a
// source table that is missing, a live table that cannot be backed up, a
// copy or a rename that fails leave all six as they were. The roll-back
// copies go to "Temp_Data" of the reference-database folder (made when
// missing) and are removed afterwards; when a restore fails they stay and
// the message names the folder.
//
// In the new matrix every ingredient's WEIGHT becomes "     1.0000"
// (AGIRLIKFULL); a matrix without WEIGHT is taken as it is. Nothing is said
// on success; every failure is an error box (caption "Error...").
#include <string>

#include "foundation/table_set.h"
#include "platform/paths/paths.h"
#include "platform/ui/ui_service.h"

namespace tarvo {

// The roll-back folder of the import: GCSYSDATADIR + "Temp_Data".
paths::Path importBackupFolder();

// Sets WEIGHT to "     1.0000" in every record; false when the table does
// not open. A table without WEIGHT is left as it is (true).
bool AGIRLIKFULL(const paths::Path& tablePath);

// The import itself; `kind` "VQ_27" copies, any other copies nothing.
// True when the six tables were replaced.
bool RM_DONUSUM_RUTS(ui::Owner owner, const paths::Path& matrixPath, const std::string& kind,
                     FileSteps& steps = realFileSteps());

}  // namespace tarvo
