#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <set>

#include "platform/dbf/cdx.h"
#include "support/temp_folders.h"

using namespace tarvo::dbf;
namespace fs = std::filesystem;

namespace {

IndexTagDef def(std::string name, KeyType type, int keyLength, bool unique = false) {
    IndexTagDef d;
    d.name = name;
    d.expression = name;
    d.type = type;
    d.keyLength = keyLength;
    d.unique = unique;
    return d;
}

IndexTagDef charDef(std::string name, int keyLength, bool unique = false) {
    return def(std::move(name), KeyType::Character, keyLength, unique);
}

std::uint32_t le16(const std::string& b, std::size_t at) {
    return static_cast<std::uint8_t>(b.at(at)) | (static_cast<std::uint8_t>(b.at(at + 1)) << 8);
}
std::uint32_t le32(const std::string& b, std::size_t at) {
    return le16(b, at) | (le16(b, at + 2) << 16);
}
std::uint32_t be32(const std::string& b, std::size_t at) {
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<std::uint8_t>(b.at(at + i));
    return v;
}

class CdxFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / (std::string(tarvo::test::kTurkishName) + " cdx XXXXXX")).string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        dir_ = tarvo::paths::Path(tmpl);
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir_.fs(), ec);
    }
    tarvo::paths::Path path(const std::string& name = "FEED.CDX") const { return dir_ / name; }

    static std::string slurp(const tarvo::paths::Path& p) {
        std::ifstream in(p.c_str(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static void spit(const tarvo::paths::Path& p, const std::string& bytes) {
        std::ofstream out(p.c_str(), std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    // Takes bytes as an index file; a refusal must say why.
    static bool readsBack(const std::string& bytes) {
        std::string error;
        const auto f = CdxFile::parse(bytes, &error);
        if (!f) {
            EXPECT_FALSE(error.empty());
        }
        return f.has_value();
    }

    tarvo::paths::Path dir_;
};

// A file of several tags of every kind the program uses.
CdxFile sampleFile() {
    CdxFile f;
    CdxTag& code = f.addTag(charDef("code", 6, true));
    for (auto [k, r] : std::initializer_list<std::pair<const char*, std::uint32_t>>{
             {"MAIZE", 3}, {"BARLEY", 1}, {"SOYA", 2}, {"WHEAT", 5}, {"", 4}, {"MAIZE", 6}})
        code.insert(encodeCharKey(k, 6), r);

    IndexTagDef nd = charDef("NAME", 20);
    nd.descending = true;
    CdxTag& name = f.addTag(nd);
    const char* names[] = {"Wheat bran", "Maize", "Maize", "Maize gluten", "Soya meal 48", "   lead blank",
                           "Wheat", "Wheat bran"};
    for (std::uint32_t r = 1; r <= std::size(names); ++r) name.insert(encodeCharKey(names[r - 1], 20), r);

    IndexTagDef pd = def("PRICE", KeyType::Numeric, 8);
    pd.filter = "PRICE > 0 .AND. !DELETED()";
    CdxTag& price = f.addTag(pd);
    const double prices[] = {12.5, -3.25, 0.0, 1e6, -1e-3, 0.1, 12.5, -1e6, 7.0, 1024.0};
    for (std::uint32_t r = 1; r <= std::size(prices); ++r) price.insert(encodeNumericKey(prices[r - 1]), r);

    IndexTagDef dd = def("MADE", KeyType::Date, 8);
    dd.expression = "MADE";
    CdxTag& made = f.addTag(dd);
    made.insert(encodeDateKey(2460000), 1);
    made.insert(encodeDateKey(2415021), 2);
    made.insert(encodeDateKey(2460001), 3);
    return f;
}

void expectSameTags(const CdxFile& a, const CdxFile& b) {
    ASSERT_EQ(a.tags().size(), b.tags().size());
    for (const CdxTag& ta : a.tags()) {
        const CdxTag* tb = b.find(ta.def().name);
        ASSERT_NE(tb, nullptr) << ta.def().name;
        SCOPED_TRACE(ta.def().name);
        EXPECT_EQ(tb->def().expression, ta.def().expression);
        EXPECT_EQ(tb->def().filter, ta.def().filter);
        EXPECT_EQ(tb->def().unique, ta.def().unique);
        EXPECT_EQ(tb->def().descending, ta.def().descending);
        EXPECT_EQ(tb->def().keyLength, ta.def().keyLength);
        ASSERT_EQ(tb->entries().size(), ta.entries().size());
        for (std::size_t i = 0; i < ta.entries().size(); ++i) {
            ASSERT_EQ(tb->entries()[i].key, ta.entries()[i].key) << "entry " << i;
            ASSERT_EQ(tb->entries()[i].recno, ta.entries()[i].recno) << "entry " << i;
        }
    }
}

// Decodes one leaf entry of a written file: record number, duplicate and
// trailing counts.
struct LeafEntry {
    std::uint32_t recno;
    unsigned dup;
    unsigned trail;
};
LeafEntry leafEntry(const std::string& b, std::size_t node, std::size_t index) {
    const unsigned recBits = static_cast<std::uint8_t>(b.at(node + 20));
    const unsigned dupBits = static_cast<std::uint8_t>(b.at(node + 21));
    const std::size_t bytes = static_cast<std::uint8_t>(b.at(node + 23));
    std::uint64_t packed = 0;
    for (std::size_t i = bytes; i-- > 0;)
        packed = (packed << 8) | static_cast<std::uint8_t>(b.at(node + 24 + index * bytes + i));
    return {static_cast<std::uint32_t>(packed) & le32(b, node + 14),
            static_cast<unsigned>(packed >> recBits) & static_cast<std::uint8_t>(b.at(node + 18)),
            static_cast<unsigned>(packed >> (recBits + dupBits)) & static_cast<std::uint8_t>(b.at(node + 19))};
}

// Tag name -> offset of its header, from a directory that fits its root leaf.
std::map<std::string, std::uint32_t> directory(const std::string& b) {
    std::map<std::string, std::uint32_t> out;
    const std::uint32_t root = le32(b, 0);
    std::size_t keyEnd = root + 512;
    std::string prev;
    for (std::size_t i = 0; i < le16(b, root + 2); ++i) {
        const LeafEntry e = leafEntry(b, root, i);
        const std::size_t stored = 10 - e.dup - e.trail;
        keyEnd -= stored;
        std::string key = prev.substr(0, e.dup) + b.substr(keyEnd, stored) + std::string(e.trail, ' ');
        prev = key;
        out[key.substr(0, key.find(' '))] = e.recno;
    }
    return out;
}

KeyTypeResolver typesOf(const CdxFile& f) {
    return [&f](const IndexTagDef& d) -> std::optional<KeyType> {
        if (const CdxTag* t = f.find(d.name)) return t->def().type;
        return std::nullopt;
    };
}

}  // namespace

// ---------------------------------------------------------------------------
// Keys

TEST(CdxKeys, NumericKeysSortLikeNumbers) {
    const double values[] = {-1e300, -12345.5, -1.0, -0.25, -1e-300, 0.0, 1e-300, 1e-9, 0.25, 1.0, 2.5, 1e300};
    for (std::size_t i = 1; i < std::size(values); ++i)
        EXPECT_LT(encodeNumericKey(values[i - 1]), encodeNumericKey(values[i])) << values[i];
    EXPECT_EQ(encodeNumericKey(-0.0), encodeNumericKey(0.0));
}

TEST(CdxKeys, NumericKeyBytes) {
    // Big-endian IEEE bytes; positives get the sign bit, negatives are inverted.
    EXPECT_EQ(encodeNumericKey(1.0), std::string("\xBF\xF0\0\0\0\0\0\0", 8));
    EXPECT_EQ(encodeNumericKey(-1.0), std::string("\x40\x0F\xFF\xFF\xFF\xFF\xFF\xFF", 8));
    EXPECT_EQ(encodeNumericKey(0.0), std::string("\x80\0\0\0\0\0\0\0", 8));
    EXPECT_EQ(encodeDateKey(2451545), encodeNumericKey(2451545.0));
    EXPECT_LT(encodeDateKey(2451545), encodeDateKey(2451546));
}

TEST(CdxKeys, CharacterKeysArePaddedOrCut) {
    EXPECT_EQ(encodeCharKey("ABC", 5), "ABC  ");
    EXPECT_EQ(encodeCharKey("ABCDEFG", 5), "ABCDE");
    EXPECT_EQ(encodeCharKey("", 3), "   ");
}

// ---------------------------------------------------------------------------
// In-memory tags

TEST(CdxTagMemory, UniqueFirstRecordWins) {
    CdxTag tag(charDef("CODE", 4, true));
    EXPECT_TRUE(tag.insert("AB", 5));
    EXPECT_FALSE(tag.insert("AB", 7));   // a later record does not get the key
    EXPECT_FALSE(tag.insert("AB", 5));   // nor does the holder twice
    EXPECT_TRUE(tag.insert("AB", 2));    // a lower record takes it over
    EXPECT_TRUE(tag.insert("AA", 9));
    ASSERT_EQ(tag.entries().size(), 2u);
    EXPECT_EQ(tag.entries()[0].key, "AA  ");
    EXPECT_EQ(tag.entries()[1].key, "AB  ");
    EXPECT_EQ(tag.entries()[1].recno, 2u);
    EXPECT_FALSE(tag.erase("AB", 5));    // record 5 no longer holds it
    EXPECT_TRUE(tag.erase("AB", 2));
    EXPECT_EQ(tag.entries().size(), 1u);
}

TEST(CdxTagMemory, AssignEqualsInsertingOneByOne) {
    struct Case {
        bool unique;
        std::vector<IndexEntry> adds;
    };
    const Case cases[] = {
        {true, {{"B", 4}, {"A", 9}, {"B", 1}, {"B", 3}, {"A", 2}, {"C", 5}}},
        {false, {{"B", 4}, {"A", 9}, {"B", 1}, {"B", 3}, {"A", 2}, {"B", 4}}},
        {true, {{"", 8}, {" ", 7}, {"X", 1}}},
        {false, {}},
    };
    for (const Case& c : cases) {
        CdxTag one(charDef("K", 3, c.unique)), all(charDef("K", 3, c.unique));
        for (const IndexEntry& e : c.adds) one.insert(e.key, e.recno);
        all.assign(c.adds);
        ASSERT_EQ(all.entries().size(), one.entries().size()) << c.unique << " " << c.adds.size();
        for (std::size_t i = 0; i < one.entries().size(); ++i) {
            EXPECT_EQ(all.entries()[i].key, one.entries()[i].key);
            EXPECT_EQ(all.entries()[i].recno, one.entries()[i].recno);
        }
    }
}

TEST(CdxTagMemory, DuplicatesOrderByRecordNumber) {
    CdxTag tag(charDef("NAME", 3));
    const std::pair<const char*, std::uint32_t> adds[] = {{"B", 4}, {"A", 9}, {"B", 1}, {"B", 3}, {"A", 2}};
    for (auto [k, r] : adds) EXPECT_TRUE(tag.insert(k, r));
    EXPECT_FALSE(tag.insert("B", 3));
    std::vector<std::uint32_t> order;
    for (const IndexEntry& e : tag.entries()) order.push_back(e.recno);
    EXPECT_EQ(order, (std::vector<std::uint32_t>{2, 9, 1, 3, 4}));
    EXPECT_EQ(tag.positionOf(3), 3u);
    EXPECT_EQ(tag.positionOf(77), CdxTag::npos);
    EXPECT_FALSE(tag.erase("A", 4));
    EXPECT_TRUE(tag.erase("B  ", 3));
    EXPECT_EQ(tag.positionOf(3), CdxTag::npos);
}

TEST(CdxTagMemory, LowerBoundFindsPrefixes) {
    CdxTag tag(charDef("NAME", 8));
    for (const char* k : {"BARLEY", "MAIZE", "MAIZEGL", "OATS", "SOYA"}) tag.insert(k, 1 + tag.entries().size());
    struct Case {
        const char* probe;
        std::size_t pos;
    };
    const Case cases[] = {{"", 0},      {"A", 0},      {"BARLEY", 0}, {"BARLEY  ", 0}, {"C", 1},
                          {"MAI", 1},   {"MAIZEG", 2}, {"MAIZEH", 3}, {"SOYA", 4},     {"SOYB", 5},
                          {"ZZZ", 5}};
    for (const Case& c : cases) EXPECT_EQ(tag.lowerBound(c.probe), c.pos) << c.probe;
}

TEST(CdxTagMemory, FileManagesTagsByNameCaseInsensitively) {
    CdxFile f;
    f.addTag(charDef("code", 4)).insert("X", 1);
    f.addTag(charDef("Name", 10));
    EXPECT_EQ(f.tagNames(), (std::vector<std::string>{"CODE", "NAME"}));
    ASSERT_NE(f.find("cOdE"), nullptr);
    EXPECT_EQ(f.find("CODE")->entries().size(), 1u);
    f.addTag(charDef("CODE", 6));  // replaces, and starts empty
    EXPECT_EQ(f.tags().size(), 2u);
    EXPECT_EQ(f.find("code")->def().keyLength, 6);
    EXPECT_TRUE(f.find("code")->entries().empty());
    EXPECT_TRUE(f.removeTag("name"));
    EXPECT_FALSE(f.removeTag("name"));
    EXPECT_EQ(f.find("NAME"), nullptr);
    EXPECT_EQ(f.addTag(def("PRICE", KeyType::Numeric, 0)).def().keyLength, 8);
}

// ---------------------------------------------------------------------------
// Files

TEST_F(CdxFileTest, SeveralTagsRoundTrip) {
    const CdxFile original = sampleFile();
    std::string error;
    ASSERT_TRUE(original.write(path(), &error)) << error;
    const auto back = CdxFile::read(path(), &error, typesOf(original));
    ASSERT_TRUE(back) << error;
    expectSameTags(original, *back);
    EXPECT_EQ(back->find("PRICE")->def().type, KeyType::Numeric);
    EXPECT_EQ(back->find("MADE")->def().type, KeyType::Date);
    // The unique tag kept the first record of MAIZE; blank keys survive.
    const CdxTag* code = back->find("CODE");
    EXPECT_EQ(code->entries()[code->lowerBound("MAIZE")].recno, 3u);
    EXPECT_EQ(code->entries()[0].key, "      ");
    // Numbers come back in numeric order.
    const CdxTag* price = back->find("price");
    EXPECT_EQ(price->entries().front().recno, 8u);  // -1e6
    EXPECT_EQ(price->entries().back().recno, 4u);   // 1e6
}

TEST_F(CdxFileTest, NumericTagsAreRecognisedWithoutHelp) {
    const CdxFile original = sampleFile();
    std::string error;
    ASSERT_TRUE(original.write(path(), &error)) << error;
    const auto back = CdxFile::read(path(), &error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->find("PRICE")->def().type, KeyType::Numeric);
    ASSERT_EQ(back->find("PRICE")->entries().size(), original.find("PRICE")->entries().size());
    for (std::size_t i = 0; i < original.find("PRICE")->entries().size(); ++i)
        EXPECT_EQ(back->find("PRICE")->entries()[i].key, original.find("PRICE")->entries()[i].key);
    EXPECT_EQ(back->find("NAME")->def().type, KeyType::Character);
}

TEST_F(CdxFileTest, ResolverDecidesHowTrailingBytesExpand) {
    // An 8-character field looks like a number to a guess; the table knows better.
    CdxFile f;
    CdxTag& t = f.addTag(charDef("ABBR", 8));
    t.insert(encodeCharKey("AB", 8), 1);
    t.insert(encodeCharKey("ABCDEFGH", 8), 2);
    std::string error;
    ASSERT_TRUE(f.write(path(), &error)) << error;
    const auto back = CdxFile::read(path(), &error, typesOf(f));
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->find("ABBR")->entries()[0].key, "AB      ");
}

TEST_F(CdxFileTest, ManyTagsNeedALargerDirectory) {
    // Enough names to spread the tag directory over several leaves.
    for (int count : {1, 45, 150}) {
        CdxFile f;
        for (int i = 0; i < count; ++i) {
            const std::string name = "T" + std::to_string(i * 37 % 1000);
            f.addTag(charDef(name, 4)).insert(std::to_string(i), static_cast<std::uint32_t>(i + 1));
        }
        std::string error;
        ASSERT_TRUE(f.write(path(), &error)) << error;
        const auto back = CdxFile::read(path(), &error);
        ASSERT_TRUE(back) << error;
        expectSameTags(f, *back);
        const std::string b = slurp(path());
        EXPECT_EQ(le16(b, le32(b, 0)), count > 100 ? 1u : 3u) << count;  // interior or leaf root
    }
}

namespace {

void put16(std::string& b, std::size_t at, std::uint32_t v) {
    b[at] = static_cast<char>(v & 0xFF);
    b[at + 1] = static_cast<char>(v >> 8);
}
void put32(std::string& b, std::size_t at, std::uint32_t v) {
    put16(b, at, v & 0xFFFF);
    put16(b, at + 2, v >> 16);
}

// A root leaf built by hand with the given bit widths: entries are
// (record, duplicate count, trailing count, stored bytes).
struct HandEntry {
    std::uint32_t recno;
    unsigned dup, trail;
    std::string stored;
};
std::string handLeaf(const std::vector<HandEntry>& entries, unsigned recBits, unsigned dupBits,
                     unsigned trailBits, unsigned bytes) {
    std::string page(512, '\0');
    put16(page, 0, 3);
    put16(page, 2, static_cast<std::uint32_t>(entries.size()));
    put32(page, 4, 0xFFFFFFFFu);
    put32(page, 8, 0xFFFFFFFFu);
    put32(page, 14, recBits >= 32 ? 0xFFFFFFFFu : (1u << recBits) - 1);
    page[18] = static_cast<char>((1u << dupBits) - 1);
    page[19] = static_cast<char>((1u << trailBits) - 1);
    page[20] = static_cast<char>(recBits);
    page[21] = static_cast<char>(dupBits);
    page[22] = static_cast<char>(trailBits);
    page[23] = static_cast<char>(bytes);
    std::size_t end = 512;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const HandEntry& e = entries[i];
        const std::uint64_t packed = e.recno | (std::uint64_t{e.dup} << recBits) |
                                     (std::uint64_t{e.trail} << (recBits + dupBits));
        for (unsigned k = 0; k < bytes; ++k) page[24 + i * bytes + k] = static_cast<char>(packed >> (8 * k));
        end -= e.stored.size();
        page.replace(end, e.stored.size(), e.stored);
    }
    return page;
}

}  // namespace

TEST_F(CdxFileTest, ReadsLeavesOfOtherWriters) {
    // Wider entries than ours, a total expression length at 504, and a
    // free list of 0: choices other writers make.
    struct Case {
        unsigned recBits, dupBits, trailBits, bytes;
    };
    const Case cases[] = {{24, 4, 4, 4}, {16, 4, 4, 3}, {32, 8, 8, 6}, {12, 5, 7, 3}};
    for (const Case& c : cases) {
        std::string file(1024 + 512 + 1024 + 512, '\0');
        // Directory header and its leaf (page 1024) naming one tag at 1536.
        put32(file, 0, 1024);
        put16(file, 12, 10);
        file[14] = static_cast<char>(0xE0);
        file.replace(1024, 512, handLeaf({{1536, 0, 6, "FEED"}}, 16, 4, 4, 3));
        // Tag header: key length 6, FOR clause, pool "NAME\0QTY>0\0".
        put32(file, 1536, 2560);
        put16(file, 1536 + 12, 6);
        file[1536 + 14] = 0x60 | 0x08;
        put16(file, 1536 + 504, 11);
        put16(file, 1536 + 506, 6);
        put16(file, 1536 + 510, 5);
        file.replace(1536 + 512, 11, std::string("NAME\0QTY>0\0", 11));
        // Keys BARLEY, BARN, BARN, OAT (blank-padded to 6).
        file.replace(2560, 512, handLeaf({{900, 0, 0, "BARLEY"}, {7, 3, 2, "N"}, {8, 4, 2, ""}, {3, 0, 3, "OAT"}},
                                         c.recBits, c.dupBits, c.trailBits, c.bytes));
        std::string error;
        const auto f = CdxFile::parse(file, &error);
        ASSERT_TRUE(f) << c.recBits << ": " << error;
        const CdxTag* t = f->find("feed");
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->def().expression, "NAME");
        EXPECT_EQ(t->def().filter, "QTY>0");
        EXPECT_EQ(t->def().keyLength, 6);
        ASSERT_EQ(t->entries().size(), 4u);
        const std::pair<const char*, std::uint32_t> want[] = {{"BARLEY", 900}, {"BARN  ", 7}, {"BARN  ", 8}, {"OAT   ", 3}};
        for (std::size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(t->entries()[i].key, want[i].first) << c.recBits << " entry " << i;
            EXPECT_EQ(t->entries()[i].recno, want[i].second) << c.recBits << " entry " << i;
        }
    }
}

