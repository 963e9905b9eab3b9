#include "platform/dbf/cdx.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/files/atomic_write.h"
#include "platform/paths/paths.h"

namespace tarvo::dbf {

namespace {

std::string upper(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

bool sameName(std::string_view a, std::string_view b) {
    return upper(a) == upper(b);
}

}  // namespace

// ---------------------------------------------------------------------------
// Key encodings

std::string encodeCharKey(std::string_view text, int keyLength) {
    if (keyLength <= 0) return {};
    std::string out(text.substr(0, static_cast<std::size_t>(keyLength)));
    out.resize(static_cast<std::size_t>(keyLength), ' ');
    return out;
}

std::string encodeNumericKey(double value) {
    // Big-endian IEEE bytes sort like the numbers once positives get their
    // sign bit set and negatives are inverted entirely.
    if (value == 0.0) value = 0.0;  // -0 and +0 must give one key
    std::uint64_t bits = std::bit_cast<std::uint64_t>(value);
    if (bits & 0x8000000000000000ULL)
        bits = ~bits;
    else
        bits |= 0x8000000000000000ULL;
    std::string out(8, '\0');
    for (int i = 7; i >= 0; --i) {
        out[static_cast<std::size_t>(i)] = static_cast<char>(bits & 0xFF);
        bits >>= 8;
    }
    return out;
}

std::string encodeDateKey(std::int32_t julianDay) {
    return encodeNumericKey(static_cast<double>(julianDay));
}

// ---------------------------------------------------------------------------
// CdxTag

namespace {

bool entryLess(const IndexEntry& e, std::string_view key, std::uint32_t recno) {
    const int c = std::string_view(e.key).compare(key);
    return c < 0 || (c == 0 && e.recno < recno);
}

}  // namespace

bool CdxTag::insert(std::string key, std::uint32_t recno) {
    if (def_.type == KeyType::Character && def_.keyLength > 0)
        key = encodeCharKey(key, def_.keyLength);
    if (def_.unique) {
        auto it = std::lower_bound(entries_.begin(), entries_.end(), key,
                                   [](const IndexEntry& e, const std::string& k) { return e.key < k; });
        if (it != entries_.end() && it->key == key) {
            if (recno >= it->recno) return false;
            it->recno = recno;  // the lower record is the first of the key
            return true;
        }
        entries_.insert(it, IndexEntry{std::move(key), recno});
        return true;
    }
    auto it = std::lower_bound(entries_.begin(), entries_.end(), 0,
                               [&](const IndexEntry& e, int) { return entryLess(e, key, recno); });
    if (it != entries_.end() && it->key == key && it->recno == recno) return false;
    entries_.insert(it, IndexEntry{std::move(key), recno});
    return true;
}

void CdxTag::assign(std::vector<IndexEntry> entries) {
    if (def_.type == KeyType::Character && def_.keyLength > 0)
        for (IndexEntry& e : entries)
            if (e.key.size() != static_cast<std::size_t>(def_.keyLength)) e.key = encodeCharKey(e.key, def_.keyLength);
    std::sort(entries.begin(), entries.end(), [](const IndexEntry& a, const IndexEntry& b) {
        const int c = a.key.compare(b.key);
        return c < 0 || (c == 0 && a.recno < b.recno);
    });
    // After sorting, the first entry of each key has the lowest record.
    const bool unique = def_.unique;
    auto same = [unique](const IndexEntry& a, const IndexEntry& b) {
        return a.key == b.key && (unique || a.recno == b.recno);
    };
    entries.erase(std::unique(entries.begin(), entries.end(), same), entries.end());
    entries_ = std::move(entries);
}

bool CdxTag::erase(std::string_view key, std::uint32_t recno) {
    std::string k(key);
    if (def_.type == KeyType::Character && def_.keyLength > 0)
        k = encodeCharKey(k, def_.keyLength);
    auto it = std::lower_bound(entries_.begin(), entries_.end(), 0,
                               [&](const IndexEntry& e, int) { return entryLess(e, k, recno); });
    if (it == entries_.end() || it->key != k || it->recno != recno) return false;
    entries_.erase(it);
    return true;
}

std::size_t CdxTag::lowerBound(std::string_view probe) const {
    auto it = std::lower_bound(entries_.begin(), entries_.end(), probe,
                               [](const IndexEntry& e, std::string_view p) {
                                   return std::string_view(e.key) < p;
                               });
    return static_cast<std::size_t>(it - entries_.begin());
}

std::size_t CdxTag::positionOf(std::uint32_t recno) const {
    for (std::size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].recno == recno) return i;
    return npos;
}

// ---------------------------------------------------------------------------
// CdxFile: tag management

std::vector<std::string> CdxFile::tagNames() const {
    std::vector<std::string> names;
    names.reserve(tags_.size());
    for (const CdxTag& t : tags_) names.push_back(t.def().name);
    return names;
}

CdxTag* CdxFile::find(std::string_view name) {
    for (CdxTag& t : tags_)
        if (sameName(t.def().name, name)) return &t;
    return nullptr;
}

const CdxTag* CdxFile::find(std::string_view name) const {
    for (const CdxTag& t : tags_)
        if (sameName(t.def().name, name)) return &t;
    return nullptr;
}

CdxTag& CdxFile::addTag(IndexTagDef def) {
    def.name = upper(def.name.substr(0, std::min<std::size_t>(def.name.size(), 10)));
    if (def.type != KeyType::Character) def.keyLength = def.type == KeyType::Logical ? 1 : 8;
    for (CdxTag& t : tags_) {
        if (sameName(t.def().name, def.name)) {
            t = CdxTag(std::move(def));
            return t;
        }
    }
    tags_.emplace_back(std::move(def));
    return tags_.back();
}

bool CdxFile::removeTag(std::string_view name) {
    for (auto it = tags_.begin(); it != tags_.end(); ++it) {
        if (sameName(it->def().name, name)) {
            tags_.erase(it);
            return true;
        }
    }
    return false;
}

// ---------------------------------------------------------------------------
// File format
//
// Every page is 512 bytes; pointers are byte offsets into the file. The file
// starts with the 1024-byte header of the tag directory, a tree like any
// other whose keys are the tag names and whose record numbers are the
// offsets of the tags' own 1024-byte headers. We lay a file out as
//   directory header | for each tag: header, leaves, interior levels | directory tree
// and rebuild it whole on every write, so it never has free pages.

namespace {

constexpr std::size_t kPage = 512;
constexpr std::size_t kHeader = 1024;
constexpr std::uint32_t kNone = 0xFFFFFFFFu;
constexpr int kMaxKeyLength = 240;
constexpr int kTagNameLength = 10;

// Header fields
constexpr std::size_t kHdrRoot = 0;
constexpr std::size_t kHdrFree = 4;
constexpr std::size_t kHdrVersion = 8;
constexpr std::size_t kHdrKeyLength = 12;
constexpr std::size_t kHdrOptions = 14;
constexpr std::size_t kHdrSignature = 15;
constexpr std::size_t kHdrDescending = 502;
constexpr std::size_t kHdrForExprPos = 504;
constexpr std::size_t kHdrKeyExprPos = 508;
constexpr std::size_t kHdrForLength = 506;
constexpr std::size_t kHdrKeyExprLength = 510;
constexpr std::size_t kHdrPool = 512;

constexpr std::uint8_t kOptUnique = 0x01;
constexpr std::uint8_t kOptFor = 0x08;
constexpr std::uint8_t kOptCompact = 0x20;
constexpr std::uint8_t kOptCompound = 0x40;
constexpr std::uint8_t kOptDirectory = 0x80;

// Node fields
constexpr std::size_t kNodeAttr = 0;
constexpr std::size_t kNodeCount = 2;
constexpr std::size_t kNodeLeft = 4;
constexpr std::size_t kNodeRight = 8;
constexpr std::size_t kInteriorKeys = 12;
constexpr std::size_t kLeafFree = 12;
constexpr std::size_t kLeafRecMask = 14;
constexpr std::size_t kLeafDupMask = 18;
constexpr std::size_t kLeafTrailMask = 19;
constexpr std::size_t kLeafRecBits = 20;
constexpr std::size_t kLeafDupBits = 21;
constexpr std::size_t kLeafTrailBits = 22;
constexpr std::size_t kLeafEntryBytes = 23;
constexpr std::size_t kLeafData = 24;
constexpr std::size_t kLeafSpace = kPage - kLeafData;  // 488

constexpr std::uint16_t kAttrInterior = 0;
constexpr std::uint16_t kAttrRoot = 1;
constexpr std::uint16_t kAttrLeaf = 2;

void putLe16(std::string& b, std::size_t at, std::uint32_t v) {
    b[at] = static_cast<char>(v & 0xFF);
    b[at + 1] = static_cast<char>((v >> 8) & 0xFF);
}
void putLe32(std::string& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + static_cast<std::size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
}
void putBe32(std::string& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + static_cast<std::size_t>(i)] = static_cast<char>((v >> (24 - 8 * i)) & 0xFF);
}
std::uint8_t byteAt(std::string_view b, std::size_t at) { return static_cast<std::uint8_t>(b[at]); }
std::uint32_t le16(std::string_view b, std::size_t at) {
    return static_cast<std::uint32_t>(byteAt(b, at)) | (static_cast<std::uint32_t>(byteAt(b, at + 1)) << 8);
}
std::uint32_t le32(std::string_view b, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | byteAt(b, at + static_cast<std::size_t>(i));
    return v;
}
std::uint32_t be32(std::string_view b, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v = (v << 8) | byteAt(b, at + static_cast<std::size_t>(i));
    return v;
}

int bitWidth(std::uint64_t v) { return static_cast<int>(std::bit_width(v)); }

// Character keys are padded with blanks, all others with zero bytes; the
// leaf compression drops runs of that byte from the end of each key.
char trailByteFor(KeyType t) {
    return (t == KeyType::Numeric || t == KeyType::Date) ? '\0' : ' ';
}

// ---- writing ---------------------------------------------------------------

struct TreeEntry {
    std::string key;
    std::uint32_t recno;
};

// Bit layout of a leaf's packed entries, derived from the largest record
// number in the leaf and the key length (duplicate and trailing counts both
// need to hold any value up to the key length).
struct LeafLayout {
    int recBits = 0;
    int countBits = 0;
    int entryBytes = 0;
};

LeafLayout leafLayoutFor(std::uint32_t maxRecno, int keyLength) {
    LeafLayout l;
    l.countBits = bitWidth(static_cast<std::uint64_t>(keyLength));
    const int needed = std::max(bitWidth(maxRecno), 1) + 2 * l.countBits;
    l.entryBytes = std::max((needed + 7) / 8, 3);
    l.recBits = std::min(l.entryBytes * 8 - 2 * l.countBits, 32);
    return l;
}

struct Compressed {
    int dup;
    int trail;
};

Compressed compress(std::string_view prev, std::string_view key, char trailByte) {
    const int len = static_cast<int>(key.size());
    int trail = 0;
    while (trail < len && key[static_cast<std::size_t>(len - 1 - trail)] == trailByte) ++trail;
    int dup = 0;
    const int limit = std::min<int>(static_cast<int>(prev.size()), len - trail);
    while (dup < limit && prev[static_cast<std::size_t>(dup)] == key[static_cast<std::size_t>(dup)]) ++dup;
    return {dup, trail};
}

std::string blankPage() { return std::string(kPage, '\0'); }

// Builds one leaf from entries[first, last) and returns the page.
std::string buildLeaf(const std::vector<TreeEntry>& entries, std::size_t first, std::size_t last,
                      int keyLength, char trailByte) {
    std::uint32_t maxRecno = 0;
    for (std::size_t i = first; i < last; ++i) maxRecno = std::max(maxRecno, entries[i].recno);
    const LeafLayout l = leafLayoutFor(maxRecno, keyLength);
    std::string page = blankPage();
    putLe16(page, kNodeAttr, kAttrLeaf);
    putLe16(page, kNodeCount, static_cast<std::uint32_t>(last - first));
    putLe32(page, kNodeLeft, kNone);
    putLe32(page, kNodeRight, kNone);
    const std::uint32_t recMask = l.recBits >= 32 ? 0xFFFFFFFFu : ((1u << l.recBits) - 1);
    const std::uint32_t countMask = (1u << l.countBits) - 1;
    putLe32(page, kLeafRecMask, recMask);
    page[kLeafDupMask] = static_cast<char>(countMask);
    page[kLeafTrailMask] = static_cast<char>(countMask);
    page[kLeafRecBits] = static_cast<char>(l.recBits);
    page[kLeafDupBits] = static_cast<char>(l.countBits);
    page[kLeafTrailBits] = static_cast<char>(l.countBits);
    page[kLeafEntryBytes] = static_cast<char>(l.entryBytes);

    std::size_t infoAt = kLeafData;
    std::size_t keyEnd = kPage;
    std::string_view prev;
    for (std::size_t i = first; i < last; ++i) {
        const std::string& key = entries[i].key;
        const Compressed c = compress(prev, key, trailByte);
        const std::uint64_t packed = static_cast<std::uint64_t>(entries[i].recno) |
                                     (static_cast<std::uint64_t>(c.dup) << l.recBits) |
                                     (static_cast<std::uint64_t>(c.trail) << (l.recBits + l.countBits));
        for (int b = 0; b < l.entryBytes; ++b)
            page[infoAt + static_cast<std::size_t>(b)] = static_cast<char>((packed >> (8 * b)) & 0xFF);
        infoAt += static_cast<std::size_t>(l.entryBytes);
        const std::size_t stored = static_cast<std::size_t>(keyLength - c.dup - c.trail);
        keyEnd -= stored;
        key.copy(page.data() + keyEnd, stored, static_cast<std::size_t>(c.dup));
        prev = key;
    }
    putLe16(page, kLeafFree, static_cast<std::uint32_t>(keyEnd - infoAt));
    return page;
}

// How many entries from `first` on fit into one leaf.
std::size_t leafFill(const std::vector<TreeEntry>& entries, std::size_t first, int keyLength,
                     char trailByte) {
    std::size_t keyBytes = 0;
    std::uint32_t maxRecno = 0;
    std::size_t i = first;
    std::string_view prev;
    for (; i < entries.size(); ++i) {
        const Compressed c = compress(prev, entries[i].key, trailByte);
        const std::uint32_t m = std::max(maxRecno, entries[i].recno);
        const LeafLayout l = leafLayoutFor(m, keyLength);
        const std::size_t k = keyBytes + static_cast<std::size_t>(keyLength - c.dup - c.trail);
        if ((i - first + 1) * static_cast<std::size_t>(l.entryBytes) + k > kLeafSpace) break;
        keyBytes = k;
        maxRecno = m;
        prev = entries[i].key;
    }
    return i - first;
}

void linkSiblings(std::string& file, const std::vector<std::uint32_t>& level) {
    for (std::size_t i = 0; i < level.size(); ++i) {
        putLe32(file, level[i] + kNodeLeft, i == 0 ? kNone : level[i - 1]);
        putLe32(file, level[i] + kNodeRight, i + 1 == level.size() ? kNone : level[i + 1]);
    }
}

// Appends the B-tree of `entries` (sorted, every key keyLength bytes) to
// `file` and returns the offset of its root.
std::uint32_t appendTree(std::string& file, const std::vector<TreeEntry>& entries, int keyLength,
                         char trailByte) {
    // Leaves; each remembers its last entry, which the level above indexes.
    std::vector<std::uint32_t> level;
    std::vector<TreeEntry> highest;
    std::size_t first = 0;
    do {
        std::size_t n = leafFill(entries, first, keyLength, trailByte);
        if (n == 0 && first < entries.size()) n = 1;  // cannot happen for keyLength <= 240
        level.push_back(static_cast<std::uint32_t>(file.size()));
        file += buildLeaf(entries, first, first + n, keyLength, trailByte);
        if (n > 0) highest.push_back(entries[first + n - 1]);
        else highest.push_back(TreeEntry{std::string(static_cast<std::size_t>(keyLength), trailByte), 0});
        first += n;
    } while (first < entries.size());
    linkSiblings(file, level);

    const std::size_t entrySize = static_cast<std::size_t>(keyLength) + 8;
    const std::size_t perNode = (kPage - kInteriorKeys) / entrySize;
    while (level.size() > 1) {
        std::vector<std::uint32_t> upper;
        std::vector<TreeEntry> upperHighest;
        for (std::size_t i = 0; i < level.size(); i += perNode) {
            const std::size_t end = std::min(level.size(), i + perNode);
            std::string page = blankPage();
            putLe16(page, kNodeAttr, kAttrInterior);
            putLe16(page, kNodeCount, static_cast<std::uint32_t>(end - i));
            std::size_t at = kInteriorKeys;
            for (std::size_t j = i; j < end; ++j) {
                highest[j].key.copy(page.data() + at, static_cast<std::size_t>(keyLength));
                putBe32(page, at + static_cast<std::size_t>(keyLength), highest[j].recno);
                putBe32(page, at + static_cast<std::size_t>(keyLength) + 4, level[j]);
                at += entrySize;
            }
            upper.push_back(static_cast<std::uint32_t>(file.size()));
            upperHighest.push_back(highest[end - 1]);
            file += page;
        }
        linkSiblings(file, upper);
        level = std::move(upper);
        highest = std::move(upperHighest);
    }
    const std::uint32_t root = level.front();
    putLe16(file, root + kNodeAttr, le16(file, root + kNodeAttr) | kAttrRoot);
    return root;
}

void fillHeader(std::string& file, std::size_t at, std::uint32_t root, int keyLength,
                std::uint8_t options, bool descending, std::uint32_t version, std::string_view expr,
                std::string_view filter) {
    putLe32(file, at + kHdrRoot, root);
    putLe32(file, at + kHdrFree, kNone);  // no free pages: we rewrite whole files
    putLe32(file, at + kHdrVersion, version);
    putLe16(file, at + kHdrKeyLength, static_cast<std::uint32_t>(keyLength));
    file[at + kHdrOptions] = static_cast<char>(options);
    file[at + kHdrSignature] = 1;
    putLe16(file, at + kHdrDescending, descending ? 1 : 0);
    // The pool holds the key expression, then the FOR expression, each
    // closed by a zero byte that the lengths count; the tag directory has
    // no expressions at all.
    const std::size_t keyLen = expr.empty() ? 0 : expr.size() + 1;
    const std::size_t forLen = expr.empty() ? 0 : filter.size() + 1;
    putLe16(file, at + kHdrKeyExprPos, 0);
    putLe16(file, at + kHdrKeyExprLength, static_cast<std::uint32_t>(keyLen));
    putLe16(file, at + kHdrForExprPos, static_cast<std::uint32_t>(keyLen));
    putLe16(file, at + kHdrForLength, static_cast<std::uint32_t>(forLen));
    expr.copy(file.data() + at + kHdrPool, expr.size());
    filter.copy(file.data() + at + kHdrPool + keyLen, filter.size());
}

// The version counter of the file being replaced, so that programs which
// cache pages see that the index changed; 0 when there is none.
std::uint32_t previousVersion(const paths::Path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return 0;
    struct stat st {};
    char buf[kHdrVersion + 4];
    const bool looksLikeIndex = ::fstat(fd, &st) == 0 && st.st_size >= static_cast<off_t>(kHeader) &&
                                st.st_size % static_cast<off_t>(kPage) == 0 &&
                                ::pread(fd, buf, sizeof buf, 0) == static_cast<ssize_t>(sizeof buf);
    ::close(fd);
    return looksLikeIndex ? le32(std::string_view(buf, sizeof buf), kHdrVersion) : 0;
}

std::string padName(std::string_view name) {
    return encodeCharKey(upper(name), kTagNameLength);
}

bool writeWhole(const paths::Path& path, const std::string& bytes, std::string* error) {
    // Through the program's one writer: the index keeps the permissions of
    // the file it replaces and its place behind a link, and a kill half way
    // leaves nothing a start cannot judge.
    std::string why;
    if (files::writeAtomically(path, bytes, &why)) return true;
    if (error) *error = "Cannot write the index " + paths::shown(path) + ": " + why;
    return false;
}

// ---- reading ---------------------------------------------------------------

class Reader {
public:
    explicit Reader(std::string_view file) : file_(file) {}

