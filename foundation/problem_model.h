#pragma once
// The open problem (formula) held in memory.
//
// One ProblemModel exists in the program, reached through model(). It lives
// from opening a problem data file until closing it and is the only channel
// between the problem file, the windows and the solver. Members keep the
// program's names and are read and written directly.
//
// Positions handed to the edit functions are 1-based, as everywhere in the
// program; the containers themselves are ordinary 0-based vectors. Texts are
// Windows-1254 bytes. Number cells are 11-character number texts
// (foundation/numbers.h), 11 blanks meaning "no value".
#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/dbf/table.h"
#include "platform/ui/ui_service.h"

namespace tarvo {

// A list of the model is either absent or a list. An absent list reads as
// empty; the first writer that needs it creates it (make()).
template <class T>
class ModelList {
public:
    using value_type = T;
    using container = std::vector<T>;

    bool present() const { return present_; }
    void setAbsent() {
        items_.clear();
        present_ = false;
    }
    // The list, created empty when it was absent.
    container& make() {
        present_ = true;
        return items_;
    }
    void assign(container items) {
        items_ = std::move(items);
        present_ = true;
    }
    // The list as it reads: empty when absent.
    const container& get() const { return items_; }

    std::size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    // 0-based element access; the list must hold the element.
    decltype(auto) operator[](std::size_t i) { return items_[i]; }
    decltype(auto) operator[](std::size_t i) const { return items_[i]; }
    auto begin() { return items_.begin(); }
    auto end() { return items_.end(); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

private:
    container items_;
    bool present_ = false;
};

// One row of a section list. Cell 1 is the whole-number code; cells 2..N
// are texts (names as stored with their trailing blanks, the 11-character
// unit of a nutrient, number texts).
struct ModelRow {
    long code = 0;
    std::vector<std::string> texts;  // cells 2..N

    ModelRow() = default;
    // A row of `cells` cells: code 0, every text cell 11 blanks.
    explicit ModelRow(int cells);

    int cellCount() const { return static_cast<int>(texts.size()) + 1; }
    // Text cell n (2 <= n <= cellCount()).
    std::string& cell(int n) { return texts.at(static_cast<std::size_t>(n - 2)); }
    const std::string& cell(int n) const { return texts.at(static_cast<std::size_t>(n - 2)); }
};

// Cells per row of each section.
inline constexpr int kYmCells = 12;   // GAYM
inline constexpr int kBmCells = 13;   // GABM
inline constexpr int kBmoCells = 12;  // GABMO
inline constexpr int kYmgCells = 11;  // GAYMG
inline constexpr int kYmkCells = 11;  // GAYMK

// A problem file keeps one nutrient's contents as one line of its
// 1020-character matrix column, 11 characters per ingredient plus the
// separator: 85 ingredients at most.
inline constexpr int kMaxIngredients = 85;

// One entry of a solver result list: two 11-character texts.
struct ResultEntry {
    std::string first;
    std::string second;
    bool operator==(const ResultEntry&) const = default;
};
using ResultList = std::vector<ResultEntry>;

using TextRow = std::vector<std::string>;
using TextMatrix = ModelList<TextRow>;

struct ProblemModel {
    // Section lists.
    ModelList<ModelRow> GAYM;   // feed ingredients, 12 cells
    ModelList<ModelRow> GABM;   // nutrient requirements, 13 cells
    ModelList<ModelRow> GABMO;  // nutrient ratios, 12 cells
    ModelList<ModelRow> GAYMG;  // ingredient groups, 11 cells
    ModelList<ModelRow> GAYMK;  // ingredient combinations, 11 cells

    // Parallel name and unit lists (trimmed).
    ModelList<std::string> GAYMNAMES;
    ModelList<std::string> GABMNAMES;
    ModelList<std::string> GABMUNITS;
    ModelList<std::string> GAYMGNAMES;
    ModelList<std::string> GAYMKNAMES;

    // Stock flags, in GAYM order and in the on-screen grid order.
    ModelList<bool> GAYMSTOK;
    ModelList<bool> GAYMSTOKVIEW;

    // Matrices: one cell per ingredient in GAYMNAMES order.
    TextMatrix GAAMAT;    // one row per nutrient: contents
    TextMatrix GAYMGMAT;  // one row per group: "1.0000" member, "0.0000" not
    TextMatrix GAYMKMAT;  // one row per combination: coefficients

    // Report parameters, 8 texts.
    ModelList<std::string> GAPRM;

    // Combinations removed with the ingredient deleted last:
    // {row number before the removal, trimmed name}, ascending.
    std::vector<std::pair<int, std::string>> GAYMKDELETED;

    // Solver result lists; not touched by the model reset.
    ResultList GARESYM;
    ResultList GARESBM;
    ResultList GARESBMO;
    ResultList GARESYMG;
    ResultList GARESYMK;

    // Solution state.
    std::string GCSOLSTATE;  // "E" optimum, "H" no solution, "" none made
    int GNSOLCOUNT = 0;
    double GFCOST = 0.0;
    double GFPREVCOST = 0.0;
    double GFSAVEDCOST = 0.0;
    double GFTOTAL = 0.0;
    double GFPREVTOTAL = 0.0;
    double GFSAVEDTOTAL = 0.0;
    bool GLDATAREADY = false;
    // The data was changed after the last solve: its state, cost and results
    // no longer fit the data. Every window's state button reads this one
    // flag, so a window opened after the change shows "No solution made"
    // until the next solve, however the user moved between windows.
    bool solutionOutOfDate = false;

