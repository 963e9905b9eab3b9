/*
 * Reads and writes xBase-style table files: a header, 32-byte field descriptors, fixed-length
 * records that begin with a deletion byte, and an end mark. Table forwards every call to Impl,
 * which owns the descriptor, the structure, the position and a map of pending records. Edits
 * change cur only. storeCurrent, run before any move, hands cur to the file: queued in pending and
 * flushed in runs for exclusive opens, or merged into the record on disk under the write-lock byte
 * for shared opens. Impl also acts as the IndexHost the index set calls back into. Pack and zap
 * build a staged copy and rename it over the table.
 */
#include "platform/dbf/table.h"
#include "platform/files/atomic_write.h"
#include "platform/files/file_io.h"
#include "platform/files/resolve.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <map>

#include "platform/clock/clock.h"
#include "platform/dbf/file_io.h"
#include "platform/dbf/table_index.h"
#include "platform/paths/paths.h"

namespace tarvo::dbf {
namespace {

constexpr unsigned char kHeaderEnd = 0x0D;
constexpr unsigned char kEndMark = 0x1A;
constexpr unsigned char kLanguage1254 = 0xCA;
// Exclusive tables collect written records up to this size before they go
// to the file; commit and close write the rest.
constexpr std::size_t kPendingLimit = 1u << 20;
// Records read ahead at once by an exclusive or read-only table.
constexpr std::size_t kReadAheadBytes = 64u << 10;

// Header numbers are little-endian. These helpers read and write them byte by byte, so the host's
// byte order never matters.
std::uint16_t u16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
std::uint32_t u32(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
void put16(unsigned char* p, std::uint32_t v) {
    p[0] = static_cast<unsigned char>(v & 0xFF);
    p[1] = static_cast<unsigned char>((v >> 8) & 0xFF);
}
void put32(unsigned char* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>((v >> (8 * i)) & 0xFF);
}

// Only ASCII letters change case; every other byte is stored and compared exactly as given.
char asciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }

std::string upperAscii(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = asciiUpper(c);
    return out;
}

// Drops leading blanks and tabs, and trailing blanks, tabs and NULs, so names and numbers padded
// with zero bytes still compare and parse.
std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\0'))
        s.remove_suffix(1);
    return s;
}

// An F field is read, written and formatted exactly like an N field.
bool isNumericType(char t) { return t == 'N' || t == 'F'; }

// The header's date of last update (YY since 1900, MM, DD) from the program's clock.
void stampDate(unsigned char* header) {
    const std::time_t t = std::chrono::system_clock::to_time_t(clock::current().wallNow());
    std::tm tm{};
    localtime_r(&t, &tm);
    // The year byte holds years since 1900, clamped to 0..255, so any year after 2155 is stored as
    // 255.
    header[1] = static_cast<unsigned char>(std::clamp(tm.tm_year, 0, 255));
    header[2] = static_cast<unsigned char>(tm.tm_mon + 1);
    header[3] = static_cast<unsigned char>(tm.tm_mday);
}

// A field's type byte as a status text shows it: the letter, or its
// number where the byte is no printable letter.
std::string typeText(char type) {
    const auto byte = static_cast<unsigned char>(type);
    // Bytes 0x21 to 0x7E show as themselves. A blank or a control byte such as 0x07 shows as
    // "0x07".
    if (byte > 0x20 && byte < 0x7F) return std::string(1, type);
    char hex[8];
    std::snprintf(hex, sizeof hex, "0x%02X", byte);
    return hex;
}

// The file's name as a status text (1254) shows it.
std::string fileNameOf(const paths::Path& path) {
    return paths::shown(std::string_view(path.name()));
}

std::string inUseElsewhere(const paths::Path& path) {
    return fileNameOf(path) + " is in use elsewhere (another program is writing it); try again later";
}

// Validates a structure for create; empty text when it is sound.
std::string checkStructure(const std::vector<FieldDef>& fields) {
    if (fields.empty()) return "a table needs at least one field";
    if (fields.size() > 2046) return "too many fields";
    // Starts at 1 for the deletion byte at the front of every record.
    std::size_t recordLength = 1;
    std::vector<std::string> seen;
    for (const FieldDef& f : fields) {
        // Names are compared after trimming and upper-casing, so "id" and "ID " count as the same
        // name.
        const std::string name = upperAscii(trimmed(f.name));
        if (name.empty() || name.size() > 10 || name.find('\0') != std::string::npos)
            return "invalid field name \"" + f.name + "\"";
        if (std::find(seen.begin(), seen.end(), name) != seen.end())
            return "field name \"" + f.name + "\" appears twice";
        seen.push_back(name);
        const char t = asciiUpper(f.type);
        bool ok = false;
        switch (t) {
            // A character width may reach 65535 because buildHeader spreads it over two descriptor
            // bytes.
            case 'C': ok = f.length >= 1 && f.length <= 65535 && f.decimals == 0; break;
            case 'N':
            case 'F':
                // The decimals must leave room for a point and one whole digit: a field 5 wide
                // allows at most 3 decimals, as in "9.999".
                ok = f.length >= 1 && f.length <= 20 && f.decimals >= 0 &&
                     (f.decimals == 0 || f.decimals <= f.length - 2);
                break;
            case 'L': ok = f.length == 1 && f.decimals == 0; break;
            case 'D': ok = f.length == 8 && f.decimals == 0; break;
            default: break;
        }
        if (!ok)
            return "field \"" + f.name + "\": type " + std::string(1, f.type) + " width " +
                   std::to_string(f.length) + "." + std::to_string(f.decimals) + " is not allowed";
        recordLength += static_cast<std::size_t>(f.length);
    }
    // The record length, including the deletion byte, has to fit the header's 16-bit field.
    if (recordLength > 65535) return "the record is longer than 65535 bytes";
    return {};
}

std::string buildHeader(const std::vector<FieldDef>& fields, std::uint32_t count) {
    // Example: three fields give 32 + 96 + 1 = 129 header bytes, the last of which is kHeaderEnd.
    const std::size_t headerLength = 32 + 32 * fields.size() + 1;
    std::string h(headerLength, '\0');
    auto* p = reinterpret_cast<unsigned char*>(h.data());
    p[0] = 0x03;
    stampDate(p);
    // The count goes in bytes 4 to 7, the header length in bytes 8 and 9, and the record length in
    // bytes 10 and 11.
    put32(p + 4, count);
    put16(p + 8, static_cast<std::uint32_t>(headerLength));
    std::uint32_t recordLength = 1;
    for (const FieldDef& f : fields) recordLength += static_cast<std::uint32_t>(f.length);
    put16(p + 10, recordLength);
    p[29] = kLanguage1254;
    std::uint32_t offset = 1;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        unsigned char* d = p + 32 + 32 * i;
        const std::string name = upperAscii(trimmed(fields[i].name));
        // Copied without a terminator. Names are at most 10 bytes in an 11-byte slot of a
        // zero-filled string, so at least one NUL always follows.
        std::memcpy(d, name.data(), name.size());
        const char t = asciiUpper(fields[i].type);
        d[11] = static_cast<unsigned char>(t);
        put32(d + 12, offset);  // displacement in the record, as FoxPro keeps it
        // A character width uses the decimals byte as its high byte: 300 is stored as 44 and 1,
        // since 1 × 256 + 44 = 300. open reads it back the same way.
        if (t == 'C') {
            d[16] = static_cast<unsigned char>(fields[i].length & 0xFF);
            d[17] = static_cast<unsigned char>((fields[i].length >> 8) & 0xFF);
        } else {
            d[16] = static_cast<unsigned char>(fields[i].length);
            d[17] = static_cast<unsigned char>(fields[i].decimals);
        }
        offset += static_cast<std::uint32_t>(fields[i].length);
    }
    p[headerLength - 1] = kHeaderEnd;
    return h;
}

