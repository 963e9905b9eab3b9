/*
 * Tests the setting writers. Each writes one store key, updates the program-wide SettingValues
 * (and, for VQrmdo, the problem model too), and returns false when the store cannot be opened.
 * SetUp points the program folder at a fresh temporary folder and resets the global values;
 * TearDown resets them again along with the launcher settings. stored and reread open a new store
 * on each call, so they see only what the writers persisted, and reread gives exactly what
 * start-up would load.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "foundation/problem_model.h"
#include "foundation/settings_store.h"
#include "foundation/settings_writers.h"
#include "platform/launcher/launcher.h"
#include "platform/paths/paths.h"
#include "support/scripted_ui.h"
#include "support/temp_folders.h"

using namespace tarvo;
namespace fs = std::filesystem;

namespace {

class SettingsWritersTest : public ::testing::Test {
protected:
    void SetUp() override {
        paths::folders().GCPROGDIR = tmp_.path("prog");
        fs::create_directories(paths::folders().GCPROGDIR.fs());
        resetSettingValues();
        resetProblemModel();
    }
    void TearDown() override {
        resetSettingValues();
        resetProblemModel();
        launcher::resetSettings();
    }
    static std::string stored(const std::string& key) {
        // Opened and closed inside the call, so the writer under test must not still hold the
        // store.
        REGFREECONTROL store(paths::folders().GCPROGDIR, kSettingsStoreName);
        return store.GETSTR(key);
    }
    // What start-up would read from the store now.
    static SettingValues reread() {
        SettingValues v;
        REGFREECONTROL store(paths::folders().GCPROGDIR, kSettingsStoreName);
        LOADSETTINGVALUES(store, v);
        return v;
    }

    test::TempFolders tmp_;
    test::ScopedScriptedUi ui_;
};

TEST_F(SettingsWritersTest, FlagWritersStoreOneOrZeroAndSetTheirValue) {
    // Stores "0" or "1" and sets both GLRMSOURCE values at once, so no restart is needed.
    EXPECT_TRUE(ACTMATKAYCONT(false));
    EXPECT_EQ(stored("VQrmdo"), "0");
    EXPECT_FALSE(settingValues().GLRMSOURCE);
    EXPECT_FALSE(model().GLRMSOURCE);  // the problem reader follows at once
    EXPECT_TRUE(ACTMATKAYCONT(true));
    EXPECT_EQ(stored("VQrmdo"), "1");
    EXPECT_TRUE(model().GLRMSOURCE);

    EXPECT_TRUE(CIKISEBSAKLA(true));
    EXPECT_EQ(stored("VQSakla"), "1");
    EXPECT_TRUE(settingValues().GLSAVEONEXIT);
    EXPECT_TRUE(GUNCELLESAKLA(false));
    EXPECT_EQ(stored("VQPrgUpd"), "0");
    EXPECT_FALSE(settingValues().GLUPDATEATSTART);
    EXPECT_TRUE(ui_->messages().empty());
}

// SETREPORTVIEWER writes only tools 1 to 6. For 0, 7 or -1 the store keeps its previous value, as
// the "6" after 6 and the "1" after 1 show.
TEST_F(SettingsWritersTest, ReportViewerWritesOnlyToolsOneToSix) {
    const struct {
        int tool;
        const char* stored;
    } cases[] = {{4, "4"}, {6, "6"}, {0, "6"}, {7, "6"}, {1, "1"}, {-1, "1"}};
    for (const auto& c : cases) {
        SETREPORTVIEWER(c.tool);
        EXPECT_EQ(stored("VQRapEd"), c.stored) << c.tool;
    }
    SettingValues v;
    // Tool 3 turns on exactly one viewer flag, WordPad, and leaves the others off.
    setReportToolFlags(v, 3);
    EXPECT_TRUE(v.GLVIEWWORDPAD);
    EXPECT_FALSE(v.GLVIEWPAD || v.GLVIEWNOTEPAD || v.GLVIEWHTML || v.GLVIEWPDF || v.GLVIEWEXCEL);
}

TEST_F(SettingsWritersTest, SectionTextReadsBackAsTheSameSections) {
    const struct {
        std::array<bool, 7> on;
        const char* text;
        const char* kept;  // what the 13-character key holds
    } cases[] = {
        {{true, true, true, true, true, true, true}, "1,2,3,4,5,6,7,", "1,2,3,4,5,6,7"},
        {{false, false, false, false, false, false, false}, "", ""},
        {{true, false, true, false, false, false, true}, "1,3,7,", "1,3,7,"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(reportSectionText(c.on), c.text);
        // The text is written to the store, and reread checks that it maps back to the same seven
        // flags.
        ASSERT_TRUE(RAPFORMATKAYDET(reportSectionText(c.on)));
        EXPECT_EQ(stored("VQRapFor"), c.kept);
        const SettingValues v = reread();
        const std::array<bool, 7> back = {v.GLRPTSELYM, v.GLRPTUNSELYM, v.GLRPTBM, v.GLRPTBMO,
                                          v.GLRPTYMLIM, v.GLRPTYMG,     v.GLRPTYMK};
        EXPECT_EQ(back, c.on) << c.text;
    }
}

TEST_F(SettingsWritersTest, UnitsAreStoredTrimmedAndATypedCapacitySurvivesARestart) {
    // Leading spaces are trimmed from the capacity before it is stored and kept in GCMIXCAPA.
    ASSERT_TRUE(UNITSSAKLA("Kr\xFE", "Ton", "  123456.50"));
    EXPECT_EQ(settingValues().GCCURRENCY, "Kr\xFE");
    EXPECT_EQ(settingValues().GCWEIGHTUNIT, "Ton");
    EXPECT_EQ(settingValues().GCMIXCAPA, "123456.50");
    const SettingValues v = reread();
    EXPECT_EQ(v.GCCURRENCY, "Kr\xFE");
    EXPECT_EQ(v.GCWEIGHTUNIT, "Ton");
    EXPECT_EQ(v.GCMIXCAPA, "123456.50");
}

TEST_F(SettingsWritersTest, AStoreThatCannotBeOpenedChangesNoValue) {
    // A folder where the store should be makes every opening fail.
    fs::create_directories((paths::folders().GCPROGDIR / "TARVO_Lun27E.OSF").fs());
    settingValues().GCCURRENCY = "TL";
    EXPECT_FALSE(ACTMATKAYCONT(false));
    EXPECT_FALSE(UNITSSAKLA("$", "Kg", "1000.00"));
    EXPECT_FALSE(GUNCELLESAKLA(true));
    EXPECT_FALSE(SETREPORTVIEWER(2));
    EXPECT_FALSE(settingValues().GLRMSOURCE);
    // Neither value moves, because the failed writer sets nothing.
    EXPECT_TRUE(model().GLRMSOURCE);
    EXPECT_EQ(settingValues().GCCURRENCY, "TL");
    EXPECT_FALSE(settingValues().GLUPDATEATSTART);
    // The store said why, each time.
    EXPECT_EQ(ui_->messages().size(), 4u);
}

TEST_F(SettingsWritersTest, WordPadIsTheRichTextViewerWhenItIsInstalled) {
    // "sh" exists on any POSIX system, while the second command does not and the empty list names
    // no command at all.
    launcher::settings().richTextViewer = {"sh"};
    EXPECT_TRUE(HASWORDPAD());
    launcher::settings().richTextViewer = {"no-such-viewer-for-tarvo"};
    EXPECT_FALSE(HASWORDPAD());
    launcher::settings().richTextViewer = {};
    EXPECT_FALSE(HASWORDPAD());
}

}  // namespace
