#pragma once
// Paths: native separators, case-insensitive look-up of existing files, and
// the program's folders.
#include <functional>
#include <compare>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvo::paths {

// ---------------------------------------------------------------------------
// A file-system path.
//
// Paths are UTF-8, as the file system, Qt, the command line and HOME give
// them; messages, captions and tables are 1254 text in std::string. A Path
// has no conversion to std::string and no `+` with one, so gluing a path
// into a message does not compile: the message takes shown(path), which
// gives the user's letters in 1254. The bytes for a system call are
// native().
class Path {
public:
    Path() = default;
    // A path as the system names it (UTF-8). A name kept in a table (1254)
    // becomes one through fromTablePath(), a path typed the Windows way
    // through mapDataRoot().
    //
    // One file has one Path: repeated separators become one, "." parts go,
    // and so does a trailing separator (the root stays "/"), so that
    // "/a//b/" and "/a/./b" equal "/a/b". ".." stays: taking it away by
    // hand would be wrong where the part before it is a link. Only '/'
    // parts a path; '\' is a letter a Linux file name may hold.
    explicit Path(std::string utf8) : native_(normalised(std::move(utf8))) {}
    explicit Path(std::string_view utf8) : Path(std::string(utf8)) {}
    explicit Path(const char* utf8) : Path(std::string(utf8 ? utf8 : "")) {}
    explicit Path(const std::filesystem::path& p) : Path(p.string()) {}

    // The bytes the file system takes.
    const std::string& native() const { return native_; }
    const char* c_str() const { return native_.c_str(); }
    std::filesystem::path fs() const { return std::filesystem::path(native_); }
    bool empty() const { return native_.empty(); }
    // True when the path is empty or holds only blanks, as an unset field
    // or setting gives it.
    bool isBlank() const { return native_.find_first_not_of(' ') == std::string::npos; }

    // The folder joined with a name or relative path below it (join()).
    Path operator/(std::string_view utf8Name) const;
    // The folder part (without the last separator); empty without one.
    Path parent() const;
    // The text after the last separator (UTF-8).
    std::string name() const;
    // The same path with `utf8` put after its last letter ("X.DBF" gives
    // "X.DBF.tmp"), as a temporary or companion file beside it is named.
    Path withSuffix(std::string_view utf8) const { return Path(native_ + std::string(utf8)); }
    // The same folder with another last part.
    Path withName(std::string_view utf8Name) const;
    // The last part's extension from its last '.' on (".DBF"); empty without
    // one (a name that starts with its only '.' has none).
    std::string extension() const;
    // The last part without its extension.
    std::string stem() const;
    // The path with its extension replaced (`ext` with its dot, or empty:
    // "/d/X.DBF" then gives "/d/X").
    Path withExtension(std::string_view ext) const;
    bool isAbsolute() const { return !native_.empty() && native_.front() == '/'; }

    friend bool operator==(const Path&, const Path&) = default;
    friend std::strong_ordering operator<=>(const Path&, const Path&) = default;

private:
    static std::string normalised(std::string path);

    std::string native_;
};

// ---------------------------------------------------------------------------
// Names at the file-system boundary.
//
// Every path the program carries is UTF-8, as the file system, Qt, the
// command line and HOME give it; tables and the model keep names in 1254.
// These functions are the only crossing between the two.

// True when `text` is valid UTF-8.
bool isUtf8(std::string_view text);
// A name or path kept in a table or the model (1254) as the file system
// names it.
std::string fromTable(std::string_view cp1254);
// A name or path from the system as a table keeps it; nullopt when it holds
// a letter 1254 has no byte for. A name that is not UTF-8 (written raw in
// 1254 by an earlier build) is already 1254 and comes back as it is.
std::optional<std::string> toTable(std::string_view path);
// The one rule for a name typed or chosen where a table must keep it (a
// problem file's name, a formula code, a grid cell): nothing when a table
// can keep every letter of `utf8`, else the refusal to show, naming what was
// typed (`what`: "file name", "code", ...). Such a name is refused whole,
// never kept with '?' for a letter: the stored name would match nothing.
// A name is one line and one cell: a text holding a line break is refused
// too, and one holding a tab (cells pasted side by side) in the number
// cells' words (text::kMoreThanOneCellText). A field drops the one line end
// that ends a pasted cell before it asks (text::withoutLineEnd), so what it
// asks about is what it stores. Given the `width` of the field that keeps
// it (in characters, as the table keeps one byte each), a longer name is
// refused too, naming the width: cut to it, the name kept would be another
// one than the user typed or pasted.
std::optional<std::string> tableNameRefusal(std::string_view utf8, std::string_view what, int width = 0);
// A path inside a message, caption or status line (1254 text): the user's
// letters, and '?' for a letter 1254 lacks (as every text from Qt is
// taken). The one way a path enters a 1254 text.
std::string shown(const Path& path);
// The same for a UTF-8 name or path held as text (a file name taken from a
// path, an entry of a listing).
std::string shown(std::string_view utf8);
// A path named in a table (1254) as the file system names it.
Path fromTablePath(std::string_view cp1254);
// A name read from the disk, decoded: UTF-8 stays, a raw 1254 name of an
// earlier build is decoded.
std::string decodedName(std::string_view onDisk);
// Turkish upper-casing of a UTF-8 name: i gives İ, ı gives I, the small
// Turkish letters their capitals; letters 1254 lacks stay as they are.
std::string upperTurkishName(std::string_view utf8);
// Joins a folder and a name or relative path (UTF-8, '/' between its
// folders) with one separator.
Path join(const Path& folder, std::string_view name);

