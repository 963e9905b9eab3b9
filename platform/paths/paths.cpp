#include "platform/paths/paths.h"

#include <filesystem>
#include <system_error>
#include <vector>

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

}  // namespace tarvo::paths
