// Damaged tables with their compound index, and damaged indexes with sound
// tables: navigation always ends, and nothing is written.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/dbf/cdx.h"
#include "platform/dbf/table.h"
#include "support/temp_folders.h"

using tarvo::dbf::Access;
using tarvo::dbf::CdxFile;
using tarvo::dbf::IndexEntry;
using tarvo::dbf::IndexTagDef;
using tarvo::dbf::Share;
using tarvo::dbf::Table;
using tarvo::test::readFile;
using tarvo::test::writeFile;

namespace {

constexpr std::uint32_t kRecords = 6;
constexpr std::size_t kHeader = 32 + 2 * 32 + 1;
constexpr std::size_t kRecord = 1 + 10 + 5;

std::uint32_t le16(const std::string& b, std::size_t at) {
    return static_cast<std::uint8_t>(b.at(at)) | (static_cast<std::uint8_t>(b.at(at + 1)) << 8);
}
std::uint32_t le32(const std::string& b, std::size_t at) { return le16(b, at) | (le16(b, at + 2) << 16); }
void put16(std::string& b, std::size_t at, std::uint32_t v) {
    b[at] = static_cast<char>(v & 0xFF);
    b[at + 1] = static_cast<char>((v >> 8) & 0xFF);
}
void put32(std::string& b, std::size_t at, std::uint32_t v) {
    for (std::size_t i = 0; i < 4; ++i) b[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}
void putBe32(std::string& b, std::size_t at, std::uint32_t v) {
    for (std::size_t i = 0; i < 4; ++i) b[at + i] = static_cast<char>((v >> (24 - 8 * i)) & 0xFF);
}

// A sound table of kRecords users whose NAME order differs from record
// order, with a unique index (as the users table has) and a plain one.
void makeIndexedTable(const tarvo::paths::Path& dbf, const tarvo::paths::Path& cdx) {
    ASSERT_TRUE(Table::create(dbf, {{"NAME", 'C', 10, 0}, {"KOD", 'N', 5, 0}}));
    Table t;
    ASSERT_TRUE(t.open(dbf, Share::Exclusive));
    const char* names[] = {"FIG", "BEAN", "EGG", "ALE", "DATE", "CORN"};
    for (std::uint32_t i = 0; i < kRecords; ++i) {
        ASSERT_TRUE(t.append());
        ASSERT_TRUE(t.put("NAME", names[i]));
        ASSERT_TRUE(t.putNumber("KOD", i + 1));
    }
    ASSERT_TRUE(t.createIndex(cdx, "KOD", "KOD"));
    ASSERT_TRUE(t.createIndex(cdx, "NAME", "NAME", true));
    t.close();
    // Another tool's tag with a FOR clause, which this program cannot build
    // again: its entries stay as the file has them (NAME order, every record).
    std::string error;
    auto file = CdxFile::read(cdx, &error);
    ASSERT_TRUE(file) << error;
    IndexTagDef def = file->find("NAME")->def();
    def.name = "POS";
    def.unique = false;
    def.filter = "KOD>0";
    const std::vector<IndexEntry> entries = file->find("NAME")->entries();
    file->addTag(def).assign(entries);
    ASSERT_TRUE(file->write(cdx, &error)) << error;
}

std::string withHeaderLength(std::string b, std::uint32_t length) {
    put16(b, 8, length);
    return b;
}

std::string withCount(std::string b, std::uint32_t n) {
    put32(b, 4, n);
    return b;
}

// Moves in every direction and order, each bounded by what the table can
// hold: a walk that does not end within that is a loop.
void expectEveryWalkEnds(Table& t, bool indexed) {
    const std::uint32_t limit = t.recCount() + 2;
    for (const std::string& order : indexed ? std::vector<std::string>{"NAME", "KOD", "POS", ""}
                                           : std::vector<std::string>{""}) {
        SCOPED_TRACE("order '" + order + "'");
        if (indexed) {
            ASSERT_TRUE(t.setOrder(order)) << t.status().description;
        }
        std::uint32_t steps = 0;
        std::vector<std::uint32_t> seen;
        for (t.goTop(); !t.eof() && steps <= limit; t.skip(1), ++steps) seen.push_back(t.recNo());
        EXPECT_TRUE(t.eof()) << "forward walk did not end";
        EXPECT_LE(steps, t.recCount());
        // Every record met once: no record comes back.
        std::vector<std::uint32_t> sorted = seen;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end());

        steps = 0;
        for (t.goBottom(); !t.bof() && !t.eof() && steps <= limit; t.skip(-1), ++steps) {
        }
        EXPECT_TRUE(t.bof() || t.eof()) << "backward walk did not end";
        EXPECT_LE(steps, t.recCount());

        // From the end mark backwards too.
        t.goBottom();
        t.skip(1);
        EXPECT_TRUE(t.eof());
        t.skip(-1);
        if (t.recCount() > 0) {
            EXPECT_FALSE(t.eof());
        }
    }
    if (indexed) {
        // A tag built again finds every key the table reads as; a key it
        // never had is not found.
        ASSERT_TRUE(t.setOrder("NAME"));
        std::vector<std::string> keys;
        for (t.goTop(); !t.eof() && keys.size() <= limit; t.skip()) keys.push_back(t.get("NAME"));
        for (const std::string& key : keys) {
            EXPECT_TRUE(t.seek(key, true)) << key;
            EXPECT_EQ(t.get("NAME"), key);
        }
        EXPECT_FALSE(t.seek("ZZZ"));
        EXPECT_TRUE(t.eof());
        // The tag kept as the file has it answers too: on a record, or at EOF.
        ASSERT_TRUE(t.setOrder("POS"));
        for (const char* key : {"ALE", "FIG", "CORN", "ZZZ"}) {
            const bool found = t.seek(key);
            EXPECT_NE(found, t.eof()) << key;
        }
    }
}

}  // namespace

