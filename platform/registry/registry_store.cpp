#include "platform/files/resolve.h"
#include "platform/registry/registry_store.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>

#include "platform/files/atomic_write.h"
#include "platform/files/file_io.h"
#include "platform/paths/paths.h"
#include "platform/text/bounded_number.h"

namespace tarvo::registry {
namespace fs = std::filesystem;
namespace {

paths::Path g_folder;  // set by tests; empty: the default
// Why the last change of this thread was refused, for failureText.
thread_local std::string t_lastWhy;

// One line under a key: a value, or a line the reader does not understand
// (a comment, a value in a form it does not read), kept as it stands.
struct Entry {
    std::string name;
    Value value;
    bool kept = false;
    // The line as the file holds it (its '\r' too): written back as it
    // stands until the program sets this value; empty for a value made here.
    std::string line;
    bool changed = false;
};

struct Key {
    std::string path;  // components joined by '\', as first created
    std::vector<Entry> values;
    // A heading the reader does not understand: the lines under it are
    // kept, and it is no key.
    bool kept = false;
    // The heading line as the file holds it ("" for a key made here): it is
    // written back as it stands, text after the ']' and all.
    std::string heading;
};

struct Hive {
    std::string header;                 // the first line as the file holds it, if it is the header
    std::vector<std::string> preamble;  // kept lines before the first key
    std::vector<Key> keys;              // the root key ("") is implicit
    bool crlf = false;                  // lines the program writes end as the file's do
    bool lastNewline = true;            // whether the file's last line ends with one
    // A file that held nothing gets the header; one written by hand without
    // it keeps its first lines as they stand.
    bool fresh = true;
};

char foldAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }

bool sameName(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (foldAscii(a[i]) != foldAscii(b[i])) return false;
    return true;
}

// "\a\\b\" -> "a\b": empty components are dropped.
std::string cleanPath(const std::string& key) {
    std::string out, part;
    auto flush = [&] {
        if (part.empty()) return;
        if (!out.empty()) out.push_back('\\');
        out += part;
        part.clear();
    };
    for (char c : key) {
        if (c == '\\' || c == '/') flush();
        else part.push_back(c);
    }
    flush();
    return out;
}

std::string parentOf(const std::string& path) {
    const auto p = path.rfind('\\');
    return p == std::string::npos ? std::string() : path.substr(0, p);
}

const char* rootName(Root r) {
    switch (r) {
        case Root::ClassesRoot: return "HKCR";
        case Root::CurrentUser: return "HKCU";
        case Root::LocalMachine: return "HKLM";
        case Root::Users: return "HKU";
        case Root::CurrentConfig: return "HKCC";
        case Root::DynData: return "HKDD";
    }
    return "HKLM";
}

// --- text form -------------------------------------------------------------
constexpr const char* kHeader = "TARVO registry 1";
// TARVO registry 1
// [Key\Path]
// "name"="text"      @ for the default value
// "name"=dword:0000002a
// "name"=hex(2):41,42

std::string quote(const std::string& s) {
    static const char* hex = "0123456789abcdef";
    std::string out = "\"";
    for (unsigned char c : s) {
        if (c == '\\' || c == '"') {
            out.push_back('\\');
            out.push_back(static_cast<char>(c));
        } else if (c < 0x20 || c == 0x7F) {
            out += "\\x";
            out.push_back(hex[c >> 4]);
            out.push_back(hex[c & 15]);
        } else {
            out.push_back(static_cast<char>(c));
        }
    }
    out.push_back('"');
    return out;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Reads a quoted text at `pos`; moves `pos` past the closing quote.
bool unquote(const std::string& line, std::size_t& pos, std::string& out) {
    if (pos >= line.size() || line[pos] != '"') return false;
    out.clear();
    for (++pos; pos < line.size(); ++pos) {
        const char c = line[pos];
        if (c == '"') {
            ++pos;
            return true;
        }
        if (c != '\\') {
            out.push_back(c);
            continue;
        }
        if (++pos >= line.size()) return false;
        if (line[pos] == 'x') {
            if (pos + 2 >= line.size()) return false;
            const int h = hexDigit(line[pos + 1]), l = hexDigit(line[pos + 2]);
            if (h < 0 || l < 0) return false;
            out.push_back(static_cast<char>(h * 16 + l));
            pos += 2;
        } else {
            out.push_back(line[pos]);
        }
    }
    return false;
}

std::string formatValue(const Value& v) {
    if (v.type == kRegSz) return quote(v.data);
    char buf[32];
    if (v.type == kRegDword && v.data.size() == 4) {
        std::snprintf(buf, sizeof buf, "dword:%08x", static_cast<unsigned>(dwordOf(v.data)));
        return buf;
    }
    std::snprintf(buf, sizeof buf, "hex(%x):", static_cast<unsigned>(v.type));
    std::string out = buf;
    for (std::size_t i = 0; i < v.data.size(); ++i) {
        std::snprintf(buf, sizeof buf, "%s%02x", i ? "," : "", static_cast<unsigned char>(v.data[i]));
        out += buf;
    }
    return out;
}

bool parseValue(const std::string& text, Value& v) {
    // A value is read whole or not at all: text after the closing quote or
    // a number with other characters is no value.
    if (!text.empty() && text[0] == '"') {
        std::size_t pos = 0;
        v.type = kRegSz;
        return unquote(text, pos, v.data) && pos == text.size();
    }
    if (text.rfind("dword:", 0) == 0) {
        const auto n = text::boundedNumber(std::string_view(text).substr(6), 0xFFFFFFFFu, 16);
        if (!n) return false;
        v = dwordValue(static_cast<std::uint32_t>(*n));
        return true;
    }
    if (text.rfind("hex(", 0) == 0) {
        const auto close = text.find("):");
        // The type is one to eight hex digits and nothing else: "hex(zz)",
        // "hex(-1)" or "hex(2 )" is no value.
        if (close == std::string::npos) return false;
        const auto type = text::boundedNumber(std::string_view(text).substr(4, close - 4), 0xFFFFFFFFu, 16);
        if (!type) return false;
        v.type = static_cast<std::uint32_t>(*type);
        v.data.clear();
        for (std::size_t i = close + 2; i + 1 < text.size() + 1;) {
            if (i >= text.size()) break;
            const int h = hexDigit(text[i]), l = i + 1 < text.size() ? hexDigit(text[i + 1]) : -1;
            if (h < 0 || l < 0) return false;
            v.data.push_back(static_cast<char>(h * 16 + l));
            i += 2;
            if (i < text.size() && text[i] == ',') ++i;
        }
        return true;
    }
    return false;
}

// The file is edited by hand too (an installer sets values in it), so a
// line the reader does not understand is kept where it stands and written
// back unchanged; it is never read as a value. A heading that cannot be read
// keeps the lines under it, unread, up to the next heading.
Hive load(Root root) {
    Hive h;
    std::ifstream in(fileOf(root).c_str(), std::ios::binary);
    if (!in) return h;
    std::ostringstream all;
    all << in.rdbuf();
    const std::string text = all.str();
    h.fresh = text.empty();
    h.lastNewline = text.empty() || text.back() == '\n';
    std::vector<std::string> raws;
    for (std::size_t start = 0; start < text.size();) {
        const auto nl = text.find('\n', start);
        raws.push_back(text.substr(start, nl == std::string::npos ? std::string::npos : nl - start));
        start = nl == std::string::npos ? text.size() : nl + 1;
    }
    h.crlf = !raws.empty() && !raws.front().empty() && raws.front().back() == '\r';
    bool first = true;
    for (const std::string& raw : raws) {
        std::string line = raw;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // An editor may open the file with a byte-order mark: it belongs to
        // the first line as written, not to what that line says.
        constexpr std::string_view kBom = "\xEF\xBB\xBF";
        if (first && line.rfind(kBom, 0) == 0) line.erase(0, kBom.size());
        if (std::exchange(first, false) && line == kHeader) {
            h.header = raw;
            continue;
        }
        if (!line.empty() && line.front() == '[') {
            const auto close = line.rfind(']');
            if (close == std::string::npos) h.keys.push_back({{}, {}, true, raw});
            else h.keys.push_back({cleanPath(line.substr(1, close - 1)), {}, false, raw});
            continue;
        }
        Key* current = h.keys.empty() || h.keys.back().kept ? nullptr : &h.keys.back();
        std::string name;
        std::size_t pos = 0;
        Value v;
        const bool named = !line.empty() && (line.front() == '@' ? (pos = 1, true) : unquote(line, pos, name));
        if (current && named && pos < line.size() && line[pos] == '=' && parseValue(line.substr(pos + 1), v))
            current->values.push_back({name, v, false, raw});
        else if (!h.keys.empty())
            h.keys.back().values.push_back({{}, {}, true, raw});
        else
            h.preamble.push_back(raw);
    }
    return h;
}

// Writes the hive back: every line the program did not set goes out as the
// file held it, byte for byte; only the values it set, and keys it made,
// are written in its own form (with the file's line endings).
long save(Root root, const Hive& h) {
    std::string out;
    std::vector<std::string> lines;
    if (!h.header.empty()) lines.push_back(h.header);
    else if (h.fresh) lines.push_back(std::string(kHeader) + (h.crlf ? "\r" : ""));
    for (const std::string& line : h.preamble) lines.push_back(line);
    for (const Key& k : h.keys) {
        lines.push_back(k.heading.empty() ? '[' + k.path + ']' + (h.crlf ? "\r" : "") : k.heading);
        for (const Entry& e : k.values) {
            if (e.kept || (!e.changed && !e.line.empty())) lines.push_back(e.line);
            else
                lines.push_back((e.name.empty() ? std::string("@") : quote(e.name)) + '=' + formatValue(e.value) +
                                (h.crlf ? "\r" : ""));
        }
    }
    for (std::size_t i = 0; i < lines.size(); ++i) {
        out += lines[i];
        if (i + 1 < lines.size() || h.lastNewline) out += '\n';
    }
    const paths::Path target = fileOf(root);
    std::error_code ec;
    if (const auto followed = files::resolved(target)) fs::create_directories(followed->fs().parent_path(), ec);
    std::string why;
    if (files::writeAtomically(target, out, &why)) return kSuccess;
    // A loop of links is a mistake in the set-up a reader must be able to
    // find: the system's words for it do not say so.
    if (why == std::strerror(ELOOP)) why = "its links lead round in a loop (" + why + ")";
    t_lastWhy = paths::shown(target) + ": " + why;
    return kCantWrite;
}

Key* findKey(Hive& h, const std::string& path) {
    for (Key& k : h.keys)
        if (!k.kept && sameName(k.path, path)) return &k;
    return nullptr;
}

// The key of the path, made with its missing ancestors. The root is not
// kept as an entry of its own; nullptr stands for it.
Key* makeKey(Hive& h, const std::string& path, bool& created) {
    if (path.empty()) return nullptr;
    if (Key* k = findKey(h, path)) return k;
    const std::string parent = parentOf(path);
    if (!parent.empty()) makeKey(h, parent, created);
    // Keep the spelling of the existing ancestors.
    std::string spelled = path;
    if (const Key* p = parent.empty() ? nullptr : findKey(h, parent))
        spelled = p->path + path.substr(parent.size());
    h.keys.push_back({spelled, {}, false, {}});
    created = true;
    return &h.keys.back();
}

// The values of the root key live under the empty path.
Key* valuesOf(Hive& h, const std::string& path, bool create) {
    if (Key* k = findKey(h, path)) return k;
    if (!path.empty() && !create) return nullptr;
    bool created = false;
    if (path.empty()) {
        h.keys.insert(h.keys.begin(), Key{"", {}, false, {}});
        return &h.keys.front();
    }
    return makeKey(h, path, created);
}

bool exists(Hive& h, const std::string& path) { return path.empty() || findKey(h, path) != nullptr; }

// Holds the root's lock file for one read-modify-write, so that two
// processes changing the same root do not lose each other's change.
class HiveLock {
public:
    // Waits a bounded time (the file kit's waitLock): another program that
    // holds the lock and never lets go must not hang this one (refusal()
    // then tells).
    explicit HiveLock(Root root) {
        const paths::Path file = fileOf(root).withSuffix(".lock");
        std::error_code ec;
        fs::create_directories(file.fs().parent_path(), ec);
        fd_ = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd_ < 0) {
            t_lastWhy = paths::shown(file) + ": " + std::strerror(errno);
            return;
        }
        held_ = files::waitLock(fd_, 0, files::LockKind::Write);
        if (held_) return;
        const int err = errno;
        busy_ = files::lockWasBusy(err);
        if (!busy_) t_lastWhy = paths::shown(file) + ": " + std::strerror(err);
    }
    ~HiveLock() {
        if (fd_ >= 0) ::close(fd_);
    }
    HiveLock(const HiveLock&) = delete;
    HiveLock& operator=(const HiveLock&) = delete;
    // The answer when the lock was not had: busy when another holds it.
    long refusal() const { return busy_ ? kBusy : held_ ? kSuccess : kCantWrite; }

private:
    int fd_ = -1;
    bool held_ = false;
    bool busy_ = false;
};

}  // namespace

