// The array server's imports and exports and the text forms of its values.
#include <gtest/gtest.h>

#include "array_server_fixture.h"
#include "platform/dbf/table.h"
#include "support/child_process.h"
#include "support/temp_folders.h"

namespace tarvo::classlib {
namespace {

using testing::descriptor;
using testing::RecordingClient;

ListRef fourTypes() {
    return Value::list({descriptor("NAME", "C", 5), descriptor("QTY", "N", 6, 2), descriptor("WHEN", "D", 8),
                        descriptor("OK", "L", 1)})
        .listRef();
}

ListRef oneRow() {
    auto rows = std::make_shared<ValueList>();
    rows->push_back(Value::list({Value("AB"), Value(1.5), Value(Date::fromYmd(2024, 1, 31)), Value(true)}));
    return rows;
}

TEST(ArrayServerExport, DelimitedAndFixedWidthLinesByteForByte) {
    test::TempFolders tmp;
    ARRAYSERVER s(fourTypes(), oneRow());
    RecordingClient client;
    s.RegisterClient(&client);
    ASSERT_TRUE(s.COPYDELIMITED(tmp.path("out.txt")));
    EXPECT_EQ(test::readFile(tmp.path("out.txt")), "AB   ,  1.50,20240131,T\r\n");
    EXPECT_EQ(client.codes(), (std::vector<int>{NOTIFYINTENTTOMOVE, NOTIFYFILECHANGE}));
    ASSERT_TRUE(s.COPYSDF(tmp.path("out.sdf")));
    EXPECT_EQ(test::readFile(tmp.path("out.sdf")), "AB     1.5020240131T\r\n");
    ASSERT_TRUE(s.COPYDELIMITED(tmp.path("out.txt"), ';'));  // replaces the old contents
    EXPECT_EQ(test::readFile(tmp.path("out.txt")), "AB   ;  1.50;20240131;T\r\n");
    client.seen.clear();
    EXPECT_FALSE(s.COPYDELIMITED(tmp.path("no/such/folder/out.txt")));
    EXPECT_TRUE(client.seen.empty());
}

TEST(ArrayServerImport, RoundTripOfEveryTypeKeepsDates) {
    test::TempFolders tmp;
    auto structure = Value::list({descriptor("NAME", "C", 5), descriptor("QTY", "N", 6, 2),
                                  descriptor("WHEN", "D", 8), descriptor("OK", "L", 1),
                                  descriptor("NOTE", "M", 10)})
                         .listRef();
    auto rows = std::make_shared<ValueList>();
    rows->push_back(Value::list({Value("AB"), Value(1.5), Value(Date::fromYmd(2024, 1, 31)), Value(true),
                                 Value("memo text")}));
    rows->push_back(Value::list({Value("XYZWV"), Value(-2.25), Value(Date{}), Value(false), Value("m")}));
    ARRAYSERVER source(structure, rows);
    for (bool delimited : {true, false}) {
        SCOPED_TRACE(delimited ? "delimited" : "fixed width");
        const paths::Path file = tmp.path(delimited ? "rt.txt" : "rt.sdf");
        ASSERT_TRUE(delimited ? source.COPYDELIMITED(file) : source.COPYSDF(file));
        ARRAYSERVER back(structure, std::make_shared<ValueList>());
        ASSERT_TRUE(delimited ? back.APPENDDELIMITED(file) : back.APPENDSDF(file));
        ASSERT_EQ(back.RECCOUNT(), 2u);
        for (size_t r = 0; r < 2; ++r) {
            const ValueList& got = (*back.DATA())[r].items();
            const ValueList& want = (*rows)[r].items();
            EXPECT_EQ(got[0].text(), (r == 0 ? "AB   " : "XYZWV"));
            EXPECT_EQ(got[1].number(), want[1].number());
            EXPECT_EQ(got[2].date().day, want[2].date().day);
            EXPECT_EQ(got[3].logical(), want[3].logical());
            EXPECT_EQ(got[4].text(), want[4].text());
        }
        EXPECT_EQ(back.RECNO(), 2u);
        EXPECT_FALSE(back.EOF_());
    }
}

TEST(ArrayServerImport, DelimitedLinesOfEveryShape) {
    test::TempFolders tmp;
    auto structure = Value::list({descriptor("A", "C", 4), descriptor("B", "C", 4), descriptor("N", "N", 5)}).listRef();
    ASSERT_TRUE(test::writeFile(tmp.path("in.txt"),
                                "x,y,3,extra\r\n"       // extra pieces dropped
                                "p\r\n"                 // fewer pieces: EMPTYROW values
                                "\r\n"                  // empty: no row
                                "  \r\n"                // blanks: a row
                                "\"AB\",\"CD\"\r\n"     // quoted texts lose their quotes
                                "e,f,7\r\n"));          // and the separator stays
    ARRAYSERVER s(structure, std::make_shared<ValueList>());
    RecordingClient client;
    s.RegisterClient(&client);
    ASSERT_TRUE(s.APPENDDELIMITED(tmp.path("in.txt")));
    EXPECT_EQ(client.codes(), (std::vector<int>{NOTIFYINTENTTOMOVE, NOTIFYFILECHANGE}));
    const ValueList& rows = *s.DATA();
    ASSERT_EQ(rows.size(), 5u);
    auto item = [&](size_t r, size_t c) { return rows[r].items()[c]; };
    EXPECT_EQ(item(0, 0).text(), "x   ");
    EXPECT_EQ(item(0, 2).number(), 3);
    EXPECT_EQ(item(1, 0).text(), "p   ");
    EXPECT_EQ(item(1, 1).text(), "    ");
    EXPECT_EQ(item(2, 0).text(), "    ");
    EXPECT_EQ(item(3, 0).text(), "AB  ");
    EXPECT_EQ(item(3, 1).text(), "CD  ");
    EXPECT_EQ(item(4, 0).text(), "e   ");
    EXPECT_EQ(item(4, 2).number(), 7);
    EXPECT_EQ(s.RECNO(), 5u);
}

TEST(ArrayServerImport, AwkwardTextsReadBackEqualInEveryTextForm) {
    // Texts that hold the separator or quotes, or start with blanks, in front
    // of numbers and dates that a shifted column or a switched separator
    // would spoil.
    test::TempFolders tmp;
    auto structure = Value::list({descriptor("NAME", "C", 8), descriptor("QTY", "N", 7, 2),
                                  descriptor("WHEN", "D", 8), descriptor("OK", "L", 1), descriptor("TAG", "C", 4)})
                         .listRef();
    const char* names[] = {"a,b", "say \"hi\"", "  lead", "\"", "x;y z", "\"q\",\"r\"", "plain"};
    auto rows = std::make_shared<ValueList>();
    int n = 0;
    for (const char* name : names) {
        ++n;
        rows->push_back(Value::list({Value(name), Value(n == 2 ? -2.0 : double(n)), Value(Date::fromYmd(2024, 2, n)),
                                     Value(n % 2 == 0), Value(n == 3 ? "\"," : "t")}));
    }
    ARRAYSERVER source(structure, rows);
    // A fixed-width file has no quotes: such texts are refused there
    // (FixedWidthCopyTakesATextWholeInItsColumnOrRefusesIt).
    struct Form {
        const char* name;
        char separator;
    } forms[] = {{"comma", ','}, {"semicolon", ';'}, {"blank", ' '}};
    for (const Form& form : forms) {
        SCOPED_TRACE(form.name);
        const paths::Path file = tmp.path(std::string(form.name) + ".txt");
        ASSERT_TRUE(source.COPYDELIMITED(file, form.separator));
        ARRAYSERVER back(structure, std::make_shared<ValueList>());
        ASSERT_TRUE(back.APPENDDELIMITED(file, form.separator));
        ASSERT_EQ(back.RECCOUNT(), rows->size());
        for (size_t r = 0; r < rows->size(); ++r) {
            const ValueList& got = (*back.DATA())[r].items();
            EXPECT_EQ(got[0].text(), source.USUAL2STRING((*rows)[r].items()[0], 1)) << r;
            EXPECT_EQ(got[1].number(), r == 1 ? -2.0 : double(r + 1)) << r;
            EXPECT_EQ(got[2].date().day, Date::fromYmd(2024, 2, int(r + 1)).day) << r;
            EXPECT_EQ(got[3].logical(), r % 2 == 1) << r;
            EXPECT_EQ(got[4].text(), r == 2 ? "\",  " : "t   ") << r;
        }
    }
    // Plain values stay plain: only the awkward ones are quoted.
    ASSERT_TRUE(source.COPYDELIMITED(tmp.path("plain.txt")));
    const std::string written = test::readFile(tmp.path("plain.txt"));
    EXPECT_NE(written.find("\r\nplain   ,   7.00,20240207,F,t   \r\n"), std::string::npos) << written;
    EXPECT_EQ(written.substr(0, 8), "\"a,b    ");
}

// Every field of a fixed-width line takes exactly its width, so other
// programs find each column where the structure says. A text that does not
// fit its column as it stands (longer, or needing quotes the file does not
// have) is refused with the field and record named, and nothing is written:
// it would come back as another text, or move the columns after it.
TEST(ArrayServerImport, FixedWidthCopyTakesATextWholeInItsColumnOrRefusesIt) {
    test::TempFolders tmp;
    auto structure =
        Value::list({descriptor("NAME", "C", 6), descriptor("NOTE", "M", 10), descriptor("QTY", "N", 6, 2)})
            .listRef();
    auto rowsOf = [](std::initializer_list<std::pair<const char*, const char*>> texts) {
        auto rows = std::make_shared<ValueList>();
        double n = 0;
        for (const auto& [name, note] : texts) rows->push_back(Value::list({Value(name), Value(note), Value(++n)}));
        return rows;
    };
    // Texts that fit: each line is 22 characters and each column in place.
    ARRAYSERVER fits(structure, rowsOf({{"abc", "eleven chr"}, {"abcdef", "m"}, {"x", ""}, {"a b   ", "two words"}}));
    ASSERT_TRUE(fits.COPYSDF(tmp.path("fits.sdf")));
    EXPECT_TRUE(fits.exportRefusal().empty());
    EXPECT_EQ(test::readFile(tmp.path("fits.sdf")),
              "abc   eleven chr  1.00\r\n"
              "abcdefm           2.00\r\n"
              "x                 3.00\r\n"
              "a b   two words   4.00\r\n");
    ARRAYSERVER back(structure, std::make_shared<ValueList>());
    ASSERT_TRUE(back.APPENDSDF(tmp.path("fits.sdf")));
    ASSERT_EQ(back.RECCOUNT(), 4u);
    const char* notes[] = {"eleven chr", "m", "", "two words"};
    for (size_t r = 0; r < 4; ++r) EXPECT_EQ((*back.DATA())[r].items()[1].text(), notes[r]) << r;

    struct Case {
        const char* name;
        const char* note;
        const char* field;   // named in the refusal
        const char* reason;  // a piece of it
    };
    const Case cases[] = {
        {"abc", "eleven chrs", "NOTE", "11 characters long"},  // read back as "eleven chr"
        {"abcdefg", "m", "NAME", "7 characters long"},         // would be cut to "abcdef"
        {"say \"h", "m", "NAME", "quote"},                      // doubled, two columns wider
        {"abc", "\"q\"", "NOTE", "quote"},
        {"  x", "m", "NAME", "starts with blanks"},           // quoted, two columns wider
        {"abc", " lead", "NOTE", "starts with blanks"},
        {"abc", "trail ", "NOTE", "ends with blanks"},         // read back without them
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " / " + c.note);
        const paths::Path file = tmp.path("refused.sdf");
        ASSERT_TRUE(test::writeFile(file, "old contents"));
        ARRAYSERVER source(structure, rowsOf({{"plain", "m"}, {c.name, c.note}}));
        RecordingClient client;
        source.RegisterClient(&client);
        EXPECT_FALSE(source.COPYSDF(file));
        const std::string& refusal = source.exportRefusal();
        EXPECT_NE(refusal.find(std::string("field ") + c.field + " of record 2"), std::string::npos) << refusal;
        EXPECT_NE(refusal.find(c.reason), std::string::npos) << refusal;
        EXPECT_EQ(test::readFile(file), "old contents");
        EXPECT_TRUE(client.seen.empty());
    }
}

TEST(ArrayServerImport, LinesLongerThanAThousandCharactersStayOneRecord) {
    test::TempFolders tmp;
    const std::string memo(2005, 'm');
    struct Case {
        const char* name;
        ListRef structure;
        Value first;
    } cases[] = {
        {"wide text", Value::list({descriptor("NAME", "C", 1030), descriptor("QTY", "N", 6, 2)}).listRef(),
         Value("x")},
        {"long memo", Value::list({descriptor("NOTE", "M", 10), descriptor("QTY", "N", 6, 2)}).listRef(),
         Value(memo)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto rows = std::make_shared<ValueList>();
        rows->push_back(Value::list({c.first, Value(5)}));
        rows->push_back(Value::list({c.first, Value(7)}));
        ARRAYSERVER source(c.structure, rows);
        const paths::Path file = tmp.path(std::string(c.name) + ".txt");
        ASSERT_TRUE(source.COPYDELIMITED(file));
        ARRAYSERVER back(c.structure, std::make_shared<ValueList>());
        ASSERT_TRUE(back.APPENDDELIMITED(file));
        ASSERT_EQ(back.RECCOUNT(), 2u);
        for (size_t r = 0; r < 2; ++r) {
            const ValueList& got = (*back.DATA())[r].items();
            EXPECT_EQ(got[0].text(), source.USUAL2STRING(c.first, 1)) << r;
            EXPECT_EQ(got[1].number(), r == 0 ? 5 : 7) << r;
        }
    }
}

// A line break inside a text is part of the field: a delimited copy quotes
// it and reads it back as one record; a fixed-width copy, which has no
// quotes to hold it, refuses the rows whole and says which field.
TEST(ArrayServerImport, LineBreaksInsideTextsStayInsideTheirRecord) {
    test::TempFolders tmp;
    auto structure = Value::list({descriptor("NAME", "C", 12), descriptor("NOTE", "M", 10),
                                  descriptor("QTY", "N", 6, 2)})
                         .listRef();
    auto rows = std::make_shared<ValueList>();
    rows->push_back(Value::list({Value("a\r\nb"), Value("line 1\nline 2\r\n"), Value(1.0)}));
    rows->push_back(Value::list({Value("plain"), Value("\"q\"\n,x"), Value(2.0)}));
    rows->push_back(Value::list({Value("  \r"), Value("\n"), Value(3.0)}));
    ARRAYSERVER source(structure, rows);
    for (char separator : {',', ';', ' '}) {
        SCOPED_TRACE(std::string("separator ") + separator);
        const paths::Path file = tmp.path("breaks.txt");
        ASSERT_TRUE(source.COPYDELIMITED(file, separator));
        EXPECT_TRUE(source.exportRefusal().empty());
        ARRAYSERVER back(structure, std::make_shared<ValueList>());
        ASSERT_TRUE(back.APPENDDELIMITED(file, separator));
        ASSERT_EQ(back.RECCOUNT(), rows->size());
        for (size_t r = 0; r < rows->size(); ++r) {
            const ValueList& got = (*back.DATA())[r].items();
            const ValueList& want = (*rows)[r].items();
            EXPECT_EQ(got[0].text(), source.USUAL2STRING(want[0], 1)) << r;
            EXPECT_EQ(got[1].text(), want[1].text()) << r;
            EXPECT_EQ(got[2].number(), want[2].number()) << r;
        }
    }
    // A quote that never closes holds no line end: the rows after it stay.
    ASSERT_TRUE(test::writeFile(tmp.path("open.txt"), "\"open,memo,1\r\nnext,m,2\r\n"));
    ARRAYSERVER open(structure, std::make_shared<ValueList>());
    ASSERT_TRUE(open.APPENDDELIMITED(tmp.path("open.txt")));
    ASSERT_EQ(open.RECCOUNT(), 2u);
    EXPECT_EQ((*open.DATA())[1].items()[2].number(), 2);

    const paths::Path sdf = tmp.path("breaks.sdf");
    ASSERT_TRUE(test::writeFile(sdf, "old contents"));
    RecordingClient client;
    source.RegisterClient(&client);
    EXPECT_FALSE(source.COPYSDF(sdf));
    EXPECT_NE(source.exportRefusal().find("NAME"), std::string::npos) << source.exportRefusal();
    EXPECT_NE(source.exportRefusal().find("record 1"), std::string::npos) << source.exportRefusal();
    EXPECT_EQ(test::readFile(sdf), "old contents");
    EXPECT_TRUE(client.seen.empty());
    EXPECT_FALSE(source.COPYDELIMITED(sdf, '"'));
    EXPECT_EQ(test::readFile(sdf), "old contents");
}

// A row whose only field is an empty memo is not an empty line, which the
// reader skips: it comes back in both text forms.
TEST(ArrayServerImport, ARowOfOneEmptyMemoComesBack) {
    test::TempFolders tmp;
    auto structure = Value::list({descriptor("NOTE", "M", 10)}).listRef();
    auto rows = std::make_shared<ValueList>();
    for (const char* memo : {"first", "", "third"}) rows->push_back(Value::list({Value(memo)}));
    ARRAYSERVER source(structure, rows);
    for (bool delimited : {true, false}) {
        SCOPED_TRACE(delimited ? "delimited" : "fixed width");
        const paths::Path file = tmp.path(delimited ? "memo.txt" : "memo.sdf");
        ASSERT_TRUE(delimited ? source.COPYDELIMITED(file) : source.COPYSDF(file));
        ARRAYSERVER back(structure, std::make_shared<ValueList>());
        ASSERT_TRUE(delimited ? back.APPENDDELIMITED(file) : back.APPENDSDF(file));
        ASSERT_EQ(back.RECCOUNT(), 3u);
        EXPECT_EQ((*back.DATA())[0].items()[0].text(), "first");
        EXPECT_EQ((*back.DATA())[1].items()[0].text(), "");
        EXPECT_EQ((*back.DATA())[2].items()[0].text(), "third");
    }
}

TEST(ArrayServerImport, EmptyFileIsTrueAndSilentMissingFileIsFalse) {
    test::TempFolders tmp;
    ASSERT_TRUE(test::writeFile(tmp.path("empty.txt"), ""));
    ARRAYSERVER s(fourTypes(), std::make_shared<ValueList>());
    RecordingClient client;
    s.RegisterClient(&client);
    EXPECT_TRUE(s.APPENDDELIMITED(tmp.path("empty.txt")));
    EXPECT_TRUE(s.APPENDSDF(tmp.path("empty.txt")));
    EXPECT_TRUE(client.seen.empty());
    EXPECT_FALSE(s.APPENDDELIMITED(tmp.path("missing.txt")));
    EXPECT_FALSE(s.APPENDDB(tmp.path("missing.dbf")));
    EXPECT_TRUE(s.EOF_());
}

TEST(ArrayServerImport, ShortFixedWidthLineLeavesEmptyRowValues) {
    test::TempFolders tmp;
    ASSERT_TRUE(test::writeFile(tmp.path("in.sdf"), "\"AB\"  \r\n"));
    ARRAYSERVER s(fourTypes(), std::make_shared<ValueList>());
    ASSERT_TRUE(s.APPENDSDF(tmp.path("in.sdf")));
    const ValueList& row = (*s.DATA())[0].items();
    EXPECT_EQ(row[0].text(), "AB   ");  // quotes removed
    EXPECT_EQ(row[1].number(), 0);
    EXPECT_TRUE(row[2].date().empty());
    EXPECT_FALSE(row[3].logical());
}

TEST(ArrayServerImport, ImportMakesTheLastRowCurrentEvenWhenHidden) {
    test::TempFolders tmp;
    ASSERT_TRUE(test::writeFile(tmp.path("in.txt"), "Q,1\r\n"));
    ARRAYSERVER s(testing::nameQtyStructure(), testing::rowsOf({{"A", 1}}));
    s.SETFILTER(Value::block([](std::span<const Value>) { return Value(false); }));
    ASSERT_TRUE(s.APPENDDELIMITED(tmp.path("in.txt")));
    EXPECT_EQ(s.RECNO(), 2u);
    EXPECT_FALSE(s.EOF_());
    EXPECT_FALSE(s.BOF());
    // The current row is the stored row itself.
    s.FIELDPUT(Value("NAME"), Value("Z"));
    EXPECT_EQ(testing::nameAt(s.DATA(), 1), "Z");
}

TEST(ArrayServerText, String2UsualAndUsual2String) {
    setDateFormat("dd/mm/yyyy");
    ARRAYSERVER s(Value::list({descriptor("C", "C", 3), descriptor("N", "N", 7, 3), descriptor("D", "D", 8),
                               descriptor("L", "L", 1), descriptor("M", "M", 0), descriptor("X", "X", 2)})
                      .listRef(),
                  std::make_shared<ValueList>());
    struct LogicalCase {
        const char* text;
        bool value;
    };
    for (LogicalCase c : {LogicalCase{"Y", true}, {"y", true}, {"T", true}, {"t", true}, {"N", false},
                          {"F", false}, {"0", false}, {"", false}, {":", false}, {"Y:y", false}})
        EXPECT_EQ(s.STRING2USUAL(c.text, 4).logical(), c.value) << '"' << c.text << '"';
    EXPECT_EQ(s.STRING2USUAL("20240131", 3).date(), Date::fromYmd(2024, 1, 31));
    EXPECT_EQ(s.STRING2USUAL("31/01/2024", 3).date(), Date::fromYmd(2024, 1, 31));
    EXPECT_TRUE(s.STRING2USUAL("31/13/2024", 3).date().empty());
    EXPECT_EQ(s.STRING2USUAL("  12.5xyz", 2).number(), 12.5);
    EXPECT_EQ(s.STRING2USUAL("ABCD", 1).text(), "ABC");
    EXPECT_TRUE(s.STRING2USUAL("ab", 6).isNil());

    EXPECT_EQ(s.USUAL2STRING(Value("ABCDEF"), 1), "ABC");
    EXPECT_EQ(s.USUAL2STRING(Value(-1.5), 2), " -1.500");
    EXPECT_EQ(s.USUAL2STRING(Value(Date::fromYmd(1999, 12, 5)), 3), "19991205");
    EXPECT_EQ(s.USUAL2STRING(Value(false), 4), "F");
    EXPECT_EQ(s.USUAL2STRING(Value("a memo, whole"), 5), "a memo, whole");
    EXPECT_EQ(s.USUAL2STRING(Value("x"), 6), "");
}

// --- dBASE tables -------------------------------------------------------------

TEST(ArrayServerTables, AppendDbLeavesNilForMissingFields) {
    test::TempFolders tmp;
    const paths::Path path = tmp.path("src.dbf");
    ASSERT_TRUE(dbf::Table::create(path, {{"NAME", 'C', 5, 0}, {"WHEN", 'D', 8, 0}, {"OK", 'L', 1, 0}}));
    {
        dbf::Table t;
        ASSERT_TRUE(t.open(path));
        ASSERT_TRUE(t.append());
        t.put("NAME", "AB");
        t.put("WHEN", "20240131");
        t.putLogical("OK", true);
        ASSERT_TRUE(t.append());
        t.put("NAME", "CD");
        t.close();
    }
    ARRAYSERVER s(fourTypes(), std::make_shared<ValueList>());
    ASSERT_TRUE(s.APPENDDB(path));
    ASSERT_EQ(s.RECCOUNT(), 2u);
    const ValueList& first = (*s.DATA())[0].items();
    EXPECT_EQ(first[0].text(), "AB   ");
    EXPECT_TRUE(first[1].isNil());  // QTY is not in the table
    EXPECT_EQ(first[2].date(), Date::fromYmd(2024, 1, 31));
    EXPECT_TRUE(first[3].logical());
    EXPECT_TRUE((*s.DATA())[1].items()[1].isNil());
    EXPECT_EQ(s.RECNO(), 2u);
}

TEST(ArrayServerTables, CopyDbToANewAndAnExistingTableReadByDbfread) {
    test::TempFolders tmp;
    const paths::Path path = tmp.path("out.dbf");
    ARRAYSERVER s(fourTypes(), oneRow());
    ASSERT_TRUE(s.COPYDB(path));  // created from the structure
    ASSERT_TRUE(s.COPYDB(path));  // rows added after the existing records
    int code = -1;
    const std::string out = test::runCapture(
        {TARVO_PYTHON, "-c",
         "import sys, dbfread\n"
         "for r in dbfread.DBF(sys.argv[1]):\n"
         "    print(repr(r['NAME']), r['QTY'], r['WHEN'], r['OK'])\n",
         path.native()},
        &code);
    ASSERT_EQ(code, 0) << out;
    EXPECT_EQ(out, "'AB' 1.5 2024-01-31 True\n'AB' 1.5 2024-01-31 True\n");

    // A memo field makes no table; a target folder that does not exist fails.
    ARRAYSERVER memo(Value::list({descriptor("NOTE", "M", 10)}).listRef(), std::make_shared<ValueList>());
    EXPECT_FALSE(memo.COPYDB(tmp.path("memo.dbf")));
    EXPECT_FALSE(s.COPYDB(tmp.path("no/such/folder/out.dbf")));
}

}  // namespace
}  // namespace tarvo::classlib
