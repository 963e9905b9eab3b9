#include "platform/paths/paths.h"

#include <unistd.h>
#include <sys/stat.h>

#include <QDir>
#include <QStandardPaths>
#include <QString>

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/registry/registry.h"

namespace tarvo::paths {
namespace fs = std::filesystem;
namespace {

unsigned char foldByte(unsigned char c) {
    if (c >= 'a' && c <= 'z') return static_cast<unsigned char>(c - 32);
    switch (c) {  // 1254 lower-case Turkish letters to their capitals
        case 0xE7: return 0xC7;  // ç
        case 0xF0: return 0xD0;  // ğ
        case 0xFD: return 'I';   // ı
        case 0xF6: return 0xD6;  // ö
        case 0xFE: return 0xDE;  // ş
        case 0xFC: return 0xDC;  // ü
        case 0xDD: return 'I';   // İ folds with I so that i/İ/ı/I all meet
        default: return c;
    }
}

bool sameFolded(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (foldByte(static_cast<unsigned char>(a[i])) != foldByte(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

}  // namespace

std::string native(const std::string& path) {
    std::string out = path;
    for (char& c : out)
        if (c == '\\' || c == '/') c = static_cast<char>(fs::path::preferred_separator);
    return out;
}

std::string join(const std::string& folder, const std::string& name) {
    if (folder.empty()) return native(name);
    std::string f = native(folder);
    const char sep = static_cast<char>(fs::path::preferred_separator);
    std::string n = native(name);
    while (!n.empty() && n.front() == sep) n.erase(n.begin());
    if (f.back() != sep) f.push_back(sep);
    return f + n;
}

std::string resolve(const std::string& path) {
    const std::string p = native(path);
    std::error_code ec;
    if (p.empty() || fs::exists(p, ec)) return p;
    const char sep = static_cast<char>(fs::path::preferred_separator);
    std::vector<std::string> parts;
    std::string cur;
    for (char c : p) {
        if (c == sep) {
            parts.push_back(cur);
            cur.clear();
        } else {
            cur.push_back(c);
        }
    }
    parts.push_back(cur);
    std::string built = parts.front().empty() ? std::string(1, sep) : parts.front();
    for (std::size_t i = 1; i < parts.size(); ++i) {
        const std::string& part = parts[i];
        if (part.empty()) continue;
        const std::string base = built;
        std::string candidate = base.back() == sep ? base + part : base + sep + part;
        if (!fs::exists(candidate, ec)) {
            bool matched = false;
            for (const auto& entry : fs::directory_iterator(base, ec)) {
                const std::string name = entry.path().filename().string();
                if (sameFolded(name, part)) {
                    candidate = base.back() == sep ? base + name : base + sep + name;
                    matched = true;
                    break;
                }
            }
            if (!matched) return p;
        }
        built = candidate;
    }
    return built;
}


// ---------------------------------------------------------------------------
// Folders

namespace {

Folders& folderState() {
    static Folders f;
    return f;
}

std::string stripTrailingSeparators(std::string p) {
    while (p.size() > 1 && (p.back() == '/' || p.back() == '\\')) p.pop_back();
    return p;
}

std::string qtLocation(QStandardPaths::StandardLocation loc) {
    return stripTrailingSeparators(QStandardPaths::writableLocation(loc).toStdString());
}

std::string homeFolder() {
    if (const char* h = std::getenv("HOME"); h && *h) return stripTrailingSeparators(h);
    return stripTrailingSeparators(QDir::homePath().toStdString());
}

std::string envFolder(const char* name) {
    const char* v = std::getenv(name);
    if (v && *v == '/') return stripTrailingSeparators(v);
    return {};
}

std::string orDefault(const std::string& overridden, std::string fallback) {
    return overridden.empty() ? stripTrailingSeparators(native(fallback)) : stripTrailingSeparators(native(overridden));
}

// Lower-cased ASCII copy for comparing the Windows data root.
std::string lowerAscii(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    return s;
}

fs::path normalAbsolute(const std::string& p) {
    std::error_code ec;
    fs::path a = fs::absolute(fs::path(native(p)), ec);
    if (ec) a = fs::path(native(p));
    fs::path w = fs::weakly_canonical(a, ec);
    if (ec) w = a.lexically_normal();
    std::string s = w.string();
    s = stripTrailingSeparators(s);
    return fs::path(s);
}

}  // namespace

Folders& folders() { return folderState(); }

void resetFolders() { folderState() = Folders{}; }

std::string readProgramFolder() {
    CLASS_HKLM reg;
    reg.WORKING_SUBKEY(kSettingsKey);
    return reg.GETSTRING("", kProgramFolderValue);
}

void setProgramFolders(const std::string& programFolder) {
    Folders& f = folderState();
    f.GCPROGDIR = stripTrailingSeparators(native(programFolder));
    const auto colon = programFolder.find(':');
    f.GCPROGDRIVE = colon == std::string::npos ? std::string() : programFolder.substr(0, colon + 1);
    f.GCSYSDATADIR = join(documentsFolder(), "TARVO_Lun27E SysData");
    f.GCDATADIR = join(f.GCSYSDATADIR, "Data");
}

std::string dataRoot() { return orDefault(folderState().dataRoot, join(homeFolder(), "TARVO_LData")); }

std::string setupFolder() { return orDefault(folderState().setupFolder, join(homeFolder(), "KRV-Setup")); }

std::string mapDataRoot(const std::string& path) {
    static const std::string windowsRoot = "c:\\tarvo_ldata";
    const std::string lower = lowerAscii(path);
    if (lower.compare(0, windowsRoot.size(), windowsRoot) == 0 &&
        (lower.size() == windowsRoot.size() || lower[windowsRoot.size()] == '\\' ||
         lower[windowsRoot.size()] == '/')) {
        const std::string rest = path.substr(windowsRoot.size());
        return rest.empty() || rest == "\\" || rest == "/" ? dataRoot() : join(dataRoot(), rest);
    }
    return native(path);
}

std::string documentsFolder() {
    std::string def = qtLocation(QStandardPaths::DocumentsLocation);
    if (def.empty()) def = join(homeFolder(), "Documents");
    return orDefault(folderState().documents, def);
}

std::string configFolder() {
    std::string base = envFolder("XDG_CONFIG_HOME");
    if (base.empty()) base = join(homeFolder(), ".config");
    return orDefault(folderState().config, join(base, "tarvo"));
}

std::string runtimeFolder() {
    if (!folderState().runtime.empty()) return orDefault(folderState().runtime, {});
    const std::string xdg = envFolder("XDG_RUNTIME_DIR");
    if (!xdg.empty()) return xdg;
    // Without a session runtime folder, a private folder in the user's own
    // configuration folder serves (never a guessable name in a shared /tmp).
    const std::string own = join(configFolder(), "run");
    std::error_code ec;
    fs::create_directories(own, ec);
    ::chmod(own.c_str(), 0700);
    return own;
}

std::string tempFolder() {
    return orDefault(folderState().temp, stripTrailingSeparators(QDir::tempPath().toStdString()));
}

std::string localDataFolder() {
    std::string base = envFolder("XDG_DATA_HOME");
    if (base.empty()) base = join(homeFolder(), ".local/share");
    return orDefault(folderState().localData, base);
}

std::string commonDataFolder() {
    return orDefault(folderState().commonData, "/usr/local/share");
}

std::string commonDocumentsFolder() {
    // Linux has no documents folder shared by all users: empty unless set.
    return folderState().commonDocuments.empty() ? std::string()
                                                 : stripTrailingSeparators(native(folderState().commonDocuments));
}

std::string desktopFolder() {
    std::string def = qtLocation(QStandardPaths::DesktopLocation);
    if (def.empty()) def = join(homeFolder(), "Desktop");
    return orDefault(folderState().desktop, def);
}

std::string makeTempFolder(const std::string& prefix) {
    std::string pattern = join(tempFolder(), prefix + "XXXXXX");
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    if (!::mkdtemp(buf.data())) return {};
    return std::string(buf.data());
}

bool isInside(const std::string& path, const std::string& folder) {
    if (path.empty() || folder.empty()) return false;
    const fs::path p = normalAbsolute(path);
    const fs::path f = normalAbsolute(folder);
    auto pi = p.begin();
    for (auto fi = f.begin(); fi != f.end(); ++fi, ++pi) {
        if (fi->empty()) continue;
        if (pi == p.end() || *pi != *fi) return false;
    }
    return true;
}

}  // namespace tarvo::paths
