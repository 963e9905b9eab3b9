/*
 * Keeps a table's compound indexes in step with its records and moves through the table in index
 * order, calling back into the table only through an IndexHost. create and attach load or build
 * CDX files into State and choose the controlling tag; setOrder changes it. goTop, goBottom, skip
 * and seek walk that tag's entries and make the host load each entry's record, passing over
 * entries whose record cannot be read. recordAdded, recordChanged and tableGrew update every tag
 * that has a parsed expression; dirty files reach disk only through commit, detachAll or
 * rebuildAll, under the host's write lock. Keys are built by keyOf from the parsed expression, so
 * a tag and a seek probe are computed the same way.
 */
#include "platform/dbf/table_index.h"

#include <sys/stat.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

#include "platform/dbf/cdx.h"
#include "platform/text/upper.h"
#include "platform/paths/paths.h"

namespace tarvo::dbf {

namespace {

// Upper-cases ASCII letters only; bytes above 127 stay as they are. It is used for tag names,
// field names and function names, never for key text, which goes through the text:: upper-casing
// functions instead.
std::string upperAscii(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    return out;
}

// Strips spaces and tabs only, from both ends; an all-blank view becomes empty.
std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// Reads leading number text: "  12.50" gives 12.5, a leading '+' is dropped, and text after a
// valid number is ignored ("12abc" gives 12). Blank or unparsable text gives 0, so a blank numeric
// field keys as zero.
double numberOf(std::string_view text) {
    std::string_view t = trim(text);
    if (!t.empty() && t.front() == '+') t.remove_prefix(1);
    double v = 0;
    const auto r = std::from_chars(t.data(), t.data() + t.size(), v);
    return r.ec == std::errc() ? v : 0;
}

// Julian day number of a dBASE date text YYYYMMDD; 0 for a blank or bad date.
std::int32_t julianDay(std::string_view text) {
    // The three parts are read as fixed-width digits at offsets 0, 4 and 6; only the month and the
    // day range (1..31) are checked, so a day past the month's end still yields a number.
    if (text.size() < 8) return 0;
    int y = 0, m = 0, dd = 0;
    if (std::from_chars(text.data(), text.data() + 4, y).ec != std::errc() ||
        std::from_chars(text.data() + 4, text.data() + 6, m).ec != std::errc() ||
        std::from_chars(text.data() + 6, text.data() + 8, dd).ec != std::errc() || m < 1 ||
        m > 12 || dd < 1 || dd > 31)
        return 0;
    // Gregorian day count with March as the first month of the year. For 20000101: a=1, yy=6799,
    // mm=10, so 1+306+2481635+1699-67+16-32045 = 2451545.
    const int a = (14 - m) / 12;
    const int yy = y + 4800 - a;
    const int mm = m + 12 * a - 3;
    return dd + (153 * mm + 2) / 5 + 365 * yy + yy / 4 - yy / 100 + yy / 400 - 32045;
}

// Upper limit on the key length of every tag, checked after the key type is decided: numeric and
// date keys (8) and logical keys (1) always pass, and two C 150 fields joined give 300 and are
// refused.
constexpr int kMaxCharKey = 240;

// A parsed key expression: fields, each as it is or upper-cased, joined.
struct KeyExpr {
    // How a part's field text enters a character key: as stored, through text::upperAnsi, or
    // through text::upperTurkish.
    enum class Fn { None, Upper, TrUpper };
    struct Part {
        int field = 0;  // 0-based
        Fn fn = Fn::None;
    };
    // In the order the expression joins them; the key is their texts concatenated.
    std::vector<Part> parts;
    // Only a lone bare N, F, D or L field makes a non-character key; any function or any "+" keeps
    // it Character.
    KeyType type = KeyType::Character;
    // Key width in bytes: the sum of the field lengths for a character key, or the fixed width of
    // the other types.
    int length = 0;
};

// Splits the expression at each '+', and for each piece accepts a bare field name, UPPER(field) or
// TRUPPERQO(field), all case-insensitively. Example: "upper(name)+code" with NAME C 20 and CODE C
// 5 gives two parts, Character, length 25; a lone N field gives Numeric, length 8. Returns
// nullopt, with the reason in *why when given, for an unknown field or a key longer than
// kMaxCharKey.
std::optional<KeyExpr> parseExpression(std::string_view text, const std::vector<FieldDef>& fields,
                                       std::string* why) {
    KeyExpr e;
    std::string_view rest = text;
    for (;;) {
        const auto plus = rest.find('+');
        std::string_view piece = trim(rest.substr(0, plus));
        KeyExpr::Part part;
        const std::string up = upperAscii(piece);
        // Returns the text between the parentheses when the piece starts with the function name
        // followed by "(...)"; "UPPERX" without parentheses is left to be matched as a field name.
        auto inside = [&](std::string_view fn) -> std::optional<std::string_view> {
            if (up.rfind(fn, 0) != 0) return std::nullopt;
            std::string_view r = trim(piece.substr(fn.size()));
            if (r.empty() || r.front() != '(' || r.back() != ')') return std::nullopt;
            return trim(r.substr(1, r.size() - 2));
        };
        std::string_view name = piece;
        if (auto in = inside("UPPER")) {
            part.fn = KeyExpr::Fn::Upper;
            name = *in;
        } else if (auto in2 = inside("TRUPPERQO")) {
            part.fn = KeyExpr::Fn::TrUpper;
            name = *in2;
        }
        const std::string wanted = upperAscii(name);
        part.field = -1;
        // Every field is compared, so when two fields share a name ignoring case the last one
        // wins.
        for (std::size_t i = 0; i < fields.size(); ++i)
            if (upperAscii(fields[i].name) == wanted) part.field = static_cast<int>(i);
        if (part.field < 0) {
            if (why) *why = "the key expression \"" + std::string(text) + "\" names no field of the table";
            return std::nullopt;
        }
        e.parts.push_back(part);
        e.length += fields[static_cast<std::size_t>(part.field)].length;
        if (plus == std::string_view::npos) break;
        rest = rest.substr(plus + 1);
    }
    // The key type comes from the field only when the expression is one untouched field.
    if (e.parts.size() == 1 && e.parts[0].fn == KeyExpr::Fn::None) {
        const char t = fields[static_cast<std::size_t>(e.parts[0].field)].type;
        if (t == 'N' || t == 'F') {
            e.type = KeyType::Numeric;
            e.length = 8;
        } else if (t == 'D') {
            e.type = KeyType::Date;
            e.length = 8;
        } else if (t == 'L') {
            e.type = KeyType::Logical;
            e.length = 1;
        }
    }
    if (e.length < 1 || e.length > kMaxCharKey) {
        if (why) *why = "the key of \"" + std::string(text) + "\" is longer than " + std::to_string(kMaxCharKey) + " bytes";
        return std::nullopt;
    }
    return e;
}

// Builds the index key of one record image; `offsets` gives each field's byte offset in that
// image. A field that lies past the end of a short image reads as empty. Non-character types use
// only the first part. Character keys are not padded here: skip and currentKey pad them with
// encodeCharKey before comparing with stored entries.
std::string keyOf(const KeyExpr& e, const std::string& record, const std::vector<FieldDef>& fields,
                  const std::vector<std::uint32_t>& offsets) {
    auto text = [&](int f) {
        const std::size_t at = offsets[static_cast<std::size_t>(f)];
        const std::size_t len = static_cast<std::size_t>(fields[static_cast<std::size_t>(f)].length);
        return at + len <= record.size() ? std::string_view(record).substr(at, len) : std::string_view();
    };
    switch (e.type) {
        case KeyType::Numeric: return encodeNumericKey(numberOf(text(e.parts[0].field)));
        case KeyType::Date: return encodeDateKey(julianDay(text(e.parts[0].field)));
        case KeyType::Logical: {
            const std::string_view t = text(e.parts[0].field);
            const char c = t.empty() ? ' ' : t[0];
            // Blank or any other letter keys as 'F', the same rule seek applies to its probe.
            return std::string(1, (c == 'T' || c == 't' || c == 'Y' || c == 'y') ? 'T' : 'F');
        }
        case KeyType::Character: break;
    }
    std::string key;
    key.reserve(static_cast<std::size_t>(e.length));
    for (const KeyExpr::Part& p : e.parts) {
        const std::string_view t = text(p.field);
        switch (p.fn) {
            case KeyExpr::Fn::None: key += t; break;
            case KeyExpr::Fn::Upper: key += text::upperAnsi(t); break;
            case KeyExpr::Fn::TrUpper: key += text::upperTurkish(t); break;
        }
    }
    return key;
}

}  // namespace

// Everything the index layer keeps between calls for one open table.
struct Indexes::State {
    struct Tag {
        std::optional<KeyExpr> expr;  // nullopt: an expression this layer cannot evaluate
    };
    struct File {
        paths::Path path;
        CdxFile cdx;
        // Entries of tags and cdx.tags() share positions; create and attach push one Tag for each
        // CDX tag, so index i means the same tag in both.
        std::vector<Tag> tags;  // parallel to cdx.tags()
        // Set when a tag changed in memory and the file still has to be written by commit.
        bool dirty = false;
    };
    std::vector<File> files;
    // orderFile and orderTag select the controlling tag; both are -1 together when navigation is
    // in record order.
    int orderFile = -1;
    int orderTag = -1;
    // Position in the controlling tag of the current record's entry; skip trusts it only while
    // that entry's recno is the current record, and it equals the entry count at EOF.
    std::size_t pos = 0;
    // Result of the last seek; cleared by the next seek, by resetFound and by detachAll.
    bool found = false;
    // The highest record number already fed to the tags; tableGrew adds keys only for records
    // after it.
    std::uint32_t indexed = 0;  // records whose keys the tags hold

