#include "foundation/table_set.h"

#include <stdlib.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "foundation/files.h"
#include "platform/paths/paths.h"

namespace tarvo {
namespace fs = std::filesystem;
namespace {

std::atomic<unsigned> g_counter{0};

// "KRVREFMAT.DBF" -> "KRVREFMAT.~stg<pid>_<n>.DBF": the staged table's own
// index or memo files would sit beside it under the same stem.
std::string stagedName(const std::string& live) {
    const fs::path p(live);
    const std::string tag = ".~stg" + std::to_string(::getpid()) + "_" + std::to_string(g_counter.fetch_add(1));
    return (p.parent_path() / (p.stem().string() + tag + p.extension().string())).string();
}

std::string withExtension(const std::string& path, const char* ext) {
    fs::path p(path);
    p.replace_extension(ext);
    return p.string();
}

bool fileExists(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

bool checkTable(const std::string& path, long expected) {
    dbf::Table t;
    if (!t.open(path, dbf::Share::Exclusive, dbf::Access::ReadOnly) || t.isDamaged()) return false;
    const bool ok = expected < 0 || static_cast<long>(t.recCount()) == expected;
    t.close();
    return ok;
}

}  // namespace

bool FileSteps::createTable(const std::string& path, const std::vector<dbf::FieldDef>& fields) {
    return dbf::Table::create(path, fields);
}

bool FileSteps::appendRows(const std::string& path, const std::vector<std::vector<std::string>>& rows) {
    dbf::Table t;
    if (!t.open(path, dbf::Share::Exclusive)) return false;
    const int count = t.fieldCount();
    for (const auto& row : rows) {
        if (!t.append()) return false;
        for (int j = 1; j <= count && j <= static_cast<int>(row.size()); ++j)
            if (!t.put(j, row[j - 1])) return false;
    }
    if (!t.commit()) return false;
    t.close();
    return t.status().ok();
}

bool FileSteps::appendFrom(const std::string& path, const std::string& source) {
    dbf::Table from;
    if (!from.open(source, dbf::Share::Shared, dbf::Access::ReadOnly)) return false;
    dbf::Table t;
    if (!t.open(path, dbf::Share::Exclusive)) return false;
    if (!t.appendFrom(from) || !t.commit()) return false;
    t.close();
    return t.status().ok();
}

bool FileSteps::copyTable(const std::string& source, const std::string& target) { return SFCOPY(source, target); }

bool FileSteps::renameTable(const std::string& from, const std::string& to) {
    if (std::rename(from.c_str(), to.c_str()) != 0) return false;
    // The index and memo files go with the table; an old one that the new
    // table lacks would not fit it.
    for (const char* ext : {".CDX", ".FPT"}) {
        const std::string src = withExtension(from, ext);
        const std::string dst = withExtension(to, ext);
        std::error_code ec;
        if (fileExists(src)) fs::rename(src, dst, ec);
        else fs::remove(dst, ec);
    }
    return true;
}

bool FileSteps::removeTable(const std::string& path) { return SFDELETE(path); }

bool FileSteps::makeFolder(const std::string& path) {
    std::error_code ec;
    fs::create_directories(path, ec);
    return fs::is_directory(path, ec);
}

bool FileSteps::removeFolder(const std::string& path) {
    std::error_code ec;
    return fs::remove(path, ec) || !fs::exists(path, ec);
}

FileSteps& realFileSteps() {
    static FileSteps steps;
    return steps;
}

bool FailingFileSteps::createTable(const std::string& path, const std::vector<dbf::FieldDef>& fields) {
    return next() && FileSteps::createTable(path, fields);
}
bool FailingFileSteps::appendRows(const std::string& path, const std::vector<std::vector<std::string>>& rows) {
    return next() && FileSteps::appendRows(path, rows);
}
bool FailingFileSteps::appendFrom(const std::string& path, const std::string& source) {
    return next() && FileSteps::appendFrom(path, source);
}
bool FailingFileSteps::copyTable(const std::string& source, const std::string& target) {
    return next() && FileSteps::copyTable(source, target);
}
bool FailingFileSteps::renameTable(const std::string& from, const std::string& to) {
    return next() && FileSteps::renameTable(from, to);
}
bool FailingFileSteps::removeTable(const std::string& path) { return next() && FileSteps::removeTable(path); }
bool FailingFileSteps::makeFolder(const std::string& path) { return next() && FileSteps::makeFolder(path); }
bool FailingFileSteps::removeFolder(const std::string& path) { return next() && FileSteps::removeFolder(path); }

std::function<bool(FileSteps&, const std::string&, std::string&)> stageRows(std::vector<dbf::FieldDef> fields,
                                                               std::vector<std::vector<std::string>> rows) {
    return [fields = std::move(fields), rows = std::move(rows)](FileSteps& steps, const std::string& staged, std::string&) {
        return steps.createTable(staged, fields) && steps.appendRows(staged, rows);
    };
}

TableSetResult replaceTableSet(const std::vector<TableStage>& stages, const TableSetOptions& options,
                               FileSteps& steps) {
    TableSetResult result;
    std::vector<std::string> staged;
    auto dropStaged = [&] {
        for (const std::string& s : staged) steps.removeTable(s);
    };

    // 1. Staging: nothing live is touched.
    for (const TableStage& stage : stages) {
        staged.push_back(stagedName(stage.live));
        std::string own;
        if (!stage.build(steps, staged.back(), own) || !checkTable(staged.back(), stage.expectedRecords)) {
            dropStaged();
            result.message = own.empty() ? stage.failureMessage : own;
            return result;
        }
    }

    // 2. Roll-back copies of the live tables (a missing live table has none
    // and is removed again on a roll-back).
    const bool privateFolder = options.rollbackFolder.empty();
    std::string folder = options.rollbackFolder;
    if (privateFolder) {
        std::string pattern = paths::join(paths::dataRoot(), "rollback-XXXXXX");
        std::error_code ec;
        fs::create_directories(paths::dataRoot(), ec);
        if (::mkdtemp(pattern.data()) != nullptr) folder = pattern;
    }
    std::vector<std::string> copies(stages.size());
    std::vector<bool> hadLive(stages.size(), false);
    auto dropCopies = [&] {
        bool all = true;
        for (const std::string& c : copies)
            if (!c.empty() && !steps.removeTable(c)) all = false;
        if (all && privateFolder && !folder.empty() && !steps.removeFolder(folder)) all = false;
        return all;
    };
    bool copied = !folder.empty() && steps.makeFolder(folder);
    for (std::size_t i = 0; copied && i < stages.size(); ++i) {
        hadLive[i] = fileExists(paths::resolve(stages[i].live));
        if (!hadLive[i]) continue;
        copies[i] = paths::join(folder, fs::path(stages[i].live).filename().string());
        if (!steps.copyTable(paths::resolve(stages[i].live), copies[i])) copied = false;
    }
    if (!copied) {
        dropStaged();
        dropCopies();
        result.message = options.backupFailureMessage;
        return result;
    }

    // 3. Replacement in order; a failure restores what was replaced.
    for (std::size_t i = 0; i < stages.size(); ++i) {
        if (steps.renameTable(staged[i], paths::resolve(stages[i].live))) continue;
        bool restored = true;
        for (std::size_t k = 0; k < i; ++k) {
            const std::string live = paths::resolve(stages[k].live);
            const bool back = hadLive[k] ? steps.copyTable(copies[k], live) : steps.removeTable(live);
            if (!back) restored = false;
        }
        staged.erase(staged.begin(), staged.begin() + static_cast<long>(i));
        dropStaged();
        result.message = stages[i].failureMessage;
        if (restored && dropCopies()) {
            result.outcome = i == 0 ? TableSetOutcome::NotReplaced : TableSetOutcome::Restored;
        } else {
            result.outcome = restored ? TableSetOutcome::Restored : TableSetOutcome::RestoreFailed;
            result.keptFolder = folder;
            if (!restored) result.message += "\r\n\r\n" + options.restoreFailureMessage + "\r\n" + folder;
        }
        return result;
    }
    result.outcome = TableSetOutcome::Replaced;
    if (!dropCopies()) result.keptFolder = folder;
    return result;
}

}  // namespace tarvo
