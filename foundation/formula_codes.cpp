/*
 * Keeps the formula code catalogue (table records pairing a FEED_KOD code with a DATA_FNAME
 * problem file name) in step with the problem files in the data folder, and fills the nutrient
 * lists of the model. GETFKODLIST cleans the catalogue and builds the code box items with each
 * file's state. It warns once per folder when the folder seems to be away. KODBUL, ADDFEEDKOD,
 * removeFeedCode, codeWindowRows and storeFeedCodes read or change the catalogue and the item list
 * kept in the program-wide formulaCodes() state. Each catalogue function opens the table through
 * FKDATAFOPEN and lets it go through closeCatalogue before it returns.
 */
#include "foundation/formula_codes.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "foundation/feed_codes.h"
#include "foundation/files.h"
#include "foundation/messages.h"
#include "foundation/picker_adds.h"
#include "foundation/problem_files.h"
#include "foundation/problem_model.h"
#include "foundation/tables.h"
#include "foundation/text_helpers.h"
#include "platform/files/file_io.h"
#include "platform/log/program_log.h"
#include "platform/paths/paths.h"
#include "platform/text/codec.h"

namespace tarvo {
namespace fs = std::filesystem;

namespace {

// A catalogue file name stands for a file in the data folder only as a
// bare name: one with a folder part or "." / ".." names nothing there.
bool bareName(const std::string& name) {
    // Both separators count, as in the model's path texts: "SUB\A.KRV" or "SUB/A.KRV" is not bare,
    // "A.KRV" is.
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\\') == std::string::npos;
}

// What the data folder says of a file a code names.
enum class FileThere { Yes, No, CannotTell };

// A name that is not bare answers No without touching the disk. Otherwise fs::status with an error
// code gives three answers: not_found means No, none (the look itself failed) or unknown means
// CannotTell, and a folder or other non-regular entry also means No.
FileThere inDataFolder(const paths::Path& folder, const std::string& name) {
    if (!bareName(name)) return FileThere::No;
    std::error_code ec;
    const fs::file_status st = fs::status(paths::resolve(folder / paths::fromTable(name)).fs(), ec);
    if (st.type() == fs::file_type::not_found) return FileThere::No;
    if (st.type() == fs::file_type::none || st.type() == fs::file_type::unknown) return FileThere::CannotTell;
    return fs::is_regular_file(st) ? FileThere::Yes : FileThere::No;
}

// Nothing when the data folder can be listed and searched; else the
// system's reason. A folder that cannot be listed is not looked into
// case-insensitively either, and one that can be listed but not searched
// (read but no search right) names its files without letting any be
// reached: in both, what it holds cannot be told.
std::optional<std::string> folderUnreadable(const paths::Path& folder) {
    std::error_code ec;
    // Opening an iterator needs the read right on the folder. The status of "folder/." below needs
    // the search right, so both rights are checked.
    fs::directory_iterator it(folder.fs(), ec);
    if (!ec) static_cast<void>(fs::status(folder.fs() / ".", ec));
    if (!ec) return std::nullopt;
    // An error without a number still yields a reason, EIO, so the text never shows an empty
    // cause.
    return files::errnoText(ec.value() != 0 ? ec.value() : EIO);
}

// The first part names the folder. The middle part depends on whether a reason for an unreadable
// folder is given, and the advice that ends the text is the same in both cases.
std::string awayFolderText(const paths::Path& folder, const std::optional<std::string>& unreadable) {
    std::string text = "The data folder\r\n" + paths::shown(folder) + "\r\n";
    text += unreadable ? "cannot be read (" + *unreadable + "), so none of the problem files of the formula codes "
                                                            "can be found there."
                       : "holds none of the problem files of the formula codes.";
    text += "\r\n\r\nNo code was removed. If the folder is on a share or a removable disk that is not "
            "there now, connect it and start the program again. A code whose problem file was moved or "
            "deleted is marked in the formula code box; choosing it offers to remove it.";
    return text;
}

// Resetting the server lets go of the catalogue table; the next user opens it again through
// FKDATAFOPEN.
void closeCatalogue() { tableServers().GOFKODSERVER.reset(); }

}  // namespace

// Function-local static: one state for the whole program, made on first use. resetFormulaCodes
// assigns a fresh value-initialised state over it.
FormulaCodeState& formulaCodes() {
    static FormulaCodeState state;
    return state;
}

void resetFormulaCodes() { formulaCodes() = FormulaCodeState{}; }

// "%2d" pads to two places: n=3 with code "ABC" gives "    3.- ABC", n=12 gives "   12.- ABC".
// Numbers from 100 up widen the item.
std::string codeItemText(int n, const std::string& code) {
    char number[16];
    std::snprintf(number, sizeof number, "%2d", n);
    return std::string("   ") + number + ".- " + code;
}

// Reverses codeItemText: from "3.- ABC" the first '-' is at 2 and the code starts two further on,
// giving "ABC". Text without a dash, or ending at the dash, gives "".
std::string codeOfItem(const CodeItem& item) {
    const std::string shown = trimBlanks(item.text);
    const auto dash = shown.find('-');
    if (dash == std::string::npos || dash + 2 > shown.size()) return {};
    return shown.substr(dash + 2);
}

// Makes two passes over the catalogue. The first, in record order, deletes the records that lack a
// code or a file. The second, in FEEDKODX order after the rebuilt index, makes one item per live
// record after the kMixedCodes item.
std::vector<CodeItem> GETFKODLIST() {
    std::vector<CodeItem> list;
    if (!FKDATAFOPEN()) return list;
    DBSERVERR& t = *tableServers().GOFKODSERVER;
    const paths::Path folder = paths::resolve(paths::folders().GCDATADIR);
    const std::optional<std::string> unreadable = folderUnreadable(folder);
    // A record without a code or a file name names nothing to open. Every
    // other record stays whatever the data folder holds: a file not found
    // may be on a stick not mounted, on a share not there or not yet
    // delivered by a sync client, and only the user can tell.
    int removed = 0;
    t.setOrder("");
    for (t.goTop(); !t.eof(); t.skip()) {
        if (t.deleted()) continue;
        const std::string code = trimBlanks(t.get("FEED_KOD"));
        const std::string file = trimBlanks(t.get("DATA_FNAME"));
        if (!code.empty() && !file.empty()) continue;
        // A record counts as removed only when the delete call succeeds and the record then reads
        // as deleted.
        if (!(t.deleteRecord() && t.deleted())) continue;
        ++removed;
        // A record without a code is removed without a log line, since it has nothing to name.
        if (!code.empty())
            programlog::line(text::cp1254ToUtf8("formula code " + code + " removed: it names no problem file"));
    }
    // Packing, which rewrites the table without its deleted records, happens only when this pass
    // removed one.
    if (removed > 0) t.pack();
    t.commit();
    // The index is rebuilt only after the commit, so it is built from the records as they are on
    // disk.
    QOREINDEX();
    t.setOrder("FEEDKODX");
    t.commit();
    list.push_back({kMixedCodes, kMixedCodes});
    // The rows a new catalogue starts with name example files that no
    // installation writes: their files missing says nothing of the folder.
    const auto& starters = feedCodeExamples();
    int found = 0;
    int named = 0;
    int namedMissing = 0;
    int n = 0;
    for (t.goTop(); !t.eof(); t.skip()) {
        if (t.deleted()) continue;
        const std::string code = trimBlanks(t.get("FEED_KOD"));
        const std::string file = trimBlanks(t.get("DATA_FNAME"));
        // When the folder cannot be read no file is looked up, and every code is marked
        // CannotTell.
        CodeFile state = CodeFile::CannotTell;
        if (!unreadable) {
            const FileThere there = inDataFolder(folder, file);
            state = there == FileThere::Yes ? CodeFile::Found
                    : there == FileThere::No ? CodeFile::NotFound
                                             : CodeFile::CannotTell;
        }
        // A starter row is matched on both its code and its file. A user's row that reuses only
        // one of them is counted as a named row.
        const bool starting = std::find(starters.begin(), starters.end(), std::pair(code, file)) != starters.end();
        // A found starter file still counts toward `found`, so it keeps the folder from being
        // taken as away.
        if (state == CodeFile::Found) ++found;
        if (!starting) ++named;
        if (state == CodeFile::NotFound && !starting) ++namedMissing;
        list.push_back({codeItemText(++n, code), file, state});
    }
    closeCatalogue();
    FormulaCodeState& state = formulaCodes();
    // One code's file not found may be the file the user deleted: only
    // none found of several, or a folder that cannot be read, speaks of
    // the folder.
    const bool away = unreadable ? named > 0 : found == 0 && namedMissing >= 2;
    if (away) {
        // Said once for the folder while it stays away, not at every
        // refill of the box.
        if (state.awayFolderTold != folder) {
            state.awayFolderTold = folder;
            UYARI2(awayFolderText(folder, unreadable));
        }
    } else {
        state.awayFolderTold = paths::Path();
    }
    return list;
}

// The mark is appended to an item's text; a found file adds nothing. The final return covers
// values outside the three cases.
std::string codeFileMark(CodeFile file) {
    switch (file) {
    case CodeFile::Found: return {};
    case CodeFile::NotFound: return "   (file not found)";
    case CodeFile::CannotTell: return "   (folder cannot be read)";
    }
    return {};
}

std::optional<std::string> problemFileMissingText(const paths::Path& path) {
    const paths::Path resolved = paths::resolve(path);
    std::error_code fileError;
    const fs::file_status st = fs::status(resolved.fs(), fileError);
    // Any existing entry, even a folder, gives nothing. The text is made only when the file is not
    // found or its status could not be read.
    if (st.type() != fs::file_type::not_found && st.type() != fs::file_type::none) return std::nullopt;
    const paths::Path folder = resolved.parent();
    std::string text = paths::shown(resolved.name()) + " file could not find...\r\n\r\nFolder: " +
                       paths::shown(folder) + "\r\n\r\n";
    std::error_code ec;
    const fs::file_status at = fs::status(folder.fs(), ec);
    // The folder is checked before the file error. A missing folder also makes the file read
    // not_found, and the folder is the truer cause.
    if (at.type() == fs::file_type::not_found) {
        text += "The folder is not there: it may be on a share or a removable disk that is not connected now, "
                "or it was moved or renamed.";
    } else if (const std::optional<std::string> why = folderUnreadable(folder)) {
        text += "The folder cannot be read (" + *why + "), so whether the file is there cannot be told.";
    } else if (st.type() == fs::file_type::none) {
        text += "The file cannot be reached (" + files::errnoText(fileError.value() != 0 ? fileError.value() : EIO) +
                ").";
    } else {
        text += "It may have been moved, renamed or deleted; or the folder is on a share or a removable disk "
                "that is not connected now, and the folder seen here stands in its place.";
    }
    return text;
}

// Removal counts only when the code was registered before removeFeedCode and is gone after it.
// removeFeedCode reports nothing itself, so this re-check is the only proof. Only a proven removal
// is logged and answers true.
bool offerToRemoveCode(const std::string& code, const paths::Path& path, const std::string& missing,
                       ui::Owner owner) {
    if (!askBeforeLoss(owner, "Warning...",
                       missing + "\r\n\r\nRemove the formula code " + trimBlanks(code) +
                           "? No keeps it, and it opens its problem again once the file is back.",
                       ui::Icon::Warning))
        return false;
    if (!feedCodeRegistered(code)) return false;
    removeFeedCode(code);
    if (feedCodeRegistered(code)) return false;
    const paths::Path resolved = paths::resolve(path);
    programlog::line(text::cp1254ToUtf8("formula code " + trimBlanks(code) + " removed at the user's word: its problem file " +
                                        paths::shown(resolved.name()) + " was not found in " +
                                        paths::shown(resolved.parent())));
    return true;
}

// Only the file name of the path is compared, upper-cased the way the catalogue keys are. An empty
// name, or one that 1254 cannot hold, returns "" without opening the table. The first live record
// whose DATA_FNAME matches gives the code.
std::string KODBUL(const paths::Path& path) {
    // The catalogue keeps the name in 1254; one it cannot hold has no code.
    const std::optional<std::string> name = paths::toTable(GETFILENAME(trimBlanks(path.native())));
    const std::string wanted = name ? TRUPPERQO(*name) : std::string();
    if (wanted.empty() || !FKDATAFOPEN()) return {};
    DBSERVERR& t = *tableServers().GOFKODSERVER;
    std::string code;
    for (t.goTop(); !t.eof(); t.skip()) {
        if (t.deleted()) continue;
        if (nameKey(t.get("DATA_FNAME")) == wanted) {
            code = trimBlanks(t.get("FEED_KOD"));
            break;
        }
    }
    closeCatalogue();
    return code;
}

int codeItemIndex(const std::vector<CodeItem>& list, const std::string& code) {
    // Codes are compared by nameKey on both sides, so blanks and case in the item text do not
    // matter. An empty key matches nothing.
    const std::string wanted = nameKey(code);
    if (wanted.empty()) return -1;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (nameKey(codeOfItem(list[i])) == wanted) return static_cast<int>(i);
    return -1;
}

bool ADDFEEDKOD(const std::string& code, const std::string& fileName, ui::Owner owner) {
    if (!FKDATAFOPEN()) return false;
    DBSERVERR& t = *tableServers().GOFKODSERVER;
    // The code is stored padded to 15 characters, the width of the catalogue key, and the
    // duplicate check uses that same padded form.
    const std::string key = padText(trimBlanks(code), 15);
    if (feedCodeIn(t, key)) {
        // The table is let go before the message box comes up, so it is not held while the box
        // waits for the user.
        closeCatalogue();
        infoBox(owner, "Warning...", codeExistsText(code));
        return false;
    }
    if (!t.APPEND()) {
        closeCatalogue();
        infoBox(owner, "Warning...",
                "Add records to the Mixed Feed Codes Database failed!\r\n\r\nTry again later...");
        return false;
    }
    t.put("FEED_KOD", key);
    t.put("DATA_FNAME", fileName);
    // The index is built from the records on disk.
    t.commit();
    QOREINDEX();
    t.commit();
    closeCatalogue();

    // The new item is added at the end of the in-memory list, not in index order. Its number
    // follows the last item's: after "   12.- ABC" the text before the dot is "12", so n becomes
    // 13. An empty list, or one holding only kMixedCodes, starts at 1.
    auto& list = formulaCodes().GAFKODLIST;
    int n = 1;
    if (!list.empty()) {
        const std::string last = list.back().text;
        const auto dot = last.find('.');
        if (last != kMixedCodes && dot != std::string::npos)
            n = std::atoi(trimBlanks(last.substr(0, dot)).c_str()) + 1;
    }
    list.push_back({codeItemText(n, trimBlanks(key)), fileName});
    return true;
}

std::string codeExistsText(const std::string& code) {
    // The code is padded as it is stored, so the message shows the same 15-character key the
    // catalogue compared.
    return padText(trimBlanks(code), 15) + " Code exist...\r\n\r\nPlease change this code...";
}

void removeFeedCode(const std::string& code) {
    const std::string wanted = nameKey(code);
    if (wanted.empty()) return;
    if (FKDATAFOPEN()) {
        DBSERVERR& t = *tableServers().GOFKODSERVER;
        // With no index order every record is visited, and all records carrying the code are
        // deleted, duplicates included.
        t.setOrder("");
        bool removed = false;
        for (t.goTop(); !t.eof(); t.skip())
            if (!t.deleted() && nameKey(t.get("FEED_KOD")) == wanted) removed = t.deleteRecord() || removed;
        if (removed) {
            t.pack();
            t.commit();
            QOREINDEX();
            t.commit();
        }
        closeCatalogue();
    }
    auto& list = formulaCodes().GAFKODLIST;
    const int at = codeItemIndex(list, code);
    // The item at index 0, the kMixedCodes item that GETFKODLIST puts first, is never erased. The
    // list is updated even when the table could not be opened.
    if (at > 0) list.erase(list.begin() + at);
}

files::LegacyNames adoptLegacyProblemNames(const paths::Path& folder,
                                           const std::vector<std::string>& registered) {
    std::vector<std::string> wanted;
    // The registered names are turned into keys once, before the predicate runs for each file.
    for (const std::string& name : registered) wanted.push_back(nameKey(name));
    // The predicate gets each name as decoded. It accepts a problem file name, or a name whose
    // 1254 form, upper-cased, is among the registered names.
    return files::adoptLegacyNames(folder, [&wanted](const std::string& decoded) {
        if (isProblemFileName(decoded)) return true;
        const std::optional<std::string> held = paths::toTable(decoded);
        return held && std::find(wanted.begin(), wanted.end(), TRUPPERQO(*held)) != wanted.end();
    });
}

std::string keptLegacyNamesText(const std::vector<std::string>& kept) {
    std::string text =
        "These files keep the names an earlier version gave them, because the data folder cannot be "
        "written or their new names are taken, so the Open dialog cannot list them:\n";
    for (const std::string& name : kept) text += "\n" + paths::shown(name);
    text += "\n\nMake the data folder writable, or give the files other names, to open them here.";
    return text;
}

std::string unkeptProblemNamesText(const std::vector<std::string>& unkept) {
    std::string text =
        "These problem files are not listed: their names hold a letter or sign that the formula codes cannot "
        "keep, so they cannot take a code:\n";
    for (const std::string& name : unkept) text += "\n" + paths::shown(name);
    text += "\n\nSave each under a name in Turkish or Western European letters (File, Save As) to give it a code.";
    return text;
}

// Only records with both a code and a file are taken, and the catalogue is let go before the
// folder is listed. In entry mode the rows are the unregistered problem files with a blank
// 15-character code. Otherwise they are the registered files with their codes, taking the
// upper-cased name from the catalogue rather than the name on disk.
std::optional<std::vector<CodeRow>> codeWindowRows(bool entryMode, std::vector<std::string>* unkept) {
    if (!FKDATAFOPEN()) return std::nullopt;
    std::vector<std::string> registeredNames;
    std::vector<std::string> registeredCodes;
    {
        DBSERVERR& t = *tableServers().GOFKODSERVER;
        for (t.goTop(); !t.eof(); t.skip()) {
            if (t.deleted()) continue;
            const std::string code = trimBlanks(t.get("FEED_KOD"));
            const std::string file = trimBlanks(t.get("DATA_FNAME"));
            if (code.empty() || file.empty()) continue;
            registeredNames.push_back(TRUPPERQO(file));
            registeredCodes.push_back(code);
        }
        closeCatalogue();
    }
    std::vector<CodeRow> rows;
    std::error_code ec;
    const paths::Path folder = paths::resolve(paths::folders().GCDATADIR);
    // A raw name that cannot take its UTF-8 name is still listed: the rows
    // keep 1254 names, which is what such a name is.
    adoptLegacyProblemNames(folder, registeredNames);
    // An error while listing or looking at an entry ends the loop. The rows gathered so far are
    // still returned.
    for (fs::directory_iterator it(folder.fs(), ec), end; !ec && it != end; it.increment(ec)) {
        // The rows and the catalogue hold 1254 names; a file whose name
        // 1254 cannot hold cannot be registered.
        const std::string onDisk = it->path().filename().string();
        const std::optional<std::string> held = paths::toTable(onDisk);
        if (!held) {
            // Names 1254 cannot hold are reported through `unkept` only in entry mode, and only
            // for regular problem files.
            if (entryMode && unkept && isProblemFileName(onDisk) && it->is_regular_file(ec)) unkept->push_back(onDisk);
            continue;
        }
        const std::string& name = *held;
        if (!isProblemFileName(name) || !it->is_regular_file(ec)) continue;
        const auto found = std::find(registeredNames.begin(), registeredNames.end(), TRUPPERQO(name));
        if (entryMode && found == registeredNames.end()) rows.push_back({std::string(15, ' '), name});
        if (!entryMode && found != registeredNames.end()) {
            const auto p = static_cast<std::size_t>(found - registeredNames.begin());
            rows.push_back({registeredCodes[p], registeredNames[p]});
        }
    }
    return rows;
}

// A row is appended only when its code is not blank; a failed append skips that row. The rows are
// not compared with records already in the table, and the answer is true whenever the table
// opened.
bool storeFeedCodes(const std::vector<CodeRow>& rows) {
    if (!FKDATAFOPEN()) return false;
    DBSERVERR& t = *tableServers().GOFKODSERVER;
    for (const CodeRow& row : rows) {
        if (trimBlanks(row.code).empty()) continue;
        if (!t.APPEND()) continue;
        t.put("FEED_KOD", row.code);
        t.put("DATA_FNAME", row.file);
    }
    t.commit();
    QOREINDEX();
    t.commit();
    closeCatalogue();
    return true;
}

// If the table cannot be opened, GABMDESC keeps its old rows. Otherwise it is replaced by every
// live row that has an abbreviation.
void GETBMDESC() {
    if (!BMDATAFOPEN()) return;
    DBSERVERR& t = *tableServers().GOBMDESCSERVER;
    std::vector<NutrientDescription> rows;
    for (t.goTop(); !t.eof(); t.skip()) {
        if (t.deleted()) continue;
        const std::string abbreviation = trimBlanks(t.get("ABRRE"));
        if (abbreviation.empty()) continue;
        rows.push_back({static_cast<long>(t.getNumber("KOD")), abbreviation,
                        static_cast<int>(t.getNumber("DECIM"))});
    }
    tableServers().GOBMDESCSERVER.reset();
    formulaCodes().GABMDESC = std::move(rows);
}

void GETBMFROMHTBS() {
    FormulaCodeState& state = formulaCodes();
    if (!HTBMSDFOPEN()) return;
    // WEIGHT and DM always lead the list, with codes 1 and 2 and units Kg/Kg and %.
    std::vector<std::string> names = {"WEIGHT", "DM"};
    std::vector<std::string> units = {"Kg/Kg", "%"};
    std::vector<long> codes = {1, 2};
    {
        DBSERVERR& t = *tableServers().GOHTBMSSERVER;
        // The mark column follows three leading columns: with GUNEWHTKOD=2 the column read is 5. A
        // code of 0 or less, or a column past the last field, adds no names.
        const int column = state.GUNEWHTKOD + 3;
        if (state.GUNEWHTKOD > 0 && column <= t.fieldCount()) {
            for (t.goTop(); !t.eof(); t.skip()) {
                if (t.deleted()) continue;
                const std::string mark = trimBlanks(t.get(column));
                if (mark != "T" && mark != "t" && mark != "Y" && mark != "y") continue;
                const std::string name = trimBlanks(t.get("ABRRE"));
                // A name already in the list, WEIGHT and DM included, is not added again.
                if (name.empty() || std::find(names.begin(), names.end(), name) != names.end()) continue;
                names.push_back(name);
                codes.push_back(static_cast<long>(t.getNumber("KOD")));
            }
        }
        tableServers().GOHTBMSSERVER.reset();
    }
    // The code is cleared once the table has been read, even when no row was marked. If the first
    // table could not be opened, the function has already returned and the code stays.
    state.GUNEWHTKOD = 0;
    if (!BMDATAFOPEN()) return;
    // New names get empty units here. Each live description row with the same abbreviation then
    // sets that unit, so the last matching row wins.
    units.resize(names.size());
    {
        DBSERVERR& t = *tableServers().GOBMDESCSERVER;
        for (t.goTop(); !t.eof(); t.skip()) {
            if (t.deleted()) continue;
            const std::string abbreviation = trimBlanks(t.get("ABRRE"));
            for (std::size_t i = 0; i < names.size(); ++i)
                if (names[i] == abbreviation) units[i] = trimBlanks(t.get("UNIT"));
        }
        tableServers().GOBMDESCSERVER.reset();
    }
    ProblemModel& m = model();
    std::vector<ModelRow> rows;
    std::vector<TextRow> matrix;
    for (std::size_t i = 0; i < names.size(); ++i) {
        ModelRow row(kBmCells);
        row.code = codes[i];
        row.cell(2) = padText(names[i], 15);
        row.cell(3) = padText(units[i], 11);
        // WEIGHT's fixed share is right-aligned like every number cell.
        row.cell(4) = names[i] == "WEIGHT" ? std::string(kWeightCell) : std::string(11, ' ');
        rows.push_back(std::move(row));
        // Each nutrient row gets one empty matrix row, so GAAMAT ends with as many rows as GABM.
        matrix.emplace_back();
    }
    m.GABMNAMES.assign(names);
    m.GABMUNITS.assign(units);
    m.GABM.assign(std::move(rows));
    m.GAAMAT.assign(std::move(matrix));
    m.GLBMCHANGED = true;
}

}  // namespace tarvo