// The existing file or folder that `path` names, matching each component
// case-insensitively on the decoded names (ASCII and the Turkish letters,
// i/İ/ı/I meeting) where the exact name does not exist. A raw 1254 name of
// an earlier build is found under its decoded name and given as it is on
// the disk: a look-up renames nothing (files::adoptLegacyName does, for
// the program's own files). Returns `path` (native) unchanged when nothing
// matches.
Path resolve(const Path& path);

// ---------------------------------------------------------------------------
// The program's folders.
//
// Every folder below has a Linux default and may be overridden through
// folders() (tests point them at temporary folders; resetFolders() puts the
// defaults back). Folders are given without a trailing separator.

struct Folders {
    // Program-wide values set at start-up.
    Path GCPROGDIR;     // install folder (registry value VQpath)
    std::string GCPROGDRIVE;   // its text up to and including the first ':' (empty on Linux)
    Path GCSYSDATADIR;  // reference-database folder
    Path GCDATADIR;     // its "Data" folder of problem files

    // Overrides of the platform folders; empty means the default.
    Path dataRoot;   // stands for "C:\TARVO_LData" (default ~/TARVO_LData)
    Path setupFolder; // stands for "C:\KRV-Setup" (default ~/KRV-Setup)
    Path documents;  // the user's documents folder
    Path config;     // per-user configuration folder of the program
    Path lockFolder; // folder of the instance lock
    Path temp;       // temporary files
    Path localData;  // per-user application data
    Path commonData; // application data shared by all users
    Path commonDocuments;
    Path desktop;
};

// The one program-wide set of folder values.
Folders& folders();
// Back to the defaults (empty program folders, no overrides).
void resetFolders();

// The registry key and value that hold the program folder.
inline constexpr const char* kSettingsKey = "Software\\Pelvar_Int\\VQ7ESetings";
inline constexpr const char* kProgramFolderValue = "VQpath";

// Sets GCPROGDIR and the folders derived from it: GCPROGDRIVE, GCSYSDATADIR
// (documents folder + "TARVO_Lun27E SysData") and GCDATADIR (+ "Data").
// Creates nothing.
void setProgramFolders(const Path& programFolder);

// The data root that stands for "C:\TARVO_LData".
Path dataRoot();
// The one way a path typed or kept the Windows way enters: a field, the
// settings, the registry and old problem files may hold one. A path under
// the Windows data root ("C:\TARVO_LData\RMD_Yed") maps onto dataRoot(); any
// other path written the Windows way (a drive, "D:\x", or a leading '\')
// takes '/' for each '\'. A path written the Linux way (from '/', or a
// relative name) is taken as it is: there '\' is a letter of a name.
Path mapDataRoot(std::string_view typed);

// The local setup folder that stands for "C:\KRV-Setup": where both update
// roads put the setup files they fetch. Not created here.
Path setupFolder();

Path documentsFolder();
Path configFolder();
// The folder of the instance lock: the home's own configuration folder
// (~/.config/tarvo), one place for a home whatever XDG_RUNTIME_DIR or
// XDG_CONFIG_HOME say, since the data root the lock guards belongs to the
// home too. Made (private) when missing.
Path lockFolder();
Path tempFolder();
Path localDataFolder();
Path commonDataFolder();
Path commonDocumentsFolder();
Path desktopFolder();

// Creates a new, empty, private folder inside tempFolder() whose name starts
// with `prefix`; empty on failure.
Path makeTempFolder(std::string_view prefix);

}  // namespace tarvo::paths

template <>
struct std::hash<tarvo::paths::Path> {
    std::size_t operator()(const tarvo::paths::Path& p) const noexcept { return std::hash<std::string>()(p.native()); }
};
