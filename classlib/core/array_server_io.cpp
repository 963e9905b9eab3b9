// ARRAYSERVER: import from and export to dBASE tables and text files, and
// the text forms of field values that the text files use.
#include <filesystem>
#include <fstream>
#include <sstream>

#include "classlib/core/array_server.h"
#include "foundation/files.h"
#include "platform/dbf/table.h"
#include "platform/paths/paths.h"

namespace tarvo::classlib {

namespace {

// Suspends notifications for an import or export and tells the clients once
// at the end, also when the work gave up half-way.
class ImportExportFrame {
public:
    explicit ImportExportFrame(ARRAYSERVER& s) : s_(s) {
        s_.NOTIFY(NOTIFYINTENTTOMOVE);  // asked, but the work goes on whatever the answer
        s_.SUSPENDNOTIFICATION();
    }
    ~ImportExportFrame() {
        s_.RESETNOTIFICATION();
        s_.NOTIFY(NOTIFYFILECHANGE);
    }

private:
    ARRAYSERVER& s_;
};

Value tableValue(const dbf::Table& t, int pos) {
    const std::string raw = t.get(pos);
    switch (t.field(pos).type) {
    case 'N':
    case 'F': return Value(textToNumber(raw));
    case 'L': return Value(!raw.empty() && std::string_view("TtYy").find(raw[0]) != std::string_view::npos);
    case 'D': return Value(digitsToDate(raw));
    default: return Value(raw);
    }
}

bool putTableValue(dbf::Table& t, int pos, const Value& v) {
    switch (t.field(pos).type) {
    case 'N':
    case 'F': return t.putNumber(t.field(pos).name, v.number());
    case 'L': return t.putLogical(t.field(pos).name, v.logical());
    case 'D': return t.put(pos, v.isDate() ? dateToDigits(v.date()) : std::string());
    default: return t.put(pos, v.isText() ? v.text() : std::string());
    }
}

// The file's bytes; nullopt when it cannot be read.
std::optional<std::string> readBytes(const paths::Path& path) {
    std::ifstream in(path.fs(), std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream all;
    all << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return all.str();
}

// Where the delimited record that starts at `at` ends: the line end that no
// quoted field holds (npos: the end of the file). A field opens a quote only
// where the piece reader would take one; a quote that never closes holds no
// line end, so it cannot swallow the records after it.
size_t delimitedRecordEnd(const std::string& bytes, size_t at, char separator) {
    const size_t lineEnd = bytes.find('\n', at);
    if (separator == '"') return lineEnd;
    size_t k = at;
    for (;;) {
        size_t first = k;
        while (first < bytes.size() && bytes[first] == ' ' && separator != ' ') ++first;
        k = first;
        if (first < bytes.size() && bytes[first] == '"') {
            bool closed = false;
            for (k = first + 1; k < bytes.size(); ++k) {
                if (bytes[k] != '"') continue;
                if (k + 1 < bytes.size() && bytes[k + 1] == '"') {
                    ++k;
                    continue;
                }
                closed = true;
                break;
            }
            if (!closed) return lineEnd;
            ++k;
        }
        while (k < bytes.size() && bytes[k] != separator && bytes[k] != '\n') ++k;
        if (k >= bytes.size()) return std::string::npos;
        if (bytes[k] == '\n') return k;
        ++k;
    }
}

// The file's records, whole whatever their length (a record is never split
// in two rows), without their CR LF. A delimited record runs on over the
// line ends inside its quoted fields; a fixed-width one is a line.
std::vector<std::string> records(const std::string& bytes, bool delimited, char separator) {
    std::vector<std::string> out;
    size_t start = 0;
    while (start < bytes.size()) {
        const size_t end = delimited ? delimitedRecordEnd(bytes, start, separator) : bytes.find('\n', start);
        std::string record = bytes.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!record.empty() && record.back() == '\r') record.pop_back();
        out.push_back(std::move(record));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return out;
}

bool holdsLineBreak(const std::string& text) { return text.find_first_of("\r\n") != std::string::npos; }

std::string trimBlanks(std::string_view s) {
    size_t a = s.find_first_not_of(' ');
    if (a == std::string_view::npos) return {};
    size_t b = s.find_last_not_of(' ');
    return std::string(s.substr(a, b - a + 1));
}

std::string padOrCut(std::string_view s, int length) {
    std::string out(s.substr(0, size_t(std::max(length, 0))));
    out.resize(size_t(std::max(length, 0)), ' ');
    return out;
}

// Text files quote only where a value would not read back as written, so
// that plain values stay in the plain form other programs write and read:
//  - delimited: a field holding the separator or a quote, or a text with
//    blanks the reader would trim, goes between quotes with each quote
//    doubled; a field that starts with a quote is read up to its closing
//    quote, separators inside included, and is not trimmed;
//  - fixed width: nothing is quoted, so every column stays where other
//    programs look for it; a text that would need quotes is refused (see
//    fixedColumn). The reader still takes the quotes that files written
//    elsewhere may hold: a doubled quote as one quote, a lone one dropped,
//    the leading blanks of a text that opens with a quote kept. The quote
//    right after such a text's full width always closes it, so a next text
//    that opens with a quote (or starts with a quote character) keeps its
//    own.

// A text field is padded again on reading, so of its blanks only the
// leading ones are lost (a memo, which is not padded, loses its trailing
// ones too).
bool blanksWouldBeLost(const std::string& text, char type) {
    if (type != 'C' && type != 'M') return false;
    return !text.empty() && text.front() == ' ' && text.find_first_not_of(' ') != std::string::npos;
}

bool needsQuotes(const std::string& text, char type, char separator) {
    if (separator == '"') return false;  // no quoting possible; written plain
    if (text.find(separator) != std::string::npos || text.find('"') != std::string::npos) return true;
    if (holdsLineBreak(text)) return true;
    return blanksWouldBeLost(text, type) || (type == 'M' && !text.empty() && text.back() == ' ');
}

// A fixed-width file is read column by column: every field takes exactly
// its width, and there are no quotes to hold what a plain column cannot (the
// reader drops quotes and trims blanks). So a text is written as it stands,
// padded to its width, or not at all: longer than the column (a memo is
// not cut when written, but read back only to its width), holding a quote,
// or with blanks at its start (or at the end of a memo) that would be read
// away. Numbers, dates and marks are written in their width already.
std::optional<std::string> fixedColumn(std::string whole, char type, int length) {
    const size_t width = size_t(std::max(length, 0));
    if (type != 'C' && type != 'M') return whole;
    if (type == 'C') {
        // A character field is padded when stored: its trailing blanks are
        // not part of the text.
        const size_t last = whole.find_last_not_of(' ');
        whole.erase(last == std::string::npos ? 0 : last + 1);
    } else if (!whole.empty() && whole.back() == ' ') {
        return std::nullopt;
    }
    if (whole.size() > width || whole.find('"') != std::string::npos || blanksWouldBeLost(whole, type))
        return std::nullopt;
    whole.resize(width, ' ');
    return whole;
}

// Why fixedColumn refused a text, in the refusal's words.
std::string misfitReason(const std::string& whole, char type) {
    if (whole.find('"') != std::string::npos) return "it holds a quote, which such a file does not keep";
    if (blanksWouldBeLost(whole, type)) return "it starts with blanks, which such a file does not keep";
    if (type == 'M' && !whole.empty() && whole.back() == ' ')
        return "it ends with blanks, which such a file does not keep";
    return "it is " + std::to_string(whole.size()) + " characters long";
}

std::string doubledQuotes(const std::string& text) {
    std::string out;
    for (char c : text) {
        out += c;
        if (c == '"') out += '"';
    }
    return out;
}

std::string quoted(const std::string& text) { return '"' + doubledQuotes(text) + '"'; }

// The characters from `from` up to `to` (npos: the end).
std::string_view between(std::string_view line, size_t from, size_t to) {
    return line.substr(from, to == std::string::npos ? std::string::npos : to - from);
}

// The pieces of one delimited line, unquoted; plain pieces trimmed of blanks.
std::vector<std::string> delimitedPieces(const std::string& line, char separator) {
    std::vector<std::string> pieces;
    size_t at = 0;
    for (;;) {
        size_t first = at;
        while (first < line.size() && line[first] == ' ' && separator != ' ') ++first;
        size_t next;
        if (separator != '"' && first < line.size() && line[first] == '"') {
            std::string text;
            size_t k = first + 1;
            for (; k < line.size(); ++k) {
                if (line[k] != '"') {
                    text += line[k];
                } else if (k + 1 < line.size() && line[k + 1] == '"') {
                    text += '"';
                    ++k;
                } else {
                    ++k;
                    break;
                }
            }
            // Anything between the closing quote and the separator belongs
            // to the field too.
            next = k < line.size() ? line.find(separator, k) : std::string::npos;
            if (k < line.size()) text += trimBlanks(between(line, k, next));
            pieces.push_back(std::move(text));
        } else {
            next = line.find(separator, at);
            pieces.push_back(trimBlanks(between(line, at, next)));
        }
        if (next == std::string::npos) break;
        at = next + 1;
    }
    return pieces;
}

// A fixed-width line with its quotes undone: a doubled quote is one quote,
// a lone one is dropped.
std::string unquotedColumns(std::string_view line) {
    std::string out;
    for (size_t k = 0; k < line.size(); ++k) {
        if (line[k] != '"') {
            out += line[k];
        } else if (k + 1 < line.size() && line[k + 1] == '"') {
            out += '"';
            ++k;
        }
    }
    return out;
}

// The next `width` columns of a fixed-width line from `at`, quotes undone as
// above; `opened` tells whether the column opened with a lone quote. The
// quote right after a full opened column is its closing one, whatever
// follows: the writer closes every text it opens.
std::string takeColumn(std::string_view line, size_t& at, size_t width, bool& opened) {
    std::string out;
    opened = false;
    auto loneQuote = [&] { return line[at] == '"' && !(at + 1 < line.size() && line[at + 1] == '"'); };
    while (at < line.size() && out.size() < width) {
        if (loneQuote()) {
            if (out.empty()) opened = true;
            ++at;
        } else if (line[at] == '"') {
            out += '"';
            at += 2;
        } else {
            out += line[at++];
        }
    }
    if (opened && out.size() == width && at < line.size() && line[at] == '"') ++at;
    return out;
}

}  // namespace

Value ARRAYSERVER::STRING2USUAL(std::string_view text, int position) const {
    const Descriptor d = descriptor(position);
    switch (d.type) {
    case 'C': return Value(padOrCut(text, d.length));
    case 'N': return Value(textToNumber(text));
    case 'D': {
        // Eight digits are the exported form and read as written; anything
        // else is read in the current date format.
        Date digits = digitsToDate(text);
        return Value(digits.empty() ? textToDate(text) : digits);
    }
    case 'L':
        return Value(text.size() == 1 && std::string_view("YyTt").find(text[0]) != std::string_view::npos);
    case 'M': return Value(std::string(text));
    default: return {};
    }
}

std::string ARRAYSERVER::USUAL2STRING(const Value& value, int position) const {
    const Descriptor d = descriptor(position);
    switch (d.type) {
    case 'C': return padOrCut(value.text(), d.length);
    case 'N': return numberToText(value.number(), d.length, d.decimals);
    case 'D': return dateToDigits(value.date());
    case 'L': return value.logical() ? "T" : "F";
    case 'M': return value.text();
    default: return {};
    }
}

void ARRAYSERVER::afterImport(std::uint32_t appended) {
    count_ = std::uint32_t(rows_->size());
    deleted_.resize(count_, false);
    recno_ = count_;
    if (appended > 0) {
        eof_ = bof_ = false;
        current_ = rows_->back().listRef();
    } else if (count_ == 0) {
        recno_ = 1;
        eof_ = bof_ = true;
    } else {
        eof_ = bof_ = false;
        loadCopy();
    }
}

bool ARRAYSERVER::APPENDDB(const paths::Path& tablePath) {
    dbf::Table table;
    if (!table.open(tablePath, dbf::Share::Shared, dbf::Access::ReadOnly)) return false;
    bool ok = APPENDDB(table);
    table.close();
    return ok;
}

bool ARRAYSERVER::APPENDDB(dbf::Table& table) {
    if (!table.isOpen()) return false;
    return appendFromTable(table);
}

bool ARRAYSERVER::appendFromTable(dbf::Table& table) {
    ImportExportFrame frame(*this);
    std::uint32_t appended = 0;
    bool ok = table.goTop();
    while (ok && !table.eof()) {
        auto row = std::make_shared<ValueList>(size_t(FCOUNT()));
        for (int p = 1; p <= FCOUNT(); ++p) {
            // A field the table lacks stays nil, not the field's default.
            int tp = table.fieldPos(DATAFIELD(p)->NAME());
            if (tp > 0) (*row)[size_t(p - 1)] = tableValue(table, tp);
        }
        rows_->push_back(Value(row));
        deleted_.push_back(false);
        ++appended;
        ok = table.skip(1) || table.eof();
    }
    afterImport(appended);
    return ok;
}

bool ARRAYSERVER::COPYDB(const paths::Path& tablePath) {
    dbf::Table table;
    if (!table.open(tablePath, dbf::Share::Exclusive, dbf::Access::ReadWrite)) {
        std::vector<dbf::FieldDef> fields;
        for (int p = 1; p <= FCOUNT(); ++p) {
            Descriptor d = descriptor(p);
            // The table layer keeps no memo file: such a structure makes no table.
            if (d.type != 'C' && d.type != 'N' && d.type != 'D' && d.type != 'L') return false;
            fields.push_back({d.name, d.type, d.type == 'D' ? 8 : d.type == 'L' ? 1 : d.length, d.decimals});
        }
        if (!std::filesystem::exists(paths::resolve(tablePath).fs())) {
            if (!dbf::Table::create(tablePath, fields)) return false;
        }
        if (!table.open(tablePath, dbf::Share::Exclusive, dbf::Access::ReadWrite)) return false;
    }
    bool ok = copyToTable(table);
    table.close();
    return ok;
}

bool ARRAYSERVER::COPYDB(dbf::Table& table) {
    if (!table.isOpen() || table.isReadOnly()) return false;
    return copyToTable(table);
}

bool ARRAYSERVER::copyToTable(dbf::Table& table) {
    ImportExportFrame frame(*this);
    for (const Value& row : *rows_) {
        if (!table.append()) return false;
        for (int p = 1; p <= FCOUNT(); ++p) {
            int tp = table.fieldPos(DATAFIELD(p)->NAME());
            if (tp > 0 && row.isList() && size_t(p) <= row.items().size())
                putTableValue(table, tp, row.items()[size_t(p - 1)]);
        }
    }
    return table.commit();
}

bool ARRAYSERVER::APPENDDELIMITED(const paths::Path& path, char separator) {
    return appendTextFile(path, true, separator);
}
bool ARRAYSERVER::APPENDSDF(const paths::Path& path) { return appendTextFile(path, false, 0); }
bool ARRAYSERVER::COPYDELIMITED(const paths::Path& path, char separator) {
    return writeTextFile(path, true, separator);
}
bool ARRAYSERVER::COPYSDF(const paths::Path& path) { return writeTextFile(path, false, 0); }

bool ARRAYSERVER::appendTextFile(const paths::Path& path, bool delimited, char separatorChar) {
    const std::optional<std::string> bytes = readBytes(path);
    if (!bytes) return false;
    if (bytes->empty()) return true;  // no question, no notification
    ImportExportFrame frame(*this);
    std::uint32_t appended = 0;
    for (const std::string& line : records(*bytes, delimited, separatorChar)) {
        if (line.empty()) continue;
        ListRef row = EMPTYROW();
        if (delimited) {
            const std::vector<std::string> pieces = delimitedPieces(line, separatorChar);
            for (size_t i = 0; i < pieces.size() && i < row->size(); ++i)
                (*row)[i] = STRING2USUAL(pieces[i], int(i + 1));
        } else {
            size_t at = 0;
            for (int p = 1; p <= int(row->size()); ++p) {
                if (trimBlanks(unquotedColumns(std::string_view(line).substr(at))).empty()) break;
                Descriptor d = descriptor(p);
                bool opened = false;
                const std::string column = takeColumn(line, at, size_t(std::max(d.length, 0)), opened);
                const std::string text = opened && blanksWouldBeLost(column, d.type) ? column : trimBlanks(column);
                (*row)[size_t(p - 1)] = STRING2USUAL(text, p);
            }
        }
        rows_->push_back(Value(row));
        deleted_.push_back(false);
        ++appended;
    }
    afterImport(appended);
    return true;
}

bool ARRAYSERVER::writeTextFile(const paths::Path& path, bool delimited, char separator) {
    exportRefusal_.clear();
    // Only a quoted delimited field can hold a line break; a fixed-width line
    // (or a file whose separator is the quote) would end the record there.
    const bool breaksKept = delimited && separator != '"';
    std::string bytes;
    std::uint32_t number = 0;
    for (const Value& row : *rows_) {
        ++number;
        std::string record;
        for (int p = 1; p <= FCOUNT(); ++p) {
            const Value item = row.isList() && size_t(p) <= row.items().size() ? row.items()[size_t(p - 1)] : Value();
            const std::string text = USUAL2STRING(item, p);
            const char type = descriptor(p).type;
            if (!breaksKept && holdsLineBreak(text)) {
                exportRefusal_ = "The field " + descriptor(p).name + " of record " + std::to_string(number) +
                                 " holds a line break, which " +
                                 (delimited ? "a file delimited by quotes" : "a fixed-width text file") +
                                 " cannot keep. Nothing was written.";
                return false;
            }
            if (delimited) {
                record += needsQuotes(text, type, separator) ? quoted(text) : text;
                if (p < FCOUNT()) record += separator;
                continue;
            }
            // The text itself, not the form that cuts it to its field.
            const std::string whole = (type == 'C' || type == 'M') && item.isText() ? item.text() : text;
            const std::optional<std::string> column = fixedColumn(whole, type, descriptor(p).length);
            if (!column) {
                exportRefusal_ = "The field " + descriptor(p).name + " of record " + std::to_string(number) +
                                 " does not fit its column of " + std::to_string(std::max(descriptor(p).length, 0)) +
                                 " characters in a fixed-width text file: " + misfitReason(whole, type) +
                                 ". Nothing was written.";
                return false;
            }
            record += *column;
        }
        // An empty line is no record to the reader: a row whose fields are
        // all empty is written as an empty quoted text, or as one blank.
        if (record.empty()) record = breaksKept ? "\"\"" : " ";
        bytes += record + "\r\n";
    }
    // The file is replaced in one step, so a target that cannot be written
    // is known before the clients hear of an export.
    if (!tarvo::writeFileAtomically(path, bytes)) return false;
    ImportExportFrame frame(*this);
    return true;
}

}  // namespace tarvo::classlib
