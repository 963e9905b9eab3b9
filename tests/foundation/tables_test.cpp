#include "foundation/tables.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>

#include "foundation/feed_codes.h"
#include "foundation/formula_codes.h"
#include "foundation/ref_tables.h"
#include "foundation/settings_store.h"
#include "platform/clock/clock.h"
#include "platform/dbf/cdx.h"
#include "platform/paths/paths.h"
#include "support/scripted_ui.h"
#include "support/temp_folders.h"
#include "support/without_write_access.h"

namespace fs = std::filesystem;
using namespace tarvo;

namespace {

class TablesTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "tarvo_tables_XXXXXX").string();
        dir_ = paths::Path(::mkdtemp(tmpl.data()));
        setReferenceFolderSource([this] { return dir_; });
        clock::install(&clock_);
        keptProgramFolder_ = paths::folders().GCPROGDIR;
    }
    void TearDown() override {
        paths::folders().GCPROGDIR = keptProgramFolder_;
        resetTableServers();
        resetFormulaCodes();
        clock::install(nullptr);
        setReferenceFolderSource(nullptr);
        std::error_code ec;
        fs::remove_all(dir_.fs(), ec);
    }
    paths::Path file(const std::string& name) const { return dir_ / name; }
    // A program folder for the settings store, in which earlier starts
    // recorded the reference folders they had looked at for an older
    // example set.
    void useProgramFolder(const std::string& name = "prog") {
        fs::create_directory(file(name).fs());
        paths::folders().GCPROGDIR = file(name);
    }
    // The user's ORNEK1, made through File, New after the first start: its
    // file in `folder`'s data folder and its row in the catalogue there.
    void makeUsersOrnek1(const paths::Path& folder) {
        ASSERT_TRUE(ADDFEEDKOD("ORNEK1", "ORNEK1.VQD"));
        fs::create_directories((folder / "Data").fs());
        ASSERT_TRUE(test::writeFile(folder / "Data/ORNEK1.VQD", "my ration"));
    }
    void makeTable(const std::string& name, int records = 1) {
        ASSERT_TRUE(dbf::Table::create(file(name), {{"KOD", 'N', 5, 0}, {"NAME", 'C', 10, 0}}));
        dbf::Table t;
        ASSERT_TRUE(t.open(file(name), dbf::Share::Exclusive));
        for (int i = 1; i <= records; ++i) {
            ASSERT_TRUE(t.append());
            t.putNumber("KOD", i);
        }
    }
    void makeCatalogue(const std::vector<std::pair<std::string, std::string>>& rows) {
        ASSERT_TRUE(dbf::Table::create(file("KRVFEEDKOD.DBF"), {{"FEED_KOD", 'C', 20, 0}, {"DATA_FNAME", 'C', 256, 0}}));
        dbf::Table t;
        ASSERT_TRUE(t.open(file("KRVFEEDKOD.DBF"), dbf::Share::Exclusive));
        for (const auto& [code, name] : rows) {
            ASSERT_TRUE(t.append());
            t.put("FEED_KOD", code);
            t.put("DATA_FNAME", name);
        }
    }
    std::vector<std::pair<std::string, std::string>> catalogueRows() {
        std::vector<std::pair<std::string, std::string>> rows;
        dbf::Table t;
        EXPECT_TRUE(t.open(file("KRVFEEDKOD.DBF"), dbf::Share::Shared, dbf::Access::ReadOnly));
        for (t.goTop(); !t.eof(); t.skip()) {
            auto trim = [](std::string s) { return s.erase(s.find_last_not_of(' ') + 1); };
            rows.emplace_back(trim(t.get("FEED_KOD")), trim(t.get("DATA_FNAME")));
        }
        return rows;
    }
    std::vector<std::string> indexKeys() {
        std::vector<std::string> keys;
        auto cdx = dbf::CdxFile::read(file("FEEDKODX.CDX"), nullptr);
        EXPECT_TRUE(cdx);
        if (!cdx || !cdx->find("FEEDKODX")) return keys;
        for (const auto& e : cdx->find("FEEDKODX")->entries()) keys.push_back(e.key.substr(0, e.key.find_last_not_of(' ') + 1));
        return keys;
    }

    paths::Path dir_;
    paths::Path keptProgramFolder_;
    clock::FakeClock clock_;
    test::ScopedScriptedUi ui_;
};

struct OpenerCase {
    bool (*open)();
    std::unique_ptr<DBSERVERR> TableServers::*slot;
    const char* table;
    const char* missing;
    const char* failure;
};

