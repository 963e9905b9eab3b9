/*
 * Keeps the equation tables' file handling for their editors in one place. Opening reports a
 * missing or unusable table and otherwise hands back an open server. Loading creates a missing
 * table, records the file identity and reads the live rows. Saving hands a whole row set to
 * rewriteTable, which opens the table itself through FRMDBFOPEN. readStoredEquations reads both
 * tables outside any editor and gives nothing when either cannot be read in full.
 */
#include "foundation/equation_store.h"

#include <filesystem>
#include <system_error>

#include "foundation/backup_set.h"
#include "foundation/equation_types.h"
#include "foundation/problem_model.h"
#include "foundation/messages.h"
#include "platform/clock/clock.h"
#include "platform/ui/ui_service.h"

namespace tarvo {

bool FRMDBFOPEN(EquationTableKind kind, std::unique_ptr<DBSERVERR>& server) {
    const EquationTableInfo& info = equationTableInfo(kind);
    return openEquationTable(kind, info.missingText, info.openFailedText, server);
}

bool openEquationTable(EquationTableKind kind, const std::string& missingText, const std::string& openFailedText,
                       std::unique_ptr<DBSERVERR>& server) {
    // Any table already held in server is closed first, so a reopen never leaves the earlier
    // handle alive; server is empty on every false return.
    if (server) server->close();
    server.reset();
    if (!equationTableExists(kind)) {
        ui::current().message({"Warning...", missingText, ui::Icon::Information, ui::Buttons::Ok, nullptr});
        return false;
    }
    const paths::Path path = equationTablePath(kind);
    clearReadOnlyInReferenceFolder(path);
    server = std::make_unique<DBSERVERR>(path, false, false, "DBFCDX");
    // A table that opens but reports a bad status or opens read-only counts as failed; its error
    // text is taken before close and reset destroy the server.
    if (!server->isOpen() || !server->status().ok() || server->isReadOnly()) {
        // A damaged table opens read-only with a status: it is reported and
        // left alone like one that did not open.
        const std::string error = server->status().description;
        server->close();
        server.reset();
        MESS2(openFailedText + error);
        return false;
    }
    return true;
}

std::optional<LoadedEquations> loadEquationTable(EquationTableKind kind, ui::Owner owner) {
    if (!equationTableExists(kind) && !CREATEFORMULDBF(kind, owner)) return std::nullopt;
    LoadedEquations loaded;
    // Taken before the read: a save elsewhere between the two makes the
    // editor's save ask once too often, never write over it unasked.
    loaded.read = files::fileIdentity(paths::resolve(equationTablePath(kind)));
    std::unique_ptr<DBSERVERR> server;
    if (!FRMDBFOPEN(kind, server)) return std::nullopt;
    // The position is used as 1-based (hence the - 1 below); a position not above 0 collects no
    // types.
    const int typeField = server->fieldPos("INGTIP");
    loaded.rows = readLiveRecords(server, &loaded.fields);
    std::vector<std::string> types;
    if (typeField > 0)
        for (const auto& row : loaded.rows) types.push_back(row[static_cast<std::size_t>(typeField - 1)]);
    // Only the ingredient-type table gets a type list; the general table leaves types empty.
    if (kind == EquationTableKind::IngredientType) loaded.types = ingredientTypeList(types);
    return loaded;
}

std::optional<std::vector<StoredEquation>> readStoredEquations() {
    std::vector<StoredEquation> equations;
    for (const EquationTableKind kind : {EquationTableKind::General, EquationTableKind::IngredientType}) {
        if (!equationTableExists(kind)) continue;
        DBSERVERR server(equationTablePath(kind), true, true);
        // One table failing here ends the whole read with nothing, dropping any general equations
        // already gathered.
        if (!server.isOpen() || !server.status().ok() || server.isDamaged()) return std::nullopt;
        const bool typed = kind == EquationTableKind::IngredientType;
        for (server.goTop(); !server.eof(); server.skip()) {
            if (server.deleted()) continue;
            // General equations carry a blank type.
            equations.push_back({kind, typed ? trimBlanks(server.get("INGTIP")) : std::string(),
                                 trimBlanks(server.get("CEV_BM")), trimBlanks(server.get("FORMUL"))});
        }
        // A read that stopped part-way holds only some of the equations.
        if (!server.status().ok()) return std::nullopt;
        server.close();
    }
    return equations;
}

void DKAYMESS() {
    ui::current().showWait("Process is being carried out. Please wait!");
    // Blocks the caller for a fixed 400 ms on the platform clock between showing and hiding the
    // box.
    clock::current().sleepMs(400);
    ui::current().hideWait();
}

bool FRMDATAKAYDI(EquationTableKind kind, const TableRows& rows, std::optional<files::FileIdentity>& known) {
    std::unique_ptr<DBSERVERR> server;
    // rewriteTable opens the table through the lambda itself; known is passed on so the rewrite
    // can compare and record the table's version.
    const RewriteResult r = rewriteTable([&] { return FRMDBFOPEN(kind, server); }, server, rows, &known);
    if (!r.ok) {
        // Only a failure not already shown to the user is reported here, so no message appears
        // twice.
        if (r.untold()) reportRewriteFailure(r);
        return false;
    }
    DKAYMESS();
    return true;
}

bool backupEquationTables(ui::Owner owner) {
    return VTYEDEKLE(owner, referenceTableSet());
}

void YEDEKLENSINMI(ui::Owner owner) {
    // Backs up only on Yes, and the backup's result is not used.
    if (askYesNo(owner, "Warning...", "Backup changed database files?\n\nRecomended!"))
        backupEquationTables(owner);
}

}  // namespace tarvo
