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
    return !folder.empty() && fs::exists(paths::resolve(folder / "KRVREFMAT.DBF").fs(), ec);
}

}  // namespace

std::optional<LoadedMatrix> loadReferenceMatrix() {
    if (!matrixExists() && !CREATERMDATAFILE()) return std::nullopt;
    auto definitions = readNutrientDefinitions();
    if (!definitions) return std::nullopt;
    if (!RMDATAFOPEN()) return std::nullopt;
    ui::current().showWait("Reading data... Please wait!");
    LoadedMatrix m;
    m.rows = readLiveRecords(tableServers().GORMSERVER, &m.fields);
    for (auto& d : *definitions)
        if (d.ABRRE.find_first_not_of(' ') != std::string::npos) m.definitions.push_back(std::move(d));
    m.columns = resolveMatrixColumns(m.fields, m.definitions);
    ui::current().hideWait();
    return m;
}

bool saveReferenceMatrix(const TableRows& rows) {
    const RewriteResult r = rewriteTable(RMDATAFOPEN, tableServers().GORMSERVER, rows);
    if (!r.ok && r.opened) reportRewriteFailure(r);
    return r.ok;
}

}  // namespace tarvo
