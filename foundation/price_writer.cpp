#include "foundation/price_writer.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>

#include "foundation/messages.h"
#include "foundation/numbers.h"
#include "foundation/table_rewrite.h"
#include "foundation/tables.h"
#include "platform/files/atomic_write.h"
#include "platform/files/file_io.h"

namespace tarvo {

namespace {

// The record of a typed price: by code when that record bears the name,
// else the first record of the name; 0 when the table has none.
std::uint32_t recordOf(dbf::Table& table, const TypedPrice& p) {
    if (p.code > 0 && static_cast<std::uint32_t>(p.code) <= table.recCount() &&
        table.go(static_cast<std::uint32_t>(p.code)) && !table.eof() && trimBlanks(table.get("YM_ADI")) == p.name)
        return table.recNo();
    for (table.goTop(); !table.eof(); table.skip())
        if (trimBlanks(table.get("YM_ADI")) == p.name) return table.recNo();
    return 0;
}

dbf::Status statusOr(const dbf::Status& st, const char* caption, const char* fallback) {
    if (!st.ok()) return st;
    return {caption, fallback};
}

}  // namespace

// ---------------------------------------------------------------- file steps

bool PriceWriteSteps::copyFile(const paths::Path& from, int toFd, std::string* error) {
    const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) {
        if (error) *error = files::errnoText(errno);
        return false;
    }
    char buf[65536];
    std::uint64_t offset = 0;
    bool ok = true;
    for (;;) {
        const ssize_t n = ::pread(in, buf, sizeof buf, static_cast<off_t>(offset));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ok = false;
            break;
        }
        if (n == 0) break;
        if (!files::writeAt(toFd, buf, static_cast<std::size_t>(n), offset)) {
            ok = false;
            break;
        }
        offset += static_cast<std::uint64_t>(n);
    }
    if (!ok && error) *error = files::errnoText(errno);
    ::close(in);
    return ok;
}

bool PriceWriteSteps::writePrice(dbf::Table& copy, std::uint32_t recNo, const std::string& price) {
    return copy.go(recNo) && copy.put("FIATI", price);
}

bool PriceWriteSteps::commit(dbf::Table& copy) { return copy.commit(); }

bool PriceWriteSteps::replace(files::StagedFile& staged, std::string* error) {
    if (staged.commit()) return true;
    if (error) *error = staged.why();
    return false;
}

PriceWriteSteps& realPriceWriteSteps() {
    static PriceWriteSteps steps;
    return steps;
}

// ---------------------------------------------------------------- the write

PriceWriteResult writePricesInto(dbf::Table& live, const std::vector<TypedPrice>& prices, PriceWriteSteps& steps) {
    PriceWriteResult r;
    r.opened = true;
    // What changes is decided on the live table, before anything is written.
    std::vector<std::pair<std::uint32_t, std::string>> changes;
    for (const TypedPrice& p : prices) {
        if (p.name.empty() || isBlankNumberText(p.price)) continue;
        const std::uint32_t rec = recordOf(live, p);
        if (rec == 0) continue;
        live.go(rec);
        if (numberTextValue(trimBlanks(p.price)) == numberTextValue(trimBlanks(live.get("FIATI")))) continue;
        bool again = false;
        for (auto& c : changes)
            if (c.first == rec) c.second = p.price, again = true;
        if (!again) changes.emplace_back(rec, p.price);
    }
    if (changes.empty()) {
        r.ok = true;
        return r;
    }

    // The copy is the kit's staged file: marked, recorded and locked as
    // every temporary (a kill half way leaves a copy the next start
    // removes), beside the file a link names, and removed unless it takes
    // the table's place.
    files::StagedFile staged(live.path());
    if (!staged.ok()) {
        r.status = staged.target().empty()
                       ? dbf::Status{"Save", paths::shown(live.path().name()) + " could not be replaced: " + staged.why()}
                       : dbf::Status{"Save", "A copy of " + paths::shown(staged.target().name()) +
                                                 " could not be created in " + paths::shown(staged.target().parent()) +
                                                 ": " + staged.why()};
        return r;
    }
    const paths::Path& target = staged.target();
    // The table layer names the file it worked on, the copy: the user
    // reads the table's name.
    auto fail = [&](dbf::Status st) {
        st.description = staged.naming(st.description);
        r.status = std::move(st);
        return r;
    };
    std::string error;
    if (!steps.copyFile(target, staged.fd(), &error))
        return fail({"Copy", paths::shown(target.name()) + " could not be copied: " + error});
    {
        dbf::Table copy;
        if (!copy.open(staged.temp(), dbf::Share::Exclusive))
            return fail(statusOr(copy.status(), "Save", "The copy of the table could not be opened."));
        for (const auto& [rec, price] : changes) {
            if (!steps.writePrice(copy, rec, price)) {
                const dbf::Status st = statusOr(copy.status(), "Save", "A field could not be written.");
                copy.close();
                return fail(st);
            }
        }
        if (!steps.commit(copy)) {
            const dbf::Status st = statusOr(copy.status(), "Save", "The table could not be written.");
            copy.close();
            return fail(st);
        }
        copy.close();
        if (!copy.status().ok()) return fail(copy.status());
    }
    // The live table is still held exclusively: nobody sees it half done.
    if (!steps.replace(staged, &error))
        return fail({"Rename", paths::shown(target.name()) + " could not be replaced: " + error});
    r.ok = true;
    r.written = static_cast<int>(changes.size());
    return r;
}