TEST_F(CdxFileTest, EmptyTagsAndEmptyFilesRoundTrip) {
    CdxFile none;
    std::string error;
    ASSERT_TRUE(none.write(path(), &error)) << error;
    auto back = CdxFile::read(path(), &error);
    ASSERT_TRUE(back) << error;
    EXPECT_TRUE(back->tags().empty());

    CdxFile f;
    f.addTag(charDef("EMPTY", 12, true));
    ASSERT_TRUE(f.write(path(), &error)) << error;
    back = CdxFile::read(path(), &error);
    ASSERT_TRUE(back) << error;
    expectSameTags(f, *back);
}

TEST_F(CdxFileTest, HundredThousandKeysMakeAMultiLevelTree) {
    CdxFile f;
    f.addTag(charDef("NAME", 24));
    f.addTag(def("AMOUNT", KeyType::Numeric, 8));
    CdxTag& name = *f.find("NAME");  // addTag may move earlier tags
    CdxTag& num = *f.find("AMOUNT");
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> letter('A', 'Z');
    std::vector<IndexEntry> names, amounts;
    for (std::uint32_t r = 1; r <= 100000; ++r) {
        std::string k = "FEED " + std::to_string(r % 977) + " ";
        for (int i = 0; i < 6; ++i) k.push_back(static_cast<char>(letter(rng)));
        names.push_back({encodeCharKey(k, 24), r});
        amounts.push_back({encodeNumericKey((static_cast<double>(rng() % 200001) - 100000.0) / 8.0), r});
    }
    name.assign(names);
    num.assign(amounts);
    ASSERT_EQ(name.entries().size(), 100000u);
    for (std::size_t i = 1; i < num.entries().size(); ++i)
        ASSERT_LE(num.entries()[i - 1].key, num.entries()[i].key);
    std::string error;
    ASSERT_TRUE(f.write(path(), &error)) << error;
    const auto back = CdxFile::read(path(), &error, typesOf(f));
    ASSERT_TRUE(back) << error;
    expectSameTags(f, *back);

    // The root of a big tag is an interior node over leaves linked left to right.
    const std::string bytes = slurp(path());
    const CdxTag* t = back->find("NAME");
    ASSERT_NE(t, nullptr);
    const std::uint32_t tagHeader = directory(bytes).at("NAME");
    const std::uint32_t root = le32(bytes, tagHeader);
    EXPECT_EQ(le16(bytes, root), 1u);  // root, interior
    EXPECT_EQ(le32(bytes, root + 4), 0xFFFFFFFFu);
    EXPECT_EQ(le32(bytes, root + 8), 0xFFFFFFFFu);
    // Descend the leftmost path to the first leaf, then count along the chain.
    std::uint32_t node = root;
    int levels = 1;
    while ((le16(bytes, node) & 2) == 0) {
        node = be32(bytes, node + 12 + 24 + 4);
        ++levels;
        ASSERT_LT(levels, 10);
    }
    EXPECT_GE(levels, 3);
    std::size_t keys = 0, leaves = 0;
    std::uint32_t prev = 0xFFFFFFFFu;
    for (; node != 0xFFFFFFFFu; node = le32(bytes, node + 8)) {
        ASSERT_EQ(le16(bytes, node), 2u);
        ASSERT_EQ(le32(bytes, node + 4), prev);
        keys += le16(bytes, node + 2);
        prev = node;
        ASSERT_LT(++leaves, 100000u);
    }
    EXPECT_EQ(keys, 100000u);
}