const OpenerCase kOpeners[] = {
    {BMDATAFOPEN, &TableServers::GOBMDESCSERVER, "KRVBMDESC.DBF", "No KRVBMDESC.DBF file exist..!",
     "Failed to open KRVBMDESC.DBF database file! : "},
    {HTBMSDFOPEN, &TableServers::GOHTBMSSERVER, "KRVHTBMSPEC.DBF", "No KRVHTBMSPEC.DBF file exist..!",
     "Failed to open database file KRVHTBMSPEC.DBF! : "},
    {HTKDATAFOPEN, &TableServers::GOHTKODSERVER, "KRVHATUKOD.DBF", "No KRVHATUKOD.DBF file exist..!",
     "Failed to open database file KRVHATUKOD.DBF! : "},
    {RMDATAFOPEN, &TableServers::GORMSERVER, "KRVREFMAT.DBF", "No KRVREFMAT.DBF file exist..!",
     "Could not open the database file KRVREFMAT.DBF! : "},
    {FKDATAFOPEN, &TableServers::GOFKODSERVER, "KRVFEEDKOD.DBF", "No KRVFEEDKOD.DBF file exist..!",
     "Could not open the KRVFEEDKOD.DBF database file! : "},
};

}  // namespace

TEST_F(TablesTest, OpenersReportAMissingTable) {
    for (const OpenerCase& c : kOpeners) {
        SCOPED_TRACE(c.table);
        ui_->clear();
        EXPECT_FALSE(c.open());
        ASSERT_EQ(ui_->messages().size(), 1u);
        EXPECT_EQ(ui_->messages()[0].caption, "Warning...");
        EXPECT_EQ(ui_->messages()[0].text, c.missing);
        EXPECT_EQ(ui_->messages()[0].icon, ui::Icon::Information);
        EXPECT_EQ(ui_->messages()[0].buttons, ui::Buttons::Ok);
        EXPECT_EQ(tableServers().*c.slot, nullptr);
    }
}

TEST_F(TablesTest, OpenersOpenExclusivelyAndReportAnOpenFailure) {
    for (const OpenerCase& c : kOpeners) {
        SCOPED_TRACE(c.table);
        if (std::string(c.table) == "KRVFEEDKOD.DBF")
            makeCatalogue({{"A", "A.VQD"}});
        else
            makeTable(c.table);
        // Found under another letter case too.
        std::string lower = c.table;
        for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        fs::rename(file(c.table).fs(), file(lower).fs());
        ui_->clear();
        ASSERT_TRUE(c.open());
        EXPECT_TRUE(ui_->messages().empty());
        DBSERVERR& server = *(tableServers().*c.slot);
        EXPECT_TRUE(server.isOpen());
        EXPECT_TRUE(server.isExclusive());
        EXPECT_FALSE(server.isReadOnly());
        // Exclusive: a second open is refused, here and by the next opener call.
        dbf::Table other;
        EXPECT_FALSE(other.open(file(c.table), dbf::Share::Shared));
        server.close();
        ASSERT_TRUE(other.open(file(c.table), dbf::Share::Exclusive));
        ui_->clear();
        EXPECT_FALSE(c.open());
        ASSERT_EQ(ui_->messages().size(), 1u);
        EXPECT_EQ(ui_->messages()[0].caption, "Hata...");
        EXPECT_EQ(ui_->messages()[0].text.rfind(c.failure, 0), 0u) << ui_->messages()[0].text;
        EXPECT_GT(ui_->messages()[0].text.size(), std::string(c.failure).size());
    }
}

TEST_F(TablesTest, ADamagedReferenceTableIsReportedAndLeftAlone) {
    makeTable("KRVREFMAT.DBF", 3);
    {
        std::fstream f(file("KRVREFMAT.DBF").fs(), std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(4);
        f.put(static_cast<char>(50));  // the header counts 50 records
    }
    std::ifstream in(file("KRVREFMAT.DBF").fs(), std::ios::binary);
    const std::string before(std::istreambuf_iterator<char>(in), {});
    EXPECT_FALSE(RMDATAFOPEN());
    ASSERT_EQ(ui_->messages().size(), 1u);
    EXPECT_EQ(ui_->messages()[0].text.rfind("Could not open the database file KRVREFMAT.DBF! : ", 0), 0u);
    EXPECT_NE(ui_->messages()[0].text.find("read-only"), std::string::npos);
    std::ifstream again(file("KRVREFMAT.DBF").fs(), std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(again), {}), before);
}

