#pragma once
// The four reference tables the maintenance application edits and the rules
// that tie them together.
//
// Layouts: KRVBMDESC.DBF (nutrient definitions), KRVHTBMSPEC.DBF (animal-type
// nutrient lists, 53 fields), KRVHATUKOD.DBF (animal types) and the
// reference matrix KRVREFMAT.DBF, whose nutrient columns follow the
// definitions: one C 11 field per definition with a short name, in record
// order, named by that short name.
//
// There is ONE builder of the matrix field list (matrixFieldList): an empty
// short name gives no column and a repeated one no second column, because
// the table layer cannot hold two fields of one name. The editor's new
// matrix (DBFSTRUCTCREATE) and the rebuild after the definitions were edited
// (RM_GETSTRUCT) both use it.
//
// The columns of an existing matrix are tied to the definitions by short
// name, never by position (resolveMatrixColumns): a matrix out of step with
// the definitions (imported, older) keeps each column's own unit and
// decimals, and a column without a definition gets 4 decimals.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dbf/table.h"
#include "platform/text/number_entry.h"

namespace tarvo {

// The standard field list of the reference matrix: KOD, YM_ADI, FIATI,
// STOKDA, GRUBU and 84 nutrient columns (WEIGHT and DM first), 89 in all.
std::vector<dbf::FieldDef> HKM_STRCREATE();

// Field lists of the nutrient definitions (KOD, NAME, ABRRE, UNIT, DECIM),
// the animal-type nutrient lists (KOD, BMNAME, ABRRE and one logical field
// "1".."50" per animal type) and the animal types (KOD, HTNAME).
std::vector<dbf::FieldDef> BM_CREATESTRUCT();
std::vector<dbf::FieldDef> DBF_STRSTRUCT_HTBS();
std::vector<dbf::FieldDef> HTKOD_STRUCT();

// Creates the empty table `file` of `fields` in the reference-database
// folder (`path` there, as the caller resolved it). On failure the error
// box with `failText`, then the file and the reason ("Error: ..."), and
// false; without a reference-database folder the reason says so.
bool createReferenceTable(const paths::Path& path, const char* file, const std::vector<dbf::FieldDef>& fields,
                          const std::string& failText);

// Create an empty table of that layout in the reference-database folder
// (replacing none that is open elsewhere). On failure the error box
// (caption "Hata...") with the operation's message, the file and the
// reason, and false.
bool BM_CREATEDATAFILE();
bool CREATEDATAFILE_HTBS();
bool CREATEDATAFILE_HTKOD();

// The short name made of a typed text: trimmed, cut to 10 characters,
// trimmed again, punctuation and blanks to "_" (CHRCONTAMPLE), Turkish
// letters to plain ones (TRENDIRECT2), then ASCII upper-casing only, so
// "ı" becomes "I" and never "İ".
std::string nutrientShortName(const std::string& typed);

// How many fields of the list carry exactly the trimmed text as name.
int MASCAN(const std::vector<dbf::FieldDef>& fields, const std::string& text);

// The five fixed fields of every matrix: KOD, YM_ADI, FIATI, STOKDA, GRUBU.
// KOD is five digits wide wherever a matrix is made (first run, new matrix,
// rebuild), so a code past 999 survives every rebuild.
std::vector<dbf::FieldDef> matrixFixedFields();

// The five fixed matrix fields followed by one C 11 field per short name,
// in order; empty and repeated names are skipped.
std::vector<dbf::FieldDef> matrixFieldList(const std::vector<std::string>& shortNames);

// True when a short name is one of the five fixed fields (in any letter
// case, as the table layer matches names): such a nutrient would have no
// column of its own in the matrix.
bool isMatrixFixedField(const std::string& shortName);

// The first short name that would not get its own column, in order, in a
// matrix built from `shortNames` (empty, repeated or a fixed field's); none
// when definitions and matrix columns match one for one. Every nutrient
// takes its unit and decimals from the definition at its position, so one
// missing column shifts every later one onto its neighbour's.
std::optional<std::string> matrixColumnMismatch(const std::vector<std::string>& shortNames);

// One record of KRVBMDESC.DBF as the editors use it; texts as stored.
struct NutrientDefinition {
    int KOD = 0;
    std::string NAME;
    std::string ABRRE;
    std::string UNIT;
    int DECIM = 0;
};

// Every definition of KRVBMDESC.DBF in record order, deleted records
// skipped; nothing when the opener failed (it has said why).
std::optional<std::vector<NutrientDefinition>> readNutrientDefinitions();

// The field list of a new matrix from KRVBMDESC.DBF; empty when the
// definitions could not be read.
std::vector<dbf::FieldDef> DBFSTRUCTCREATE();

// Creates a missing KRVREFMAT.DBF from DBFSTRUCTCREATE. False when the
// field list is empty or the table could not be created ("Referance Matrix
// DBF file is not create...", caption "Hata...").
bool CREATERMDATAFILE();

// What a nutrient column of the matrix shows: the definition of the same
// (trimmed, exact) short name, or none.
struct MatrixColumn {
    std::string field;                       // the field's name
    std::optional<NutrientDefinition> definition;
    // The definition's decimals, 4 without one.
    int decimals() const { return definition ? definition->DECIM : 4; }
    // The definition's trimmed unit; empty without one.
    std::string unit() const;
    // The definition's trimmed name, or "Nutrient names were not written..."
    // when there is none or it is empty.
    std::string fullName() const;
};

// One entry per field after the fifth of `structure`, in field order.
std::vector<MatrixColumn> resolveMatrixColumns(const std::vector<dbf::FieldDef>& structure,
                                               const std::vector<NutrientDefinition>& definitions);

// The first five fields of every matrix.
inline constexpr int kMatrixFixedFields = 5;
// The decimals a price (FIATI) keeps, typed in the price list or computed.
inline constexpr int kMatrixPriceDecimals = 3;

// The sign rule of a nutrient column: a value may be below zero (ED and
// DCAD are in many feeds; the shipped data and the feed-analysis tools
// write such values).
inline constexpr text::NumberSign kMatrixNutrientSign = text::NumberSign::Signed;
// The sign rule of the matrix field `field` (by name, as the table matches
// names): the price is never below zero, as its own editors take it; every
// nutrient column keeps kMatrixNutrientSign. The one rule of the matrix
// editor and the composition forms, for values typed, pasted and computed.
text::NumberSign matrixFieldSign(const std::string& field);

// The text a nutrient value keeps for a number the user typed or pasted:
// `number` (a number the number reader took, with no more decimals than
// the field keeps beside zeros at their end) written with the field's
// decimals, up to the 4 a cell shows (text::numberAt), right-aligned in
// the field's 11 characters: 8.75 in a two-decimal nutrient is
// "       8.75" as the shipped values are, never "8.7500"; 3350.0000 in a
// whole-number one "       3350". 11 blanks for an empty number.
std::string typedMatrixValue(std::string_view number, int decimals);

}  // namespace tarvo