TEST_F(CdxFileTest, WrittenBytesFollowTheCompoundLayout) {
    CdxFile f;
    IndexTagDef d = charDef("CODE", 10, true);
    d.expression = "UPPER(CODE)";
    d.filter = "!DELETED()";
    CdxTag& t = f.addTag(d);
    t.insert(encodeCharKey("MAIZE", 10), 300);
    t.insert(encodeCharKey("MAIZEGL", 10), 7);
    t.insert(encodeCharKey("BARLEY", 10), 12);
    std::string error;
    ASSERT_TRUE(f.write(path(), &error)) << error;
    const std::string b = slurp(path());
    ASSERT_EQ(b.size() % 512, 0u);

    // Tag directory header and its root leaf: one name, whose record number
    // is the offset of the tag's header.
    EXPECT_EQ(le16(b, 12), 10u);
    EXPECT_EQ(static_cast<std::uint8_t>(b[14]) & 0x60, 0x60);  // compact + compound
    EXPECT_EQ(le32(b, 4), 0xFFFFFFFFu);                         // no free pages
    const std::uint32_t dirRoot = le32(b, 0);
    ASSERT_EQ(dirRoot % 512, 0u);
    ASSERT_LE(dirRoot + 512, b.size());
    EXPECT_EQ(le16(b, dirRoot), 3u);
    EXPECT_EQ(le16(b, dirRoot + 2), 1u);
    EXPECT_EQ(le32(b, dirRoot + 4), 0xFFFFFFFFu);
    EXPECT_EQ(le32(b, dirRoot + 8), 0xFFFFFFFFu);
    EXPECT_EQ(b.substr(dirRoot + 512 - 4, 4), "CODE");  // trailing blanks compressed away
    const LeafEntry name = leafEntry(b, dirRoot, 0);
    EXPECT_EQ(name.trail, 6u);
    const std::uint32_t tagHeader = name.recno;
    ASSERT_EQ(tagHeader % 512, 0u);
    ASSERT_LE(tagHeader + 1024, b.size());

    // Tag header.
    EXPECT_EQ(le16(b, tagHeader + 12), 10u);
    EXPECT_EQ(static_cast<std::uint8_t>(b[tagHeader + 14]), 0x20 | 0x40 | 0x01 | 0x08);
    EXPECT_EQ(le16(b, tagHeader + 502), 0u);
    EXPECT_EQ(le16(b, tagHeader + 510), 12u);  // "UPPER(CODE)" and its zero byte
    EXPECT_EQ(le16(b, tagHeader + 506), 11u);  // "!DELETED()" and its zero byte
    EXPECT_EQ(le16(b, tagHeader + 508), 0u);   // key expression at the start of the pool
    EXPECT_EQ(le16(b, tagHeader + 504), 12u);  // FOR expression right after it
    EXPECT_EQ(b.substr(tagHeader + 512, 12), std::string("UPPER(CODE)\0", 12));
    EXPECT_EQ(b.substr(tagHeader + 524, 11), std::string("!DELETED()\0", 11));

    // Root leaf of the tag.
    const std::uint32_t root = le32(b, tagHeader);
    ASSERT_EQ(root % 512, 0u);
    ASSERT_LE(root + 512, b.size());
    EXPECT_EQ(le16(b, root), 3u);
    EXPECT_EQ(le16(b, root + 2), 3u);
    EXPECT_EQ(le32(b, root + 4), 0xFFFFFFFFu);
    EXPECT_EQ(le32(b, root + 8), 0xFFFFFFFFu);
    const unsigned recBits = static_cast<std::uint8_t>(b[root + 20]);
    const unsigned dupBits = static_cast<std::uint8_t>(b[root + 21]);
    const unsigned trailBits = static_cast<std::uint8_t>(b[root + 22]);
    const unsigned bytes = static_cast<std::uint8_t>(b[root + 23]);
    EXPECT_GE(recBits, 9u);  // record 300 needs nine bits
    EXPECT_EQ(dupBits, 4u);  // counts up to 10
    EXPECT_EQ(trailBits, 4u);
    EXPECT_LE(recBits + dupBits + trailBits, bytes * 8);
    EXPECT_EQ(le32(b, root + 14), recBits >= 32 ? 0xFFFFFFFFu : (1u << recBits) - 1);
    EXPECT_EQ(static_cast<std::uint8_t>(b[root + 18]), (1u << dupBits) - 1);
    EXPECT_EQ(static_cast<std::uint8_t>(b[root + 19]), (1u << trailBits) - 1);
    // BARLEY (6 bytes), MAIZE (5), then GL after five duplicate bytes; key
    // bytes fill the page from its end.
    EXPECT_EQ(le16(b, root + 12), 488u - 3u * bytes - (6u + 5u + 2u));
    EXPECT_EQ(b.substr(root + 512 - 13, 13), "GLMAIZEBARLEY");
    struct Expect {
        std::uint32_t recno;
        unsigned dup, trail;
    };
    const Expect expect[] = {{12, 0, 4}, {300, 0, 5}, {7, 5, 3}};
    for (std::size_t i = 0; i < 3; ++i) {
        const LeafEntry e = leafEntry(b, root, i);
        EXPECT_EQ(e.recno, expect[i].recno) << i;
        EXPECT_EQ(e.dup, expect[i].dup) << i;
        EXPECT_EQ(e.trail, expect[i].trail) << i;
    }
}