TEST_F(TablesTest, ReadOnlyMarkIsClearedOnlyInsideTheReferenceFolder) {
    makeTable("KRVHATUKOD.DBF");
    ::chmod(file("KRVHATUKOD.DBF").c_str(), 0444);
    ASSERT_TRUE(HTKDATAFOPEN());
    struct stat st;
    ASSERT_EQ(::stat(file("KRVHATUKOD.DBF").c_str(), &st), 0);
    EXPECT_TRUE(st.st_mode & S_IWUSR);

    // A file outside the folder, also when reached through a link inside it.
    std::string tmpl = (fs::temp_directory_path() / "tarvo_outside_XXXXXX").string();
    const paths::Path outsideDir(::mkdtemp(tmpl.data()));
    const paths::Path outside = outsideDir / "OUT.DBF";
    std::ofstream(outside.fs()) << "x";
    ::chmod(outside.c_str(), 0444);
    fs::create_symlink(outside.fs(), file("LINK.DBF").fs());
    EXPECT_FALSE(clearReadOnlyInReferenceFolder(outside));
    EXPECT_FALSE(clearReadOnlyInReferenceFolder(file("LINK.DBF")));
    EXPECT_FALSE(clearReadOnlyInReferenceFolder(file("../" + outsideDir.name() + "/OUT.DBF")));
    ASSERT_EQ(::stat(outside.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0444u);
    fs::remove_all(outsideDir.fs());
}

namespace {

// A server whose table layer refuses appends until a given time.
class RefusingServer : public DBSERVERR {
public:
    RefusingServer(const paths::Path& path, std::int64_t until)
        : DBSERVERR(path, true, false), until_(until) {}
    int attempts = 0;

protected:
    bool appendOnce() override {
        ++attempts;
        if (clock::current().nowMs() < until_) return false;
        return DBSERVERR::appendOnce();
    }

private:
    std::int64_t until_;
};

}  // namespace

TEST_F(TablesTest, AppendRetriesQuietlyForFiveSeconds) {
    makeTable("P.VQD", 0);
    RefusingServer server(file("P.VQD"), 3000);
    ASSERT_TRUE(server.isOpen());
    EXPECT_TRUE(server.APPEND());
    EXPECT_TRUE(ui_->messages().empty());
    EXPECT_EQ(server.attempts, 31);  // every 100 ms from 0 to 3000
    EXPECT_EQ(server.recCount(), 1u);
}

TEST_F(TablesTest, AppendAsksAfterFiveSecondsUntilCancel) {
    makeTable("P.VQD", 0);
    RefusingServer server(file("P.VQD"), 1'000'000);
    ui_->answer(ui::Answer::Retry);
    ui_->answer(ui::Answer::Cancel);
    EXPECT_FALSE(server.APPEND(false));
    ASSERT_EQ(ui_->messages().size(), 2u);
    const auto& m = ui_->messages()[0];
    EXPECT_EQ(m.caption, "P.VQD");
    EXPECT_EQ(m.text, "Append record:\r\n\r\n?");  // the refusal left no status
    EXPECT_EQ(m.icon, ui::Icon::Error);
    EXPECT_EQ(m.buttons, ui::Buttons::RetryCancel);
    EXPECT_EQ(clock_.nowMs(), 5200);  // first box after 5.1 s, the Retry 100 ms later
    EXPECT_TRUE(ui_->scriptDone());
}

TEST_F(TablesTest, AppendBoxCarriesTheTableLayersError) {
    makeTable("P.VQD", 0);
    DBSERVERR server(file("P.VQD"), true, true);  // read-only: every append refused
    ASSERT_TRUE(server.isOpen());
    ui_->answer(ui::Answer::Cancel);
    EXPECT_FALSE(server.APPEND());
    ASSERT_EQ(ui_->messages().size(), 1u);
    EXPECT_EQ(ui_->messages()[0].text.rfind("Append record:\r\n\r\nError: Append error\r\n", 0), 0u)
        << ui_->messages()[0].text;
}

TEST_F(TablesTest, AppendBoxNamesTheTableInTheUsersLetters) {
    // The file system names the table in UTF-8; the box caption is 1254.
    makeTable("G\u00fcl \u015eeker.VQD", 0);
    DBSERVERR server(file("G\u00fcl \u015eeker.VQD"), true, true);  // read-only: every append refused
    ASSERT_TRUE(server.isOpen());
    ui_->answer(ui::Answer::Cancel);
    EXPECT_FALSE(server.APPEND());
    ASSERT_EQ(ui_->messages().size(), 1u);
    EXPECT_EQ(ui_->messages()[0].caption, "G\xFCl \xDE" "eker.VQD");
}

TEST_F(TablesTest, ORecNoSeekFindsACodeAndKeepsThePosition) {
    makeTable("KRVREFMAT.DBF", 0);
    {
        dbf::Table t;
        ASSERT_TRUE(t.open(file("KRVREFMAT.DBF"), dbf::Share::Exclusive));
        for (int kod : {5, 7, 9, 7}) {
            t.append();
            t.putNumber("KOD", kod);
        }
    }
    EXPECT_EQ(ORECNOSEEK(7), 0u);  // no server open
    ASSERT_TRUE(RMDATAFOPEN());
    DBSERVERR& rm = *tableServers().GORMSERVER;
    ASSERT_TRUE(rm.go(3));
    EXPECT_EQ(ORECNOSEEK(7), 2u);
    EXPECT_EQ(rm.recNo(), 3u);
    EXPECT_EQ(ORECNOSEEK(4), 0u);
    EXPECT_EQ(rm.recNo(), 3u);
    EXPECT_FALSE(rm.eof());
    rm.goBottom();
    rm.skip();
    ASSERT_TRUE(rm.eof());
    EXPECT_EQ(ORECNOSEEK(9), 3u);
    EXPECT_TRUE(rm.eof());
}

TEST_F(TablesTest, ReferenceMatrixStructure) {
    const auto fields = HKM_STRCREATE();
    ASSERT_EQ(fields.size(), 89u);
    EXPECT_EQ(fields[0].name, "KOD");
    EXPECT_EQ(fields[0].type, 'N');
    EXPECT_EQ(fields[0].length, 5);
    EXPECT_EQ(fields[3].name, "STOKDA");
    EXPECT_EQ(fields[3].type, 'L');
    EXPECT_EQ(fields[5].name, "WEIGHT");
    EXPECT_EQ(fields[6].name, "DM");
    EXPECT_EQ(fields[88].name, "DC_HISTIDI");
    for (std::size_t i = 5; i < fields.size(); ++i) {
        EXPECT_EQ(fields[i].type, 'C');
        EXPECT_EQ(fields[i].length, 11);
    }
    for (const auto& f : fields) EXPECT_LE(f.name.size(), 10u);
    dbf::Status st;
    ASSERT_TRUE(dbf::Table::create(file("KRVREFMAT.DBF"), fields, &st)) << st.description;
    ASSERT_TRUE(RMDATAFOPEN());
    EXPECT_EQ(tableServers().GORMSERVER->fieldCount(), 89);
}

// The catalogue a start makes keeps the example rows whose problems are in
// the data folder; the others, made in that same start and naming files
// no installation writes, go at once and are no removal of the user's.
// A catalogue of an earlier start keeps them whatever the folder holds.
TEST_F(TablesTest, FirstStartCreatesTheCatalogueWithTheExamplesThatAreThere) {
    fs::create_directory(file("Data").fs());
    ASSERT_TRUE(test::writeFile(file("Data/example2.vqd"), "x"));  // any letter case
    ASSERT_TRUE(test::writeFile(file("Data/SHEEP MILK FEED.VQD"), "x"));
    EXPECT_TRUE(FKODDFKONTROL());
    EXPECT_TRUE(ui_->messages().empty());
    const std::vector<std::pair<std::string, std::string>> there = {{"EXAMPLE2", "EXAMPLE2.VQD"},
                                                                    {"SHEEP_MILK16CP", "SHEEP MILK FEED.VQD"}};
    EXPECT_EQ(catalogueRows(), there);
    EXPECT_EQ(indexKeys(), (std::vector<std::string>{"EXAMPLE2", "SHEEP_MILK16CP"}));
    ASSERT_TRUE(FKDATAFOPEN());
    DBSERVERR& fk = *tableServers().GOFKODSERVER;
    EXPECT_EQ(fk.order(), "FEEDKODX");
    EXPECT_TRUE(fk.seek("SHEEP", false));
    EXPECT_EQ(fk.recNo(), 2u);
    resetTableServers();

    // The next start: the files gone, the rows stay.
    fs::remove_all(file("Data").fs());
    ASSERT_TRUE(FKODDFKONTROL());
    EXPECT_EQ(catalogueRows(), there);
    // A start that makes the catalogue with no data folder keeps no row.
    fs::remove(file("KRVFEEDKOD.DBF").fs());
    fs::remove(file("FEEDKODX.CDX").fs());
    ASSERT_TRUE(FKODDFKONTROL());
    EXPECT_TRUE(catalogueRows().empty());
    EXPECT_TRUE(ui_->messages().empty());
}

TEST_F(TablesTest, AMissingIndexIsBuiltAndKeepsOneEntryPerCode) {
    makeCatalogue({{"B", "B.VQD"}, {"A", "A.VQD"}, {"B", "B2.VQD"}});
    ASSERT_TRUE(FKODDFKONTROL());
    EXPECT_EQ(catalogueRows().size(), 3u);  // rows untouched
    EXPECT_EQ(indexKeys(), (std::vector<std::string>{"A", "B"}));
    fs::remove(file("FEEDKODX.CDX").fs());
    ASSERT_TRUE(FKDATAFOPEN());
    EXPECT_TRUE(fs::exists(file("FEEDKODX.CDX").fs()));
    EXPECT_EQ(tableServers().GCFKODINDEX, file("FEEDKODX.CDX"));
    DBSERVERR& fk = *tableServers().GOFKODSERVER;
    ASSERT_TRUE(fk.APPEND());
    fk.put("FEED_KOD", "A");
    fk.put("DATA_FNAME", "A2.VQD");
    ASSERT_TRUE(QOREINDEX());
    fk.commit();
    fk.close();
    EXPECT_EQ(indexKeys(), (std::vector<std::string>{"A", "B"}));
    EXPECT_TRUE(ui_->messages().empty());
}

TEST_F(TablesTest, ADamagedIndexFileIsBuiltAgain) {
    makeCatalogue({{"B", "B.VQD"}, {"A", "A.VQD"}});
    std::ofstream(file("FEEDKODX.CDX").fs()) << "not an index";
    ASSERT_TRUE(FKDATAFOPEN());
    EXPECT_EQ(tableServers().GOFKODSERVER->order(), "FEEDKODX");
    tableServers().GOFKODSERVER->close();
    EXPECT_EQ(indexKeys(), (std::vector<std::string>{"A", "B"}));
}

// The question the first start over a reference folder asks of the older
// example problems `files` in its data folder.
std::string olderExamplesQuestion(const paths::Path& dataFolder, const paths::Path& backup,
                                  const std::vector<std::string>& files) {
    std::string text = "The data folder\r\n" + paths::shown(dataFolder) +
                       "\r\nholds problems under the names and formula codes of the example problems of an older "
                       "installation:";
    for (const std::string& f : files) text += "\r\n" + f;
    return text + "\r\n\r\nThey may be your own work. Move them into\r\n" + paths::shown(backup) +
           "\r\nand remove their formula codes?\r\n\r\nNo leaves every file and code as it is, and this is not "
           "asked again.";
}

// The start that first sees a reference folder asks about an older
// installation's example set: on a Yes its files are moved into a new folder
// of the data folder that the message names, and their rows go. A file
// another row names, and a row whose file is not there, stay.
TEST_F(TablesTest, OlderExampleSetIsMovedAsideOnAYesAndToldButUserCodesStay) {
    useProgramFolder();
    makeCatalogue({{"ornek1", "ORNEK1.VQD"},
                   {"ORNEK_MINE", "MYFEED.VQD"},
                   {"ABC", "ABC.VQD"},
                   {"ORNEK2", "ornek2.vqd"},
                   {"ORNEK3", "ORNEK3.VQD"},
                   {"MY3", "ORNEK3.VQD"},
                   {"ORNEK5", "ORNEK5.VQD"}});
    fs::create_directory(file("Data").fs());
    for (const char* f : {"ORNEK1.VQD", "ORNEK2.VQD", "ORNEK3.VQD", "ORNEK4.VQD", "MYFEED.VQD"})
        std::ofstream(file(std::string("Data/") + f).fs()) << f;
    fs::create_directory(file("Data/Older examples").fs());  // the user's own folder of that name
    // On one file system a file is moved, not copied: the same file, in
    // one step, with nothing deleted.
    auto fileNumber = [](const paths::Path& p) {
        struct stat st {};
        return ::stat(p.c_str(), &st) == 0 ? st.st_ino : ino_t(0);
    };
    const ino_t example1 = fileNumber(file("Data/ORNEK1.VQD"));
    ui_->answer(ui::Answer::Yes);
    ASSERT_TRUE(FKODDFKONTROL());
    EXPECT_EQ(catalogueRows(), (std::vector<std::pair<std::string, std::string>>{{"ORNEK_MINE", "MYFEED.VQD"},
                                                                                 {"ABC", "ABC.VQD"},
                                                                                 {"ORNEK3", "ORNEK3.VQD"},
                                                                                 {"MY3", "ORNEK3.VQD"},
                                                                                 {"ORNEK5", "ORNEK5.VQD"}}));
    EXPECT_EQ(indexKeys(), (std::vector<std::string>{"ABC", "MY3", "ORNEK3", "ORNEK5", "ORNEK_MINE"}));
    const paths::Path backup = file("Data/Older examples 2");
    EXPECT_FALSE(fs::exists(file("Data/ORNEK1.VQD").fs()));
    EXPECT_FALSE(fs::exists(file("Data/ORNEK2.VQD").fs()));
    EXPECT_EQ(test::readFile(backup / "ORNEK1.VQD"), "ORNEK1.VQD");
    EXPECT_EQ(test::readFile(backup / "ORNEK2.VQD"), "ORNEK2.VQD");
    EXPECT_EQ(fileNumber(backup / "ORNEK1.VQD"), example1);
    EXPECT_TRUE(fs::is_empty(file("Data/Older examples").fs()));
    EXPECT_TRUE(fs::exists(file("Data/ORNEK3.VQD").fs()));  // a user's row still names it
    EXPECT_TRUE(fs::exists(file("Data/ORNEK4.VQD").fs()));  // no example row named it
    EXPECT_TRUE(fs::exists(file("Data/MYFEED.VQD").fs()));
    ASSERT_EQ(ui_->messages().size(), 2u);
    EXPECT_EQ(ui_->messages()[0].text, olderExamplesQuestion(file("Data"), backup, {"ORNEK1.VQD", "ORNEK2.VQD"}));
    EXPECT_EQ(ui_->messages()[0].buttons, ui::Buttons::YesNo);
    EXPECT_EQ(ui_->messages()[0].defaultAnswer, ui::Answer::No);
    EXPECT_EQ(ui_->messages()[1].text,
              "The example problems of an older installation were moved out of the data folder into\r\n" +
                  paths::shown(backup) + ":\r\nORNEK1.VQD\r\nORNEK2.VQD");
    EXPECT_NE(test::readFile(file(kExampleCheckMarker)).find("the user chose to move them"), std::string::npos);
}

// A marker deleted, or a catalogue and data folder copied in from another
// computer before the first start: the names alone cannot tell examples
// from the user's work. No leaves every file and code as it is, and the
// answer is recorded: the next start asks nothing. Rows whose files are
// not there (the data folder away at that start) are never removed.
TEST_F(TablesTest, WithoutTheMarkerTheUserIsAskedAndNoKeepsEverything) {
    useProgramFolder();
    const struct {
        const char* how;
        std::function<void()> make;
    } roads[] = {
        {"the marker deleted",
         [this] {
             ASSERT_TRUE(FKODDFKONTROL());
             makeUsersOrnek1(dir_);
             fs::remove(file(kExampleCheckMarker).fs());
         }},
        {"a catalogue copied in", [this] {
             makeCatalogue({{"ORNEK1", "ORNEK1.VQD"}});
             ASSERT_TRUE(test::writeFile(file("Data/ORNEK1.VQD"), "my ration"));
         }},
    };
    for (const auto& road : roads) {
        SCOPED_TRACE(road.how);
        fs::remove_all(file("Data").fs());
        for (const char* f : {"KRVFEEDKOD.DBF", "FEEDKODX.CDX", kExampleCheckMarker}) fs::remove(file(f).fs());
        road.make();
        resetTableServers();
        ui_->clear();
        const auto rows = catalogueRows();
        ui_->answer(ui::Answer::No);
        ASSERT_TRUE(FKODDFKONTROL());
        ASSERT_EQ(ui_->messages().size(), 1u);
        EXPECT_EQ(ui_->messages()[0].text,
                  olderExamplesQuestion(file("Data"), file("Data/Older examples"), {"ORNEK1.VQD"}));
        EXPECT_EQ(ui_->messages()[0].defaultAnswer, ui::Answer::No);
        EXPECT_EQ(catalogueRows(), rows);
        EXPECT_EQ(test::readFile(file("Data/ORNEK1.VQD")), "my ration");
        EXPECT_FALSE(fs::exists(file("Data/Older examples").fs()));
        EXPECT_NE(test::readFile(file(kExampleCheckMarker)).find("ORNEK1.VQD; the user chose to keep them"),
                  std::string::npos);
        // Not asked again (an unscripted question fails the test).
        resetTableServers();
        ASSERT_TRUE(FKODDFKONTROL());
        EXPECT_EQ(catalogueRows(), rows);
        EXPECT_EQ(ui_->messages().size(), 1u);
    }
    // The data folder away at the look: nothing is there to ask about, and
    // no row goes.
    fs::remove_all(file("Data").fs());
    for (const char* f : {"KRVFEEDKOD.DBF", "FEEDKODX.CDX", kExampleCheckMarker}) fs::remove(file(f).fs());
    makeCatalogue({{"ORNEK1", "ORNEK1.VQD"}, {"ORNEK2", "ORNEK2.VQD"}});
    resetTableServers();
    ui_->clear();
    ASSERT_TRUE(FKODDFKONTROL());
    EXPECT_EQ(catalogueRows().size(), 2u);
    EXPECT_TRUE(ui_->messages().empty());
}

// A problem the user makes under an example's code and name after the first
// start is the user's: later starts leave its row and its file alone, also
// where the program folder is made afresh (a reinstall, a clean build), is
// another one, or has no settings store: the reference folder itself keeps
// the record that it has been looked at.
TEST_F(TablesTest, AUsersOrnekMadeAfterTheFirstStartSurvivesLaterStarts) {
    useProgramFolder();
    ASSERT_TRUE(FKODDFKONTROL());  // the first start makes the catalogue
    EXPECT_TRUE(fs::is_regular_file(file(kExampleCheckMarker).fs()));
    makeUsersOrnek1(dir_);
    const auto rows = catalogueRows();
    const struct {
        const char* name;
        std::function<void()> programFolder;
    } starts[] = {
        {"the same program folder", [] {}},
        {"the program folder made afresh",
         [this] {
             fs::remove_all(file("prog").fs());
             useProgramFolder();
         }},
        {"another program folder", [this] { useProgramFolder("other prog"); }},
        {"no program folder", [] { paths::folders().GCPROGDIR = paths::Path(); }},
    };
    for (const auto& start : starts) {
        SCOPED_TRACE(start.name);
        start.programFolder();
        resetTableServers();
        ASSERT_TRUE(FKODDFKONTROL());
        EXPECT_EQ(catalogueRows(), rows);
        EXPECT_EQ(test::readFile(file("Data/ORNEK1.VQD")), "my ration");
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(file("Data").fs()), fs::directory_iterator{}), 1);
    EXPECT_TRUE(ui_->messages().empty());
}

