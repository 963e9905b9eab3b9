#include "foundation/nutrient_save.h"

#include <filesystem>
#include <map>

#include "foundation/backup_set.h"
#include "foundation/messages.h"
#include "foundation/ref_tables.h"
#include "foundation/numbers.h"
#include "foundation/table_rewrite.h"
#include "foundation/tables.h"
#include "platform/paths/paths.h"
#include "platform/text/number_entry.h"

namespace tarvo {
namespace {

constexpr int kShortNameField = 3;  // ABRRE in both row kinds

std::string trimmed(const std::string& s) {
    const auto b = s.find_first_not_of(' ');
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

void INFOBILGI(ui::Owner owner, const std::string& text) {
    ui::current().hideWait();
    ui::current().message({"Info...", text, ui::Icon::Information, ui::Buttons::Ok, owner});
}

// The structure of a live table as its opener sees it; empty when the
// opener refused (it has said why).
std::vector<dbf::FieldDef> liveStructure(bool (*opener)(), std::unique_ptr<DBSERVERR>& server) {
    std::vector<dbf::FieldDef> fields;
    if (opener() && server) fields = server->structure();
    if (server) server->close();
    server.reset();
    return fields;
}

paths::Path referencePath(const char* file) { return paths::join(referenceFolder(), file); }

// A definition's decimals as the editor and the tables hold them: a blank
// DECIM keeps none.
int definedDecimals(const std::string& decim) {
    return isBlankNumberText(decim) ? 0 : static_cast<int>(numberTextValue(decim));
}

// The decimals of each short name in the live definitions table; empty
// when it cannot be read (the save then fails on it anyway).
std::map<std::string, int> liveDecimals() {
    std::map<std::string, int> out;
    dbf::Table t;
    if (!t.open(paths::resolve(referencePath("KRVBMDESC.DBF")), dbf::Share::Shared, dbf::Access::ReadOnly)) return out;
    for (t.goTop(); !t.eof(); t.skip())
        if (!t.deleted()) out.emplace(trimmed(t.get("ABRRE")), definedDecimals(t.get("DECIM")));
    return out;
}

// The values of the live matrix each nutrient in `lowered` keeps with more
// decimals than its new count, as "name value" in record order.
std::map<std::string, std::vector<std::string>> valuesBeyond(const std::map<std::string, int>& lowered) {
    std::map<std::string, std::vector<std::string>> out;
    dbf::Table t;
    if (!t.open(paths::resolve(referencePath("KRVREFMAT.DBF")), dbf::Share::Shared, dbf::Access::ReadOnly)) return out;
    for (t.goTop(); !t.eof(); t.skip()) {
        if (t.deleted()) continue;
        for (const auto& [name, decimals] : lowered) {
            if (t.fieldPos(name) == 0) continue;
            const std::string value = trimmed(t.get(name));
            const auto number = text::numberEntry(value, text::NumberSign::Signed);
            if (number && !number->empty() && text::decimalsOf(*number) > decimals)
                out[name].push_back(trimmed(t.get("YM_ADI")) + " " + value);
        }
    }
    return out;
}

}  // namespace

std::string loweredDecimalsNotice(const RowList& definitions) {
    std::map<std::string, int> lowered;
    const std::map<std::string, int> before = liveDecimals();
    for (const auto& row : definitions.rows) {
        if (row.size() < 5) continue;
        const std::string name = trimmed(row[kShortNameField - 1]);
        const auto old = before.find(name);
        const int now = definedDecimals(row[4]);
        if (!name.empty() && old != before.end() && now < old->second) lowered[name] = now;
    }
    if (lowered.empty()) return {};
    const auto values = valuesBeyond(lowered);
    if (values.empty()) return {};
    std::string text = "The Reference Matrix keeps values with more decimals than their nutrient now keeps. "
                       "They were not rounded; check them:";
    for (const auto& [name, list] : values) {
        const int kept = lowered[name];
        text += "\r\n\r\n" + name + " (" + std::to_string(kept) + (kept == 1 ? " decimal):" : " decimals):");
        for (const std::string& v : list) text += "\r\n" + v;
    }
    return text;
}

void BOSKAYSIL(NutrientEdits& edits) {
    for (int p = firstBlankRow(edits.definitions, kShortNameField); p > 0;
         p = firstBlankRow(edits.definitions, kShortNameField)) {
        const bool withList = p <= static_cast<int>(edits.lists.rows.size());
        removeRow(edits.definitions, p, withList ? &edits.lists : nullptr);
    }
    renumber(edits.definitions);
    edits.blankRows = false;
}

void DEGAKTARTO_HTBS(NutrientEdits& edits) {
    auto& defs = edits.definitions.rows;
    auto& lists = edits.lists.rows;
    for (std::size_t i = 0; i < defs.size(); ++i) {
        if (i >= lists.size()) lists.push_back(edits.lists.blank);
        if (lists[i].size() < 3) lists[i].resize(3);
        for (std::size_t j = 0; j < 3 && j < defs[i].size(); ++j) lists[i][j] = defs[i][j];
    }
    if (lists.size() > defs.size()) lists.resize(defs.size());
}

NutrientSaveOutcome saveNutrientDefinitions(ui::Owner owner, NutrientEdits& edits, FileSteps& steps) {
    if (!edits.BMCHANGE && !edits.ALAN3DEG) {
        ui::current().message({"Warning...", "No changes have been made yet...", ui::Icon::Information,
                               ui::Buttons::Ok, owner});
        return NutrientSaveOutcome::NothingChanged;
    }
    ui::current().showWait("Process is being carried out. Please wait!");
    // Read from the tables as they are before the save replaces them.
    const std::string lowered = loweredDecimalsNotice(edits.definitions);

    // The rows are worked on as a copy: a failed save leaves the editor's
    // rows as the user left them.
    NutrientEdits work = edits;
    if (work.blankRows) BOSKAYSIL(work);
    DEGAKTARTO_HTBS(work);

    auto& servers = tableServers();
    const std::vector<dbf::FieldDef> defFields = liveStructure(&BMDATAFOPEN, servers.GOBMDESCSERVER);
    if (defFields.empty()) {
        ui::current().hideWait();
        return NutrientSaveOutcome::Failed;
    }
    const std::vector<dbf::FieldDef> listFields = liveStructure(&HTBMSDFOPEN, servers.GOHTBMSSERVER);
    if (listFields.empty()) {
        ui::current().hideWait();
        return NutrientSaveOutcome::Failed;
    }

    const long defCount = static_cast<long>(work.definitions.rows.size());
    std::vector<TableStage> stages;
    stages.push_back({referencePath("KRVBMDESC.DBF"), stageRows(defFields, work.definitions.rows), defCount,
                      "Nutrient definitions could not be written!", &work.definitionsRead});
    stages.push_back({referencePath("KRVHTBMSPEC.DBF"), stageRows(listFields, work.lists.rows), defCount,
                      "Nutrient lists could not be written!", &work.listsRead});
    // The matrix is read by the save itself (its values are carried over):
    // its version is taken before that read, so a save elsewhere after it
    // is not written over unasked.
    std::optional<files::FileIdentity> matrixRead;
    if (work.ALAN3DEG) {
        std::vector<std::string> shortNames;
        for (const auto& row : work.definitions.rows)
            if (row.size() >= kShortNameField) shortNames.push_back(trimmed(row[kShortNameField - 1]));
        // Definitions and matrix columns go one for one; a set that would
        // not is refused before anything is written.
        if (const auto lost = matrixColumnMismatch(shortNames)) {
            INFOBILGI(owner, "The nutrient " + *lost +
                                 " cannot have a column of its own in the Reference Matrix!\r\n\r\n"
                                 "Nothing was saved.");
            return NutrientSaveOutcome::Failed;
        }
        const paths::Path live = paths::resolve(referencePath("KRVREFMAT.DBF"));
        matrixRead = referenceTableVersion("KRVREFMAT.DBF");
        long records = -1;
        std::string fault;
        {
            dbf::Table t;
            if (t.open(live, dbf::Share::Shared, dbf::Access::ReadOnly) && !t.isDamaged()) {
                records = 0;
                for (t.goTop(); !t.eof(); t.skip()) if (!t.deleted()) ++records;
            } else {
                fault = t.status().description;
            }
        }
        if (records < 0) {
            // A damaged matrix is named with its fault: carrying its values
            // over would lose the records it cannot show.
            std::string text = "The existing Reference Matrix database could not be opened!";
            if (!fault.empty()) text += "\r\n\r\nKRVREFMAT.DBF: " + fault;
            INFOBILGI(owner, text);
            return NutrientSaveOutcome::Failed;
        }
        TableStage matrix;
        matrix.live = live;
        matrix.expectedRecords = records;
        matrix.failureMessage = "Could not add records to new Reference Matrix file!";
        matrix.known = &matrixRead;
        matrix.build = [fields = matrixFieldList(shortNames), live](FileSteps& s, const paths::Path& staged,
                                                                     std::string& message) {
            if (!s.createTable(staged, fields)) {
                message = "New Reference Matrix database could not be created.";
                return false;
            }
            if (s.appendFrom(staged, live)) return true;
            // The cause (a code too wide for its field, a damaged table)
            // is named with the table, so the user knows what to mend.
            message = "Could not add records to new Reference Matrix file!";
            if (!s.lastFailure().empty()) message += "\r\n\r\nKRVREFMAT.DBF: " + s.lastFailure();
            return false;
        };
        stages.push_back(std::move(matrix));
    }

    TableSetOptions options;
    options.backupFailureMessage = "The file copy process is failed!";
    const TableSetResult result = replaceTableSet(stages, options, steps);
    if (!result.ok()) {
        // The user kept a version saved elsewhere, or was told of a save
        // that never ended: nothing more to say.
        if (result.untold()) INFOBILGI(owner, result.message);
        else ui::current().hideWait();
        return NutrientSaveOutcome::Failed;
    }
    if (work.BMCHANGE) ui::current().message({"Info...", "Changes saved!", ui::Icon::Information, ui::Buttons::Ok, owner});
    if (!lowered.empty()) INFOBILGI(owner, lowered);
    const bool rebuilt = work.ALAN3DEG;
    work.BMCHANGE = work.ALAN3DEG = false;
    edits = std::move(work);
    if (rebuilt) {
        INFOBILGI(owner, "The equired changes in Referance Matrix is done...");
        if (askYesNo(owner, "Warning...", "Backup changed database files?\n\nRecommended!"))
            VTYEDEKLE(owner, referenceTableSet());
    }
    ui::current().hideWait();
    return NutrientSaveOutcome::Saved;
}

}  // namespace tarvo