// A number in the field's width and decimals, right-aligned; nullopt when it
// does not fit.
std::optional<std::string> formatNumber(double value, int width, int decimals) {
    // A value of 1e20 or more needs at least 21 digits, more than the widest allowed field of 20.
    if (!std::isfinite(value) || std::fabs(value) >= 1e20 || decimals < 0) return std::nullopt;
    // Halves round away from zero, as dBASE stores them (printf would round
    // 1.25 to 1.2). The rounding works on the shortest decimal text that
    // reads back as the value, so 1.005 counts as the half it was typed as,
    // and large values keep every digit they have.
    char buf[512];
    const auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::fixed);
    if (r.ec != std::errc()) return std::nullopt;
    const std::string_view text(buf, static_cast<std::size_t>(r.ptr - buf));
    const std::size_t point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    const std::string_view fraction =
        point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
    const std::size_t places = static_cast<std::size_t>(decimals);
    std::string digits(whole);
    // Example: 2.675 with 2 decimals gives whole "2" and fraction "675". digits becomes "267", and
    // the next digit '5' rounds it to "268", which gives "2.68".
    digits.append(fraction.substr(0, std::min(places, fraction.size())));
    // Short fractions are padded: 1.5 with 3 decimals gives digits "1500".
    digits.append(places - std::min(places, fraction.size()), '0');
    // A carry runs through nines: 9.996 with 2 decimals gives "999", which becomes "000" and then
    // "1000", so the text is "10.00".
    if (fraction.size() > places && fraction[places] >= '5') {
        std::size_t i = digits.size();
        while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
        if (i == 0)
            digits.insert(digits.begin(), '1');
        else
            ++digits[i - 1];
    }
    std::string s = digits.substr(0, digits.size() - places);
    if (places > 0) s += "." + digits.substr(digits.size() - places);
    // "-0.00" is stored as "0.00".
    if (value < 0 && digits.find_first_not_of('0') != std::string::npos) s.insert(s.begin(), '-');
    // The width counts the sign and the point: "-123.45" needs 7 characters, so a field 6 wide
    // gives nullopt.
    if (static_cast<int>(s.size()) > width) return std::nullopt;
    return std::string(static_cast<std::size_t>(width) - s.size(), ' ') + s;
}

}  // namespace

// All the state of one open table. Table methods and the index set (through the IndexHost
// overrides below) both work on it, so the position fields, cur and orig must stay consistent for
// both.
struct Table::Impl final : IndexHost {
    // File and mode.
    int fd = -1;
    paths::Path path;
    Share share = Share::Shared;
    bool readOnly = false;
    bool damaged = false;
    Status status;

    // Structure.
    std::vector<FieldDef> fields;
    std::vector<std::uint32_t> offsets;  // of each field within the record
    std::vector<std::string> upperNames;
    std::uint32_t headerLength = 0;
    std::uint32_t recordLength = 0;

    // Records: `count` is what this open knows; `diskCount` is what the header
    // on disk says (they differ while appended records wait in `pending`).
    std::uint32_t count = 0;
    std::uint32_t diskCount = 0;
    // Keyed by record number, so flush meets the records in ascending order and can join
    // consecutive numbers into one write. pendingBytes counts each number once.
    std::map<std::uint32_t, std::string> pending;
    std::size_t pendingBytes = 0;
    // Set by every successful write. It decides whether close stamps the header's date and whether
    // commit syncs the file.
    bool wroteSomething = false;

    // Read-ahead of exclusive and read-only tables.
    std::uint32_t cacheFirst = 0;
    std::uint32_t cacheCount = 0;
    std::string cache;
    std::uint32_t lastRead = 0;

    // Position.
    std::uint32_t recno = 1;
    bool eof = true;
    bool bof = true;
    std::string cur;   // the current record as edited
    std::string orig;  // the current record as stored (for index keys)
    bool curDirty = false;
    bool indexPending = false;  // the current record was appended and has no keys yet

    Indexes indexes;

    bool isOpen() const { return fd >= 0; }
    bool exclusive() const { return share == Share::Exclusive; }

    // IndexHost
    std::uint32_t hostCount() const override { return count; }
    bool hostRead(std::uint32_t n, std::string& record) override {
        // The current record is served from cur, unsaved edits included, so the keys the index set
        // computes follow what the user sees.
        if (!eof && n == recno && !cur.empty()) {
            record = cur;
            return true;
        }
        return readRecord(n, record);
    }
    const std::vector<FieldDef>& hostFields() const override { return fields; }
    const std::vector<std::uint32_t>& hostOffsets() const override { return offsets; }
    // bof is cleared before the load, so an index-driven move that lands on a record is never left
    // at bof.
    bool hostLoad(std::uint32_t n) override {
        bof = false;
        return load(n);
    }
    void hostToEof() override { toEof(); }
    void hostSetBof(bool b) override { bof = b; }
    bool hostEof() const override { return eof; }
    std::uint32_t hostRecno() const override { return recno; }
    const std::string& hostCurrent() const override { return cur; }
    bool hostFail(std::string caption, std::string description) override {
        return fail(std::move(caption), std::move(description));
    }
    bool hostReadOnly() const override { return readOnly; }
    bool hostDamaged() const override { return damaged; }
    bool hostShared() const override { return !exclusive(); }
    // An exclusive open runs the write directly. A shared open holds the write-lock byte around it
    // and releases it whatever write returns.
    bool hostUnderWriteLock(const std::function<bool()>& write) override {
        if (exclusive()) return write();
        if (!files::waitLock(fd, io::kWriteLockByte, files::LockKind::Write))
            return failLock();
        const bool good = write();
        files::unlock(fd, io::kWriteLockByte);
        return good;
    }

    void ok() { status = Status{}; }
    bool fail(std::string caption, std::string description) {
        status.caption = std::move(caption);
        status.description = std::move(description);
        return false;
    }
    bool failErrno(const std::string& caption, const std::string& what) {
        // errno is saved first because building the message can change it.
        const int err = errno;
        return fail(caption, what + " " + fileNameOf(path) + ": " + files::errnoText(err));
    }
    // After a write lock that could not be had: another open held it for
    // longer than the wait, or the lock itself failed.
    bool failLock() {
        // A busy lock gets the in-use message; any other errno is reported as a lock failure.
        if (files::lockWasBusy(errno)) return fail(kTableInUse, inUseElsewhere(path));
        return failErrno("Lock error", "cannot lock");
    }

    // Record n is 1-based. Example: with a 129-byte header and 21-byte records, record 3 starts at
    // 129 + 2 × 21 = 171.
    std::uint64_t recordOffset(std::uint32_t n) const {
        return static_cast<std::uint64_t>(headerLength) +
               static_cast<std::uint64_t>(n - 1) * recordLength;
    }

    std::string blankRecord() const { return std::string(recordLength, ' '); }

    // Compares case-insensitively against the stored upper-case names without making a copy. It
    // returns -1 when the name is missing, and fieldPos turns that into 0.
    int fieldIndex(std::string_view name) const {
        const std::string_view t = trimmed(name);
        for (std::size_t i = 0; i < upperNames.size(); ++i) {
            const std::string& u = upperNames[i];
            if (u.size() != t.size()) continue;
            std::size_t k = 0;
            while (k < t.size() && asciiUpper(t[k]) == u[k]) ++k;
            if (k == t.size()) return static_cast<int>(i);
        }
        return -1;
    }

