#pragma once
// The nutrient-ratio commands, once for every window that shows the ratio
// list: the ratio entry window, the ratio pane of the nutrient + ratio
// two-pane window and the compact window's ratio pane.
//
// Each command works on a section pane's grid copy, never on GABMO itself;
// the copy goes back into the model at the pane's next write-back, which
// the changed flag set here asks for. The windows differ only in their
// words (captions and messages), given as RatioTexts.
//
// - addRatio (PBEKLE): the numerator and then the denominator chosen from
//   the problem's nutrients (WEIGHT and the numerator left out), refused
//   when the pair exists (ratio_rules.h), appended as the last row with
//   code = row number and both names padded to 15. The solution state stays.
// - deleteRatio (PBSIL): asks, deletes the current row, renumbers the rows
//   after it, keeps the row number current (the last row when it was the
//   last) and puts the state button back to "No solution made".
// - dropRatiosNaming (DELBMO): the rows naming a nutrient just deleted in
//   the model go, the codes after the first one renumbered; nothing asked,
//   the solution state stays.
#include <QString>
#include <functional>
#include <string>
#include <vector>

class QWidget;

namespace tarvo::panes {

class SectionPane;

struct RatioTexts {
    std::string numeratorCaption;    // the first choice list
    std::string denominatorCaption;  // the second choice list
    std::string duplicateText;       // "Warning..." when the pair exists
    std::string addFailedText;       // "Warning..." after three failed appends
    std::string deleteQuestion;      // "Warning..." Yes/No before a delete
    // Nutrients never offered for a ratio (exact names).
    std::vector<std::string> leftOut{"WEIGHT"};
};

// The words of the ratio entry window, the two-pane ratio pane and the
// compact window's ratio pane.
const RatioTexts& entryRatioTexts();
const RatioTexts& twoPaneRatioTexts();
const RatioTexts& compactRatioTexts();

// The single-choice list (BCHOICE): the chosen 1-based position, 0 for none.
// Tests put a scripted one in its place; nullptr restores the dialog.
using RatioChooser =
    std::function<unsigned(QWidget* owner, const std::string& caption, const std::vector<std::string>& names)>;
void setRatioChooser(RatioChooser chooser);

// PBEKLE: true when a ratio was added.
bool addRatio(SectionPane& pane, const RatioTexts& texts);
// ISBMOEXIST over the pane's rows.
bool ratioExists(const SectionPane& pane, const std::string& numerator, const std::string& denominator);
// PBSIL: true when a row was deleted.
bool deleteRatio(SectionPane& pane, const RatioTexts& texts);
// DELBMO: the number of rows dropped.
int dropRatiosNaming(SectionPane& pane, const std::string& nutrient);

// PBEKLE and PBSIL by name, for a descriptor's commands; false for others.
bool runRatioCommand(SectionPane& pane, const RatioTexts& texts, const QString& name);

}  // namespace tarvo::panes