    std::string error;

    bool pageOk(std::uint32_t at, std::size_t size, const char* what) {
        if (at == kNone || at % kPage != 0 || at < kHeader ||
            static_cast<std::uint64_t>(at) + size > file_.size()) {
            error = std::string(what) + " points outside the file (offset " + std::to_string(at) + ")";
            return false;
        }
        return true;
    }

    // Collects the keys of the tree below `root` in file order.
    bool readTree(std::uint32_t root, int keyLength, char trailByte, std::vector<TreeEntry>& out) {
        visited_.clear();
        siblings_.clear();
        return readNode(root, keyLength, trailByte, out, 0) && siblingsSound();
    }

private:
    bool readNode(std::uint32_t at, int keyLength, char trailByte, std::vector<TreeEntry>& out,
                  int depth) {
        if (depth > 32) {
            error = "index tree is deeper than any real index";
            return false;
        }
        if (!pageOk(at, kPage, "A tree node")) return false;
        if (!visited_.insert(at).second) {
            error = "index tree refers to a node twice (offset " + std::to_string(at) + ")";
            return false;
        }
        const std::string_view page = file_.substr(at, kPage);
        siblings_.emplace(at, Siblings{le32(page, kNodeLeft), le32(page, kNodeRight), depth});
        const std::uint32_t attr = le16(page, kNodeAttr);
        if (attr > 3) {
            error = "unknown node type " + std::to_string(attr) + " at offset " + std::to_string(at);
            return false;
        }
        const std::uint32_t count = le16(page, kNodeCount);
        if (attr & kAttrLeaf) return readLeaf(page, at, count, keyLength, trailByte, out);

        const std::size_t entrySize = static_cast<std::size_t>(keyLength) + 8;
        if (count == 0 || count > (kPage - kInteriorKeys) / entrySize) {
            error = "interior node at offset " + std::to_string(at) + " has an impossible key count";
            return false;
        }
        for (std::uint32_t i = 0; i < count; ++i) {
            const std::size_t e = kInteriorKeys + i * entrySize;
            const std::uint32_t child = be32(page, e + static_cast<std::size_t>(keyLength) + 4);
            if (!readNode(child, keyLength, trailByte, out, depth + 1)) return false;
        }
        return true;
    }

