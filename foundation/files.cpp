/*
 * File helpers for a POSIX system that still receives Windows-style names: path texts, file
 * attributes, deleting and copying tables with their index and memo files, atomic writes, folder
 * checks, and starting outside programs such as the calculator or a report viewer. Most helpers
 * first pass a path through locate, which maps the Windows data root and finds an existing file
 * whatever its case, so callers may pass names in any case. Two program-wide values live here:
 * lastReport, filled by RFILEANDTEXT, and the problem-file source from setProblemFileSource, which
 * PROBFILEDIR, PROBFILENAME and PROBFILEBASE read. Every write goes through writeFileAtomically.
 */
#include "foundation/files.h"

#include "foundation/text_helpers.h"

#include <fcntl.h>
#include <signal.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <QMimeDatabase>
#include <QString>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "foundation/messages.h"
#include "foundation/system.h"
#include "platform/clock/clock.h"
#include "platform/files/atomic_write.h"
#include "platform/files/file_io.h"
#include "platform/files/resolve.h"
#include "platform/launcher/launcher.h"
#include "platform/launcher/tktask.h"
#include "platform/paths/paths.h"
#include "platform/registry/registry.h"
#include "platform/ui/late_notice.h"

namespace tarvo {
namespace fs = std::filesystem;
namespace {

// A function-local static, so it exists before its first use; it stays empty until
// setProblemFileSource fills it.
std::function<paths::Path()>& problemSource() {
    static std::function<paths::Path()> source;
    return source;
}

// With no source set this gives an empty path, so the PROBFILE helpers then return empty results.
paths::Path problemPath() { return problemSource() ? problemSource()() : paths::Path(); }

// Both separators count, because names may arrive in Windows or POSIX form.
std::size_t lastSep(const std::string& s) { return s.find_last_of("\\/"); }

// Only spaces are trimmed, not tabs: "  ab " -> "ab", and an all-blank text gives "".
std::string trim(const std::string& s) {
    const auto a = s.find_first_not_of(' ');
    if (a == std::string::npos) return {};
    return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

// Only ASCII letters change; the bytes of UTF-8 multi-byte characters are left as they are.
std::string upperAscii(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    return s;
}

// Trimmed, with | : . \ * / < > replaced by '_'.
std::string cleanName(const std::string& s) {
    std::string out = trim(s);
    for (char& c : out)
        if (c == '|' || c == ':' || c == '.' || c == '\\' || c == '*' || c == '/' || c == '<' || c == '>')
            c = '_';
    return out;
}

// Where a file is found, or where a new one goes: an existing file is found
// case-insensitively; for a new file the folder is.
// A path given as the Windows data root ("C:\TARVO_LData\...") is mapped
// onto the data root; any other path is taken as it is.
paths::Path locate(const paths::Path& path) {
    // The existence test uses symlink_status, so a dangling link counts as found. Otherwise only
    // the folder is resolved and the name keeps the caller's case, so a new file is created
    // exactly as named.
    const paths::Path p = paths::mapDataRoot(path.native());
    const paths::Path found = paths::resolve(p);
    std::error_code ec;
    if (fs::symlink_status(found.fs(), ec).type() != fs::file_type::not_found) return found;
    const paths::Path folder = p.parent();
    if (folder.empty()) return p;
    return paths::resolve(folder) / p.name();
}

// A dangling link counts as existing, because the link itself is tested and not its target.
bool exists(const paths::Path& p) {
    std::error_code ec;
    return fs::symlink_status(p.fs(), ec).type() != fs::file_type::not_found;
}

// A link counts as plain whatever it points to.
bool isPlainFile(const paths::Path& p) {
    std::error_code ec;
    const auto t = fs::symlink_status(p.fs(), ec).type();
    return t == fs::file_type::regular || t == fs::file_type::symlink;
}

// The table file of a table path: ".DBF" is added when the name has no
// extension at all.
paths::Path tableFile(const paths::Path& path) {
    // "STOCK" -> "STOCK.DBF"; "stock.dbf" and "a.b" are kept as they are; an empty name gets no
    // suffix.
    const std::string name = path.name();
    if (name.find('.') == std::string::npos && !name.empty()) return locate(path.withSuffix(".DBF"));
    return locate(path);
}

// An empty text counts as upper case. SFCOPY uses this to match the case of copied extensions to
// the target's.
bool allUpper(const std::string& s) {
    for (char c : s)
        if (c >= 'a' && c <= 'z') return false;
    return true;
}

// The index and memo files that go with a table file and exist.
std::vector<paths::Path> companions(const paths::Path& table) {
    std::vector<paths::Path> out;
    for (const char* ext : {".CDX", ".FPT"}) {
        // Resolved case-insensitively, so "feed.dbf" also finds "FEED.CDX".
        const paths::Path found = paths::resolve(table.withExtension(ext));
        if (isPlainFile(found)) out.push_back(found);
    }
    return out;
}

// Read in binary mode; false when the file cannot be opened or a read fails.
bool readWhole(const paths::Path& path, std::string& out) {
    std::ifstream in(path.fs(), std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

bool copyFileAtomically(const paths::Path& from, const paths::Path& to, std::string* why = nullptr) {
    std::string bytes;
    // errno is cleared first, so a failure that sets no errno is reported as EIO and never as a
    // stale code.
    errno = 0;
    if (!readWhole(from, bytes)) {
        if (why) *why = paths::shown(from) + ": " + files::errnoText(errno != 0 ? errno : EIO);
        return false;
    }
    return writeFileAtomically(to, bytes, why);
}

// Windows wildcard match: "*.*" and "*" match every name; case-insensitive.
bool wildcardMatch(const std::string& pattern, const std::string& name) {
    // fnmatch alone would not match names without a dot against "*.*". FNM_NOESCAPE keeps a
    // backslash literal.
    if (pattern == "*.*" || pattern == "*") return true;
    return ::fnmatch(pattern.c_str(), name.c_str(), FNM_CASEFOLD | FNM_NOESCAPE) == 0;
}

bool isPlainName(const std::string& name) {
    // Accepts only a bare name: no separator, not "." or "..", and no NUL byte. This keeps
    // deleteNames inside its folder.
    return !name.empty() && name != "." && name != ".." && name.find_first_of("\\/") == std::string::npos &&
           name.find('\0') == std::string::npos;
}

// The folder of DELETEFILES when it may be emptied: an existing folder,
// not a root, inside one of the program's folders.
paths::Path deletableFolder(const paths::Path& folder) {
    if (folder.isBlank()) return {};
    std::error_code ec;
    // Both the folder and each allowed folder are resolved before they are compared. Empty or root
    // allowed folders are skipped, and the resolved folder is returned.
    const std::optional<paths::Path> found = files::resolved(locate(folder));
    if (!found || !fs::is_directory(found->fs(), ec) || found->fs() == found->fs().root_path()) return {};
    const paths::Folders& f = paths::folders();
    for (const paths::Path& allowed : {f.GCPROGDIR, f.GCSYSDATADIR, f.GCDATADIR, paths::dataRoot()}) {
        if (allowed.empty()) continue;
        const std::optional<paths::Path> a = files::resolved(allowed);
        if (!a || a->fs() == a->fs().root_path()) continue;
        if (files::isInside(*found, *a)) return *found;
    }
    return {};
}

bool deleteNames(const paths::Path& folder, const std::vector<std::string>& names) {
    // Stops at the first failure; files already removed stay removed. A name that is not a plain
    // file counts as a failure.
    for (const std::string& name : names) {
        // A listed name finds its file whatever the case of either, as every
        // other file helper does; the name has no separator, so the file
        // found stays in the folder.
        const paths::Path p = paths::resolve(paths::join(folder, name));
        std::error_code ec;
        if (!isPlainFile(p) || !fs::remove(p.fs(), ec) || ec) return false;
    }
    return true;
}

std::string desktopEntryProgram(const std::string& desktopId) {
    // Looks in the user's data folder first, then in each XDG_DATA_DIRS entry. The first folder
    // that holds the desktop file decides, even when that file has no usable Exec line.
    std::vector<paths::Path> dirs;
    dirs.push_back(paths::localDataFolder());
    const char* env = std::getenv("XDG_DATA_DIRS");
    // The fallback list is the XDG base-directory default.
    std::string list = env && *env ? env : "/usr/local/share:/usr/share";
    // Cuts the list at each ':'. Empty pieces such as those from "::" are skipped, and the loop
    // ends after the last piece.
    for (std::size_t start = 0; start <= list.size();) {
        const auto end = list.find(':', start);
        const std::string d = list.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!d.empty()) dirs.push_back(paths::Path(d));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    for (const paths::Path& d : dirs) {
        std::ifstream in((d / "applications" / desktopId).fs());
        if (!in) continue;
        bool inEntry = false;
        for (std::string line; std::getline(in, line);) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (!line.empty() && line.front() == '[') {
                // Only keys in the [Desktop Entry] group count, so Exec lines of action groups are
                // ignored.
                inEntry = line == "[Desktop Entry]";
                continue;
            }
            if (!inEntry || line.rfind("Exec=", 0) != 0) continue;
            // Only the first word of the Exec line is used; findProgram looks that word up as a
            // program.
            const auto argv = launcher::splitCommandLine(line.substr(5));
            if (argv.empty()) return {};
            return launcher::findProgram(argv[0]);
        }
        return {};
    }
    return {};
}

}  // namespace

// --- Program-wide values ---------------------------------------------------

LastReport& lastReport() {
    // A function-local static shared by the whole program.
    static LastReport r;
    return r;
}

void resetLastReport() { lastReport() = LastReport{}; }

void setProblemFileSource(std::function<paths::Path()> source) { problemSource() = std::move(source); }

// --- Path texts ------------------------------------------------------------

std::string GETFILENAME(const std::string& path) {
    // "a/b\\c.txt" -> "c.txt"; a path ending in a separator gives "".
    const auto sep = lastSep(path);
    return sep == std::string::npos ? path : path.substr(sep + 1);
}

std::string GETFILENAME2(const std::string& path) { return GETFILENAME(path); }

std::string GETFILENAMEEX(const std::string& value) { return GETFILENAME(value); }

std::string SFILEEXT(const std::string& path) {
    // Only an extension of three letters is recognised, after trailing blanks are trimmed:
    // "rep.txt " -> ".txt", but "a.html" -> "".
    const std::string t = trim(path);
    if (t.size() < 4) return {};
    const std::string last = t.substr(t.size() - 4);
    return last[0] == '.' ? last : std::string();
}

std::string SFILEBASE(const std::string& path) {
    const std::string ext = SFILEEXT(path);
    if (ext.empty()) return path;
    // Cuts at the last occurrence of the extension in the untrimmed path: "a.dbf" -> "a".
    return path.substr(0, path.rfind(ext));
}

std::string SCHARFROMBASE(const std::string& path) {
    if (path.empty()) return {};
    // Trace: "dir/my:feed.vqd" -> folder "dir/", name "my:feed" -> cleaned "my_feed" -> "MY_FEED"
    // -> "dir/MY_FEED.vqd". The extension keeps its case.
    const std::string base = SFILEBASE(path);
    const auto sep = lastSep(base);
    const std::string folder = sep == std::string::npos ? std::string() : base.substr(0, sep + 1);
    const std::string name = sep == std::string::npos ? base : base.substr(sep + 1);
    // A path's name is UTF-8 as the file system holds it.
    return folder + paths::upperTurkishName(cleanName(name)) + SFILEEXT(path);
}

bool ISSAMEFILE(const std::string& a, const std::string& b) {
    // Trace: "stock.dbf" and "STOCK.DBF"-ended names compare their last four characters without
    // case; then a's base must begin with b's base, compared with case.
    auto last4 = [](const std::string& s) { return upperAscii(s.size() > 4 ? s.substr(s.size() - 4) : s); };
    if (last4(a) != last4(b)) return false;
    const std::string ba = SFILEBASE(a), bb = SFILEBASE(b);
    return ba.compare(0, bb.size(), bb) == 0;
}

paths::Path PROBFILEDIR() { return problemPath().parent(); }

// The problem file's name without folder or extension.
std::string PROBFILENAME() { return problemPath().stem(); }

// The full problem path minus a three-letter extension, as SFILEBASE cuts it.
paths::Path PROBFILEBASE() { return paths::Path(SFILEBASE(problemPath().native())); }

// --- File attributes -------------------------------------------------------

FILEATTRIBUTES::FILEATTRIBUTES(const paths::Path& path) : CFILENAME(path) { read(); }

void FILEATTRIBUTES::read() {
    // lstat is used so the link itself is seen. A link sets 0x400, then its target's mode is used
    // when the target exists.
    const paths::Path p = locate(CFILENAME);
    struct stat st {};
    if (p.empty() || ::lstat(p.c_str(), &st) != 0) {
        // For a missing file every bit is set, so DW2STRING then gives every letter in its table.
        DWATTRIBUTES = 0xFFFFFFFFu;
    } else {
        std::uint32_t bits = 0;
        if (S_ISLNK(st.st_mode)) {
            bits |= 0x400;
            struct stat target {};
            if (::stat(p.c_str(), &target) == 0) st = target;
        }
        // No owner write bit gives 0x1, shown as "R"; a dot name gives 0x2, "H"; a folder gives
        // 0x10, "D". A read-only dot file reads 0x3 and "HR".
        if (!(st.st_mode & S_IWUSR)) bits |= 0x1;
        const std::string name = p.name();
        if (!name.empty() && name[0] == '.' && name != "." && name != "..") bits |= 0x2;
        if (S_ISDIR(st.st_mode)) bits |= 0x10;
        // A writable plain file has no bits set and so reads 0x80, which DW2STRING shows as ""
        // because 0x80 is not in its table.
        DWATTRIBUTES = bits ? bits : 0x80;
    }
    CATTRIBUTES = DW2STRING(DWATTRIBUTES);
}

std::string FILEATTRIBUTES::DW2STRING(std::uint32_t bits) const {
    // Letters come out in table order: 0x13 -> "HDR". Bit 0x400 gives both 'O' and 'r'.
    static const struct {
        char letter;
        std::uint32_t bit;
    } order[] = {{'T', 0x100}, {'C', 0x800}, {'A', 0x20}, {'O', 0x400}, {'S', 0x4},
                 {'H', 0x2},   {'D', 0x10},  {'R', 0x1},  {'r', 0x400}, {'s', 0x200}};
    std::string out;
    for (const auto& o : order)
        if (bits & o.bit) out.push_back(o.letter);
    return out;
}

std::uint32_t FILEATTRIBUTES::STRING2DW(const std::string& letters) const {
    // A leading 'N' gives 0x80 whatever follows. Otherwise each letter present sets its bit, with
    // case: "RH" -> 0x3.
    if (!letters.empty() && letters[0] == 'N') return 0x80;
    static const struct {
        char letter;
        std::uint32_t bit;
    } order[] = {{'C', 0x800}, {'O', 0x400}, {'T', 0x100}, {'A', 0x20}, {'D', 0x10}, {'S', 0x4},
                 {'H', 0x2},   {'R', 0x1},   {'E', 0x40},  {'r', 0x400}, {'s', 0x200}};
    std::uint32_t bits = 0;
    for (const auto& o : order)
        if (letters.find(o.letter) != std::string::npos) bits |= o.bit;
    return bits;
}

bool FILEATTRIBUTES::FASET(const std::string& letters) {
    // Only the read-only bit acts on the file. With it every write bit is cleared; without it the
    // owner write bit is set. stat follows links, and chmod runs only when the mode changes. Then
    // the attributes are read again.
    const std::uint32_t bits = STRING2DW(letters);
    const paths::Path p = locate(CFILENAME);
    struct stat st {};
    if (::stat(p.c_str(), &st) != 0) return false;
    mode_t mode = st.st_mode & 07777;
    if (bits & 0x1) mode &= static_cast<mode_t>(~(S_IWUSR | S_IWGRP | S_IWOTH));
    else mode |= S_IWUSR;
    if (mode != (st.st_mode & 07777) && ::chmod(p.c_str(), mode) != 0) return false;
    read();
    return true;
}

// "N" carries no read-only bit, so the owner write bit comes back.
bool FILEATTRIBUTES::CLEARRO() { return FASET("N"); }

bool FACLEARRO(const paths::Path& path) { return FILEATTRIBUTES(path).CLEARRO(); }

// --- Deleting, copying and writing ----------------------------------------

bool SFDELETE(const paths::Path& tablePath) {
    // A blank or missing table counts as deleted.
    if (tablePath.isBlank()) return true;
    const paths::Path table = tableFile(tablePath);
    if (!exists(table)) return true;
    FILEATTRIBUTES attr(table);
    // A hidden or read-only table is first made writable through FACLEARRO.
    if (attr.CATTRIBUTES.find_first_of("HR") != std::string::npos) FACLEARRO(table);
    std::error_code ec;
    // The index and memo files are listed before the table goes. If the table cannot be removed,
    // none of them is touched; a companion that fails still lets the rest be removed, but the
    // result becomes false.
    const std::vector<paths::Path> others = companions(table);
    if (!fs::remove(table.fs(), ec) || ec) return false;
    bool ok = true;
    for (const paths::Path& c : others)
        if (!fs::remove(c.fs(), ec) || ec) ok = false;
    return ok;
}

bool SFDELETEX(const paths::Path& path) {
    // The same as SFDELETE for one file: no ".DBF" is added and no companions are removed.
    if (path.isBlank()) return true;
    const paths::Path p = locate(path);
    if (!exists(p)) return true;
    FILEATTRIBUTES attr(p);
    if (attr.CATTRIBUTES.find_first_of("HR") != std::string::npos) FACLEARRO(p);
    std::error_code ec;
    return fs::remove(p.fs(), ec) && !ec;
}

bool SFCOPY(const paths::Path& source, const paths::Path& target, std::string* why) {
    // Both names go through tableFile, so "A" copies A.DBF to the target's .DBF.
    const paths::Path from = tableFile(source);
    if (!isPlainFile(from) || target.isBlank()) return false;
    const paths::Path to = tableFile(target);
    bool ok = copyFileAtomically(from, to, why);
    if (ok) {
        // The companions' extensions follow the target's case: "new.dbf" receives ".cdx"/".fpt",
        // and "NEW.DBF" receives upper case.
        const bool upper = allUpper(to.extension());
        std::vector<std::string> copied;
        for (const paths::Path& c : companions(from)) {
            std::string ext = upperAscii(c.extension());
            if (!upper)
                for (char& ch : ext) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
            const paths::Path dest = locate(to.withExtension(ext));
            std::string companionWhy;
            if (!copyFileAtomically(c, dest, &companionWhy)) {
                // Only the first companion failure is kept in why.
                if (ok && why) *why = paths::shown(dest) + ": " + companionWhy;
                ok = false;
            }
            // Recorded even when the copy failed, so the old target's file of that type is not
            // removed as unfitting.
            copied.push_back(upperAscii(c.extension()));
        }
        // An index or memo file of the old target would not fit the new table.
        for (const paths::Path& old : companions(to)) {
            bool kept = false;
            for (const std::string& ext : copied) kept = kept || upperAscii(old.extension()) == ext;
            std::error_code ec;
            if (!kept) fs::remove(old.fs(), ec);
        }
    }
    // Every call that gets past the first check waits 100 ms, whether the copy failed or not.
    clock::current().sleepMs(100);
    return ok;
}

bool DELETEFILES(const paths::Path& folder, const std::string& pattern) {
    const paths::Path dir = deletableFolder(folder);
    // A pattern with a separator is refused. An empty pattern matches every file.
    if (dir.empty() || pattern.find_first_of("\\/") != std::string::npos) return false;
    std::vector<std::string> names;
    std::error_code ec;
    // Names are collected before any deletion, so the folder is not changed while it is iterated.
    // An iteration error deletes nothing.
    for (const auto& e : fs::directory_iterator(dir.fs(), ec)) {
        const std::string name = e.path().filename().string();
        if (isPlainFile(paths::Path(e.path())) && wildcardMatch(pattern.empty() ? "*.*" : pattern, name))
            names.push_back(name);
    }
    if (ec) return false;
    return deleteNames(dir, names);
}

bool DELETEFILES(const paths::Path& folder, const std::vector<std::string>& names) {
    const paths::Path dir = deletableFolder(folder);
    if (dir.empty()) return false;
    // The whole list is checked before anything is deleted, so one bad name removes no file.
    for (const std::string& n : names)
        if (!isPlainName(n)) return false;
    return deleteNames(dir, names);
}

bool writeFileAtomically(const paths::Path& path, const std::string& bytes, std::string* why) {
    if (path.isBlank()) {
        // A blank path fails with the ENOENT text.
        if (why) *why = files::errnoText(ENOENT);
        return false;
    }
    // Through locate, so an existing file is replaced under its own case.
    return files::writeAtomically(locate(path), bytes, why);
}

std::optional<std::string> folderNotWritableText(const paths::Path& path) {
    const paths::Path dir = locate(path).parent();
    // Checks the folder of the located path. There is no text when that folder is writable or when
    // the path has no folder.
    if (dir.empty() || ::access(dir.c_str(), W_OK) == 0) return std::nullopt;
    return "The folder " + paths::shown(dir) + " is not writable: the changes could not be saved.";
}

bool processRuns(long pid) {
    // pid 0 and negative values are refused because kill would then signal process groups. The
    // program's own pid needs no call. Signal 0 only tests: EPERM means the process exists but
    // belongs to someone else.
    if (pid <= 0) return false;
    if (pid == static_cast<long>(::getpid())) return true;
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

bool WRITETEXT(const paths::Path& path, const std::string& text, std::string* why) {
    return writeFileAtomically(path, text, why);
}

bool RFILEANDTEXT(ui::Owner owner, const paths::Path& path, const std::string& text) {
    std::string why;
    // A failed write shows an error and leaves lastReport as it was.
    if (!writeFileAtomically(path, text, &why)) {
        ERRMESS(owner, std::nullopt,
                "Report file creation failed!\n\n" + paths::shown(path) + "\nError: " + why + "\n\nTry again later...");
        return false;
    }
    // The viewers open this path as it stands, so it names the file that was
    // written: the data root mapped, an existing file in its own case.
    lastReport().GCLASTREPORT = locate(path);
    lastReport().GCLASTREPORTTEXT = text;
    return true;
}

// --- Folders ---------------------------------------------------------------

bool ISDIR(const paths::Path& path) {
    // The folder must also be enterable (X_OK), not only present.
    if (path.isBlank()) return false;
    const paths::Path p = locate(path);
    std::error_code ec;
    return fs::is_directory(p.fs(), ec) && ::access(p.c_str(), X_OK) == 0;
}

bool ISDRIVEREADY(const std::string& drive) {
    if (drive.empty()) return false;
    const unsigned char c = static_cast<unsigned char>(drive[0]);
    const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    // "C" or anything starting "C:" counts as ready without a check. Any other text is mapped from
    // the data root and checked with ISDIR: "/mnt/x" -> ISDIR.
    if (letter && (drive.size() == 1 || drive[1] == ':')) return true;
    return ISDIR(paths::mapDataRoot(drive));
}

void KRVDEFAULTS() {
    // Moves the working folder to the program folder unless it is already inside it. Errors are
    // ignored.
    const paths::Path prog = paths::folders().GCPROGDIR;
    if (prog.empty()) return;
    std::error_code ec;
    const fs::path cwd = fs::current_path(ec);
    if (!ec && files::isInside(paths::Path(cwd), prog)) return;
    fs::current_path(prog.fs(), ec);
}

paths::Path GETWINDOWSDIR() {
    const paths::Path dir = paths::configFolder();
    std::error_code ec;
    // Creates the folder on every call; a failure is ignored and the path is still returned.
    fs::create_directories(dir.fs(), ec);
    return dir;
}

paths::Path GetFolderPath(int csidl) {
    // Only the numbers listed here map to a folder; any other gives an empty path.
    switch (csidl) {
        case 0: return paths::desktopFolder();
        case 5: return paths::documentsFolder();
        case 28: return paths::localDataFolder();
        case 35: return paths::commonDataFolder();
        case 46: return paths::commonDocumentsFolder();
        default: return {};
    }
}

paths::Path MYDOCUMENTQO() { return GetFolderPath(5); }
paths::Path MYCOMMDOCQO() { return GetFolderPath(46); }
paths::Path CAPPDATAFOLDER() { return GetFolderPath(35); }

paths::Path GETPROGFOLDERPATH() {
    // The sub-path is chosen by IS64BITOS and joined under the local data folder.
    return paths::join(GetFolderPath(28), IS64BITOS() ? "VirtualStore/Program Files (x86)/TARVO_Lun 2.7E"
                                                      : "VirtualStore/Program Files/TARVO_Lun 2.7E");
}

// --- Command line and registered programs -----------------------------------

std::string GETCOMANDLINE(const std::string& line) {
    // Trace: "PROG.EXE a.vqd" has ".EXE" at 4, so the text from 9 is "a.vqd". The match is
    // case-sensitive, and there must be at least two characters after ".EXE".
    const auto q = line.find(".EXE");
    if (q == std::string::npos || line.size() <= q + 6) return {};
    return line.substr(q + 5);
}

std::string GETCOMANDLINEFILE(const std::string& line) {
    // Trace: "PROG.EXE \"my file.vqd\"" -> rest "EXE \"my file.vqd\"" -> after the first blank,
    // quotes dropped -> "my file.vqd". Without ".EXE" the first word of the line is dropped.
    const auto q = line.find(".EXE");
    const std::string rest = trim(q == std::string::npos ? line : line.substr(q + 1));
    const auto blank = rest.find(' ');
    if (blank == std::string::npos) return {};
    std::string file;
    for (char c : rest.substr(blank + 1))
        if (c != '"') file.push_back(c);
    return trim(file);
}

std::string QOGETCMDEXE(const std::string& command) {
    // "\"/usr/bin/x\" %1" -> "/usr/bin/x"; an unquoted command comes back whole, and an unclosed
    // quote gives the rest after it.
    const auto first = command.find('"');
    if (first == std::string::npos) return command;
    const auto second = command.find('"', first + 1);
    return command.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
}

std::string COMMPATHANDEXE(const std::string& extension) {
    // The registry class entry is tried first. When it gives no command, the file type is turned
    // into a MIME type and the configured query names the default desktop entry.
    CLASS_HKCR reg;
    reg.WORKING_SUBKEY(extension);
    const std::string fileType = reg.GETSTRING("", "");
    reg.WORKING_SUBKEY(fileType.empty() ? std::string("\\Applications\\AcroRD32.EXE\\Shell\\Read\\Command")
                                        : fileType + "\\Shell\\Open\\Command");
    const std::string command = reg.GETSTRING("", "");
    if (!command.empty()) return QOGETCMDEXE(command);

    // The desktop's default application for the file type.
    const QString mime = QMimeDatabase()
                             .mimeTypeForFile(QStringLiteral("x") + QString::fromLatin1(extension.c_str()),
                                              QMimeDatabase::MatchExtension)
                             .name();
    if (mime.isEmpty() || mime == QLatin1String("application/octet-stream")) return {};
    std::vector<std::string> query = launcher::settings().mimeQuery;
    if (query.empty()) return {};
    query.push_back(mime.toStdString());
    const auto answer = launcher::runForOutput(query);
    if (!answer) return {};
    const std::string id = trim(answer->substr(0, answer->find('\n')));
    // An id with '/' or ".." is refused, so desktopEntryProgram's join stays inside an
    // applications folder.
    if (id.empty() || id.find('/') != std::string::npos || id.find("..") != std::string::npos) return {};
    return desktopEntryProgram(id);
}

bool startCalculator(ui::Owner owner) {
    TKTASK task;
    // A Windows command line: the launcher knows the calculator by its name.
    task.COMMANDLINE(trim(GETWINDOWSDIR().native()) + "\\system32\\calc.exe");
    task.LAUNCH();
    if (task.errorText().empty()) return true;
    std::string names;
    // The warning lists the first word of each configured calculator command.
    for (const auto& c : launcher::settings().calculators)
        if (!c.empty()) names += (names.empty() ? "" : ", ") + c[0];
    UYARI(owner, std::nullopt, "No calculator could be started.\r\nInstall one of these programs: " + names);
    return false;
}

namespace {

// What a viewer's end says when the report was not shown; "" when it was.
std::string viewerEndFailure(std::uint32_t code, const std::string& viewer) {
    // Only Shown counts as success; Failed and any value not handled by the switch fall through to
    // the generic failure text.
    switch (launcher::openerEnd(code)) {
    case launcher::OpenerEnd::Shown:
        return {};
    case launcher::OpenerEnd::NoProgram:
        return viewer + " found no program to show the file.";
    case launcher::OpenerEnd::Failed:
        break;
    }
    return viewer + " failed to show the file.";
}

}  // namespace

bool showReportInViewer(const std::vector<std::string>& argv, const paths::Path& report) {
    // Captured by value, so it can still be used after the function returns.
    auto notShown = [report](const std::string& failure) {
        std::string text = "The report could not be shown: " + failure;
        if (!report.empty()) text += "\r\nThe report is saved in:\r\n" + paths::shown(report);
        return ui::Message{"Warning...", text, ui::Icon::Warning};
    };
    if (argv.empty() || argv[0].empty()) {
        ui::current().message(notShown("no program to open files is set."));
        return false;
    }
    const std::string viewer = paths::shown(argv[0]);
    const launcher::Started started = launcher::current().start(argv);
    if (!started.ok) {
        ui::current().message(notShown(viewer + " could not be started."));
        return false;
    }
    // An end known while the command still runs is the command's answer;
    // one that comes later (an opener that tries program after program, a
    // viewer that fails once its window is up) comes into whatever the user
    // does by then, so it waits for a moment that is free.
    auto commandRunning = std::make_shared<bool>(true);
    launcher::watchExit(started.pid, [notShown, viewer, commandRunning](std::uint32_t code) {
        const std::string failure = viewerEndFailure(code, viewer);
        if (failure.empty()) return;
        if (*commandRunning)
            ui::current().message(notShown(failure));
        else
            ui::lateNotice(notShown(failure));
    });
    *commandRunning = false;
    // True means only that the viewer started; a later failure is reported but cannot change this
    // result.
    return true;
}

bool startReportViewer(const std::string& commandLine, const paths::Path& report) {
    // The command line is split into a program and its arguments by launcher::commandFor.
    return showReportInViewer(launcher::commandFor(commandLine), report);
}

}  // namespace tarvo