    std::string fieldOf(const std::string& rec, int idx) const {
        // A record shorter than recordLength yields an empty field rather than reading past its
        // end.
        if (rec.size() < recordLength) return {};
        return rec.substr(offsets[static_cast<std::size_t>(idx)],
                          static_cast<std::size_t>(fields[static_cast<std::size_t>(idx)].length));
    }

    // Shared opens see the appends of other opens: the header's count is
    // read again where a position is taken.
    void refreshCount() {
        // An exclusive open makes every append itself, and a damaged table keeps the count it was
        // given at open.
        if (!isOpen() || exclusive() || damaged) return;
        unsigned char b[4];
        if (!files::readAt(fd, b, 4, 4)) return;
        const std::uint32_t onDisk = u32(b);
        // Only growth is taken up; a count that shrank on disk is ignored here.
        if (onDisk > count) {
            // Only trust records that are really there.
            struct stat st;
            if (::fstat(fd, &st) != 0) return;
            // Example: the header says 10, and the file has a 129-byte header followed by 150 data
            // bytes of 21-byte records. whole is 150 / 21 = 7, so count becomes 7.
            const std::uint64_t room = st.st_size > static_cast<off_t>(headerLength)
                                           ? static_cast<std::uint64_t>(st.st_size) - headerLength
                                           : 0;
            const std::uint64_t whole = room / recordLength;
            count = static_cast<std::uint32_t>(std::min<std::uint64_t>(onDisk, whole));
            diskCount = count;
            // The index set is told so it can take in the records that just appeared.
            indexes.tableGrew(*this);
        }
    }

    bool readRecord(std::uint32_t n, std::string& out) {
        if (n < 1 || n > count) return false;
        // pending comes first because it holds newer bytes than the file.
        if (auto it = pending.find(n); it != pending.end()) {
            out = it->second;
            return true;
        }
        // A writable shared open never caches, because other opens may change records under it at
        // any time.
        const bool cacheable = exclusive() || readOnly;
        if (cacheable) {
            if (n >= cacheFirst && n < cacheFirst + cacheCount) {
                out.assign(cache, static_cast<std::size_t>(n - cacheFirst) * recordLength, recordLength);
                return true;
            }
            // Only records already on disk are read ahead; appended records past diskCount are
            // found in pending.
            const std::uint32_t onDisk = std::min(count, diskCount);
            // Read ahead only where reading goes on in record order.
            const bool sequential = n == 1 || n == cacheFirst + cacheCount || n == lastRead + 1;
            lastRead = n;
            if (n <= onDisk && sequential) {
                // Example: 100-byte records give 65536 / 100 = 655 records per read-ahead, cut to
                // what remains on disk. A record longer than 64 KiB is still read one at a time.
                const std::uint32_t want = static_cast<std::uint32_t>(
                    std::max<std::size_t>(1, kReadAheadBytes / recordLength));
                const std::uint32_t k = std::min(want, onDisk - n + 1);
                cache.resize(static_cast<std::size_t>(k) * recordLength);
                if (files::readAt(fd, cache.data(), cache.size(), recordOffset(n))) {
                    cacheFirst = n;
                    cacheCount = k;
                    out.assign(cache, 0, recordLength);
                    return true;
                }
                // A failed read-ahead empties the cache and falls through to a single read, which
                // reports the error.
                cacheCount = 0;
            }
        }
        out.resize(recordLength);
        if (!files::readAt(fd, out.data(), recordLength, recordOffset(n)))
            return failErrno("Read error", "cannot read record " + std::to_string(n) + " of");
        return true;
    }

    // A shared read-only open reads ahead only within one pass in record
    // order; every new start reads what other opens wrote meanwhile.
    void dropSharedCache() {
        if (!exclusive()) cacheCount = 0;
    }

    // Loads record n as the current record (n in range).
    bool load(std::uint32_t n) {
        std::string rec;
        if (!readRecord(n, rec)) {
            // readRecord returns false without a reason for a number out of range, so a generic
            // reason is filled in only when the status holds none.
            if (status.ok()) fail("Read error", "record " + std::to_string(n) + " is missing");
            return false;
        }
        recno = n;
        cur = rec;
        orig = std::move(rec);
        curDirty = false;
        eof = false;
        return true;
    }

    void toEof() {
        // eof puts recno just past the last record, so recNo reports count + 1.
        recno = count + 1;
        eof = true;
        cur.clear();
        orig.clear();
        curDirty = false;
    }

    // Hands the edited current record to the write path. A record just
    // appended gets its index keys here, once its fields are filled, rather
    // than a blank key at the append that would move at once.
    bool storeCurrent() {
        // Worked out before indexPending is cleared, so a record that needs no write still gets
        // its keys.
        const bool add = indexPending && !eof;
        indexPending = false;
        // An unchanged record needs no write, but a record just appended still has to enter the
        // indexes.
        if (!curDirty || eof) {
            if (add) indexes.recordAdded(*this, recno, cur);
            return true;
        }
        curDirty = false;
        if (!exclusive()) return storeShared(add);
        if (add)
            indexes.recordAdded(*this, recno, cur);
        else
            indexes.recordChanged(*this, recno, orig, cur);
        // orig takes the stored bytes so the next change is compared against them and the index
        // keys move from the right place.
        orig = cur;
        queue(recno, cur);
        // pending is written once it reaches kPendingLimit; below that it waits for commit or
        // close.
        return pendingBytes < kPendingLimit || flush();
    }

    // A shared open writes only the fields it changed, into the record as
    // it is on disk now, so that the changes other opens made to other
    // fields of the record are not lost.
    bool storeShared(bool add) {
        if (readOnly) return fail("Read-only table", fileNameOf(path) + " is open read-only");
        if (!files::waitLock(fd, io::kWriteLockByte, files::LockKind::Write))
            return failLock();
        // Starts from the record as it is on disk now.
        std::string merged(recordLength, ' ');
        bool good = files::readAt(fd, merged.data(), recordLength, recordOffset(recno));
        if (good) {
            // The deletion byte is handled like a field: it is copied only when this open changed
            // it.
            if (cur[0] != orig[0]) merged[0] = cur[0];
            for (std::size_t i = 0; i < fields.size(); ++i) {
                const std::size_t at = offsets[i];
                const std::size_t len = static_cast<std::size_t>(fields[i].length);
                // Example: this open changed NAME and another open changed CITY since the load.
                // The record written keeps the other open's CITY and takes this open's NAME.
                if (cur.compare(at, len, orig, at, len) != 0) merged.replace(at, len, cur, at, len);
            }
            good = files::writeAt(fd, merged.data(), recordLength, recordOffset(recno));
        }
        // errno is saved before unlock can overwrite it.
        const int err = errno;
        files::unlock(fd, io::kWriteLockByte);
        if (!good) {
            errno = err;
            // The flags are restored so that the next storeCurrent tries the same write again.
            curDirty = true;  // the edit is kept for another try
            indexPending = add;
            return failErrno("Write error", "cannot write record " + std::to_string(recno) + " of");
        }
        wroteSomething = true;
        // The keys come from merged, which is what the file now holds, not from this open's view
        // alone.
        if (add)
            indexes.recordAdded(*this, recno, merged);
        else
            indexes.recordChanged(*this, recno, orig, merged);
        orig = merged;
        cur = std::move(merged);
        return true;
    }

    void queue(std::uint32_t n, const std::string& rec) {
        // A record queued again only replaces its bytes; pendingBytes grows only for a new number.
        auto [it, added] = pending.insert_or_assign(n, rec);
        (void)it;
        if (added) pendingBytes += rec.size();
        // The cache is kept in step so that once flush clears pending, the cache still shows the
        // written bytes.
        if (n >= cacheFirst && n < cacheFirst + cacheCount)
            std::memcpy(cache.data() + static_cast<std::size_t>(n - cacheFirst) * recordLength,
                        rec.data(), recordLength);
    }