    bool readLeaf(std::string_view page, std::uint32_t at, std::uint32_t count, int keyLength,
                  char trailByte, std::vector<TreeEntry>& out) {
        const std::string where = " in the leaf at offset " + std::to_string(at);
        const std::uint32_t recMask = le32(page, kLeafRecMask);
        const std::uint32_t dupMask = byteAt(page, kLeafDupMask);
        const std::uint32_t trailMask = byteAt(page, kLeafTrailMask);
        const int recBits = byteAt(page, kLeafRecBits);
        const int dupBits = byteAt(page, kLeafDupBits);
        const int trailBits = byteAt(page, kLeafTrailBits);
        const int entryBytes = byteAt(page, kLeafEntryBytes);
        if (entryBytes < 1 || entryBytes > 8 || recBits > 32 || dupBits > 8 || trailBits > 8 ||
            recBits + dupBits + trailBits > entryBytes * 8) {
            error = "impossible bit layout" + where;
            return false;
        }
        if (static_cast<std::size_t>(count) * static_cast<std::size_t>(entryBytes) > kLeafSpace) {
            error = "impossible key count" + where;
            return false;
        }
        const std::size_t infoEnd = kLeafData + static_cast<std::size_t>(count) * static_cast<std::size_t>(entryBytes);
        std::size_t keyEnd = kPage;
        std::string prev;
        for (std::uint32_t i = 0; i < count; ++i) {
            std::uint64_t packed = 0;
            const std::size_t info = kLeafData + static_cast<std::size_t>(i) * static_cast<std::size_t>(entryBytes);
            for (int b = entryBytes - 1; b >= 0; --b)
                packed = (packed << 8) | byteAt(page, info + static_cast<std::size_t>(b));
            const std::uint32_t recno = static_cast<std::uint32_t>(packed) & recMask;
            const int dup = static_cast<int>((packed >> recBits) & dupMask);
            const int trail = static_cast<int>((packed >> (recBits + dupBits)) & trailMask);
            if (dup + trail > keyLength || dup > static_cast<int>(prev.size())) {
                error = "damaged key compression" + where;
                return false;
            }
            const std::size_t stored = static_cast<std::size_t>(keyLength - dup - trail);
            if (keyEnd < infoEnd + stored) {
                error = "keys overlap" + where;
                return false;
            }
            keyEnd -= stored;
            std::string key = prev.substr(0, static_cast<std::size_t>(dup));
            key.append(page.substr(keyEnd, stored));
            key.append(static_cast<std::size_t>(trail), trailByte);
            out.push_back(TreeEntry{key, recno});
            prev = std::move(key);
        }
        return true;
    }