Value stringValue(const std::string& text) { return {kRegSz, text}; }

Value dwordValue(std::uint32_t n) {
    std::string d(4, '\0');
    for (int i = 0; i < 4; ++i) d[i] = static_cast<char>((n >> (8 * i)) & 0xFF);
    return {kRegDword, d};
}

std::uint32_t dwordOf(const std::string& data) {
    std::uint32_t n = 0;
    for (std::size_t i = 0; i < 4 && i < data.size(); ++i)
        n |= static_cast<std::uint32_t>(static_cast<unsigned char>(data[i])) << (8 * i);
    return n;
}

paths::Path folder() {
    return g_folder.empty() ? paths::join(paths::configFolder(), "registry") : g_folder;
}

void setFolder(const paths::Path& f) { g_folder = f; }

std::string failureText(Root root, long rc) {
    switch (rc) {
        case kSuccess: return {};
        case kBusy:
            return "another program holds the registry (" + paths::shown(fileOf(root).withSuffix(".lock")) +
                   "); try again when it has finished";
        case kCantWrite:
            return t_lastWhy.empty() ? paths::shown(fileOf(root)) + " could not be written" : t_lastWhy;
        default: return paths::shown(fileOf(root)) + ": error " + std::to_string(rc);
    }
}

paths::Path fileOf(Root root) { return folder() / (std::string(rootName(root)) + ".reg"); }