// A folder that an earlier start recorded in the settings store has been
// looked at: it is not looked at again, and from then on it keeps that
// record itself, so a store made afresh changes nothing.
TEST_F(TablesTest, AFolderTheSettingsStoreNamesCountsAsLookedAt) {
    useProgramFolder();
    makeCatalogue({{"ORNEK1", "ORNEK1.VQD"}});
    ASSERT_TRUE(test::writeFile(file("Data/ORNEK1.VQD"), "my ration"));
    {
        REGFREECONTROL store(file("prog"), kSettingsStoreName);
        ASSERT_EQ(store.RESULT(), 1);
        store.PUTSTR(kExampleCheckKey, "/some/other/SysData|" + paths::shown(dir_));
        store.KAPAT();
    }
    for (const bool freshStore : {false, true}) {
        SCOPED_TRACE(freshStore ? "a fresh store" : "the store that names the folder");
        if (freshStore) fs::remove_all(file("prog").fs());
        useProgramFolder();
        resetTableServers();
        ASSERT_TRUE(FKODDFKONTROL());
        EXPECT_EQ(catalogueRows(), (std::vector<std::pair<std::string, std::string>>{{"ORNEK1", "ORNEK1.VQD"}}));
        EXPECT_EQ(test::readFile(file("Data/ORNEK1.VQD")), "my ration");
        EXPECT_TRUE(fs::is_regular_file(file(kExampleCheckMarker).fs()));
    }
    EXPECT_TRUE(ui_->messages().empty());
}

