/*
 * Tests the reference table helpers and the tables they create. It covers the nutrient short-name
 * rule, the matrix field list built from short names, the fixed-field and mismatch checks, the
 * sign rule, and the formatting of a typed value. Created tables are read back by python's
 * dbfread, so their layout is checked by a reader other than the program's own. Failed creations
 * must show the operation's message, the file and the system's reason. The fixture points the
 * reference folder at a fresh temporary "sys" folder, and a scripted UI records every message
 * instead of showing it.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "foundation/ref_tables.h"
#include "foundation/tables.h"
#include "platform/text/codec.h"
#include "support/child_process.h"
#include "support/full_disk.h"
#include "support/scripted_ui.h"
#include "support/temp_folders.h"

using namespace tarvo;
namespace fs = std::filesystem;

namespace {

// Turns a UTF-8 literal into code page 1254 bytes, so Turkish letters reach nutrientShortName as
// single-byte text and not as UTF-8 sequences.
std::string cp(const char* utf8) { return text::utf8ToCp1254(utf8); }

// Keeps only the field names, in order, so a whole field list can be compared with one expected
// vector.
std::vector<std::string> names(const std::vector<dbf::FieldDef>& fields) {
    std::vector<std::string> out;
    for (const auto& f : fields) out.push_back(f.name);
    return out;
}

class RefTablesTest : public ::testing::Test {
protected:
    // Each test gets its own "sys" folder. The source lambda captures `this`, which is why
    // TearDown must clear it before the fixture is destroyed.
    void SetUp() override {
        dir_ = tmp_.path("sys");
        fs::create_directories(dir_.fs());
        setReferenceFolderSource([this] { return dir_; });
    }
    // Table servers are reset so no table opened here stays in use by the next test. The source is
    // then set back to nullptr so nothing later calls this fixture's lambda.
    void TearDown() override {
        resetTableServers();
        setReferenceFolderSource(nullptr);
    }
    // A definitions table with the given short names (names "Name n",
    // units "u n", decimals 10 - n).
    void writeDefinitions(const std::vector<std::string>& abbrs) {
        // BM_CREATEDATAFILE makes the empty definitions table first; the exclusive open then
        // appends one record per entry. An empty short name still gets its record.
        ASSERT_TRUE(BM_CREATEDATAFILE());
        dbf::Table t;
        ASSERT_TRUE(t.open(dir_ / "KRVBMDESC.DBF", dbf::Share::Exclusive));
        // n starts at 1, so {"WEIGHT", "DM", "", "CP"} gives KOD 1..4 and DECIM 9, 8, 7, 6.
        int n = 0;
        for (const auto& a : abbrs) {
            ++n;
            ASSERT_TRUE(t.append());
            t.putNumber("KOD", n);
            t.put("NAME", "Name " + std::to_string(n));
            t.put("ABRRE", a);
            t.put("UNIT", "u " + std::to_string(n));
            t.putNumber("DECIM", 10 - n);
        }
        t.close();
    }
    // What python's dbfread makes of a table: one line of fields, the record count.
    std::string readByDbfread(const paths::Path& path) {
        // The script is written into the temp folder and run with TARVO_PYTHON. Its first output
        // line lists each field as name, type letter and length, and its second line gives the
        // record count.
        const paths::Path script = tmp_.path("read.py");
        std::ofstream(script.fs()) << "import sys, dbfread\n"
                                 "t = dbfread.DBF(sys.argv[1], load=True)\n"
                                 "print(' '.join('%s:%s%d' % (f.name, f.type, f.length) for f in t.fields))\n"
                                 "print(len(t.records))\n";
        int code = -1;
        const std::string out = test::runCapture({TARVO_PYTHON, script.native(), path.native()}, &code);
        // EXPECT rather than ASSERT, so the output is still returned and shows up in the
        // comparison that follows.
        EXPECT_EQ(code, 0) << out;
        return out;
    }

    test::TempFolders tmp_;
    test::ScopedScriptedUi ui_;
    paths::Path dir_;
};

// Traced cases: "  ab cdefghijk" is trimmed, cut to "ab cdefghi", then its blank becomes "_". In
// "ME (kcal)" the blank and both parentheses each become "_". In "abcdefghij!" the "!" falls
// outside the ten characters and never becomes an underscore.
TEST(ShortName, FollowsTheRuleStepByStep) {
    struct Case {
        std::string typed, expected;
    } cases[] = {
        {"crude prot", "CRUDE_PROT"},
        {cp("Şeker %"), "SEKER__"},
        {" cp ", "CP"},
        // Cut to ten characters before anything is replaced.
        {"abcdefghij!", "ABCDEFGHIJ"},
        {"  ab cdefghijk", "AB_CDEFGHI"},
        // The dotless i becomes a plain I, never the dotted capital.
        {cp("çiğ"), "CIG"},
        {cp("ılık"), "ILIK"},
        {"ME (kcal)", "ME__KCAL_"},
        {"", ""},
    };
    // The typed text is streamed so a failing case names itself.
    for (const auto& c : cases) EXPECT_EQ(nutrientShortName(c.typed), c.expected) << c.typed;
}

// Five fixed fields always come first. Empty and blank names are dropped, " CP " is trimmed to CP,
// and the later "CP" and "cp" are dropped as repeats, so repeats are found regardless of letter
// case.
TEST(MatrixFields, OneBuilderSkipsEmptyAndRepeatedShortNames) {
    const auto fields = matrixFieldList({"WEIGHT", "DM", "", " CP ", "CP", "cp", "  "});
    EXPECT_EQ(names(fields), (std::vector<std::string>{"KOD", "YM_ADI", "FIATI", "STOKDA", "GRUBU",
                                                        "WEIGHT", "DM", "CP"}));
    // Nutrient fields are character fields of width 11, as fields[7] shows, while STOKDA at index
    // 3 is logical.
    EXPECT_EQ(fields[0].length, 5);  // as wide as the first run makes it
    EXPECT_EQ(fields[3].type, 'L');
    EXPECT_EQ(fields[7].type, 'C');
    EXPECT_EQ(fields[7].length, 11);
    // MASCAN trims blanks but compares letter case exactly: " CP " gives 1, while "cp" gives 0.
    EXPECT_EQ(MASCAN(fields, " CP "), 1);
    EXPECT_EQ(MASCAN(fields, "cp"), 0);  // exact
}

// The fixed names are recognised after trimming and regardless of case. Near names such as FIAT or
// KODX and nutrient names are not fixed.
TEST(MatrixFields, EveryShortNameMustGetAColumnOfItsOwn) {
    for (const char* fixed : {"FIATI", "KOD", "YM_ADI", "STOKDA", "GRUBU", " fiati ", "Grubu"})
        EXPECT_TRUE(isMatrixFixedField(fixed)) << fixed;
    for (const char* other : {"FIAT", "CP", "KODX", ""}) EXPECT_FALSE(isMatrixFixedField(other)) << other;

    // The result is nullopt when every short name can have its own column. Otherwise it is the
    // first name that cannot: a fixed name, a repeat under another case, or a blank name, which
    // comes back as "".
    EXPECT_EQ(matrixColumnMismatch({"WEIGHT", "DM", "CP", "CALCIUM"}), std::nullopt);
    EXPECT_EQ(matrixColumnMismatch({"WEIGHT", "DM", "FIATI", "CALCIUM"}), "FIATI");
    EXPECT_EQ(matrixColumnMismatch({"WEIGHT", "DM", "CP", "cp"}), "cp");
    EXPECT_EQ(matrixColumnMismatch({"WEIGHT", " ", "CP"}), "");
}

// One sign rule for every road into the matrix, the composition forms'
// included: only the price refuses a value below zero.
TEST(MatrixFields, OnlyThePriceTakesNoValueBelowZero) {
    // The price is unsigned even when written " fiati ". Every nutrient name, including "DCAD "
    // with its trailing blank, is signed.
    EXPECT_EQ(matrixFieldSign("FIATI"), text::NumberSign::Unsigned);
    EXPECT_EQ(matrixFieldSign(" fiati "), text::NumberSign::Unsigned);
    for (const char* nutrient : {"ED", "DCAD ", "CP", "DM", "ME_PO"})
        EXPECT_EQ(matrixFieldSign(nutrient), text::NumberSign::Signed) << nutrient;
}

// A typed value keeps its field's decimals (four at most) in 11 characters.
TEST(MatrixFields, ATypedValueIsWrittenWithItsFieldsDecimals) {
    // The value is right-aligned in 11 characters with min(decimals, 4) places: "2.3457" with six
    // defined keeps four. Trailing zeros are dropped down to the field's decimals, and an empty
    // number gives 11 blanks.
    struct Case {
        const char* number;  // as the number reader took it
        int decimals;
        const char* kept;
    } cases[] = {
        {"8.75", 2, "       8.75"},  // was "8.7500" beside the shipped "8.50"
        {"8.7500", 2, "       8.75"},  // zeros at the end are no decimals
        {"-5054.8", 1, "    -5054.8"},
        {"3350.0000", 0, "       3350"},
        {"12", 0, "         12"},
        {"2.3457", 6, "     2.3457"},  // six defined, four kept
        {"99999999.99", 2, "99999999.99"},
        {"", 2, "           "},
    };
    for (const Case& c : cases) EXPECT_EQ(typedMatrixValue(c.number, c.decimals), c.kept) << c.number;
}

// The definitions hold an empty name and a repeated CP. The matrix built from them therefore has
// only WEIGHT, DM and CP after the fixed fields, while KRVBMDESC.DBF keeps all five records.
TEST_F(RefTablesTest, CreatedTablesAreReadByAnotherReader) {
    ASSERT_TRUE(CREATEDATAFILE_HTBS());
    ASSERT_TRUE(CREATEDATAFILE_HTKOD());
    writeDefinitions({"WEIGHT", "DM", "", "CP", "CP"});
    ASSERT_TRUE(CREATERMDATAFILE());

    std::string htbs = "KOD:N3 BMNAME:C30 ABRRE:C15";
    // The spec table ends in 50 logical columns named "1" to "50", each one character wide.
    for (int i = 1; i <= 50; ++i) htbs += " " + std::to_string(i) + ":L1";
    EXPECT_EQ(readByDbfread(dir_ / "KRVHTBMSPEC.DBF"), htbs + "\n0\n");
    EXPECT_EQ(readByDbfread(dir_ / "KRVHATUKOD.DBF"), "KOD:N3 HTNAME:C40\n0\n");
    EXPECT_EQ(readByDbfread(dir_ / "KRVBMDESC.DBF"), "KOD:N3 NAME:C30 ABRRE:C10 UNIT:C11 DECIM:N3\n5\n");
    EXPECT_EQ(readByDbfread(dir_ / "KRVREFMAT.DBF"),
              "KOD:N5 YM_ADI:C30 FIATI:C11 STOKDA:L1 GRUBU:C11 WEIGHT:C11 DM:C11 CP:C11\n0\n");
    // Successful creation shows no message at all.
    EXPECT_TRUE(ui_->messages().empty());
}

// Without KRVBMDESC.DBF the structure is empty and CREATERMDATAFILE fails without leaving a matrix
// file. Two messages appear, and the first names the missing file.
TEST_F(RefTablesTest, MissingDefinitionsGiveNoMatrixAndTheOpenerSaysWhy) {
    EXPECT_TRUE(DBFSTRUCTCREATE().empty());
    EXPECT_FALSE(CREATERMDATAFILE());
    EXPECT_FALSE(fs::exists((dir_ / "KRVREFMAT.DBF").fs()));
    ASSERT_EQ(ui_->messages().size(), 2u);
    EXPECT_EQ(ui_->messages()[0].text, "No KRVBMDESC.DBF file exist..!");
}

// Each failed creation adds exactly one "Hata..." message. Its text starts with the operation's
// line followed by a blank line.
TEST_F(RefTablesTest, FailedCreationShowsTheOperationsMessage) {
    // The folder is gone: nothing can be created in it.
    setReferenceFolderSource([this] { return dir_ / "none/deeper"; });
    EXPECT_FALSE(BM_CREATEDATAFILE());
    EXPECT_FALSE(CREATEDATAFILE_HTBS());
    ASSERT_EQ(ui_->messages().size(), 2u);
    EXPECT_EQ(ui_->messages()[0].caption, "Hata...");
    EXPECT_TRUE(ui_->messages()[0].text.starts_with("Nutrient defination database could not be created...\r\n\r\n"));
    EXPECT_TRUE(ui_->messages()[1].text.starts_with("Animal type nutrient spec database could not be created...\r\n\r\n"));
}

// Below the operation's message come the file and the reason it could not
// be made.
TEST_F(RefTablesTest, FailedCreationNamesTheFileAndTheCause) {
    // `blocked` makes a folder under the case folder; "KRVHATUKOD.DBF/x" turns the table's own
    // path into a directory, which gives EISDIR. With folderSet false the source returns an empty
    // Path.
    const struct {
        const char* what;
        bool (*create)();
        const char* file;
        const char* text;
        const char* blocked;  // made a folder, or ""
        rlim_t limit;         // a full disk past this size, or 0
        bool folderSet;
        std::string cause;
    } cases[] = {
        {"folder gone", BM_CREATEDATAFILE, "KRVBMDESC.DBF", "Nutrient defination database could not be created...",
         "", 0, true, std::strerror(ENOENT)},
        {"folder in the file's place", CREATEDATAFILE_HTKOD, "KRVHATUKOD.DBF",
         "Animal type code database could not be created...", "KRVHATUKOD.DBF/x", 0, true, std::strerror(EISDIR)},
        {"full disk", CREATEDATAFILE_HTBS, "KRVHTBMSPEC.DBF",
         "Animal type nutrient spec database could not be created...", "", 200, true, test::fullDiskReason()},
        {"no folder set", BM_CREATEDATAFILE, "KRVBMDESC.DBF", "Nutrient defination database could not be created...",
         "", 0, false, "no reference database folder is set."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ui_->clear();
        const paths::Path folder = tmp_.path(std::string("case ") + c.what);
        // Only "folder gone" leaves its folder uncreated, which is what makes the creation fail
        // with ENOENT.
        if (std::string(c.what) != "folder gone") fs::create_directories(folder.fs());
        if (*c.blocked) fs::create_directories((folder / c.blocked).fs());
        setReferenceFolderSource([&] { return c.folderSet ? folder : paths::Path(); });
        // Gives "created", "silent" when no message was shown, or the last message's text, so each
        // outcome can be checked against the expected head.
        auto run = [&] {
            if (c.create()) return std::string("created");
            return ui_->messages().empty() ? std::string("silent") : ui_->messages().back().text;
        };
        const std::string text = c.limit ? test::runWithFullDisk(c.limit, run) : run();
        // With no folder set, the message shows the bare file name rather than a path.
        const paths::Path file = c.folderSet ? folder / c.file : paths::Path(c.file);
        const std::string head = std::string(c.text) + "\r\n\r\n" + paths::shown(file) + "\r\n\r\nError: ";
        EXPECT_TRUE(text.starts_with(head)) << text;
        // The cause is searched for only after the head, so it must appear in the reason part of
        // the message.
        EXPECT_NE(text.find(c.cause, head.size()), std::string::npos) << text;
    }
}

// Definitions map to KOD 1..4 with decimals 9, 8, 7 and 6. CP, at position 2 of the matrix, takes
// record 4's decimals 6, unit and name. DM takes decimals 7. OLDONE, defined nowhere, falls back
// to 4 decimals, an empty unit and the placeholder name.
TEST_F(RefTablesTest, ColumnsFollowDefinitionsByShortNameNotPosition) {
    writeDefinitions({"WEIGHT", "", "DM", "CP"});
    const auto defs = readNutrientDefinitions();
    ASSERT_TRUE(defs);
    ASSERT_EQ(defs->size(), 4u);
    // A matrix out of step: CP before DM, and a column nobody defines.
    const auto structure = matrixFieldList({"WEIGHT", "CP", "DM", "OLDONE"});
    const auto cols = resolveMatrixColumns(structure, *defs);
    ASSERT_EQ(cols.size(), 4u);
    EXPECT_EQ(cols[1].field, "CP");
    EXPECT_EQ(cols[1].decimals(), 6);
    EXPECT_EQ(cols[1].unit(), "u 4");
    EXPECT_EQ(cols[1].fullName(), "Name 4");
    EXPECT_EQ(cols[2].decimals(), 7);
    EXPECT_EQ(cols[3].decimals(), 4);
    EXPECT_EQ(cols[3].unit(), "");
    EXPECT_EQ(cols[3].fullName(), "Nutrient names were not written...");
}

}  // namespace