PriceWriteResult WRITEREFPRICES(const std::vector<TypedPrice>& prices, PriceWriteSteps& steps) {
    std::unique_ptr<DBSERVERR>& server = tableServers().GORMSERVER;
    paths::Path table;
    auto open = [&] {
        const bool opened = RMDATAFOPEN();
        if (server) table = server->path();
        return opened;
    };
    // No version is asked about (see the header), but the table's save
    // lock is taken like every save's: another save of the matrix never
    // renames its version in between this copy and its rename.
    PriceWriteResult r;
    // With no version known, the last look before the rename has nothing
    // to compare.
    auto write = [&](DBSERVERR& live, std::optional<files::FileIdentity>&, const files::BeforeRename&) {
        ui::current().showWait("Transactions are being carried out..!");
        r = writePricesInto(live, prices, steps);
        RewriteResult written;
        written.opened = true;
        written.ok = r.ok;
        written.status = r.status;
        return written;
    };
    RewriteResult saved = saveHeldTable(open, server, nullptr, write);
    ui::current().hideWait();
    r.ok = saved.ok;
    r.opened = saved.opened;
    r.status = saved.status;
    if (saved.untold()) {
        // The refusal names the table, whatever step failed.
        saved.status.caption += "\r\n\r\n" + paths::shown(table) + " is left as it was.";
        reportRewriteFailure(saved);
    }
    return r;
}

// ---------------------------------------------------------------- pending prices

void PendingPrices::typed(const std::string& trimmedName) {
    names_.insert(trimmedName);
    changed_ = true;
}

void PendingPrices::clear() {
    names_.clear();
    changed_ = false;
}

std::vector<TypedPrice> PendingPrices::offer(const std::vector<ModelRow>& rows, int nameCell, int priceCell) const {
    std::vector<TypedPrice> out;
    for (const ModelRow& row : rows) {
        if (row.cellCount() < std::max(nameCell, priceCell)) continue;
        const std::string name = trimBlanks(row.cell(nameCell));
        const std::string& price = row.cell(priceCell);
        if (!names_.count(name) || isBlankNumberText(price)) continue;
        out.push_back({row.code, name, price});
    }
    return out;
}

// ---------------------------------------------------------------- the flow

PriceSave YMFIAKAYDISOR(ui::Owner owner, PendingPrices& pending, const std::vector<ModelRow>& rows,
                        PriceWriteSteps& steps) {
    if (!pending.changed() || !model().GLRMSOURCE) return PriceSave::NotOffered;
    return YMFIAKAYDET(owner, pending, rows, steps);
}

PriceSave YMFIAKAYDET(ui::Owner owner, PendingPrices& pending, const std::vector<ModelRow>& rows,
                      PriceWriteSteps& steps) {
    if (!askYesNo(owner, "Warning...", "Feed ingredient prices have changed!\n\nSave to base matrix?")) {
        pending.clear();
        return PriceSave::Declined;
    }
    const PriceWriteResult r = WRITEREFPRICES(pending.offer(rows), steps);
    if (!r.ok) return PriceSave::Failed;
    pending.clear();
    return PriceSave::Written;
}

}  // namespace tarvo
