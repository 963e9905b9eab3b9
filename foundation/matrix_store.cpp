/*
 * Loads and saves the reference matrix table. loadReferenceMatrix makes the table when it is
 * missing and reads the nutrient definitions. It then notes the table version, opens the table and
 * reads its live records under a wait message. Only definitions with a non-blank ABRRE are kept,
 * and the matrix columns are resolved from them. saveReferenceMatrix rewrites the table through
 * the same opener and server, and reports a failure only when the rewrite has not already told it.
 */
#include "foundation/matrix_store.h"

#include <filesystem>
#include <system_error>

#include "foundation/tables.h"
#include "platform/paths/paths.h"
#include "platform/ui/ui_service.h"

namespace tarvo {
namespace fs = std::filesystem;

namespace {

bool matrixExists() {
    const paths::Path folder = referenceFolder();
    std::error_code ec;
    // An empty reference folder counts as no matrix, which sends the load to CREATERMDATAFILE.
    return !folder.empty() && fs::exists(paths::resolve(folder / "KRVREFMAT.DBF").fs(), ec);
}

}  // namespace

std::optional<LoadedMatrix> loadReferenceMatrix() {
    // When the table is missing and cannot be created, nothing is loaded.
    if (!matrixExists() && !CREATERMDATAFILE()) return std::nullopt;
    auto definitions = readNutrientDefinitions();
    if (!definitions) return std::nullopt;
    // Taken before the read: a save elsewhere between the two makes the
    // editor's save ask once too often, never write over it unasked.
    LoadedMatrix m;
    m.read = referenceTableVersion("KRVREFMAT.DBF");
    if (!RMDATAFOPEN()) return std::nullopt;
    ui::current().showWait("Reading data... Please wait!");
    m.rows = readLiveRecords(tableServers().GORMSERVER, &m.fields);
    for (auto& d : *definitions)
        if (d.ABRRE.find_first_not_of(' ') != std::string::npos) m.definitions.push_back(std::move(d));
    m.columns = resolveMatrixColumns(m.fields, m.definitions);
    ui::current().hideWait();
    return m;
}

bool saveReferenceMatrix(const TableRows& rows, std::optional<files::FileIdentity>& known) {
    const RewriteResult r = rewriteTable(RMDATAFOPEN, tableServers().GORMSERVER, rows, &known);
    if (r.untold()) reportRewriteFailure(r);
    return r.ok;
}

}  // namespace tarvo
