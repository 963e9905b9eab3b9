/*
 * Converts path names between UTF-8 and code page 1254, builds and splits Paths on '/', finds
 * existing files by case-folded name matching, and supplies the program's folders. Path text is
 * handled one part at a time through eachPart, because a single path may join UTF-8 folders with a
 * raw 1254 name. All folder state lives in one static Folders, shared by every caller. Each folder
 * function returns its override when one is set, or else a default taken from the environment, Qt
 * or the home folder. resetFolders clears every override.
 */
#include "platform/paths/paths.h"

#include <unistd.h>
#include <sys/stat.h>

#include <QDir>
#include <QStandardPaths>
#include <QString>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/text/codec.h"
#include "platform/text/number_entry.h"
#include "platform/text/one_line_entry.h"
#include "platform/text/upper.h"

namespace tarvo::paths {
namespace fs = std::filesystem;
namespace {

// The code points of a name: UTF-8 decoded, or 1254 bytes when the name is
// not UTF-8.
std::u32string codePoints(std::string_view s) {
    // A name that is not valid UTF-8 is read one byte per letter through the 1254 table. Otherwise
    // the lead byte gives the sequence length, and the isUtf8 check keeps every s[i + k] inside
    // the string. For example, C5 9F gives (0x05 << 6) | 0x1F = U+015F.
    std::u32string out;
    if (!isUtf8(s)) {
        for (unsigned char b : s) out.push_back(text::cp1254ToUnicode(b));
        return out;
    }
    std::size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        const int len = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
        for (int k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        out.push_back(cp);
        i += static_cast<std::size_t>(len);
    }
    return out;
}

// One letter folded for the case-insensitive look-up: the code page's
// upper-casing, with İ and I meeting so that i/İ/ı/I all compare equal.
// Letters 1254 lacks compare as they are.
char32_t foldLetter(char32_t cp) {
    // A code point with no 1254 byte comes back with its top bit set. It therefore never equals a
    // folded byte, which is at most 0xFF, and two such letters match only when they are the same
    // code point.
    const unsigned char b = text::unicodeToCp1254(cp, 0);
    if (b == 0 && cp != 0) return cp | 0x80000000u;
    unsigned char u = static_cast<unsigned char>(text::upperAnsi(std::string(1, static_cast<char>(b)))[0]);
    if (u == 0xDD) u = 'I';
    return u;
}

// The lengths are compared in code points first: folding maps one letter to one value, so names of
// different length never match.
bool sameFolded(const std::string& a, const std::string& b) {
    const std::u32string ca = codePoints(a), cb = codePoints(b);
    if (ca.size() != cb.size()) return false;
    for (std::size_t i = 0; i < ca.size(); ++i)
        if (foldLetter(ca[i]) != foldLetter(cb[i])) return false;
    return true;
}

}  // namespace

// Validation is strict. It rejects stray continuation bytes and leads C0, C1 and F5 and above,
// overlong forms (E0 80 80 decodes to 0, below the 0x800 minimum), surrogates and anything past
// U+10FFFF. An empty string counts as UTF-8.
bool isUtf8(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        int len = 0;
        char32_t min = 0;
        if (c < 0x80) len = 1;
        else if (c >= 0xC2 && c < 0xE0) len = 2, min = 0x80;
        else if (c >= 0xE0 && c < 0xF0) len = 3, min = 0x800;
        else if (c >= 0xF0 && c < 0xF5) len = 4, min = 0x10000;
        else return false;
        // A sequence cut off by the end of the string is rejected here, before any byte past the
        // end is read.
        if (i + static_cast<std::size_t>(len) > s.size()) return false;
        char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
        for (int k = 1; k < len; ++k) {
            const auto cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += static_cast<std::size_t>(len);
    }
    return true;
}

std::string fromTable(std::string_view cp1254) { return text::cp1254ToUtf8(cp1254); }

namespace {

// Applies `one` to each part of a path between separators: a path may join
// UTF-8 folders and a raw 1254 name of an earlier build. False when a part
// fails.
template <class Part>
bool eachPart(std::string_view path, std::string& out, Part one) {
    // Both '/' and '\' split parts here, and each separator is copied to `out` as it was typed.
    // For example, "a\b/c" calls `one` on "a", "b" and "c" and keeps both separators. An empty
    // path makes one call with an empty part. On a failure, `out` holds only the parts before it.
    std::size_t start = 0;
    while (true) {
        const std::size_t sep = path.find_first_of("/\\", start);
        const std::string_view part = path.substr(start, sep == std::string_view::npos ? sep : sep - start);
        if (!one(part, out)) return false;
        if (sep == std::string_view::npos) return true;
        out.push_back(path[sep]);
        start = sep + 1;
    }
}

}  // namespace

// A UTF-8 part is turned into 1254 bytes one code point at a time. A part that is not UTF-8 is
// taken to be 1254 bytes already and is copied unchanged. The result is nullopt as soon as one
// letter has no 1254 byte.
std::optional<std::string> toTable(std::string_view path) {
    std::string out;
    const bool ok = eachPart(path, out, [](std::string_view part, std::string& o) {
        if (!isUtf8(part)) {
            o.append(part);
            return true;
        }
        for (char32_t cp : codePoints(part)) {
            const unsigned char b = text::unicodeToCp1254(cp, 0);
            if (b == 0 && cp != 0) return false;
            o.push_back(static_cast<char>(b));
        }
        return true;
    });
    if (!ok) return std::nullopt;
    return out;
}

// The checks run in this order: line break, tab, letters the table cannot keep, then width. Width
// counts 1254 bytes, one per letter, so "şu" (4 UTF-8 bytes) counts 2. A width of 0 or less means
// no limit. Nullopt means the name is accepted.
std::optional<std::string> tableNameRefusal(std::string_view utf8, std::string_view what, int width) {
    const std::string name(what);
    if (text::holdsLineBreak(utf8))
        return "The " + name + " holds a line break: it is one line.\n\nPlease change this " + name + "...";
    if (text::holdsTab(utf8))
        return std::string(text::kMoreThanOneCellText) + "\n\nPlease change this " + name + "...";
    const std::optional<std::string> kept = toTable(utf8);
    if (!kept)
        return "The " + name +
               " holds a letter or sign that the program's tables cannot keep: they keep Turkish and Western "
               "European letters.\n\nPlease change this " +
               name + "...";
    if (width > 0 && static_cast<int>(kept->size()) > width)
        return "The " + name + " is longer than its field, which keeps " + std::to_string(width) +
               " characters.\n\nPlease change this " + name + "...";
    return std::nullopt;
}

// The lambda always returns true, so this never fails. UTF-8 parts become 1254 text and other
// parts are taken as 1254 already.
std::string shown(std::string_view path) {
    std::string out;
    eachPart(path, out, [](std::string_view part, std::string& o) {
        o += isUtf8(part) ? text::utf8ToCp1254(part) : std::string(part);
        return true;
    });
    return out;
}

std::string shown(const Path& path) { return shown(std::string_view(path.native())); }

Path fromTablePath(std::string_view cp1254) { return Path(fromTable(cp1254)); }

// A path with no '/' is returned unchanged, so "." and "" stay as they are. The scan finds any
// "//", "/./", trailing "/." or "/", or leading "./". Only those paths are rebuilt, dropping their
// empty and "." parts: "a//b/./c/" becomes "a/b/c", and "/./" becomes "/". The ".." parts are
// kept.
std::string Path::normalised(std::string path) {
    if (path.find('/') == std::string::npos) return path;
    // Most paths are normal already: those are kept without a copy.
    bool normal = path == "/" || (path.back() != '/' && path.compare(0, 2, "./") != 0);
    for (std::size_t i = path.find('/'); normal && i != std::string::npos; i = path.find('/', i + 1)) {
        const std::string_view after = std::string_view(path).substr(i + 1);
        normal = after.empty() || (after.front() != '/' && after != "." && after.compare(0, 2, "./") != 0);
    }
    if (normal) return path;
    const bool absolute = path.front() == '/';
    std::string out;
    out.reserve(path.size());
    if (absolute) out.push_back('/');
    std::size_t start = 0;
    // The loop runs while start <= size, and sep is capped at size, so the part after the last '/'
    // is handled too.
    while (start <= path.size()) {
        const std::size_t sep = std::min(path.find('/', start), path.size());
        const std::string_view part = std::string_view(path).substr(start, sep - start);
        if (!part.empty() && part != ".") {
            if (!out.empty() && out.back() != '/') out.push_back('/');
            out.append(part);
        }
        start = sep + 1;
    }
    // A relative path of "." parts alone is the current folder, not no path.
    if (out.empty()) out = ".";
    return out;
}

Path Path::operator/(std::string_view utf8Name) const { return join(*this, utf8Name); }

// A name with no folder stands alone. The root "/" already ends in '/' and gets no second one. For
// example, "/a/b.txt" with the name "c" gives "/a/c".
Path Path::withName(std::string_view utf8Name) const {
    // The name is a name, backslashes and all: no separator is read in it.
    const Path folder = parent();
    if (folder.empty()) return Path(utf8Name);
    std::string f = folder.native();
    if (f.back() != '/') f.push_back('/');
    return Path(f + std::string(utf8Name));
}

// The extension starts at the last dot of the name: "a.tar.gz" gives ".gz". A dot at position 0 is
// not an extension, so ".bashrc" has none.
std::string Path::extension() const {
    const std::string n = name();
    const auto dot = n.find_last_of('.');
    return dot == std::string::npos || dot == 0 ? std::string() : n.substr(dot);
}

std::string Path::stem() const {
    const std::string n = name();
    return n.substr(0, n.size() - extension().size());
}

// The new extension is used as given, dot included: "b.txt" with ".csv" gives "b.csv", and with ""
// gives "b".
Path Path::withExtension(std::string_view ext) const {
    const std::string n = name();
    return withName(n.substr(0, n.size() - extension().size()) + std::string(ext));
}

// Only '/' parts a path: a backslash is a letter a Linux file name may
// hold. A path typed with backslashes becomes a Path through
// mapDataRoot(), where it enters.
Path Path::parent() const {
    // "/a" gives "/", "/a/b" gives "/a", and a bare name with no '/' gives an empty Path.
    const auto sep = native_.find_last_of('/');
    if (sep == std::string::npos) return Path();
    return Path(sep == 0 ? native_.substr(0, 1) : native_.substr(0, sep));
}

std::string Path::name() const {
    const auto sep = native_.find_last_of('/');
    return sep == std::string::npos ? native_ : native_.substr(sep + 1);
}

// This is the reverse of shown(): parts that are not UTF-8 are read as 1254 and returned as UTF-8,
// and UTF-8 parts are copied.
std::string decodedName(std::string_view onDisk) {
    std::string out;
    eachPart(onDisk, out, [](std::string_view part, std::string& o) {
        o += isUtf8(part) ? std::string(part) : text::cp1254ToUtf8(part);
        return true;
    });
    return out;
}

// i follows the byte offset of the current code point, so that letters 1254 lacks are copied from
// the source unchanged. Every other letter is upper-cased the Turkish way in 1254 and turned back
// into UTF-8.
std::string upperTurkishName(std::string_view utf8) {
    const std::string source = decodedName(utf8);
    std::string out;
    std::size_t i = 0;
    for (char32_t cp : codePoints(source)) {
        const auto c = static_cast<unsigned char>(source[i]);
        const std::size_t len = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        const unsigned char b = text::unicodeToCp1254(cp, 0);
        if (b == 0 && cp != 0)
            out.append(source, i, len);
        else
            out += text::cp1254ToUtf8(text::upperTurkish(std::string(1, static_cast<char>(b))));
        i += len;
    }
    return out;
}

// Leading '/' characters are stripped from the name, so join("/a", "/b") gives "/a/b" and never
// replaces the folder. A name made only of slashes gives the folder itself. An empty folder gives
// the name exactly as passed, even when it is absolute.
Path join(const Path& folder, std::string_view name) {
    if (folder.empty()) return Path(name);
    std::string n(name);
    while (!n.empty() && n.front() == '/') n.erase(n.begin());
    if (n.empty()) return folder;
    std::string f = folder.native();
    if (f.back() != '/') f.push_back('/');
    return Path(f + n);
}

// A path that exists, or an empty path, is returned as it is. Otherwise each missing part is
// looked up in its parent folder, comparing with sameFolded, and the first entry the directory
// listing yields that matches is taken. If any part has no match, the unchanged path is returned.
Path resolve(const Path& path) {
    const std::string& p = path.native();
    std::error_code ec;
    if (p.empty() || fs::exists(p, ec)) return path;
    const char sep = '/';
    std::vector<std::string> parts;
    std::string cur;
    for (char c : p) {
        if (c == sep) {
            parts.push_back(cur);
            cur.clear();
        } else {
            cur.push_back(c);
        }
    }
    parts.push_back(cur);
    // An empty first part means the path began with '/', so the walk starts from the root. A
    // relative path starts from its first part as given.
    std::string built = parts.front().empty() ? std::string(1, sep) : parts.front();
    for (std::size_t i = 1; i < parts.size(); ++i) {
        const std::string& part = parts[i];
        if (part.empty()) continue;
        const std::string base = built;
        std::string candidate = base.back() == sep ? base + part : base + sep + part;
        if (!fs::exists(candidate, ec)) {
            bool matched = false;
            // A folder that cannot be listed sets ec and yields no entries, so the lookup ends as
            // "no match" rather than throwing.
            for (const auto& entry : fs::directory_iterator(base, ec)) {
                const std::string name = entry.path().filename().string();
                if (sameFolded(name, part)) {
                    candidate = base.back() == sep ? base + name : base + sep + name;
                    matched = true;
                    break;
                }
            }
            if (!matched) return Path(p);
        }
        built = candidate;
    }
    return Path(built);
}


// ---------------------------------------------------------------------------
// Folders

namespace {

// This is a function-local static: one Folders is shared by every accessor, and resetFolders()
// replaces it with a default-constructed one.
Folders& folderState() {
    static Folders f;
    return f;
}

// The folders below come from the system and the environment: Linux
// paths, whose trailing separators the Path itself takes off.
Path qtLocation(QStandardPaths::StandardLocation loc) {
    return Path(QStandardPaths::writableLocation(loc).toStdString());
}

Path homeFolder() {
    // An empty HOME counts as unset, and Qt's home path is used instead.
    if (const char* h = std::getenv("HOME"); h && *h) return Path(h);
    return Path(QDir::homePath().toStdString());
}

Path envFolder(const char* name) {
    const char* v = std::getenv(name);
    // Only an absolute value is taken. An unset, empty or relative variable gives an empty Path,
    // so the caller's default applies.
    if (v && *v == '/') return Path(v);
    return {};
}

Path orDefault(const Path& overridden, const Path& fallback) { return overridden.empty() ? fallback : overridden; }

// Lower-cased ASCII copy for comparing the Windows data root.
std::string lowerAscii(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    return s;
}

// True when `typed` is written the Windows way: a drive ("C:\", "d:/")
// or a leading backslash ("\\server\share", "\Veri").
bool windowsForm(std::string_view typed) {
    if (!typed.empty() && typed.front() == '\\') return true;
    // A drive letter needs a separator after its colon: "C:x" and "C:" are not Windows form.
    if (typed.size() < 3 || typed[1] != ':' || (typed[2] != '\\' && typed[2] != '/')) return false;
    const char d = typed[0];
    return (d >= 'A' && d <= 'Z') || (d >= 'a' && d <= 'z');
}

// A Windows path's backslashes as the separators they are there.
Path withSlashes(std::string_view typed) {
    std::string out(typed);
    for (char& c : out)
        if (c == '\\') c = '/';
    return Path(std::move(out));
}

}  // namespace

Folders& folders() { return folderState(); }

void resetFolders() { folderState() = Folders{}; }

// GCPROGDRIVE is everything up to and including the first colon ("C:" for "C:/x"), or empty when
// there is none. The system data folder is built from documentsFolder(), so a documents override
// must be set before this call to have any effect here.
void setProgramFolders(const Path& programFolder) {
    Folders& f = folderState();
    f.GCPROGDIR = programFolder;
    const auto colon = programFolder.native().find(':');
    f.GCPROGDRIVE = colon == std::string::npos ? std::string() : programFolder.native().substr(0, colon + 1);
    f.GCSYSDATADIR = join(documentsFolder(), "TARVO_Lun27E SysData");
    f.GCDATADIR = join(f.GCSYSDATADIR, "Data");
}

Path dataRoot() { return orDefault(folderState().dataRoot, join(homeFolder(), "TARVO_LData")); }

Path setupFolder() { return orDefault(folderState().setupFolder, join(homeFolder(), "KRV-Setup")); }

// Text not in Windows form becomes a Path unchanged. A Windows path that starts with the Windows
// data root, in any letter case, with a '/' or the end of the text right after it, is moved under
// dataRoot(). For example, "C:\TARVO_LData\Firma" becomes dataRoot()/Firma, while
// "C:\TARVO_LDataX" is only given slashes.
Path mapDataRoot(std::string_view typed) {
    if (!windowsForm(typed)) return Path(typed);
    // The Windows data root, whichever way its separators lean.
    const Path given = withSlashes(typed);
    const std::string& text = given.native();
    static const std::string windowsRoot = "c:/tarvo_ldata";
    if (lowerAscii(text.substr(0, windowsRoot.size())) == windowsRoot &&
        (text.size() == windowsRoot.size() || text[windowsRoot.size()] == '/'))
        return join(dataRoot(), text.substr(windowsRoot.size()));
    return given;
}

Path documentsFolder() {
    Path def = qtLocation(QStandardPaths::DocumentsLocation);
    if (def.empty()) def = join(homeFolder(), "Documents");
    return orDefault(folderState().documents, def);
}

Path configFolder() {
    Path base = envFolder("XDG_CONFIG_HOME");
    if (base.empty()) base = join(homeFolder(), ".config");
    return orDefault(folderState().config, join(base, "tarvo"));
}

Path lockFolder() {
    if (!folderState().lockFolder.empty()) return folderState().lockFolder;
    // HOME alone names the place: a start with another runtime or
    // configuration folder in its environment still meets the lock of a
    // program already running on the same home.
    const Path own = join(homeFolder(), ".config/tarvo");
    std::error_code ec;
    // create_directories returns true only when it created a folder, so only a new folder is set
    // to 0700 and an existing one keeps its mode. A failure is ignored and the path is returned
    // anyway.
    if (fs::create_directories(own.fs(), ec)) ::chmod(own.c_str(), 0700);
    return own;
}

Path tempFolder() {
    return orDefault(folderState().temp, Path(QDir::tempPath().toStdString()));
}

Path localDataFolder() {
    Path base = envFolder("XDG_DATA_HOME");
    if (base.empty()) base = join(homeFolder(), ".local/share");
    return orDefault(folderState().localData, base);
}

Path commonDataFolder() {
    return orDefault(folderState().commonData, Path("/usr/local/share"));
}

Path commonDocumentsFolder() {
    // Linux has no documents folder shared by all users: empty unless set.
    return folderState().commonDocuments;
}

Path desktopFolder() {
    Path def = qtLocation(QStandardPaths::DesktopLocation);
    if (def.empty()) def = join(homeFolder(), "Desktop");
    return orDefault(folderState().desktop, def);
}

// mkdtemp rewrites the trailing XXXXXX inside the buffer, so the pattern is copied into writable,
// NUL-terminated storage. The folder is created with mode 0700, and an empty Path means it could
// not be made.
Path makeTempFolder(std::string_view prefix) {
    const Path pattern = join(tempFolder(), std::string(prefix) + "XXXXXX");
    std::vector<char> buf(pattern.native().begin(), pattern.native().end());
    buf.push_back('\0');
    if (!::mkdtemp(buf.data())) return {};
    return Path(buf.data());
}

}  // namespace tarvo::paths
