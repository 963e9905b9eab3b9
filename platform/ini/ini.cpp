#include "platform/ini/ini.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/files/atomic_write.h"
#include "platform/files/resolve.h"
#include "platform/paths/paths.h"
#include "platform/text/upper.h"

namespace tarvo::ini {

namespace {

namespace fs = std::filesystem;

struct Line {
    std::string text;  // without its line end
    std::string end;   // "\r\n", "\n" or "" for a last line without one
};

enum class Kind { Other, Section, Entry };

struct Parsed {
    Kind kind = Kind::Other;
    std::string name;   // section or key name, trimmed
    std::string value;  // entry value, trimmed and unquoted
};

std::string trimBlanks(const std::string& s) {
    const auto b = s.find_first_not_of(" \t");
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(" \t") - b + 1);
}

bool sameName(const std::string& a, const std::string& b) {
    return text::upperAnsi(trimBlanks(a)) == text::upperAnsi(trimBlanks(b));
}

Parsed parse(const std::string& raw) {
    Parsed p;
    const std::string line = trimBlanks(raw);
    if (line.empty() || line.front() == ';') return p;
    if (line.front() == '[') {
        const auto close = line.find(']');
        p.kind = Kind::Section;
        p.name = trimBlanks(line.substr(1, close == std::string::npos ? std::string::npos : close - 1));
        return p;
    }
    const auto eq = line.find('=');
    if (eq == std::string::npos) return p;
    p.kind = Kind::Entry;
    p.name = trimBlanks(line.substr(0, eq));
    p.value = trimBlanks(line.substr(eq + 1));
    if (p.value.size() >= 2 && (p.value.front() == '"' || p.value.front() == '\'') &&
        p.value.back() == p.value.front())
        p.value = p.value.substr(1, p.value.size() - 2);
    return p;
}

std::optional<std::string> readWhole(const paths::Path& path) {
    std::ifstream in(path.c_str(), std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream all;
    all << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return all.str();
}

std::vector<Line> splitLines(const std::string& data) {
    std::vector<Line> lines;
    std::size_t pos = 0;
    while (pos < data.size()) {
        const auto nl = data.find('\n', pos);
        if (nl == std::string::npos) {
            lines.push_back({data.substr(pos), ""});
            break;
        }
        std::size_t textEnd = nl;
        std::string end = "\n";
        if (textEnd > pos && data[textEnd - 1] == '\r') {
            --textEnd;
            end = "\r\n";
        }
        lines.push_back({data.substr(pos, textEnd - pos), end});
        pos = nl + 1;
    }
    return lines;
}

// Index range [first, last) of the lines that belong to a section: its
// heading and everything up to the next heading.
struct SectionSpan {
    std::size_t heading;
    std::size_t end;
};

std::optional<SectionSpan> findSection(const std::vector<Line>& lines, const std::string& section) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const Parsed p = parse(lines[i].text);
        if (p.kind != Kind::Section || !sameName(p.name, section)) continue;
        std::size_t j = i + 1;
        while (j < lines.size() && parse(lines[j].text).kind != Kind::Section) ++j;
        return SectionSpan{i, j};
    }
    return std::nullopt;
}

std::optional<std::size_t> findKey(const std::vector<Line>& lines, const SectionSpan& span, const std::string& key) {
    for (std::size_t i = span.heading + 1; i < span.end; ++i) {
        const Parsed p = parse(lines[i].text);
        if (p.kind == Kind::Entry && sameName(p.name, key)) return i;
    }
    return std::nullopt;
}

std::vector<Line> loadLines(const paths::Path& file) {
    const auto data = readWhole(profilePath(file));
    return data ? splitLines(*data) : std::vector<Line>{};
}

bool storeLines(const paths::Path& name, const std::vector<Line>& lines) {
    std::string data;
    for (const Line& l : lines) data += l.text + l.end;
    // A link stays a link and its target gets the new text; a loop or a
    // link that cannot be read stands for no file and nothing is written.
    const std::optional<paths::Path> followed = files::resolved(name);
    if (!followed) return false;
    const paths::Path& path = *followed;
    // A read-only file refuses the write, as it does on Windows: the rename
    // would otherwise replace it, and for root the write bits say nothing,
    // so a file without any write bit counts as read-only too.
    struct stat old {};
    if (::stat(path.c_str(), &old) == 0 && ((old.st_mode & 0222) == 0 || ::access(path.c_str(), W_OK) != 0))
        return false;
    // The new file keeps the old one's permissions (a settings file may be
    // readable by its owner only).
    return files::writeAtomically(path, data);
}

}  // namespace

