#pragma once
// What a section pane is made of, as data.
//
// Entry windows, two-pane windows, the compact window and the combination
// window show the same five sections with the same rules; what differs
// between them (which columns, which normaliser, the words of a refusal,
// how the grid copy goes back into the model...) is a field here.
// A SectionPane reads its descriptor and nothing else decides its
// behaviour, so a new window kind is a new descriptor, not new code.
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "foundation/section_rules.h"
#include "shell/command_table.h"

class QString;
class QWidget;

namespace tarvo {
class ProgramGrid;
}

namespace tarvo::panes {

struct MemberFlow;
class SectionPane;

// What a column is to the rules and to its dressing.
enum class ColumnRole {
    Code,         // the row code, not editable
    Name,         // the row name(s), not editable
    Text,         // other read-only text (a unit)
    Price,        // typed price (ingredients)
    Fixed,        // fixed value
    Lower,        // lower limit
    Upper,        // upper limit
    Result,       // solution-like result: total footer, "*" in the result colour
    OtherResult,  // shadow or maximum price, differences
    Content,      // a typed value without limits (matrix contents)
};

// What the footer of a column shows.
enum class FooterKind {
    None,
    Hash,                 // "# "
    SolutionTotal,        // "# " + GFTOTAL once solved
    PreviousTotal,        // "# " + GFPREVTOTAL from the second solve
    PreviousDifference,   // "# " + GFTOTAL - GFPREVTOTAL from the second solve
    SavedTotal,           // "# " + GFSAVEDTOTAL once solved
    SavedDifference,      // "# " + GFTOTAL - GFSAVEDTOTAL once solved
};

// One cell of a section row as a grid column; `cell` is the cell number of
// the model row (1 the code).
struct PaneColumn {
    int cell = 0;
    std::string field;
    char type = 'C';
    int width = 11;
    std::string caption;  // two lines, "\r\n" between; "{unit}" stands for the unit text
    std::string tooltip;
    ColumnRole role = ColumnRole::Text;
    FooterKind footer = FooterKind::None;
};

// What a pane does after a solve, once DOCOZAKTAR has filled the model.
enum class AfterSolve {
    Rebuild,      // rows taken anew from the model (and sorted)
    CopyResults,  // the result cells copied from the model into the rows
};

// How the grid copy goes back into the model.
enum class WriteBack {
    Custom,      // the descriptor's own writeBackRows (a copy that is no section list)
    ByName,      // by exact trimmed name, with the stock flags (ingredients)
    Replace,     // the section list becomes the copy
    ByPosition,  // row by row with a name check, keeping the model's results
    ByIdentity,  // each row into the model row of its name (pair), list cut to the grid
};

struct PaneDescriptor {
    std::string name;  // the pane's (or window's) class name
    rules::Section section = rules::Section::Ingredients;
    std::vector<PaneColumn> columns;   // in cell order
    rules::LimitRules limits;
    // The icon column: its label and the grid position it opens at (0: none).
    std::string iconLabel;
    int iconColumnAt = 0;
    // Ingredients: rows out of stock refuse typing and show in colour 3.
    bool stockLock = false;
    // Names whose fixed cell refuses to start an edit (WEIGHT), and names
    // the window's delete command keeps (WEIGHT, DM).
    std::vector<std::string> fixedLockedRows;
    std::vector<std::string> reservedRows;
    // What the user is told when a locked fixed cell refuses an edit start
    // and a cut, paste or delete (empty: refused silently).
    std::string fixedLockedEditText;
    std::string fixedLockedClipText;
    // A window may word the Delete key's refusal apart (empty: the cut's
    // text).
    std::string fixedLockedDeleteText;
    // Ingredients: rows sorted by SORTYMGIR when taken from the model.
    bool sortRows = false;
    // ... and, before any solve, by the saved share when the file holds a
    // saved solution (the compact window sorts only after a solve).
    bool sortBySavedShare = true;
    WriteBack writeBack = WriteBack::Replace;
    // Cell range of a by-name write-back (1..0: every cell); on close the
    // last cell may reach further (the compact window takes the solution).
    int writeBackFirstCell = 1;
    int writeBackLastCell = 0;
    int writeBackLastCellOnClose = 0;
    AfterSolve afterSolve = AfterSolve::CopyResults;
    // The decimals a row's typed values keep (nutrients: GETAOFDECS by the
    // row's name); nullptr: the normaliser's own.
    std::function<int(const std::string& trimmedName)> rowDecimals;
    // Run after each write-back (the group membership matrix kept in step).
    std::function<void()> afterWriteBack;
    // Groups and combinations: the add, define and delete commands and the
    // alignment of names and matrix after each write-back (member_flow.h).
    const MemberFlow* memberFlow = nullptr;
    // The name column in the input columns' colour (groups, combinations).
    bool nameInInputColour = false;
    // The section's own row commands (add, delete...), run on the pane by
    // name (upper case); false when the name is not one of them. Kept here
    // so every window that shows the section runs the same flow.
    std::function<bool(SectionPane& pane, const QString& name)> commands;
    // The footer row (totals); a pane without one has no footer height.
    bool footers = true;
    // A total footer whose solve has not come yet is empty rather than "# ".
    bool emptyUnsolvedTotals = false;
    int frozenColumns = 2;
    int startColumn = 3;
    std::string helpTopic;
    // A pane over something other than a section list (the matrix): where
    // its rows come from and, with WriteBack::Custom, where they go back
    // (setting the model's changed flag itself).
    std::function<std::vector<ModelRow>()> rowsFromModel;
    std::function<void(const std::vector<ModelRow>&)> writeBackRows;
    // The decimals by record number, for rows that never move (the matrix,
    // whose name cell also carries the unit); before rowDecimals.
    std::function<int(int recNo)> recordDecimals;
    // The odd-row stripe: a predefined colour number (-1: RGB 128, 128, 128).
    int stripeColour = -1;
    // Whether the cell cursor may stand on the code and name columns.
    bool leadColumnsSelectable = true;
    // The context menu table (one popup), empty for none.
    const std::vector<shell::MenuEntry>* contextMenu = nullptr;
    // Keys of the context menu's items that act while the pane's grid has
    // the focus (YMK_CONT_MENU's Ctrl+X, C, V); nullptr: the clipboard keys
    // of the menu's Cut, Copy and Paste items (clipboardKeysOf).
    const std::vector<shell::AcceleratorEntry>* contextKeys = nullptr;
    // The grid class of the section.
    std::function<ProgramGrid*(QWidget* owner)> makeGrid;

