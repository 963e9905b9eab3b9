#include "foundation/backup_set.h"

#include <filesystem>
#include <system_error>

#include "foundation/equation_tables.h"
#include "foundation/files.h"
#include "foundation/reference_backup.h"
#include "foundation/tables.h"
#include "platform/paths/paths.h"

namespace tarvo {
namespace fs = std::filesystem;

paths::Path backupSetFolder() { return paths::dataRoot() / "RMD_Yed"; }

const std::vector<std::string>& referenceTableSet() {
    // The restore takes exactly the set the maintenance backup writes: a
    // backup of fewer tables would be one the program itself refuses.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const ReferenceTable& t : referenceTables()) out.push_back(t.file);
        return out;
    }();
    return names;
}

bool VTYEDEKLE(ui::Owner owner, const std::vector<std::string>& tables) {
    const paths::Path folder = backupSetFolder();
    std::error_code ec;
    fs::create_directories(folder.fs(), ec);
    paths::Path source = referenceFolder();
    if (source.empty()) source = paths::folders().GCSYSDATADIR;
    // An equation table not made yet reads as an empty one everywhere (its
    // editor makes it on opening); made now, the backup is a whole set.
    if (!source.empty())
        for (const EquationTableKind kind : {EquationTableKind::General, EquationTableKind::IngredientType})
            if (!equationTableExists(kind)) CREATEFORMULDBF(kind, owner);
    bool all = true;
    for (const std::string& name : tables) {
        // An older copy is found whatever the case of its name and replaced.
        const paths::Path to = paths::resolve(folder / name);
        const paths::Path from = paths::resolve(source / name);
        if (source.empty() || !SFCOPY(from, to)) {
            all = false;
            ui::current().message(
                {"Warning...", "Database backup operation failed...", ui::Icon::Information, ui::Buttons::Ok, owner});
        }
    }
    return all;
}

}  // namespace tarvo
