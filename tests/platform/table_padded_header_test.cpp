// Tables written by other dBASE tools that keep a byte after the header's
// terminator (header length 32 x fields + 34).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/dbf/cdx.h"
#include "platform/dbf/table.h"
#include "support/child_process.h"
#include "support/temp_folders.h"

using tarvo::dbf::CdxFile;
using tarvo::dbf::IndexTagDef;
using tarvo::dbf::KeyType;
using tarvo::dbf::Share;
using tarvo::dbf::Table;
using tarvo::test::readFile;
using tarvo::test::writeFile;

namespace {

// Reads a 16-bit little-endian value at a byte offset; at() throws if the offset runs past the end
// of the string.
std::uint32_t le16(const std::string& b, std::size_t at) {
    return static_cast<std::uint8_t>(b.at(at)) | (static_cast<std::uint8_t>(b.at(at + 1)) << 8);
}
// Joins two 16-bit halves, with the lower address as the low half.
std::uint32_t le32(const std::string& b, std::size_t at) { return le16(b, at) | (le16(b, at + 2) << 16); }

// Writes the low byte first; the string must already reach at + 1.
void put16(std::string& b, std::size_t at, std::uint32_t v) {
    b[at] = static_cast<char>(v & 0xFF);
    b[at + 1] = static_cast<char>((v >> 8) & 0xFF);
}

void put32(std::string& b, std::size_t at, std::uint32_t v) {
    for (std::size_t i = 0; i < 4; ++i) b[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

// 32-byte file header, 2 field descriptors of 32 bytes, the 0x0D terminator and one padding byte:
// 32 + 64 + 1 + 1 = 98, one byte more than the header of a table with the same fields made by
// Table::create.
constexpr std::size_t kPaddedHeader = 32 * 2 + 34;  // 98
// A deletion flag, then NAME (10) and KOD (5): 16 bytes per record.
constexpr std::size_t kRecord = 1 + 10 + 5;

// NAME C(10), KOD N(5); the header ends 0x0D 0x00 as the other tools write it.
std::string paddedTable(const std::vector<std::pair<std::string, int>>& rows) {
    std::string b(kPaddedHeader, '\0');
    // A version byte of 0x03 marks a dBASE table without memo; bytes 1 to 3 hold the last-update
    // date.
    b[0] = 0x03;
    b[1] = 124;
    b[2] = 5;
    b[3] = 17;
    // Record count at offset 4, header length at 8 and record length at 10, all little-endian.
    put32(b, 4, static_cast<std::uint32_t>(rows.size()));
    put16(b, 8, kPaddedHeader);
    put16(b, 10, kRecord);
    // Each descriptor has its name at the start, the type at +11 and the length at +16; the
    // descriptors begin at 32 and 64.
    b.replace(32, 4, "NAME");
    b[32 + 11] = 'C';
    b[32 + 16] = 10;
    b.replace(64, 3, "KOD");
    b[64 + 11] = 'N';
    b[64 + 16] = 5;
    // The terminator sits where a third descriptor would begin; the 0x00 after it is the padding
    // byte that the header length counts.
    b[96] = 0x0D;
    b[97] = 0x00;
    for (const auto& [name, kod] : rows) {
        // A space flags a live record; NAME is padded on the right to 10 and KOD right-aligned in
        // 5, so {"OAT", 3} becomes " OAT" plus 7 spaces plus 4 spaces and "3".
        std::string rec = " " + name;
        rec.resize(11, ' ');
        const std::string k = std::to_string(kod);
        rec += std::string(5 - k.size(), ' ') + k;
        b += rec;
    }
    // The 0x1A end-of-file mark after the last record.
    b.push_back('\x1A');
    return b;
}

// The NAME tag of a table, written as another tool would, without the table.
void writeNameIndex(const tarvo::paths::Path& path, const std::vector<std::pair<std::string, int>>& rows) {
    CdxFile f;
    IndexTagDef def;
    def.name = "NAME";
    def.expression = "NAME";
    def.type = KeyType::Character;
    def.keyLength = 10;
    auto& tag = f.addTag(def);
    // Record numbers follow row order from 1, matching the records of paddedTable for the same
    // rows.
    for (std::size_t i = 0; i < rows.size(); ++i) tag.insert(rows[i].first, static_cast<std::uint32_t>(i + 1));
    std::string error;
    ASSERT_TRUE(f.write(path, &error)) << error;
}

std::vector<std::string> namesInOrder(Table& t) {
    std::vector<std::string> out;
    // The cap at the record count ends the loop even if the order never reaches EOF.
    for (t.goTop(); !t.eof() && out.size() <= t.recCount(); t.skip()) out.push_back(t.get("NAME"));
    return out;
}

// Record order OAT, BARLEY, MAIZE differs from NAME order, so an index walk and a record walk can
// be told apart.
const std::vector<std::pair<std::string, int>> kRows = {{"OAT", 3}, {"BARLEY", 1}, {"MAIZE", 2}};

}  // namespace

TEST(TablePaddedHeader, OpensSoundAndKeepsItsHeaderThroughEveryWrite) {
    tarvo::test::TempFolders dir;
    const tarvo::paths::Path p = dir.path("FOREIGN.DBF");
    const tarvo::paths::Path cdx = dir.path("FOREIGN.CDX");
    const std::string original = paddedTable(kRows);
    ASSERT_TRUE(writeFile(p, original));
    writeNameIndex(cdx, kRows);

    {
        Table t;
        ASSERT_TRUE(t.open(p, Share::Exclusive));
        EXPECT_FALSE(t.isDamaged()) << t.status().description;
        EXPECT_FALSE(t.isReadOnly());
        EXPECT_TRUE(t.status().ok()) << t.status().description;
        ASSERT_EQ(t.fieldCount(), 2);
        EXPECT_EQ(t.field(2).name, "KOD");
        EXPECT_EQ(t.recCount(), 3u);
        ASSERT_TRUE(t.go(2));
        EXPECT_EQ(t.get("NAME"), "BARLEY    ");
        EXPECT_EQ(t.getNumber("KOD"), 1);

        ASSERT_TRUE(t.setIndex(cdx)) << t.status().description;
        EXPECT_EQ(namesInOrder(t), (std::vector<std::string>{"BARLEY    ", "MAIZE     ", "OAT       "}));
        // Append, edit, delete and pack through the index.
        ASSERT_TRUE(t.append());
        ASSERT_TRUE(t.put("NAME", "WHEAT"));
        ASSERT_TRUE(t.putNumber("KOD", 4));
        ASSERT_TRUE(t.seek("MAIZE"));
        ASSERT_TRUE(t.put("NAME", "CORN"));
        ASSERT_TRUE(t.seek("OAT"));
        ASSERT_TRUE(t.deleteRecord());
        // WHEAT is record 4, MAIZE became CORN and OAT (record 1) is deleted, so after the pack
        // the records are BARLEY 1, CORN 2 and WHEAT 3.
        ASSERT_TRUE(t.pack()) << t.status().description;
        EXPECT_EQ(namesInOrder(t), (std::vector<std::string>{"BARLEY    ", "CORN      ", "WHEAT     "}));
    }
    const std::string after = readFile(p);
    // The pack rewrote the file but kept the header length of 98, not the 97 this program writes.
    EXPECT_EQ(le16(after, 8), kPaddedHeader);
    EXPECT_EQ(le32(after, 4), 3u);
    // Descriptors, terminator and the padding byte are as the tool wrote them.
    EXPECT_EQ(after.substr(32, kPaddedHeader - 32), original.substr(32, kPaddedHeader - 32));
    EXPECT_EQ(after.substr(kPaddedHeader, kRecord), std::string(" BARLEY        1"));
    // 98 + 3 × 16 + 1 = 147 bytes: three records and the end mark.
    EXPECT_EQ(after.size(), kPaddedHeader + 3 * kRecord + 1);

    // A reader of its own finds the records at the stated header length.
    int code = 0;
    // dbfread, run through the interpreter in TARVO_PYTHON, reads the file on its own, so the
    // records must sit where the stated header length puts them.
    const std::string out = tarvo::test::runCapture(
        {TARVO_PYTHON, "-c",
         "import dbfread\n"
         "for r in dbfread.DBF('" + p.native() + "'): print(r['NAME'], r['KOD'])\n"},
        &code);
    ASSERT_EQ(code, 0) << out;
    EXPECT_EQ(out, "BARLEY 1\nCORN 2\nWHEAT 4\n");

    // Opened again with its index, the keys follow the edits.
    {
        Table t;
        ASSERT_TRUE(t.open(p, Share::Shared));
        EXPECT_FALSE(t.isDamaged());
        ASSERT_TRUE(t.setIndex(cdx)) << t.status().description;
        EXPECT_EQ(namesInOrder(t), (std::vector<std::string>{"BARLEY    ", "CORN      ", "WHEAT     "}));
        ASSERT_TRUE(t.seek("WHEAT"));
        EXPECT_EQ(t.recNo(), 3u);
        ASSERT_TRUE(t.zap()) << t.status().description;
    }
    const std::string zapped = readFile(p);
    // After zap only the header and the end mark remain: 98 + 1 = 99 bytes.
    EXPECT_EQ(zapped.size(), kPaddedHeader + 1);
    EXPECT_EQ(zapped.substr(32, kPaddedHeader - 32), original.substr(32, kPaddedHeader - 32));
}

TEST(TablePaddedHeader, AHeaderWithoutAnyTerminatorIsStillDamaged) {
    tarvo::test::TempFolders dir;
    const tarvo::paths::Path p = dir.path("NOEND.DBF");
    struct Case {
        const char* what;
        std::size_t at;
        char byte;
    };
    const Case cases[] = {
        {"terminator blanked", 96, '\0'},
        {"terminator overwritten", 96, 'X'},
        // A 0x0D in the padding, not where a descriptor would begin.
        {"terminator moved into the padding", 97, '\x0D'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string bytes = paddedTable(kRows);
        // Byte 96 is cleared before each case writes its own byte, so no case leaves 0x0D at
        // offset 96.
        bytes[96] = '\0';
        bytes[c.at] = c.byte;
        ASSERT_TRUE(writeFile(p, bytes));
        Table t;
        ASSERT_TRUE(t.open(p, Share::Exclusive));
        // Without a terminator the table opens damaged and read-only; the append is refused and
        // the file stays byte for byte as written.
        EXPECT_TRUE(t.isDamaged());
        EXPECT_TRUE(t.isReadOnly());
        EXPECT_NE(t.status().description.find("terminator"), std::string::npos) << t.status().description;
        EXPECT_FALSE(t.append());
        t.close();
        EXPECT_EQ(readFile(p), bytes);
    }
}
