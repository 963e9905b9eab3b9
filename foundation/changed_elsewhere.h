#pragma once
// The one question before a save writes over a file that another program,
// or another computer on a shared folder, may have saved since this program
// read it: a problem file, a reference table. The file's bytes now are
// compared with those the program read or last wrote itself
// (files::fileIdentity). When they differ the user is told, and No, the
// default (Enter, Escape and the close box too), keeps the other's version:
// nothing is written, the edits stay in the program. A file that cannot be
// read to tell is never taken for unchanged.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/files/file_identity.h"
#include "platform/files/file_io.h"
#include "platform/files/save_lock.h"
#include "platform/paths/paths.h"
#include "platform/ui/ui_service.h"

namespace tarvo {

enum class ElsewhereCheck {
    Unchanged,   // still the version the program read or last wrote
    Overwrite,   // changed elsewhere; the user chose to write over it
    Keep,        // changed elsewhere; the user kept the other's version
    CannotTell,  // the file could not be read (errno set); nothing asked
};

// `file` is the file the save replaces (links followed), `name` the name
// the user knows it by (1254), `keep` what keeps the edits after a No, in
// the user's words. Nothing known (`known` empty) cannot tell the file
// unchanged: the user is asked. On Overwrite `known` takes the version
// seen, so that a later look compares with what the user agreed to.
ElsewhereCheck checkChangedElsewhere(const paths::Path& file, const std::string& name,
                                     std::optional<files::FileIdentity>& known, const std::string& keep,
                                     ui::Owner owner);

// What a save over a file read earlier came to.
enum class GuardedSave {
    Written,     // the new version is in place; `known` is that version
    NotWritten,  // the writer failed and has said why
    Kept,        // changed elsewhere; the user kept the other's version
    CannotTell,  // the file could not be read to tell (errno set); nothing asked
    Busy,        // another save of the file held it all the while: told
    LockFailed,  // the save lock could not be made (errno set); nothing written
};

// The one road of a save that writes over a file it read earlier (a
// problem file, a reference table), so that it never writes over another
// computer's version unasked, even when the two save at the same moment:
//   1. the file is looked at, and the user asked when it changed elsewhere
//      (checkChangedElsewhere), with nothing held: another computer is
//      never kept out of the file while a question is up;
//   2. the save lock of the file is taken (files::SaveLock), waiting for
//      another save of the same file to end, with a notice up meanwhile
//      (saveWaitText) that goes before anything else is shown;
//   3. the file the path names then is looked at again: a version saved
//      since the answer is asked about anew (the lock let go first);
//   4. `write` makes the new file whole and flushed, and hands `lastLook`
//      to StagedFile::commit, which looks at the file once more just
//      before the rename: a version saved since is asked about anew as at
//      step 3, the new file dropped. On a share whose locks do not work
//      that look is what still guards the file, leaving only the rename
//      itself unguarded. `write` returns the version it put in place
//      (nothing when it failed, having said why, or when the last look
//      stopped it). The lock goes after it.
// Nothing known (`known` empty) is asked as at checkChangedElsewhere; on
// Written `known` is the version written.
GuardedSave saveOverKnown(const paths::Path& file, const std::string& name,
                          std::optional<files::FileIdentity>& known, const std::string& keep, ui::Owner owner,
                          const std::function<std::optional<files::FileIdentity>(const files::BeforeRename& lastLook)>&
                              write);

// One file of a save that writes over several files at once, or over one
// it holds while it writes (a table).
struct SavedFile {
    paths::Path file;  // the file the save replaces (links followed)
    std::string name;  // the name the user knows it by (1254)
    // The version the program read or last wrote, as `known` above. None
    // (a null pointer): written over whatever version stands there, asked
    // about never, but under its save lock all the same.
    std::optional<files::FileIdentity>* known = nullptr;
};

// What such a save does once it holds the save locks of its files. None of
// them shows a box (a lock is never held while one is up): a reason is
// kept for the caller to tell when the save has returned.
struct SaveSteps {
    // Before the last look: takes what keeps other programs out of the
    // files until the renames (the tables' exclusive opens) and makes
    // ready what the write needs. False when it could not, having let go
    // of what it took. May be empty.
    std::function<bool()> hold;
    // Lets go of what `hold` took and drops what it made, when the last
    // look sends the save back to its question or cannot read a file.
    std::function<void()> letGo;
    // Makes the new files and renames them over the old ones, putting in
    // `written` the version of each file put in place (in the order the
    // files were given); false when it failed. With everything made and
    // flushed it calls `lastLook` just before its first rename, and when
    // that says no it drops what it made, renames nothing and returns
    // false. It lets go of what `hold` took either way.
    std::function<bool(std::vector<std::optional<files::FileIdentity>>& written, const files::BeforeRename& lastLook)>
        write;
};

// The same road for several files (a set of tables replaced together) and
// for a save that holds its file from the last look to the rename:
//   1. every file read earlier is looked at, and the user asked about each
//      one changed elsewhere, with nothing held;
//   2. the save locks of all the files are taken, one after the other in
//      the order of their paths, so that two saves of overlapping sets
//      never each wait for a lock the other holds;
//   3. `hold` runs, and every file read earlier is looked at again: a
//      version saved since its answer sends the save back to step 1, with
//      everything let go first;
//   4. `write` runs, looking at them all once more just before its first
//      rename (`lastLook`), which sends the save back to step 1 as at
//      step 3; the locks go after it.
// A box the save shows (a question, a save that never ends) is never up
// while it holds a lock. `concerned`, when given, is set to the index of
// the file a Kept, CannotTell, Busy or LockFailed outcome is about.
GuardedSave saveOverKnown(const std::vector<SavedFile>& files, const std::string& keep, ui::Owner owner,
                          const SaveSteps& steps, std::size_t* concerned = nullptr);

// The notice of a save while it waits for another save of the same file.
std::string saveWaitText(const std::string& name);

// The box of a save that waited for another save of the same file too long
// (every save that waits comes here: Save, Save As, New, the reference
// tables, the equations, the price write-back, the saves at exit): it
// names the lock file and whose it is, as far as the file says, and what
// ends that lock.
std::string saveBusyText(const std::string& name, const std::string& keep, const files::SaveLock::Holder& holder);

// Why `what` ("The table", "The problem file") could not be locked for its
// save (LockFailed): the save lock file of `file` named, since a folder, a
// link or a file nobody may open under that name stops every save of the
// file until the user moves it, with the system's reason `err`; a folder
// of `file` that is not there is named instead.
std::string saveLockFailureText(const std::string& what, const paths::Path& file, int err);

// A name a save writes under (Save As, a new file, the report editor's
// Save), as it stood when the user chose it or the program read it: whether
// a file stood there, and the version the save may write over, which the
// program read or last wrote, or which the user agreed to write over
// (nothing when it could not be read: that cannot tell a later look the
// file unchanged).
struct CopyTarget {
    paths::Path path;
    bool taken = false;
    std::optional<files::FileIdentity> agreed;
};
// The look at `path` that the question whether to write over a file there
// goes with, taken before the question is asked.
CopyTarget lookAtCopyTarget(const paths::Path& path);

// What a save of a whole file (saveWholeFile) came to.
struct WholeFileSave {
    GuardedSave outcome = GuardedSave::NotWritten;
    // Written: the version put in place, which the next save compares with.
    std::optional<files::FileIdentity> written;
    // NotWritten, CannotTell, LockFailed: the reason, naming the file and
    // never the writer's temporary (empty after a made-meanwhile stop).
    std::string why;
    // NotWritten: a file appeared under a name that was free when the
    // target was taken; nothing was written over it.
    bool madeMeanwhile = false;
};

// Writes `bytes` as the whole of the file `target` names (links followed)
// by the one save road: a file that stood there is written over only while
// it is the version `target.agreed` (asked as at saveOverKnown otherwise,
// with nothing held), under its save lock, through the one atomic writer's
// staged file, with the last look just before the rename. A name that was
// free is written under its save lock all the same, and a file another
// program made there meanwhile is never written over. `name` is the name
// the user knows the file by (1254), `keep` what keeps the edits after a
// No. Nothing is shown but the save road's own question and boxes: the
// caller tells a failure, once the lock is let go.
WholeFileSave saveWholeFile(const CopyTarget& target, const std::string& name, const std::string& bytes,
                            const std::string& keep, ui::Owner owner);

// What keeps the edits after a No, where an editor window saves a table.
inline constexpr const char* kKeepEditorChanges = "Your changes stay in the window, not saved.";

// The question that check asks.
std::string changedElsewhereText(const std::string& name, const std::string& keep);

}  // namespace tarvo