    // The one way records reach the file: pending records in runs, then the
    // end mark and the header's count when the table grew.
    bool flush() {
        // Nothing is written when nothing is pending and the table has not grown.
        if (pending.empty() && count == diskCount) return true;
        if (readOnly) return fail("Read-only table", fileNameOf(path) + " is open read-only");
        const bool lockIt = !exclusive();
        if (lockIt && !files::waitLock(fd, io::kWriteLockByte, files::LockKind::Write))
            return failLock();
        bool good = true;
        std::string run;
        auto it = pending.begin();
        while (good && it != pending.end()) {
            const std::uint32_t first = it->first;
            std::uint32_t next = first;
            run.clear();
            // A run ends at a gap in the numbers or once it passes 8 MiB. Pending 3, 4, 5 and 9
            // becomes two writes: three records at record 3 and one at record 9.
            while (it != pending.end() && it->first == next && run.size() < (8u << 20)) {
                run += it->second;
                ++next;
                ++it;
            }
            good = files::writeAt(fd, run.data(), run.size(), recordOffset(first));
        }
        // When the table grew, the end mark goes after the last record and the header takes the
        // new count.
        if (good && count != diskCount) {
            const unsigned char mark = kEndMark;
            good = files::writeAt(fd, &mark, 1, recordOffset(count + 1));
            if (good) {
                unsigned char h[8];
                // All 8 bytes are read back so byte 0 keeps its value: stampDate writes bytes 1 to
                // 3 and put32 bytes 4 to 7.
                good = files::readAt(fd, h, 8, 0);
                if (good) {
                    stampDate(h);
                    put32(h + 4, count);
                    good = files::writeAt(fd, h, 8, 0);
                }
            }
        }
        const int err = errno;
        if (lockIt) files::unlock(fd, io::kWriteLockByte);
        if (!good) {
            errno = err;
            return failErrno("Write error", "cannot write");
        }
        // pending is cleared only after full success; after a failure it stays for another try.
        pending.clear();
        pendingBytes = 0;
        diskCount = count;
        wroteSomething = true;
        return true;
    }

    // Stamps the header's date when this open changed the table.
    void stampOnClose() {
        if (!wroteSomething || readOnly) return;
        unsigned char h[4];
        if (files::readAt(fd, h, 4, 0)) {
            stampDate(h);
            // Only the three date bytes are written, so a count that another shared open changed
            // is left alone.
            files::writeAt(fd, h + 1, 3, 1);
        }
    }

    bool appendRecord() {
        // The current record is stored first, so its bytes and keys are settled before the
        // position moves.
        if (!storeCurrent()) return false;
        if (!exclusive()) {
            // Reserve the next record under the write lock from the count on
            // disk, so that appends of several opens never collide.
            if (!files::waitLock(fd, io::kWriteLockByte, files::LockKind::Write))
                return failLock();
            unsigned char h[8];
            bool good = files::readAt(fd, h, 8, 0);
            std::uint32_t n = 0;
            if (good) {
                // The number comes from the header on disk, not from this open's count: if the
                // disk says 12, the new record is 13 even when this open knows only 10.
                n = u32(h + 4) + 1;
                // A count of 0xFFFFFFFF wraps n to 0, which means the table is full.
                if (n == 0) {
                    files::unlock(fd, io::kWriteLockByte);
                    return fail("Append error", fileNameOf(path) + " is full");
                }
                std::string rec = blankRecord();
                // The blank record and the end mark go out in one write, so the file ends with a
                // mark again.
                rec.push_back(static_cast<char>(kEndMark));
                good = files::writeAt(fd, rec.data(), rec.size(), recordOffset(n));
                if (good) {
                    stampDate(h);
                    put32(h + 4, n);
                    good = files::writeAt(fd, h, 8, 0);
                }
            }
            const int err = errno;
            files::unlock(fd, io::kWriteLockByte);
            if (!good) {
                errno = err;
                return failErrno("Append error", "cannot append to");
            }
            wroteSomething = true;
            const std::uint32_t before = count;
            count = n;
            diskCount = n;
            // Example: this open knew 10 and the disk gave 13. count is set to 12 while the index
            // set takes in 11 and 12, then to 13 for the new record, whose keys come later from
            // storeCurrent.
            if (n > before + 1) {
                // Records of other opens came in between.
                count = n - 1;
                indexes.tableGrew(*this);
                count = n;
            }
        } else {
            if (count == 0xFFFFFFFFu) return fail("Append error", fileNameOf(path) + " is full");
            ++count;
            // Exclusive appends are only queued; the header's count reaches the disk at flush.
            queue(count, blankRecord());
        }
        recno = count;
        cur = blankRecord();
        orig = cur;
        curDirty = false;
        eof = false;
        bof = false;
        indexes.noteAppended(recno);
        // The keys wait until the fields are filled, so a blank key is never inserted only to move
        // right away.
        indexPending = true;
        if (exclusive() && pendingBytes >= kPendingLimit) return flush();
        return true;
    }

    bool writable(const char* what) {
        if (!isOpen()) return fail(what, "the table is not open");
        if (readOnly)
            return fail(what, damaged ? fileNameOf(path) + " is damaged and open read-only"
                                      : fileNameOf(path) + " is open read-only");
        return true;
    }

    // Takes the whole table for a rewrite: an exclusive open has it; a shared
    // open may have it when no one else has the table open.
    bool takeWhole(bool* upgraded) {
        *upgraded = false;
        // Converts this open's read lock on the open byte into a write lock without waiting. It
        // succeeds only when no other open holds the byte, and callers lock it back to read (when
        // upgraded) after the rewrite.
        if (exclusive()) return true;
        if (!files::tryLock(fd, io::kOpenLockByte, files::LockKind::Write))
            return fail(kTableInUse, fileNameOf(path) + " is open elsewhere; it needs exclusive use");
        *upgraded = true;
        return true;
    }

    // Rewrites the file with the given records (a callback yields them)
    // through a temporary file that is renamed over the table. The new file
    // is locked before it gets the table's name, so no one slips in between.
    template <class Source>
    bool rewrite(std::uint32_t newCount, Source&& next, bool downgradeAfter) {
        // The header is copied from the file so the descriptors and any bytes after the terminator
        // survive; only the date and the count change.
        std::string headerBytes(headerLength, '\0');
        if (!files::readAt(fd, headerBytes.data(), headerLength, 0))
            return failErrno("Write error", "cannot read the header of");
        auto* h = reinterpret_cast<unsigned char*>(headerBytes.data());
        stampDate(h);
        put32(h + 4, newCount);
        // The copy is the kit's staged file: it takes the table's place
        // (the linked file's, when the table is reached through a link)
        // with the table's permissions, and goes unless it is committed.
        files::StagedFile staged(path);
        if (!staged.ok())
            return fail("Write error", (staged.target().empty() ? "cannot follow the links to "
                                                                 : "cannot create a temporary file beside ") +
                                           fileNameOf(path) + ": " + staged.why());
        const int tfd = staged.fd();
        struct stat st;
        // The copy gets the table's permission bits.
        if (::fstat(fd, &st) == 0) ::fchmod(tfd, st.st_mode & 07777);
        // Locked before commit gives it the table's name, so an open that reaches the new file
        // finds the open byte taken. This open keeps that lock through release, since it keeps the
        // same descriptor.
        if (!files::tryLock(tfd, io::kOpenLockByte, files::LockKind::Write))
            return failErrno("Write error", "cannot lock the copy of");
        std::string buf = headerBytes;
        std::uint64_t at = 0;
        std::string rec;
        for (std::uint32_t i = 0; i < newCount; ++i) {
            if (!next(rec)) return false;
            buf += rec;
            // Records are gathered into 4 MiB blocks before each write.
            if (buf.size() >= (4u << 20)) {
                if (!files::writeAt(tfd, buf.data(), buf.size(), at))
                    return failErrno("Write error", "cannot write the copy of");
                at += buf.size();
                buf.clear();
            }
        }
        buf.push_back(static_cast<char>(kEndMark));
        if (!files::writeAt(tfd, buf.data(), buf.size(), at)) return failErrno("Write error", "cannot write the copy of");
        if (!staged.commit()) return fail("Write error", "cannot replace " + fileNameOf(path) + ": " + staged.why());
        ::close(fd);
        fd = staged.release();
        // A shared open that upgraded goes back to a read lock so other opens can come in again.
        if (downgradeAfter) files::tryLock(fd, io::kOpenLockByte, files::LockKind::Read);
        count = newCount;
        diskCount = newCount;
        pending.clear();
        pendingBytes = 0;
        // The record numbering changed, so read-ahead bytes from the old file must not be used.
        cacheCount = 0;
        wroteSomething = true;
        return true;
    }
};