bool keyExists(Root root, const std::string& key) {
    Hive h = load(root);
    return exists(h, cleanPath(key));
}

long getValue(Root root, const std::string& key, const std::string& name, Value& out) {
    Hive h = load(root);
    const std::string path = cleanPath(key);
    if (!exists(h, path)) return kFileNotFound;
    Key* k = findKey(h, path);
    if (!k) return kFileNotFound;
    for (const Entry& e : k->values)
        if (!e.kept && sameName(e.name, name)) {
            out = e.value;
            return kSuccess;
        }
    return kFileNotFound;
}

long setValue(Root root, const std::string& key, const std::string& name, const Value& value) {
    HiveLock lock(root);
    if (lock.refusal() != kSuccess) return lock.refusal();
    Hive h = load(root);
    Key* k = valuesOf(h, cleanPath(key), true);
    bool replaced = false;
    for (Entry& e : k->values)
        if (!e.kept && sameName(e.name, name)) {
            e.value = value;
            e.changed = true;
            replaced = true;
        }
    if (!replaced) {
        // A new value goes after the key's last line but before the blank
        // lines that part it from the next key.
        auto at = k->values.end();
        while (at != k->values.begin() && std::prev(at)->kept && std::prev(at)->line.empty()) --at;
        k->values.insert(at, {name, value, false, {}, true});
    }
    return save(root, h);
}