// Several homes start from one program folder, each over a reference folder
// of its own with a long name; however many start after it, the first home
// is never looked at again.
TEST_F(TablesTest, ManyHomesOnOneProgramFolderKeepTheFirstHomesCheck) {
    useProgramFolder();
    paths::Path home;
    setReferenceFolderSource([&home] { return home; });
    auto homeFolder = [this](int n) {
        return file("home " + std::to_string(n) + "/Belgeler/Şimşek Ağaoğlu/TARVO_Lun27E SysData");
    };
    for (int n = 1; n <= 7; ++n) {
        SCOPED_TRACE(n);
        home = homeFolder(n);
        fs::create_directories(home.fs());
        resetTableServers();
        ASSERT_TRUE(FKODDFKONTROL());
        if (n == 1) makeUsersOrnek1(home);
    }
    home = homeFolder(1);
    resetTableServers();
    ASSERT_TRUE(FKODDFKONTROL());
    EXPECT_EQ(test::readFile(home / "Data/ORNEK1.VQD"), "my ration");
    ASSERT_TRUE(FKDATAFOPEN());
    EXPECT_TRUE(feedCodeIn(*tableServers().GOFKODSERVER, "ORNEK1"));
    resetTableServers();
    EXPECT_TRUE(ui_->messages().empty());
    setReferenceFolderSource([this] { return dir_; });
}

