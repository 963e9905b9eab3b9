#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <optional>

#include "foundation/feed_codes.h"
#include "foundation/files.h"
#include "foundation/formula_codes.h"
#include "foundation/problem_files.h"
#include "foundation/problem_model.h"
#include "foundation/tables.h"
#include "platform/files/legacy_names.h"
#include "platform/log/program_log.h"
#include "platform/paths/paths.h"
#include "platform/text/codec.h"
#include "support/in_child.h"
#include "support/scripted_ui.h"
#include "support/shipped_data.h"
#include "support/without_write_access.h"

namespace fs = std::filesystem;
using namespace tarvo;

namespace {

class FormulaCodesTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(data_.installed()); }

    // Replaces the catalogue's rows.
    void catalogue(const std::vector<std::pair<std::string, std::string>>& rows) {
        ASSERT_TRUE(FKDATAFOPEN());
        DBSERVERR& t = *tableServers().GOFKODSERVER;
        ASSERT_TRUE(t.zap());
        for (const auto& [code, file] : rows) {
            ASSERT_TRUE(t.append());
            t.put("FEED_KOD", code);
            t.put("DATA_FNAME", file);
        }
        t.commit();
        QOREINDEX();
        tableServers().GOFKODSERVER.reset();
    }
    std::vector<std::string> storedCodes() {
        std::vector<std::string> codes;
        EXPECT_TRUE(FKDATAFOPEN());
        DBSERVERR& t = *tableServers().GOFKODSERVER;
        for (t.goTop(); !t.eof(); t.skip()) codes.push_back(trimBlanks(t.get("FEED_KOD")));
        tableServers().GOFKODSERVER.reset();
        return codes;
    }

    test::ScopedScriptedUi ui_;
    test::ShippedData data_;
};

// A file not found is not a file deleted: every code stays, its entry
// marked, and nothing is written of a removal. Only records that name no
// code or no file go (the one with a code written to the log).
TEST_F(FormulaCodesTest, ACodeWhoseFileIsNotFoundStaysMarkedAndOnlyBlankRecordsGo) {
    ASSERT_TRUE(programlog::open(data_.folders().path("config")));
    catalogue({{"BROILER", "broiler_starter.vqd"},
               {"GONE", "DELETED.VQD"},
               {"   ", "LAYING_HEN.VQD"},
               {"NOFILE", "   "},
               {"OUTSIDE", "../KRVBMDESC.DBF"},
               {"\xDE\xDDM\xDE" "EK", "\xDE\xDDM\xDE" "EK A\xD0" "AO\xD0LU.VQD"},
               {"PIG", "PIG_GROWER.VQD"}});
    const std::vector<CodeItem> list = GETFKODLIST();
    const std::vector<CodeItem> expected = {
        {kMixedCodes, kMixedCodes},
        {"    1.- BROILER", "broiler_starter.vqd", CodeFile::Found},
        {"    2.- GONE", "DELETED.VQD", CodeFile::NotFound},
        {"    3.- OUTSIDE", "../KRVBMDESC.DBF", CodeFile::NotFound},
        {"    4.- PIG", "PIG_GROWER.VQD", CodeFile::Found},
        {"    5.- \xDE\xDDM\xDE" "EK", "\xDE\xDDM\xDE" "EK A\xD0" "AO\xD0LU.VQD", CodeFile::NotFound}};
    EXPECT_EQ(list, expected);
    EXPECT_EQ(storedCodes(), (std::vector<std::string>{"BROILER", "GONE", "OUTSIDE", "PIG", "\xDE\xDDM\xDE" "EK"}));
    // One folder that holds the files of other codes: nothing to say.
    EXPECT_TRUE(ui_->messages().empty());
    EXPECT_EQ(codeFileMark(CodeFile::Found), "");
    EXPECT_EQ(codeFileMark(CodeFile::NotFound), "   (file not found)");
    const std::string log = test::readFile(programlog::file());
    programlog::close();
    EXPECT_NE(log.find("formula code NOFILE removed: it names no problem file\n"), std::string::npos) << log;
    for (const char* kept : {"GONE", "OUTSIDE", "BROILER", "PIG"}) EXPECT_EQ(log.find(kept), std::string::npos) << log;
}

