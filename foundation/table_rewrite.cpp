#include "foundation/table_rewrite.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "foundation/files.h"
#include "foundation/messages.h"
#include "platform/dbf/file_io.h"
#include "platform/files/owned_files.h"

namespace tarvo {
namespace fs = std::filesystem;
namespace {

std::atomic<unsigned> g_counter{0};

paths::Path temporaryBeside(const paths::Path& path) {
    return path.withSuffix(".sav" + std::to_string(::getpid()) + "_" + std::to_string(g_counter.fetch_add(1)));
}

void removeTableFiles(const paths::Path& path) {
    std::error_code ec;
    fs::remove(path.fs(), ec);
}

}  // namespace

RewriteResult rewriteOpenTable(dbf::Table& live, const TableRows& rows) {
    RewriteResult r;
    r.opened = true;
    // A table reached through a symbolic link is replaced where it points.
    const std::optional<paths::Path> followed = dbf::io::followLinks(live.path());
    if (!followed) {
        r.status = {"Save", "The table could not be replaced: " + dbf::io::errnoText(ELOOP)};
        live.close();
        return r;
    }
    const paths::Path& target = *followed;
    const std::vector<dbf::FieldDef> fields = live.structure();
    const paths::Path temp = temporaryBeside(target);
    // The new table holds the writer lock until it has its name, so a start
    // meanwhile does not take it for a killed rewrite's leftover.
    int held = -1;
    // The program's record names the new table before it exists, so a kill
    // leaves nothing the next start cannot tell for its own.
    owned::recordIntent(temp, owned::Kind::File);
    auto fail = [&](const dbf::Status& st, const char* fallback) {
        r.status = st;
        if (r.status.ok()) r.status = {"Save", fallback};
        removeTableFiles(temp);
        owned::clearIntent(temp);
        if (held >= 0) ::close(held);
        live.close();
        return r;
    };
    if (const auto refused = folderNotWritableText(target)) {
        r.status = {"Save", *refused};
        live.close();
        return r;
    }
    dbf::Status st;
    if (!dbf::Table::create(temp, fields, &st)) return fail(st, "The table could not be created.");
    held = ::open(temp.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
    if (held < 0 || !dbf::io::holdWriterLock(held)) return fail({}, "The table could not be created.");
    // It takes the place of the live table: it keeps that table's mode.
    if (struct stat old {}; ::stat(target.c_str(), &old) == 0) ::fchmod(held, old.st_mode & 07777);
    {
        dbf::Table t;
        if (!t.open(temp, dbf::Share::Exclusive)) return fail(t.status(), "The table could not be opened.");
        const int count = static_cast<int>(fields.size());
        for (const auto& row : rows) {
            if (!t.append()) return fail(t.status(), "A record could not be appended.");
            for (int j = 1; j <= count && j <= static_cast<int>(row.size()); ++j)
                if (!t.put(j, row[j - 1])) return fail(t.status(), "A field could not be written.");
        }
        if (!t.commit()) return fail(t.status(), "The table could not be written.");
        t.close();
        if (!t.status().ok()) return fail(t.status(), "The table could not be written.");
    }
    // The exclusive open of the live table is still held: no other program
    // sees a moment without the table or with a half-written one.
    if (std::rename(temp.c_str(), target.c_str()) != 0) {
        std::error_code ec(errno, std::generic_category());
        return fail({"Rename", ec.message()}, "");
    }
    owned::clearIntent(temp);
    ::close(held);
    live.close();
    r.ok = true;
    return r;
}

RewriteResult rewriteTable(const std::function<bool()>& open, std::unique_ptr<DBSERVERR>& server,
                           const TableRows& rows) {
    RewriteResult r;
    if (!open() || !server) {
        if (server) server->close();
        server.reset();
        return r;
    }
    r = rewriteOpenTable(*server, rows);
    server->close();
    server.reset();
    return r;
}

void reportRewriteFailure(const RewriteResult& result) {
    std::string text = result.status.caption;
    if (!result.status.description.empty()) text += "\r\n\r\nError: " + result.status.description;
    MESS2(text);
}

}  // namespace tarvo
