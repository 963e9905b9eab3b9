/*
 * Exercises the dBASE table class end to end: creating tables and checking their header bytes,
 * round-tripping each field type and width, number formatting and rounding, navigation, delete,
 * pack, zap and append-from, damaged or garbage files, and locking between objects and processes.
 * Each test makes its own TempDir, which creates a uniquely named temporary folder and deletes it
 * with its contents when the test ends. Byte checks read the written file directly with readBytes,
 * and damage cases write altered images back with writeBytes before opening. Interop tests run
 * Python scripts using the dbfread and dbf libraries and compare what they print. Locking tests
 * drive a sibling helper program through ChildProcess, waiting for its first output line before
 * acting and closing its input to let it exit.
 */
#include "platform/dbf/table.h"
#include "platform/files/file_io.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>

#include "platform/clock/clock.h"
#include "support/child_process.h"
#include "support/temp_folders.h"

namespace fs = std::filesystem;
using tarvo::dbf::Access;
using tarvo::dbf::FieldDef;
using tarvo::dbf::Share;
using tarvo::dbf::Status;
using tarvo::dbf::Table;

namespace {

// Gives each test a fresh folder whose name holds non-ASCII text and a space, so every table path
// goes through such characters.
class TempDir {
public:
    TempDir() {
        // mkdtemp replaces the trailing six X characters in place, which is why the template is
        // built in a writable string first.
        std::string tmpl = (fs::temp_directory_path() / (std::string(tarvo::test::kTurkishName) + " table XXXXXX")).string();
        path_ = tarvo::paths::Path(::mkdtemp(tmpl.data()));
    }
    ~TempDir() {
        std::error_code ec;
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        fs::remove_all(path_.fs(), ec);
    }
    tarvo::paths::Path file(const std::string& name) const { return path_ / name; }
    const tarvo::paths::Path& path() const { return path_; }

private:
    tarvo::paths::Path path_;
};

// Reads the whole file as raw bytes with no newline translation, so byte offsets match those the
// table wrote.
std::string readBytes(const tarvo::paths::Path& path) {
    std::ifstream in(path.c_str(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void writeBytes(const tarvo::paths::Path& path, const std::string& bytes) {
    // Truncation makes each written image replace the previous file completely, so a shorter
    // damaged image leaves no tail behind.
    std::ofstream out(path.c_str(), std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Lowercase hex, two digits per byte, so "A" gives "41"; this matches the output of Python's
// bytes.hex() in the interop checks.
std::string hex(const std::string& s) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (unsigned char c : s) {
        out.push_back(digits[c >> 4]);
        out.push_back(digits[c & 15]);
    }
    return out;
}

// "Çiğdem Işık Şüheda Öğün" in Windows-1254.
const std::string kTurkish = "\xC7i\xF0" "dem I\xFE\xFDk \xDE\xFCheda \xD6\xF0\xFCn";

// One field of each writable type. NOTE and WIDE are wider than 255 and so cannot fit the single
// length byte, and ONE is left unset by the tests that use it, so it reads back blank.
const std::vector<FieldDef> kAllTypes = {
    {"NAME", 'C', 30, 0},   {"NOTE", 'C', 1020, 0}, {"QTY", 'N', 11, 3},  {"KOD", 'N', 5, 0},
    {"RATE", 'F', 12, 4},   {"STOKDA", 'L', 1, 0},  {"DAY", 'D', 8, 0},   {"ONE", 'C', 1, 0},
    {"WIDE", 'C', 300, 0},
};

}  // namespace

TEST(Table, CreatesTheStructureAndHeaderBytes) {
    TempDir dir;
    const tarvo::paths::Path p = dir.file("T.DBF");
    Status st;
    // On failure, the Status receives the reason, and the assertion prints it.
    ASSERT_TRUE(Table::create(p, kAllTypes, &st)) << st.description;
    const std::string b = readBytes(p);
    // An empty table is a 32-byte header, one 32-byte descriptor per field, a terminator and an
    // end mark: 32 + 32 * 9 + 2 = 322 bytes.
    ASSERT_GE(b.size(), 32u + 32 * kAllTypes.size() + 2);
    // Byte 0 is the version byte and byte 29 the language driver byte; the writer stamps fixed
    // values in both.
    EXPECT_EQ(static_cast<unsigned char>(b[0]), 0x03);
    EXPECT_EQ(static_cast<unsigned char>(b[29]), 0xCA);
    // The terminator follows the ninth descriptor at 32 + 288 = 320, and with no records the last
    // byte is the end mark.
    EXPECT_EQ(static_cast<unsigned char>(b[32 + 32 * kAllTypes.size()]), 0x0D);
    EXPECT_EQ(static_cast<unsigned char>(b.back()), 0x1A);
    // NOTE is 1020 = 0x03FC wide: low byte in the length, high byte in the decimals.
    EXPECT_EQ(static_cast<unsigned char>(b[32 + 32 + 16]), 0xFC);
    // NOTE's descriptor starts at 32 + 32 = 64, and bytes 16 and 17 of a descriptor hold length
    // and decimals, which gives offsets 80 and 81.
    EXPECT_EQ(static_cast<unsigned char>(b[32 + 32 + 17]), 0x03);

    Table t;
    // Opens with the default share and access.
    ASSERT_TRUE(t.open(p)) << t.status().description;
    ASSERT_EQ(t.fieldCount(), static_cast<int>(kAllTypes.size()));
    // Field numbers start at 1, while the definition vector is zero-based.
    for (int i = 1; i <= t.fieldCount(); ++i) {
        EXPECT_EQ(t.field(i).name, kAllTypes[static_cast<std::size_t>(i - 1)].name);
        EXPECT_EQ(t.field(i).type, kAllTypes[static_cast<std::size_t>(i - 1)].type);
        EXPECT_EQ(t.field(i).length, kAllTypes[static_cast<std::size_t>(i - 1)].length);
        EXPECT_EQ(t.field(i).decimals, kAllTypes[static_cast<std::size_t>(i - 1)].decimals);
    }
    // fieldPos matches names case-insensitively and counts from 1 (STOKDA is the sixth
    // definition); an unknown name gives 0.
    EXPECT_EQ(t.fieldPos("stokda"), 6);
    EXPECT_EQ(t.fieldPos("MISSING"), 0);
    EXPECT_EQ(t.recCount(), 0u);
    // An empty table is at both ends at once.
    EXPECT_TRUE(t.eof());
    EXPECT_TRUE(t.bof());
}

TEST(Table, RejectsUnsoundStructures) {
    TempDir dir;
    // Each structure breaks one rule: no fields, a name over ten characters, a name repeated in
    // another case, a numeric field wider than 20, decimals leaving too little room in a width of
    // 5, a logical field not 1 wide, a date not 8 wide, zero width, the memo type, and two
    // 40000-wide fields whose record length overflows.
    const std::vector<std::vector<FieldDef>> bad = {
        {},
        {{"TOOLONGNAME1", 'C', 5, 0}},
        {{"A", 'C', 5, 0}, {"a", 'C', 5, 0}},
        {{"N", 'N', 21, 0}},
        {{"N", 'N', 5, 4}},
        {{"L", 'L', 2, 0}},
        {{"D", 'D', 6, 0}},
        {{"C", 'C', 0, 0}},
        {{"M", 'M', 10, 0}},
        {{"A", 'C', 40000, 0}, {"B", 'C', 40000, 0}},
    };
    // Every refused structure must come with a failed status and leave no file at all, not even a
    // partial one.
    for (const auto& fields : bad) {
        Status st;
        EXPECT_FALSE(Table::create(dir.file("BAD.DBF"), fields, &st));
        EXPECT_FALSE(st.ok());
        EXPECT_FALSE(fs::exists(dir.file("BAD.DBF").fs()));
    }
}

TEST(Table, RoundTripsEveryTypeAndWidth) {
    TempDir dir;
    const tarvo::paths::Path p = dir.file("T.DBF");
    ASSERT_TRUE(Table::create(p, kAllTypes));
    // The note fills all 1020 bytes of NOTE and ends in "END", so any cut would show; its
    // non-ASCII start must pass through byte for byte.
    const std::string note = kTurkish + std::string(1020 - kTurkish.size() - 3, 'x') + "END";
    {
        Table t;
        // Writes happen under exclusive share and are checked after a read-only reopen, which
        // shows they reached the file.
        ASSERT_TRUE(t.open(p, Share::Exclusive));
        ASSERT_TRUE(t.append());
        // Field names match case-insensitively, so "name" writes NAME.
        EXPECT_TRUE(t.put("name", kTurkish));
        EXPECT_TRUE(t.put("NOTE", note));
        EXPECT_TRUE(t.putNumber("QTY", 12.5));
        EXPECT_TRUE(t.putNumber("KOD", 42));
        EXPECT_TRUE(t.putNumber("RATE", -0.00004));  // rounds to zero: no "-0"
        EXPECT_TRUE(t.putLogical("STOKDA", true));
        EXPECT_TRUE(t.put("DAY", "20261212"));
        EXPECT_TRUE(t.put("WIDE", std::string(400, 'w')));  // cut to the width
        // A second append moves to a new record; the first record's values are kept, as the reads
        // after reopening show.
        ASSERT_TRUE(t.append());
        // Field 3 is QTY. Number text is trimmed and right-aligned as written, not reformatted, so
        // "7.25" keeps two decimals in a three-decimal field.
        EXPECT_TRUE(t.put(3, "  7.25 "));  // number text right-aligned
        EXPECT_TRUE(t.put("KOD", "99999"));
        EXPECT_FALSE(t.put("KOD", "100000"));  // does not fit: refused, value kept
        // 123456 needs six digits in a five-wide field, so putNumber is refused just like the text
        // form.
        EXPECT_FALSE(t.putNumber("KOD", 123456));
        EXPECT_TRUE(t.putLogical("STOKDA", false));
        // An unknown field name fails the put.
        EXPECT_FALSE(t.put("NOPE", "x"));
        // commit writes the pending record; the end of the block then closes the table.
        ASSERT_TRUE(t.commit());
    }
    Table t;
    ASSERT_TRUE(t.open(p, Share::Shared, Access::ReadOnly));
    // Each of the two appends made one record.
    ASSERT_EQ(t.recCount(), 2u);
    ASSERT_TRUE(t.goTop());
    EXPECT_EQ(t.recNo(), 1u);
    // Character fields read back at full width, padded with spaces up to 30.
    EXPECT_EQ(t.get("NAME"), kTurkish + std::string(30 - kTurkish.size(), ' '));
    EXPECT_EQ(t.get("NOTE"), note);
    // 12.5 with 3 decimals is "12.500", six characters, right-aligned after five spaces in the
    // 11-wide field.
    EXPECT_EQ(t.get("QTY"), "     12.500");
    EXPECT_DOUBLE_EQ(t.getNumber("QTY"), 12.5);
    EXPECT_EQ(t.get("KOD"), "   42");
    EXPECT_EQ(t.get("RATE"), "      0.0000");
    EXPECT_TRUE(t.getLogical("STOKDA"));
    EXPECT_EQ(t.get("DAY"), "20261212");
    // ONE was never written, so it reads as a single blank.
    EXPECT_EQ(t.get("ONE"), " ");
    // The 400 characters were cut to the 300 width.
    EXPECT_EQ(t.get("WIDE"), std::string(300, 'w'));
    ASSERT_TRUE(t.skip());
    EXPECT_EQ(t.get("QTY"), "       7.25");
    EXPECT_EQ(t.get("KOD"), "99999");
    EXPECT_FALSE(t.getLogical("STOKDA"));
    // A false logical is stored as the letter F.
    EXPECT_EQ(t.get("STOKDA"), "F");
    // The second record never set NOTE, so it reads blank at full width.
    EXPECT_EQ(t.get("NOTE"), std::string(1020, ' '));
    ASSERT_TRUE(t.skip());
    // Skipping past the last record sets eof, and recNo becomes recCount + 1, here 3.
    EXPECT_TRUE(t.eof());
    EXPECT_EQ(t.recNo(), 3u);
    // At eof, get returns an empty string, not a blank record, and put is refused.
    EXPECT_EQ(t.get("NAME"), "");
    EXPECT_FALSE(t.put("NAME", "x"));  // read-only
}

// Numbers are stored as the decimal text of the value rounded to the
// field's decimals (halves away from zero), at every magnitude the field
// can hold: a stored number is what the formulator reads back.
TEST(Table, NumbersOfEveryMagnitudeKeepTheirDigits) {
    TempDir dir;
    const tarvo::paths::Path p = dir.file("NUM.DBF");
    struct Case {
        double value;
        int width;
        int decimals;
        const char* stored;
    };
    // Each case gives a value, the field's width and decimals, and the exact stored text. The
    // doubles for 1.005 and 2.675 lie just below those decimals yet store as 1.01 and 2.68, so
    // rounding follows the decimal value. 999.9995 carries into a fourth integer digit and fills
    // all 8 places.
    const std::vector<Case> cases = {
        {1000.0, 20, 6, "         1000.000000"},
        {10000000.0, 12, 2, " 10000000.00"},
        {123456789012.34, 20, 2, "     123456789012.34"},
        {1e15, 20, 0, "    1000000000000000"},
        {-2500000.5, 15, 3, "   -2500000.500"},
        {1.005, 8, 2, "    1.01"},
        {2.675, 8, 2, "    2.68"},
        {-1.25, 6, 1, "  -1.3"},
        {0.5, 3, 0, "  1"},
        {-0.5, 3, 0, " -1"},
        {0.1 + 0.2, 6, 2, "  0.30"},
        {999.9995, 8, 3, "1000.000"},
        {-0.00004, 8, 4, "  0.0000"},
    };
    // One field per case, named N0, N1 and so on, so that every case lands in a single record.
    std::vector<FieldDef> fields;
    for (std::size_t i = 0; i < cases.size(); ++i)
        fields.push_back({"N" + std::to_string(i), 'N', cases[i].width, cases[i].decimals});
    ASSERT_TRUE(Table::create(p, fields));
    Table t;
    ASSERT_TRUE(t.open(p, Share::Exclusive));
    ASSERT_TRUE(t.append());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const std::string name = "N" + std::to_string(i);
        EXPECT_TRUE(t.putNumber(name, cases[i].value)) << name;
        // Reading right after putNumber, before any commit, shows the record buffer already holds
        // the formatted text.
        EXPECT_EQ(t.get(name), cases[i].stored) << "value " << cases[i].value;
    }
}

TEST(Table, NavigatesAndDeletesPacksZaps) {
    TempDir dir;
    const tarvo::paths::Path p = dir.file("NAV.DBF");
    ASSERT_TRUE(Table::create(p, {{"KOD", 'N', 5, 0}}));
    Table t;
    ASSERT_TRUE(t.open(p, Share::Exclusive));
    for (int i = 1; i <= 6; ++i) {
        ASSERT_TRUE(t.append());
        ASSERT_TRUE(t.putNumber("KOD", i));
    }
    // goBottom lands on the last of the six records.
    ASSERT_TRUE(t.goBottom());
    EXPECT_EQ(t.recNo(), 6u);
    // Skipping back past the first record still succeeds: it stops at record 1 with bof set.
    ASSERT_TRUE(t.skip(-10));
    EXPECT_TRUE(t.bof());
    EXPECT_EQ(t.recNo(), 1u);
    // go past the record count fails and leaves the table at eof.
    EXPECT_FALSE(t.go(7));
    EXPECT_TRUE(t.eof());
    // From eof, one step back reaches the last record.
    ASSERT_TRUE(t.skip(-1));
    EXPECT_EQ(t.recNo(), 6u);
    // Marks records 2 and 5; deleted() reports the mark, and recall clears it from 5 again.
    for (std::uint32_t r : {2u, 5u}) {
        ASSERT_TRUE(t.go(r));
        ASSERT_TRUE(t.deleteRecord());
    }
    ASSERT_TRUE(t.go(2));
    EXPECT_TRUE(t.deleted());
    ASSERT_TRUE(t.go(5));
    ASSERT_TRUE(t.recall());
    // pack removes only record 2, still marked, and renumbers the rest, leaving five.
    ASSERT_TRUE(t.pack());
    EXPECT_EQ(t.recCount(), 5u);
    std::vector<int> left;
    for (t.goTop(); !t.eof(); t.skip()) left.push_back(static_cast<int>(t.getNumber("KOD")));
    EXPECT_EQ(left, (std::vector<int>{1, 3, 4, 5, 6}));
    t.close();
    // Reopening shows the pack reached the file.
    ASSERT_TRUE(t.open(p, Share::Exclusive));
    EXPECT_EQ(t.recCount(), 5u);
    ASSERT_TRUE(t.zap());
    EXPECT_EQ(t.recCount(), 0u);
    EXPECT_TRUE(t.eof());
    t.close();
    // After zap the file is the header, one descriptor, the terminator and the end mark: 32 + 32 +
    // 1 + 1 = 66 bytes.
    EXPECT_EQ(readBytes(p).size(), 32u + 32 + 1 + 1);
}

// Pack and zap replace the file: the new one keeps the permissions the
// table had, so that the others who share a data folder can still write it.
TEST(Table, PackAndZapKeepTheFilesPermissions) {
    TempDir dir;
    const tarvo::paths::Path p = dir.file("PERM.DBF");
    ASSERT_TRUE(Table::create(p, {{"KOD", 'N', 5, 0}}));
    // Owner and group read/write only, set on purpose here and checked after each file
    // replacement.
    const auto wanted = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                        fs::perms::group_write;
    fs::permissions(p.fs(), wanted);
    // Both share modes go through pack and zap. Each pass appends and deletes one record so that
    // pack has something to remove.
    for (const Share share : {Share::Exclusive, Share::Shared}) {
        Table t;
        ASSERT_TRUE(t.open(p, share));
        ASSERT_TRUE(t.append());
        ASSERT_TRUE(t.deleteRecord());
        ASSERT_TRUE(t.pack());
        // The permissions are compared as unsigned because fs::perms is an enum class.
        EXPECT_EQ(static_cast<unsigned>(fs::status(p.fs()).permissions()), static_cast<unsigned>(wanted)) << "after pack";
        ASSERT_TRUE(t.zap());
        EXPECT_EQ(static_cast<unsigned>(fs::status(p.fs()).permissions()), static_cast<unsigned>(wanted)) << "after zap";
    }
}

TEST(Table, AppendFromCopiesSharedFieldsByName) {
    TempDir dir;
    const tarvo::paths::Path src = dir.file("SRC.DBF");
    const tarvo::paths::Path dst = dir.file("DST.DBF");
    // Both tables have NAME and QTY, with different widths, decimals, order and name case; each
    // also has a field the other lacks.
    ASSERT_TRUE(Table::create(src, {{"NAME", 'C', 10, 0}, {"QTY", 'N', 8, 3}, {"ONLYSRC", 'C', 3, 0}}));
    ASSERT_TRUE(Table::create(dst, {{"QTY", 'N', 6, 1}, {"name", 'C', 4, 0}, {"ONLYDST", 'C', 3, 0}}));
    {
        Table s;
        ASSERT_TRUE(s.open(src, Share::Exclusive));
        for (const char* n : {"alpha", "beta", "gamma"}) {
            ASSERT_TRUE(s.append());
            // Every record gets NAME, a QTY of 1.25 and ONLYSRC.
            s.put("NAME", n);
            s.putNumber("QTY", 1.25);
            s.put("ONLYSRC", "zzz");
        }
        // Record 2, "beta", is marked deleted.
        ASSERT_TRUE(s.go(2));
        ASSERT_TRUE(s.deleteRecord());
    }
    Table d;
    ASSERT_TRUE(d.open(dst, Share::Exclusive));
    // Given a path, appendFrom opens the source table itself.
    ASSERT_TRUE(d.appendFrom(src)) << d.status().description;
    // The deleted "beta" record is skipped, so only 2 records are copied.
    ASSERT_EQ(d.recCount(), 2u);
    d.goTop();
    // "alpha" is cut to NAME's width of 4 here.
    EXPECT_EQ(d.get("NAME"), "alph");
    // 1.25 into QTY N(6,1) rounds half away from zero to 1.3, right-aligned in six characters.
    EXPECT_EQ(d.get("QTY"), "   1.3");
    // A field the source lacks stays blank.
    EXPECT_EQ(d.get("ONLYDST"), "   ");
    d.skip();
    EXPECT_EQ(d.get("NAME"), "gamm");
    // A missing source fails and sets a status.
    EXPECT_FALSE(d.appendFrom(dir.file("NONE.DBF")));
    EXPECT_FALSE(d.status().ok());

    // From a table the caller holds open exclusively; its position stays.
    Table s;
    ASSERT_TRUE(s.open(src, Share::Exclusive));
    ASSERT_TRUE(s.go(3));
    // Opening by path fails because s holds the file exclusively.
    EXPECT_FALSE(d.appendFrom(src));  // it cannot be opened a second time
    // Passing the open Table object works under that exclusive hold, and s stays on record 3.
    ASSERT_TRUE(d.appendFrom(s)) << d.status().description;
    EXPECT_EQ(d.recCount(), 4u);
    EXPECT_EQ(s.recNo(), 3u);
    // A table refuses to append from itself when passed as the same object.
    EXPECT_FALSE(d.appendFrom(d));
}

// APPEND FROM in dBASE leaves a number that does not fit blank; here the
// copy stops and names the value and the field, so no code is lost unseen.
TEST(Table, AppendFromRefusesANumberThatDoesNotFit) {
    TempDir dir;
    const tarvo::paths::Path src = dir.file("WIDE.DBF");
    const tarvo::paths::Path dst = dir.file("NARROW.DBF");
    ASSERT_TRUE(Table::create(src, {{"KOD", 'N', 5, 0}}));
    ASSERT_TRUE(Table::create(dst, {{"KOD", 'N', 3, 0}}));
    {
        Table s;
        ASSERT_TRUE(s.open(src, Share::Exclusive));
        // 999 fits the three-digit KOD in the destination; 1000 needs four digits.
        for (int code : {999, 1000}) {
            ASSERT_TRUE(s.append());
            ASSERT_TRUE(s.putNumber("KOD", code));
        }
    }
    Table d;
    ASSERT_TRUE(d.open(dst, Share::Exclusive));
    // The whole copy fails, and the status quotes the value and the field.
    EXPECT_FALSE(d.appendFrom(src));
    EXPECT_NE(d.status().description.find("\"1000\" does not fit field KOD"), std::string::npos)
        << d.status().description;
}

TEST(Table, FindsFileNamesCaseInsensitively) {
    TempDir dir;
    // The file is created under a lowercase name and opened under the uppercase one, so the test
    // passes only if open finds it without the exact case.
    ASSERT_TRUE(Table::create(dir.file("krvrefmat.dbf"), {{"KOD", 'N', 5, 0}}));
    Table t;
    ASSERT_TRUE(t.open(dir.file("KRVREFMAT.DBF"))) << t.status().description;
}

// --- Other dBASE readers and writers --------------------------------------

namespace {

// Runs the build's Python interpreter on the script with -c, returns its captured output and puts
// the exit code in *code.
std::string python(const std::string& script, int* code) {
    return tarvo::test::runCapture({TARVO_PYTHON, "-c", script}, code);
}

}  // namespace

TEST(TableInterop, DbfreadReadsOurTables) {
    TempDir dir;
    const tarvo::paths::Path p = dir.file("OURS.DBF");
    ASSERT_TRUE(Table::create(p, kAllTypes));
    {
        Table t;
        ASSERT_TRUE(t.open(p, Share::Exclusive));
        // Record 1 fills every field except ONE, record 2 sets only KOD and STOKDA, and record 3
        // is deleted.
        ASSERT_TRUE(t.append());
        t.put("NAME", kTurkish);
        t.put("NOTE", "note " + kTurkish);
        t.putNumber("QTY", 1234.567);
        t.putNumber("KOD", 7);
        t.putNumber("RATE", 0.25);
        t.putLogical("STOKDA", true);
        t.put("DAY", "20240229");
        t.put("WIDE", "wide");
        ASSERT_TRUE(t.append());
        t.putNumber("KOD", -3);
        t.putLogical("STOKDA", false);
        ASSERT_TRUE(t.append());
        t.put("NAME", "deleted one");
        t.deleteRecord();
    }
    // The script prints the encoding, each field's name, type, length and decimals, each record
    // with strings as cp1254 hex so bytes compare exactly, and the number of deleted records.
    const std::string script =
        "import dbfread\n"
        "t = dbfread.DBF('" + p.native() + "', load=True)\n"
        "print('ENC', t.encoding)\n"
        "for f in t.fields: print('F', f.name, f.type, f.length, f.decimal_count)\n"
        "for r in t.records:\n"
        "  out = []\n"
        "  for k, v in r.items():\n"
        "    out.append(k + '=' + (v.encode('cp1254').hex() if isinstance(v, str) else repr(v)))\n"
        "  print('R', ' '.join(out))\n"
        "print('DELETED', len(t.deleted))\n";
    int code = 0;
    const std::string out = python(script, &code);
    ASSERT_EQ(code, 0) << out;
    std::ostringstream want;
    want << "ENC cp1254\n";
    for (const auto& f : kAllTypes) want << "F " << f.name << ' ' << f.type << ' ' << f.length << ' ' << f.decimals << "\n";
    want << "R NAME=" << hex(kTurkish) << " NOTE=" << hex("note " + kTurkish)
         << " QTY=1234.567 KOD=7 RATE=0.25 STOKDA=True DAY=datetime.date(2024, 2, 29) ONE="
         << " WIDE=" << hex("wide") << "\n";
    // dbfread reads blank numeric and date fields as None and blank character fields as empty
    // strings.
    want << "R NAME= NOTE= QTY=None KOD=-3 RATE=None STOKDA=False DAY=None ONE= WIDE=\n";
    // dbfread keeps the deleted third record apart from the records it returns.
    want << "DELETED 1\n";
    EXPECT_EQ(out, want.str());
}

TEST(TableInterop, PythonDbfReadsOurTables) {
    TempDir dir;
    const tarvo::paths::Path p = dir.file("PYD.DBF");
    // The dbf library reports these field names in lowercase, as the expected output shows.
    ASSERT_TRUE(Table::create(p, {{"NAME", 'C', 10, 0}, {"QTY", 'N', 8, 2}, {"OK", 'L', 1, 0}, {"DAY", 'D', 8, 0}}));
    {
        Table t;
        ASSERT_TRUE(t.open(p, Share::Exclusive));
        ASSERT_TRUE(t.append());
        // The name is hex-dumped by the script after padding is stripped, so its bytes are
        // compared exactly.
        t.put("NAME", "\xC7i\xF0");
        t.putNumber("QTY", 3.25);
        t.putLogical("OK", true);
        t.put("DAY", "20240101");
    }
    int code = 0;
    const std::string out = python(
        "import dbf\n"
        "t = dbf.Table('" + p.native() + "'); t.open()\n"
        "print(t.codepage.name, t.field_names)\n"
        "for r in t: print(r.name.rstrip().encode('cp1254').hex(), r.qty, r.ok, r.day)\n",
        &code);
    ASSERT_EQ(code, 0) << out;
    EXPECT_EQ(out, "cp1254 ['name', 'qty', 'ok', 'day']\nc769f0 3.25 True 2024-01-01\n");
}

TEST(TableInterop, ReadsATableWrittenByPythonDbf) {
    TempDir dir;
    const tarvo::paths::Path p = dir.file("theirs.dbf");
    // The dbf library writes a dBASE III table in cp1254; the first name is given as Unicode
    // escapes for the library to encode, and the second record leaves DAY empty.
    const std::string script =
        "import dbf, datetime\n"
        "t = dbf.Table('" + p.native() + "', 'NAME C(20); QTY N(8,2); OK L; DAY D', dbf_type='db3', codepage='cp1254')\n"
        "t.open(dbf.READ_WRITE)\n"
        "t.append(('\\u00c7i\\u011fdem \\u0130\\u015f\\u0131k', 3.5, True, datetime.date(2025, 1, 31)))\n"
        "t.append(('second', -12.25, False, None))\n"
        "t.close()\n";
    int code = 0;
    const std::string out = python(script, &code);
    ASSERT_EQ(code, 0) << out;
    Table t;
    ASSERT_TRUE(t.open(p, Share::Shared, Access::ReadOnly)) << t.status().description;
    EXPECT_FALSE(t.isDamaged()) << t.status().description;
    ASSERT_EQ(t.fieldCount(), 4);
    EXPECT_EQ(t.field(2).type, 'N');
    EXPECT_EQ(t.field(2).length, 8);
    EXPECT_EQ(t.field(2).decimals, 2);
    ASSERT_EQ(t.recCount(), 2u);
    t.goTop();
    // The encoded name is 11 bytes, padded with 9 spaces to the field's width of 20.
    EXPECT_EQ(t.get("NAME"), std::string("\xC7i\xF0" "dem \xDD\xFE\xFDk") + std::string(9, ' '));
    EXPECT_DOUBLE_EQ(t.getNumber("QTY"), 3.5);
    EXPECT_TRUE(t.getLogical("OK"));
    EXPECT_EQ(t.get("DAY"), "20250131");
    t.skip();
    // The field name matches in lowercase too.
    EXPECT_DOUBLE_EQ(t.getNumber("qty"), -12.25);
    EXPECT_FALSE(t.getLogical("OK"));
}

// --- Damaged files ----------------------------------------------------------

namespace {

// Builds a known-good table of three 16-byte records (delete flag, 10 for NAME, 5 for KOD) and
// returns its bytes for the damage tests to alter.
std::string goodTableBytes(const TempDir& dir) {
    const tarvo::paths::Path p = dir.file("GOOD.DBF");
    Table::create(p, {{"NAME", 'C', 10, 0}, {"KOD", 'N', 5, 0}});
    Table t;
    t.open(p, Share::Exclusive);
    for (int i = 1; i <= 3; ++i) {
        t.append();
        t.put("NAME", "rec" + std::to_string(i));
        t.putNumber("KOD", i);
    }
    t.close();
    return readBytes(p);
}

// Overwrites the 32-bit record count at bytes 4 to 7, least significant byte first: n = 2 gives
// bytes 02 00 00 00.
std::string withCount(std::string b, std::uint32_t n) {
    for (int i = 0; i < 4; ++i) b[static_cast<std::size_t>(4 + i)] = static_cast<char>((n >> (8 * i)) & 0xFF);
    return b;
}

}  // namespace

TEST(TableDamage, DamagedTablesOpenReadOnlyAndStayUnchanged) {
    TempDir dir;
    const std::string good = goodTableBytes(dir);
    // 32 header bytes, 64 for two descriptors, the terminator, 3 records of 16 and the end mark:
    // 146 bytes.
    ASSERT_EQ(good.size(), 32u + 64 + 1 + 3 * 16 + 1);
    struct Case {
        const char* what;
        std::string bytes;
        std::uint32_t visible;
    };
    // visible is the number of records each image exposes. A count past the file shows the 3
    // records present. Cutting 6 bytes drops the end mark and 5 bytes of record 3, leaving 2
    // whole. A count of 2 hides the third record. Byte 96 is the terminator, overwritten here.
    const std::vector<Case> cases = {
        {"count beyond the file", withCount(good, 10), 3},
        {"truncated record", good.substr(0, good.size() - 6), 2},
        {"missing end mark", good.substr(0, good.size() - 1), 3},
        {"count short of the records", withCount(good, 2), 2},
        {"header without terminator", [&] { std::string b = good; b[96] = 'X'; return b; }(), 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const tarvo::paths::Path p = dir.file("BAD.DBF");
        writeBytes(p, c.bytes);
        {
            Table t;
            // Even when exclusive read-write is asked for, a damaged table opens read-only, with a
            // status saying so.
            ASSERT_TRUE(t.open(p, Share::Exclusive));
            EXPECT_TRUE(t.isDamaged());
            EXPECT_TRUE(t.isReadOnly());
            EXPECT_EQ(t.status().caption, "Damaged table");
            EXPECT_NE(t.status().description.find("read-only"), std::string::npos);
            EXPECT_EQ(t.recCount(), c.visible);
            int seen = 0;
            for (t.goTop(); !t.eof(); t.skip()) ++seen;
            EXPECT_EQ(seen, static_cast<int>(c.visible));
            t.goTop();
            EXPECT_EQ(t.get("NAME"), "rec1      ");
            EXPECT_FALSE(t.put("NAME", "x"));
            EXPECT_FALSE(t.append());
            EXPECT_FALSE(t.deleteRecord());
            EXPECT_FALSE(t.pack());
            EXPECT_FALSE(t.zap());
            // With every change refused, commit has nothing to write and reports success.
            EXPECT_TRUE(t.commit());
        }
        // Closing must leave the file byte-for-byte as written.
        EXPECT_EQ(readBytes(p), c.bytes);
    }
}

TEST(TableDamage, GarbageIsRefusedWithAStatus) {
    TempDir dir;
    const std::string good = goodTableBytes(dir);
    std::string wrongLength = good;
    // Bytes 10 and 11 hold the record length; 20 replaces the 16 the fields add up to.
    wrongLength[10] = 20;  // record length that the fields do not add up to
    std::string hugeHeader = good;
    // Bytes 8 and 9 hold the header length, least significant first, so this gives 0x7FFF = 32767,
    // far past the 146-byte file.
    hugeHeader[8] = static_cast<char>(0xFF);
    hugeHeader[9] = static_cast<char>(0x7F);
    const std::vector<std::string> cases = {
        "",
        "garbage",
        std::string(32, '\xFF'),
        std::string(200, '\0'),
        wrongLength,
        hugeHeader,
    };
    // Each image must be refused, leave the object closed with a failed status, and leave the file
    // unchanged.
    for (const std::string& bytes : cases) {
        const tarvo::paths::Path p = dir.file("JUNK.DBF");
        writeBytes(p, bytes);
        Table t;
        EXPECT_FALSE(t.open(p));
        EXPECT_FALSE(t.isOpen());
        EXPECT_FALSE(t.status().ok());
        EXPECT_EQ(readBytes(p), bytes);
    }
    Table t;
    // A file that does not exist also fails with a status.
    EXPECT_FALSE(t.open(dir.file("ABSENT.DBF")));
    EXPECT_FALSE(t.status().ok());
}

// A refused file leaves nothing behind in the table object: the next open
// of a good table sees only its own fields at their own places.
TEST(TableDamage, AFailedOpenLeavesNothingForTheNextOpen) {
    TempDir dir;
    const std::string good = goodTableBytes(dir);
    std::string wrongLength = good;
    wrongLength[10] = 20;
    const tarvo::paths::Path junk = dir.file("JUNK.DBF");
    writeBytes(junk, wrongLength);
    const tarvo::paths::Path other = dir.file("OTHER.DBF");
    ASSERT_TRUE(Table::create(other, {{"KOD", 'N', 3, 0}, {"NAME", 'C', 4, 0}}));
    Table t;
    ASSERT_FALSE(t.open(junk));
    ASSERT_TRUE(t.open(other, Share::Exclusive)) << t.status().description;
    EXPECT_EQ(t.fieldCount(), 2);
    EXPECT_EQ(t.fieldPos("KOD"), 1);
    EXPECT_EQ(t.fieldPos("NAME"), 2);
    ASSERT_TRUE(t.append());
    ASSERT_TRUE(t.put("NAME", "abcd"));
    ASSERT_TRUE(t.putNumber("KOD", 7));
    t.close();
    const std::string b = readBytes(other);
    // The first record starts after the 96 header and descriptor bytes and the terminator, at 97:
    // a blank delete flag, KOD "  7" and NAME "abcd", so its first 8 bytes read "   7abcd".
    EXPECT_EQ(b.substr(32 + 64 + 1, 8), "   7abcd");
}

// --- Locking --------------------------------------------------------------

TEST(TableLocking, ExclusiveOpenExcludesOtherOpensInThisProcess) {
    TempDir dir;
    const tarvo::paths::Path p = dir.file("LOCK.DBF");
    ASSERT_TRUE(Table::create(p, {{"KOD", 'N', 5, 0}}));
    Table a, b;
    ASSERT_TRUE(a.open(p, Share::Exclusive));
    // Within one process, no mode can open a file another object holds exclusively; the caption
    // names the cause. create over it fails as well.
    EXPECT_FALSE(b.open(p, Share::Shared));
    EXPECT_EQ(b.status().caption, "Table in use");
    EXPECT_FALSE(b.open(p, Share::Exclusive));
    EXPECT_FALSE(Table::create(p, {{"X", 'C', 1, 0}}));
    a.close();
    // Once a closes, b opens shared. a then cannot take exclusive while b holds the file, but it
    // can share it.
    ASSERT_TRUE(b.open(p, Share::Shared));
    EXPECT_FALSE(a.open(p, Share::Exclusive));
    ASSERT_TRUE(a.open(p, Share::Shared));
}

TEST(TableLocking, ExclusiveOpenInAnotherProcessIsRespected) {
    TempDir dir;
    const tarvo::paths::Path p = dir.file("LOCK.DBF");
    ASSERT_TRUE(Table::create(p, {{"KOD", 'N', 5, 0}}));
    // The sibling helper holds the table in another process; the test waits for its OPEN line
    // before trying, and closing the helper's input lets it exit.
    const std::string helper = tarvo::test::siblingProgram("table_helper");
    {
        tarvo::test::ChildProcess holder({helper, "hold", p.native(), "exclusive"});
        ASSERT_TRUE(holder.started());
        ASSERT_EQ(holder.readLine(), "OPEN");
        Table t;
        EXPECT_FALSE(t.open(p, Share::Shared));
        EXPECT_FALSE(t.open(p, Share::Exclusive));
        // Even a read-only shared open is refused while another process holds the file
        // exclusively.
        EXPECT_FALSE(t.open(p, Share::Shared, Access::ReadOnly));
        holder.closeInput();
        EXPECT_EQ(holder.wait(), 0);
    }
    {
        Table mine;
        ASSERT_TRUE(mine.open(p, Share::Shared));
        tarvo::test::ChildProcess other({helper, "hold", p.native(), "exclusive"});
        // rfind at 0 tests for a prefix: a helper asking for exclusive while this process shares
        // prints a line starting with FAIL, while a sharing helper opens.
        EXPECT_EQ(other.readLine().rfind("FAIL", 0), 0u);
        tarvo::test::ChildProcess sharer({helper, "hold", p.native(), "shared"});
        EXPECT_EQ(sharer.readLine(), "OPEN");
    }
}

TEST(TableLocking, ConcurrentSharedAppendsLoseNoRecord) {
    TempDir dir;
    const tarvo::paths::Path p = dir.file("APP.DBF");
    ASSERT_TRUE(Table::create(p, {{"WHO", 'C', 3, 0}, {"N", 'N', 6, 0}}));
    const std::string helper = tarvo::test::siblingProgram("table_helper");
    constexpr int kEach = 1500;
    {
        // Two helper processes append kEach records tagged A and B while this process appends its
        // own tagged C, all through shared opens at once.
        tarvo::test::ChildProcess a({helper, "append", p.native(), std::to_string(kEach), "A"});
        tarvo::test::ChildProcess b({helper, "append", p.native(), std::to_string(kEach), "B"});
        Table mine;
        ASSERT_TRUE(mine.open(p, Share::Shared));
        for (int i = 1; i <= kEach; ++i) {
            ASSERT_TRUE(mine.append());
            ASSERT_TRUE(mine.put("WHO", "C"));
            ASSERT_TRUE(mine.putNumber("N", i));
        }
        ASSERT_TRUE(mine.commit());
        EXPECT_EQ(a.readLine(), "DONE");
        EXPECT_EQ(b.readLine(), "DONE");
        EXPECT_EQ(a.wait(), 0);
        EXPECT_EQ(b.wait(), 0);
    }
    Table t;
    ASSERT_TRUE(t.open(p, Share::Exclusive, Access::ReadOnly));
    EXPECT_FALSE(t.isDamaged()) << t.status().description;
    // 3 × 1500 = 4500 records, so no append overwrote another.
    EXPECT_EQ(t.recCount(), 3u * kEach);
    std::map<std::string, std::set<int>> seen;
    // Groups N values by the padded WHO text; each writer must show 1500 distinct numbers running
    // from 1 to 1500.
    for (t.goTop(); !t.eof(); t.skip()) seen[t.get("WHO")].insert(static_cast<int>(t.getNumber("N")));
    ASSERT_EQ(seen.size(), 3u);
    for (const auto& [who, ns] : seen) {
        EXPECT_EQ(ns.size(), static_cast<std::size_t>(kEach)) << who;
        EXPECT_EQ(*ns.begin(), 1);
        EXPECT_EQ(*ns.rbegin(), kEach);
    }
}

TEST(TableLocking, SharedOpensKeepEachOthersFieldChanges) {
    TempDir dir;
    const tarvo::paths::Path p = dir.file("MERGE.DBF");
    ASSERT_TRUE(Table::create(p, {{"NAME", 'C', 10, 0}, {"KOD", 'N', 5, 0}}));
    Table a, b;
    ASSERT_TRUE(a.open(p, Share::Shared));
    ASSERT_TRUE(b.open(p, Share::Shared));
    ASSERT_TRUE(a.append());
    // a commits the empty record so that b can go to it.
    ASSERT_TRUE(a.commit());
    ASSERT_TRUE(b.go(1));
    // a changes only NAME and b only KOD on the same record, and neither has committed yet.
    ASSERT_TRUE(a.put("NAME", "from a"));
    ASSERT_TRUE(b.putNumber("KOD", 77));
    ASSERT_TRUE(a.commit());
    // b commits last yet keeps a's NAME, and c sees both values, so the later commit did not
    // overwrite the field it left alone.
    ASSERT_TRUE(b.commit());
    EXPECT_EQ(b.get("NAME"), "from a    ");  // b now holds the merged record
    Table c;
    ASSERT_TRUE(c.open(p, Share::Shared, Access::ReadOnly));
    ASSERT_TRUE(c.go(1));
    EXPECT_EQ(c.get("NAME"), "from a    ");
    EXPECT_EQ(c.get("KOD"), "   77");
}

// Another program hung while holding the write lock must not freeze this
// one: every road that waits for the lock gives up after a bounded wait with
// a message. The clock is a fake one, so the wait costs no real time.
TEST(TableLocking, AWriteLockNeverReleasedEndsInAMessage) {
    TempDir dir;
    const tarvo::paths::Path p = dir.file("HUNG.DBF");
    ASSERT_TRUE(Table::create(p, {{"NAME", 'C', 10, 0}}));
    {
        // One committed record gives the record-write road something to go to.
        Table t;
        ASSERT_TRUE(t.open(p, Share::Exclusive));
        ASSERT_TRUE(t.append());
        ASSERT_TRUE(t.commit());
    }
    struct Road {
        const char* name;
        bool openFirst;  // the table is open before the lock is taken
        std::function<bool(Table&)> run;
    };
    // Three ways of needing the lock: a shared open, an append and a record write; openFirst opens
    // the table before the helper takes the lock.
    const std::vector<Road> roads = {
        {"shared open", false, [&](Table& t) { return t.open(p, Share::Shared); }},
        {"append", true, [](Table& t) { return t.append(); }},
        {"record write", true,
         [](Table& t) { return t.go(1) && t.put("NAME", "changed") && t.commit(); }},
    };
    const std::string helper = tarvo::test::siblingProgram("table_helper");
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        Table t;
        if (road.openFirst) {
            ASSERT_TRUE(t.open(p, Share::Shared));
        }
        // The "writelock" helper prints HELD once it holds the table's write lock and keeps it
        // until its input closes.
        tarvo::test::ChildProcess holder({helper, "writelock", p.native()});
        ASSERT_EQ(holder.readLine(), "HELD");
        // The fake clock is installed only around the run, so its time counts just this road's
        // wait.
        tarvo::clock::FakeClock fake;
        tarvo::clock::install(&fake);
        const bool done = road.run(t);
        tarvo::clock::install(nullptr);
        EXPECT_FALSE(done);
        EXPECT_EQ(t.status().caption, "Table in use");
        EXPECT_NE(t.status().description.find("HUNG.DBF is in use elsewhere"), std::string::npos)
            << t.status().description;
        // The wait slept at least once and gave up between kLockWaitMs and 100 ms past it on the
        // fake clock.
        EXPECT_GT(fake.sleeps(), 0);
        EXPECT_GE(fake.nowMs(), files::kLockWaitMs);
        EXPECT_LE(fake.nowMs(), files::kLockWaitMs + 100);
        holder.closeInput();
        EXPECT_EQ(holder.wait(), 0);
    }
    // Once the holder has gone, the table is whole and writable again.
    Table t;
    ASSERT_TRUE(t.open(p, Share::Shared));
    ASSERT_TRUE(t.go(1));
    ASSERT_TRUE(t.put("NAME", "later"));
    ASSERT_TRUE(t.commit());
    // The failed append left no record behind: there is still 1.
    EXPECT_EQ(t.recCount(), 1u);
}

TEST(Table, ForeignFieldTypesAreReadButNotWritten) {
    TempDir dir;
    const tarvo::paths::Path p = dir.file("MEMO.DBF");
    ASSERT_TRUE(Table::create(p, {{"NAME", 'C', 4, 0}, {"NOTES", 'C', 10, 0}}));
    {
        Table t;
        ASSERT_TRUE(t.open(p, Share::Exclusive));
        ASSERT_TRUE(t.append());
        // NOTES gets text shaped like a memo block number.
        ASSERT_TRUE(t.put("NOTES", "        12"));
    }
    std::string bytes = readBytes(p);
    // Byte 11 of the second descriptor is its type; changing it from C to M turns NOTES into a
    // memo field with no memo file.
    bytes[32 + 32 + 11] = 'M';  // a dBASE III memo field: a block number
    writeBytes(p, bytes);
    Table t;
    ASSERT_TRUE(t.open(p, Share::Exclusive));
    EXPECT_FALSE(t.isDamaged());
    EXPECT_EQ(t.field(2).type, 'M');
    EXPECT_EQ(t.get("NOTES"), "        12");
    // The M field can be read but not written; other fields stay writable, and the table is not
    // marked damaged.
    EXPECT_FALSE(t.put("NOTES", "x"));
    EXPECT_TRUE(t.put("NAME", "ok"));
}

TEST(Table, AppendingATableToItselfEnds) {
    TempDir dir;
    const tarvo::paths::Path p = dir.file("SELF.DBF");
    ASSERT_TRUE(Table::create(p, {{"KOD", 'N', 5, 0}}));
    Table t;
    ASSERT_TRUE(t.open(p, Share::Shared));
    for (int i = 1; i <= 3; ++i) {
        ASSERT_TRUE(t.append());
        ASSERT_TRUE(t.putNumber("KOD", i));
    }
    ASSERT_TRUE(t.commit());
    // Appending the table's own file by path while it is open shared copies the three records
    // present at the start and stops, giving 6.
    ASSERT_TRUE(t.appendFrom(p));
    EXPECT_EQ(t.recCount(), 6u);
}

TEST(Table, AMovedFromTableIsClosed) {
    TempDir dir;
    const tarvo::paths::Path p = dir.file("MOVE.DBF");
    ASSERT_TRUE(Table::create(p, {{"KOD", 'N', 5, 0}}));
    Table a;
    ASSERT_TRUE(a.open(p, Share::Exclusive));
    // Moving leaves the source closed, so navigation and appends on it fail.
    Table b(std::move(a));
    EXPECT_TRUE(b.isOpen());
    EXPECT_FALSE(a.isOpen());
    EXPECT_FALSE(a.goTop());
    EXPECT_FALSE(a.append());
    Table c;
    // Move assignment leaves its source closed too.
    c = std::move(b);
    EXPECT_TRUE(c.isOpen());
    EXPECT_FALSE(b.isOpen());
}

TEST(Table, CharacterFieldsOfEveryWidthRoundTrip) {
    TempDir dir;
    // Widths at 1, on both sides of 255/256, at 511 and 1020, and at 65534.
    for (int width : {1, 254, 255, 256, 511, 1020, 65534}) {
        SCOPED_TRACE(width);
        const tarvo::paths::Path p = dir.file("W.DBF");
        ASSERT_TRUE(Table::create(p, {{"TEXT", 'C', width, 0}}));
        std::string value;
        // Bytes step by 7 modulo 223 from 0x20 up to at most 0xFE (i = 0 gives 0x20, i = 1 gives
        // 0x27), so none is below 0x20, and a cut or padding would show.
        for (int i = 0; i < width; ++i) value.push_back(static_cast<char>(0x20 + (i * 7) % 0xDF));
        {
            Table t;
            ASSERT_TRUE(t.open(p, Share::Exclusive));
            ASSERT_TRUE(t.append());
            ASSERT_TRUE(t.put("TEXT", value));
            ASSERT_TRUE(t.append());
            // The second record is shorter and must come back padded to the full width.
            ASSERT_TRUE(t.put("TEXT", "short"));
        }
        Table t;
        ASSERT_TRUE(t.open(p, Share::Shared, Access::ReadOnly));
        EXPECT_FALSE(t.isDamaged());
        EXPECT_EQ(t.field(1).length, width);
        t.goTop();
        EXPECT_EQ(t.get(1), value);
        t.skip();
        std::string shortValue = "short";
        shortValue.resize(static_cast<std::size_t>(width), ' ');
        EXPECT_EQ(t.get(1), shortValue);
        int code = 0;
        // With raw=True, dbfread returns each field's bytes unstripped, so both records must show
        // the full width, and the header length must read the same.
        const std::string out = tarvo::test::runCapture(
            {TARVO_PYTHON, "-c",
             "import dbfread\nt = dbfread.DBF('" + p.native() + "', raw=True)\nprint(t.fields[0].length, [len(r['TEXT']) for r in t])"},
            &code);
        EXPECT_EQ(code, 0);
        EXPECT_EQ(out, std::to_string(width) + " [" + std::to_string(width) + ", " + std::to_string(width) + "]\n");
    }
}

TEST(Table, NarrowCharacterFieldWithADecimalsByteIsReadByItsWidth) {
    TempDir dir;
    const tarvo::paths::Path p = dir.file("DEC.DBF");
    ASSERT_TRUE(Table::create(p, {{"NAME", 'C', 10, 0}, {"KOD", 'N', 3, 0}}));
    {
        Table t;
        ASSERT_TRUE(t.open(p, Share::Exclusive));
        ASSERT_TRUE(t.append());
        t.put("NAME", "abc");
        t.putNumber("KOD", 5);
    }
    std::string bytes = readBytes(p);
    // Byte 17 of the first descriptor is NAME's decimals byte; the checks show it is not folded
    // into NAME's width of 10.
    bytes[32 + 17] = 2;  // some writers leave the decimals of a C field set
    writeBytes(p, bytes);
    Table t;
    ASSERT_TRUE(t.open(p, Share::Shared, Access::ReadOnly)) << t.status().description;
    EXPECT_FALSE(t.isDamaged());
    EXPECT_EQ(t.field(1).length, 10);
    t.goTop();
    EXPECT_EQ(t.get("NAME"), "abc       ");
    // KOD is still read at its own place, so the record layout is unchanged.
    EXPECT_EQ(t.get("KOD"), "  5");
}

TEST(Table, FieldsNamedByNumbersAreFoundByName) {
    TempDir dir;
    const tarvo::paths::Path p = dir.file("KRVHTBMSPEC.DBF");
    std::vector<FieldDef> fields = {{"KOD", 'N', 3, 0}, {"BMNAME", 'C', 30, 0}, {"ABRRE", 'C', 15, 0}};
    // Fifty logical fields named "1" to "50" follow three others, so field n sits at position n +
    // 3: "7" at 10, "50" at 53.
    for (int i = 1; i <= 50; ++i) fields.push_back({std::to_string(i), 'L', 1, 0});
    ASSERT_TRUE(Table::create(p, fields));
    {
        Table t;
        ASSERT_TRUE(t.open(p, Share::Exclusive));
        ASSERT_TRUE(t.append());
        EXPECT_EQ(t.fieldPos("7"), 10);
        EXPECT_EQ(t.fieldPos("50"), 53);
        EXPECT_EQ(t.fieldPos("51"), 0);
        ASSERT_TRUE(t.putLogical("7", true));
        ASSERT_TRUE(t.putLogical("50", false));
    }
    Table t;
    ASSERT_TRUE(t.open(p, Share::Shared, Access::ReadOnly));
    ASSERT_EQ(t.fieldCount(), 53);
    t.goTop();
    EXPECT_TRUE(t.getLogical("7"));
    EXPECT_FALSE(t.getLogical("50"));
    // A logical never written reads as a blank, which dbfread reports as None.
    EXPECT_EQ(t.get("8"), " ");
    int code = 0;
    const std::string out = tarvo::test::runCapture(
        {TARVO_PYTHON, "-c",
         "import dbfread\nt = dbfread.DBF('" + p.native() + "')\nr = list(t)[0]\nprint(t.field_names[3], t.field_names[52], r['7'], r['50'], r['8'])"},
        &code);
    EXPECT_EQ(code, 0);
    // dbfread sees the same numeric names at the same places and the same values.
    EXPECT_EQ(out, "1 50 True False None\n");
}
