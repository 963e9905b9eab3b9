/*
 * Tests the settings store REGFREECONTROL, a table file in the program folder whose fifteen
 * character fields hold named settings in one record. Each test gets a fresh, randomly named
 * temporary folder from SetUp and a scripted UI that records message boxes instead of showing
 * them. Tests open a store, write with PUTSTR or PUTSTRS, and close it with KAPAT or by leaving
 * scope. They then reopen it, or read the file through dbf::Table, to see what persisted. Later
 * groups cover filling blank settings from a registry reader and turning stored text into the
 * program-wide SettingValues.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>

#include "foundation/problem_model.h"
#include "foundation/settings_store.h"
#include "platform/dbf/table.h"
#include "platform/paths/paths.h"
#include "platform/registry/registry.h"
#include "platform/registry/registry_store.h"
#include "support/scripted_ui.h"
#include "support/without_write_access.h"

using namespace tarvo;
namespace fs = std::filesystem;

namespace {

// Every test in this file, and MigrationTest, shares this fixture, so each one starts with an
// empty folder and an empty message list.
class SettingsStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device rd;
        // The random suffix keeps repeated or parallel runs from finding each other's store file.
        dir_ = fs::temp_directory_path() / ("tarvo_settings_" + std::to_string(rd()));
        fs::create_directories(dir_);
    }
    void TearDown() override {
        std::error_code ec;
        // Write permission comes back first, because some tests strip it from the store or a
        // subfolder, and remove_all cannot delete entries under a folder it cannot write. The
        // error_code overloads keep TearDown from throwing if the folder is already gone.
        fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(dir_, ec);
    }
    paths::Path folder() const { return paths::Path(dir_); }
    // The store's name in its own letter case; StoreNameIsFoundWhateverItsCase renames the file to
    // lower case to show the lookup ignores case.
    paths::Path storePath() const { return paths::Path(dir_ / "TARVO_Lun27E.OSF"); }

    fs::path dir_;
    // Lives as long as the test, so messages() gathers every box any store showed during it.
    test::ScopedScriptedUi ui_;
};

TEST_F(SettingsStoreTest, NewStoreHasAllFieldsAndOneBlankRecord) {
    {
        // No file exists yet, so this opening creates the store.
        REGFREECONTROL store(folder(), kSettingsStoreName);
        ASSERT_EQ(store.RESULT(), 1);
        // GETVTABLE yields one name/value pair per field, which lets the test name the field that
        // fails.
        for (const auto& [name, value] : store.GETVTABLE()) EXPECT_EQ(value, "") << name;
        EXPECT_EQ(store.GETSTR("VQMixCapa"), "");
        // The store must be closed before dbf::Table opens the file, since a second opening fails
        // while one is open (see SecondStoreWhileOneIsOpenFailsWithMessage).
        store.KAPAT();
    }
    EXPECT_TRUE(ui_->messages().empty());

    dbf::Table t;
    ASSERT_TRUE(t.open(storePath(), dbf::Share::Shared, dbf::Access::ReadOnly));
    // GETDBFSTRUCT gives the expected fields in order; dbf field numbers start at 1, hence want[i
    // - 1] for field i.
    const auto want = REGFREECONTROL::GETDBFSTRUCT();
    ASSERT_EQ(t.fieldCount(), 15);
    for (int i = 1; i <= 15; ++i) {
        EXPECT_EQ(t.fieldPos(want[i - 1].name), i);  // names are matched without case
        EXPECT_EQ(t.field(i).type, 'C');
        EXPECT_EQ(t.field(i).length, want[i - 1].length);
    }
    EXPECT_EQ(t.recCount(), 1u);
    // Fixed widths that other tests depend on, for example VQRapFor's 13 in
    // LongValueIsCutToItsField.
    const std::map<std::string, int> widths = {{"VQpath", 100}, {"VQRapFor", 13}, {"VQParBir", 8},
                                               {"VQScrPos", 20}, {"VQlogo", 1}, {"VQMixCapa", 11},
                                               {"VQornek", 254}};
    for (const auto& [name, width] : widths) EXPECT_EQ(t.field(t.fieldPos(name)).length, width);
}

// Keys match without regard to case, and a key with no field is skipped on write and reads back as
// "".
TEST_F(SettingsStoreTest, ValuesSurviveReopenAndKeysIgnoreCase) {
    {
        REGFREECONTROL store(folder(), kSettingsStoreName);
        ASSERT_EQ(store.RESULT(), 1);
        store.PUTSTR("vqrapfor", "1,2,3,");
        // Surrounding spaces are not kept: "  Ton  " reads back as "Ton".
        store.PUTSTR("VQAgrBir", "  Ton  ");
        store.PUTSTR("NoSuchKey", "x");
        // Keys and values pair up by position, so "VQMIXCAPA" gets "2000.00".
        store.PUTSTRS({"VQParBir", "VQMIXCAPA"}, {"TL", "2000.00"});
        store.KAPAT();
    }
    REGFREECONTROL store(folder(), kSettingsStoreName);
    ASSERT_EQ(store.RESULT(), 1);
    const struct {
        const char* key;
        const char* value;
    } cases[] = {
        {"VQRapFor", "1,2,3,"}, {"VQRAPFOR", "1,2,3,"}, {"vqRapFor", "1,2,3,"},
        {"VQAgrBir", "Ton"},    {"VQParBir", "TL"},     {"VQMixCapa", "2000.00"},
        {"NoSuchKey", ""},      {"VQpath", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(store.GETSTR(c.key), c.value) << c.key;
    // GETSTRS answers one value per key in the order asked, with "" for a key that has no field.
    EXPECT_EQ(store.GETSTRS({"VQParBir", "nope", "vqagrbir"}),
              (std::vector<std::string>{"TL", "", "Ton"}));
}

// A value longer than its field keeps its leftmost characters and loses the rest.
TEST_F(SettingsStoreTest, LongValueIsCutToItsField) {
    REGFREECONTROL store(folder(), kSettingsStoreName);
    ASSERT_EQ(store.RESULT(), 1);
    // The trailing comma is the fourteenth character, so it is what gets dropped.
    store.PUTSTR("VQRapFor", "1,2,3,4,5,6,7,");  // 14 characters into 13
    EXPECT_EQ(store.GETSTR("VQRapFor"), "1,2,3,4,5,6,7");
    store.PUTSTR("VQrmdo", "10");
    // VQrmdo is one character wide, so "10" keeps only "1".
    EXPECT_EQ(store.GETSTR("VQrmdo"), "1");
    store.PUTSTR("VQScrPos", "10,20,1024,700,extra,more,and more");
    // VQScrPos is 20 wide, and "10,20,1024,700,extra" is exactly 20 characters long.
    EXPECT_EQ(store.GETSTR("VQScrPos"), "10,20,1024,700,extra");
}

// Opening a store whose fields differ from GETDBFSTRUCT rebuilds it with the current fields.
// Values of fields found again by name, in any case, are kept, and fields that are no longer known
// are dropped.
TEST_F(SettingsStoreTest, StoreOfAnOlderStructureIsRebuiltKeepingValues) {
    // An earlier store: fewer fields, one of them narrower, one unknown now.
    ASSERT_TRUE(dbf::Table::create(storePath(), {{"VQRMDO", 'C', 1, 0},
                                                 {"VQParBir", 'C', 4, 0},
                                                 {"VQMixCapa", 'C', 8, 0},
                                                 {"VQOld", 'C', 5, 0}}));
    {
        dbf::Table t;
        // Exclusive access so the record can be appended; close() releases the file before
        // REGFREECONTROL opens it.
        ASSERT_TRUE(t.open(storePath(), dbf::Share::Exclusive));
        ASSERT_TRUE(t.append());
        t.put("VQRMDO", "0");
        t.put("VQParBir", "Cent");
        t.put("VQMixCapa", "500.00");
        t.put("VQOld", "gone");
        t.close();
    }
    {
        REGFREECONTROL store(folder(), kSettingsStoreName);
        ASSERT_EQ(store.RESULT(), 1);
        // VQRMDO in the old file is found as VQrmdo, so its "0" carries over.
        EXPECT_EQ(store.GETSTR("VQrmdo"), "0");
        EXPECT_EQ(store.GETSTR("VQParBir"), "Cent");
        EXPECT_EQ(store.GETSTR("VQMixCapa"), "500.00");
        EXPECT_EQ(store.GETSTR("VQAgrBir"), "");
        // A byte outside ASCII is written and read back unchanged.
        store.PUTSTR("VQParBir", "Kr\xFE");
        EXPECT_EQ(store.GETSTR("VQParBir"), "Kr\xFE");
    }
    EXPECT_TRUE(ui_->messages().empty());
    // The rebuild leaves no file with the .new suffix next to the store.
    EXPECT_FALSE(fs::exists(storePath().withSuffix(".new").fs()));

    dbf::Table t;
    ASSERT_TRUE(t.open(storePath(), dbf::Share::Shared, dbf::Access::ReadOnly));
    // The rebuilt file has all fifteen fields, has lost VQOld, and still holds one record.
    EXPECT_EQ(t.fieldCount(), 15);
    EXPECT_EQ(t.fieldPos("VQOld"), 0);
    EXPECT_EQ(t.recCount(), 1u);
}

TEST_F(SettingsStoreTest, ReadOnlyStoreOpensAndBecomesWritable) {
    { REGFREECONTROL store(folder(), kSettingsStoreName); }
    // Removing every write bit makes the next opening meet a read-only file.
    fs::permissions(storePath().fs(), fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    {
        REGFREECONTROL store(folder(), kSettingsStoreName);
        ASSERT_EQ(store.RESULT(), 1);
        store.PUTSTR("VQSakla", "1");
    }
    // After a successful write, the store file has its owner write bit again.
    EXPECT_NE(fs::status(storePath().fs()).permissions() & fs::perms::owner_write, fs::perms::none);
    REGFREECONTROL store(folder(), kSettingsStoreName);
    EXPECT_EQ(store.GETSTR("VQSakla"), "1");
}

TEST_F(SettingsStoreTest, StoreNameIsFoundWhateverItsCase) {
    {
        REGFREECONTROL store(folder(), kSettingsStoreName);
        store.PUTSTR("VQParBir", "$");
    }
    // The file now has a lower-case name, which the store must still find.
    fs::rename(storePath().fs(), dir_ / "tarvo_lun27e.osf");
    REGFREECONTROL store(folder(), kSettingsStoreName);
    ASSERT_EQ(store.RESULT(), 1);
    EXPECT_EQ(store.GETSTR("VQParBir"), "$");
}

TEST_F(SettingsStoreTest, SecondStoreWhileOneIsOpenFailsWithMessage) {
    REGFREECONTROL first(folder(), kSettingsStoreName);
    ASSERT_EQ(first.RESULT(), 1);
    // The first store still holds the file, so this opening fails.
    REGFREECONTROL second(folder(), kSettingsStoreName);
    EXPECT_EQ(second.RESULT(), 0);
    // A store that failed to open reads every key as "".
    EXPECT_EQ(second.GETSTR("VQParBir"), "");
    ASSERT_EQ(ui_->messages().size(), 1u);
    EXPECT_EQ(ui_->messages()[0].caption, "Hata...");
    // rfind with position 0 is a prefix test; the system's reason follows the prefix.
    EXPECT_EQ(ui_->messages()[0].text.rfind("TARVO_Lun27E.OSF data file was not opened! : ", 0), 0u);
}

// A program folder that cannot take the store (missing, or not writable on
// a first start) is named in the user's letters, with the system's reason.
TEST_F(SettingsStoreTest, FolderThatCannotHoldTheStoreIsNamedWithTheCause) {
    const struct {
        const char* what;
        fs::path folder;
        bool locked;  // the folder exists and takes no new files
        // The errno whose strerror text the message must contain.
        int err;
    } cases[] = {
        {"missing", dir_ / "missing" / "deeper", false, ENOENT},
        {"not writable", dir_ / "Program g\u00fcl \u015eim\u015fek", true, EACCES},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ui_->clear();
        // Packs the result and the last message into "RESULT|text", so both cases are checked the
        // same way.
        auto attempt = [&] {
            REGFREECONTROL store(paths::Path(c.folder), kSettingsStoreName);
            return std::to_string(store.RESULT()) + "|" + (ui_->messages().empty() ? "" : ui_->messages().back().text);
        };
        std::string answer;
        if (c.locked) {
            // The folder must exist, so that the failure comes from missing write access and not
            // from a missing folder.
            fs::create_directories(c.folder);
            answer = test::runWithoutWriteAccess(folder(), paths::Path(c.folder), attempt);
        } else {
            answer = attempt();
        }
        // Expected start of the text: the file, then the folder as paths::shown renders it, then
        // the reason after "Error: ", with "\r\n" line breaks.
        const std::string expected = "0|TARVO_Lun27E.OSF file was not created!\r\n\r\nFolder: " +
                                     paths::shown(paths::Path(c.folder)) + "\r\nError: ";
        EXPECT_EQ(answer.rfind(expected, 0), 0u) << answer;
        // The reason is looked for only after the fixed prefix.
        EXPECT_NE(answer.find(std::strerror(c.err), expected.size()), std::string::npos) << answer;
    }
}

TEST_F(SettingsStoreTest, DamagedStoreIsReportedAndLeftAlone) {
    { std::ofstream(storePath().fs(), std::ios::binary) << "not a table at all"; }
    REGFREECONTROL store(folder(), kSettingsStoreName);
    EXPECT_EQ(store.RESULT(), 0);
    ASSERT_EQ(ui_->messages().size(), 1u);
    std::ifstream in(storePath().fs(), std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    // The unreadable file is still byte for byte what was written, so a failed open never
    // recreates it.
    EXPECT_EQ(bytes, "not a table at all");
}

// ---- taking the previous version's registry values over ----

class MigrationTest : public SettingsStoreTest {};

// ONCEKIVERILER fills only store keys that are blank, taking their values from the reader, and
// never writes to the registry.
TEST_F(MigrationTest, OnlyBlankKeysAreFilledAndNothingIsWrittenBack) {
    std::map<std::string, std::string> registry = {
        {"VQParBir", "TL"},        {"VQMixCapa", "1000.00"}, {"VQRapFor", "1,3,"},
        {"VQrmdo", ""},            {"VQScrPos", "   "},      {"VQpath", "C:\\KRV"},
        {"VQtpdf", "1"},
    };
    std::vector<std::pair<std::string, std::string>> asked;
    // Records each query and answers from the map, or with "" for a name not in it.
    RegistryReader reader = [&](const std::string& key, const std::string& name) {
        asked.emplace_back(key, name);
        auto it = registry.find(name);
        return it == registry.end() ? std::string() : it->second;
    };
    // A copy, compared at the end, to prove that taking values over changes nothing in the
    // registry.
    const auto before = registry;

    REGFREECONTROL store(folder(), kSettingsStoreName);
    ASSERT_EQ(store.RESULT(), 1);
    // A store value set before migration must win over the registry's "1000.00".
    store.PUTSTR("VQMixCapa", "2000.00");
    ONCEKIVERILER(store, reader);

    // VQScrPos's "   " counts as blank and arrives as "". VQpath and VQtpdf keep "" although the
    // registry holds values for them.
    const std::map<std::string, std::string> expected = {
        {"VQParBir", "TL"}, {"VQMixCapa", "2000.00"}, {"VQRapFor", "1,3,"}, {"VQrmdo", ""},
        {"VQScrPos", ""},   {"VQpath", ""},           {"VQtpdf", ""},       {"VQAgrBir", ""},
    };
    for (const auto& [k, v] : expected) EXPECT_EQ(store.GETSTR(k), v) << k;
    EXPECT_EQ(registry, before);
    // Asked only for the blank ordinary settings, all under the old key.
    for (const auto& [key, name] : asked) {
        // Every query uses the previous version's settings key.
        EXPECT_EQ(key, "Software\\Pelvar_Int\\VQ7ESetings");
        EXPECT_NE(name, "VQMixCapa");
        EXPECT_NE(name, "VQpath");
    }
    // Exactly eight names are asked for, not one per blank field.
    EXPECT_EQ(asked.size(), 8u);
    EXPECT_TRUE(ui_->messages().empty());
}

TEST_F(MigrationTest, WithoutRegistryValuesTheStoreIsUnchanged) {
    REGFREECONTROL store(folder(), kSettingsStoreName);
    store.PUTSTR("VQAgrBir", "Kg");
    // A reader that answers "" for everything, then an empty RegistryReader; neither changes any
    // value or shows a message.
    ONCEKIVERILER(store, [](const std::string&, const std::string&) { return std::string(); });
    ONCEKIVERILER(store, RegistryReader{});
    // Only the value written before migration remains; every other field is still blank.
    for (const auto& [k, v] : store.GETVTABLE()) EXPECT_EQ(v, k == "VQAgrBir" ? "Kg" : "") << k;
    EXPECT_TRUE(ui_->messages().empty());
}

// The whole start-up path: readSettingsAtStart opens the store, takes registry values over through
// the registry class, and loads SettingValues and the problem model.
TEST_F(MigrationTest, StartUpTakesValuesOverThroughTheRegistryClass) {
    // Registry files and the program folder are redirected into the test folder; the end of the
    // test undoes both.
    registry::setFolder(paths::Path(dir_ / "registry"));
    paths::resetFolders();
    paths::folders().GCPROGDIR = folder();
    resetSettingValues();
    CLASS_HKLM writer;
    writer.WORKING_SUBKEY("Software\\Pelvar_Int\\VQ7ESetings");
    writer.WRITESTRING("", "VQParBir", "TL");
    writer.WRITESTRING("", "VQRapEd", "2");
    // An integer value is not a string, so VQSakla counts as blank and stays "" in the store.
    writer.WRITEINT("", "VQSakla", 1);  // not a string: counts as blank
    {
        REGFREECONTROL store(folder(), kSettingsStoreName);
        // The store already holds VQRapEd "4", so the registry's "2" is not taken.
        store.PUTSTR("VQRapEd", "4");
        store.PUTSTR("VQrmdo", "0");
    }
    // Set to true first so that the false coming from the store's "0" shows it reached the problem
    // model.
    model().GLRMSOURCE = true;
    // Bytes of the LocalMachine registry file before start-up, to show that start-up writes
    // nothing to it.
    const std::string before = [] {
        std::ifstream in(registry::fileOf(registry::Root::LocalMachine).fs(), std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), {});
    }();

    CLASS_HKLM hklm;
    ASSERT_TRUE(readSettingsAtStart(registryReader(hklm)));
    EXPECT_EQ(settingValues().GCCURRENCY, "TL");
    EXPECT_TRUE(settingValues().GLVIEWHTML);     // the store's "4" wins over "2"
    EXPECT_FALSE(settingValues().GLSAVEONEXIT);
    // "0": matrix values from the problem file, and the reader sees it.
    EXPECT_FALSE(settingValues().GLRMSOURCE);
    EXPECT_FALSE(model().GLRMSOURCE);

    // This opening succeeds only because readSettingsAtStart closed its own store.
    REGFREECONTROL store(folder(), kSettingsStoreName);  // the first store was closed
    ASSERT_EQ(store.RESULT(), 1);
    EXPECT_EQ(store.GETSTR("VQParBir"), "TL");
    EXPECT_EQ(store.GETSTR("VQSakla"), "");
    std::ifstream in(registry::fileOf(registry::Root::LocalMachine).fs(), std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), {}), before);

    // Global folders and values go back to their defaults so later tests do not see this registry
    // folder.
    registry::setFolder(paths::Path());
    paths::resetFolders();
    resetSettingValues();
    resetProblemModel();
}

// A new installation: the set-up writes the installer's values, and the
// first start fills the new store with them, so a report has a viewer, all
// its sections and units. A value already in the registry is kept, and a
// store that holds a value keeps it.
TEST_F(MigrationTest, TheFirstStartTakesTheInstallerDefaults) {
    registry::setFolder(paths::Path(dir_ / "registry"));
    paths::resetFolders();
    paths::folders().GCPROGDIR = folder();
    resetSettingValues();
    CLASS_HKLM writer;
    writer.WORKING_SUBKEY("Software\\Pelvar_Int\\VQ7ESetings");
    writer.WRITESTRING("", "VQParBir", "Cent");

    // VQParBir is already "Cent", so it is not written and is absent from the returned names.
    const std::vector<std::string> written = writeInstallerDefaults();
    EXPECT_EQ(written, (std::vector<std::string>{"VQRapEd", "VQRapFor", "VQAgrBir", "VQMixCapa"}));
    // On a second run every value is already present, so the list is empty.
    EXPECT_TRUE(writeInstallerDefaults().empty());  // a second set-up changes nothing

    CLASS_HKLM hklm;
    ASSERT_TRUE(readSettingsAtStart(registryReader(hklm)));
    const SettingValues& v = settingValues();
    EXPECT_TRUE(v.GLVIEWPAD);
    for (bool section : {v.GLRPTSELYM, v.GLRPTUNSELYM, v.GLRPTBM, v.GLRPTBMO, v.GLRPTYMLIM, v.GLRPTYMG, v.GLRPTYMK})
        EXPECT_TRUE(section);
    EXPECT_EQ(v.GCCURRENCY, "Cent");
    EXPECT_EQ(v.GCWEIGHTUNIT, "Kg");
    EXPECT_EQ(v.GCMIXCAPA, "1000.00");
    {
        REGFREECONTROL store(folder(), kSettingsStoreName);
        ASSERT_EQ(store.RESULT(), 1);
        // The stored report sections read "1,2,3,4,5,6,7", the width of the 13-character field.
        EXPECT_EQ(store.GETSTR("VQRapFor"), "1,2,3,4,5,6,7");
        // Values in the store override the registry on the next start: VQRapEd "5" selects the PDF
        // viewer and "1," keeps only the first section.
        store.PUTSTR("VQRapEd", "5");
        store.PUTSTR("VQRapFor", "1,");
    }
    // Cleared first, so that the flags checked below come only from this second start.
    resetSettingValues();
    ASSERT_TRUE(readSettingsAtStart(registryReader(hklm)));
    EXPECT_TRUE(settingValues().GLVIEWPDF);
    EXPECT_FALSE(settingValues().GLVIEWPAD);
    EXPECT_TRUE(settingValues().GLRPTSELYM);
    EXPECT_FALSE(settingValues().GLRPTBM);

    registry::setFolder(paths::Path());
    paths::resetFolders();
    resetSettingValues();
    resetProblemModel();
}

// A program folder that does not exist makes start-up fail with exactly one message.
TEST_F(MigrationTest, StartUpFailsWhenTheStoreCannotBeMade) {
    paths::resetFolders();
    paths::folders().GCPROGDIR = paths::Path(dir_ / "not" / "there");
    EXPECT_FALSE(readSettingsAtStart([](const std::string&, const std::string&) { return std::string(); }));
    EXPECT_EQ(ui_->messages().size(), 1u);
    paths::resetFolders();
}

// ---- reading the settings into the program-wide values ----

TEST_F(SettingsStoreTest, SettingValuesFollowTheStore) {
    // Each case pairs stored text with the SettingValues that LOADSETTINGVALUES must produce from
    // it.
    struct Case {
        std::map<std::string, std::string> stored;
        SettingValues want;
    };
    // Builds a SettingValues from its defaults, then lets the lambda change only the fields that
    // the case expects to differ.
    auto make = [](auto f) {
        SettingValues v;
        f(v);
        return v;
    };
    // The cases show the mapping. An empty store leaves only GLRMSOURCE on, so a blank VQrmdo
    // counts as on. VQRapEd "7" sets no viewer, and "2, 5" turns on sections 2 and 5. In
    // "8,0,12,7" only 7 names a section.
    const Case cases[] = {
        {{}, make([](SettingValues& v) { v.GLRMSOURCE = true; })},
        {{{"VQrmdo", "0"}, {"VQRapEd", "7"}, {"VQRapFor", "2, 5"}},
         make([](SettingValues& v) { v.GLRPTUNSELYM = v.GLRPTYMLIM = true; })},
        {{{"VQrmdo", "1"}, {"VQSakla", "1"}, {"VQRapEd", "3"}, {"VQPrgUpd", "1"},
          {"VQRapFor", "1,2,3,4,5,6,7"}, {"VQParBir", "Kr\xFE"}, {"VQAgrBir", "Ton"},
          {"VQMixCapa", "1000.00"}},
         make([](SettingValues& v) {
             v.GLRMSOURCE = v.GLSAVEONEXIT = v.GLVIEWWORDPAD = v.GLUPDATEATSTART = true;
             v.GLRPTSELYM = v.GLRPTUNSELYM = v.GLRPTBM = v.GLRPTBMO = v.GLRPTYMLIM = v.GLRPTYMG =
                 v.GLRPTYMK = true;
             v.GCCURRENCY = "Kr\xFE";
             v.GCWEIGHTUNIT = "Ton";
             v.GCMIXCAPA = "1000.00";
         })},
        {{{"VQRapEd", "6"}, {"VQSakla", "0"}, {"VQRapFor", "8,0,12,7"}},
         make([](SettingValues& v) { v.GLRMSOURCE = v.GLVIEWEXCEL = v.GLRPTYMK = true; })},
    };
    int n = 0;
    for (const auto& c : cases) {
        // Deleting the file gives each case a new blank store, so values from the previous case
        // cannot leak in.
        fs::remove(storePath().fs());
        REGFREECONTROL store(folder(), kSettingsStoreName);
        for (const auto& [k, v] : c.stored) store.PUTSTR(k, v);
        SettingValues got;
        // Set before loading to show that LOADSETTINGVALUES assigns every flag and does not only
        // turn flags on.
        got.GLRPTBM = true;  // everything is set afresh
        LOADSETTINGVALUES(store, got);
        const auto& w = c.want;
        // Pairs of got and want, compared by index so that a failure names both the case and the
        // flag.
        const bool flags[][2] = {
            {got.GLRMSOURCE, w.GLRMSOURCE},     {got.GLSAVEONEXIT, w.GLSAVEONEXIT},
            {got.GLVIEWPAD, w.GLVIEWPAD},       {got.GLVIEWNOTEPAD, w.GLVIEWNOTEPAD},
            {got.GLVIEWWORDPAD, w.GLVIEWWORDPAD}, {got.GLVIEWHTML, w.GLVIEWHTML},
            {got.GLVIEWPDF, w.GLVIEWPDF},       {got.GLVIEWEXCEL, w.GLVIEWEXCEL},
            {got.GLUPDATEATSTART, w.GLUPDATEATSTART}, {got.GLRPTSELYM, w.GLRPTSELYM},
            {got.GLRPTUNSELYM, w.GLRPTUNSELYM}, {got.GLRPTBM, w.GLRPTBM},
            {got.GLRPTBMO, w.GLRPTBMO},         {got.GLRPTYMLIM, w.GLRPTYMLIM},
            {got.GLRPTYMG, w.GLRPTYMG},         {got.GLRPTYMK, w.GLRPTYMK},
        };
        for (std::size_t i = 0; i < std::size(flags); ++i)
            EXPECT_EQ(flags[i][0], flags[i][1]) << "case " << n << " flag " << i;
        EXPECT_EQ(got.GCCURRENCY, w.GCCURRENCY) << n;
        EXPECT_EQ(got.GCWEIGHTUNIT, w.GCWEIGHTUNIT) << n;
        EXPECT_EQ(got.GCMIXCAPA, w.GCMIXCAPA) << n;
        ++n;
    }
}

// resetSettingValues clears the user's values and puts back the built-in default account.
TEST(SettingValuesTest, ResetRestoresDefaults) {
    settingValues().GCCURRENCY = "TL";
    settingValues().defaultUserName = "X";
    resetSettingValues();
    EXPECT_EQ(settingValues().GCCURRENCY, "");
    EXPECT_EQ(settingValues().defaultUserName, "BQWX");
    EXPECT_EQ(settingValues().defaultUserPassword, "PM63");
}

}  // namespace

// readDefaultAccount replaces the built-in account only when the reader gives both a user name and
// a password; the name is trimmed.
TEST(SettingValuesTest, DefaultAccountComesFromTheRegistryWhenBothValuesAreThere) {
    struct Case {
        const char* user;
        const char* password;
        const char* expectedUser;
        const char* expectedPassword;
    };
    const Case cases[] = {
        {"", "", "BQWX", "PM63"},            // nothing set: the built-in account
        {"CHIEF", "", "BQWX", "PM63"},       // half an account changes nothing
        {" CHIEF ", "s3cret", "CHIEF", "s3cret"},
    };
    for (const Case& c : cases) {
        SettingValues v;
        readDefaultAccount(
            [&](const std::string& key, const std::string& name) -> std::string {
                EXPECT_EQ(key, paths::kSettingsKey);
                // Returns the user for kDefaultUserValue and the password for any other name.
                return name == kDefaultUserValue ? c.user : c.password;
            },
            v);
        EXPECT_EQ(v.defaultUserName, c.expectedUser);
        EXPECT_EQ(v.defaultUserPassword, c.expectedPassword);
    }
}