// A stick mounted on the data folder is away; the user keeps working and
// saves one new problem into the empty folder under it: neither the next
// listing nor the next start, nor the stick coming back, costs a code. A
// folder a sync client has delivered only in part keeps every code too.
TEST_F(FormulaCodesTest, ProblemsSavedWhileTheFolderIsAwayCostNoCode) {
    const paths::Path data = data_.dataFolder();
    const paths::Path stick = data_.folders().path("stick");
    catalogue({{"HAFTA5", "HAFTA5.VQD"}, {"HAFTA6", "HAFTA6.VQD"}});
    for (const char* name : {"HAFTA5.VQD", "HAFTA6.VQD"}) fs::copy_file(data_.problem("PIG_GROWER.VQD").fs(), (data / name).fs());
    // What a listing gives: each entry's code and whether its file was found.
    auto listing = [] {
        std::string text;
        for (const CodeItem& item : GETFKODLIST())
            if (item.value != kMixedCodes)
                text += trimBlanks(item.text) + (item.file == CodeFile::Found ? " " : " (not found) ");
        return text;
    };
    resetFormulaCodes();
    // The stick is unmounted: the empty mount folder stands in its place.
    fs::rename(data.fs(), stick.fs());
    fs::create_directory(data.fs());
    EXPECT_EQ(listing(), "1.- HAFTA5 (not found) 2.- HAFTA6 (not found) ");
    ASSERT_EQ(ui_->messages().size(), 1u);
    EXPECT_NE(ui_->messages()[0].text.find("holds none of the problem files"), std::string::npos);
    ui_->clear();
    // File, New: HAFTA7 with its code, written into the mount folder.
    formulaCodes().GAFKODLIST = GETFKODLIST();
    ASSERT_TRUE(ADDFEEDKOD("HAFTA7", "HAFTA7.VQD"));
    fs::copy_file((stick / "PIG_GROWER.VQD").fs(), (data / "HAFTA7.VQD").fs());
    EXPECT_EQ(listing(), "1.- HAFTA5 (not found) 2.- HAFTA6 (not found) 3.- HAFTA7 ");
    // The next start, the stick still away.
    resetFormulaCodes();
    resetTableServers();
    ASSERT_TRUE(FKODDFKONTROL());
    EXPECT_EQ(listing(), "1.- HAFTA5 (not found) 2.- HAFTA6 (not found) 3.- HAFTA7 ");
    // The stick is mounted again over the folder: HAFTA7 is hidden under it.
    fs::rename(data.fs(), data_.folders().path("under the mount").fs());
    fs::rename(stick.fs(), data.fs());
    resetFormulaCodes();
    EXPECT_EQ(listing(), "1.- HAFTA5 2.- HAFTA6 3.- HAFTA7 (not found) ");
    EXPECT_EQ(storedCodes(), (std::vector<std::string>{"HAFTA5", "HAFTA6", "HAFTA7"}));
    EXPECT_TRUE(ui_->messages().empty());

    // A sync client has delivered KENDI1 but not yet KENDI2 and KENDI3.
    catalogue({{"KENDI1", "KENDI1.VQD"}, {"KENDI2", "KENDI2.VQD"}, {"KENDI3", "KENDI3.VQD"}});
    fs::copy_file(data_.problem("PIG_GROWER.VQD").fs(), data_.problem("KENDI1.VQD").fs());
    resetFormulaCodes();
    EXPECT_EQ(listing(), "1.- KENDI1 2.- KENDI2 (not found) 3.- KENDI3 (not found) ");
    EXPECT_EQ(storedCodes(), (std::vector<std::string>{"KENDI1", "KENDI2", "KENDI3"}));
    EXPECT_TRUE(ui_->messages().empty());
}

