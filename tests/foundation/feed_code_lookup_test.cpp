#include <gtest/gtest.h>

#include "foundation/feed_codes.h"
#include "foundation/tables.h"
#include "support/scripted_ui.h"
#include "support/temp_folders.h"

using namespace tarvo;

namespace {

TEST(ProblemFileName, OneRuleForTheNewDialogAndTheNewCommand) {
    const std::pair<const char*, const char*> cases[] = {
        {"my feed.vqd", "MY FEED.VQD"},   // extension dropped, inner blanks stay
        {"Feed.VQD", "FEED.VQD"},
        {"a:b", "A_B.VQD"},
        {"abc.vqd.vqd", "ABC_VQD.VQD"},   // only the last extension goes
        {".vqd", "_VQD.VQD"},             // four characters are no name with an extension
        {" sheep 2 ", "SHEEP 2.VQD"},
        {"yemi", "YEM\xDD.VQD"},          // Turkish upper case: i -> İ
    };
    for (const auto& [typed, file] : cases) EXPECT_EQ(problemFileName(typed), file) << typed;
}

TEST(FeedCodeLookup, CodesAndFilesAreFoundWhateverTheirCase) {
    test::TempFolders folders;
    test::ScopedScriptedUi ui;
    setReferenceFolderSource([&] { return folders.root(); });
    ASSERT_TRUE(CREAFKODDBF(folders.path("KRVFEEDKOD.DBF")));
    {
        dbf::Table t;
        ASSERT_TRUE(t.open(folders.path("KRVFEEDKOD.DBF")));
        ASSERT_TRUE(t.append());
        t.put("FEED_KOD", "broiler 1");  // stored as typed
        t.put("DATA_FNAME", "Broiler Start.VQD");
    }
    // Turkish upper case on both sides: "i" is the capital "İ", so the
    // plain "I" of "BROILER" names another code.
    EXPECT_TRUE(feedCodeRegistered("BRO\xDDLER 1"));
    EXPECT_TRUE(feedCodeRegistered("  Broiler 1 "));
    EXPECT_FALSE(feedCodeRegistered("BROILER 1"));
    EXPECT_TRUE(feedCodeRegistered("example1"));
    EXPECT_FALSE(feedCodeRegistered("BRO\xDDLER"));
    EXPECT_FALSE(feedCodeRegistered("   "));
    EXPECT_TRUE(feedFileRegistered(problemFileName("broiler start.vqd")));
    EXPECT_TRUE(feedFileRegistered(problemFileName("Example2")));
    EXPECT_FALSE(feedFileRegistered("BROILER.VQD"));
    EXPECT_FALSE(tableServers().GOFKODSERVER);  // closed again after each look-up
    EXPECT_TRUE(ui->messages().empty());

    // Without a catalogue nothing is registered; the opener says why.
    resetTableServers();
    setReferenceFolderSource([&] { return folders.path("nowhere"); });
    EXPECT_FALSE(feedCodeRegistered("EXAMPLE1"));
    ASSERT_EQ(ui->messages().size(), 1u);
    EXPECT_EQ(ui->messages()[0].text, "No KRVFEEDKOD.DBF file exist..!");
    setReferenceFolderSource(nullptr);
}

}  // namespace
