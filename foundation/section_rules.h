#pragma once
// The rules every section grid applies, whichever window shows it.
//
// The five sections of a problem (ingredients, nutrients, groups,
// combinations, ratios) are edited in entry windows, two-pane windows and
// the compact window. They share these rules, so the rules live here, once,
// as plain functions of texts: a window only wires them to its grid.
//
// - Limit cells: a row carries a fixed value, a lower and an upper limit.
//   A typed or pasted entry is judged against the row's other two cells by
//   one rule and comes back as an outcome: the text to store, which of the
//   other cells to empty, whether to sound the error tone and which message
//   to show. Entries are compared by the value they are stored with, at the
//   column's shown decimals, so "12,5" counts as 12.5 and not as 12.
// - Normalisers: how a typed entry becomes an 11-character number text. An
//   entry with more decimals than the cell keeps is refused, never cut.
// - Result icons (GETPIX): which arrow a solved row shows.
// - The ingredient order (SORTYMGIR) and the stock flags that follow it.
// - The one-cell clipboard (GUCLIPCELL) of the program's grids, and which
//   copy a paste takes (pasteSource).
// - The result cells of each section, which the solver's write-back fills
//   and which every pane copies from the model after a solve.
// - Write-back policies: how a grid copy goes back into the model.
//
// Texts are 1254 bytes; nothing here shows anything or fails loudly.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/problem_model.h"
#include "platform/text/number_entry.h"

