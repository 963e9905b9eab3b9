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
#include "platform/files/atomic_write.h"
#include "platform/files/file_io.h"
#include "platform/files/owned_files.h"
#include "platform/files/resolve.h"
#include "platform/paths/paths.h"

namespace tarvo {
namespace fs = std::filesystem;
namespace {

constexpr const char* kHeader = "tarvo table set replace";
constexpr const char* kJournalPrefix = "replace-";
constexpr const char* kJournalSuffix = ".journal";
constexpr const char* kRollbackPrefix = owned::kRollbackPrefix;
// The largest process number the system gives.
constexpr std::uint64_t kMaxPid = 4194304;

// The tables a replace of this program writes, each in the reference folder:
// the reference tables and the animal-type tables. A journal naming any
// other file is not acted on.
constexpr const char* kReplacedTables[] = {"KRVREFMAT.DBF",   "KRVBMDESC.DBF",   "KRVHTBMSPEC.DBF",
                                           "KRVHATUKOD.DBF",  "GBMFORMULAS.DBF", "INGFORMULAS.DBF"};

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

bool removeFile(const paths::Path& path) {
    std::error_code ec;
    fs::remove(path.fs(), ec);
    return !ec;
}

// "<prefix><pid>_<n><suffix>" exactly: the pid, or nothing.
std::optional<long> pidOfExactName(const std::string& name, const std::string& prefix, const std::string& suffix) {
    if (name.size() <= prefix.size() + suffix.size() || name.compare(0, prefix.size(), prefix) != 0 ||
        name.compare(name.size() - suffix.size(), std::string::npos, suffix) != 0)
        return std::nullopt;
    const std::string middle = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
    const auto bar = middle.find('_');
    if (bar == std::string::npos) return std::nullopt;
    // Numbers in names are read with a bound: a name of the right shape
    // with a number too large for a process is simply not ours.
    const auto pid = owned::boundedNumber(std::string_view(middle).substr(0, bar), kMaxPid);
    if (!pid || !owned::boundedNumber(std::string_view(middle).substr(bar + 1), 0xFFFFFFFFull)) return std::nullopt;
    return static_cast<long>(*pid);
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
    return files::isInside(a, b) && files::isInside(b, a);
}

// Whether `path` is named "STEM.~stg<pid>_<n>.EXT" after `model`: the name
// the writer `pid` makes a staged table or a roll-back copy under.
bool stagedShape(const paths::Path& path, const fs::path& model, const std::string& pid) {
    const std::string stem = model.stem().string() + owned::kStagedTag + pid + "_";
    const std::string ext = model.extension().string();
    const std::string name = path.fs().filename().string();
    return name.size() > stem.size() + ext.size() && name.compare(0, stem.size(), stem) == 0 &&
           name.compare(name.size() - ext.size(), std::string::npos, ext) == 0 &&
           owned::boundedNumber(name.substr(stem.size(), name.size() - stem.size() - ext.size()), 0xFFFFFFFFull);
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
            const auto pid = owned::boundedNumber(f[1], kMaxPid);
            if (!pid) return false;
            j.pid = static_cast<long>(*pid);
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
    // The journal's name is the program's own: a link planted under it is
    // replaced, never written through.
    files::StagedFile staged(path_, files::Leaf::AsNamed);
    if (!staged.ok()) return false;
    const std::string text = journalText(journal);
    // The new journal holds the lock before it takes the name; the one it
    // replaces lets go after.
    if (!files::writeAt(staged.fd(), text.data(), text.size(), 0) || !staged.commit()) return false;
    release();
    fd_ = staged.release();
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
    if (!files::holdWriterLock(fd)) {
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
    // The tables are replaced where their links point, as the replace did.
    std::vector<paths::Path> targets;
    for (const auto& t : j.tables) {
        const std::optional<paths::Path> target = files::resolved(t.live);
        if (!target) return false;
        targets.push_back(*target);
    }
    if (j.phase == ReplaceJournal::Phase::Replacing) {
        // Finish: the staged tables still there go in place; a staged
        // table already gone was renamed.
        bool done = true;
        for (std::size_t i = 0; i < j.tables.size(); ++i)
            if (exists(j.tables[i].staged) && !steps.renameTable(j.tables[i].staged, targets[i])) done = false;
        j.phase = done ? ReplaceJournal::Phase::Cleanup : ReplaceJournal::Phase::RollingBack;
        if (!held.write(j)) return false;
    }
    if (j.phase == ReplaceJournal::Phase::RollingBack) {
        for (std::size_t i = 0; i < j.tables.size(); ++i) {
            const auto& t = j.tables[i];
            const bool back = t.copy.empty() ? steps.removeTable(targets[i]) : steps.copyTable(t.copy, targets[i]);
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
    if (clean && !j.privateFolder && owned::folderOwner(j.folder) == j.pid) removeFile(j.folder / owned::kFolderMarker);
    return clean && held.remove();
}

std::optional<std::string> journalRefusal(const paths::Path& journalFile, const ReplaceJournal& j,
                                          const std::vector<paths::Path>& programFolders) {
    const paths::Path root = paths::dataRoot();
    const std::string pid = std::to_string(j.pid);
    const auto journalPid = pidOfExactName(journalFile.fs().filename().string(), kJournalPrefix, kJournalSuffix);
    if (!journalPid) return std::string("Its name is not one this program gives its journals.");
    if (*journalPid != j.pid)
        return "Its name gives the process number " + std::to_string(*journalPid) + ", its text " + pid + ".";
    auto outside = [](const std::string& what, const paths::Path& path) {
        return "It names " + what + " that this program does not write:\r\n" + paths::shown(path);
    };
    std::vector<paths::Path> folders;
    for (const paths::Path& f : programFolders)
        if (!f.empty()) folders.push_back(f);
    const paths::Path referenceFolder = folders.empty() ? paths::Path() : folders.front();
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
        for (const paths::Path& f : folders) inside = inside || files::isInside(j.folder, f);
        if (!inside || programFolder(j.folder)) return outside("a roll-back folder", j.folder);
    }
    for (const auto& t : j.tables) {
        // The live table: one of the tables a replace writes, in the
        // reference folder.
        const fs::path live = t.live.fs();
        bool known = false;
        for (const char* name : kReplacedTables) known = known || upperAscii(live.filename().string()) == name;
        if (!plainAbsolute(t.live) || !known || referenceFolder.empty() ||
            !sameFolder(paths::Path(live.parent_path()), referenceFolder))
            return outside("a table", t.live);
        // The file it stands for (a link is followed, as the replace did).
        const std::optional<paths::Path> target = files::resolved(t.live);
        if (!target) return outside("a table", t.live);
        const fs::path real = target->fs();
        // The staged table: beside it, named after it with the writer's number.
        if (!plainAbsolute(t.staged) || t.staged.fs().parent_path() != real.parent_path() ||
            !stagedShape(t.staged, real, pid))
            return outside("a new table", t.staged);
        // The roll-back copy: in the roll-back folder, under the table's own
        // name in a private one (made afresh by the replace), else named
        // after the table with the writer's number (a name it made, never
        // one it found).
        if (!t.copy.empty() &&
            (!plainAbsolute(t.copy) || t.copy.fs().parent_path() != j.folder.fs() ||
             !(j.privateFolder ? t.copy.fs().filename() == live.filename() : stagedShape(t.copy, live, pid))))
            return outside("a roll-back copy", t.copy);
    }
    // And it is the one its replace made: it carries the program's marker
    // with the journal's number. Only a journal that is merely cleaning up
    // may find it gone (the folder goes just before the journal).
    std::error_code ec;
    const auto folderState = fs::symlink_status(j.folder.fs(), ec);
    if (fs::exists(folderState)) {
        if (!fs::is_directory(folderState) || owned::folderOwner(j.folder) != j.pid)
            return "Its roll-back folder does not carry this program's mark:\r\n" + paths::shown(j.folder);
        if (!owned::folderWriterGone(j.folder))
            return "Its roll-back folder is still in use:\r\n" + paths::shown(j.folder);
    } else if (j.phase != ReplaceJournal::Phase::Cleanup) {
        return "Its roll-back folder is missing:\r\n" + paths::shown(j.folder);
    }
    return std::nullopt;
}

RecoveryReport finishInterruptedReplaces(const std::vector<paths::Path>& tableFolders) {
    RecoveryReport report;
    const paths::Path root = paths::dataRoot();
    std::error_code ec;
    // What journals still there name is theirs: the sweep below keeps it.
    std::vector<paths::Path> namedFolders;
    std::vector<paths::Path> namedFiles;
    auto protect = [&](const ReplaceJournal& j) {
        namedFolders.push_back(j.folder);
        for (const auto& t : j.tables) {
            namedFiles.push_back(t.staged);
            namedFiles.push_back(t.copy);
        }
    };
    if (!root.empty() && fs::is_directory(root.fs(), ec)) {
        std::vector<fs::path> journals;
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
    }
    // Then what the program's own records name, of writers that are gone
    // (temporary files, staged tables, roll-back folders): nothing is taken
    // for a leftover by its name alone.
    report.setAsideRecords = owned::removeLeftovers([&](const paths::Path& path) {
        for (const auto& f : namedFiles)
            if (!f.empty() && f == path) return true;
        for (const auto& f : namedFolders)
            if (!f.empty() && (f == path || f == path.parent())) return true;
        return false;
    }).setAside;
    return report;
}

namespace {

// The set-aside text with at most `limit` entries named; `left` counts the
// entries it leaves out.
std::string setAsideEntries(const RecoveryReport& report, std::size_t limit, std::size_t& left) {
    std::string text;
    std::size_t named = 0;
    auto entry = [&](const paths::Path& file, const std::string& reason) {
        if (named++ < limit) text += "\r\n\r\n" + paths::shown(file) + "\r\n" + reason;
        else ++left;
    };
    if (!report.setAside.empty()) {
        const bool one = report.setAside.size() == 1;
        text = one ? "A journal of an interrupted change of the reference tables was set aside:"
                   : "Journals of interrupted changes of the reference tables were set aside:";
        for (const RecoveryReport::SetAside& journal : report.setAside) entry(journal.journal, journal.reason);
        text += one ? "\r\n\r\nNothing it names has been changed, and the journal is left where it is."
                    : "\r\n\r\nNothing they name has been changed, and the journals are left where they are.";
    }
    if (!report.setAsideRecords.empty()) {
        const bool one = report.setAsideRecords.size() == 1;
        if (!text.empty()) text += "\r\n\r\n";
        text += one ? "A record of the program's temporary files was set aside:"
                    : "Records of the program's temporary files were set aside:";
        for (const owned::SweepReport::SetAside& record : report.setAsideRecords) entry(record.record, record.reason);
        text += one ? "\r\n\r\nNothing it names has been removed, and the record is left where it is."
                    : "\r\n\r\nNothing they name has been removed, and the records are left where they are.";
    }
    return text;
}

}  // namespace

std::string setAsideText(const RecoveryReport& report) {
    std::size_t left = 0;
    return setAsideEntries(report, static_cast<std::size_t>(-1), left);
}

ui::Message setAsideMessage(const RecoveryReport& report) {
    std::size_t left = 0;
    ui::Message box{"Hata...", setAsideEntries(report, kSetAsideShown, left), ui::Icon::Error, ui::Buttons::Ok};
    if (left > 0) {
        box.text += "\r\n\r\n... and " + std::to_string(left) + " more: Show Details... lists them all";
        box.details = setAsideText(report);
    }
    return box;
}

std::string privateRollbackName(unsigned n) {
    return kRollbackPrefix + std::to_string(::getpid()) + "_" + std::to_string(n);
}

}  // namespace tarvo