// Where the start cannot record in the folder that it looked (the user may
// not make files there), it does not look: an example's name alone never
// costs a user's file, even where the settings store could record it.
TEST_F(TablesTest, WithoutARecordTheExampleSetIsLeftAlone) {
    useProgramFolder();
    makeCatalogue({{"ORNEK1", "ORNEK1.VQD"}});
    ASSERT_TRUE(FKDATAFOPEN());  // the index is there before the folder is closed
    resetTableServers();
    ASSERT_TRUE(test::writeFile(file("Data/ORNEK1.VQD"), "x"));
    const std::string outcome = test::runWithoutWriteAccess(dir_, dir_, [this] {
        if (!FKODDFKONTROL()) return std::string("start failed");
        std::string text = std::to_string(catalogueRows().size()) + " row, ";
        text += fs::exists(file("Data/ORNEK1.VQD").fs()) ? "file kept" : "file moved";
        text += fs::exists(file(kExampleCheckMarker).fs()) ? ", marked" : "";
        for (const auto& m : ui_->messages()) text += "; " + m.text;
        return text;
    });
    EXPECT_EQ(outcome, "1 row, file kept");
    EXPECT_EQ(test::readFile(file("Data/ORNEK1.VQD")), "x");
}

TEST_F(TablesTest, ReindexWithoutAnOpenCatalogueReportsInTurkish) {
    EXPECT_FALSE(QOREINDEX());
    ASSERT_EQ(ui_->messages().size(), 1u);
    EXPECT_EQ(ui_->messages()[0].caption, "Hata...");
    EXPECT_EQ(ui_->messages()[0].text, "Karma Yem Kodlar\xFD veritaban\xFD indeksleme ba\xFE" "ar\xFDs\xFDz!");
}

