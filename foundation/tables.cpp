/*
 * Keeps the program-wide reference-table servers and opens them from the reference folder. Each
 * opener joins a fixed file name to the folder given by the registered source, clears a read-only
 * mark on files truly inside that folder, and opens the table exclusively, telling the user of a
 * missing or damaged table. The feed-code opener also attaches its index or builds it again.
 * setReferenceFolderSource has to be called before any opener can find a folder, and
 * resetTableServers closes every server and clears the state noted beside them.
 */
#include "foundation/tables.h"

#include <sys/stat.h>

#include <filesystem>
#include <system_error>

#include "foundation/messages.h"
#include "platform/clock/clock.h"
#include "platform/files/resolve.h"
#include "platform/paths/paths.h"
#include "platform/ui/ui_service.h"

namespace tarvo {
namespace fs = std::filesystem;

// Collects every record not marked deleted as texts for fields 1 to count, and the structure when
// asked for. It then closes and releases the server, so the caller's slot is empty afterwards. A
// null server gives no rows and leaves `fields` untouched.
std::vector<std::vector<std::string>> readLiveRecords(std::unique_ptr<DBSERVERR>& server,
                                                      std::vector<dbf::FieldDef>* fields) {
    std::vector<std::vector<std::string>> rows;
    if (!server) return rows;
    if (fields) *fields = server->structure();
    const int count = server->fieldCount();
    for (server->goTop(); !server->eof(); server->skip()) {
        if (server->deleted()) continue;
        std::vector<std::string> row;
        row.reserve(static_cast<std::size_t>(count));
        for (int j = 1; j <= count; ++j) row.push_back(server->get(j));
        rows.push_back(std::move(row));
    }
    server->close();
    server.reset();
    return rows;
}

// --- DBSERVERR --------------------------------------------------------------

DBSERVERR::DBSERVERR(const paths::Path& file, bool shared, bool readOnly, const std::string& /*driver*/) {
    // Shared false opens the table exclusively; the driver name is not used.
    open(file, shared ? dbf::Share::Shared : dbf::Share::Exclusive,
         readOnly ? dbf::Access::ReadOnly : dbf::Access::ReadWrite);
}

bool DBSERVERR::appendOnce() { return append(); }

std::string DBSERVERR::description() const { return paths::shown(path().name()); }

// Tries appendOnce every 100 ms and asks nothing for the first 5000 ms. After that, each failed
// try asks the user, because `start` is never reset. Retry goes on with the loop and anything else
// answers false. The releaseLocks flag is not used.
bool DBSERVERR::APPEND(bool /*releaseLocks*/) {
    constexpr std::int64_t kQuietMs = 5000;
    constexpr std::int64_t kPauseMs = 100;
    clock::Clock& clk = clock::current();
    const std::int64_t start = clk.nowMs();
    for (;;) {
        if (appendOnce()) return true;
        if (clk.nowMs() - start > kQuietMs) {
            const dbf::Status& st = status();
            // A status that reports no error despite the failure shows only "?".
            const std::string error =
                st.ok() ? std::string("?") : "Error: " + st.caption + "\r\n" + st.description;
            const ui::Answer a = ui::current().message({description(), "Append record:\r\n\r\n" + error,
                                                        ui::Icon::Error, ui::Buttons::RetryCancel, nullptr});
            if (a != ui::Answer::Retry) return false;
        }
        clk.sleepMs(kPauseMs);
    }
}

// --- Program-wide servers -----------------------------------------------------

namespace {

// A function-local static: the servers are made on first use and shared by every caller.
TableServers& servers() {
    static TableServers s;
    return s;
}

// Stays empty until setReferenceFolderSource, and referenceFolder then answers an empty path.
std::function<paths::Path()>& folderSource() {
    static std::function<paths::Path()> source;
    return source;
}

}  // namespace

TableServers& tableServers() { return servers(); }

void resetTableServers() {
    TableServers& s = servers();
    // All six servers are closed before they are dropped, so each table file is released.
    for (auto* p : {&s.GOPROBSERVER, &s.GORMSERVER, &s.GOBMDESCSERVER, &s.GOHTBMSSERVER,
                    &s.GOHTKODSERVER, &s.GOFKODSERVER}) {
        if (*p) (*p)->close();
        p->reset();
    }
    s.problemAsRead.reset();
    s.problemFolder.reset();
    s.GCFKODINDEX = paths::Path();
}

void setReferenceFolderSource(std::function<paths::Path()> source) { folderSource() = std::move(source); }

// The source is asked anew on every call, so a changed answer takes effect at the next open.
paths::Path referenceFolder() { return folderSource() ? folderSource()() : paths::Path(); }

// Adds owner write permission to a regular file whose resolved path lies under the resolved
// reference folder. Answers true when it was already writable or chmod succeeded. It answers false
// without a folder, when either path does not resolve, or when the file lies outside the folder or
// is not a regular file.
bool clearReadOnlyInReferenceFolder(const paths::Path& path) {
    const paths::Path folder = referenceFolder();
    if (folder.empty()) return false;
    std::error_code ec;
    const std::optional<paths::Path> foundFile = files::resolved(paths::resolve(path));
    const std::optional<paths::Path> foundRoot = files::resolved(folder);
    if (!foundFile || !foundRoot) return false;
    const fs::path file = foundFile->fs(), root = foundRoot->fs();
    // Only files that really lie in the folder (not reached through a link
    // that points elsewhere) have their mark cleared.
    const auto rel = file.lexically_relative(root);
    // With folder /data/ref, the file /data/other/x.dbf gives "../other/x.dbf", which starts with
    // "..", so it is refused.
    if (rel.empty() || rel.native().rfind("..", 0) == 0 || !fs::is_regular_file(file, ec)) return false;
    struct stat st;
    if (::stat(file.c_str(), &st) != 0) return false;
    if (st.st_mode & S_IWUSR) return true;
    // Keeps the existing permission bits and adds only S_IWUSR.
    return ::chmod(file.c_str(), (st.st_mode & 07777) | S_IWUSR) == 0;
}

// --- Openers ---------------------------------------------------------------

namespace {

bool existsResolved(const paths::Path& path) {
    std::error_code ec;
    return fs::exists(paths::resolve(path).fs(), ec);
}

// Opens a reference table exclusively into `slot` with the checks and
// texts every opener shares.
bool openShared(std::unique_ptr<DBSERVERR>& slot, const char* fileName, const char* missingText,
                const char* failText) {
    const paths::Path path = paths::join(referenceFolder(), fileName);
    // A missing folder or file shows missingText and leaves `slot` as it was, neither closed nor
    // replaced.
    if (referenceFolder().empty() || !existsResolved(path)) {
        ui::current().message({"Warning...", missingText, ui::Icon::Information, ui::Buttons::Ok, nullptr});
        return false;
    }
    const paths::Path onDisk = paths::resolve(path);
    clearReadOnlyInReferenceFolder(onDisk);
    // The previous server is closed before its slot gets the new one.
    if (slot) slot->close();
    slot = std::make_unique<DBSERVERR>(onDisk, false, false, "DBFCDX");
    // On failure the slot keeps the closed server rather than being emptied.
    if (!slot->isOpen() || !slot->status().ok()) {
        // A damaged table opens read-only with a status: it is reported and
        // left alone like one that did not open.
        const std::string error = slot->status().description;
        slot->close();
        MESS2(std::string(failText) + error);
        return false;
    }
    return true;
}

}  // namespace

bool BMDATAFOPEN() {
    return openShared(servers().GOBMDESCSERVER, "KRVBMDESC.DBF", "No KRVBMDESC.DBF file exist..!",
                      "Failed to open KRVBMDESC.DBF database file! : ");
}

bool HTBMSDFOPEN() {
    return openShared(servers().GOHTBMSSERVER, "KRVHTBMSPEC.DBF", "No KRVHTBMSPEC.DBF file exist..!",
                      "Failed to open database file KRVHTBMSPEC.DBF! : ");
}

bool HTKDATAFOPEN() {
    return openShared(servers().GOHTKODSERVER, "KRVHATUKOD.DBF", "No KRVHATUKOD.DBF file exist..!",
                      "Failed to open database file KRVHATUKOD.DBF! : ");
}

bool RMDATAFOPEN() {
    return openShared(servers().GORMSERVER, "KRVREFMAT.DBF", "No KRVREFMAT.DBF file exist..!",
                      "Could not open the database file KRVREFMAT.DBF! : ");
}

bool FKDATAFOPEN() {
    TableServers& s = servers();
    if (!openShared(s.GOFKODSERVER, "KRVFEEDKOD.DBF", "No KRVFEEDKOD.DBF file exist..!",
                    "Could not open the KRVFEEDKOD.DBF database file! : "))
        return false;
    // The unresolved index path is noted even if the index step fails below.
    s.GCFKODINDEX = paths::join(referenceFolder(), "FEEDKODX.CDX");
    DBSERVERR& server = *s.GOFKODSERVER;
    if (existsResolved(s.GCFKODINDEX)) {
        const paths::Path index = paths::resolve(s.GCFKODINDEX);
        clearReadOnlyInReferenceFolder(index);
        if (server.setIndex(index)) return true;
        // An index file that cannot be read is built again from the table
        // (it holds nothing the table does not).
        std::error_code ec;
        // The removal error is ignored; createIndex below then writes the index at the same path.
        fs::remove(index.fs(), ec);
    }
    if (server.createIndex(s.GCFKODINDEX, "FEEDKODX", "FEED_KOD", true)) {
        // Committed only after a successful create; setIndex on an existing file needs no commit.
        server.commit();
        return true;
    }
    MESS2(indexFailureText("Index file creation failed!", s.GCFKODINDEX, server.status().description));
    // The closed server stays in GOFKODSERVER and GCFKODINDEX stays set.
    server.close();
    return false;
}

// Builds the caption, a blank line, the file name, then "Folder: " with its parent; the "Error: "
// line is added only when `cause` is not empty.
std::string indexFailureText(const std::string& caption, const paths::Path& index, const std::string& cause) {
    const paths::Path file = paths::resolve(index);
    std::string text = caption + "\r\n\r\n" + paths::shown(file.name()) + "\r\nFolder: " + paths::shown(file.parent());
    if (!cause.empty()) text += "\r\nError: " + cause;
    return text;
}

// A linear scan from the top for the first record whose KOD equals `code` compared as a double. It
// answers that record number, or 0 when none matches or the server is not open. The record pointer
// is put back on the record it stood on before.
std::uint32_t ORECNOSEEK(long code) {
    DBSERVERR* server = servers().GORMSERVER.get();
    if (!server || !server->isOpen()) return 0;
    const std::uint32_t noted = server->recNo();
    std::uint32_t result = 0;
    for (server->goTop(); !server->eof(); server->skip()) {
        if (server->getNumber("KOD") == static_cast<double>(code)) {
            result = server->recNo();
            break;
        }
    }
    server->go(noted);
    return result;
}

}  // namespace tarvo
