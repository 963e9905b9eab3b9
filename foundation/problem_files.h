#pragma once
// The open problem file as a file: opening it as GOPROBSERVER, saving the
// model into it, copying it under another name, and the rules on names the
// open, save-as and new commands share.
//
// A save and a Save As write the problem whole from the model, by the one
// writer of problem files (writeWholeProblem), into a new file beside the
// file they replace, renamed over it only when complete. No failed save
// costs a file: until the rename the old file is untouched and the changed
// flags stay as they were, so a later close still offers to save.
#include <optional>
#include <string>
#include <vector>

#include "foundation/changed_elsewhere.h"
#include "platform/dbf/table.h"
#include "platform/files/file_identity.h"
#include "platform/paths/paths.h"
#include "platform/ui/ui_service.h"

namespace tarvo {

// True when the name has at least four characters and its last four,
// upper-cased, are ".VQD" (".vqd" alone passes; "x.VQ" does not).
bool isProblemFileName(const std::string& name);

// One test of "the same file" for every command: each path is looked up
// case-insensitively; when both exist they are the same when the file
// system says so (links, other spellings), otherwise when their absolute
// forms are equal.
bool sameFile(const paths::Path& a, const paths::Path& b);
// The same test for two paths resolved already (no look-up on the disk).
bool sameResolvedFile(const paths::Path& a, const paths::Path& b);

// True while a problem file is open.
bool problemOpen();
// Full path of the open problem file (empty when none).
paths::Path openProblemPath();
// True when any of the ten changed flags is set.
bool problemChanged();
// Clears the ten changed flags: the model equals the open file.
void clearChangedFlags();

// Opens `path` (resolved already) as GOPROBSERVER (shared, writable),
// closing the one before, and notes the file's version for the saves.
// On failure shows "Error while opening file NAME.EXT : text" and leaves
// GOPROBSERVER unset. Copies that killed saves left beside a problem are
// named in the program's record and removed by the next start.
bool DATAFOPEN(const paths::Path& path, ui::Owner owner = nullptr);

// Closes and unsets GOPROBSERVER.
void closeProblemServer();

// Fills an empty GAYMSTOK with one true flag per ingredient.
void STOKLIST();

// Converts the open problem file (its resolved path) of an older layout in place, closing
// GOPROBSERVER first; the old file survives any failure. Leaves the problem
// server closed. True when the converted file replaced the old one.
bool ESKIDDONUSTUR(const paths::Path& path, ui::Owner owner = nullptr);

// Why a save did not happen. Away: the open file can no longer be read
// where it was opened, its folder being away (problemFileAway). Gone: the
// folder it was opened in is still there, the file is not (removed or
// renamed elsewhere). ChangedElsewhere: another program or computer saved
// the file since this program read or last wrote it, and the user kept that
// version. Busy: another save of the file never let go (saveBusyText told).
enum class SaveFailure { None, NoProblem, ReadOnly, Copy, Write, Replace, Reopen, Away, Gone, ChangedElsewhere, Busy };

// The system's reason why the problem file at `path` can no longer be read
// where it was opened, when it is one a folder that is away gives (a stick
// pulled out, a share down: isAwayError); nothing while it reads.
std::optional<int> problemFileAway(const paths::Path& path);

// Writes the model whole into the open problem file through a new file
// beside it (see above), by saveOverKnown, and reopens the problem server on
// the result; the changed flags are then clear. Nothing changed: nothing is
// written. A file marked read-only since it was opened is not written
// (ReadOnly). A file saved elsewhere since DATAFOPEN read it, or this
// program last wrote it, is written over only on the user's Yes
// (changed_elsewhere.h), and then by this program's version whole; No
// leaves it byte for byte as the other saved it (ChangedElsewhere). Two
// saves of the file close together, here or on another computer, never
// both pass: the later one is asked. The file keeps the layout it was
// read in (keptProblemLayout): one with columns this program does not
// know is not written at all, the user told why and pointed to Save As
// (Write); nor is one whose new file would not read back as the model
// (Write, what differs told). On any failure the old file is
// byte-identical, the changed flags are as they were, the problem stays
// open and the user has been told why: for a folder that is away, which
// folder and what keeps the work (Away); for a file gone from its folder,
// that (Gone). Reopen means the new file is in place but could not be
// opened again (GOPROBSERVER is then unset).
SaveFailure saveProblemThroughCopy(ui::Owner owner = nullptr);
// The message a failed save shows (the writer names its own failures), with
// the reason the system or the table layer gave when there is one.
std::string saveFailureText(SaveFailure failure, const paths::Path& path, const std::string& cause = {});

// A name the problem is to be written under (Save As, a new file), as it
// stood when the user chose it (CopyTarget, changed_elsewhere.h), with the
// fields of the table that stood there (none when it is no table), whose
// columns this program does not know a write over it would drop
// (keptProblemLayout).
struct ProblemTarget : CopyTarget {
    std::vector<dbf::FieldDef> fields;
};
// The look at `path` that the question whether to write over a file there
// goes with, taken before the question is asked.
ProblemTarget lookAtProblemTarget(const paths::Path& path);

// Writes the open problem into a new file at `target` by the one writer a
// save uses, in the layout the problem was read in (wider fields kept; a
// column the program does not know is not carried: the open file keeps it,
// and a file written over that has one is refused, left as it was): every
// section, matrix, the report parameters and the
// saved solution, from the model alone, so the copy holds the problem as it
// stands and never needs the open file, which may be on a stick pulled out
// or a share gone. The
// open file and the changed flags stay as they were. Goes through a
// temporary file beside `target`, renamed over it only when complete (an
// existing target survives any failure). Shows the program's messages on
// failure.
//
// A file written over goes the one save road (saveOverKnown): another
// computer's version saved since the user agreed to write over the file
// (`agreed`), however close to this copy, is asked about anew, and No
// leaves it as saved there. A name free when chosen is written under its
// save lock all the same, and a file another program made there meanwhile
// is never written over unasked. The path alone takes the look now.
bool copyProblemTo(const ProblemTarget& target, ui::Owner owner = nullptr);
bool copyProblemTo(const paths::Path& target, ui::Owner owner = nullptr);

// A name a copy of `file` can take in its folder without meeting a file
// already there (letter case aside, as the program finds files): the file's
// own name when nothing stands under it any more (removed elsewhere, its
// folder away), else its stem with "_2", "_3", ... added (past ten
// thousand such copies, the folder alone). What a Save As offered after a
// refused save proposes, so that Return writes the edits somewhere rather
// than onto the open file itself.
paths::Path freeProblemName(const paths::Path& file);

// The name a save-as choice stands for: the folder kept, the base name
// cleaned and upper-cased (SCHARFROMBASE), its extension replaced by ".VQD"
// for filter 1 and ".NQF" otherwise; empty when nothing was chosen.
paths::Path saveAsTarget(const paths::Path& chosen, int filterIndex);

}  // namespace tarvo