// The reference folder read-only for the user: the codes' index cannot be
// made, and the start says which file, in which folder, and why.
TEST_F(TablesTest, AnIndexRefusedByAReadOnlyFolderNamesTheFileFolderAndCause) {
    const struct {
        const char* what;
        bool indexThere;
        std::function<void()> run;
        std::string caption;
    } cases[] = {
        {"built again at the start", true, [] { if (FKDATAFOPEN()) QOREINDEX(); },
         "Karma Yem Kodlar\xFD veritaban\xFD indeksleme ba\xFE" "ar\xFDs\xFDz!"},
        {"made when the catalogue opens", false, [] { FKDATAFOPEN(); }, "Index file creation failed!"},
        {"made by the start's check", false, [] { FKODDFKONTROL(); }, "Compund Feed Codes database indexing failed!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        makeCatalogue({{"B", "B.VQD"}, {"A", "A.VQD"}});
        ASSERT_TRUE(FKODDFKONTROL());
        resetTableServers();
        if (!c.indexThere) fs::remove(file("FEEDKODX.CDX").fs());
        ui_->clear();
        const std::string said = test::runWithoutWriteAccess(dir_, dir_, [&] {
            c.run();
            return ui_->messages().empty() ? std::string("nothing said") : ui_->messages().back().text;
        });
        EXPECT_EQ(said.rfind(c.caption, 0), 0u) << said;
        EXPECT_NE(said.find("FEEDKODX.CDX"), std::string::npos) << said;
        EXPECT_NE(said.find("Folder: " + paths::shown(dir_)), std::string::npos) << said;
        EXPECT_NE(said.find(std::strerror(EACCES)), std::string::npos) << said;
    }
}

TEST_F(TablesTest, ResetClosesEveryServer) {
    makeTable("KRVBMDESC.DBF");
    ASSERT_TRUE(BMDATAFOPEN());
    resetTableServers();
    EXPECT_EQ(tableServers().GOBMDESCSERVER, nullptr);
    dbf::Table t;
    EXPECT_TRUE(t.open(file("KRVBMDESC.DBF"), dbf::Share::Exclusive));
}
