#pragma once
// The add, define and delete commands of a group or combination pane.
//
// One flow serves every window that shows groups or combinations (the
// group entry window, the two-pane windows, the compact window, the
// combination window): a pane whose descriptor carries a MemberFlow answers
// its commands, with that window's texts. The flow runs the definition
// dialog, finds or appends the grid row, names it, stores the definition's
// matrix row at the row's rank among the named rows (members/), sets the
// pane's changed flag and puts the host's state button back. The rows
// themselves reach the model at the pane's next write-back, where
// MATDUZENLE brings rows, names and matrix to one length.
//
//   PaneDescriptor p = ...;
//   p.memberFlow = &groupFlow();          // or a copy with the window's texts
//   pane->runCommand("PBEKLE");           // the dialog, then the new group
#include <QString>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "foundation/combination_rules.h"
#include "foundation/member_lists.h"

class QWidget;

namespace tarvo::panes {

class SectionPane;

// What a window calls the commands and says.
struct MemberFlow {
    members::Kind kind = members::Kind::Groups;
    std::string addCommand = "PBEKLE";          // a new one
    std::string defineCommand;                  // GRPBELIRLE / KMBBELIRLE: the current one
    std::string doDefineCommand;                // DOGRPBELIRLE / DOKMBBELIRLE
    std::string emptyRowCommand;                // DOBOSGEKLE / DOBOSKEKLE
    std::string deleteCommand = "PBSIL";
    std::string deleteCaption = "Warning...";
    std::string deleteQuestion;
    std::string addFailedCaption = "Warning...";
    std::string addFailedText;
    // Heading of the notice that names what MATDUZENLE dropped.
    std::string droppedText;
};

// The group entry window's texts (the two-pane group pane differs in one).
const MemberFlow& groupFlow();
// The two-pane combination pane's texts.
const MemberFlow& combinationFlow();

// What a definition dialog handed back.
struct MemberAnswer {
    int RESULT = 0;                       // not 0: a changed definition confirmed
    std::string name;                     // a new one's name (CGRPNAME / CKMBNAME)
    std::vector<int> members;             // groups: ANSELECTED, positions in GAYMNAMES
    std::vector<CombinationRow> pair;     // combinations: AKMBDATA, member 1 first
};
// The definition being edited: its rank among the named rows (its row in
// the matrix) and trimmed name; nothing for a new one.
using MemberToEdit = std::optional<std::pair<int, std::string>>;
using MemberDialog = std::function<MemberAnswer(QWidget* owner, const MemberToEdit& existing)>;
// Puts a dialog in place of GRUP_BELIR_DLG / KOMB_BELIR_DLG (tests);
// nullptr brings the real one back.
void setMemberDialog(members::Kind kind, MemberDialog dialog);

// Runs a flow command on the pane; false when `name` is none of them.
bool runMemberCommand(SectionPane& pane, const MemberFlow& flow, const QString& name);

// DOGRPBELIRLE / DOKMBBELIRLE: defines a new one (`isNew`, or on an empty
// grid) or the current one's members. A new one whose row cannot be had
// stores nothing.
void defineMember(SectionPane& pane, const MemberFlow& flow, bool isNew);
// DOBOSGEKLE / DOBOSKEKLE: the first row without a name, else a new last
// row with its code (three tries); its record number, 0 when none.
int emptyMemberRow(SectionPane& pane, const MemberFlow& flow);
// PBSIL: asks, deletes the current row with its name and matrix row (only
// when it had a name), renumbers the codes after it; false when declined.
bool deleteMember(SectionPane& pane, const MemberFlow& flow);
// DELKMBRECS: drops the grid rows of the combinations an ingredient delete
// took (GAYMKDELETED), each only where its record still has that name.
void DELKMBRECS(SectionPane& pane);
// MATDUZENLE after a write-back, telling the user what was dropped.
void alignMemberLists(const MemberFlow& flow, QWidget* owner);

}  // namespace tarvo::panes