    // Changed flags.
    bool GLYMCHANGED = false;
    bool GLSTOKCHANGED = false;
    bool GLBMCHANGED = false;
    bool GLBMOCHANGED = false;
    bool GLYMGCHANGED = false;
    bool GLYMKCHANGED = false;
    bool GLAMATCHANGED = false;
    bool GLYMGMATCHANGED = false;
    bool GLYMKMATCHANGED = false;
    bool GLPRMCHANGED = false;

    // Saved-solution flags.
    bool GLYMSAVED = false;
    bool GLBMSAVED = false;
    bool GLBMOSAVED = false;
    bool GLYMGSAVED = false;
    bool GLYMKSAVED = false;

    // Results-pending flags.
    bool GLYMRESPEND = false;
    bool GLBMRESPEND = false;
    bool GLBMORESPEND = false;
    bool GLYMGRESPEND = false;
    bool GLYMKRESPEND = false;

    // The reference matrix is the data source (setting VQrmdo).
    bool GLRMSOURCE = true;

    // The fields of the problem file the model was read from, as that file
    // has them (another tool may have widened some or added columns); none:
    // a problem of the program's own layout. Every writer of a problem file
    // writes this layout (keptProblemLayout), so that a save, a Save As and
    // a conversion keep what the file held alike.
    std::vector<dbf::FieldDef> layoutRead;
};

// The program-wide problem model.
ProblemModel& model();
// A fresh model with every member at its start value (tests, program start).
void resetProblemModel();

// The ten changed flags of model() as values, in one order, so that a step
// that must leave them as they were (a save that fails, a copy written for
// another file) keeps and puts them back whole.
using ChangedFlags = std::array<bool, 10>;
ChangedFlags changedFlagsNow();
void setChangedFlags(const ChangedFlags& flags);

// --- Text helpers of the model ---------------------------------------------

// True when the text is empty or only blanks.
bool isBlankText(const std::string& text);
// The text without leading and trailing blanks.
std::string trimBlanks(const std::string& text);

// --- Lists that run side by side -------------------------------------------

// Whether the model's parallel lists agree: GAYM and GAYMNAMES, GABM and
// GABMNAMES in count and in order (trimmed names), and GAAMAT with one row
// per nutrient and one cell per ingredient in each. A model that fails this
// would put one nutrient's contents under another's name, so nothing writes
// such a model back or saves it. Empty when the lists agree, otherwise what
// disagrees, in the program's words.
std::string listsOutOfStep(const ProblemModel& m);
// True when `rows` name, in order, exactly the entries of `names`.
bool rowsFollowNames(const std::vector<ModelRow>& rows, const std::vector<std::string>& names);

// --- Main-window services on the model ------------------------------------

// The model part of the main window's menu refresh. With no problem open the
// model is reset to the closed state; with one open GLDATAREADY is derived
// from GAAMAT.
void MI_ENADISABLE(bool problemOpen);
// Makes GAYMSTOK exist; an empty one gets one true flag per ingredient.
void STOKARRAY();
// Derives the five saved-solution flags and GFSAVEDTOTAL after a load.
void KAYITLICOZUM();

// A solve produced its results: GCSOLSTATE "E" (optimum) or "H" (none), and
// the results fit the data again.
void noteSolveState(bool optimum);
// An edit changed what the last solve was made of: until the next solve no
// window shows that solve's state as current.
void noteSolveDataChanged();
// The one ear for changes of the open problem as they are made: every edit
// of a section window and every command that changes the model notes the
// change above (noteSolveDataChanged), and a solve its results
// (noteSolveState). The main window's status line listens, so that what it
// said of the last save goes with the next change. Empty removes it.
void setProblemChangeListener(std::function<void()> listener);

// Stores combination `row` (1-based; missing rows are added) of the two
// ingredients with levels L1 and L2 into GAYMKMAT: every cell "0.0000", the
// first ingredient's cell "-" + L2, the second's L1 (levels trimmed).
void YKKAYDET(int row, const std::string& ingredient1, const std::string& ingredient2,
              const std::string& level1, const std::string& level2);

// --- Matrix edits ----------------------------------------------------------

// True when `adding` more ingredients still fit in a problem; otherwise the
// user is told why and false is returned.
bool ingredientRoomFor(ui::Owner owner, std::size_t adding);

// Makes room for ingredient n (the count after the addition) in GAAMAT.
// Refused with a message (false, nothing changed) beyond kMaxIngredients.
bool ADDMATCOL(int n);
void ADDMATROW(int n);
void DELMATCOL(int j);
void DELGMATCOL(int j);
void DELKMATCOL(int j);
void DELMATROW(int i);
void DELKMATROW(int i);
void KOMBMATDENGE();
void ASKGRUPNAME(ui::Owner owner);
bool KDATADUZENLE(ui::Owner owner, int j);
// KDATADUZENLE in its three steps, for a delete that asks first and removes
// only once its grid row is gone: the combinations {row, name} holding
// ingredient j (a cell with a non-zero level), the question (true when
// there are none), and their removal (recorded in GAYMKDELETED).
std::vector<std::pair<int, std::string>> combinationsWith(int j);
bool askDeleteWithCombinations(ui::Owner owner, const std::vector<std::pair<int, std::string>>& affected);
void deleteCombinations(const std::vector<std::pair<int, std::string>>& affected);

}  // namespace tarvo