TEST_F(CdxFileTest, DescendingAndNumericKeysInTheFile) {
    CdxFile f;
    IndexTagDef d = def("PRICE", KeyType::Numeric, 8);
    d.descending = true;
    CdxTag& t = f.addTag(d);
    t.insert(encodeNumericKey(1.0), 1);
    t.insert(encodeNumericKey(-2.0), 2);
    std::string error;
    ASSERT_TRUE(f.write(path(), &error)) << error;
    const std::string b = slurp(path());
    const std::uint32_t tagHeader = directory(b).at("PRICE");
    EXPECT_EQ(le16(b, tagHeader + 12), 8u);
    EXPECT_EQ(le16(b, tagHeader + 502), 1u);
    EXPECT_EQ(static_cast<std::uint8_t>(b[tagHeader + 14]), 0x60);
    // Stored ascending: -2.0 (3F FF FF FF FF FF FF FF) first, then 1.0
    // (BF F0 and six zero bytes, which are its compressed trail).
    const std::uint32_t root = le32(b, tagHeader);
    EXPECT_EQ(leafEntry(b, root, 0).recno, 2u);
    EXPECT_EQ(leafEntry(b, root, 0).trail, 0u);
    EXPECT_EQ(leafEntry(b, root, 1).trail, 6u);
    EXPECT_EQ(b.substr(root + 512 - 10, 10), std::string("\xBF\xF0\x3F\xFF\xFF\xFF\xFF\xFF\xFF\xFF", 10));
}