    // Texts that differ between pane classes (empty: the common text).
    // A paste into the locked fixed cell (empty: fixedLockedClipText).
    std::string fixedLockedPasteText;
    // A refused upper limit, typed or pasted (empty: "Incompatible data entry...").
    std::string upperIncompatibleText;
    // The row commands: the delete question, what follows a reserved row's
    // name when its delete is refused, the add failure, no solve yet.
    std::string deleteQuestion;
    std::string reservedDeleteSuffix;
    std::string addFailedText;
    std::string noSolutionYetText;
    // Nutrients: the contributions refused for DM in these words (empty:
    // DM is asked like any nutrient).
    std::string dryMatterContributionText;

    // The column of a cell, nullptr when the pane does not show it.
    const PaneColumn* columnOfCell(int cell) const;
    const PaneColumn* columnOfField(const std::string& field) const;
    // The cell that carries a role (0 when none).
    int cellOf(ColumnRole role) const;
};

// A window's own words for columns of a pane it took: {field, text} pairs;
// a field the pane does not show is passed over.
using ColumnTexts = std::initializer_list<std::pair<std::string, std::string>>;
void setCaptions(PaneDescriptor& pane, ColumnTexts captions);
void setTooltips(PaneDescriptor& pane, ColumnTexts tooltips);

// The feed-ingredient pane of the entry and two-pane windows.
const PaneDescriptor& ingredientPane();

// The nutrient section as every window shows it: its thirteen columns, the
// reserved WEIGHT and DM rows, the nutrient decimals, no footers. A window
// takes it and sets its class name, its own words and what it shows apart
// (captions, the column count, the compact rules).
PaneDescriptor nutrientPane();

struct RatioTexts;
// The nutrient-ratio section with its twelve columns, running the ratio
// commands in the window's `texts` (which must outlive the descriptor; the
// text sets are static).
PaneDescriptor ratioPane(const RatioTexts& texts);

}  // namespace tarvo::panes
