#include "platform/dbf/cdx.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <cstring>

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

std::optional<CdxFile> CdxFile::read(const std::string& path, std::string* error) {
    if (error) *error = "Reading compound index files is not available yet: " + path;
    return std::nullopt;
}

bool CdxFile::write(const std::string& path, std::string* error) const {
    if (error) *error = "Writing compound index files is not available yet: " + path;
    return false;
}

}  // namespace tarvo::dbf