    // The pointer refers into the files vector; attaching another file can move it, so it is used
    // only within one call.
    CdxTag* orderTagPtr() {
        if (orderFile < 0) return nullptr;
        return &files[static_cast<std::size_t>(orderFile)].cdx.tags()[static_cast<std::size_t>(orderTag)];
    }
    // Null also for a controlling tag whose expression could not be parsed, so key-based steps
    // fall back to an empty key.
    const KeyExpr* orderExpr() {
        if (orderFile < 0) return nullptr;
        const auto& t = files[static_cast<std::size_t>(orderFile)].tags[static_cast<std::size_t>(orderTag)];
        return t.expr ? &*t.expr : nullptr;
    }
};

Indexes::Indexes() : s_(std::make_unique<State>()) {}
Indexes::~Indexes() = default;
Indexes::Indexes(Indexes&&) noexcept = default;
Indexes& Indexes::operator=(Indexes&&) noexcept = default;

namespace {

// The file's name as a status text (1254) shows it.
std::string nameOf(const paths::Path& path) {
    return paths::shown(std::string_view(path.name()));
}

// Fills a tag with the keys of every record of the table.
bool fillTag(IndexHost& h, CdxTag& tag, const KeyExpr& e) {
    // Reading every record from 1 to hostCount is what makes the tag match the table exactly,
    // deleted records included.
    std::vector<IndexEntry> entries;
    entries.reserve(h.hostCount());
    std::string rec;
    for (std::uint32_t n = 1; n <= h.hostCount(); ++n) {
        // On a failed read the tag is left as it was, since assign is not reached.
        if (!h.hostRead(n, rec)) return false;
        entries.push_back(IndexEntry{keyOf(e, rec, h.hostFields(), h.hostOffsets()), n});
    }
    tag.assign(std::move(entries));
    return true;
}

// Builds a tag again when it is out of step with the table (another
// program appended without it, or a key length of another making), and
// always for a damaged table, whose records may have moved under the keys.
// Returns false only when a record cannot be read; *rebuilt tells whether
// the tag changed.
bool bringInStep(IndexHost& h, CdxTag& t, const KeyExpr& e, bool* rebuilt) {
    *rebuilt = false;
    // A damaged table's tags are always rebuilt.
    bool stale = h.hostDamaged();
    if (!stale) {
        // A unique tag holds one entry per distinct key, so it may have fewer entries than records
        // but never more. Example: a non-unique tag with 98 entries on a 100-record table is
        // stale.
        stale = t.def().unique ? t.entries().size() > h.hostCount() : t.entries().size() != h.hostCount();
        for (const IndexEntry& entry : t.entries())
            if (entry.recno < 1 || entry.recno > h.hostCount()) stale = true;
    }
    // Even a tag with the right count is rebuilt when its stored key width or type differs from
    // what the expression gives, so stored keys and keyOf results have the same shape.
    if (!stale && t.def().keyLength == e.length && t.def().type == e.type) return true;
    // The rebuilt tag keeps the name, expression, unique flag and filter; only the width and type
    // are replaced.
    IndexTagDef def = t.def();
    def.keyLength = e.length;
    def.type = e.type;
    t = CdxTag(def);
    *rebuilt = true;
    return fillTag(h, t, e);
}

}  // namespace

// Adds the tag, or replaces one of the same name through CdxFile::addTag, in the given file, and
// attaches that file if it was not attached. The tag is filled from every record, written at once,
// and becomes the controlling order.
bool Indexes::create(IndexHost& h, const paths::Path& cdxPath, const std::string& tagName,
                     const std::string& expression, bool unique) {
    State& s = *s_;
    if (h.hostReadOnly()) return h.hostFail("Index error", "an index cannot be created on a read-only table");
    std::string why;
    const auto expr = parseExpression(expression, h.hostFields(), &why);
    if (!expr) return h.hostFail("Index error", why);
    // Tag names are stored upper-cased and must be 1 to 10 characters after trimming.
    const std::string name = upperAscii(trim(tagName));
    if (name.empty() || name.size() > 10)
        return h.hostFail("Index error", "invalid tag name \"" + tagName + "\"");
    const paths::Path path = paths::resolve(cdxPath);

    // The file the tag goes into: an attached one, the one on disk, or a new one.
    std::size_t fi = s.files.size();
    // Paths are compared after paths::resolve, so an attached file is found however the caller
    // spelled its name.
    for (std::size_t i = 0; i < s.files.size(); ++i)
        if (s.files[i].path == path) fi = i;
    if (fi == s.files.size()) {
        State::File f;
        f.path = path;
        struct stat st;
        // An existing file not yet attached is read with all its tags, because writing the file
        // writes them too; when stat fails, a new, empty CDX file is started.
        if (::stat(path.c_str(), &st) == 0) {
            std::string error;
            const auto& fields = h.hostFields();
            // The callback tells the reader each tag's key type from its parsed expression, or
            // nullopt when this layer cannot parse it.
            auto existing = CdxFile::read(path, &error, [&](const IndexTagDef& def) -> std::optional<KeyType> {
                if (auto e = parseExpression(def.expression, fields, nullptr)) return e->type;
                return std::nullopt;
            });
            if (!existing) return h.hostFail("Index error", error);
            f.cdx = std::move(*existing);
            for (CdxTag& t : f.cdx.tags()) {
                auto e = parseExpression(t.def().expression, fields, nullptr);
                // The file's other tags are written with the new one: they
                // must be in step with the table as attach would make them.
                bool rebuilt = false;
                // Tags with a filter or an unparsable expression are kept exactly as read and
                // never brought in step.
                if (e && t.def().filter.empty() && !bringInStep(h, t, *e, &rebuilt)) return false;
                f.tags.push_back(State::Tag{e});
            }
        }
        s.files.push_back(std::move(f));
    }
    State::File& f = s.files[fi];
    IndexTagDef def;
    def.name = name;
    def.expression = std::string(trim(expression));
    def.unique = unique;
    def.type = expr->type;
    def.keyLength = expr->length;
    CdxTag& tag = f.cdx.addTag(def);
    // A new tag lengthens cdx.tags(); a replaced one leaves the count as it was, so resizing keeps
    // the two lists parallel either way.
    if (f.tags.size() < f.cdx.tags().size()) f.tags.resize(f.cdx.tags().size());
    std::size_t ti = 0;
    // The tag's position is found by address, since addTag may have put it anywhere in the list.
    for (; ti < f.cdx.tags().size(); ++ti)
        if (&f.cdx.tags()[ti] == &tag) break;
    f.tags[ti].expr = expr;
    if (!fillTag(h, tag, *expr)) return false;
    // The new tag was just filled from every record, so all records up to hostCount are indexed.
    s.indexed = h.hostCount();
    f.dirty = true;
    // The new tag is on disk at once and becomes the order.
    std::string error;
    // On a failed write the file is dropped from the attached files and the order is cleared, so
    // no tag stays in memory that the disk does not hold.
    if (!h.hostUnderWriteLock([&] { return f.cdx.write(f.path, &error); })) {
        s.files.erase(s.files.begin() + static_cast<long>(fi));
        s.orderFile = s.orderTag = -1;
        return h.hostFail("Index error", error.empty() ? "cannot write " + nameOf(path) : error);
    }
    f.dirty = false;
    s.orderFile = static_cast<int>(fi);
    s.orderTag = static_cast<int>(ti);
    return true;
}

// Attaching a file that is already attached does nothing and succeeds.
bool Indexes::attach(IndexHost& h, const paths::Path& cdxPath) {
    State& s = *s_;
    const paths::Path path = paths::resolve(cdxPath);
    for (const auto& f : s.files)
        if (f.path == path) return true;
    struct stat st;
    if (::stat(path.c_str(), &st) != 0)
        return h.hostFail("Index error", "the index file " + nameOf(path) + " does not exist");
    std::string error;
    const auto& fields = h.hostFields();
    auto cdx = CdxFile::read(path, &error, [&](const IndexTagDef& def) -> std::optional<KeyType> {
        if (auto e = parseExpression(def.expression, fields, nullptr)) return e->type;
        return std::nullopt;
    });
    if (!cdx) return h.hostFail("Index error", error);
    State::File f;
    f.path = path;
    f.cdx = std::move(*cdx);
    for (CdxTag& t : f.cdx.tags()) {
        std::string why;
        auto e = parseExpression(t.def().expression, fields, &why);
        // On a writable table a tag that cannot be kept current fails the whole attach; a
        // read-only table never changes, so such a tag is kept for navigation only.
        if (!e || !t.def().filter.empty()) {
            // A tag we cannot keep current would go wrong on the first change.
            if (!h.hostReadOnly())
                return h.hostFail("Index error", "tag " + t.def().name + " of " + nameOf(path) +
                                                     " cannot be kept current: " +
                                                     (e ? "it has a filter" : why));
            f.tags.push_back(State::Tag{e});
            continue;
        }
        bool rebuilt = false;
        if (!bringInStep(h, t, *e, &rebuilt)) return false;
        // Tags rebuilt on a read-only table are used in memory but the file is never marked for
        // writing.
        if (rebuilt) f.dirty = !h.hostReadOnly();
        f.tags.push_back(State::Tag{e});
    }
    s.files.push_back(std::move(f));
    s.indexed = h.hostCount();
    // Only the first file attached while no order is set supplies the order, through its first
    // tag.
    if (s.orderFile < 0 && !s.files.back().cdx.tags().empty()) {
        s.orderFile = static_cast<int>(s.files.size() - 1);
        s.orderTag = 0;
    }
    return true;
}

// With write false, pending tag changes are dropped rather than written.
bool Indexes::detachAll(IndexHost& h, bool write) {
    State& s = *s_;
    bool good = true;
    if (write) good = commit(h);
    s.files.clear();
    s.orderFile = s.orderTag = -1;
    s.found = false;
    return good;
}

bool Indexes::setOrder(IndexHost& h, const std::string& tag) {
    State& s = *s_;
    // Tag names match case-insensitively; the first matching tag, in attach order, wins.
    const std::string want = upperAscii(trim(tag));
    if (want.empty()) {
        s.orderFile = s.orderTag = -1;
        return true;
    }
    for (std::size_t fi = 0; fi < s.files.size(); ++fi) {
        const auto& tags = s.files[fi].cdx.tags();
        for (std::size_t ti = 0; ti < tags.size(); ++ti) {
            if (upperAscii(tags[ti].def().name) == want) {
                s.orderFile = static_cast<int>(fi);
                s.orderTag = static_cast<int>(ti);
                return true;
            }
        }
    }
    return h.hostFail("Index error", "no tag " + tag + " is attached");
}

bool Indexes::setOrder(IndexHost& h, int n) {
    State& s = *s_;
    if (n == 0) {
        s.orderFile = s.orderTag = -1;
        return true;
    }
    // Counts across files in attach order. Example: files with 2 and 3 tags and n=4 give the
    // second file's tag index 1. A negative n matches nothing and fails.
    int left = n;
    for (std::size_t fi = 0; fi < s.files.size() && left > 0; ++fi) {
        const int k = static_cast<int>(s.files[fi].cdx.tags().size());
        if (left <= k) {
            s.orderFile = static_cast<int>(fi);
            s.orderTag = left - 1;
            return true;
        }
        left -= k;
    }
    return h.hostFail("Index error", "no order " + std::to_string(n) + " is attached");
}

std::string Indexes::order() const {
    auto* t = s_->orderTagPtr();
    return t ? t->def().name : std::string();
}

bool Indexes::ordered() const { return s_->orderFile >= 0; }

namespace {

// Makes the record of the entry at `pos` current; false when the table does
// not hold it or it cannot be read.
bool loadOne(IndexHost& h, const CdxTag& tag, std::size_t pos) {
    // An entry naming a record number outside 1..hostCount is refused without a read.
    const std::uint32_t recno = tag.entries()[pos].recno;
    return recno >= 1 && recno <= h.hostCount() && h.hostLoad(recno);
}

// Loads the record of the entry at `pos`, or of the nearest entry beyond it
// in the direction of `step` (+1 or -1) whose record can be read: entries for
// records a damaged table does not hold (or a tag kept as another program
// wrote it) are passed over, so that every move ends. The position loaded,
// or npos when no entry that way can be loaded.
std::size_t loadFrom(IndexHost& h, const CdxTag& tag, std::int64_t pos, int step) {
    // Example: from 5 with step -1 it tries 5, 4, … 0 and stops at the first loadable entry.
    for (; pos >= 0 && pos < static_cast<std::int64_t>(tag.entries().size()); pos += step)
        if (loadOne(h, tag, static_cast<std::size_t>(pos))) return static_cast<std::size_t>(pos);
    return CdxTag::npos;
}

// No entry can be loaded: the order is as good as empty.
bool toEmptyEnd(IndexHost& h, std::size_t& pos, std::size_t size) {
    // The current position is EOF and BOF at once, as for a table with no records.
    h.hostToEof();
    h.hostSetBof(true);
    pos = size;
    return true;
}

}  // namespace

bool Indexes::goTop(IndexHost& h) {
    State& s = *s_;
    CdxTag* tag = s.orderTagPtr();
    if (!tag) return false;
    // An empty tag gives EOF and BOF together, with pos 0 (equal to the size).
    if (tag->entries().empty()) {
        h.hostToEof();
        h.hostSetBof(true);
        s.pos = 0;
        return true;
    }
    // The first loadable entry, which need not be entry 0 when leading entries name records the
    // table does not hold.
    s.pos = loadFrom(h, *tag, 0, +1);
    if (s.pos == CdxTag::npos) return toEmptyEnd(h, s.pos, tag->entries().size());
    return true;
}

bool Indexes::goBottom(IndexHost& h) {
    State& s = *s_;
    CdxTag* tag = s.orderTagPtr();
    if (!tag) return false;
    if (tag->entries().empty()) {
        h.hostToEof();
        h.hostSetBof(true);
        s.pos = 0;
        return true;
    }
    // The search runs backwards from the last entry, mirroring goTop.
    s.pos = loadFrom(h, *tag, static_cast<std::int64_t>(tag->entries().size()) - 1, -1);
    if (s.pos == CdxTag::npos) return toEmptyEnd(h, s.pos, tag->entries().size());
    return true;
}

bool Indexes::skip(IndexHost& h, long n) {
    State& s = *s_;
    CdxTag* tag = s.orderTagPtr();
    if (!tag) return false;
    const auto& entries = tag->entries();
    const std::int64_t size = static_cast<std::int64_t>(entries.size());
    if (size == 0) {
        h.hostToEof();
        h.hostSetBof(true);
        return true;
    }
    std::int64_t target;
    // From EOF the position counts as one past the last entry. Example: 10 entries and n=-1 give
    // target 9, the last entry; n=0 keeps EOF.
    if (h.hostEof()) {
        target = size + n;  // from the phantom record after the last
    } else {
        const std::uint32_t recno = h.hostRecno();
        std::size_t at = s.pos;
        // The cached pos is checked against the current record first; if the record moved,
        // positionOf finds its entry.
        if (at >= entries.size() || entries[at].recno != recno) at = tag->positionOf(recno);
        if (at != CdxTag::npos) {
            target = static_cast<std::int64_t>(at) + n;
        } else {
            // The record has no entry (a later duplicate of a unique key):
            // it stands just after the entries of its key.
            const KeyExpr* e = s.orderExpr();
            std::string key = e ? keyOf(*e, h.hostCurrent(), h.hostFields(), h.hostOffsets()) : std::string();
            if (tag->def().type == KeyType::Character) key = encodeCharKey(key, tag->def().keyLength);
            // The padded key finds the first entry of that key, and the loop moves p past every
            // entry that carries it.
            std::size_t p = tag->lowerBound(key);
            while (p < entries.size() && entries[p].key == key) ++p;
            // p is the entry just after the record's key. Example: entries 3 and 4 hold its key,
            // so p=5; n=1 gives 5 and n=-1 gives 4, the last entry of that key.
            target = static_cast<std::int64_t>(p) + (n > 0 ? n - 1 : n);
        }
    }
    // Moving past the end leaves EOF without BOF and pos equal to the entry count.
    if (target >= size) {
        h.hostToEof();
        h.hostSetBof(false);
        s.pos = entries.size();
        return true;
    }
    if (target >= 0) {
        s.pos = loadFrom(h, *tag, target, n < 0 ? -1 : +1);
        if (s.pos != CdxTag::npos) return true;
        // Moving forward and finding nothing loadable ends at EOF; moving backward falls through
        // to the first entry.
        if (n >= 0) {
            h.hostToEof();
            h.hostSetBof(false);
            s.pos = entries.size();
            return true;
        }
    }
    // Before the first entry: on the first record, at BOF.
    s.pos = loadFrom(h, *tag, 0, +1);
    if (s.pos == CdxTag::npos) return toEmptyEnd(h, s.pos, entries.size());
    h.hostSetBof(true);
    return true;
}

bool Indexes::seek(IndexHost& h, std::string_view key, bool exact) {
    State& s = *s_;
    // found is cleared first, so every path that does not reach a loaded entry reports not found.
    s.found = false;
    CdxTag* tag = s.orderTagPtr();
    if (!tag) {
        h.hostToEof();
        return h.hostFail("Seek error", "no index order is set");
    }
    const IndexTagDef& def = tag->def();
    std::string probe;
    bool prefix = false;
    // The probe is encoded the same way keyOf encodes stored keys, so numeric, date and logical
    // keys compare as the index stores them.
    switch (def.type) {
        case KeyType::Numeric: probe = encodeNumericKey(numberOf(key)); break;
        case KeyType::Date: probe = encodeDateKey(julianDay(trim(key))); break;
        case KeyType::Logical: {
            const char c = key.empty() ? ' ' : key[0];
            probe = std::string(1, (c == 'T' || c == 't' || c == 'Y' || c == 'y') ? 'T' : 'F');
            break;
        }
        case KeyType::Character:
            if (exact) {
                // Exact: the key is padded to the full key width, so "SMI" in a 10-byte tag
                // matches only "SMI" followed by seven blanks.
                probe = encodeCharKey(key, def.keyLength);
            } else {
                // Not exact: the key, cut to the key width, is compared with the start of each
                // entry, so "SMI" matches "SMITH     ".
                probe = std::string(key.substr(0, std::min<std::size_t>(key.size(), static_cast<std::size_t>(def.keyLength))));
                prefix = true;
            }
            break;
    }
    const auto& entries = tag->entries();
    // Entries of the probe start at the position lowerBound gives; only that entry decides whether
    // the key is present.
    const std::size_t p = tag->lowerBound(probe);
    const bool hit = p < entries.size() &&
                     (prefix ? entries[p].key.compare(0, probe.size(), probe) == 0 : entries[p].key == probe);
    if (!hit) {
        h.hostToEof();
        h.hostSetBof(false);
        s.pos = entries.size();
        return false;
    }
    // The first entry of the key whose record can be read.
    std::size_t at = p;
    // Entries whose record cannot be loaded are passed over while they still match; if none of
    // them loads, the seek ends at EOF as a miss.
    while (at < entries.size() &&
           (prefix ? entries[at].key.compare(0, probe.size(), probe) == 0 : entries[at].key == probe)) {
        if (loadOne(h, *tag, at)) {
            s.pos = at;
            s.found = true;
            return true;
        }
        ++at;
    }
    // A miss sets no status text: returning false is the only sign of it.
    h.hostToEof();
    h.hostSetBof(false);
    s.pos = entries.size();
    return false;
}

std::string Indexes::currentKey(IndexHost& h) {
    CdxTag* tag = s_->orderTagPtr();
    const KeyExpr* e = s_->orderExpr();
    // Without a parsed expression for the controlling tag there is no key to compute, so the
    // result is empty.
    if (!tag || !e || h.hostEof()) return {};
    std::string key = keyOf(*e, h.hostCurrent(), h.hostFields(), h.hostOffsets());
    // Padding makes the key equal to the stored entry, which keyOf leaves unpadded for character
    // tags.
    if (tag->def().type == KeyType::Character) key = encodeCharKey(key, tag->def().keyLength);
    return key;
}

bool Indexes::found() const { return s_->found; }

void Indexes::resetFound() { s_->found = false; }

// Adds the record's key to every tag with a parsed expression in every file and marks those files
// dirty. Tags without one are left without the new record's entry.
void Indexes::recordAdded(IndexHost& h, std::uint32_t recno, const std::string& record) {
    State& s = *s_;
    for (auto& f : s.files) {
        auto& tags = f.cdx.tags();
        for (std::size_t i = 0; i < tags.size(); ++i) {
            if (!f.tags[i].expr) continue;
            tags[i].insert(keyOf(*f.tags[i].expr, record, h.hostFields(), h.hostOffsets()), recno);
            f.dirty = true;
        }
    }
    // The mark is only raised, so adding a record out of order never lowers it.
    s.indexed = std::max(s.indexed, recno);
}

// Only moves the indexed mark, so tableGrew will not add keys for records up to recno again; no
// keys are inserted.
void Indexes::noteAppended(std::uint32_t recno) { s_->indexed = std::max(s_->indexed, recno); }

void Indexes::recordChanged(IndexHost& h, std::uint32_t recno, const std::string& before,
                            const std::string& after) {
    State& s = *s_;
    const auto& fields = h.hostFields();
    const auto& offsets = h.hostOffsets();
    for (auto& f : s.files) {
        auto& tags = f.cdx.tags();
        for (std::size_t i = 0; i < tags.size(); ++i) {
            if (!f.tags[i].expr) continue;
            const KeyExpr& e = *f.tags[i].expr;
            // Both keys are computed from full record images, so a change to a field outside the
            // expression leaves every tag untouched.
            const std::string oldKey = keyOf(e, before, fields, offsets);
            const std::string newKey = keyOf(e, after, fields, offsets);
            if (oldKey == newKey) continue;
            CdxTag& tag = tags[i];
            f.dirty = true;
            // held tells whether this record owned an entry; under a unique tag a later duplicate
            // owns none.
            const bool held = tag.erase(oldKey, recno);
            if (held && tag.def().unique) {
                // The first other record of the old key takes the entry over.
                std::string rec;
                // Records are scanned in number order, so the lowest-numbered other record with
                // the old key takes the entry; this reads each record of the table once for each
                // such change.
                for (std::uint32_t n = 1; n <= h.hostCount(); ++n) {
                    if (n == recno || !h.hostRead(n, rec)) continue;
                    if (keyOf(e, rec, fields, offsets) == oldKey) {
                        tag.insert(oldKey, n);
                        break;
                    }
                }
            }
            tag.insert(newKey, recno);
        }
    }
}

void Indexes::tableGrew(IndexHost& h) {
    State& s = *s_;
    // With no index attached, the mark simply follows the record count, so attaching later starts
    // from the current size.
    if (s.files.empty()) {
        s.indexed = h.hostCount();
        return;
    }
    std::string rec;
    // Example: indexed is 100 and another open appended two records, so records 101 and 102 are
    // read and added; a record that cannot be read is skipped.
    for (std::uint32_t n = s.indexed + 1; n <= h.hostCount(); ++n)
        if (h.hostRead(n, rec)) recordAdded(h, n, rec);
    s.indexed = std::max(s.indexed, h.hostCount());
}

bool Indexes::rebuildAll(IndexHost& h) {
    State& s = *s_;
    // Every evaluable tag is refilled from the records; tags without an expression keep their
    // entries.
    for (auto& f : s.files) {
        auto& tags = f.cdx.tags();
        for (std::size_t i = 0; i < tags.size(); ++i) {
            if (!f.tags[i].expr) continue;
            if (!fillTag(h, tags[i], *f.tags[i].expr)) return false;
            f.dirty = true;
        }
    }
    s.indexed = h.hostCount();
    // The rebuilt tags are written only when every fill succeeded.
    return commit(h);
}

bool Indexes::commit(IndexHost& h) {
    State& s = *s_;
    // A read-only or damaged table never writes its indexes; dirty flags stay set.
    if (h.hostReadOnly()) return true;
    for (auto& f : s.files) {
        if (!f.dirty) continue;
        std::string error;
        const bool good = h.hostUnderWriteLock([&] {
            // Refilling from disk inside the lock makes the written keys match the records as they
            // stand, including changes from other opens since this one read them.
            if (h.hostShared()) {
                // Other opens may have changed records since we read them:
                // the file written reflects the table as it is now.
                auto& tags = f.cdx.tags();
                for (std::size_t i = 0; i < tags.size(); ++i)
                    if (f.tags[i].expr && !fillTag(h, tags[i], *f.tags[i].expr)) return false;
            }
            return f.cdx.write(f.path, &error);
        });
        // The first failing file stops the loop; files after it keep their dirty flag for a later
        // commit.
        if (!good) return h.hostFail("Index error", error.empty() ? "cannot write " + nameOf(f.path) : error);
        f.dirty = false;
    }
    return true;
}

}  // namespace tarvo::dbf
