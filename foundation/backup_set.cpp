#include "foundation/backup_set.h"

#include <filesystem>
#include <system_error>

#include "foundation/files.h"
#include "foundation/tables.h"
#include "platform/paths/paths.h"

namespace tarvo {
namespace fs = std::filesystem;

paths::Path backupSetFolder() { return paths::dataRoot() / "RMD_Yed"; }

const std::vector<std::string>& referenceTableSet() {
    static const std::vector<std::string> names = {"KRVREFMAT.DBF", "KRVBMDESC.DBF", "KRVHTBMSPEC.DBF",
                                                   "KRVHATUKOD.DBF"};
    return names;
}

bool VTYEDEKLE(ui::Owner owner, const std::vector<std::string>& tables) {
    const paths::Path folder = backupSetFolder();
    std::error_code ec;
    fs::create_directories(folder.fs(), ec);
    paths::Path source = referenceFolder();
    if (source.empty()) source = paths::folders().GCSYSDATADIR;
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