// A data folder that holds none of the codes' problems, or that cannot be
// read, is away (a stick or a share not mounted), not emptied by the user:
// every code stays, and the user is told once, the folder named.
TEST_F(FormulaCodesTest, AFolderThatHoldsNoneOfTheProblemsKeepsEveryCodeAndSaysSo) {
    const paths::Path data = data_.dataFolder();
    const paths::Path away = data_.folders().path("away");
    fs::copy_file(data_.problem("BROILER_STARTER.VQD").fs(), data_.problem("KENDI1.VQD").fs());
    const std::vector<std::pair<std::string, std::string>> rows = {{"KENDI1", "KENDI1.VQD"},
                                                                   {"BROILER_STARTER", "BROILER_STARTER.VQD"}};
    const std::string awayNote = "\r\n\r\nNo code was removed. If the folder is on a share or a removable disk that is "
                             "not there now, connect it and start the program again. A code whose problem file "
                             "was moved or deleted is marked in the formula code box; choosing it offers to "
                             "remove it.";
    const std::string holdsNone = "The data folder\r\n" + paths::shown(data) +
                                  "\r\nholds none of the problem files of the formula codes." + awayNote;
    auto cannotBeRead = [&data, &awayNote](const std::string& why) {
        return "The data folder\r\n" + paths::shown(data) + "\r\ncannot be read (" + why +
               "), so none of the problem files of the formula codes can be found there." + awayNote;
    };
    // What a start gives: the box's entries, the stored codes and the messages.
    auto start = [this] {
        std::string text = std::to_string(GETFKODLIST().size()) + " entries;";
        for (const std::string& code : storedCodes()) text += " " + code;
        for (const auto& m : ui_->messages()) text += "\n" + m.text;
        ui_->clear();
        return text;
    };
    const std::string kept = "3 entries; BROILER_STARTER KENDI1";
    const struct {
        const char* name;
        std::function<void()> takeAway;
        // The data folder's mode for a run as an ordinary user (root reads
        // and searches every folder); none: run as the test runs.
        std::optional<fs::perms> asUser;
        std::string said;
    } cases[] = {
        {"an empty folder: the stick is not mounted", [&] { fs::rename(data.fs(), away.fs()); fs::create_directory(data.fs()); },
         std::nullopt, holdsNone},
        {"a folder holding other files only",
         [&] {
             fs::rename(data.fs(), away.fs());
             ASSERT_TRUE(test::writeFile(data / "NOTES.TXT", "x"));
             ASSERT_TRUE(test::writeFile(data / "OTHER.VQD", "x"));
         },
         std::nullopt, holdsNone},
        {"no folder", [&] { fs::rename(data.fs(), away.fs()); }, std::nullopt,
         cannotBeRead("No such file or directory")},
        {"a file in its place",
         [&] {
             fs::rename(data.fs(), away.fs());
             ASSERT_TRUE(test::writeFile(data, "x"));
         },
         std::nullopt, cannotBeRead("Not a directory")},
        {"a folder the user may not read", [] {}, fs::perms::none, cannotBeRead("Permission denied")},
        // Its names can be listed, but none of its files reached.
        {"a folder the user may list but not search", [] {}, fs::perms(0644), cannotBeRead("Permission denied")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        catalogue(rows);
        resetFormulaCodes();
        c.takeAway();
        std::string outcome;
        if (c.asUser) {
            const paths::Path root = data_.folders().root();
            const fs::perms mode = *c.asUser;
            outcome = test::runInChild(
                [&root, &data, mode] {
                    std::error_code ec;
                    for (const auto& e : fs::recursive_directory_iterator(root.fs(), ec))
                        fs::permissions(e.path(), e.is_directory() ? fs::perms(0777) : fs::perms(0666), ec);
                    fs::permissions(root.fs(), fs::perms(0777), ec);
                    fs::permissions(data.fs(), mode, ec);
                    return ::geteuid() != 0 || (::setgid(65534) == 0 && ::setuid(65534) == 0);
                },
                start);
            fs::permissions(data.fs(), fs::perms(0777));
        } else {
            outcome = start();
            // Said once while the folder stays away, not at every refill.
            EXPECT_EQ(start(), kept);
        }
        EXPECT_EQ(outcome, kept + "\n" + c.said);
        // The folder comes back: its codes are all there.
        if (fs::exists(away.fs())) {
            fs::remove_all(data.fs());
            fs::rename(away.fs(), data.fs());
        }
        EXPECT_EQ(start(), kept);
        EXPECT_EQ(formulaCodes().awayFolderTold, paths::Path());
    }
}

// One code whose file is not found tells nothing of the folder: the user
// may have deleted that file. Nothing is said at the start; choosing the
// code says it.
TEST_F(FormulaCodesTest, ALoneCodeWhoseFileIsGoneIsNoFolderAway) {
    catalogue({{"KENDI1", "KENDI1.VQD"}});
    for (int start = 0; start < 2; ++start) {
        resetFormulaCodes();
        const std::vector<CodeItem> list = GETFKODLIST();
        ASSERT_EQ(list.size(), 2u);
        EXPECT_EQ(list[1].file, CodeFile::NotFound);
        EXPECT_TRUE(ui_->messages().empty()) << ui_->messages()[0].text;
    }
    EXPECT_EQ(storedCodes(), std::vector<std::string>{"KENDI1"});
}

// What the user reads of a problem file that is not there: its name, its
// folder, and what may have happened, as far as it can be told.
TEST_F(FormulaCodesTest, AFileNotFoundIsNamedWithItsFolderAndTheLikelyCause) {
    const paths::Path data = data_.dataFolder();
    const paths::Path gone = data_.folders().path("Ta\u015f\u0131nan/HAFTA5.VQD");
    const paths::Path locked = data_.folders().path("Kilitli");
    fs::create_directories(locked.fs());
    EXPECT_EQ(problemFileMissingText(data_.problem("pig_grower.vqd")), std::nullopt);  // any letter case
    EXPECT_EQ(problemFileMissingText(data / "HAFTA5.VQD"),
              "HAFTA5.VQD file could not find...\r\n\r\nFolder: " + paths::shown(data) +
                  "\r\n\r\nIt may have been moved, renamed or deleted; or the folder is on a share or a removable "
                  "disk that is not connected now, and the folder seen here stands in its place.");
    EXPECT_EQ(problemFileMissingText(gone),
              "HAFTA5.VQD file could not find...\r\n\r\nFolder: " + paths::shown(gone.parent()) +
                  "\r\n\r\nThe folder is not there: it may be on a share or a removable disk that is not "
                  "connected now, or it was moved or renamed.");
    // A folder the user may list but not search.
    const paths::Path root = data_.folders().root();
    const std::string said = test::runInChild(
        [&root, &locked] {
            std::error_code ec;
            fs::permissions(root.fs(), fs::perms(0777), ec);
            fs::permissions(locked.fs(), fs::perms(0644), ec);
            return ::geteuid() != 0 || (::setgid(65534) == 0 && ::setuid(65534) == 0);
        },
        [&locked] { return problemFileMissingText(locked / "HAFTA6.VQD").value_or("there"); });
    fs::permissions(locked.fs(), fs::perms(0777));
    EXPECT_EQ(said, "HAFTA6.VQD file could not find...\r\n\r\nFolder: " + paths::shown(locked) +
                        "\r\n\r\nThe folder cannot be read (Permission denied), so whether the file is there "
                        "cannot be told.");
}

// A code goes only on the user's word: the question names the file and
// the folder, No is the default and keeps the code; Yes removes it and
// the log says so.
TEST_F(FormulaCodesTest, ACodeWhoseFileIsMissingGoesOnlyOnAYes) {
    ASSERT_TRUE(programlog::open(data_.folders().path("config")));
    catalogue({{"HAFTA5", "HAFTA5.VQD"}, {"PIG", "PIG_GROWER.VQD"}});
    formulaCodes().GAFKODLIST = GETFKODLIST();
    const paths::Path path = data_.problem("HAFTA5.VQD");
    const std::string missing = *problemFileMissingText(path);
    ui_->answer(ui::Answer::No);
    EXPECT_FALSE(offerToRemoveCode("HAFTA5", path, missing));
    ASSERT_EQ(ui_->messages().size(), 1u);
    const auto& asked = ui_->messages()[0];
    EXPECT_EQ(asked.buttons, ui::Buttons::YesNo);
    EXPECT_EQ(asked.defaultAnswer, ui::Answer::No);
    EXPECT_EQ(asked.text, missing + "\r\n\r\nRemove the formula code HAFTA5? No keeps it, and it opens its problem "
                                    "again once the file is back.");
    EXPECT_NE(asked.text.find(paths::shown(data_.dataFolder())), std::string::npos);
    EXPECT_EQ(storedCodes(), (std::vector<std::string>{"HAFTA5", "PIG"}));
    EXPECT_EQ(formulaCodes().GAFKODLIST.size(), 3u);

    ui_->answer(ui::Answer::Yes);
    EXPECT_TRUE(offerToRemoveCode("HAFTA5", path, missing));
    EXPECT_EQ(storedCodes(), std::vector<std::string>{"PIG"});
    EXPECT_EQ(codeItemIndex(formulaCodes().GAFKODLIST, "HAFTA5"), -1);
    const std::string log = test::readFile(programlog::file());
    programlog::close();
    const std::string folder = text::cp1254ToUtf8(paths::shown(data_.dataFolder()));
    EXPECT_NE(log.find("formula code HAFTA5 removed at the user's word: its problem file HAFTA5.VQD was not found in " +
                       folder + "\n"),
              std::string::npos)
        << log;
}

TEST_F(FormulaCodesTest, LookUpsCompareWholeTexts) {
    catalogue({{"A12", "FEED12.VQD"}, {"A1", "FEED1.VQD"}});
    EXPECT_EQ(KODBUL(data_.problem("feed1.vqd")), "A1");
    EXPECT_EQ(KODBUL(paths::Path("/any/where/FEED12.vqd")), "A12");
    EXPECT_EQ(KODBUL(data_.problem("FEED.VQD")), "");

    const std::vector<CodeItem> list = {{kMixedCodes, kMixedCodes},
                                        {codeItemText(1, "A1"), "FEED1.VQD"},
                                        {codeItemText(2, "A12"), "FEED12.VQD"},
                                        {codeItemText(3, "yemi"), "YEMI.VQD"}};
    EXPECT_EQ(codeItemIndex(list, "A12"), 2);  // not the prefix A1
    EXPECT_EQ(codeItemIndex(list, "A1"), 1);
    EXPECT_EQ(codeItemIndex(list, "YEMI"), -1);  // the Turkish capital of i is the dotted one
    EXPECT_EQ(codeItemIndex(list, "Yemi"), 3);
    EXPECT_EQ(codeItemIndex(list, "A"), -1);
    EXPECT_EQ(codeItemText(100, "X"), "   100.- X");
}

TEST_F(FormulaCodesTest, AddedCodesAreNumberedOnAndRefusedInAnyCase) {
    catalogue({});
    formulaCodes().GAFKODLIST = GETFKODLIST();
    ASSERT_TRUE(ADDFEEDKOD("first", "ONE.VQD"));
    ASSERT_TRUE(ADDFEEDKOD("Second", "TWO.VQD"));
    const std::vector<CodeItem> expected = {{kMixedCodes, kMixedCodes},
                                            {"    1.- first", "ONE.VQD"},
                                            {"    2.- Second", "TWO.VQD"}};
    EXPECT_EQ(formulaCodes().GAFKODLIST, expected);

    EXPECT_FALSE(ADDFEEDKOD("SECOND", "THREE.VQD"));
    ASSERT_EQ(ui_->messages().size(), 1u);
    EXPECT_EQ(ui_->messages()[0].text, "SECOND          Code exist...\r\n\r\nPlease change this code...");
    EXPECT_EQ(formulaCodes().GAFKODLIST.size(), 3u);
    // Stored as typed, padded to fifteen.
    EXPECT_EQ(storedCodes(), (std::vector<std::string>{"Second", "first"}));

    removeFeedCode("FIRST");  // the Turkish capital of "first" is "F\xDDRST"
    EXPECT_EQ(storedCodes().size(), 2u);
    removeFeedCode("F\xDDRST");
    EXPECT_EQ(storedCodes(), (std::vector<std::string>{"Second"}));
    EXPECT_EQ(formulaCodes().GAFKODLIST.size(), 2u);
}

TEST_F(FormulaCodesTest, ANewProblemsNutrientsComeFromItsAnimalType) {
    struct Case {
        int type;
        std::size_t count;  // 0: WEIGHT and DM only
    };
    // Type 1 is the broiler starter of the shipped list; 49 has no marks;
    // 60 has no column at all.
    for (const Case& c : {Case{1, 16}, Case{49, 2}, Case{60, 2}}) {
        SCOPED_TRACE(c.type);
        resetProblemModel();
        formulaCodes().GUNEWHTKOD = c.type;
        GETBMFROMHTBS();
        const ProblemModel& m = model();
        ASSERT_EQ(m.GABMNAMES.size(), c.count);
        EXPECT_EQ(m.GABMNAMES[0], "WEIGHT");
        EXPECT_EQ(m.GABMNAMES[1], "DM");
        EXPECT_EQ(m.GABM[0].code, 1);
        EXPECT_EQ(m.GABM[0].cell(4), "     1.0000");
        EXPECT_EQ(m.GABM[1].cell(4), std::string(11, ' '));
        EXPECT_EQ(m.GAAMAT.size(), c.count);
        EXPECT_TRUE(m.GLBMCHANGED);
        EXPECT_EQ(formulaCodes().GUNEWHTKOD, 0);
        if (c.count > 2) {
            EXPECT_EQ(m.GABMNAMES[2], "CP");
            EXPECT_EQ(trimBlanks(m.GABM[2].cell(2)), "CP");
            EXPECT_EQ(m.GABMUNITS[1], "%");
        }
    }
}

TEST_F(FormulaCodesTest, TheCodeWindowListsFilesWithAndWithoutCodes) {
    catalogue({{"BROILER", "BROILER_STARTER.vqd"}, {"X", "   "}});
    fs::rename(data_.problem("LAYING_HEN.VQD").fs(), data_.problem("laying_hen.vqd").fs());
    auto entry = codeWindowRows(true);
    ASSERT_TRUE(entry);
    std::vector<std::string> files;
    for (const CodeRow& r : *entry) {
        EXPECT_EQ(r.code, std::string(15, ' '));
        files.push_back(r.file);
    }
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"PIG_GROWER.VQD", "laying_hen.vqd"}));

    auto view = codeWindowRows(false);
    ASSERT_TRUE(view);
    EXPECT_EQ(*view, (std::vector<CodeRow>{{"BROILER", "BROILER_STARTER.VQD"}}));

    ASSERT_TRUE(storeFeedCodes({{"PIG 1          ", "PIG_GROWER.VQD"}, {std::string(15, ' '), "laying_hen.vqd"}}));
    EXPECT_EQ(KODBUL(paths::Path("PIG_GROWER.VQD")), "PIG 1");
    EXPECT_EQ(codeWindowRows(true)->size(), 1u);
}