TEST_F(CdxFileTest, WriteReplacesTheFileAndLeavesNoTemporaries) {
    std::string error;
    spit(path(), "old contents");
    ASSERT_TRUE(sampleFile().write(path(), &error)) << error;
    ASSERT_TRUE(CdxFile::read(path(), &error)) << error;
    std::size_t files = 0;
    for (const auto& e : fs::directory_iterator(dir_.fs())) {
        (void)e;
        ++files;
    }
    EXPECT_EQ(files, 1u);
    // Each write counts up the version, so that caching readers notice.
    const std::uint32_t version = le32(slurp(path()), 8);
    ASSERT_TRUE(sampleFile().write(path(), &error)) << error;
    const std::string again = slurp(path());
    EXPECT_EQ(le32(again, 8), version + 1);
    EXPECT_EQ(le32(again, directory(again).at("PRICE") + 8), version + 1);

    EXPECT_FALSE(sampleFile().write(dir_ / "missing" / "X.CDX", &error));
    EXPECT_FALSE(error.empty());

    CdxFile bad;
    bad.addTag(charDef("LONGNAME", 4)).insert("TOOLONG", 1);  // cut to 4 on insert
    bad.tags()[0] = CdxTag(charDef("", 4));
    EXPECT_FALSE(bad.write(path("BAD.CDX"), &error));
    EXPECT_NE(error.find("name"), std::string::npos) << error;
}

