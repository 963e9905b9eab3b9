#pragma once
// The animal types (KRVHATUKOD.DBF) and the nutrient list of each type
// (KRVHTBMSPEC.DBF), as the two maintenance editors change them.
//
// A type's code is its position in the types table, and the code picks the
// type's column in the lists table: the logical field named n, value n + 3
// of a list row (values 1 to 3 are KOD, BMNAME, ABRRE). So whenever a type
// is inserted, deleted or an unnamed row dropped, the list columns move with
// the types: insertion at p of n moves values p+3 .. n+3 one place right
// and clears value p+3; deletion moves values p+4 .. n+3 one place left and
// clears value n+3. The lists table has room for 50 types: no more can be
// added or inserted, and no move reaches past the table's last field (an
// imported, longer types list opens, its types past 50 have no column).
//
// The types editor works on AnimalTypeEdits in memory; the list rows are
// read the first time a column has to move and kept for the rest of the
// editor's life, so several moves add up before one save. Types and lists
// are saved as one set (replaceTableSet): a failure writes neither table and
// keeps both change flags, so no type is ever saved beside another type's
// list.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "foundation/row_list.h"
#include "foundation/table_set.h"
#include "platform/files/file_identity.h"
#include "platform/ui/ui_service.h"

namespace tarvo {

inline constexpr int kMaxAnimalTypes = 50;
inline constexpr int kTypeColumnOffset = 3;  // KOD, BMNAME, ABRRE before the types
inline constexpr int kTypeNameField = 2;     // HTNAME in a types row

using ListRows = std::vector<std::vector<std::string>>;

// The column moves on every list row (p, n: the type's position and the
// number of types before the change). A value that would land past a row's
// last field is dropped.
void insertTypeColumn(ListRows& rows, int p, int n);
void deleteTypeColumn(ListRows& rows, int p, int n);

enum class ListLoad {
    Loaded,  // every record read
    Empty,   // the table has no records: there is nothing to move
    Failed,  // the opener refused and has said why
};

// GETBMSTOARRAY: every record of KRVHTBMSPEC.DBF, all values in field order.
ListLoad GETBMSTOARRAY(ListRows& rows);

// What the types editor holds.
struct AnimalTypeEdits {
    RowList types;         // KOD, HTNAME
    ListRows AHTBS;        // the list rows, once loaded
    bool listsLoaded = false;
    bool HTKCHANGE = false;   // the types changed since the last save
    bool HTBSCHANGE = false;  // list columns moved since the last save
    bool BOSKAYIT = false;    // a blank row was inserted: unnamed rows go on closing
    // Reads the list rows (GETBMSTOARRAY unless a test puts its own).
    std::function<ListLoad(ListRows&)> loadLists = GETBMSTOARRAY;
    // The versions of the types table (from loadAnimalTypes) and of the
    // lists table (taken as the rows are loaded) read, or last saved: a
    // table saved elsewhere since is written over only on the user's Yes.
    std::optional<files::FileIdentity> typesRead;
    std::optional<files::FileIdentity> listsRead;
};

// A types list ready for editing: codes width 3, blank rows of two fields.
AnimalTypeEdits makeAnimalTypeEdits(ListRows typeRows);

// PBYENI: the first row without a name, else a new row at the end. Returns
// the row the cursor goes to; 0 when a 51st type was refused (said).
int addAnimalType(ui::Owner owner, AnimalTypeEdits& edits);

// PBINS: a blank type before row p with the columns moved. Returns false
// when nothing changed: no row p, a 51st type refused (said), or the lists
// table could not be opened (the opener said why).
bool insertAnimalType(ui::Owner owner, AnimalTypeEdits& edits, int p);

// PBSIL after the question: removes row p with the column move. False when
// nothing changed (no row p, or the lists table could not be opened).
bool deleteAnimalType(AnimalTypeEdits& edits, int p);

// BOSKAYSIL: removes every row without a name, each with its deletion move
// (when the list rows are loaded: an insertion made with an empty lists
// table moved nothing, so neither does the removal). Returns how many went.
int BOSKAYSIL(AnimalTypeEdits& edits);

// KAYDET with SETHTBSASWELL: the types table and, when columns moved, the
// lists table, replaced together. On success the flags are cleared and
// "The changes saved..." shown; on failure the message, both tables as
// before and the flags kept. A table saved elsewhere since the editor read
// it is asked about; No gives false with nothing written or said.
bool saveAnimalTypes(ui::Owner owner, AnimalTypeEdits& edits, FileSteps& steps = realFileSteps());

// CREATEDATAFILE of the types editor: a missing KRVHATUKOD.DBF made with one
// type of code 1 and no name; false after the MESS2 message.
bool createAnimalTypesTable();

// Opening the types editor: the table made when missing, then every record.
// Nothing when a table could not be made or opened (said). `read` takes
// the table's version, noted before the read (AnimalTypeEdits::typesRead).
std::optional<ListRows> loadAnimalTypes(std::optional<files::FileIdentity>* read = nullptr);

// HTLISTAL: the trimmed name of every type, in code order.
std::optional<std::vector<std::string>> HTLISTAL();

// The lists editor's copy of KRVHTBMSPEC.DBF.
struct NutrientListTable {
    std::vector<dbf::FieldDef> fields;
    ListRows rows;
    bool seeded = false;  // the table was empty: rows made from the definitions
    std::optional<files::FileIdentity> read;  // the table's version read
};

// Opening the lists editor: a missing table is made empty; an empty one is
// shown as one row per nutrient definition (code, name, short name, no
// ticks), which reaches the table only when saved. Nothing when a table
// could not be made or opened (said).
std::optional<NutrientListTable> loadNutrientLists();

// HTBMSPKAYDI: KRVHTBMSPEC.DBF rewritten from the rows. False when the
// opener refused or the write failed (said); the table is then as before.
// `known` is the version the editor read or last wrote
// (NutrientListTable::read), after a save the version written: a table
// saved elsewhere since is written over only on the user's Yes, and No
// gives false, the table as the other saved it (table_rewrite.h).
bool HTBMSPKAYDI(const ListRows& rows, std::optional<files::FileIdentity>& known);

}  // namespace tarvo