paths::Path profilePath(const paths::Path& file) {
    const paths::Path typed = paths::mapDataRoot(file.native());
    if (typed.parent().empty()) {
        const paths::Path folder = paths::configFolder();
        std::error_code ec;
        fs::create_directories(folder.fs(), ec);
        return paths::resolve(folder / typed.native());
    }
    return paths::resolve(typed);
}

std::string readString(const std::string& section, const std::string& key, const std::string& fallback,
                       const paths::Path& file, std::size_t bufferSize) {
    if (bufferSize == 0) return {};
    std::string value = fallback;
    const std::vector<Line> lines = loadLines(file);
    if (const auto span = findSection(lines, section)) {
        if (const auto at = findKey(lines, *span, key)) value = parse(lines[*at].text).value;
    }
    if (value.size() > bufferSize - 1) value.resize(bufferSize - 1);
    return value;
}

int readInt(const std::string& section, const std::string& key, int fallback, const paths::Path& file) {
    const std::vector<Line> lines = loadLines(file);
    const auto span = findSection(lines, section);
    if (!span) return fallback;
    const auto at = findKey(lines, *span, key);
    if (!at) return fallback;
    const std::string value = parse(lines[*at].text).value;
    std::size_t i = 0;
    bool negative = false;
    if (i < value.size() && value[i] == '-') {
        negative = true;
        ++i;
    }
    std::uint32_t n = 0;
    if (value.compare(i, 2, "0x") == 0 || value.compare(i, 2, "0X") == 0) {
        for (i += 2; i < value.size() && std::isxdigit(static_cast<unsigned char>(value[i])); ++i) {
            const char c = value[i];
            const unsigned digit = std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : (c | 0x20) - 'a' + 10;
            n = n * 16 + digit;
        }
    } else {
        for (; i < value.size() && value[i] >= '0' && value[i] <= '9'; ++i) n = n * 10 + (value[i] - '0');
    }
    if (negative) n = 0u - n;
    return static_cast<int>(n);
}

std::vector<std::string> keyNames(const std::string& section, const paths::Path& file) {
    std::vector<std::string> names;
    const std::vector<Line> lines = loadLines(file);
    const auto span = findSection(lines, section);
    if (!span) return names;
    for (std::size_t i = span->heading + 1; i < span->end; ++i) {
        const Parsed p = parse(lines[i].text);
        if (p.kind == Kind::Entry && !p.name.empty()) names.push_back(p.name);
    }
    return names;
}

bool createEmpty(const paths::Path& file) { return storeLines(profilePath(file), {}); }

bool writeString(const std::string& section, const std::optional<std::string>& key,
                 const std::optional<std::string>& value, const paths::Path& file) {
    const paths::Path path = profilePath(file);
    std::vector<Line> lines;
    std::error_code ec;
    if (fs::exists(path.fs(), ec)) {
        const auto data = readWhole(path);
        if (!data) return false;
        lines = splitLines(*data);
    }
    std::string eol = "\r\n";
    for (const Line& l : lines) {
        if (!l.end.empty()) {
            eol = l.end;
            break;
        }
    }
    const auto span = findSection(lines, section);

    if (!key) {
        if (!span) return true;
        lines.erase(lines.begin() + span->heading, lines.begin() + span->end);
        return storeLines(path, lines);
    }
    // npos: the key is not there.
    const std::size_t at = span ? findKey(lines, *span, *key).value_or(std::string::npos) : std::string::npos;
    if (!value) {
        if (at == std::string::npos) return true;
        lines.erase(lines.begin() + at);
        return storeLines(path, lines);
    }
    const std::string entry = trimBlanks(*key) + "=" + *value;
    if (at != std::string::npos) {
        lines[at].text = entry;
    } else {
        // A line that ends the file without a line end gets one before
        // anything follows it.
        auto closeLine = [&](std::size_t i) {
            if (i < lines.size() && lines[i].end.empty()) lines[i].end = eol;
        };
        if (span) {
            std::size_t last = span->heading;
            for (std::size_t i = span->heading + 1; i < span->end; ++i)
                if (!trimBlanks(lines[i].text).empty()) last = i;
            closeLine(last);
            lines.insert(lines.begin() + last + 1, Line{entry, eol});
        } else {
            if (!lines.empty()) closeLine(lines.size() - 1);
            lines.push_back({"[" + trimBlanks(section) + "]", eol});
            lines.push_back({entry, eol});
        }
    }
    return storeLines(path, lines);
}

}  // namespace tarvo::ini