TEST_F(CdxFileTest, DamagedFilesAreRefused) {
    std::string error;
    ASSERT_TRUE(sampleFile().write(path(), &error)) << error;
    const std::string good = slurp(path());
    ASSERT_TRUE(readsBack(good));

    EXPECT_FALSE(CdxFile::read(path("NONE.CDX"), &error));
    EXPECT_FALSE(error.empty());

    // Truncated anywhere.
    for (std::size_t len : {std::size_t{0}, std::size_t{1}, std::size_t{511}, std::size_t{1024}, std::size_t{1536},
                            good.size() - 512, good.size() - 1})
        EXPECT_FALSE(readsBack(good.substr(0, len))) << len;

    struct Patch {
        const char* what;
        std::size_t at;
        std::string bytes;
    };
    const std::uint32_t dirRoot = le32(good, 0);
    const Patch patches[] = {
        {"root beyond the end", 0, std::string("\x00\x00\x00\x7F", 4)},
        {"root inside the header", 0, std::string("\x00\x02\x00\x00", 4)},
        {"root not on a page", 0, std::string("\x01\x06\x00\x00", 4)},
        {"not compact", 14, std::string("\x00", 1)},
        {"impossible key length", 12, std::string("\x00\x10", 2)},
        {"free list beyond the end", 4, std::string("\x00\x00\x00\x70", 4)},
        {"unknown node type", dirRoot, std::string("\x09\x00", 2)},
        {"too many keys", dirRoot + 2, std::string("\xFF\x00", 2)},
        {"impossible bit layout", dirRoot + 23, std::string("\x09", 1)},
    };
    for (const Patch& p : patches) {
        std::string bad = good;
        bad.replace(p.at, p.bytes.size(), p.bytes);
        spit(path("BAD.CDX"), bad);
        EXPECT_FALSE(CdxFile::read(path("BAD.CDX"), &error)) << p.what;
        EXPECT_NE(error.find("BAD.CDX"), std::string::npos) << error;
    }
}

