#pragma once
// Loading and saving the reference matrix KRVREFMAT.DBF for its editor.
//
// The load creates a missing matrix from the nutrient definitions, reads
// the definitions, then the whole matrix (records marked deleted are left
// out, whatever editor ran before) behind the wait box "Reading data...
// Please wait!". Every failure has been told to the user by the opener or
// the creation; the load then gives nothing and the editor does not open.
//
// The save rewrites the whole table from the rows (table_rewrite.h); on a
// failure the table is unchanged and the caller keeps its change flag. The
// load notes the version it read; a save onto a version saved elsewhere
// since (another computer on a shared folder) writes only on the user's Yes.
#include <optional>
#include <vector>

#include "foundation/ref_tables.h"
#include "foundation/table_rewrite.h"

namespace tarvo {

struct LoadedMatrix {
    std::vector<dbf::FieldDef> fields;              // the table's own structure
    TableRows rows;                                 // every live record, in order
    std::vector<NutrientDefinition> definitions;    // those with a short name
    std::vector<MatrixColumn> columns;              // fields 6.. tied to them
    std::optional<files::FileIdentity> read;        // the table's version read
};

std::optional<LoadedMatrix> loadReferenceMatrix();

// RMATRIXKAYDI: true when the table now holds exactly the rows. A table
// that did not open was reported by the opener; any other failure is shown
// here ("Hata..."). `known` is the version the editor read or last wrote
// (LoadedMatrix::read); after a save, the version written. A table saved
// elsewhere since is written over only on the user's Yes; No leaves it as
// it is and gives false, nothing more said.
bool saveReferenceMatrix(const TableRows& rows, std::optional<files::FileIdentity>& known);

}  // namespace tarvo
