#include "foundation/feed_codes.h"

#include "foundation/text_helpers.h"

#include <filesystem>
#include <set>
#include <system_error>

#include "foundation/messages.h"
#include "foundation/tables.h"
#include "platform/dbf/table_index.h"
#include "platform/paths/paths.h"

namespace tarvo {
namespace fs = std::filesystem;

namespace {

const char* const kTable = "KRVFEEDKOD.DBF";
const char* const kIndex = "FEEDKODX.CDX";
const char* const kTag = "FEEDKODX";
const char* const kKey = "FEED_KOD";

std::string trimmedUpper(const std::string& text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    const auto last = text.find_last_not_of(' ');
    return TRUPPERQO(std::string_view(text).substr(first, last - first + 1));
}

bool exists(const paths::Path& path) {
    std::error_code ec;
    return fs::exists(paths::resolve(path).fs(), ec);
}

// The file names of the older example set.
bool isOldExampleFile(const std::string& upperName) {
    for (int i = 1; i <= 5; ++i)
        if (upperName == "ORNEK" + std::to_string(i) + ".VQD") return true;
    return false;
}

}  // namespace

const std::vector<std::pair<std::string, std::string>>& feedCodeExamples() {
    static const std::vector<std::pair<std::string, std::string>> rows = {
        {"EXAMPLE1", "EXAMPLE1.VQD"},
        {"EXAMPLE2", "EXAMPLE2.VQD"},
        {"EXAMPLE3", "EXAMPLE3.VQD"},
        {"EXAMPLE4", "EXAMPLE4.VQD"},
        {"EXAMPLE5", "EXAMPLE5.VQD"},
        {"YEARLING LAMB1", "YEARLING LAMB FATTENING FEED.VQD"},
        {"SHEEP_MILK16CP", "SHEEP MILK FEED.VQD"},
        {"CATTLE_FATTEN1", "CATTLE FATTENING FEED.VQD"},
        {"CATTLE_MILK18CP", "CATTLE MILK FEED.VQD"},
    };
    return rows;
}

bool CREAFKODDBF(const paths::Path& path) {
    if (!dbf::Table::create(path, {{"FEED_KOD", 'C', 20, 0}, {"DATA_FNAME", 'C', 256, 0}})) {
        MESS2("Failed to create Mixed Feed codes database...");
        return false;
    }
    DBSERVERR server(path, false, false, "DBFCDX");
    if (!server.isOpen() || !server.status().ok()) {
        const std::string error = server.status().description;
        server.close();
        MESS2("Mixed Feed code database opening failed: " + error);
        return false;
    }
    for (const auto& [code, file] : feedCodeExamples()) {
        if (server.APPEND()) {
            server.put("FEED_KOD", code);
            server.put("DATA_FNAME", file);
        }
    }
    server.commit();
    server.close();
    return true;
}

bool FKODDFKONTROL() {
    const paths::Path folder = referenceFolder();
    const paths::Path table = paths::join(folder, kTable);
    const paths::Path index = paths::join(folder, kIndex);
    if (exists(table)) CHKFORORNEK();
    if (!exists(table) && !CREAFKODDBF(table)) return false;
    if (!exists(index)) {
        TableServers& s = tableServers();
        if (s.GOFKODSERVER) s.GOFKODSERVER->close();
        s.GOFKODSERVER = std::make_unique<DBSERVERR>(paths::resolve(table), false, false, "DBFCDX");
        DBSERVERR& server = *s.GOFKODSERVER;
        if (!server.isOpen() || !server.status().ok()) {
            const std::string error = server.status().description;
            server.close();
            MESS2("Compound Feed Codes database was not opened : " + error);
            return false;
        }
        if (!server.createIndex(index, kTag, kKey, true)) {
            server.close();
            MESS2("Compund Feed Codes database indexing failed!");
            return false;
        }
        server.commit();
        server.close();
    }
    return true;
}

void CHKFORORNEK() {
    if (!FKDATAFOPEN()) return;
    DBSERVERR& server = *tableServers().GOFKODSERVER;
    // Only the rows the program wrote for its older example set go: a code
    // that begins with ORNEK and names one of the example problem files.
    std::set<std::string> exampleFiles;
    std::set<std::string> keptFiles;
    int removed = 0;
    server.setOrder("");
    for (server.goTop(); !server.eof(); server.skip()) {
        if (server.deleted()) continue;
        const std::string code = trimmedUpper(server.get("FEED_KOD"));
        const std::string file = trimmedUpper(server.get("DATA_FNAME"));
        if (code.rfind("ORNEK", 0) == 0 && isOldExampleFile(file)) {
            server.deleteRecord();
            exampleFiles.insert(file);
            ++removed;
        } else {
            keptFiles.insert(file);
        }
    }
    if (removed > 0) {
        server.pack();
        QOREINDEX();
        server.commit();
    }
    server.close();
    for (const std::string& file : exampleFiles) {
        if (keptFiles.count(file)) continue;  // still named by a user's row
        const paths::Path path = paths::resolve(referenceFolder() / "Data" / paths::fromTable(file));
        std::error_code ec;
        if (fs::is_regular_file(path.fs(), ec)) fs::remove(path.fs(), ec);
    }
}

bool QOREINDEX() {
    TableServers& s = tableServers();
    // "Karma Yem Kodları veritabanı indeksleme başarısız!" in Windows-1254.
    static const std::string kFailed =
        "Karma Yem Kodlar\xFD veritaban\xFD indeksleme ba\xFE" "ar\xFDs\xFDz!";
    if (!s.GOFKODSERVER || !s.GOFKODSERVER->isOpen()) {
        MESS2(kFailed);
        return false;
    }
    DBSERVERR& server = *s.GOFKODSERVER;
    if (s.GCFKODINDEX.empty()) s.GCFKODINDEX = paths::join(referenceFolder(), kIndex);
    server.clearIndex();
    std::error_code ec;
    if (exists(s.GCFKODINDEX)) fs::remove(paths::resolve(s.GCFKODINDEX).fs(), ec);
    if (server.createIndex(s.GCFKODINDEX, kTag, kKey, true)) return true;
    MESS2(kFailed);
    return false;
}

namespace {

bool anyRecord(dbf::Table& catalogue, const char* field, std::string_view value) {
    const std::string wanted = trimmedUpper(std::string(value));
    if (wanted.empty()) return false;
    for (catalogue.goTop(); !catalogue.eof(); catalogue.skip()) {
        if (catalogue.deleted()) continue;
        if (trimmedUpper(catalogue.get(field)) == wanted) return true;
    }
    return false;
}

bool registered(const char* field, std::string_view value) {
    if (!FKDATAFOPEN()) return false;
    auto& slot = tableServers().GOFKODSERVER;
    const bool found = anyRecord(*slot, field, value);
    slot->close();
    slot.reset();
    return found;
}

}  // namespace

bool feedCodeIn(dbf::Table& catalogue, std::string_view code) { return anyRecord(catalogue, kKey, code); }

bool feedFileIn(dbf::Table& catalogue, std::string_view fileName) {
    return anyRecord(catalogue, "DATA_FNAME", fileName);
}

bool feedCodeRegistered(std::string_view code) { return registered(kKey, code); }

bool feedFileRegistered(std::string_view fileName) { return registered("DATA_FNAME", fileName); }

std::string problemFileName(std::string_view typed) {
    std::string base(typed);
    if (base.size() > 4 && TRUPPERQO(base.substr(base.size() - 4)) == ".VQD") base.resize(base.size() - 4);
    return TRUPPERQO(CHRCONT(base) + ".VQD");
}

}  // namespace tarvo
