#include "foundation/replace_journal.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <system_error>

#include "foundation/files.h"
#include "foundation/table_set.h"
#include "platform/dbf/file_io.h"
#include "platform/paths/paths.h"

namespace tarvo {
namespace fs = std::filesystem;
namespace {

constexpr const char* kHeader = "tarvo table set replace";
constexpr const char* kJournalPrefix = "replace-";
constexpr const char* kJournalSuffix = ".journal";
constexpr const char* kRollbackPrefix = "rollback-";

std::atomic<unsigned> g_journals{0};

const char* phaseName(ReplaceJournal::Phase p) {
    switch (p) {
        case ReplaceJournal::Phase::Replacing: return "replacing";
        case ReplaceJournal::Phase::RollingBack: return "rollingback";
        default: return "cleanup";
    }
}

bool exists(const paths::Path& path) {
    std::error_code ec;
    return !path.empty() && fs::exists(path.fs(), ec);
}

// The pid of "<marker><pid>_<n>" inside `name`; with `atEnd` the number must
// end the name (".sav" names have no extension after it).
std::optional<long> pidAfter(const std::string& name, const std::string& marker, bool atEnd) {
    const auto at = name.find(marker);
    if (at == std::string::npos) return std::nullopt;
    std::size_t i = at + marker.size();
    const std::size_t pidStart = i;
    while (i < name.size() && std::isdigit(static_cast<unsigned char>(name[i]))) ++i;
    if (i == pidStart || i - pidStart > 9 || i >= name.size() || name[i] != '_') return std::nullopt;
    const std::size_t nStart = ++i;
    while (i < name.size() && std::isdigit(static_cast<unsigned char>(name[i]))) ++i;
    if (i == nStart) return std::nullopt;
    if (atEnd ? i != name.size() : (i >= name.size() || name[i] != '.')) return std::nullopt;
    return std::stol(name.substr(pidStart, nStart - 1 - pidStart));
}

bool removeFile(const paths::Path& path) {
    std::error_code ec;
    fs::remove(path.fs(), ec);
    return !ec;
}

bool allDigits(const std::string& s) {
    if (s.empty()) return false;
    for (char c : s)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

// "<prefix><pid>_<n><suffix>" exactly: the pid, or nothing.
std::optional<long> pidOfExactName(const std::string& name, const std::string& prefix, const std::string& suffix) {
    if (name.size() <= prefix.size() + suffix.size() || name.compare(0, prefix.size(), prefix) != 0 ||
        name.compare(name.size() - suffix.size(), std::string::npos, suffix) != 0)
        return std::nullopt;
    const std::string middle = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
    const auto bar = middle.find('_');
    if (bar == std::string::npos || !allDigits(middle.substr(0, bar)) || !allDigits(middle.substr(bar + 1)) ||
        bar > 9)
        return std::nullopt;
    return std::stol(middle.substr(0, bar));
}

std::string upperAscii(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// An absolute path without "." or ".." steps: a path a replace wrote.
bool plainAbsolute(const paths::Path& path) {
    const fs::path p = path.fs();
    if (path.empty() || !p.is_absolute() || path.native().find('\0') != std::string::npos) return false;
    for (const auto& part : p.relative_path())
        if (part == "." || part == "..") return false;
    return p.has_filename();
}

bool sameFolder(const paths::Path& a, const paths::Path& b) {
    return paths::isInside(a, b) && paths::isInside(b, a);
}

std::string readText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

std::string journalText(const ReplaceJournal& j) {
    std::string out = std::string(kHeader) + "\n";
    out += "pid\t" + std::to_string(j.pid) + "\n";
    out += std::string("phase\t") + phaseName(j.phase) + "\n";
    // The journal is read back by this program only: paths are kept as the
    // file system names them.
    out += "folder\t" + j.folder.native() + "\n";
    out += std::string("private\t") + (j.privateFolder ? "1" : "0") + "\n";
    for (const auto& t : j.tables)
        out += "table\t" + t.live.native() + "\t" + t.staged.native() + "\t" + t.copy.native() + "\n";
    out += "end\n";
    return out;
}

bool parseJournal(const std::string& text, ReplaceJournal& j) {
    std::istringstream in(text);
    std::string line;
    if (!std::getline(in, line) || line != kHeader) return false;
    j = ReplaceJournal{};
    bool ended = false;
    while (std::getline(in, line)) {
        std::vector<std::string> f;
        std::size_t start = 0;
        for (std::size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
            f.push_back(line.substr(start, tab - start));
        f.push_back(line.substr(start));
        if (f[0] == "end") {
            ended = true;
        } else if (f[0] == "pid" && f.size() == 2) {
            j.pid = std::atol(f[1].c_str());
        } else if (f[0] == "phase" && f.size() == 2) {
            j.phase = f[1] == "replacing"     ? ReplaceJournal::Phase::Replacing
                      : f[1] == "rollingback" ? ReplaceJournal::Phase::RollingBack
                                              : ReplaceJournal::Phase::Cleanup;
        } else if (f[0] == "folder" && f.size() == 2) {
            j.folder = paths::Path(f[1]);
        } else if (f[0] == "private" && f.size() == 2) {
            j.privateFolder = f[1] == "1";
        } else if (f[0] == "table" && f.size() == 4) {
            j.tables.push_back({paths::Path(f[1]), paths::Path(f[2]), paths::Path(f[3])});
        } else {
            return false;
        }
    }
    // A journal is written whole or not at all; one without its end mark
    // is not trusted.
    return ended;
}

paths::Path newJournalPath() {
    const paths::Path root = paths::dataRoot();
    if (root.empty()) return {};
    return paths::join(root, kJournalPrefix + std::to_string(::getpid()) + "_" +
                                 std::to_string(g_journals.fetch_add(1)) + kJournalSuffix);
}

bool JournalHold::write(const ReplaceJournal& journal) {
    if (path_.empty()) return false;
    paths::Path tmp;
    const int fd = dbf::io::makeTempBeside(path_, &tmp);
    if (fd < 0) return false;
    const std::string text = journalText(journal);
    // The new journal holds the lock before it takes the name; the one it
    // replaces lets go after.
    if (!dbf::io::writeAt(fd, text.data(), text.size(), 0)) {
        ::unlink(tmp.c_str());
        ::close(fd);
        return false;
    }
    if (!dbf::io::replaceWith(fd, tmp, path_, nullptr)) {
        ::close(fd);
        return false;
    }
    release();
    fd_ = fd;
    return true;
}

bool JournalHold::remove() {
    const bool removed = removeFile(path_);
    release();
    return removed;
}

bool JournalHold::adopt() {
    release();
    const int fd = ::open(path_.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) return false;  // cannot tell: left alone
    if (!dbf::io::holdWriterLock(fd)) {
        ::close(fd);
        return false;
    }
    fd_ = fd;
    return true;
}

void JournalHold::release() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

bool finishReplace(JournalHold& held, const ReplaceJournal& given, FileSteps& steps) {
    ReplaceJournal j = given;
    if (j.phase == ReplaceJournal::Phase::Replacing) {
        // Finish: the staged tables still there go in place; a staged
        // table already gone was renamed.
        bool done = true;
        for (const auto& t : j.tables)
            if (exists(t.staged) && !steps.renameTable(t.staged, t.live)) done = false;
        j.phase = done ? ReplaceJournal::Phase::Cleanup : ReplaceJournal::Phase::RollingBack;
        if (!held.write(j)) return false;
    }
    if (j.phase == ReplaceJournal::Phase::RollingBack) {
        for (const auto& t : j.tables) {
            const bool back = t.copy.empty() ? steps.removeTable(t.live) : steps.copyTable(t.copy, t.live);
            if (!back) return false;  // the copies stay for the next try
        }
        j.phase = ReplaceJournal::Phase::Cleanup;
        if (!held.write(j)) return false;
    }
    bool clean = true;
    for (const auto& t : j.tables) {
        if (!steps.removeTable(t.staged)) clean = false;
        if (!t.copy.empty() && !steps.removeTable(t.copy)) clean = false;
    }
    if (clean && j.privateFolder && !j.folder.empty() && !steps.removeFolder(j.folder)) clean = false;
    return clean && held.remove();
}

std::optional<std::string> journalRefusal(const paths::Path& journalFile, const ReplaceJournal& j,
                                          const std::vector<paths::Path>& programFolders) {
    const paths::Path root = paths::dataRoot();
    const std::string pid = std::to_string(j.pid);
    const auto journalPid = pidOfExactName(journalFile.fs().filename().string(), kJournalPrefix, kJournalSuffix);
    if (!journalPid || *journalPid != j.pid) return std::string("Its name is not one this program gives its journals.");
    auto outside = [](const std::string& what, const paths::Path& path) {
        return "It names " + what + " that this program does not write:\r\n" + paths::shown(path);
    };
    std::vector<paths::Path> folders;
    for (const paths::Path& f : programFolders)
        if (!f.empty()) folders.push_back(f);
    if (!root.empty()) folders.push_back(root);
    auto programFolder = [&](const paths::Path& dir) {
        for (const paths::Path& f : folders)
            if (sameFolder(dir, f)) return true;
        return false;
    };

    // The roll-back folder: a private one is "rollback-<pid>_<n>" in the
    // data root; one the caller named lies inside the program's folders but
    // is none of them (its copies would stand where the tables stand).
    if (!plainAbsolute(j.folder)) return outside("a roll-back folder", j.folder);
    const std::string folderName = j.folder.fs().filename().string();
    if (j.privateFolder) {
        const auto folderPid = pidOfExactName(folderName, kRollbackPrefix, "");
        if (!folderPid || *folderPid != j.pid || !sameFolder(paths::Path(j.folder.fs().parent_path()), root))
            return outside("a roll-back folder", j.folder);
    } else {
        bool inside = false;
        for (const paths::Path& f : folders) inside = inside || paths::isInside(j.folder, f);
        if (!inside || programFolder(j.folder)) return outside("a roll-back folder", j.folder);
    }
    for (const auto& t : j.tables) {
        // The live table: a table file directly in one of the program's folders.
        const fs::path live = t.live.fs();
        if (!plainAbsolute(t.live) || upperAscii(live.extension().string()) != ".DBF" ||
            !programFolder(paths::Path(live.parent_path())))
            return outside("a table", t.live);
        // The staged table: beside it, named after it with the writer's number.
        const fs::path staged = t.staged.fs();
        const std::string stem = live.stem().string() + ".~stg" + pid + "_";
        const std::string name = staged.filename().string();
        if (!plainAbsolute(t.staged) || staged.parent_path() != live.parent_path() ||
            name.size() <= stem.size() + live.extension().string().size() || name.compare(0, stem.size(), stem) != 0 ||
            !allDigits(name.substr(stem.size(), name.size() - stem.size() - live.extension().string().size())) ||
            staged.extension() != live.extension())
            return outside("a new table", t.staged);
        // The roll-back copy: the table's own name in the roll-back folder.
        if (!t.copy.empty() && (!plainAbsolute(t.copy) || t.copy.fs().parent_path() != j.folder.fs() ||
                                t.copy.fs().filename() != live.filename()))
            return outside("a roll-back copy", t.copy);
    }
    return std::nullopt;
}

RecoveryReport finishInterruptedReplaces(const std::vector<paths::Path>& tableFolders,
                                         const std::vector<paths::Path>& otherFolders) {
    RecoveryReport report;
    const paths::Path root = paths::dataRoot();
    std::error_code ec;
    std::vector<paths::Path> namedFolders;  // roll-back folders of journals still there
    std::vector<paths::Path> namedFiles;
    auto protect = [&](const ReplaceJournal& j) {
        namedFolders.push_back(j.folder);
        for (const auto& t : j.tables) namedFiles.push_back(t.staged);
    };
    if (!root.empty() && fs::is_directory(root.fs(), ec)) {
        // The roll-back folders are listed before the journals are read: a
        // replace writes its journal before it makes its folder and removes
        // the folder before the journal, so a folder listed here whose
        // journal is not found after it has no writer left.
        std::vector<fs::path> rollbackFolders;
        std::vector<fs::path> journals;
        for (const auto& e : fs::directory_iterator(root.fs(), ec)) {
            const std::string name = e.path().filename().string();
            std::error_code kind;
            if (pidOfExactName(name, kRollbackPrefix, "") && e.is_directory(kind) && !e.is_symlink(kind))
                rollbackFolders.push_back(e.path());
        }
        for (const auto& e : fs::directory_iterator(root.fs(), ec)) {
            const std::string name = e.path().filename().string();
            if (name.size() > std::string(kJournalSuffix).size() && name.rfind(kJournalPrefix, 0) == 0 &&
                name.compare(name.size() - std::string(kJournalSuffix).size(), std::string::npos, kJournalSuffix) == 0)
                journals.push_back(e.path());
        }
        for (const fs::path& p : journals) {
            std::error_code kind;
            if (fs::is_symlink(fs::symlink_status(p, kind)) || !fs::is_regular_file(fs::symlink_status(p, kind))) {
                report.setAside.push_back({paths::Path(p), "It is not a plain file."});
                continue;
            }
            JournalHold held{paths::Path(p)};
            const bool gone = held.adopt();
            ReplaceJournal j;
            const bool read = parseJournal(readText(p), j);
            if (!gone) {
                // Its writer still holds it (or it cannot be opened to
                // tell): what it names is not touched.
                if (read) protect(j);
                continue;
            }
            if (!read) {
                // Journals are only written whole: this one is not ours.
                report.setAside.push_back({paths::Path(p), "It cannot be read as a journal of this program."});
                continue;
            }
            if (const auto refused = journalRefusal(paths::Path(p), j, tableFolders)) {
                report.setAside.push_back({paths::Path(p), *refused});
                protect(j);
                continue;
            }
            if (finishReplace(held, j, realFileSteps())) {
                ++report.finished;
            } else {
                report.kept.push_back(j.folder);
                protect(j);
            }
        }
        const long self = static_cast<long>(::getpid());
        for (const fs::path& folder : rollbackFolders) {
            if (pidOfExactName(folder.filename().string(), kRollbackPrefix, "") == self) continue;
            bool named = false;
            for (const auto& f : namedFolders) named = named || fs::equivalent(f.fs(), folder, ec);
            if (!named) fs::remove_all(folder, ec);
        }
    }
    // Staged and saved tables whose writer is gone, and temporary files
    // whose writer no longer holds them.
    std::vector<paths::Path> swept = tableFolders;
    swept.push_back(root);
    for (const paths::Path& f : otherFolders) swept.push_back(f);
    for (std::size_t i = 0; i < swept.size(); ++i) {
        const paths::Path& folder = swept[i];
        bool again = folder.empty() || !fs::is_directory(folder.fs(), ec);
        for (std::size_t k = 0; k < i && !again; ++k) again = !swept[k].empty() && sameFolder(swept[k], folder);
        if (again) continue;
        const bool tables = i < tableFolders.size();
        for (const auto& e : fs::directory_iterator(folder.fs(), ec)) {
            std::error_code kind;
            if (!e.is_regular_file(kind) || e.is_symlink(kind)) continue;
            const std::string name = e.path().filename().string();
            if (dbf::io::isMarkedTempName(name)) {
                dbf::io::removeIfWriterGone(paths::Path(e.path()));
                continue;
            }
            if (!tables) continue;
            // A rewrite holds its new table under the writer lock until the
            // rename.
            if (pidAfter(name, ".sav", true)) {
                dbf::io::removeIfWriterGone(paths::Path(e.path()));
                continue;
            }
            // A staged table is its journal's: one that no journal names,
            // of a process that is gone, was left by a replace from before
            // journals.
            const std::optional<long> pid = pidAfter(name, ".~stg", false);
            if (!pid || processRuns(*pid)) continue;
            bool named = false;
            for (const auto& f : namedFiles) named = named || f == paths::Path(e.path());
            if (!named) removeFile(paths::Path(e.path()));
        }
    }
    return report;
}

std::string privateRollbackName(unsigned n) {
    return kRollbackPrefix + std::to_string(::getpid()) + "_" + std::to_string(n);
}

}  // namespace tarvo