// ---------------------------------------------------------------------------

Table::Table() : d_(std::make_unique<Impl>()) {}
Table::~Table() { close(); }
// A table moved from is left closed and usable, not empty.
Table::Table(Table&& other) noexcept : d_(std::move(other.d_)) { other.d_ = std::make_unique<Impl>(); }
// The current table is closed (and committed) before this object takes the other's state.
Table& Table::operator=(Table&& other) noexcept {
    if (this != &other) {
        close();
        d_ = std::move(other.d_);
        other.d_ = std::make_unique<Impl>();
    }
    return *this;
}

bool Table::create(const paths::Path& path, const std::vector<FieldDef>& fields, Status* status) {
    // Every failure is reported through status when one is given, and always returns false.
    auto report = [&](std::string caption, std::string description) {
        if (status) *status = Status{std::move(caption), std::move(description)};
        return false;
    };
    if (status) *status = Status{};
    const std::string problem = checkStructure(fields);
    if (!problem.empty()) return report("Invalid structure", problem);

    // A table reached through a symbolic link is made where the link points.
    const std::optional<paths::Path> followed = files::resolved(paths::resolve(path));
    if (!followed) {
        // The system's own reason: a folder on the way that may not be
        // searched, a chain of links that never ends.
        const int err = errno;
        return report("Create error", "cannot create " + fileNameOf(path) + ": " + files::errnoText(err));
    }
    const paths::Path& target = *followed;
    // A table that someone has open is not replaced under them.
    int held = ::open(target.c_str(), O_RDWR | O_CLOEXEC);
    if (held < 0 && errno != ENOENT) {
        const int err = errno;
        return report("Create error", "cannot replace " + fileNameOf(target) + ": " + files::errnoText(err));
    }
    if (held >= 0 && !files::tryLock(held, io::kOpenLockByte, files::LockKind::Write)) {
        ::close(held);
        return report(kTableInUse, fileNameOf(target) + " is open; it cannot be created anew");
    }

    // A new table is a header with a count of zero followed directly by the end mark.
    std::string bytes = buildHeader(fields, 0);
    bytes.push_back(static_cast<char>(kEndMark));
    std::string error;
    const bool good = files::writeAtomically(target, bytes, &error);
    if (held >= 0) ::close(held);
    if (!good) return report("Create error", "cannot create " + fileNameOf(target) + ": " + error);
    return true;
}