namespace tarvo::rules {

enum class Section { Ingredients, Nutrients, Groups, Combinations, Ratios };

// --- Normalisers --------------------------------------------------------------

enum class Normaliser {
    Share3,     // SDAYA2(text, 3, 3): shares, prices, group limits
    Nutrient,   // SDAYA2(text, d, 4): d the nutrient's own decimals
    Plain4,     // SDAYA(text, 4): ratios, in every window
    Signed,     // SDAYA3(text, d, 4): values that may be negative
};

// Decimals the normaliser shows (3 or 4).
int shownDecimals(Normaliser n);
// Decimals a cell with the normaliser keeps: the shown ones, for Nutrient
// and Signed the row's `decimals` up to them. An entry with more is refused.
int keptDecimals(Normaliser n, int decimals = 4);
// The typed text as the cell stores it; `decimals` is d for Nutrient and
// Signed (ignored otherwise).
std::string normalise(Normaliser n, std::string_view text, int decimals = 4);

// The decimals of each nutrient row (GETAOFDECS): the definition's decimals
// found by the trimmed short name, 4 when there is none.
struct NutrientDecimals {
    std::string shortName;
    int decimals = 4;
};
std::vector<int> GETAOFDECS(const std::vector<std::string>& names, const std::vector<NutrientDecimals>& definitions);

// --- Limit cells ----------------------------------------------------------------

// Content: a plain value with no limits beside it (matrix contents); typed
// or pasted, it is stored with the decimals its row keeps.
enum class CellRole { Other, Price, Fixed, Lower, Upper, Content };

// Whether a cell takes values below zero: only plain values (matrix
// contents) with a normaliser that keeps the minus; prices, fixed values
// and limits never do.
text::NumberSign signOf(CellRole role, Normaliser n);

enum class LimitMessage {
    None,
    FixedFirst,    // Warning... "For Lower/Upper limit entry, first delete the fixed entry!"
    Incompatible,  // Error... "Incompatible data entry..."
    Decimals,      // Error... the same, naming the decimals the cell keeps
    Width,         // Error... the same, naming the largest number the cell holds
};
inline constexpr const char* kFixedFirstCaption = "Warning...";
inline constexpr const char* kFixedFirstText = "For Lower/Upper limit entry, first delete the fixed entry!";
inline constexpr const char* kIncompatibleCaption = text::kIncompatibleEntryCaption;
inline constexpr const char* kIncompatibleText = text::kIncompatibleEntryText;

// How one kind of window treats a section's limit cells. What a limit
// typed or pasted beside the row's other cells does is the same in every
// window; only the form of the numbers differs.
struct LimitRules {
    Normaliser normaliser = Normaliser::Share3;
};

// The row's three limit cells as they stand.
struct LimitCells {
    std::string fixed;
    std::string lower;
    std::string upper;
};

struct CellOutcome {
    bool store = true;       // false: the cell keeps its value
    std::string text;        // what the edited cell receives
    bool emptyFixed = false;
    bool emptyLower = false;
    bool emptyUpper = false;
    bool tone = false;
    LimitMessage message = LimitMessage::None;
    int keptDecimals = 0;         // with LimitMessage::Decimals and Width
    std::string refusal;          // the message of Decimals and Width, and of an
                                  // Incompatible text that is no number (text::entryRefusal)
    std::string otherLimit;       // Incompatible: the sentence naming the row's
                                  // other limit that the entry met or crossed
    bool priceTyped = false;      // a price was typed or pasted (not cleared)
};

// A typed entry at edit end. `decimals` is the row's d for Nutrient and
// Signed normalisers. An empty entry stores 11 blanks; one the cell cannot
// take whole (text::numberEntry, a minus only with the Signed
// normaliser) is refused as Incompatible, one with more decimals than the
// cell keeps as Decimals, one wider than the 11 characters of the cell at
// those decimals as Width (text::fieldRefusal), never made into another
// number. The number is read once and stored written with the decimals
// the cell keeps: "12.0" in a cell that keeps none is 12.
//
// A limit that meets or crosses the row's other limit is refused as
// Incompatible, naming that limit (otherLimit), and the row keeps both:
// emptied without a word, the limit the user set before would be lost, and
// the next solve would make a ration without it. Beside a fixed value a limit is stored blank with the
// tone and FixedFirst; a fixed value empties both limits.
CellOutcome typedEntry(const LimitRules& rules, CellRole role, std::string_view entry, const LimitCells& row,
                       int decimals = 4);
// A paste of `clip`, the clipboard's text: a blank clipboard stores nothing
// and says nothing; any other text is judged as typedEntry judges a typed
// one, by the same rule: "16.5000" in a 3-decimal cell is 16.500, a limit
// that meets or crosses the other one is refused. Nothing about the
// clipboard changes, whatever the outcome.
CellOutcome pastedEntry(const LimitRules& rules, CellRole role, std::string_view clip, const LimitCells& row,
                        int decimals = 4);

// --- Result icons (GETPIX) ------------------------------------------------------

enum class ResultIcon { None, Down, Up };

struct IconRule {
    // An ingredient left out of the mix shows the down arrow when its second
    // result (the maximum price) is above 0; other sections show nothing.
    bool outOfMixByMaximumPrice = false;
    int decimals = 3;  // equality of values at these decimals
};
IconRule iconRule(Section s);

struct IconCells {
    std::string solution;  // may begin with the mark "*"
    std::string second;
    std::string fixed;
    std::string lower;
    std::string upper;
};
ResultIcon GETPIX(const IconRule& rule, const IconCells& cells, int solveCount, const std::string& solveState);

// --- Ingredient order -------------------------------------------------------------

// SORTYMGIR: the rows by their solution share (cell 7) after a solve, else by
// the saved share (cell 11) when the file holds a saved solution, largest
// first, ties in model order; otherwise unchanged. The "*" mark is ignored.
// Returns true when it sorted.
bool SORTYMGIR(std::vector<ModelRow>& rows, int solveCount, bool savedSolution);
// The in-stock flag of each row, found by its trimmed name in `names`
// (in stock when the name or its flag is missing).
std::vector<bool> stockViewOf(const std::vector<ModelRow>& rows, const std::vector<std::string>& names,
                              const std::vector<bool>& stock);

// --- One-cell clipboard -----------------------------------------------------------

// The program's copy of the cell last copied or cut in any of its grids
// (section grids and maintenance editors alike), kept until the next copy;
// no paste uses it up, taken or refused, and closing a window leaves it.
// Nothing when empty.
std::optional<std::string>& GUCLIPCELL();
// True when the clipboard holds nothing usable (nothing, empty or blanks).
bool clipboardEmpty();

// What a paste takes: the value copied last, in this program or another,
// whichever road the paste came by; the text on the system clipboard, where
// a copy or cut in the program puts the cell's text too, so the copy lasts
// until the next one, its window closed or not, however many pastes took
// or refused it. Every paste reads it as a typed text is read, with the
// cell's decimals (pastedEntry): the program's own copy is no exception.
// Nothing when there is nothing to paste: no value on the system clipboard.
std::optional<std::string> pasteSource(std::string_view systemText);

// --- Result cells ---------------------------------------------------------------

// The cells of a section row that a solve fills (0: the section has none).
struct ResultCells {
    int solution;      // value or share
    int second;        // shadow price or maximum price
    int previous;      // previous solution
    int diffPrevious;  // solution - previous
    int saved;         // saved solution
    int diffSaved;     // solution - saved
    int dmBasis;       // nutrients: value on a dry-matter basis
};
const ResultCells& resultCells(Section s);
// The section's rows in the model.
ModelList<ModelRow>& sectionRows(Section s);
// Copies the result cells of every model row into the grid row at the same
// position whose name cells match (name, or numerator and denominator for
// ratios). Rows that do not match keep their cells.
void copyResultCells(Section s, const std::vector<ModelRow>& modelRows, std::vector<ModelRow>& gridRows);

// --- Write-back policies -----------------------------------------------------------

// Which changed flag of the model a write-back sets; Refused when the model
// did not take the copy (it sets none).
enum class SectionFlag { None, Ingredients, Nutrients, Ratios, Groups, Combinations, Refused };
bool& flagOf(SectionFlag f);

// By exact trimmed name (ingredients): each grid row goes into the model row
// of its name, cells [firstCell, lastCell] (all cells with 1..0); its stock
// flag into GAYMSTOK. Rows without a name in GAYMNAMES are skipped.
SectionFlag writeBackByName(const std::vector<ModelRow>& gridRows, const std::vector<bool>& stockView,
                            int firstCell = 1, int lastCell = 0);
// The section list becomes the grid copy.
//
// The ingredient and nutrient lists run beside their name lists and the
// nutrient matrix: a copy of either that does not name their entries in
// count and order (a grid left behind by a change made elsewhere) is
// refused with a message over `owner`, the model unchanged (Refused).
SectionFlag writeBackReplace(Section s, const std::vector<ModelRow>& gridRows, ui::Owner owner = nullptr);
// Row i of the grid into row i of the model, each row keeping its own result
// cells, when the name cell(s) of both match; otherwise the row is skipped.
SectionFlag writeBackByPosition(Section s, const std::vector<ModelRow>& gridRows);
// By identity (groups, ratios, combinations in the compact window): the
// section list becomes one row per grid row, in grid order. A grid row
// whose name (the name pair for ratios) a model row carries takes that
// model row and writes over its cells except the result cells, so every row
// keeps its own results and history whatever moved in the grid; a grid row
// without a model row becomes a new empty row of the section's width with
// the grid's cells. Model rows no grid row names are cut. Refused as
// writeBackReplace is.
SectionFlag writeBackByIdentity(Section s, const std::vector<ModelRow>& gridRows, ui::Owner owner = nullptr);
// The matrix rows without their two lead cells (name and unit).
void writeBackDropLead(const std::vector<std::vector<std::string>>& gridRows, TextMatrix& matrix);

SectionFlag flagFor(Section s);

}  // namespace tarvo::rules