long createKey(Root root, const std::string& key) {
    HiveLock lock(root);
    if (lock.refusal() != kSuccess) return lock.refusal();
    Hive h = load(root);
    bool created = false;
    makeKey(h, cleanPath(key), created);
    return created ? save(root, h) : kSuccess;
}

long deleteValue(Root root, const std::string& key, const std::string& name) {
    HiveLock lock(root);
    if (lock.refusal() != kSuccess) return lock.refusal();
    Hive h = load(root);
    const std::string path = cleanPath(key);
    if (!exists(h, path)) return kFileNotFound;
    Key* k = findKey(h, path);
    if (!k) return kFileNotFound;
    for (auto it = k->values.begin(); it != k->values.end(); ++it)
        if (!it->kept && sameName(it->name, name)) {
            k->values.erase(it);
            return save(root, h);
        }
    return kFileNotFound;
}

long deleteKey(Root root, const std::string& key) {
    HiveLock lock(root);
    if (lock.refusal() != kSuccess) return lock.refusal();
    Hive h = load(root);
    const std::string path = cleanPath(key);
    if (path.empty()) return kAccessDenied;
    Key* k = findKey(h, path);
    if (!k) return kFileNotFound;
    for (const Key& other : h.keys)
        if (!other.kept && sameName(parentOf(other.path), path) && !other.path.empty()) return kAccessDenied;
    h.keys.erase(h.keys.begin() + (k - h.keys.data()));
    return save(root, h);
}

long subkeys(Root root, const std::string& key, std::vector<std::string>& out) {
    out.clear();
    Hive h = load(root);
    const std::string path = cleanPath(key);
    if (!exists(h, path)) return kFileNotFound;
    for (const Key& k : h.keys) {
        if (k.kept || k.path.empty() || !sameName(parentOf(k.path), path)) continue;
        const auto p = k.path.rfind('\\');
        out.push_back(p == std::string::npos ? k.path : k.path.substr(p + 1));
    }
    return kSuccess;
}

}  // namespace tarvo::registry