bool Table::open(const paths::Path& path, Share share, Access access) {
    close();
    // A refused open before this one may have left fields behind.
    *d_ = Impl{};
    Impl& d = *d_;
    d.path = paths::resolve(path);
    d.share = share;
    d.readOnly = access == Access::ReadOnly;
    d.damaged = false;

    // Lock the open byte; make sure the file locked is still the one that
    // bears the name (a rewrite may have replaced it in between).
    const files::LockKind kind = share == Share::Exclusive ? files::LockKind::Write : files::LockKind::Read;
    int fd = -1;
    // At most five attempts. Between open and lock, a rewrite in another open may rename a new
    // file over the name. Comparing the inode and device of the descriptor with those of the name
    // detects that, and the loop tries again on the new file.
    for (int attempt = 0; attempt < 5; ++attempt) {
        const bool wantWrite = !d.readOnly || share == Share::Exclusive;
        fd = ::open(d.path.c_str(), (wantWrite ? O_RDWR : O_RDONLY) | O_CLOEXEC);
        // An exclusive read-only open falls back to O_RDONLY when write access is refused.
        if (fd < 0 && wantWrite && d.readOnly) fd = ::open(d.path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return d.failErrno("Cannot open table", "cannot open");
        const int flags = ::fcntl(fd, F_GETFL);
        // A descriptor opened read-only cannot take a write lock, since fcntl refuses F_WRLCK
        // without write access, so such an open takes a read lock even when it was asked for
        // exclusive use.
        const files::LockKind k =
            (flags & O_ACCMODE) == O_RDONLY ? files::LockKind::Read : kind;  // a read-only file
        if (!files::tryLock(fd, io::kOpenLockByte, k)) {
            ::close(fd);
            return d.fail(kTableInUse, fileNameOf(d.path) +
                                              (share == Share::Exclusive
                                                   ? " is open elsewhere; it cannot be opened exclusively"
                                                   : " is open exclusively elsewhere"));
        }
        struct stat byFd, byName;
        if (::fstat(fd, &byFd) == 0 && ::stat(d.path.c_str(), &byName) == 0 &&
            byFd.st_ino == byName.st_ino && byFd.st_dev == byName.st_dev)
            break;
        ::close(fd);
        fd = -1;
    }
    // After five replacements in a row, fd is -1.
    if (fd < 0) return d.fail("Cannot open table", fileNameOf(d.path) + " keeps being replaced");

    auto garbage = [&](const std::string& why) {
        ::close(fd);
        return d.fail("Invalid table", fileNameOf(d.path) + " is not a readable dBASE table: " + why);
    };
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        ::close(fd);
        return d.failErrno("Cannot open table", "cannot examine");
    }
    // A shared open may meet another open in the middle of an append: take
    // the header and size while appends wait.
    const bool heldWrite =
        share == Share::Shared && files::waitLock(fd, io::kWriteLockByte, files::LockKind::Read);
    if (share == Share::Shared && !heldWrite && files::lockWasBusy(errno)) {
        ::close(fd);
        return d.fail(kTableInUse, inUseElsewhere(d.path));
    }
    // Releases the write byte on every return path below.
    struct ReleaseWrite {
        int fd;
        bool held;
        ~ReleaseWrite() {
            if (held) files::unlock(fd, io::kWriteLockByte);
        }
    } release{fd, heldWrite};
    // fstat runs again under the lock, because the earlier size may predate an append.
    if (heldWrite && ::fstat(fd, &st) != 0) {
        ::close(fd);
        return d.failErrno("Cannot open table", "cannot examine");
    }
    const std::uint64_t size = static_cast<std::uint64_t>(st.st_size);
    unsigned char head[32];
    if (size < 32 || !files::readAt(fd, head, 32, 0)) return garbage("the header is incomplete");
    const std::uint32_t headerCount = u32(head + 4);
    d.headerLength = u16(head + 8);
    d.recordLength = u16(head + 10);
    // 33 is the 32-byte main header plus at least the terminator.
    if (d.headerLength < 33 || d.recordLength < 1) return garbage("the header lengths are wrong");
    if (d.headerLength > size) return garbage("the file is shorter than its header");
    std::string header(d.headerLength, '\0');
    if (!files::readAt(fd, header.data(), d.headerLength, 0)) return garbage("the header cannot be read");
    const auto* hp = reinterpret_cast<const unsigned char*>(header.data());

    bool terminated = false;
    std::uint32_t offset = 1;
    std::uint32_t plainOffset = 1;  // character widths without the high byte
    std::vector<int> plainWidths;
    // Descriptors run to the terminator. Several other tools keep a byte
    // (or more) after it; records still begin at the stated header length,
    // and what lies between is kept as it is.
    for (std::uint32_t at = 32; at < d.headerLength; at += 32) {
        if (hp[at] == kHeaderEnd) {
            terminated = true;
            break;
        }
        if (at + 32 > d.headerLength) break;  // a piece of a descriptor: no terminator
        const unsigned char* fp = hp + at;
        FieldDef f;
        std::size_t n = 0;
        while (n < 11 && fp[n] != 0) ++n;
        f.name = std::string(trimmed(std::string_view(reinterpret_cast<const char*>(fp), n)));
        f.type = static_cast<char>(fp[11]);
        f.length = fp[16];
        f.decimals = fp[17];
        plainWidths.push_back(f.length);
        plainOffset += f.length;
        // A character width takes the decimals byte as its high byte, the way buildHeader writes
        // it.
        if (f.type == 'C') {
            f.length += f.decimals * 256;
            f.decimals = 0;
        }
        if (f.name.empty() || f.length == 0) return garbage("field " + std::to_string(d.fields.size() + 1) + " is invalid");
        d.offsets.push_back(offset);
        offset += static_cast<std::uint32_t>(f.length);
        d.upperNames.push_back(upperAscii(f.name));
        d.fields.push_back(std::move(f));
    }
    if (d.fields.empty()) return garbage("it has no fields");
    // Example: a character field 10 wide with 1 in its decimals byte reads as 266 wide. If the
    // record length fits 10, the widths go back to their low bytes and the offsets are recomputed.
    if (offset != d.recordLength && plainOffset == d.recordLength) {
        // A writer that left something in the decimals byte of narrow
        // character fields: the record length tells which reading is right.
        offset = 1;
        for (std::size_t i = 0; i < d.fields.size(); ++i) {
            if (d.fields[i].type == 'C') d.fields[i].length = plainWidths[i];
            d.offsets[i] = offset;
            offset += static_cast<std::uint32_t>(d.fields[i].length);
        }
    }
    if (offset != d.recordLength) return garbage("the record length does not match the fields");

    // Size and end mark against the header's count.
    std::string damage;
    // Later findings replace this text. Any damage at all makes the open read-only.
    if (!terminated) damage = "the header has no terminator";
    const std::uint64_t data = size - d.headerLength;
    const std::uint64_t whole = data / d.recordLength;
    std::uint32_t visible = headerCount;
    // Example: the header counts 100 records but the file holds 98 whole ones, so only 98 are
    // visible and the table opens read-only.
    if (whole < headerCount) {
        visible = static_cast<std::uint32_t>(whole);
        damage = "the header counts " + std::to_string(headerCount) + " records, the file holds " +
                 std::to_string(whole) + (data % d.recordLength ? " and a truncated one" : "");
    } else {
        const std::uint64_t endAt = static_cast<std::uint64_t>(d.headerLength) +
                                    static_cast<std::uint64_t>(headerCount) * d.recordLength;
        unsigned char mark = 0;
        // The end mark should lie right after the last counted record.
        const bool hasMark = endAt < size && files::readAt(fd, &mark, 1, endAt) && mark == kEndMark;
        if (!hasMark) {
            // The file holds more whole records than the header counts, and there is no mark at
            // the counted end.
            if (whole > headerCount)
                damage = "the header counts " + std::to_string(headerCount) +
                         " records, the file holds more";
            else if (damage.empty())
                damage = data % d.recordLength ? "a record is truncated" : "the end mark is missing";
        }
    }
    d.fd = fd;
    d.count = visible;
    d.diskCount = visible;
    if (!damage.empty()) {
        d.damaged = true;
        d.readOnly = true;
        d.fail("Damaged table", fileNameOf(d.path) + ": " + damage + "; opened read-only");
    }
    d.recno = 1;
    // goTop loads the first record, or the first in index order when one is set.
    goTop();
    if (d.damaged)
        d.status = Status{"Damaged table", fileNameOf(d.path) + ": " + damage + "; opened read-only"};
    return true;
}

bool Table::isOpen() const { return d_ && d_->isOpen(); }

void Table::close() {
    if (!d_ || !d_->isOpen()) return;
    Impl& d = *d_;
    // The commit comes before the indexes detach, so the last edit is in their keys. A read-only
    // open has nothing to write.
    if (!d.readOnly) commit();
    d.indexes.detachAll(d, !d.readOnly);
    d.stampOnClose();
    ::close(d.fd);
    // The last status survives the reset, so a caller can still read why close failed.
    const Status last = d.status;
    *d_ = Impl{};
    d_->status = last;
}

bool Table::commit() {
    Impl& d = *d_;
    if (!d.isOpen()) return d.fail("Commit error", "the table is not open");
    if (d.readOnly) {
        d.ok();
        return true;
    }
    // The order matters: the current record goes to pending, pending goes to the file, the count
    // picks up other opens' appends, the indexes are written, and only then is the data synced.
    if (!d.storeCurrent() || !d.flush()) return false;
    d.refreshCount();
    if (!d.indexes.commit(d)) return false;
    if (d.wroteSomething && ::fdatasync(d.fd) != 0) return d.failErrno("Commit error", "cannot flush");
    d.ok();
    return true;
}

const Status& Table::status() const { return d_->status; }
const paths::Path& Table::path() const { return d_->path; }
bool Table::isReadOnly() const { return d_->readOnly; }
bool Table::isExclusive() const { return d_->isOpen() && d_->exclusive(); }
bool Table::isDamaged() const { return d_->damaged; }

int Table::fieldCount() const { return static_cast<int>(d_->fields.size()); }

const FieldDef& Table::field(int pos) const {
    // A position out of range gets a shared empty FieldDef instead of a failure.
    static const FieldDef none{};
    if (pos < 1 || pos > fieldCount()) return none;
    return d_->fields[static_cast<std::size_t>(pos - 1)];
}

// A missing name gives -1 + 1, which is 0.
int Table::fieldPos(std::string_view name) const { return d_->fieldIndex(name) + 1; }

const std::vector<FieldDef>& Table::structure() const { return d_->fields; }

std::uint32_t Table::recCount() const {
    d_->refreshCount();
    return d_->count;
}

std::uint32_t Table::recNo() const { return d_->eof ? d_->count + 1 : d_->recno; }
bool Table::eof() const { return d_->eof; }
bool Table::bof() const { return d_->bof; }

bool Table::goTop() {
    Impl& d = *d_;
    if (!d.isOpen()) return d.fail("Position error", "the table is not open");
    if (!d.storeCurrent()) return false;
    d.indexes.resetFound();
    d.dropSharedCache();
    d.refreshCount();
    // With an order set, the index set chooses the first record.
    if (d.indexes.ordered()) return d.indexes.goTop(d);
    if (d.count == 0) {
        d.toEof();
        // An empty table is at eof and bof together.
        d.bof = true;
        return true;
    }
    d.bof = false;
    return d.load(1);
}