// The window's rows and the catalogue hold names in 1254 while the disk
// holds them in UTF-8; a raw 1254 name of an earlier build takes its UTF-8
// name; a name 1254 cannot hold cannot be given a code and is not listed.
TEST_F(FormulaCodesTest, TheCodeWindowCrossesNamesWithTurkishLetters) {
    catalogue({});
    for (const char* name : {"BROILER_STARTER.VQD", "LAYING_HEN.VQD", "PIG_GROWER.VQD"}) fs::remove(data_.problem(name).fs());
    test::writeFile(data_.problem("F\u0130N\u0130SHER.VQD"), "x");
    test::writeFile(data_.problem("YEM\xDD \xC7\xD0.VQD"), "x");  // raw 1254
    test::writeFile(data_.problem("\u0434.VQD"), "x");
    auto entry = codeWindowRows(true);
    ASSERT_TRUE(entry);
    std::vector<std::string> files;
    for (const CodeRow& r : *entry) files.push_back(r.file);
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"F\xDDN\xDDSHER.VQD", "YEM\xDD \xC7\xD0.VQD"}));
    EXPECT_TRUE(fs::exists(data_.problem("YEM\u0130 \u00c7\u011e.VQD").fs()));

    ASSERT_TRUE(storeFeedCodes({{"FIN", "F\xDDN\xDDSHER.VQD"}, {"YEM", "YEM\xDD \xC7\xD0.VQD"}}));
    EXPECT_EQ(KODBUL(data_.problem("F\u0130N\u0130SHER.VQD")), "FIN");
    EXPECT_EQ(KODBUL(data_.problem("yem\u0130 \u00e7\u011f.vqd")), "YEM");
    const std::vector<CodeItem> list = GETFKODLIST();  // both files are found
    EXPECT_EQ(list.size(), 3u);
}