    // Keys are read down the tree and never along the sibling links, but
    // other programs walk those links: a tree whose links leave it or run in
    // a circle is damaged, and writing it back would pass the damage on.
    bool siblingsSound() {
        for (const bool right : {false, true}) {
            // Nodes whose walk along the links is known to end.
            std::unordered_set<std::uint32_t> ends;
            for (const auto& node : siblings_) {
                const std::uint32_t start = node.first;
                std::unordered_set<std::uint32_t> walk;
                for (std::uint32_t at = start; !ends.count(at);) {
                    if (!walk.insert(at).second) {
                        error = "sibling links form a loop at offset " + std::to_string(at);
                        return false;
                    }
                    const Siblings& s = siblings_.at(at);
                    const std::uint32_t next = right ? s.right : s.left;
                    // Writers mark the ends of a level with -1; some leave 0.
                    if (next == kNone || next == 0) break;
                    const auto it = siblings_.find(next);
                    if (it == siblings_.end() || it->second.depth != s.depth) {
                        error = "a sibling link of the node at offset " + std::to_string(at) +
                                " leads outside its level of the tree";
                        return false;
                    }
                    at = next;
                }
                ends.insert(walk.begin(), walk.end());
            }
        }
        return true;
    }

    struct Siblings {
        std::uint32_t left = kNone;
        std::uint32_t right = kNone;
        int depth = 0;
    };