bool Table::goBottom() {
    Impl& d = *d_;
    if (!d.isOpen()) return d.fail("Position error", "the table is not open");
    if (!d.storeCurrent()) return false;
    d.indexes.resetFound();
    d.dropSharedCache();
    d.refreshCount();
    if (d.indexes.ordered()) return d.indexes.goBottom(d);
    if (d.count == 0) {
        d.toEof();
        d.bof = true;
        return true;
    }
    d.bof = false;
    return d.load(d.count);
}

bool Table::go(std::uint32_t recno) {
    Impl& d = *d_;
    if (!d.isOpen()) return d.fail("Position error", "the table is not open");
    if (!d.storeCurrent()) return false;
    d.indexes.resetFound();
    d.dropSharedCache();
    // The count is refreshed only when the number lies beyond what this open knows.
    if (recno > d.count) d.refreshCount();
    d.bof = false;
    // A number out of range leaves the table at eof with bof false, and returns false.
    if (recno < 1 || recno > d.count) {
        d.toEof();
        return false;
    }
    return d.load(recno);
}

bool Table::skip(long n) {
    Impl& d = *d_;
    if (!d.isOpen()) return d.fail("Position error", "the table is not open");
    if (!d.storeCurrent()) return false;
    d.indexes.resetFound();
    if (d.indexes.ordered()) return d.indexes.skip(d, n);
    // Other opens' appends matter only where the skip runs past the end.
    if (n > 0 && (d.eof || static_cast<std::int64_t>(d.recno) + n > static_cast<std::int64_t>(d.count)))
        d.refreshCount();
    if (d.count == 0) {
        d.toEof();
        d.bof = true;
        return true;
    }
    // skip(0) reads the current record again from the store, so its bytes are what was just
    // written.
    if (n == 0) return d.eof ? true : d.load(d.recno);
    // Counting from eof starts at count + 1: with 20 records, skip(-1) from eof lands on record
    // 20.
    const std::int64_t from = d.eof ? static_cast<std::int64_t>(d.count) + 1 : d.recno;
    const std::int64_t to = from + n;
    if (to > static_cast<std::int64_t>(d.count)) {
        d.bof = false;
        d.toEof();
        return true;
    }
    // Example: at record 3, skip(-5) gives -2, so record 1 is loaded and bof is set.
    if (to < 1) {
        d.bof = true;
        return d.load(1);
    }
    d.bof = false;
    return d.load(static_cast<std::uint32_t>(to));
}

// A record counts as deleted when its first byte is '*'.
bool Table::deleted() const { return !d_->eof && !d_->cur.empty() && d_->cur[0] == '*'; }

std::string Table::get(int pos) const {
    const Impl& d = *d_;
    if (d.eof || pos < 1 || pos > fieldCount()) return {};
    return d.fieldOf(d.cur, pos - 1);
}

std::string Table::get(std::string_view name) const { return get(fieldPos(name)); }

double Table::getNumber(std::string_view name) const {
    const std::string text = get(name);
    std::string_view t = trimmed(text);
    if (t.empty()) return 0;
    if (t.front() == '+') t.remove_prefix(1);
    double v = 0;
    // from_chars accepts no leading '+', hence the strip above. Text that does not parse gives 0.
    const auto r = std::from_chars(t.data(), t.data() + t.size(), v);
    return r.ec == std::errc() ? v : 0;
}

bool Table::getLogical(std::string_view name) const {
    const std::string t = get(name);
    return !t.empty() && (t[0] == 'T' || t[0] == 't' || t[0] == 'Y' || t[0] == 'y');
}

bool Table::put(int pos, std::string_view value) {
    Impl& d = *d_;
    if (!d.writable("Field write error")) return false;
    if (pos < 1 || pos > fieldCount())
        return d.fail("Field write error", "no field " + std::to_string(pos) + " in " + fileNameOf(d.path));
    if (d.eof) return d.fail("Field write error", "no current record");
    const FieldDef& f = d.fields[static_cast<std::size_t>(pos - 1)];
    const std::size_t width = static_cast<std::size_t>(f.length);
    // Only these five types are written; other field types are refused rather than overwritten
    // blindly.
    if (std::string_view("CNFLD").find(f.type) == std::string_view::npos)
        return d.fail("Field write error", "field " + f.name + " of type " + typeText(f.type) +
                                               " cannot be written: this program writes only types C, N, F, L and D");
    std::string stored;
    switch (f.type) {
        case 'N':
        case 'F': {
            const std::string_view t = trimmed(value);
            // Numeric text is right-aligned as it is; its digits are not checked here.
            if (t.size() > width)
                return d.fail("Field write error", "\"" + std::string(t) + "\" does not fit field " + f.name);
            stored = std::string(width - t.size(), ' ') + std::string(t);
            break;
        }
        case 'L': {
            const std::string_view t = trimmed(value);
            char c = ' ';
            if (!t.empty()) {
                // A leading dot is skipped, as in ".T.". "yes" gives T, "no" gives F, any other
                // text gives '?', and empty text gives a blank.
                char first = t.front() == '.' && t.size() > 1 ? t[1] : t.front();
                first = asciiUpper(first);
                c = (first == 'T' || first == 'Y') ? 'T' : (first == 'F' || first == 'N') ? 'F' : '?';
            }
            stored = std::string(1, c);
            break;
        }
        default:
            // Character and date text is cut to the width or padded with blanks.
            stored = std::string(value.substr(0, std::min(value.size(), width)));
            stored.resize(width, ' ');
            break;
    }
    d.cur.replace(d.offsets[static_cast<std::size_t>(pos - 1)], width, stored);
    d.curDirty = true;
    d.ok();
    return true;
}

bool Table::put(std::string_view name, std::string_view value) {
    const int pos = fieldPos(name);
    if (pos == 0) {
        d_->fail("Field write error", "no field " + std::string(name) + " in " + fileNameOf(d_->path));
        return false;
    }
    return put(pos, value);
}

bool Table::putNumber(std::string_view name, double value) {
    const int pos = fieldPos(name);
    // An unknown name goes through put, which reports the missing field.
    if (pos == 0) return put(name, "");
    const FieldDef& f = field(pos);
    if (isNumericType(f.type)) {
        const auto text = formatNumber(value, f.length, f.decimals);
        if (!text) return d_->fail("Field write error", "the number does not fit field " + f.name);
        return put(pos, *text);
    }
    char buf[64];
    // A field that is not numeric gets %.10g text, then put's rules cut or pad it.
    std::snprintf(buf, sizeof buf, "%.10g", value);
    return put(pos, buf);
}

bool Table::putLogical(std::string_view name, bool value) { return put(name, value ? "T" : "F"); }

bool Table::append() {
    Impl& d = *d_;
    if (!d.writable("Append error")) return false;
    if (!d.appendRecord()) return false;
    d.ok();
    return true;
}

bool Table::setDeletionMark(char mark, const char* caption) {
    Impl& d = *d_;
    if (!d.writable(caption)) return false;
    if (d.eof) return d.fail(caption, "no current record");
    d.cur[0] = mark;
    d.curDirty = true;
    d.ok();
    return true;
}

bool Table::deleteRecord() { return setDeletionMark('*', "Delete error"); }

bool Table::recall() { return setDeletionMark(' ', "Recall error"); }

