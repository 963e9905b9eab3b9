#include "foundation/table_rewrite.h"

#include <cerrno>
#include <optional>

#include "foundation/changed_elsewhere.h"
#include "foundation/files.h"
#include "foundation/messages.h"
#include "platform/files/atomic_write.h"
#include "platform/files/file_identity.h"
#include "platform/files/file_io.h"
#include "platform/files/resolve.h"

namespace tarvo {

std::optional<files::FileIdentity> referenceTableVersion(const char* file) {
    return files::fileIdentity(paths::resolve(referenceFolder() / file));
}

namespace {

// Step 4 on the table held open: the new table beside it, renamed over it.
RewriteResult writeOver(dbf::Table& live, const TableRows& rows, std::optional<files::FileIdentity>& written,
                        const files::BeforeRename& lastLook) {
    RewriteResult r;
    r.opened = true;
    auto fail = [&](const dbf::Status& st, const char* fallback) {
        r.status = st;
        if (r.status.ok()) r.status = {"Save", fallback};
        return r;
    };
    const std::vector<dbf::FieldDef> fields = live.structure();
    // The new table is made under the writer's recorded temporary name and
    // keeps the live table's mode; it goes again however this save ends.
    files::StagedFile staged(live.path());
    if (!staged.ok()) return fail({"Save", "The table could not be created: " + staged.why()}, "");
    dbf::Status st;
    if (!dbf::Table::create(staged.temp(), fields, &st)) return fail(st, "The table could not be created.");
    {
        dbf::Table t;
        if (!t.open(staged.temp(), dbf::Share::Exclusive)) return fail(t.status(), "The table could not be opened.");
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
    // The version this save puts in place, which the next save compares with.
    written = files::fileIdentity(staged.temp());
    if (!written) return fail({"Save", "The table could not be read: " + files::errnoText(errno)}, "");
    // The exclusive open of the live table is still held: no other program
    // sees a moment without the table or with a half-written one. The last
    // look comes with the new table whole and flushed; when it stops the
    // rename, the save road asks, and nothing is told from here.
    if (!staged.commit(lastLook)) {
        if (staged.stopped()) return r;
        return fail({"Rename", staged.why()}, "");
    }
    r.ok = true;
    return r;
}

}  // namespace

RewriteResult saveHeldTable(
    const std::function<bool()>& open, std::unique_ptr<DBSERVERR>& server, std::optional<files::FileIdentity>* known,
    const std::function<RewriteResult(DBSERVERR& live, std::optional<files::FileIdentity>& written,
                                      const files::BeforeRename& lastLook)>& write) {
    RewriteResult r;
    auto letGo = [&] {
        if (server) server->close();
        server.reset();
    };
    // Tried first, and let go before anything is asked.
    if (!open() || !server) {
        letGo();
        return r;
    }
    const paths::Path live = server->path();
    letGo();
    r.opened = true;
    // A table reached through a symbolic link is replaced where it points,
    // and its save lock lies there.
    const std::optional<paths::Path> target = files::resolved(live);
    if (!target) {
        r.status = {"Save", "The table could not be replaced: " + files::errnoText(errno)};
        return r;
    }
    // Refused before anything is made or recorded: a refusal leaves
    // nothing behind, however often it is asked.
    if (const auto refused = folderNotWritableText(*target)) {
        r.status = {"Save", *refused};
        return r;
    }
    SaveSteps steps;
    // Taken again as the opener took it, but without a word: no box is up
    // while the save lock is held. Why it could not be is told after.
    std::optional<dbf::Status> notHeld;
    steps.hold = [&] {
        server = std::make_unique<DBSERVERR>(live, false, false);
        if (server->isOpen() && server->status().ok() && !server->isReadOnly()) return true;
        notHeld = server->status();
        letGo();
        return false;
    };
    steps.letGo = letGo;
    steps.write = [&](std::vector<std::optional<files::FileIdentity>>& written, const files::BeforeRename& lastLook) {
        r = write(*server, written[0], lastLook);
        letGo();
        return r.ok;
    };
    const std::string name = paths::shown(live.name());
    switch (saveOverKnown({{*target, name, known}}, kKeepEditorChanges, nullptr, steps)) {
    case GuardedSave::Written:
    case GuardedSave::NotWritten:
        break;
    case GuardedSave::Kept:
        r.keptOther = true;
        break;
    case GuardedSave::Busy:
        r.busy = true;
        break;
    case GuardedSave::CannotTell:
        r.status = {"Save", "The table could not be read: " + files::errnoText(errno)};
        break;
    case GuardedSave::LockFailed:
        r.status = {"Save", saveLockFailureText("The table", *target, errno)};
        break;
    }
    letGo();
    if (notHeld) {
        // The opener says why in its own words; one that opens the table
        // now (the other program let go meanwhile) leaves it to the status.
        if (!open() || !server) r.opened = false;
        else r.status = notHeld->ok() ? dbf::Status{"Save", "The table could not be opened."} : *notHeld;
        letGo();
    }
    return r;
}

RewriteResult rewriteTable(const std::function<bool()>& open, std::unique_ptr<DBSERVERR>& server,
                           const TableRows& rows, std::optional<files::FileIdentity>* known) {
    return saveHeldTable(open, server, known,
                         [&](DBSERVERR& live, std::optional<files::FileIdentity>& written,
                             const files::BeforeRename& lastLook) { return writeOver(live, rows, written, lastLook); });
}

void reportRewriteFailure(const RewriteResult& result) {
    std::string text = result.status.caption;
    if (!result.status.description.empty()) text += "\r\n\r\nError: " + result.status.description;
    MESS2(text);
}

}  // namespace tarvo
