#include "platform/files/legacy_names.h"

#include <filesystem>
#include <system_error>

#include "platform/files/file_io.h"

namespace tarvo::files {
namespace fs = std::filesystem;
namespace {

// A plain file under a raw 1254 name takes its UTF-8 name; gives the name
// the entry has afterwards. Folders keep their names (the earlier build
// made none with such letters; a user's own is left alone) and are still
// found under their decoded names.
std::string adoptRawName(const paths::Path& folder, const std::string& name) {
    if (paths::isUtf8(name)) return name;
    const std::string decoded = paths::decodedName(name);
    std::error_code ec;
    const paths::Path from = folder / name;
    if (!fs::is_regular_file(fs::symlink_status(from.fs(), ec))) return name;
    return renameFile(from, folder / decoded, Taken::Refuse) ? name : decoded;
}

}  // namespace

LegacyNames adoptLegacyNames(const paths::Path& folder,
                             const std::function<bool(const std::string& decoded)>& ours) {
    LegacyNames out;
    std::error_code ec;
    std::vector<std::string> legacy;
    for (const auto& entry : fs::directory_iterator(folder.fs(), ec)) {
        const std::string name = entry.path().filename().string();
        std::error_code typeEc;
        if (!paths::isUtf8(name) && entry.symlink_status(typeEc).type() == fs::file_type::regular &&
            ours(paths::decodedName(name)))
            legacy.push_back(name);
    }
    for (const std::string& name : legacy) {
        if (adoptRawName(folder, name) != name) ++out.renamed;
        else out.kept.push_back(name);
    }
    return out;
}

paths::Path adoptLegacyName(const paths::Path& path) {
    const std::string name = path.name();
    if (name.empty() || paths::isUtf8(name)) return path;
    const paths::Path folder = path.parent();
    return path.withName(adoptRawName(folder.empty() ? paths::Path(".") : folder, name));
}

}  // namespace tarvo::files