bool Table::pack() {
    Impl& d = *d_;
    if (!d.writable("Pack error")) return false;
    // The current record and pending records reach the file first, so the rewrite copies final
    // bytes.
    if (!d.storeCurrent() || !d.flush()) return false;
    bool upgraded = false;
    if (!d.takeWhole(&upgraded)) return false;
    // Once the open byte is held, no other open can append any more, so the count read now is
    // final.
    d.refreshCount();
    std::vector<std::uint32_t> keep;
    std::string rec;
    // The first pass only collects the numbers to keep; rewrite reads those records again as it
    // copies.
    for (std::uint32_t n = 1; n <= d.count; ++n) {
        if (!d.readRecord(n, rec)) {
            // A failure restores the shared read lock that takeWhole exchanged.
            if (upgraded) files::tryLock(d.fd, io::kOpenLockByte, files::LockKind::Read);
            return false;
        }
        if (rec[0] != '*') keep.push_back(n);
    }
    std::size_t i = 0;
    const bool good = d.rewrite(
        static_cast<std::uint32_t>(keep.size()),
        [&](std::string& out) { return d.readRecord(keep[i++], out); }, upgraded);
    if (!good) {
        if (upgraded) files::tryLock(d.fd, io::kOpenLockByte, files::LockKind::Read);
        return false;
    }
    // The record in hand is the one that stood at this number before the
    // pack; the indexes are built from the file, not from it.
    d.toEof();
    if (!d.indexes.rebuildAll(d)) return false;
    goTop();
    d.ok();
    return true;
}

bool Table::zap() {
    Impl& d = *d_;
    if (!d.writable("Zap error")) return false;
    if (!d.storeCurrent() || !d.flush()) return false;
    bool upgraded = false;
    if (!d.takeWhole(&upgraded)) return false;
    // With a count of zero the source is never called; the new file holds just the header and the
    // end mark.
    if (!d.rewrite(0, [](std::string&) { return false; }, upgraded)) {
        if (upgraded) files::tryLock(d.fd, io::kOpenLockByte, files::LockKind::Read);
        return false;
    }
    d.toEof();
    if (!d.indexes.rebuildAll(d)) return false;
    goTop();
    d.ok();
    return true;
}

bool Table::appendFrom(const paths::Path& otherPath) {
    Impl& d = *d_;
    if (!d.writable("Append error")) return false;
    Table other;
    // The source is opened shared and read-only, and its failure reason is passed on.
    if (!other.open(otherPath, Share::Shared, Access::ReadOnly) ) {
        return d.fail("Append error", other.status().description);
    }
    return appendFrom(other);
}

bool Table::appendFrom(Table& other) {
    Impl& d = *d_;
    if (!d.writable("Append error")) return false;
    if (&other == this) return d.fail("Append error", "a table cannot be appended to itself this way");
    if (!other.isOpen()) return d.fail("Append error", "the other table is not open");
    const std::uint32_t theirPlace = other.recNo();
    // The other table's position is restored on every exit, failures included.
    struct Restore {
        Table& t;
        std::uint32_t at;
        ~Restore() { t.go(at); }
    } restore{other, theirPlace};
    // Pairs of (our position, their position) for the shared field names.
    std::vector<std::pair<int, int>> pairs;
    // Fields are matched by name through fieldPos, so case does not matter; fields with no match
    // are skipped.
    for (int i = 1; i <= other.fieldCount(); ++i)
        if (const int mine = fieldPos(other.field(i).name); mine > 0) pairs.emplace_back(mine, i);
    // Only the records there at the start: appending a table to itself ends.
    const std::uint32_t total = other.recCount();
    for (std::uint32_t n = 1; n <= total; ++n) {
        if (!other.go(n)) return d.fail("Append error", other.status().description);
        if (other.deleted()) continue;
        if (!append()) return false;
        for (const auto& [mine, theirs] : pairs) {
            const FieldDef& to = field(mine);
            const FieldDef& from = other.field(theirs);
            const std::string value = other.get(theirs);
            bool good = true;
            // A numeric target takes numeric text as it is when the decimals agree; otherwise the
            // value is reformatted to the target's width and decimals.
            if (isNumericType(to.type)) {
                const std::string_view t = trimmed(value);
                if (t.empty())
                    good = put(mine, "");
                else if (isNumericType(from.type) && from.decimals == to.decimals)
                    good = put(mine, t);
                else
                    good = putNumber(to.name, other.getNumber(from.name));
            } else {
                good = put(mine, value);
            }
            // A value that does not fit is never dropped in silence: the
            // copy stops and says which value of which field did not fit.
            if (!good)
                return d.fail("Append error", "the value \"" + std::string(trimmed(value)) +
                                                  "\" does not fit field " + to.name + " (" +
                                                  std::string(1, to.type) + " " + std::to_string(to.length) +
                                                  ")");
        }
    }
    // The last appended record is stored and everything is flushed before the copy counts as done.
    if (!d.storeCurrent() || !d.flush()) return false;
    d.ok();
    return true;
}

// --- Indexes: the work is done by the index set (table_index.cpp). ---

bool Table::createIndex(const paths::Path& cdxPath, const std::string& tag,
                        const std::string& keyExpression, bool unique) {
    Impl& d = *d_;
    if (!d.isOpen()) return d.fail("Index error", "the table is not open");
    // The current record is stored first, so the new index is built from what is on file.
    if (!d.storeCurrent()) return false;
    if (!d.indexes.create(d, cdxPath, tag, keyExpression, unique)) return false;
    d.ok();
    // After creating the index, the table is positioned on its first record in the new order.
    return goTop();
}

bool Table::setIndex(const paths::Path& cdxPath) {
    Impl& d = *d_;
    if (!d.isOpen()) return d.fail("Index error", "the table is not open");
    if (!d.storeCurrent()) return false;
    // Attaching can change the order, so the position is taken again from the top.
    if (!d.indexes.attach(d, cdxPath)) return false;
    d.ok();
    return goTop();
}

bool Table::clearIndex() {
    Impl& d = *d_;
    if (!d.isOpen()) return d.fail("Index error", "the table is not open");
    if (!d.storeCurrent()) return false;
    // Indexes are written back on detach only when the open can write.
    if (!d.indexes.detachAll(d, !d.readOnly)) return false;
    d.ok();
    return true;
}

bool Table::setOrder(const std::string& tag) {
    Impl& d = *d_;
    if (!d.isOpen()) return d.fail("Index error", "the table is not open");
    if (!d.storeCurrent()) return false;
    if (!d.indexes.setOrder(d, tag)) return false;
    d.ok();
    return true;
}

bool Table::setOrder(int n) {
    Impl& d = *d_;
    if (!d.isOpen()) return d.fail("Index error", "the table is not open");
    if (!d.storeCurrent()) return false;
    if (!d.indexes.setOrder(d, n)) return false;
    d.ok();
    return true;
}

std::string Table::order() const { return d_->indexes.order(); }

bool Table::seek(std::string_view key, bool exact) {
    Impl& d = *d_;
    if (!d.isOpen()) return d.fail("Seek error", "the table is not open");
    if (!d.storeCurrent()) return false;
    // A seek reads fresh records in a shared open, rather than ones read ahead earlier.
    d.dropSharedCache();
    return d.indexes.seek(d, key, exact);
}

bool Table::found() const { return d_->indexes.found(); }

// The key of the current record under the current order, computed by the index set.
std::string Table::ORDERKEYVAL() const {
    Impl& d = *d_;
    if (!d.isOpen()) return {};
    return d.indexes.currentKey(d);
}

bool Table::reindex() {
    Impl& d = *d_;
    if (!d.isOpen()) return d.fail("Index error", "the table is not open");
    if (!d.storeCurrent()) return false;
    // Every tag is rebuilt from the records on file, then the table moves to the top.
    if (!d.indexes.rebuildAll(d)) return false;
    d.ok();
    return goTop();
}

}  // namespace tarvo::dbf