    std::string_view file_;
    std::unordered_set<std::uint32_t> visited_;
    std::unordered_map<std::uint32_t, Siblings> siblings_;
};

struct HeaderInfo {
    std::uint32_t root = 0;
    int keyLength = 0;
    std::uint8_t options = 0;
    bool descending = false;
    std::string expression;
    std::string filter;
};

bool parseHeader(std::string_view file, std::size_t at, HeaderInfo& h, std::string& error) {
    const std::string_view hdr = file.substr(at, kHeader);
    h.root = le32(hdr, kHdrRoot);
    h.keyLength = static_cast<int>(le16(hdr, kHdrKeyLength));
    h.options = byteAt(hdr, kHdrOptions);
    h.descending = le16(hdr, kHdrDescending) != 0;
    if (!(h.options & kOptCompact)) {
        error = "not a compact index (options byte " + std::to_string(h.options) + ")";
        return false;
    }
    if (h.keyLength < 1 || h.keyLength > kMaxKeyLength) {
        error = "impossible key length " + std::to_string(h.keyLength);
        return false;
    }
    // Writers agree that the FOR expression follows the key expression in
    // the pool; what they keep at offset 504 differs (its position, or the
    // total length), so the reader does not rely on it.
    const std::size_t keyPos = le16(hdr, kHdrKeyExprPos);
    const std::size_t keyLen = le16(hdr, kHdrKeyExprLength);
    const std::size_t forLen = le16(hdr, kHdrForLength);
    constexpr std::size_t pool = kHeader - kHdrPool;
    if (keyPos > pool || keyLen > pool - keyPos || forLen > pool - keyPos - keyLen) {
        error = "expression lengths exceed the header";
        return false;
    }
    auto text = [&](std::size_t from, std::size_t len) {
        std::string_view t = hdr.substr(kHdrPool + from, len);
        return std::string(t.substr(0, t.find('\0')));
    };
    h.expression = text(keyPos, keyLen);
    h.filter = text(keyPos + keyLen, forLen);
    return true;
}

bool isCharacterExpression(std::string_view expr) {
    const std::string e = upper(expr);
    for (const char* f : {"DTOS(", "STR(", "UPPER(", "LOWER(", "LEFT(", "RIGHT(", "SUBSTR(", "TRIM(",
                          "LTRIM(", "RTRIM(", "ALLTRIM(", "PADR(", "PADL(", "DTOC(", "TRANSFORM("})
        if (e.rfind(f, 0) == 0) return true;
    return e.find('+') != std::string::npos;
}

KeyType guessType(const IndexTagDef& def) {
    if (def.keyLength == 8 && !isCharacterExpression(def.expression)) return KeyType::Numeric;
    return KeyType::Character;
}

}  // namespace

