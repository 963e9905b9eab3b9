#pragma once
// Profile files ("INI" files): sections in square brackets, "key=value"
// lines, read and written with the rules the program's settings files were
// made under on Windows.
//
// - Section and key names compare without regard to case (upperAnsi) and
//   without their surrounding blanks; the first matching section and the
//   first matching key in it count.
// - Values come back without surrounding blanks and tabs; a value enclosed
//   in a pair of the same quote marks loses them.
// - A read returns at most `bufferSize - 1` characters, as a caller's fixed
//   buffer of that size would hold (254 for 255, 1023 for 1024).
// - Files with CR LF or with bare LF line ends both read; a write keeps
//   every other line byte for byte, uses the file's own line end for a new
//   line (CR LF for a new file) and replaces the file through a temporary
//   file beside it, so a failed write leaves the old file as it was. A
//   read-only file refuses the write; a symbolic link is followed, and its
//   target is replaced (the temporary file beside the target).
// - A name without any folder ("TARVO.INI") means a file in the program's
//   configuration folder, which stands for the Windows folder; other names
//   may be typed with '\' and are found without regard to case.
// - Nothing is reported: missing files, sections and keys read as the
//   fallback; writes return false when the file could not be replaced.
#include <optional>
#include <string>
#include <vector>

#include "platform/paths/paths.h"

namespace tarvo::ini {

// The file that a profile name stands for (see above).
paths::Path profilePath(const paths::Path& file);

// The value of `key` in `section`, or `fallback` when the file, section or
// key is missing; cut to bufferSize - 1 characters (0 gives "").
std::string readString(const std::string& section, const std::string& key, const std::string& fallback,
                       const paths::Path& file, std::size_t bufferSize);

// The value read as a whole number: leading blanks, an optional '-', then
// decimal digits (or "0x" and hexadecimal digits); reading stops at the
// first other character, so "12ab" gives 12 and "ab" gives 0. A missing key
// gives `fallback`. Values beyond 32 bits wrap as the unsigned result of the
// Windows function would.
int readInt(const std::string& section, const std::string& key, int fallback, const paths::Path& file);

// The key names of `section` in file order (as written, trimmed); empty for
// a missing file or section.
std::vector<std::string> keyNames(const std::string& section, const paths::Path& file);

// Writes `key=value` into `section`: the key's line is replaced, or a new
// line is added after the section's last entry, or the section is added at
// the end of the file, which is made when missing. A missing key deletes
// the whole section; a missing value deletes the key. Deleting what is not
// there succeeds and leaves the file untouched.
bool writeString(const std::string& section, const std::optional<std::string>& key,
                 const std::optional<std::string>& value, const paths::Path& file);

// Empties the file, making it when missing, by the same write rules (a
// read-only file refuses, a link's target is emptied).
bool createEmpty(const paths::Path& file);

inline bool deleteKey(const std::string& section, const std::string& key, const paths::Path& file) {
    return writeString(section, key, std::nullopt, file);
}
inline bool deleteSection(const std::string& section, const paths::Path& file) {
    return writeString(section, std::nullopt, std::nullopt, file);
}

}  // namespace tarvo::ini
