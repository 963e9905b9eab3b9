#include "foundation/replace_journal.h"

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

bool exists(const std::string& path) {
    std::error_code ec;
    return !path.empty() && fs::exists(path, ec);
}

// The pid of "<marker><pid>_<n>" inside `name`; with `atEnd` the number must
// end the name (".sav" names have no extension after it).
std::optional<long> pidAfter(const std::string& name, const std::string& marker, bool atEnd) {
    const auto at = name.find(marker);
    if (at == std::string::npos) return std::nullopt;
    std::size_t i = at + marker.size();
    const std::size_t pidStart = i;
    while (i < name.size() && std::isdigit(static_cast<unsigned char>(name[i]))) ++i;
    if (i == pidStart || i >= name.size() || name[i] != '_') return std::nullopt;
    const std::size_t nStart = ++i;
    while (i < name.size() && std::isdigit(static_cast<unsigned char>(name[i]))) ++i;
    if (i == nStart) return std::nullopt;
    if (atEnd ? i != name.size() : (i >= name.size() || name[i] != '.')) return std::nullopt;
    return std::stol(name.substr(pidStart, nStart - 1 - pidStart));
}

bool removeFile(const std::string& path) {
    std::error_code ec;
    fs::remove(path, ec);
    return !ec;
}

}  // namespace

std::string journalText(const ReplaceJournal& j) {
    std::string out = std::string(kHeader) + "\n";
    out += "pid\t" + std::to_string(j.pid) + "\n";
    out += std::string("phase\t") + phaseName(j.phase) + "\n";
    out += "folder\t" + j.folder + "\n";
    out += std::string("private\t") + (j.privateFolder ? "1" : "0") + "\n";
    for (const auto& t : j.tables) out += "table\t" + t.live + "\t" + t.staged + "\t" + t.copy + "\n";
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
            j.folder = f[1];
        } else if (f[0] == "private" && f.size() == 2) {
            j.privateFolder = f[1] == "1";
        } else if (f[0] == "table" && f.size() == 4) {
            j.tables.push_back({f[1], f[2], f[3]});
        } else {
            return false;
        }
    }
    // A journal is written whole or not at all; one without its end mark
    // is not trusted.
    return ended;
}

std::string newJournalPath() {
    const std::string root = paths::dataRoot();
    if (root.empty()) return {};
    return paths::join(root, kJournalPrefix + std::to_string(::getpid()) + "_" +
                                 std::to_string(g_journals.fetch_add(1)) + kJournalSuffix);
}

std::string privateRollbackName(unsigned n) {
    return kRollbackPrefix + std::to_string(::getpid()) + "_" + std::to_string(n);
}

bool writeJournal(const std::string& path, const ReplaceJournal& journal) {
    return !path.empty() && writeFileAtomically(path, journalText(journal));
}

bool finishReplace(const std::string& journalPath, const ReplaceJournal& given, FileSteps& steps) {
    ReplaceJournal j = given;
    if (j.phase == ReplaceJournal::Phase::Replacing) {
        // Finish: the staged tables still there go in place; a staged
        // table already gone was renamed.
        bool done = true;
        for (const auto& t : j.tables)
            if (exists(t.staged) && !steps.renameTable(t.staged, t.live)) done = false;
        j.phase = done ? ReplaceJournal::Phase::Cleanup : ReplaceJournal::Phase::RollingBack;
        if (!writeJournal(journalPath, j)) return false;
    }
    if (j.phase == ReplaceJournal::Phase::RollingBack) {
        for (const auto& t : j.tables) {
            const bool back = t.copy.empty() ? steps.removeTable(t.live) : steps.copyTable(t.copy, t.live);
            if (!back) return false;  // the copies stay for the next try
        }
        j.phase = ReplaceJournal::Phase::Cleanup;
        if (!writeJournal(journalPath, j)) return false;
    }
    bool clean = true;
    for (const auto& t : j.tables) {
        if (!steps.removeTable(t.staged)) clean = false;
        if (!t.copy.empty() && !steps.removeTable(t.copy)) clean = false;
    }
    if (clean && j.privateFolder && !j.folder.empty() && !steps.removeFolder(j.folder)) clean = false;
    return clean && removeFile(journalPath);
}

RecoveryReport finishInterruptedReplaces(const std::vector<std::string>& tableFolders) {
    RecoveryReport report;
    const std::string root = paths::dataRoot();
    std::error_code ec;
    std::vector<std::string> namedFolders;  // roll-back folders of journals still there
    std::vector<std::string> namedFiles;
    if (!root.empty() && fs::is_directory(root, ec)) {
        std::vector<fs::path> journals;
        for (const auto& e : fs::directory_iterator(root, ec)) {
            const std::string name = e.path().filename().string();
            if (name.rfind(kJournalPrefix, 0) != 0) continue;
            if (name.size() > std::string(kJournalSuffix).size() &&
                name.compare(name.size() - std::string(kJournalSuffix).size(), std::string::npos, kJournalSuffix) == 0)
                journals.push_back(e.path());
            else if (const auto pid = pidAfter(name, ".tmp", true); pid && !processRuns(*pid))
                removeFile(e.path().string());  // a journal write that never finished
        }
        for (const fs::path& p : journals) {
            std::string text;
            {
                std::ifstream in(p, std::ios::binary);
                std::ostringstream s;
                s << in.rdbuf();
                text = s.str();
            }
            ReplaceJournal j;
            const bool read = parseJournal(text, j);
            if (read && processRuns(j.pid)) {
                namedFolders.push_back(j.folder);
                for (const auto& t : j.tables) namedFiles.push_back(t.staged);
                continue;
            }
            if (!read) {
                // A journal nobody can read was never acted on: it is only
                // written whole, so this one is not ours to follow.
                continue;
            }
            if (finishReplace(p.string(), j, realFileSteps())) {
                ++report.finished;
            } else {
                report.kept.push_back(j.folder);
                namedFolders.push_back(j.folder);
                for (const auto& t : j.tables) namedFiles.push_back(t.staged);
            }
        }
        // Roll-back folders that no journal names: from a replace that had
        // not yet touched the live tables, or from before journals.
        for (const auto& e : fs::directory_iterator(root, ec)) {
            const std::string name = e.path().filename().string();
            if (name.rfind(kRollbackPrefix, 0) != 0 || !e.is_directory()) continue;
            if (const auto pid = pidAfter(name + ".", "-", false); pid && processRuns(*pid)) continue;
            bool named = false;
            for (const auto& f : namedFolders) named = named || fs::equivalent(f, e.path(), ec);
            if (!named) fs::remove_all(e.path(), ec);
        }
    }
    // Staged and saved tables whose writer is gone.
    for (const std::string& folder : tableFolders) {
        if (folder.empty() || !fs::is_directory(folder, ec)) continue;
        for (const auto& e : fs::directory_iterator(folder, ec)) {
            if (!e.is_regular_file()) continue;
            const std::string name = e.path().filename().string();
            std::optional<long> pid = pidAfter(name, ".~stg", false);
            if (!pid) pid = pidAfter(name, ".sav", true);
            if (!pid || processRuns(*pid)) continue;
            bool named = false;
            for (const auto& f : namedFiles) named = named || f == e.path().string();
            if (!named) removeFile(e.path().string());
        }
    }
    return report;
}

}  // namespace tarvo