TEST(TableDamagedIndex, NavigationEndsAndNothingIsWritten) {
    tarvo::test::TempFolders dir;
    const tarvo::paths::Path dbf = dir.path("USERS.DBF");
    const tarvo::paths::Path cdx = dir.path("USERS.CDX");
    makeIndexedTable(dbf, cdx);
    const std::string good = readFile(dbf);
    const std::string goodIndex = readFile(cdx);
    ASSERT_EQ(good.size(), kHeader + kRecords * kRecord + 1);

    struct Case {
        const char* what;
        std::string bytes;
    };
    const std::vector<Case> cases = {
        {"truncated in the fourth record", good.substr(0, kHeader + 3 * kRecord + 7)},
        {"truncated at a record boundary", good.substr(0, kHeader + 4 * kRecord)},
        {"header length one more", withHeaderLength(good, kHeader + 1)},
        {"header length half a record more", withHeaderLength(good, kHeader + 8)},
        {"header length a descriptor more", withHeaderLength(good, kHeader + 32)},
        {"record count raised", withCount(good, kRecords + 40)},
        {"record count lowered", withCount(good, kRecords - 3)},
        {"record count zero", withCount(good, 0)},
    };
    for (const Case& c : cases) {
        for (const bool indexed : {true, false}) {
            for (const Share share : {Share::Exclusive, Share::Shared}) {
                SCOPED_TRACE(std::string(c.what) + (indexed ? ", indexed" : ", record order") +
                             (share == Share::Shared ? ", shared" : ", exclusive"));
                ASSERT_TRUE(writeFile(dbf, c.bytes));
                ASSERT_TRUE(writeFile(cdx, goodIndex));
                {
                    Table t;
                    ASSERT_TRUE(t.open(dbf, share));
                    ASSERT_TRUE(t.isDamaged());
                    if (indexed) {
                        ASSERT_TRUE(t.setIndex(cdx)) << t.status().description;
                        EXPECT_EQ(t.order(), "KOD");
                    }
                    expectEveryWalkEnds(t, indexed);
                    EXPECT_TRUE(t.commit());
                }
                EXPECT_EQ(readFile(dbf), c.bytes);
                EXPECT_EQ(readFile(cdx), goodIndex);
            }
        }
    }
}

// The index of a sound table: entries for records the table does not have
// (another program's index of a longer table) are passed over when the
// table is read-only, and never written.
TEST(TableDamagedIndex, EntriesBeyondTheTableArePassedOverReadOnly) {
    tarvo::test::TempFolders dir;
    const tarvo::paths::Path dbf = dir.path("USERS.DBF");
    const tarvo::paths::Path cdx = dir.path("USERS.CDX");
    makeIndexedTable(dbf, cdx);
    const std::string goodIndex = readFile(cdx);
    // The table loses its last three records, properly: a sound, shorter table.
    {
        std::string b = readFile(dbf);
        b = withCount(b.substr(0, kHeader + 3 * kRecord), 3) + "\x1A";
        ASSERT_TRUE(writeFile(dbf, b));
    }
    const std::string shorter = readFile(dbf);
    Table t;
    ASSERT_TRUE(t.open(dbf, Share::Shared, Access::ReadOnly));
    ASSERT_FALSE(t.isDamaged());
    ASSERT_TRUE(t.setIndex(cdx)) << t.status().description;
    expectEveryWalkEnds(t, true);
    // The tag with a FOR clause keeps its entries for records 4 to 6.
    ASSERT_TRUE(t.setOrder("POS"));
    std::vector<std::string> names;
    for (t.goTop(); !t.eof() && names.size() < 10; t.skip()) names.push_back(t.get("NAME"));
    EXPECT_EQ(names, (std::vector<std::string>{"BEAN      ", "EGG       ", "FIG       "}));
    names.clear();
    for (t.goBottom(); !t.bof() && !t.eof() && names.size() < 10; t.skip(-1)) names.push_back(t.get("NAME"));
    EXPECT_EQ(names, (std::vector<std::string>{"FIG       ", "EGG       ", "BEAN      "}));
    EXPECT_FALSE(t.seek("ALE"));  // its record is gone
    EXPECT_TRUE(t.eof());
    EXPECT_TRUE(t.seek("EGG"));
    EXPECT_EQ(t.recNo(), 3u);
    t.close();
    EXPECT_EQ(readFile(dbf), shorter);
    EXPECT_EQ(readFile(cdx), goodIndex);
}

