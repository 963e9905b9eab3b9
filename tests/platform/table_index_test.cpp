/*
 * Exercises the compound index behind Table: creating tags, seeking exact keys and prefixes,
 * walking in tag order, and keeping tags in step with appends, edits, deletes, packs and other
 * processes. Each test builds a table in its own temporary folder through makeTable, which leaves
 * the table open exclusively and committed. The test then creates or attaches a .CDX and checks
 * the record order with walk and walkBack, which collect record numbers from the top to EOF and
 * from the bottom to BOF. Some tests read the written index back through CdxFile to count its
 * entries. Two run a helper program to check that another process reads or extends the same files.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/dbf/cdx.h"
#include "platform/dbf/table.h"
#include "support/child_process.h"
#include "support/temp_folders.h"

namespace fs = std::filesystem;
using tarvo::dbf::Access;
using tarvo::dbf::FieldDef;
using tarvo::dbf::Share;
using tarvo::dbf::Table;

namespace {

// A folder made under the system temp directory whose name starts with tarvo::test::kTurkishName
// and ends in a unique suffix; it is removed with everything in it when the object goes out of
// scope.
class TempDir {
public:
    TempDir() {
        std::string tmpl = (fs::temp_directory_path() / (std::string(tarvo::test::kTurkishName) + " index XXXXXX")).string();
        // mkdtemp replaces the trailing XXXXXX in place, which is why the template is a mutable
        // std::string passed through data().
        path_ = tarvo::paths::Path(::mkdtemp(tmpl.data()));
    }
    ~TempDir() {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        fs::remove_all(path_.fs(), ec);
    }
    tarvo::paths::Path file(const std::string& name) const { return path_ / name; }

private:
    tarvo::paths::Path path_;
};

// A table of (CODE, NAME, KOD) rows, opened exclusively.
void makeTable(Table& t, const tarvo::paths::Path& path,
               const std::vector<std::tuple<std::string, std::string, int>>& rows) {
    // Layout used by every test here: CODE C(8), NAME C(12), KOD N(5), so keys of the CODE tag are
    // 8 characters, padded with spaces.
    ASSERT_TRUE(Table::create(path, {{"CODE", 'C', 8, 0}, {"NAME", 'C', 12, 0}, {"KOD", 'N', 5, 0}}));
    ASSERT_TRUE(t.open(path, Share::Exclusive));
    for (const auto& [code, name, kod] : rows) {
        ASSERT_TRUE(t.append());
        ASSERT_TRUE(t.put("CODE", code));
        ASSERT_TRUE(t.put("NAME", name));
        ASSERT_TRUE(t.putNumber("KOD", kod));
    }
    ASSERT_TRUE(t.commit());
}

std::vector<std::uint32_t> walk(Table& t) {
    std::vector<std::uint32_t> out;
    // No step bound: every table walked with this helper is sound, so the walk ends at EOF.
    for (t.goTop(); !t.eof(); t.skip()) out.push_back(t.recNo());
    return out;
}

std::vector<std::uint32_t> walkBack(Table& t) {
    std::vector<std::uint32_t> out;
    // Stops at EOF as well as BOF, because goBottom on an empty order lands at EOF rather than on
    // a record.
    for (t.goBottom(); !t.bof() && !t.eof(); t.skip(-1)) out.push_back(t.recNo());
    return out;
}

}  // namespace

TEST(TableIndex, UniqueTagKeepsTheFirstRecordOfAKey) {
    TempDir dir;
    Table t;
    makeTable(t, dir.file("U.DBF"), {{"B", "", 1}, {"A", "", 2}, {"B", "", 3}, {"C", "", 4}, {"A", "", 5}});
    ASSERT_TRUE(t.createIndex(dir.file("U.CDX"), "CODE", "CODE", true)) << t.status().description;
    EXPECT_EQ(t.order(), "CODE");
    // CODE reads B, A, B, C, A; the unique tag keeps the first record of each key, so A is record
    // 2, B record 1 and C record 4, while records 3 and 5 have no entry.
    EXPECT_EQ(walk(t), (std::vector<std::uint32_t>{2, 1, 4}));
    EXPECT_EQ(walkBack(t), (std::vector<std::uint32_t>{4, 1, 2}));
    // The holder of B moves away: the next record of B takes the key.
    ASSERT_TRUE(t.go(1));
    ASSERT_TRUE(t.put("CODE", "Z"));
    // Record 1 now reads Z and sorts last, and B passes to record 3, the next record with that
    // key; record 5 still duplicates A and stays out.
    EXPECT_EQ(walk(t), (std::vector<std::uint32_t>{2, 3, 4, 1}));
    // A new record of an existing key gets no entry.
    ASSERT_TRUE(t.append());
    ASSERT_TRUE(t.put("CODE", "C"));
    // Record 6 duplicates C, which record 4 already holds, so the walk is unchanged.
    EXPECT_EQ(walk(t), (std::vector<std::uint32_t>{2, 3, 4, 1}));
    ASSERT_TRUE(t.commit());
    auto cdx = tarvo::dbf::CdxFile::read(dir.file("U.CDX"), nullptr);
    ASSERT_TRUE(cdx);
    // The tag was created as CODE; finding it as "code" shows that tag lookup ignores case.
    ASSERT_NE(cdx->find("code"), nullptr);
    EXPECT_TRUE(cdx->find("code")->def().unique);
    // Four entries on disk, one each for A, B, C and Z.
    EXPECT_EQ(cdx->find("code")->entries().size(), 4u);
}

TEST(TableIndex, SeeksExactAndByPrefix) {
    TempDir dir;
    Table t;
    makeTable(t, dir.file("S.DBF"),
              {{"ANTALYA", "", 1}, {"ANKARA", "", 2}, {"ADANA", "", 3}, {"IZMIR", "", 4}, {"AN", "", 5}});
    ASSERT_TRUE(t.createIndex(dir.file("S.CDX"), "CODE", "CODE"));
    struct Case {
        std::string key;
        bool exact;
        bool hit;
        std::uint32_t recno;
    };
    // Key order is ADANA (3), AN (5), ANKARA (2), ANTALYA (1), IZMIR (4). A prefix seek lands on
    // the first key that starts with the text, so "AN" gives 5 and "" gives 3. An exact seek
    // compares against the space-padded key, so "ANTALY" misses and "ADANA   " hits. Text longer
    // than 8 is cut first, so "IZMIRXXXX" becomes "IZMIRXXX" and misses.
    const std::vector<Case> cases = {
        {"AN", false, true, 5},       {"ANK", false, true, 2},     {"ANTALYA", true, true, 1},
        {"ANTALY", true, false, 0},   {"AN", true, true, 5},       {"B", false, false, 0},
        {"ZZ", false, false, 0},      {"ADANA   ", true, true, 3}, {"ANTALYA XY", false, true, 1},  // cut to the key length
        {"IZMIRXXXX", true, false, 0}, {"", false, true, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key + (c.exact ? " exact" : " prefix"));
        EXPECT_EQ(t.seek(c.key, c.exact), c.hit);
        EXPECT_EQ(t.found(), c.hit);
        if (c.hit) {
            EXPECT_EQ(t.recNo(), c.recno);
        } else {
            // A miss leaves the table at EOF, not on the nearest key.
            EXPECT_TRUE(t.eof());
        }
    }
    // After a prefix seek the walk goes on in key order.
    ASSERT_TRUE(t.seek("AN"));
    // Key order after AN (5) is ANKARA (2), then ANTALYA (1).
    ASSERT_TRUE(t.skip());
    EXPECT_EQ(t.recNo(), 2u);
    ASSERT_TRUE(t.skip());
    EXPECT_EQ(t.recNo(), 1u);
}

TEST(TableIndex, KeyExpressionsOfFunctionsFieldsAndNumbers) {
    TempDir dir;
    Table t;
    // 1254: "ışık", "iğne", "Zebra", "ilk"
    makeTable(t, dir.file("K.DBF"),
              {{"B", "\xFD\xFE\xFDk", 30}, {"A", "i\xF0ne", -2}, {"A", "Zebra", 7}, {"B", "ilk", 100}});
    // Four tags in one file; the second is written in lower case with spaces, and setOrder(1)
    // below picks the first one created.
    ASSERT_TRUE(t.createIndex(dir.file("K.CDX"), "TRNAME", "TRUPPERQO(NAME)"));
    ASSERT_TRUE(t.createIndex(dir.file("K.CDX"), "UPNAME", "upper( name )"));
    ASSERT_TRUE(t.createIndex(dir.file("K.CDX"), "CODENAME", "CODE+NAME"));
    ASSERT_TRUE(t.createIndex(dir.file("K.CDX"), "KOD", "KOD"));
    struct Case {
        std::string tag;
        std::vector<std::uint32_t> order;
    };
    // TRUPPERQO: IŞIK < ZEBRA < İLK < İĞNE (İ is 0xDD, Ğ 0xD0, L 0x4C).
    const std::vector<Case> cases = {
        {"TRNAME", {1, 3, 4, 2}},
        {"UPNAME", {4, 2, 1, 3}},  // UPPER leaves i as I: ILK < IĞNE < IŞIK < ZEBRA
        {"CODENAME", {3, 2, 4, 1}},
        {"KOD", {2, 3, 1, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        ASSERT_TRUE(t.setOrder(c.tag));
        EXPECT_EQ(walk(t), c.order);
    }
    ASSERT_TRUE(t.setOrder("TRNAME"));
    EXPECT_TRUE(t.seek("\xDD\xD0"));  // "İĞ"
    EXPECT_EQ(t.recNo(), 2u);
    ASSERT_TRUE(t.setOrder("KOD"));
    // On a numeric tag the key is given as text; "7" finds record 3, and no record holds 8.
    EXPECT_TRUE(t.seek("7"));
    EXPECT_EQ(t.recNo(), 3u);
    EXPECT_FALSE(t.seek("8"));
    ASSERT_TRUE(t.setOrder(1));
    EXPECT_EQ(t.order(), "TRNAME");
    ASSERT_TRUE(t.setOrder(""));
    EXPECT_EQ(walk(t), (std::vector<std::uint32_t>{1, 2, 3, 4}));
    EXPECT_FALSE(t.setOrder("NOSUCH"));
    // An expression naming no field and one using SUBSTR are both refused.
    EXPECT_FALSE(t.createIndex(dir.file("K.CDX"), "BAD", "NOFIELD"));
    EXPECT_FALSE(t.createIndex(dir.file("K.CDX"), "BAD", "SUBSTR(NAME,1,2)"));
}

TEST(TableIndex, OrderFollowsAppendsPutsDeletesAndPack) {
    TempDir dir;
    const tarvo::paths::Path dbf = dir.file("O.DBF");
    const tarvo::paths::Path cdx = dir.file("O.CDX");
    {
        Table t;
        makeTable(t, dbf, {{"M", "", 1}, {"C", "", 2}, {"X", "", 3}});
        ASSERT_TRUE(t.createIndex(cdx, "CODE", "CODE"));
        ASSERT_TRUE(t.append());
        ASSERT_TRUE(t.put("CODE", "A"));
        ASSERT_TRUE(t.append());
        ASSERT_TRUE(t.put("CODE", "N"));
        ASSERT_TRUE(t.go(3));
        ASSERT_TRUE(t.put("CODE", "B"));
        // Record 4 is A, record 5 is N and record 3 changed from X to B, so the CODE order is A
        // (4), B (3), C (2), M (1), N (5).
        EXPECT_EQ(walk(t), (std::vector<std::uint32_t>{4, 3, 2, 1, 5}));
        ASSERT_TRUE(t.go(2));
        ASSERT_TRUE(t.deleteRecord());
        // With C (record 2) gone, the order A, B, M, N is records 3, 2, 1, 4.
        ASSERT_TRUE(t.pack());
        // Records 3, 4, 5 became 2, 3, 4.
        EXPECT_EQ(walk(t), (std::vector<std::uint32_t>{3, 2, 1, 4}));
    }
    // From disk, in a new open.
    Table t;
    ASSERT_TRUE(t.open(dbf, Share::Shared, Access::ReadOnly));
    ASSERT_TRUE(t.setIndex(cdx)) << t.status().description;
    // Attaching the file alone selects the CODE tag, the only one it holds.
    EXPECT_EQ(t.order(), "CODE");
    EXPECT_EQ(walk(t), (std::vector<std::uint32_t>{3, 2, 1, 4}));
    EXPECT_TRUE(t.seek("N", true));
    EXPECT_EQ(t.recNo(), 4u);
    // get returns the field padded to its width of 8.
    EXPECT_EQ(t.get("CODE"), "N       ");
}

TEST(TableIndex, AStaleIndexIsBuiltAgainOnAttach) {
    TempDir dir;
    const tarvo::paths::Path dbf = dir.file("ST.DBF");
    const tarvo::paths::Path cdx = dir.file("ST.CDX");
    {
        Table t;
        makeTable(t, dbf, {{"B", "", 1}, {"A", "", 2}});
        ASSERT_TRUE(t.createIndex(cdx, "CODE", "CODE"));
    }
    {
        Table t;  // appends without the index
        ASSERT_TRUE(t.open(dbf, Share::Exclusive));
        ASSERT_TRUE(t.append());
        ASSERT_TRUE(t.put("CODE", "0"));
    }
    Table t;
    ASSERT_TRUE(t.open(dbf, Share::Exclusive));
    ASSERT_TRUE(t.setIndex(cdx));
    // Record 3, with CODE "0", was added while no index was attached; after attaching, it is first
    // in the walk because "0" sorts before A and B.
    EXPECT_EQ(walk(t), (std::vector<std::uint32_t>{3, 2, 1}));
}

// Creating a tag in an index file that is on disk but not attached takes
// the file's other tags along: they are brought in step with the table too.
TEST(TableIndex, CreatingATagInAStaleFileBuildsItsOtherTagsAgain) {
    TempDir dir;
    const tarvo::paths::Path dbf = dir.file("SC.DBF");
    const tarvo::paths::Path cdx = dir.file("SC.CDX");
    {
        Table t;
        makeTable(t, dbf, {{"B", "", 1}, {"A", "", 2}});
        ASSERT_TRUE(t.createIndex(cdx, "CODE", "CODE"));
        ASSERT_TRUE(t.createIndex(cdx, "KOD", "KOD"));
    }
    {
        Table t;  // appends without the index
        ASSERT_TRUE(t.open(dbf, Share::Exclusive));
        ASSERT_TRUE(t.append());
        ASSERT_TRUE(t.put("CODE", "0"));
        ASSERT_TRUE(t.putNumber("KOD", 3));
    }
    Table t;
    ASSERT_TRUE(t.open(dbf, Share::Exclusive));
    // Building CODE again also rebuilds KOD, the file's other tag; otherwise KOD would lack record
    // 3, and the seek for 3 below would miss.
    ASSERT_TRUE(t.createIndex(cdx, "CODE", "CODE"));
    ASSERT_TRUE(t.setOrder("KOD"));
    EXPECT_EQ(walk(t), (std::vector<std::uint32_t>{1, 2, 3}));
    EXPECT_TRUE(t.seek("3", true));
    EXPECT_EQ(t.recNo(), 3u);
}

TEST(TableIndex, AnIndexWrittenHereIsReadByAnotherProcess) {
    TempDir dir;
    const tarvo::paths::Path dbf = dir.file("P.DBF");
    const tarvo::paths::Path cdx = dir.file("P.CDX");
    {
        Table t;
        std::vector<std::tuple<std::string, std::string, int>> rows;
        // 7919 shares no factor with 2000, so (i * 7919) % 2000 runs through 0 to 1999 once each;
        // every key is distinct and the unique tag holds all 2000 records.
        for (int i = 0; i < 2000; ++i) rows.emplace_back("K" + std::to_string((i * 7919) % 2000), "", i);
        makeTable(t, dbf, rows);
        ASSERT_TRUE(t.createIndex(cdx, "CODE", "CODE", true));
    }
    const std::string helper = tarvo::test::siblingProgram("table_helper");
    int code = 0;
    // (134 * 7919) % 2000 = 1146: key K1146 belongs to record 135.
    EXPECT_EQ(tarvo::test::runCapture({helper, "seek", dbf.native(), cdx.native(), "CODE", "K1146"}, &code), "135\n");
    EXPECT_EQ(code, 0);
    // The keys stop at K1999, so K2000 is a miss, which the helper prints as 0.
    EXPECT_EQ(tarvo::test::runCapture({helper, "seek", dbf.native(), cdx.native(), "CODE", "K2000"}, &code), "0\n");
}

TEST(TableIndex, SharedAppendsOfOtherProcessesReachTheIndex) {
    TempDir dir;
    const tarvo::paths::Path dbf = dir.file("SH.DBF");
    const tarvo::paths::Path cdx = dir.file("SH.CDX");
    ASSERT_TRUE(Table::create(dbf, {{"WHO", 'C', 3, 0}, {"N", 'N', 6, 0}}));
    {
        Table t;
        ASSERT_TRUE(t.open(dbf, Share::Exclusive));
        // The tag is built on an empty table; it must pick up every key added later.
        ASSERT_TRUE(t.createIndex(cdx, "N", "N"));
    }
    Table mine;
    ASSERT_TRUE(mine.open(dbf, Share::Shared));
    ASSERT_TRUE(mine.setIndex(cdx));
    const std::string helper = tarvo::test::siblingProgram("table_helper");
    int code = 0;
    // The helper appends records 1 to 5 from another process while this Table holds the file
    // shared with the index attached.
    tarvo::test::runCapture({helper, "append", dbf.native(), "5", "X"}, &code);
    ASSERT_EQ(code, 0);
    ASSERT_TRUE(mine.append());
    ASSERT_TRUE(mine.putNumber("N", 0));
    ASSERT_TRUE(mine.commit());
    // Record 6, added here with N 0, sorts first; records 1 to 5 from the helper follow it.
    EXPECT_EQ(walk(mine), (std::vector<std::uint32_t>{6, 1, 2, 3, 4, 5}));
    mine.close();
    auto file = tarvo::dbf::CdxFile::read(cdx, nullptr);
    ASSERT_TRUE(file);
    // All six keys reached the file, including the five added by the other process.
    EXPECT_EQ(file->find("N")->entries().size(), 6u);
}

TEST(TableIndex, FoundLastsUntilTheNextMove) {
    TempDir dir;
    Table t;
    makeTable(t, dir.file("F.DBF"), {{"A", "", 1}, {"B", "", 2}});
    ASSERT_TRUE(t.createIndex(dir.file("F.CDX"), "CODE", "CODE"));
    ASSERT_TRUE(t.seek("B"));
    EXPECT_TRUE(t.found());
    EXPECT_TRUE(t.get("CODE").rfind("B", 0) == 0);
    ASSERT_TRUE(t.goTop());
    // goTop is a move, so it clears found.
    EXPECT_FALSE(t.found());
    t.close();
    ASSERT_TRUE(t.open(dir.file("F.DBF"), Share::Shared, Access::ReadOnly));
    // A read-only open refuses to create an index and leaves no file behind.
    EXPECT_FALSE(t.createIndex(dir.file("F2.CDX"), "CODE", "CODE"));
    EXPECT_FALSE(t.status().ok());
    EXPECT_FALSE(fs::exists(dir.file("F2.CDX").fs()));
}

TEST(TableIndex, AnUnreadableIndexFileIsRefusedAndLeftAsItIs) {
    TempDir dir;
    Table t;
    makeTable(t, dir.file("G.DBF"), {{"A", "", 1}});
    // Empty, too short, and two 1536-byte files of one repeated byte value; none of them is a
    // readable index.
    const std::vector<std::string> files = {"", "short", std::string(1536, '\xFF'), std::string(1536, '\0')};
    for (const std::string& bytes : files) {
        {
            std::ofstream out(dir.file("G.CDX").c_str(), std::ios::binary | std::ios::trunc);
            out << bytes;
        }
        EXPECT_FALSE(t.setIndex(dir.file("G.CDX")));
        EXPECT_FALSE(t.status().ok());
        EXPECT_EQ(t.order(), "");
        // A tag cannot be created into the unreadable file either, and its bytes stay as written.
        EXPECT_FALSE(t.createIndex(dir.file("G.CDX"), "CODE", "CODE"));
        std::ifstream in(dir.file("G.CDX").c_str(), std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), bytes);
        // The table itself stays usable in record order.
        EXPECT_TRUE(t.goTop());
        EXPECT_EQ(t.recNo(), 1u);
    }
    EXPECT_FALSE(t.setIndex(dir.file("NONE.CDX")));
}

TEST(TableIndex, AppendedRecordsGetTheirKeysWhetherFilledOrNot) {
    TempDir dir;
    for (Share share : {Share::Exclusive, Share::Shared}) {
        const tarvo::paths::Path dbf = dir.file(share == Share::Shared ? "AS.DBF" : "AX.DBF");
        const tarvo::paths::Path cdx = dir.file(share == Share::Shared ? "AS.CDX" : "AX.CDX");
        {
            Table t;
            makeTable(t, dbf, {{"M", "", 1}});
            ASSERT_TRUE(t.createIndex(cdx, "CODE", "CODE"));
        }
        Table t;
        ASSERT_TRUE(t.open(dbf, share));
        ASSERT_TRUE(t.setIndex(cdx));
        // Record 2 stays blank, and a blank CODE sorts before every letter.
        ASSERT_TRUE(t.append());  // stays blank
        ASSERT_TRUE(t.append());
        ASSERT_TRUE(t.put("CODE", "Z"));
        // The skip is in CODE order: from Z (record 3) the previous key is M (record 1), and that
        // move only works once record 3's key has been filed.
        ASSERT_TRUE(t.skip(-1));  // leaving the new record files its key first
        EXPECT_EQ(t.recNo(), 1u);
        ASSERT_TRUE(t.append());
        ASSERT_TRUE(t.put("CODE", "A"));
        EXPECT_EQ(t.recCount(), 4u);
        // Keys are blank (2), A (4), M (1), Z (3).
        EXPECT_EQ(walk(t), (std::vector<std::uint32_t>{2, 4, 1, 3}));
        t.close();
        auto file = tarvo::dbf::CdxFile::read(cdx, nullptr);
        ASSERT_TRUE(file);
        EXPECT_EQ(file->find("CODE")->entries().size(), 4u);
    }
}

// After a pack the record numbers belong to other records: the record in
// hand before the pack must not lend its key to the record now at its number.
TEST(TableIndex, PackBuildsTheIndexFromThePackedRecords) {
    TempDir dir;
    Table t;
    makeTable(t, dir.file("P.DBF"), {{"Z", "", 1}, {"B", "", 2}, {"A", "", 3}, {"C", "", 4}});
    ASSERT_TRUE(t.createIndex(dir.file("P.CDX"), "CODE", "CODE"));
    ASSERT_TRUE(t.seek("Z"));
    ASSERT_TRUE(t.deleteRecord());
    ASSERT_TRUE(t.pack()) << t.status().description;
    // B, A, C are now records 1, 2, 3.
    EXPECT_EQ(walk(t), (std::vector<std::uint32_t>{2, 1, 3}));
    EXPECT_TRUE(t.seek("B"));
    EXPECT_EQ(t.recNo(), 1u);
    EXPECT_FALSE(t.seek("Z"));
}
