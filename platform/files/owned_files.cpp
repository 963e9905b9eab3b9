/*
 * Keeps an on-disk record of each temporary file, staged table or roll-back folder the process is
 * about to make, so that a later start can remove what a killed process left and nothing else.
 * recordIntent writes a small line-based record into the records folder, flushes it, write-locks
 * one far byte and keeps the descriptor in a process-wide map keyed by the path as given;
 * clearIntent unlinks and closes it. Folders also carry a marker file holding an owner number,
 * locked the same way by its writer. removeLeftovers walks the records, treats a record whose lock
 * it can take as left by a gone writer, checks that the record's name and the named path carry the
 * same process number, removes the named thing and then the record.
 */
#include "platform/files/owned_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>
#include <sstream>
#include <string_view>
#include <system_error>

#include "platform/files/file_io.h"
#include "platform/files/resolve.h"
#include "platform/files/temp_names.h"
#include "platform/text/bounded_number.h"

namespace tarvo::owned {
namespace fs = std::filesystem;
namespace {

// First line of every record recordIntent writes; parseRecord rejects any text whose first line
// differs.
constexpr const char* kRecordHeader = "tarvo owned";
constexpr const char* kRecordSuffix = ".own";
// folderOwner reads the owner number from the line after this one.
constexpr const char* kMarkerHeader = "tarvo owned folder";
// A byte of its own, far beyond any content, so that the lock never stops
// anyone from reading the record or the marker.
constexpr std::uint64_t kLockByte = 0x7FFFFFFBull;

// Partial writes advance the pointer and EINTR retries; any other error returns false with part of
// the text already written.
bool writeAll(int fd, const std::string& text) {
    const char* p = text.data();
    std::size_t n = text.size();
    while (n > 0) {
        const ssize_t put = ::write(fd, p, n);
        if (put < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += put;
        n -= static_cast<std::size_t>(put);
    }
    return true;
}

// Stops at end of file or on an error, returning what was read so far.
std::string readAll(int fd) {
    std::string text;
    char buf[4096];
    for (;;) {
        const ssize_t got = ::read(fd, buf, sizeof buf);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        text.append(buf, static_cast<std::size_t>(got));
        if (text.size() > 65536) break;  // no record is this long
    }
    return text;
}

// Flushes the directory so a new entry's name survives a crash, not only its contents; a folder
// that cannot be opened is skipped silently.
void syncFolder(const paths::Path& folder) {
    const int dfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
}

// The names parseRecord maps back to a Kind.
const char* kindName(Kind kind) {
    switch (kind) {
        case Kind::Table: return "table";
        case Kind::Folder: return "folder";
        default: return "file";
    }
}

// While `fd` stays open its write lock on kLockByte tells any sweep that this record's writer is
// alive; closing it drops the lock.
struct Held {
    paths::Path record;
    int fd = -1;
};

std::mutex& heldMutex() {
    static std::mutex m;
    return m;
}
// A multimap, so the same path recorded twice keeps both; each clearIntent call takes out one of
// them.
std::multimap<std::string, Held>& heldRecords() {
    static std::multimap<std::string, Held> records;
    return records;
}

struct Record {
    Kind kind = Kind::File;
    paths::Path path;
};

// Every line between the header and "end" must be "key<TAB>value" with a known key and a valid
// value, or the whole record is rejected; a repeated key overwrites, and lines after "end" are
// ignored. Example: "tarvo owned\nkind\tfile\npath\t/a/b.tmp12_abc123\nend\n" gives File,
// "/a/b.tmp12_abc123".
std::optional<Record> parseRecord(const std::string& text) {
    std::istringstream in(text);
    std::string line;
    if (!std::getline(in, line) || line != kRecordHeader) return std::nullopt;
    Record r;
    bool ended = false, kind = false;
    while (std::getline(in, line)) {
        if (line == "end") {
            ended = true;
            break;
        }
        const auto tab = line.find('\t');
        if (tab == std::string::npos) return std::nullopt;
        const std::string key = line.substr(0, tab), value = line.substr(tab + 1);
        if (key == "kind" && (value == "file" || value == "folder" || value == "table")) {
            r.kind = value == "file" ? Kind::File : value == "table" ? Kind::Table : Kind::Folder;
            kind = true;
        } else if (key == "path" && !value.empty() && value.front() == '/') {
            r.path = paths::Path(value);
        } else {
            return std::nullopt;
        }
    }
    // A record is flushed whole before what it names is made: one without
    // its end mark named nothing yet.
    if (!ended || !kind || r.path.empty()) return std::nullopt;
    return r;
}

// The largest process number the system gives.
constexpr std::uint64_t kMaxPid = 4194304;

std::optional<long> processNumber(std::string_view digits) {
    const auto pid = boundedNumber(digits, kMaxPid);
    if (!pid) return std::nullopt;
    return static_cast<long>(*pid);
}

// "<pid>_<n>" at the start of `text`, followed by `rest` exactly: the pid.
std::optional<long> numberedBy(std::string_view text, std::string_view rest) {
    // Example: "1234_7" with rest "" gives count "7" and pid 1234; "1234_3.DBF" with rest ".DBF"
    // gives count "3" and pid 1234.
    const auto bar = text.find('_');
    if (bar == std::string_view::npos || text.size() < rest.size() ||
        text.substr(text.size() - rest.size()) != rest)
        return std::nullopt;
    const std::string_view count = text.substr(bar + 1, text.size() - rest.size() - bar - 1);
    if (!boundedNumber(count, 0xFFFFFFFFull)) return std::nullopt;
    return processNumber(text.substr(0, bar));
}

// Exactly `count` characters, each an ASCII letter or digit.
bool allAlnum(std::string_view text, std::size_t count) {
    if (text.size() != count) return false;
    for (char c : text)
        if (!std::isalnum(static_cast<unsigned char>(c))) return false;
    return true;
}

// The writer's number in a record's own name, "<pid>_<n>_<tail>.own".
std::optional<long> recordWriter(std::string_view name) {
    const std::string_view suffix = kRecordSuffix;
    // The +9 makes room for the 8-character tail and its underscore. Example:
    // "4321_0_Ab3dE9fQ.own" gives stem "4321_0_Ab3dE9fQ", tail "Ab3dE9fQ", then
    // numberedBy("4321_0", "") gives 4321.
    if (name.size() <= suffix.size() + 9 || name.substr(name.size() - suffix.size()) != suffix) return std::nullopt;
    const std::string_view stem = name.substr(0, name.size() - suffix.size());
    const auto bar = stem.rfind('_');
    if (bar == std::string_view::npos || !allAlnum(stem.substr(bar + 1), 8)) return std::nullopt;
    return numberedBy(stem.substr(0, bar), "");
}

// The writer's number in the name of what a record of `kind` names, when
// the name has that writer's shape.
std::optional<long> madeBy(const std::string& name, Kind kind) {
    // Example: "rollback-1234_5" gives 1234.
    if (kind == Kind::Folder)
        return name.rfind(kRollbackPrefix, 0) == 0 ? numberedBy(std::string_view(name).substr(std::string_view(kRollbackPrefix).size()), "") : std::nullopt;
    // Example: "ORDERS.~stg1234_2.DBF" gives rest "1234_2.DBF" and ext ".DBF", so 1234; a second
    // dot after the tag, or the tag at the very start with no stem, is refused.
    if (kind == Kind::Table) {
        const auto at = name.rfind(kStagedTag);
        if (at == std::string::npos || at == 0) return std::nullopt;
        const std::string_view rest = std::string_view(name).substr(at + std::string_view(kStagedTag).size());
        const auto dot = rest.find('.');
        const std::string_view ext = dot == std::string_view::npos ? std::string_view() : rest.substr(dot);
        if (ext.find('.', 1) != std::string_view::npos) return std::nullopt;
        return numberedBy(rest, ext);
    }
    // Example: "data.dbf.tmp1234_a1B2c3" gives rest "1234_a1B2c3", a 6-character tail, and pid
    // 1234; no counter sits in this shape.
    const auto at = name.rfind(kTempTag);
    if (at == std::string::npos || at == 0) return std::nullopt;
    const std::string_view rest = std::string_view(name).substr(at + std::string_view(kTempTag).size());
    const auto bar = rest.find('_');
    if (bar == std::string_view::npos || !allAlnum(rest.substr(bar + 1), kTempTail)) return std::nullopt;
    return processNumber(rest.substr(0, bar));
}

// Why a record of the writer `writer` may not be acted on, or nothing.
std::optional<std::string> recordRefusal(const Record& r, long writer) {
    // recordIntent stores the resolved path, so a record matches here unless links or "."/".."
    // steps in its text, or a folder changed since, lead elsewhere.
    const std::optional<paths::Path> found = files::resolved(r.path, files::Leaf::AsNamed);
    if (!found || *found != r.path)
        return "It names a path that is not the one the system finds:\r\n" + paths::shown(r.path);
    const std::string name = r.path.name();
    bool ours = false;
    // A marker counts as the writer's when it is absent or when its folder's marker gives the same
    // number as the record's name.
    if (r.kind == Kind::File && name == kFolderMarker) {
        // A marker the writer put into a folder carries its number.
        struct stat st {};
        ours = (::lstat(r.path.c_str(), &st) != 0 && errno == ENOENT) || folderOwner(r.path.parent()) == writer;
    } else {
        ours = madeBy(name, r.kind) == writer;
    }
    if (!ours) return "It names a file that this program did not make:\r\n" + paths::shown(r.path);
    return std::nullopt;
}

// A record its writer did not finish (killed while writing it) named
// nothing yet.
bool unfinishedRecord(const std::string& text) {
    // True when the text has no "\nend\n" and agrees with "tarvo owned\n" over their common
    // length: "tarvo ow" and "tarvo owned\nkind\tfi" both count, and so does empty text.
    const std::string header = std::string(kRecordHeader) + "\n";
    if (text.find("\nend\n") != std::string::npos) return false;
    return header.compare(0, std::min(header.size(), text.size()), text, 0, std::min(header.size(), text.size())) == 0;
}

// A missing name counts as removed; a folder, link or other non-plain entry gives false and stays.
bool removePlainFile(const paths::Path& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return errno == ENOENT;
    // Only a plain file is what a writer made; anything else stands there
    // by someone else's hand.
    return S_ISREG(st.st_mode) && ::unlink(path.c_str()) == 0;
}

// Removes what a record of a gone writer names; true when it is gone.
bool removeNamed(const Record& r, long writer) {
    struct stat st {};
    // A name that cannot be examined for any reason but absence is left alone.
    if (::lstat(r.path.c_str(), &st) != 0 && errno != ENOENT) return false;
    // The extension is compared upper-cased, so ".dbf" also takes its ".CDX" and ".FPT" siblings;
    // removePlainFile runs before `&& all`, so each file is tried even after an earlier failure.
    if (r.kind == Kind::Table) {
        // A staged table's index and memo files carry its made-up stem;
        // only a name that ends as a table has them.
        bool all = true;
        std::string ext = r.path.extension();
        for (char& c : ext) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (ext == ".DBF")
            for (const char* other : {".CDX", ".FPT"}) all = removePlainFile(r.path.withExtension(other)) && all;
        return removePlainFile(r.path) && all;
    }
    // Absence counts as done.
    if (::lstat(r.path.c_str(), &st) != 0) return errno == ENOENT;
    if (r.kind == Kind::File) return removePlainFile(r.path);
    // A folder goes, with its contents, only when its marker names the same writer and that
    // marker's lock can be taken.
    if (!S_ISDIR(st.st_mode) || folderOwner(r.path) != writer || !folderWriterGone(r.path)) return false;
    std::error_code ec;
    fs::remove_all(r.path.fs(), ec);
    return !ec;
}

}  // namespace

// Empty when there is no configuration folder, which makes recordIntent return false and the sweep
// do nothing.
paths::Path recordsFolder() {
    const paths::Path config = paths::configFolder();
    return config.empty() ? paths::Path() : config / "owned";
}

bool recordIntent(const paths::Path& path, Kind kind) {
    const paths::Path folder = recordsFolder();
    // Records are line-based, so a newline in a path would break parsing; such a path gets no
    // record.
    if (folder.empty() || path.empty() || path.native().find('\n') != std::string::npos) return false;
    std::error_code ec;
    // Errors are ignored here; a folder that could not be made shows up as a failing open below.
    fs::create_directories(folder.fs(), ec);
    // Process number, this counter and a random tail make names unique; a taken name (EEXIST) is
    // retried, at most 20 times.
    static std::atomic<unsigned> counter{0};
    // The record names the path whole, its folder as the system finds it:
    // the next start removes the file the writer made, not one that a
    // reading of the text alone would point at.
    const std::optional<paths::Path> whole = files::resolved(path, files::Leaf::AsNamed);
    if (!whole || whole->native().find('\n') != std::string::npos) return false;
    const std::string text = std::string(kRecordHeader) + "\nkind\t" + kindName(kind) +
                             "\npath\t" + whole->native() + "\nend\n";
    for (int attempt = 0; attempt < 20; ++attempt) {
        const paths::Path record = folder / (std::to_string(::getpid()) + "_" + std::to_string(counter.fetch_add(1)) +
                                             "_" + files::randomTail(8) + kRecordSuffix);
        // O_EXCL and O_NOFOLLOW mean an existing file or a link at that name is never opened.
        const int fd = ::open(record.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return false;
        }
        // A sweep that took the new record before its lock, or removed it
        // before it was whole, had it to itself: this name is given up.
        const bool ok = files::tryLock(fd, kLockByte, files::LockKind::Write) && writeAll(fd, text) && ::fsync(fd) == 0;
        if (!ok || !files::sameFile(fd, record)) {
            if (files::sameFile(fd, record)) ::unlink(record.c_str());
            ::close(fd);
            continue;
        }
        // The record is kept under `path` as given, not resolved, so clearIntent and holdsIntent
        // must be called with the same spelling.
        syncFolder(folder);
        std::lock_guard<std::mutex> lock(heldMutex());
        heldRecords().emplace(path.native(), Held{record, fd});
        return true;
    }
    return false;
}

// Unlinks before closing, so no sweep finds this record in the folder with its lock free.
void clearIntent(const paths::Path& path) {
    Held held;
    {
        std::lock_guard<std::mutex> lock(heldMutex());
        auto& records = heldRecords();
        const auto it = records.find(path.native());
        if (it == records.end()) return;
        held = it->second;
        records.erase(it);
    }
    ::unlink(held.record.c_str());
    ::close(held.fd);
}

bool holdsIntent(const paths::Path& path) {
    std::lock_guard<std::mutex> lock(heldMutex());
    return heldRecords().count(path.native()) > 0;
}

namespace {

// The marker inside `folder`, created and held; -1 on failure.
int writeMarker(const paths::Path& folder, long owner) {
    // O_EXCL means an existing marker is never taken over; on failure the errno of the failing
    // step survives the cleanup.
    const paths::Path marker = folder / kFolderMarker;
    const int fd = ::open(marker.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return -1;
    const std::string text = std::string(kMarkerHeader) + "\n" + std::to_string(owner) + "\n";
    if (!files::tryLock(fd, kLockByte, files::LockKind::Write) || !writeAll(fd, text) || ::fsync(fd) != 0) {
        const int err = errno;
        ::close(fd);
        ::unlink(marker.c_str());
        errno = err;
        return -1;
    }
    syncFolder(folder);
    return fd;
}

}  // namespace

// mkdir fails with EEXIST on an existing name; when the marker cannot be made the new folder is
// removed and errno kept.
int makeOwnedFolder(const paths::Path& folder, long owner) {
    if (::mkdir(folder.c_str(), 0777) != 0) return -1;
    const int fd = writeMarker(folder, owner);
    if (fd < 0) {
        const int err = errno;
        ::rmdir(folder.c_str());
        errno = err;
    }
    return fd;
}

// The record is written first and its result ignored: the marker is made even when no record could
// be.
int markFolder(const paths::Path& folder, long owner) {
    const paths::Path marker = folder / kFolderMarker;
    recordIntent(marker);
    const int fd = writeMarker(folder, owner);
    if (fd < 0) clearIntent(marker);
    return fd;
}

// The marker name is unlinked only while `fd` is still that file; closing drops the lock, then the
// record goes.
void removeFolderMark(const paths::Path& folder, int fd) {
    if (fd < 0) return;
    const paths::Path marker = folder / kFolderMarker;
    if (files::sameFile(fd, marker)) ::unlink(marker.c_str());
    ::close(fd);
    clearIntent(marker);
}

// O_NONBLOCK keeps a FIFO at the marker's name from hanging the open; only a regular file is read,
// and the number is bounded at 0x7FFFFFFF.
std::optional<long> folderOwner(const paths::Path& folder) {
    const int fd = ::open((folder / kFolderMarker).c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    std::string text;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) text = readAll(fd);
    ::close(fd);
    std::istringstream in(text);
    std::string header, number;
    if (!std::getline(in, header) || header != kMarkerHeader || !std::getline(in, number)) return std::nullopt;
    const auto value = boundedNumber(number, 0x7FFFFFFF);
    if (!value) return std::nullopt;
    return static_cast<long>(*value);
}

// A read lock is granted only when no process holds the write lock; no marker that opens gives
// false.
bool folderWriterGone(const paths::Path& folder) {
    const int fd = ::open((folder / kFolderMarker).c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) return false;
    const bool gone = files::tryLock(fd, kLockByte, files::LockKind::Read);
    ::close(fd);
    return gone;
}

SweepReport removeLeftovers(const std::function<bool(const paths::Path&)>& keep) {
    SweepReport report;
    const paths::Path folder = recordsFolder();
    std::error_code ec;
    // A missing records folder, or a non-folder at its name, gives an empty report.
    if (folder.empty() || !fs::is_directory(fs::symlink_status(folder.fs(), ec))) return report;
    for (const auto& e : fs::directory_iterator(folder.fs(), ec)) {
        const paths::Path record(e.path());
        const std::optional<long> writer = recordWriter(record.name());
        auto setAside = [&](std::string reason) { report.setAside.push_back({record, std::move(reason)}); };
        std::error_code kind;
        if (!fs::is_regular_file(fs::symlink_status(e.path(), kind))) {
            setAside("It is not a plain file.");
            continue;
        }
        // Opened for writing because the write lock below needs it.
        const int fd = ::open(record.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
        if (fd < 0) {
            setAside("It cannot be opened: " + std::string(std::strerror(errno)));
            continue;
        }
        // A record still held is its writer's work in progress.
        if (!files::tryLock(fd, kLockByte, files::LockKind::Write)) {
            ::close(fd);
            // A held file whose name is not a record's is still reported.
            if (!writer) setAside("Its name is not one this program gives its records.");
            continue;
        }
        const std::string text = readAll(fd);
        const std::optional<Record> r = parseRecord(text);
        std::optional<std::string> refused;
        // Checks go name, then text, then named path; a well-named unfinished record has no
        // refusal and no Record, so it is simply unlinked.
        if (!writer) refused = "Its name is not one this program gives its records.";
        else if (!r && !unfinishedRecord(text)) refused = "It cannot be read as a record of this program.";
        else if (r) refused = recordRefusal(*r, *writer);
        if (refused) {
            ::close(fd);
            setAside(std::move(*refused));
            continue;
        }
        bool done = true;
        if (r) {
            // A kept path also keeps its record, so the next start sees it again.
            if (keep && keep(r->path)) {
                report.kept.push_back(r->path);
                done = false;
            } else if (const bool existed = fs::exists(fs::symlink_status(r->path.fs(), ec));
                       removeNamed(*r, *writer)) {
                if (existed) report.removed.push_back(r->path);
            } else {
                report.kept.push_back(r->path);
                done = false;
            }
        }
        // The record is unlinked only while `fd` is still the file at that name.
        if (done && files::sameFile(fd, record)) ::unlink(record.c_str());
        ::close(fd);
    }
    return report;
}

// Forwards to the text library's reader with the same bound.
std::optional<std::uint64_t> boundedNumber(std::string_view text, std::uint64_t max) {
    return text::boundedNumber(text, max);
}

}  // namespace tarvo::owned
