#pragma once
// Which version of a file stands under a name. A save that writes over a
// file the program read earlier first asks whether the file is still the
// one it read (or last wrote): on a shared folder another computer may have
// saved it in between, and writing over that version unasked would undo
// the other's work without a word.
//
// The identity is the file's bytes (their count and a digest), not its
// times or its inode: a network share keeps times to a second or two, so
// two saves within that time look alike by their times, and a table written
// record by record keeps its inode and its size. A file written again with
// the very same bytes is the same version: writing over it loses nothing.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/paths/paths.h"

namespace tarvo::files {

struct FileIdentity {
    std::uint64_t size = 0;
    std::array<unsigned char, 32> digest{};  // BLAKE2b of the bytes
    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

// The identity of the file `path` names now (a link followed, as an open
// follows it). Nothing, with errno set to the system's reason, when the
// file cannot be read to its end (gone, a folder away, an I/O error): a
// caller that cannot tell must not take the file for the same one.
std::optional<FileIdentity> fileIdentity(const paths::Path& path);

// The identity of a file holding exactly `bytes`: the version a reader
// holds, told from the very bytes it read rather than from a second read
// that another program's save may already have changed. Nothing (errno
// set) only when the digest cannot be made.
std::optional<FileIdentity> bytesIdentity(const std::string& bytes);

// Which folder stands under a name: its device and its number there. A
// file missing from the folder it was opened in was removed or renamed
// only while that very folder is still there; a stick's mount point left
// behind empty, or a share mounted anew, is another folder under the same
// name.
struct FolderIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    friend bool operator==(const FolderIdentity&, const FolderIdentity&) = default;
};

// The identity of the folder `path` names now (links followed), when it
// can be opened and read; nothing otherwise (errno set).
std::optional<FolderIdentity> folderIdentity(const paths::Path& path);

}  // namespace tarvo::files