// Only the program's own raw names are renamed: a problem file or a file
// the catalogue names. Another program's Latin-1 file in the data folder
// keeps its name.
TEST_F(FormulaCodesTest, RawNamesRenamedAreOnlyTheProgramsOwn) {
    catalogue({{"NOTES", "NOT\xDDLAR.TXT"}});
    test::writeFile(data_.problem("YEM\xDD.VQD"), "x");      // a problem file
    test::writeFile(data_.problem("NOT\xDDLAR.TXT"), "x");   // named by the catalogue
    test::writeFile(data_.problem("r\xE9sum\xE9.doc"), "a letter");  // neither
    test::writeFile(data_.problem("\xE9t\xE9.vqd.bak"), "x");
    ASSERT_TRUE(codeWindowRows(true));
    EXPECT_TRUE(fs::exists(data_.problem("YEM\u0130.VQD").fs()));
    EXPECT_TRUE(fs::exists(data_.problem("NOT\u0130LAR.TXT").fs()));
    EXPECT_EQ(test::readFile(data_.problem("r\xE9sum\xE9.doc")), "a letter");
    EXPECT_TRUE(fs::exists(data_.problem("\xE9t\xE9.vqd.bak").fs()));
    EXPECT_FALSE(fs::exists(data_.problem("r\u00e9sum\u00e9.doc").fs()));
}

