#include "foundation/feed_codes.h"

#include "foundation/text_helpers.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <system_error>

#include "foundation/files.h"
#include "foundation/messages.h"
#include "foundation/problem_model.h"
#include "foundation/settings_store.h"
#include "foundation/tables.h"
#include "platform/dbf/table_index.h"
#include "platform/files/file_io.h"
#include "platform/log/program_log.h"
#include "platform/paths/paths.h"
#include "platform/text/codec.h"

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

bool exampleInFolder(const paths::Path& dataFolder, const std::string& file) {
    std::error_code ec;
    return fs::is_regular_file(paths::resolve(dataFolder / paths::fromTable(file)).fs(), ec);
}

// The catalogue this start has just made starts with the example rows;
// those whose problems are not in the data folder go again at once (no
// installation writes them): they are the program's own, made in this
// same start, and would only stand in the box as codes without files. A
// catalogue made in an earlier start is never cleaned so.
void dropExamplesNotThere(const paths::Path& table, const paths::Path& dataFolder) {
    DBSERVERR server(table, false, false, "DBFCDX");
    if (!server.isOpen() || !server.status().ok()) return;
    const auto& examples = feedCodeExamples();
    bool dropped = false;
    for (server.goTop(); !server.eof(); server.skip()) {
        if (server.deleted()) continue;
        const std::pair<std::string, std::string> row{trimBlanks(server.get("FEED_KOD")),
                                                      trimBlanks(server.get("DATA_FNAME"))};
        if (std::find(examples.begin(), examples.end(), row) == examples.end()) continue;
        if (exampleInFolder(dataFolder, row.second)) continue;
        dropped = server.deleteRecord() || dropped;
    }
    if (dropped) server.pack();
    server.commit();
    server.close();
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
    CHKFORORNEK();
    if (!exists(table)) {
        if (!CREAFKODDBF(table)) return false;
        dropExamplesNotThere(table, folder / "Data");
    }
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
            const std::string cause = server.status().description;
            server.close();
            MESS2(indexFailureText("Compund Feed Codes database indexing failed!", index, cause));
            return false;
        }
        server.commit();
        server.close();
    }
    return true;
}

