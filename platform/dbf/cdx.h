#pragma once
// Compound index files (.CDX, FoxPro layout): a tag directory and one B-tree
// per tag in 512-byte pages with compressed leaf keys.
//
// The index keeps every tag's keys in memory while the table is open and
// writes the whole file back on commit/close; the file on disk is always a
// complete, valid compound index that other xBase readers accept.
//
// Keys are byte strings whose memcmp order is the index order; the table
// layer (table.h) builds them from records with the encode* helpers below.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/paths/paths.h"

namespace tarvo::dbf {

enum class KeyType : char { Character = 'C', Numeric = 'N', Date = 'D', Logical = 'L' };

struct IndexTagDef {
    std::string name;        // at most 10 characters, kept upper-case
    std::string expression;  // key expression as written into the file
    std::string filter;      // FOR expression; empty when none
    bool unique = false;     // only the first record of each key is indexed
    bool descending = false;
    KeyType type = KeyType::Character;
    int keyLength = 0;       // bytes of an encoded key (8 for N and D)
};

// Character key: the text, cut or blank-padded to keyLength.
std::string encodeCharKey(std::string_view text, int keyLength);
// Numeric key: FoxPro's 8-byte order-preserving encoding of a double.
std::string encodeNumericKey(double value);
// Date key: the Julian day number encoded as a numeric key (FoxPro does so).
std::string encodeDateKey(std::int32_t julianDay);

struct IndexEntry {
    std::string key;
    std::uint32_t recno = 0;
};

class CdxTag {
public:
    explicit CdxTag(IndexTagDef def) : def_(std::move(def)) {}

    const IndexTagDef& def() const { return def_; }
    // Entries in index order (key, then record number). For a unique tag only
    // the first record of each key is present.
    const std::vector<IndexEntry>& entries() const { return entries_; }

    void clear() { entries_.clear(); }
    // Adds a record's key. A unique tag refuses a key it already holds
    // (returns false) unless `recno` is lower than the holder's, in which case
    // the lower record takes the key (the first record of a key wins).
    bool insert(std::string key, std::uint32_t recno);
    // Replaces all entries at once, as building or rebuilding a tag does:
    // the same result as inserting them one by one (unique rule included),
    // without the cost of keeping the order after every insert.
    void assign(std::vector<IndexEntry> entries);
    // Removes the entry of `recno` under `key`; false when not present.
    // A unique tag knows only the holder of a key: after erasing it, the
    // caller inserts the next record of that key, if any.
    bool erase(std::string_view key, std::uint32_t recno);
    // Position of the first entry whose key is >= probe (probe may be shorter
    // than keyLength: prefix search). entries().size() when none.
    std::size_t lowerBound(std::string_view probe) const;
    // Position of the entry of `recno` (linear), or npos.
    std::size_t positionOf(std::uint32_t recno) const;
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

private:
    IndexTagDef def_;
    std::vector<IndexEntry> entries_;
};

// The file does not record a tag's key type, and the type decides how the
// compressed trailing bytes of its keys expand (blanks for character keys,
// zero bytes for numeric and date keys). The table layer answers from the
// field types behind the key expression; nullopt leaves the guess to read().
using KeyTypeResolver = std::function<std::optional<KeyType>(const IndexTagDef& def)>;

class CdxFile {
public:
    // Reads an existing compound index. On a damaged or foreign file returns
    // nullopt and puts a description into *error.
    // Without a resolver a tag's type is guessed: 8-byte keys of an
    // expression that is not a character function are taken as numeric.
    static std::optional<CdxFile> read(const paths::Path& path, std::string* error);
    static std::optional<CdxFile> read(const paths::Path& path, std::string* error,
                                       const KeyTypeResolver& typeOf);
    // The same for the bytes of a whole file already in memory.
    static std::optional<CdxFile> parse(std::string_view bytes, std::string* error,
                                        const KeyTypeResolver& typeOf = {});

    std::vector<std::string> tagNames() const;
    CdxTag* find(std::string_view name);  // case-insensitive; nullptr when absent
    const CdxTag* find(std::string_view name) const;
    // Adds a tag, replacing one of the same name; the tag starts empty.
    // Like every change to the list of tags, it may move the other tags:
    // look them up again rather than keep references or pointers.
    CdxTag& addTag(IndexTagDef def);
    bool removeTag(std::string_view name);
    std::vector<CdxTag>& tags() { return tags_; }
    const std::vector<CdxTag>& tags() const { return tags_; }

    // Writes the whole file in the FoxPro compound layout to a temporary file
    // beside `path` and renames it over `path`. Keys are stored in ascending
    // order for every tag; a descending tag only carries the flag, and the
    // reader walks it backwards.
    bool write(const paths::Path& path, std::string* error) const;

private:
    std::vector<CdxTag> tags_;
};

}  // namespace tarvo::dbf
