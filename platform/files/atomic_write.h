#pragma once
// The one way the program writes a whole file. Every file it writes goes
// through here (or through the table layer, which follows the same steps):
//   - a symbolic link stays a link: the file it names gets the new bytes
//     (a chain that never ends is refused, nothing written);
//   - the bytes go to a temporary name beside that file which carries the
//     writer's mark and is named in the program's record before it exists
//     (owned_files.h), so a kill leaves nothing the next start cannot tell;
//   - the temporary file is flushed, then renamed over the file;
//   - a replaced file keeps its mode, a new one gets 0666 less the umask.
// A failure leaves the old file as it was and says why.
#include <optional>
#include <string>

#include "platform/files/file_io.h"
#include "platform/files/resolve.h"
#include "platform/paths/paths.h"

namespace tarvo::files {

// Writes `bytes` as the whole of `path` as described above. False on a
// failure, `why` then holding the system's reason.
bool writeAtomically(const paths::Path& path, const std::string& bytes, std::string* why = nullptr);

// A failure's text (1254) as the user is to read it. The table layer and
// the system name the file they worked on, which for a write is its
// temporary, a hidden name the user never chose: every mention of `temp`
// (its path, or its name as a status gives it) names `file` instead. Every
// writer's message names its file this way.
std::string namingFile(std::string text, const paths::Path& temp, const paths::Path& file);

// (The file a write of `path` replaces is files::resolved(path).)

// The same steps for a file built piece by piece (a table filled through
// the table layer, a download): the new file is made at temp(), beside the
// file a write of `path` replaces (links followed), under a marked and
// recorded name that keeps that file's mode; commit() flushes it and renames
// it over that file. A StagedFile not committed removes its file. A caller
// that must look at the file once more with the new one ready (a save over
// a file another computer may save meanwhile) gives commit() that look: it
// runs after the flush, just before the rename, and a no drops the new
// file, the old one left as it was.
//
// A file of the program's own under a name only it makes (a journal) is
// staged with Leaf::AsNamed: a link planted under that name is replaced,
// never written through.
class StagedFile {
public:
    explicit StagedFile(const paths::Path& path, Leaf leaf = Leaf::Follow);
    ~StagedFile();
    StagedFile(const StagedFile&) = delete;
    StagedFile& operator=(const StagedFile&) = delete;

    // False when no temporary file could be made (why() says why).
    bool ok() const { return fd_ >= 0; }
    const paths::Path& temp() const { return temp_; }
    const paths::Path& target() const { return target_; }
    // The open temporary file (for writers that write bytes themselves).
    int fd() const { return fd_; }
    bool commit(const BeforeRename& lastLook = {});
    // The last look of commit() said no: nothing was renamed, and the
    // temporary file is gone.
    bool stopped() const { return stopped_; }
    // After a commit, the open descriptor handed to the caller, who closes
    // it: the file now under its final name when it was written through
    // fd(), with the locks taken on it (a table's, a journal's writer lock)
    // still held. -1 before a commit or after a failed one.
    int release();
    const std::string& why() const { return why_; }
    // `text` naming the file instead of the temporary (namingFile).
    std::string naming(const std::string& text) const { return namingFile(text, temp_, target_); }

private:
    paths::Path target_;
    paths::Path temp_;
    int fd_ = -1;
    bool done_ = false;
    bool committed_ = false;
    bool stopped_ = false;
    std::string why_;
};

}  // namespace tarvo::files