namespace {

// Whether an earlier start recorded `folder` in the settings store of this
// program folder, as starts did before the folder kept its own record.
bool recordedInSettingsStore(const paths::Path& folder) {
    const paths::Path programFolder = paths::folders().GCPROGDIR;
    if (programFolder.empty()) return false;
    REGFREECONTROL store(programFolder, kSettingsStoreName);
    if (store.RESULT() == 0) return false;
    const std::string key = paths::shown(folder);
    bool recorded = false;
    for (const std::string& item : QOSTRING2ARRAY(store.GETSTR(kExampleCheckKey), "|"))
        if (item == key) recorded = true;
    store.KAPAT();
    return recorded;
}

const char* const kExampleMarkerText =
    "TARVO_Lun 2.7E has looked in this folder for the example problems of an older installation "
    "(ORNEK1 to ORNEK5). It looks only once: a problem made here later under such a name is the "
    "user's own.\r\n";

// Whether the older example set is to be looked for in `folder`: once for
// the folder, whichever program folder, home or installation starts over
// it. The record that the look has been made is the marker file in the
// folder itself, written before the look: a folder that has it, or whose
// marker cannot be told to be absent, is not looked at again; nor is one
// that the settings store names already (it gets the marker now). Where the
// marker cannot be written there is no look at all: without the record the
// look would come again at every start, and the user would be asked again.
bool firstExampleCheck(const paths::Path& folder) {
    if (folder.empty()) return false;
    const paths::Path marker = paths::resolve(folder / kExampleCheckMarker);
    std::error_code ec;
    if (fs::symlink_status(marker.fs(), ec).type() != fs::file_type::not_found) return false;
    if (recordedInSettingsStore(folder)) {
        writeFileAtomically(marker, kExampleMarkerText);
        return false;
    }
    return writeFileAtomically(marker, kExampleMarkerText);
}

// The n-th name (1 to 99) for a folder of older examples inside `dataFolder`.
paths::Path olderExamplesFolder(const paths::Path& dataFolder, int n) {
    return dataFolder / (n == 1 ? std::string("Older examples") : "Older examples " + std::to_string(n));
}

// The first name under which newExampleBackupFolder would make its folder.
paths::Path exampleBackupName(const paths::Path& dataFolder) {
    for (int n = 1; n <= 99; ++n) {
        const paths::Path folder = olderExamplesFolder(dataFolder, n);
        std::error_code ec;
        if (fs::symlink_status(folder.fs(), ec).type() == fs::file_type::not_found) return folder;
    }
    return {};
}

// A new folder inside `dataFolder` for what is moved out of it; empty when
// none can be made. An existing folder of that name is never used.
paths::Path newExampleBackupFolder(const paths::Path& dataFolder) {
    for (int n = 1; n <= 99; ++n) {
        const paths::Path folder = olderExamplesFolder(dataFolder, n);
        std::error_code ec;
        if (fs::create_directory(folder.fs(), ec)) return folder;
        if (ec && ec != std::errc::file_exists) return {};
    }
    return {};
}

bool readWholeExample(const paths::Path& path, std::string& bytes) {
    std::ifstream in(path.fs(), std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// Moves an example's file into `folder`: in one step by the file kit's
// rename, which never replaces a file there. Only where the two lie on
// different file systems, which no rename crosses, is the file copied, and
// it goes only when its copy reads back byte for byte. False, with `why`,
// when the file stays where it is.
bool moveExampleAside(const paths::Path& path, const paths::Path& folder, std::string* why) {
    const paths::Path to = folder / path.name();
    const auto refused = files::renameFile(path, to, files::Taken::Refuse);
    if (!refused) return true;
    if (refused->err != EXDEV) {
        *why = refused->reason;
        return false;
    }
    std::string bytes, copied;
    if (!readWholeExample(path, bytes)) {
        *why = files::errnoText(errno != 0 ? errno : EIO);
        return false;
    }
    std::error_code ec;
    if (fs::exists(fs::symlink_status(to.fs(), ec))) {
        *why = files::errnoText(EEXIST);
        return false;
    }
    if (!writeFileAtomically(to, bytes, why)) return false;
    if (!readWholeExample(to, copied) || copied != bytes) {
        *why = "its copy in " + paths::shown(folder) + " is not whole";
        return false;
    }
    if (!fs::remove(path.fs(), ec)) {
        *why = ec.message();
        return false;
    }
    return true;
}

}  // namespace

void CHKFORORNEK() {
    const paths::Path folder = referenceFolder();
    if (!firstExampleCheck(folder) || !exists(paths::join(folder, kTable))) return;
    if (!FKDATAFOPEN()) return;
    // The rows the program wrote for its older example set: a code that
    // begins with ORNEK and names one of the example problem files.
    std::set<std::string> exampleFiles;
    std::set<std::string> keptFiles;
    {
        DBSERVERR& server = *tableServers().GOFKODSERVER;
        server.setOrder("");
        for (server.goTop(); !server.eof(); server.skip()) {
            if (server.deleted()) continue;
            const std::string file = trimmedUpper(server.get("DATA_FNAME"));
            const bool example = trimmedUpper(server.get("FEED_KOD")).rfind("ORNEK", 0) == 0 && isOldExampleFile(file);
            (example ? exampleFiles : keptFiles).insert(file);
        }
        server.close();
        tableServers().GOFKODSERVER.reset();
    }
    // A name and a missing marker cannot tell an example from the user's
    // work (a marker deleted, a catalogue and data folder copied in from
    // another computer): the user is asked, and nothing moves or goes
    // without a Yes. Only files that are there are offered; a row whose file
    // is not found stays, as every code whose file is not found does, and so
    // does a file another row names.
    const paths::Path dataFolder = paths::resolve(folder / "Data");
    std::vector<std::string> offered;
    for (const std::string& file : exampleFiles) {
        std::error_code ec;
        const paths::Path path = paths::resolve(dataFolder / paths::fromTable(file));
        if (!keptFiles.count(file) && fs::is_regular_file(fs::symlink_status(path.fs(), ec))) offered.push_back(file);
    }
    if (offered.empty()) return;
    const paths::Path proposed = exampleBackupName(dataFolder);
    if (proposed.empty()) return;
    std::string question = "The data folder\r\n" + paths::shown(dataFolder) +
                           "\r\nholds problems under the names and formula codes of the example problems of an "
                           "older installation:";
    for (const std::string& file : offered) question += "\r\n" + file;
    question += "\r\n\r\nThey may be your own work. Move them into\r\n" + paths::shown(proposed) +
                "\r\nand remove their formula codes?\r\n\r\nNo leaves every file and code as it is, and this "
                "is not asked again.";
    const bool yes = askBeforeLoss(nullptr, "Warning...", question);
    std::string names;
    for (const std::string& file : offered) names += " " + file;
    const paths::Path marker = paths::resolve(folder / kExampleCheckMarker);
    if (!yes) {
        writeFileAtomically(marker, std::string(kExampleMarkerText) + "Found:" + names +
                                        "; the user chose to keep them where they are.\r\n");
        return;
    }
    // An example's file is moved aside, never deleted; one that cannot be
    // moved keeps its row.
    const paths::Path backup = newExampleBackupFolder(dataFolder);
    std::vector<std::string> moved;
    std::vector<std::string> notMoved;
    std::set<std::string> rowsGo;
    for (const std::string& file : offered) {
        const paths::Path path = paths::resolve(dataFolder / paths::fromTable(file));
        std::string why;
        if (!backup.empty() && moveExampleAside(path, backup, &why)) {
            moved.push_back(paths::shown(path.name()));
            rowsGo.insert(file);
        } else {
            notMoved.push_back(paths::shown(path.name()) + (why.empty() ? std::string() : ": " + why));
        }
    }
    writeFileAtomically(marker, std::string(kExampleMarkerText) + "Found:" + names + "; the user chose to move them" +
                                    (backup.empty() ? std::string() : " into " + backup.native()) + ".\r\n");
    if (!rowsGo.empty() && FKDATAFOPEN()) {
        DBSERVERR& server = *tableServers().GOFKODSERVER;
        server.setOrder("");
        int removed = 0;
        for (server.goTop(); !server.eof(); server.skip()) {
            if (server.deleted() || trimmedUpper(server.get("FEED_KOD")).rfind("ORNEK", 0) != 0 ||
                !rowsGo.count(trimmedUpper(server.get("DATA_FNAME"))))
                continue;
            const std::string code = trimBlanks(server.get("FEED_KOD"));
            const std::string file = trimBlanks(server.get("DATA_FNAME"));
            if (!server.deleteRecord()) continue;
            ++removed;
            programlog::line(text::cp1254ToUtf8("formula code " + code + " removed at the user's word: its problem file " +
                                                file + " was moved into " + paths::shown(backup)));
        }
        if (removed > 0) {
            server.pack();
            QOREINDEX();
            server.commit();
        }
        server.close();
        tableServers().GOFKODSERVER.reset();
    }
    std::string text;
    if (!moved.empty()) {
        text = "The example problems of an older installation were moved out of the data folder into\r\n" +
               paths::shown(backup) + ":";
        for (const std::string& name : moved) text += "\r\n" + name;
    }
    if (!notMoved.empty()) {
        if (!text.empty()) text += "\r\n\r\n";
        text += "These example problems of an older installation could not be moved out of the data folder "
                "and stay where they are:";
        for (const std::string& name : notMoved) text += "\r\n" + name;
    }
    MESS(text);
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
    MESS2(indexFailureText(kFailed, s.GCFKODINDEX, server.status().description));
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