// Damaged indexes of a sound table: refused with a status; the table stays
// usable in record order.
TEST(TableDamagedIndex, ADamagedIndexIsRefusedAndTheTableStaysReadable) {
    tarvo::test::TempFolders dir;
    const tarvo::paths::Path dbf = dir.path("FEED.DBF");
    const tarvo::paths::Path cdx = dir.path("FEED.CDX");
    // Enough keys for several leaves, so that leaves have siblings.
    ASSERT_TRUE(Table::create(dbf, {{"NAME", 'C', 100, 0}, {"KOD", 'N', 5, 0}}));
    {
        Table t;
        ASSERT_TRUE(t.open(dbf, Share::Exclusive));
        for (int i = 0; i < 40; ++i) {
            ASSERT_TRUE(t.append());
            // Keys that share little, so that they fill several leaves.
            std::string name(1, static_cast<char>('A' + (i * 7) % 26));
            for (int k = 0; k < 99; ++k) name.push_back(static_cast<char>('a' + (i * 11 + k * 5) % 26));
            ASSERT_TRUE(t.put("NAME", name));
            ASSERT_TRUE(t.putNumber("KOD", i));
        }
        ASSERT_TRUE(t.createIndex(cdx, "NAME", "NAME"));
    }
    const std::string table = readFile(dbf);
    const std::string good = readFile(cdx);
    // The tag's header is the first page after the directory header; its root
    // is an interior node over the leaves.
    const std::uint32_t tagHeader = 1024;
    const std::uint32_t root = le32(good, tagHeader);
    ASSERT_EQ(le16(good, root) & 2u, 0u) << "the fixture needs an interior root";
    const std::uint32_t firstLeaf = 1024 + 1024;
    ASSERT_EQ(le16(good, firstLeaf), 2u);
    const std::uint32_t secondLeaf = le32(good, firstLeaf + 8);
    ASSERT_EQ(secondLeaf, firstLeaf + 512);

    struct Case {
        const char* what;
        std::string bytes;
    };
    std::vector<Case> cases;
    {
        std::string b = good;
        put32(b, secondLeaf + 8, firstLeaf);  // right sibling of the second leaf: back to the first
        cases.push_back({"leaf siblings form a cycle", b});
    }
    {
        std::string b = good;
        put32(b, firstLeaf + 8, firstLeaf);  // its own right sibling
        cases.push_back({"a leaf is its own sibling", b});
    }
    {
        std::string b = good;
        put32(b, firstLeaf + 8, static_cast<std::uint32_t>(good.size()) + 512);
        cases.push_back({"a sibling outside the file", b});
    }
    {
        std::string b = good;
        put32(b, tagHeader, static_cast<std::uint32_t>(good.size()) + 4096);
        cases.push_back({"root outside the file", b});
    }
    {
        std::string b = good;
        putBe32(b, root + 12 + 100 + 4, static_cast<std::uint32_t>(good.size()) * 2);
        cases.push_back({"child outside the file", b});
    }
    {
        std::string b = good;
        put16(b, firstLeaf + 2, 400);
        cases.push_back({"more keys than a page holds", b});
    }
    for (const Case& c : cases) {
        for (const Share share : {Share::Exclusive, Share::Shared}) {
            SCOPED_TRACE(c.what);
            ASSERT_TRUE(writeFile(cdx, c.bytes));
            {
                Table t;
                ASSERT_TRUE(t.open(dbf, share));
                EXPECT_FALSE(t.setIndex(cdx));
                EXPECT_EQ(t.status().caption, "Index error");
                EXPECT_NE(t.status().description.find("FEED.CDX"), std::string::npos) << t.status().description;
                EXPECT_EQ(t.order(), "");
                std::uint32_t seen = 0;
                for (t.goTop(); !t.eof() && seen <= 41; t.skip()) ++seen;
                EXPECT_EQ(seen, 40u);
                ASSERT_TRUE(t.go(7));
                EXPECT_EQ(t.getNumber("KOD"), 6);
                EXPECT_TRUE(t.put("KOD", "99"));
            }
            EXPECT_EQ(readFile(cdx), c.bytes);
            ASSERT_TRUE(writeFile(dbf, table));
        }
    }
}
