#include "temp_folders.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "platform/paths/paths.h"
#include "platform/registry/registry_store.h"

namespace tarvo::test {
namespace fs = std::filesystem;

TempFolders::TempFolders() {
    // A home named as the program's users name theirs: Turkish letters and
    // blanks in every path a test makes, so a path that reaches a message
    // or a table unconverted shows up in the test, not at the user's.
    std::string pattern = (fs::temp_directory_path() / (std::string(kTurkishName) + " XXXXXX")).string();
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    if (::mkdtemp(buf.data())) root_ = paths::Path(buf.data());
    paths::resetFolders();
    paths::Folders& f = paths::folders();
    f.dataRoot = path("TARVO_LData");
    f.documents = path("Documents");
    f.config = path("config");
    f.lockFolder = path("lock");
    f.temp = path("tmp");
    f.localData = path("local");
    f.commonData = path("common");
    f.desktop = path("Desktop");
    f.setupFolder = path("KRV-Setup");
    for (const paths::Path* p : {&f.documents, &f.config, &f.lockFolder, &f.temp})
        fs::create_directories(p->fs());
    registry::setFolder(path("registry"));
}

TempFolders::~TempFolders() {
    paths::resetFolders();
    registry::setFolder(paths::Path());
    std::error_code ec;
    if (!root_.empty()) {
        // Files made read-only by a test must not stop the clean-up.
        for (auto it = fs::recursive_directory_iterator(root_.fs(), ec); !ec && it != fs::end(it); it.increment(ec))
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(root_.fs(), ec);
    }
}

paths::Path TempFolders::path(std::string_view name) const { return root_ / name; }

bool writeFile(const paths::Path& path, const std::string& bytes) {
    std::error_code ec;
    fs::create_directories(path.fs().parent_path(), ec);
    std::ofstream out(path.c_str(), std::ios::binary | std::ios::trunc);
    out << bytes;
    return static_cast<bool>(out.flush());
}

std::string readFile(const paths::Path& path) {
    std::ifstream in(path.c_str(), std::ios::binary);
    if (!in) return {};
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

paths::Path picturePath(const std::string& name) {
    const fs::path dir = TARVO_PICTURE_DIR;
    std::error_code ec;
    fs::create_directories(dir, ec);
    return paths::Path(dir / (name + ".png"));
}

}  // namespace tarvo::test