std::optional<CdxFile> CdxFile::read(const paths::Path& path, std::string* error) {
    return read(path, error, KeyTypeResolver{});
}

std::optional<CdxFile> CdxFile::read(const paths::Path& path, std::string* error,
                                     const KeyTypeResolver& typeOf) {
    std::string bytes;
    {
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            if (error) *error = "Cannot open the index " + paths::shown(path) + ": " + std::strerror(errno);
            return std::nullopt;
        }
        char buf[65536];
        for (;;) {
            const ssize_t n = ::read(fd, buf, sizeof buf);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                const int err = errno;
                ::close(fd);
                if (error) *error = "Cannot read the index " + paths::shown(path) + ": " + std::strerror(err);
                return std::nullopt;
            }
            if (n == 0) break;
            bytes.append(buf, static_cast<std::size_t>(n));
        }
        ::close(fd);
    }
    std::string why;
    std::optional<CdxFile> out = parse(bytes, &why, typeOf);
    if (!out && error) *error = "The index " + paths::shown(path) + " is damaged or not a compound index: " + why + ".";
    return out;
}

std::optional<CdxFile> CdxFile::parse(std::string_view bytes, std::string* error,
                                      const KeyTypeResolver& typeOf) {
    auto fail = [&](const std::string& why) -> std::optional<CdxFile> {
        if (error) *error = why;
        return std::nullopt;
    };
    if (bytes.size() < kHeader + kPage) return fail("the file is too short (" + std::to_string(bytes.size()) + " bytes)");
    if (bytes.size() % kPage != 0) return fail("the file size " + std::to_string(bytes.size()) + " is not a whole number of 512-byte pages");
    if (bytes.size() > 0xFFFFFFFFull) return fail("the file is larger than any index can be");

    Reader reader(bytes);
    HeaderInfo dir;
    std::string why;
    if (!parseHeader(bytes, 0, dir, why)) return fail(why);
    if (!(dir.options & kOptCompound)) return fail("the file holds a single index, not a tag directory");
    const std::uint32_t freeList = le32(bytes, kHdrFree);
    if (freeList != 0 && freeList != kNone && !reader.pageOk(freeList, kPage, "The free list"))
        return fail(reader.error);
    if (!reader.pageOk(dir.root, kPage, "The tag directory")) return fail(reader.error);
    std::vector<TreeEntry> dirEntries;
    if (!reader.readTree(dir.root, dir.keyLength, ' ', dirEntries)) return fail(reader.error);

    CdxFile out;
    for (const TreeEntry& d : dirEntries) {
        std::string name = d.key;
        while (!name.empty() && (name.back() == ' ' || name.back() == '\0')) name.pop_back();
        if (name.empty()) return fail("a tag without a name");
        if (out.find(name)) return fail("the tag " + name + " appears twice");
        if (!reader.pageOk(d.recno, kHeader, ("The header of tag " + name).c_str())) return fail(reader.error);
        HeaderInfo h;
        if (!parseHeader(bytes, d.recno, h, why)) return fail("tag " + name + ": " + why);
        IndexTagDef def;
        def.name = name;
        def.expression = h.expression;
        def.filter = (h.options & kOptFor) ? h.filter : std::string();
        def.unique = (h.options & kOptUnique) != 0;
        def.descending = h.descending;
        def.keyLength = h.keyLength;
        std::optional<KeyType> t = typeOf ? typeOf(def) : std::nullopt;
        def.type = t ? *t : guessType(def);
        if ((def.type == KeyType::Numeric || def.type == KeyType::Date) && def.keyLength != 8)
            return fail("tag " + name + " has numeric keys of " + std::to_string(def.keyLength) + " bytes");

        std::vector<TreeEntry> keys;
        if (!reader.pageOk(h.root, kPage, ("The root of tag " + name).c_str())) return fail(reader.error);
        if (!reader.readTree(h.root, h.keyLength, trailByteFor(def.type), keys))
            return fail("tag " + name + ": " + reader.error);

        // assign() restores the tag's invariants (sorted; one entry per key
        // when unique) even if another writer kept a different order.
        std::vector<IndexEntry> entries;
        entries.reserve(keys.size());
        for (TreeEntry& k : keys) entries.push_back(IndexEntry{std::move(k.key), k.recno});
        out.tags_.emplace_back(std::move(def)).assign(std::move(entries));
    }
    return out;
}

