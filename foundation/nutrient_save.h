#pragma once
// Saving the nutrient definitions (PBKAYDET of BM_EDIT_WIN): the editor's
// definition rows and list rows become KRVBMDESC.DBF and KRVHTBMSPEC.DBF,
// and when the set or order of short names changed (ALAN3DEG) the matrix
// KRVREFMAT.DBF is rebuilt with one column per short name, every value
// carried over by column name.
//
// The tables are replaced as one set (replaceTableSet): definitions, lists
// and matrix are all new or all as before, so the matrix never goes out of
// step with the definitions, whatever step fails. A list table that cannot
// be opened fails the save like the definitions table; the openers have
// said why. Nothing is written under fixed shared names: the new tables are
// staged beside the live ones and the roll-back copies go to a private
// folder under the data root.
//
// Messages in the program's words: "Changes saved!" and "The equired
// changes in Referance Matrix is done..." (caption "Info...") and the
// backup offer only once the set is in place; a failing step's message
// (caption "Info...") otherwise. Decimals lowered below those of values the
// matrix keeps are told after "Changes saved!" (loweredDecimalsNotice).
#include <optional>
#include <string>

#include "foundation/row_list.h"
#include "foundation/table_set.h"
#include "platform/files/file_identity.h"
#include "platform/ui/ui_service.h"

namespace tarvo {

// What the editor holds when it saves.
struct NutrientEdits {
    RowList definitions;  // KRVBMDESC.DBF rows: KOD, NAME, ABRRE, UNIT, DECIM
    RowList lists;        // KRVHTBMSPEC.DBF rows: KOD, BMNAME, ABRRE, "1".."50"
    bool BMCHANGE = false;   // the definitions changed
    bool ALAN3DEG = false;   // the short names' set or order changed
    bool blankRows = false;  // a blank row went in since the editor opened
    // The versions of KRVBMDESC.DBF and KRVHTBMSPEC.DBF the editor read
    // (taken before it read them) or its last save wrote: a table saved
    // elsewhere since is written over only on the user's Yes.
    std::optional<files::FileIdentity> definitionsRead;
    std::optional<files::FileIdentity> listsRead;
};

enum class NutrientSaveOutcome {
    NothingChanged,  // "No changes have been made yet...": the editor stays
    Saved,           // every table in place
    Failed,          // every table as before (or named roll-back copies)
};

// BOSKAYSIL: removes the definition rows without a short name and the list
// rows of the same numbers, renumbers, clears the blank-rows flag.
void BOSKAYSIL(NutrientEdits& edits);

// DEGAKTARTO_HTBS: list row i takes code, name and short name of definition
// row i (a missing list row is appended with no animal-type marks); list
// rows past the last definition go.
void DEGAKTARTO_HTBS(NutrientEdits& edits);

// The notice after a save that lowers the decimals of a nutrient whose
// values in the reference matrix keep more: each such nutrient with its new
// decimals and the ingredients' names and values, read from the tables as
// they are before the save. Nothing is rounded: a value the user measured
// is theirs to mend. Empty when there is nothing to tell.
std::string loweredDecimalsNotice(const RowList& definitions);

// The whole save. On success the flags are cleared and the versions are
// those written; on failure the edits keep their rows and flags, so the
// editor can stay open with them. A table saved elsewhere since the editor
// read it (the matrix: since the save read it to carry its values over) is
// asked about, and No fails the save with nothing written and nothing more
// said.
NutrientSaveOutcome saveNutrientDefinitions(ui::Owner owner, NutrientEdits& edits,
                                            FileSteps& steps = realFileSteps());

}  // namespace tarvo