// In a data folder the user may not write to, a raw name stays: the code
// window still lists it (its rows hold 1254 names), it still opens under
// its decoded name, and the names that stay are known, so the open command
// can say why its dialog does not list them.
TEST_F(FormulaCodesTest, RawNamesInAFolderThatCannotBeWrittenAreListedAndOpen) {
    catalogue({});
    fs::rename(data_.problem("PIG_GROWER.VQD").fs(), data_.problem("P\xDDG.VQD").fs());
    const std::string message = test::runWithoutWriteAccess(data_.folders().root(), data_.dataFolder(), [&] {
        std::string out;
        const files::LegacyNames legacy = adoptLegacyProblemNames(data_.dataFolder(), {});
        for (const std::string& name : legacy.kept) out += "kept " + name + "|";
        if (const auto rows = codeWindowRows(true))
            for (const CodeRow& r : *rows) out += "row " + r.file + "|";
        const paths::Path path =
            files::adoptLegacyName(paths::resolve(data_.dataFolder() / paths::fromTable("P\xDDG.VQD")));
        if (DATAFOPEN(path)) out += "opened " + paths::shown(openProblemPath().name()) + "|";
        closeProblemServer();
        return out;
    });
    EXPECT_NE(message.find("kept P\xDDG.VQD|"), std::string::npos) << message;
    EXPECT_NE(message.find("row P\xDDG.VQD|"), std::string::npos) << message;
    EXPECT_NE(message.find("opened P\xDDG.VQD|"), std::string::npos) << message;
    EXPECT_TRUE(fs::exists(data_.problem("P\xDDG.VQD").fs()));
    EXPECT_NE(keptLegacyNamesText({"P\xDDG.VQD"}).find("\nP\xDDG.VQD\n"), std::string::npos);
}

}  // namespace