bool CdxFile::write(const paths::Path& path, std::string* error) const {
    auto fail = [&](const std::string& why) {
        if (error) *error = "Cannot write the index " + paths::shown(path) + ": " + why + ".";
        return false;
    };
    const std::uint32_t version = previousVersion(path) + 1;
    std::vector<TreeEntry> directory;
    std::string file(kHeader, '\0');
    for (const CdxTag& tag : tags_) {
        const IndexTagDef& d = tag.def();
        if (d.name.empty() || d.name.size() > static_cast<std::size_t>(kTagNameLength))
            return fail("the tag name \"" + d.name + "\" is not 1 to 10 characters");
        if (d.keyLength < 1 || d.keyLength > kMaxKeyLength)
            return fail("tag " + d.name + " has a key length of " + std::to_string(d.keyLength));
        if (d.expression.empty() || d.expression.size() + d.filter.size() + 2 > kHeader - kHdrPool)
            return fail("the expressions of tag " + d.name + " do not fit the header");
        const std::size_t keyLength = static_cast<std::size_t>(d.keyLength);
        std::vector<TreeEntry> keys;
        keys.reserve(tag.entries().size());
        for (const IndexEntry& e : tag.entries()) {
            if (e.key.size() != keyLength)
                return fail("a key of tag " + d.name + " is " + std::to_string(e.key.size()) +
                            " bytes, not " + std::to_string(keyLength));
            keys.push_back(TreeEntry{e.key, e.recno});
        }
        const std::uint32_t headerAt = static_cast<std::uint32_t>(file.size());
        file.append(kHeader, '\0');
        const std::uint32_t root = appendTree(file, keys, d.keyLength, trailByteFor(d.type));
        std::uint8_t options = kOptCompact | kOptCompound;
        if (d.unique) options |= kOptUnique;
        if (!d.filter.empty()) options |= kOptFor;
        fillHeader(file, headerAt, root, d.keyLength, options, d.descending, version, d.expression, d.filter);
        directory.push_back(TreeEntry{padName(d.name), headerAt});
        if (file.size() > 0x7FFFFFFFu) return fail("the index would exceed 2 GB");
    }
    std::sort(directory.begin(), directory.end(),
              [](const TreeEntry& a, const TreeEntry& b) { return a.key < b.key; });
    const std::uint32_t dirRoot = appendTree(file, directory, kTagNameLength, ' ');
    fillHeader(file, 0, dirRoot, kTagNameLength, kOptCompact | kOptCompound | kOptDirectory, false, version,
               {}, {});
    return writeWhole(path, file, error);
}

}  // namespace tarvo::dbf
