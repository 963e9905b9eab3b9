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

RewriteResult rewriteOpenTable(dbf::Table& live, const TableRows& rows, std::optional<files::FileIdentity>* known) {
    RewriteResult r;
    r.opened = true;
    auto fail = [&](const dbf::Status& st, const char* fallback) {
        r.status = st;
        if (r.status.ok()) r.status = {"Save", fallback};
        live.close();
        return r;
    };
    // A table reached through a symbolic link is replaced where it points.
    const std::optional<paths::Path> target = files::resolved(live.path());
    if (!target) {
        const int err = errno;
        return fail({"Save", "The table could not be replaced: " + files::errnoText(err)}, "");
    }
    // Refused before anything is made or recorded: a refusal leaves
    // nothing behind, however often it is asked.
    if (const auto refused = folderNotWritableText(*target)) return fail({"Save", *refused}, "");
    // Asked again when another save came while this one wrote; true when
    // the table may be written over.
    auto mayWriteOver = [&] {
        if (!known) return true;
        switch (checkChangedElsewhere(*target, paths::shown(live.path().name()), *known, kKeepEditorChanges,
                                      nullptr)) {
        case ElsewhereCheck::Unchanged:
        case ElsewhereCheck::Overwrite:
            return true;
        case ElsewhereCheck::Keep:
            r.keptOther = true;
            return false;
        case ElsewhereCheck::CannotTell:
            r.status = {"Save", "The table could not be read: " + files::errnoText(errno)};
            return false;
        }
        return false;
    };
    if (!mayWriteOver()) {
        live.close();
        return r;
    }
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
    std::optional<files::FileIdentity> written;
    if (known) {
        written = files::fileIdentity(staged.temp());
        if (!written) return fail({"Save", "The table could not be read: " + files::errnoText(errno)}, "");
        if (!mayWriteOver()) {
            live.close();
            return r;
        }
    }
    // The exclusive open of the live table is still held: no other program
    // sees a moment without the table or with a half-written one.
    if (!staged.commit()) return fail({"Rename", staged.why()}, "");
    live.close();
    if (known) *known = written;
    r.ok = true;
    return r;
}

RewriteResult rewriteTable(const std::function<bool()>& open, std::unique_ptr<DBSERVERR>& server,
                           const TableRows& rows, std::optional<files::FileIdentity>* known) {
    RewriteResult r;
    if (!open() || !server) {
        if (server) server->close();
        server.reset();
        return r;
    }
    r = rewriteOpenTable(*server, rows, known);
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
