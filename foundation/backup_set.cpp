#include "foundation/backup_set.h"

#include <filesystem>
#include <system_error>

#include "foundation/files.h"
#include "foundation/tables.h"
#include "platform/paths/paths.h"

namespace tarvo {
namespace fs = std::filesystem;

std::string backupSetFolder() { return paths::join(paths::dataRoot(), "RMD_Yed"); }

const std::vector<std::string>& referenceTableSet() {
    static const std::vector<std::string> names = {"KRVREFMAT.DBF", "KRVBMDESC.DBF", "KRVHTBMSPEC.DBF",
                                                   "KRVHATUKOD.DBF"};
    return names;
}

bool VTYEDEKLE(ui::Owner owner, const std::vector<std::string>& tables) {
    const std::string folder = backupSetFolder();
    std::error_code ec;
    fs::create_directories(folder, ec);
    std::string source = referenceFolder();
    if (source.empty()) source = paths::folders().GCSYSDATADIR;
    bool all = true;
    for (const std::string& name : tables) {
        // An older copy is found whatever the case of its name and replaced.
        const std::string to = paths::resolve(paths::join(folder, name));
        const std::string from = paths::resolve(paths::join(source, name));
        if (source.empty() || !SFCOPY(from, to)) {
            all = false;
            ui::current().message(
                {"Warning...", "Database backup operation failed...", ui::Icon::Information, ui::Buttons::Ok, owner});
        }
    }
    return all;
}

}  // namespace tarvo
