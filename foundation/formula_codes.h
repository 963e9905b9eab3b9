#pragma once
// The formula-code box's list and its catalogue work, the nutrient
// definitions the formulation windows read, and the first nutrients of a
// new problem from its animal type.
//
// The list and GABMDESC are program-wide beside the problem model, not part
// of it: closing a problem does not reset them.
#include <optional>
#include <string>
#include <vector>

#include "platform/files/legacy_names.h"
#include "platform/paths/paths.h"
#include "platform/ui/ui_service.h"

namespace tarvo {

// What the data folder said of the problem file a code names when the list
// was built: there, not found, or nothing that could be told (the folder
// or the file could not be read).
enum class CodeFile { Found, NotFound, CannotTell };

// One entry of the box: the text shown, the problem file it stands for and
// whether that file was found.
struct CodeItem {
    std::string text;
    std::string value;
    CodeFile file = CodeFile::Found;
    bool operator==(const CodeItem&) const = default;
};

// One nutrient definition {KOD, trimmed ABRRE, DECIM}.
struct NutrientDescription {
    long code = 0;
    std::string abbreviation;
    int decimals = 0;
    bool operator==(const NutrientDescription&) const = default;
};

struct FormulaCodeState {
    std::vector<CodeItem> GAFKODLIST;
    std::vector<NutrientDescription> GABMDESC;
    // The animal type chosen for the new file, consumed by its first open.
    int GUNEWHTKOD = 0;
    // The data folder GETFKODLIST last said to hold none of the codes'
    // problems; empty once it holds them again.
    paths::Path awayFolderTold;
};

FormulaCodeState& formulaCodes();
void resetFormulaCodes();

// The heading entry of the box.
inline constexpr const char* kMixedCodes = "< Mixed feed codes >";

// "   " + n right-aligned in two + ".- " + code.
std::string codeItemText(int n, const std::string& code);
// The code an entry's text shows ("" for the heading).
std::string codeOfItem(const CodeItem& item);

// Cleans the catalogue and returns the heading plus one entry per code in
// code order. Only records with a blank code or file name are deleted (and
// the table packed): they name nothing to open. A code whose problem file is
// not found stays, its entry marked (CodeFile): a file not found is not a
// file deleted, and only the user removes a code (offerToRemoveCode). A
// data folder that cannot be read or searched, or that holds none of the
// files of two or more codes (those a new catalogue starts with aside: no
// installation writes their files), is said to the user once while it
// stays so, the folder named: it may be a share or a stick not mounted. One
// code's file not found tells nothing of the folder and is said only when
// that code is chosen. An unopenable catalogue gives an empty list.
std::vector<CodeItem> GETFKODLIST();
// What the box shows after the code of an entry whose file was not found
// ("" for one whose file was found).
std::string codeFileMark(CodeFile file);
// The problem file `path` is not there: its name, its folder and what may
// have happened (the folder away, not readable, or the file moved or
// deleted), under the heading "NAME file could not find...". nullopt when
// the file is there.
std::optional<std::string> problemFileMissingText(const paths::Path& path);
// The user chose `code`, whose problem file `path` is not there
// (`missing`, from problemFileMissingText): says so and asks whether to
// remove the code, No by default. A Yes removes it from the catalogue and
// GAFKODLIST and writes it to the program's log. True when it was removed.
bool offerToRemoveCode(const std::string& code, const paths::Path& path, const std::string& missing,
                       ui::Owner owner = nullptr);
// The code registered for the problem file of `path` (its bare name,
// compared whole after Turkish upper-casing); "" when none.
std::string KODBUL(const paths::Path& path);
// The position (0-based) of `code` in `list`, compared whole after Turkish
// upper-casing; -1 when absent.
int codeItemIndex(const std::vector<CodeItem>& list, const std::string& code);

// Registers `code` for the problem file `fileName` (bare name) in the
// catalogue and appends its entry to GAFKODLIST. A code already stored in
// any letter case is refused with "... Code exist..." (false).
bool ADDFEEDKOD(const std::string& code, const std::string& fileName, ui::Owner owner = nullptr);
// The refusal of a code stored already: the code padded to fifteen, then
// " Code exist..." and "Please change this code...".
std::string codeExistsText(const std::string& code);
// Takes a code out of the catalogue and GAFKODLIST again (a new file that
// could not be made must not keep its code).
void removeFeedCode(const std::string& code);

// ---- the formula-code window's rows

// One row: the code (blank while none is typed) and the problem file's
// name with extension.
struct CodeRow {
    std::string code;
    std::string file;
    bool operator==(const CodeRow&) const = default;
};

// Problem files an earlier build saved under raw 1254 names take their
// UTF-8 names (see files::adoptLegacyNames): a problem file (".VQD") or a
// file `registered` names (catalogue file names, 1254) is the program's
// own; any other file of the folder is left as it is. Gives the names that
// stay raw.
files::LegacyNames adoptLegacyProblemNames(const paths::Path& folder,
                                           const std::vector<std::string>& registered);
// What the open command says of the raw names that stay (the open dialog
// cannot list them): which files, why, and where they still open.
std::string keptLegacyNamesText(const std::vector<std::string>& kept);

// The problem files of the data folder (extension ".VQD" in any case,
// names in folder order) with the catalogue: in entry mode those without a
// code, each with a blank code; in view mode those with one, with their
// code and the registered name upper-cased. nullopt when the catalogue
// cannot be opened (its opener has said why). A problem file whose name
// the catalogue cannot keep (paths::tableNameRefusal) cannot take a code and
// is no row; in entry mode its name (UTF-8) goes to `unkept` when given.
std::optional<std::vector<CodeRow>> codeWindowRows(bool entryMode, std::vector<std::string>* unkept = nullptr);
// What the code window says of those files: which, why, and how one takes a
// code.
std::string unkeptProblemNamesText(const std::vector<std::string>& unkept);
// Appends one catalogue record per row with a non-blank code, code and
// file name as given, and rebuilds the code index. False when the
// catalogue cannot be opened (nothing stored).
bool storeFeedCodes(const std::vector<CodeRow>& rows);

// Loads GABMDESC from the nutrient definitions; left as it was when they
// cannot be opened.
void GETBMDESC();

// Fills the nutrient section of an empty problem from the animal type in
// GUNEWHTKOD: WEIGHT, DM and every nutrient the type's column marks, with
// units from the nutrient definitions; sets GLBMCHANGED and clears
// GUNEWHTKOD. A type without a column gives WEIGHT and DM only.
void GETBMFROMHTBS();

}  // namespace tarvo
