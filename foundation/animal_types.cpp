#include "foundation/animal_types.h"

#include <algorithm>
#include <filesystem>

#include "foundation/messages.h"
#include "foundation/ref_tables.h"
#include "foundation/table_rewrite.h"
#include "foundation/tables.h"
#include "platform/paths/paths.h"

namespace tarvo {
namespace {

constexpr const char* kTypesFile = "KRVHATUKOD.DBF";
constexpr const char* kListsFile = "KRVHTBMSPEC.DBF";
constexpr const char* kTooMany = "Animal type count can not be more than 50...";

std::string trimmed(const std::string& s) {
    const auto b = s.find_first_not_of(' ');
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

paths::Path referencePath(const char* file) { return referenceFolder() / file; }

bool existsInReferenceFolder(const char* file) {
    std::error_code ec;
    return !referenceFolder().empty() && std::filesystem::exists(paths::resolve(referencePath(file)).fs(), ec);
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

// The list rows loaded when a move needs them; false when the opener
// refused. `moves` says whether there is anything to move.
bool ensureLists(AnimalTypeEdits& edits, bool& moves) {
    moves = edits.listsLoaded;
    if (edits.listsLoaded) return true;
    ListRows rows;
    // Taken before the read: a save elsewhere between the two makes the
    // editor's save ask once too often, never write over it unasked.
    edits.listsRead = referenceTableVersion(kListsFile);
    switch (edits.loadLists(rows)) {
        case ListLoad::Failed: return false;
        case ListLoad::Empty: return true;
        case ListLoad::Loaded: break;
    }
    edits.AHTBS = std::move(rows);
    edits.listsLoaded = moves = true;
    return true;
}

int count(const AnimalTypeEdits& edits) { return static_cast<int>(edits.types.rows.size()); }

// One shifted run of a row, by way of a copy, so that no value is written
// before it is read. Values are 1-based; `from`..`to` move by `by`.
void shiftValues(std::vector<std::string>& row, int from, int to, int by) {
    const int last = static_cast<int>(row.size());
    if (from > to || from < 1) return;
    std::vector<std::string> moving;
    for (int v = from; v <= to && v <= last; ++v) moving.push_back(row[static_cast<std::size_t>(v - 1)]);
    for (std::size_t i = 0; i < moving.size(); ++i) {
        const int target = from + static_cast<int>(i) + by;
        if (target >= 1 && target <= last) row[static_cast<std::size_t>(target - 1)] = moving[i];
    }
}

void clearValue(std::vector<std::string>& row, int v) {
    if (v >= 1 && v <= static_cast<int>(row.size())) row[static_cast<std::size_t>(v - 1)] = "F";
}

}  // namespace

void insertTypeColumn(ListRows& rows, int p, int n) {
    if (p < 1) return;
    const int c = p + kTypeColumnOffset, e = n + kTypeColumnOffset;
    for (auto& row : rows) {
        shiftValues(row, c, e, +1);
        clearValue(row, c);
    }
}

void deleteTypeColumn(ListRows& rows, int p, int n) {
    if (p < 1 || p > n) return;
    const int c = p + kTypeColumnOffset;
    for (auto& row : rows) {
        // A list longer than the table's columns (an imported types table)
        // clears the table's last column.
        const int e = std::min(n + kTypeColumnOffset, static_cast<int>(row.size()));
        if (c > e) continue;
        shiftValues(row, c + 1, e, -1);
        clearValue(row, e);
    }
}

ListLoad GETBMSTOARRAY(ListRows& rows) {
    if (!HTBMSDFOPEN()) return ListLoad::Failed;
    rows = readLiveRecords(tableServers().GOHTBMSSERVER);
    return rows.empty() ? ListLoad::Empty : ListLoad::Loaded;
}

AnimalTypeEdits makeAnimalTypeEdits(ListRows typeRows) {
    AnimalTypeEdits edits;
    edits.types.rows = std::move(typeRows);
    edits.types.codeField = 1;
    edits.types.codeWidth = 3;
    edits.types.blank = {"   ", std::string(40, ' ')};
    for (auto& row : edits.types.rows)
        if (row.size() < 2) row.resize(2);
    return edits;
}

int addAnimalType(ui::Owner owner, AnimalTypeEdits& edits) {
    if (const int p = count(edits) ? firstBlankRow(edits.types, kTypeNameField) : 0) return p;
    if (count(edits) >= kMaxAnimalTypes) {
        infoBox(owner, "Warning...", kTooMany);
        return 0;
    }
    edits.types.rows.push_back(edits.types.blank);
    renumber(edits.types, count(edits));
    // Adding moves no column: the new type n takes whatever column n holds.
    return count(edits);
}

bool insertAnimalType(ui::Owner owner, AnimalTypeEdits& edits, int p) {
    const int n = count(edits);
    if (n == 0 || p < 1 || p > n) return false;
    if (n >= kMaxAnimalTypes) {
        infoBox(owner, "Warning...", kTooMany);
        return false;
    }
    // The columns are read before the row goes in: when they cannot be,
    // the row change is not made at all.
    bool moves = false;
    if (!ensureLists(edits, moves)) return false;
    insertBlankRow(edits.types, p);
    if (moves) {
        insertTypeColumn(edits.AHTBS, p, n);
        edits.HTBSCHANGE = true;
    }
    edits.BOSKAYIT = true;
    return true;
}

bool deleteAnimalType(AnimalTypeEdits& edits, int p) {
    const int n = count(edits);
    if (p < 1 || p > n) return false;
    bool moves = false;
    if (!ensureLists(edits, moves)) return false;
    removeRow(edits.types, p);
    edits.HTKCHANGE = true;
    if (moves) {
        deleteTypeColumn(edits.AHTBS, p, n);
        edits.HTBSCHANGE = true;
    }
    return true;
}

int BOSKAYSIL(AnimalTypeEdits& edits) {
    int removed = 0;
    for (int p = firstBlankRow(edits.types, kTypeNameField); p > 0; p = firstBlankRow(edits.types, kTypeNameField)) {
        const int n = count(edits);
        removeRow(edits.types, p);
        if (edits.listsLoaded) {
            deleteTypeColumn(edits.AHTBS, p, n);
            edits.HTBSCHANGE = true;
        }
        ++removed;
    }
    edits.BOSKAYIT = false;
    return removed;
}

bool saveAnimalTypes(ui::Owner owner, AnimalTypeEdits& edits, FileSteps& steps) {
    auto& servers = tableServers();
    const std::vector<dbf::FieldDef> typeFields = liveStructure(&HTKDATAFOPEN, servers.GOHTKODSERVER);
    if (typeFields.empty()) return false;
    std::vector<TableStage> stages;
    stages.push_back({referencePath(kTypesFile), stageRows(typeFields, edits.types.rows),
                      static_cast<long>(edits.types.rows.size()), "Animal type code database could not be written...",
                      &edits.typesRead});
    if (edits.HTBSCHANGE) {
        const std::vector<dbf::FieldDef> listFields = liveStructure(&HTBMSDFOPEN, servers.GOHTBMSSERVER);
        if (listFields.empty()) return false;
        stages.push_back({referencePath(kListsFile), stageRows(listFields, edits.AHTBS),
                          static_cast<long>(edits.AHTBS.size()),
                          "Animal type nutrient filter database could not be written...", &edits.listsRead});
    }
    const TableSetResult result = replaceTableSet(stages, {}, steps);
    if (!result.ok()) {
        // The user kept a version saved elsewhere, or was told of a save
        // that never ended: nothing more to say.
        if (result.untold()) MESS2(result.message);
        return false;
    }
    edits.HTKCHANGE = edits.HTBSCHANGE = false;
    infoBox(owner, "Info...", "The changes saved...");
    return true;
}

bool createAnimalTypesTable() {
    const paths::Path path = paths::resolve(referencePath(kTypesFile));
    if (!createReferenceTable(path, kTypesFile, HTKOD_STRUCT(), "Animal type codes database could not be created..."))
        return false;
    DBSERVERR table(path, false, false, "DBFCDX");
    if (!table.isOpen() || !table.status().ok()) {
        MESS2("Animal type codes database could not be opened...");
        return false;
    }
    if (!table.append()) {
        table.close();
        MESS2("Adding record to animal species codes database failed...\r\n\r\nTry again later!");
        return false;
    }
    table.putNumber("KOD", static_cast<double>(table.recNo()));
    table.commit();
    table.close();
    return true;
}

std::optional<ListRows> loadAnimalTypes(std::optional<files::FileIdentity>* read) {
    if (!existsInReferenceFolder(kTypesFile) && !createAnimalTypesTable()) return std::nullopt;
    if (read) *read = referenceTableVersion(kTypesFile);
    if (!HTKDATAFOPEN()) return std::nullopt;
    return readLiveRecords(tableServers().GOHTKODSERVER);
}

std::optional<std::vector<std::string>> HTLISTAL() {
    if (!HTKDATAFOPEN()) return std::nullopt;
    std::vector<dbf::FieldDef> fields;
    const ListRows rows = readLiveRecords(tableServers().GOHTKODSERVER, &fields);
    int name = 2;
    for (std::size_t i = 0; i < fields.size(); ++i)
        if (fields[i].name == "HTNAME") name = static_cast<int>(i + 1);
    std::vector<std::string> names;
    for (const auto& row : rows)
        names.push_back(name <= static_cast<int>(row.size()) ? trimmed(row[static_cast<std::size_t>(name - 1)]) : "");
    return names;
}

std::optional<NutrientListTable> loadNutrientLists() {
    if (!existsInReferenceFolder(kListsFile)) {
        // Made empty and then seeded like an empty table: readers match the
        // lists with the definitions row by row.
        if (!createReferenceTable(paths::resolve(referencePath(kListsFile)), kListsFile, DBF_STRSTRUCT_HTBS(),
                                  "Animal type nutrient specs database have not created!"))
            return std::nullopt;
    }
    auto& servers = tableServers();
    NutrientListTable table;
    // Taken before the read: a save elsewhere between the two makes the
    // editor's save ask once too often, never write over it unasked.
    table.read = referenceTableVersion(kListsFile);
    if (!HTBMSDFOPEN()) return std::nullopt;
    table.rows = readLiveRecords(servers.GOHTBMSSERVER, &table.fields);
    if (!table.rows.empty()) return table;

    if (!BMDATAFOPEN()) return std::nullopt;
    const ListRows definitions = readLiveRecords(servers.GOBMDESCSERVER);
    const std::size_t width = std::max<std::size_t>(table.fields.size(), kTypeColumnOffset);
    for (const auto& d : definitions) {
        std::vector<std::string> row(width, "F");
        for (std::size_t j = 0; j < kTypeColumnOffset; ++j) row[j] = j < d.size() ? d[j] : std::string();
        table.rows.push_back(std::move(row));
    }
    table.seeded = true;
    return table;
}

bool HTBMSPKAYDI(const ListRows& rows, std::optional<files::FileIdentity>& known) {
    const RewriteResult result = rewriteTable(&HTBMSDFOPEN, tableServers().GOHTBMSSERVER, rows, &known);
    if (result.untold()) reportRewriteFailure(result);
    return result.ok;
}

}  // namespace tarvo