TEST_F(CdxFileTest, NodeLoopsAreRefused) {
    CdxFile f;
    CdxTag& t = f.addTag(charDef("NAME", 30));
    for (std::uint32_t r = 1; r <= 200; ++r) t.insert(encodeCharKey("K" + std::to_string(r * 7919), 30), r);
    std::string error;
    ASSERT_TRUE(f.write(path(), &error)) << error;
    std::string b = slurp(path());
    const std::uint32_t root = le32(b, directory(b).at("NAME"));
    ASSERT_EQ(le16(b, root), 1u);  // interior root
    // Point the root's second child back at the root itself.
    const std::size_t child = root + 12 + (30 + 8) + 30 + 4;
    for (int i = 0; i < 4; ++i) b[child + static_cast<std::size_t>(i)] = static_cast<char>((root >> (24 - 8 * i)) & 0xFF);
    spit(path("LOOP.CDX"), b);
    EXPECT_FALSE(CdxFile::read(path("LOOP.CDX"), &error));
    EXPECT_NE(error.find("twice"), std::string::npos) << error;
}

// Sibling links are not followed when reading, but other programs follow
// them: links that leave the tree or come back round are damage. Ends of a
// level marked 0 instead of -1 are a habit of some writers, not damage.
TEST_F(CdxFileTest, SiblingLinksAreChecked) {
    CdxFile f;
    CdxTag& t = f.addTag(charDef("NAME", 30));
    for (std::uint32_t r = 1; r <= 200; ++r) t.insert(encodeCharKey("K" + std::to_string(r * 7919), 30), r);
    std::string error;
    ASSERT_TRUE(f.write(path(), &error)) << error;
    const std::string good = slurp(path());
    const std::uint32_t root = le32(good, directory(good).at("NAME"));
    // The tag's leaves follow its header; the root's children are they.
    const std::uint32_t first = be32(good, root + 12 + 30 + 4);
    const std::uint32_t second = be32(good, root + 12 + (30 + 8) + 30 + 4);
    const std::uint32_t last = be32(good, root + 12 + (le16(good, root + 2) - 1) * (30 + 8) + 30 + 4);
    ASSERT_EQ(le32(good, first + 8), second);
    auto patched = [&](std::uint32_t node, std::size_t link, std::uint32_t to) {
        std::string b = good;
        for (std::size_t i = 0; i < 4; ++i) b[node + link + i] = static_cast<char>((to >> (8 * i)) & 0xFF);
        return b;
    };
    struct Case {
        const char* what;
        std::string bytes;
        bool reads;
    };
    const Case cases[] = {
        {"right link back to the first leaf", patched(second, 8, first), false},
        {"a leaf is its own right sibling", patched(first, 8, first), false},
        {"left link of the first leaf to the last", patched(first, 4, last), false},
        {"right link to the root, outside the level", patched(last, 8, root), false},
        {"right link beyond the file", patched(first, 8, static_cast<std::uint32_t>(good.size() + 512)), false},
        {"start of the level marked 0", patched(first, 4, 0), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto read = CdxFile::parse(c.bytes, &error);
        EXPECT_EQ(read.has_value(), c.reads) << error;
        if (!c.reads) {
            EXPECT_NE(error.find("sibling"), std::string::npos) << error;
        }
    }
    // Both ends of the level marked 0 read as the file written.
    std::string zeroEnds = patched(first, 4, 0);
    for (std::size_t i = 0; i < 4; ++i) zeroEnds[last + 8 + i] = 0;
    const auto read = CdxFile::parse(zeroEnds, &error);
    ASSERT_TRUE(read) << error;
    expectSameTags(*read, f);
}

TEST_F(CdxFileTest, GarbledBytesNeverCrash) {
    // A small file and one whose tag has an interior level: a root over
    // three leaves, so that a first, a middle and a last leaf (each sibling
    // link set or not) are all there to garble. More leaves would only
    // repeat the middle one, and each read of the file costs in proportion
    // to its keys; every byte of the file is garbled below.
    CdxFile deep = sampleFile();
    deep.addTag(charDef("DEEP", 30));
    std::vector<IndexEntry> many;
    for (std::uint32_t r = 1; r <= 240; ++r) many.push_back({encodeCharKey("K" + std::to_string(r * 7919 % 1000), 30), r});
    deep.find("DEEP")->assign(many);
    std::string error;
    ASSERT_TRUE(sampleFile().write(path("SMALL.CDX"), &error)) << error;
    ASSERT_TRUE(deep.write(path("DEEP.CDX"), &error)) << error;
    {
        const std::string bytes = slurp(path("DEEP.CDX"));
        const std::uint32_t root = le32(bytes, directory(bytes).at("DEEP"));
        ASSERT_EQ(le16(bytes, root) & 2, 0u);  // interior
        ASSERT_EQ(le16(bytes, root + 2), 3u);  // over three leaves
    }
    std::mt19937 rng(12345);
    for (const std::string& good : {slurp(path("SMALL.CDX")), slurp(path("DEEP.CDX"))}) {
        ASSERT_TRUE(readsBack(good));
        // Cut at every page, every byte altered in turn, random bursts.
        for (std::size_t len = 0; len < good.size(); len += 512) EXPECT_FALSE(readsBack(good.substr(0, len))) << len;
        for (std::size_t at = 0; at < good.size(); ++at) {
            std::string bad = good;
            bad[at] = static_cast<char>(bad[at] ^ static_cast<char>(1 + rng() % 255));
            readsBack(bad);
        }
        for (int round = 0; round < 2000; ++round) {
            std::string bad = good;
            for (int k = 0; k < 8; ++k) bad[rng() % bad.size()] = static_cast<char>(rng());
            readsBack(bad);
        }
    }
    for (int round = 0; round < 200; ++round) {
        std::string noise(512 * (2 + rng() % 6), '\0');
        for (char& c : noise) c = static_cast<char>(rng());
        EXPECT_FALSE(readsBack(noise));
    }
}
