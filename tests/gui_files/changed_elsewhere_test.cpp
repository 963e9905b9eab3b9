// The problem's save commands on a file another computer wrote since this
// one opened it (here a field written in place through the table layer, as
// another program would): Save asks, No keeps the other's version and this
// computer's edit; a close whose save is refused so offers Save As, and its
// Cancel keeps the program open with the edit.
#include <filesystem>

#include "files_fixture.h"
#include "foundation/numbers.h"
#include "foundation/text_helpers.h"
#include "platform/dbf/table.h"

namespace fs = std::filesystem;

namespace tarvo::test {
namespace {

class SaveOverElsewhereTest : public FilesTest {
protected:
    void SetUp() override {
        FilesTest::SetUp();
        openWithEditsHereAndThere();
    }
    // The problem open here with this computer's edit, and the other's
    // (WHEAT's upper limit set to `theirs`) saved into the shared file.
    void openWithEditsHereAndThere(double theirs = 18) {
        path_ = data_.problem("BROILER_STARTER.VQD");
        ui_->file(path_);
        shell().runCommand("FILEOPEN");
        ASSERT_TRUE(problemOpen());
        ASSERT_EQ(model().GAYM[1].cell(2).substr(0, 5), "WHEAT");
        wheatUpper_ = trimBlanks(model().GAYM[1].cell(6));
        // This computer's edit: CORN's price.
        model().GAYM[0].cell(3) = kCornPrice;
        model().GLYMCHANGED = true;
        // The other's: WHEAT's upper limit, written into the shared file.
        dbf::Table t;
        ASSERT_TRUE(t.open(path_, dbf::Share::Shared, dbf::Access::ReadWrite));
        t.go(2);
        ASSERT_TRUE(t.put("YMUSTLIM", numberText(theirs, 4)));
        ASSERT_TRUE(t.commit());
        t.close();
        theirs_ = readFile(path_);
        ui_->clear();
    }
    static std::string stored(const paths::Path& file, int rec, const char* field) {
        dbf::Table t;
        if (!t.open(file, dbf::Share::Shared, dbf::Access::ReadOnly)) return "(not read)";
        t.go(static_cast<std::uint32_t>(rec));
        return trimBlanks(t.get(field));
    }
    bool askedAboutElsewhere(std::size_t i) {
        return i < texts().size() &&
               texts()[i].rfind("BROILER_STARTER.VQD has been changed by another program or computer", 0) == 0 &&
               ui_->messages()[i].defaultAnswer == ui::Answer::No;
    }

    static inline const std::string kCornPrice = numberText(9.75, 4);
    paths::Path path_;
    std::string wheatUpper_;
    std::string theirs_;
};

TEST_F(SaveOverElsewhereTest, SaveAsksAndNoKeepsBothVersions) {
    ui_->answer(ui::Answer::No);
    EXPECT_FALSE(shell::KAYDET(shell()));
    ASSERT_EQ(texts().size(), 1u);
    EXPECT_TRUE(askedAboutElsewhere(0)) << texts()[0];
    EXPECT_NE(status(), "Changes have been saved...");
    EXPECT_EQ(readFile(path_), theirs_);
    EXPECT_TRUE(problemOpen());
    EXPECT_TRUE(problemChanged());
    EXPECT_EQ(model().GAYM[0].cell(3), kCornPrice);

    ui_->clear();
    ui_->answer(ui::Answer::Yes);
    EXPECT_TRUE(shell::KAYDET(shell()));
    EXPECT_TRUE(askedAboutElsewhere(0));
    EXPECT_EQ(status(), "Changes have been saved...");
    EXPECT_EQ(stored(path_, 1, "YMFIAT"), trimBlanks(kCornPrice));
    EXPECT_EQ(stored(path_, 2, "YMUSTLIM"), wheatUpper_);
    EXPECT_TRUE(ui_->scriptDone());
}

TEST_F(SaveOverElsewhereTest, AClosesSaveKeptFromTheFileOffersSaveAs) {
    const std::string save = "The data in the file BROILER_STARTER.VQD has changed!\n\nDo you want to save?";
    ui_->answer(ui::Answer::Yes);  // save
    ui_->answer(ui::Answer::No);   // not over the other's version
    ui_->cancelFile();             // nor under another name: Save As cancelled
    EXPECT_FALSE(shell::FILECLOSE(shell()));
    EXPECT_TRUE(ui_->scriptDone());
    ASSERT_EQ(texts().size(), 2u);
    EXPECT_EQ(texts()[0], save);
    EXPECT_TRUE(askedAboutElsewhere(1));
    EXPECT_TRUE(problemOpen());
    EXPECT_TRUE(problemChanged());
    EXPECT_EQ(readFile(path_), theirs_);

    // Quitting the same way, with a name given at Save As.
    ui_->clear();
    ui_->answer(ui::Answer::Yes);  // quit
    ui_->answer(ui::Answer::Yes);  // save
    ui_->answer(ui::Answer::No);
    ui_->file(data_.problem("mine"), 1);
    EXPECT_TRUE(shell().QUERYCLOSE()) << ::testing::PrintToString(texts());
    EXPECT_TRUE(ui_->scriptDone());
    EXPECT_TRUE(askedAboutElsewhere(2));
    EXPECT_FALSE(problemOpen());
    EXPECT_EQ(readFile(path_), theirs_);
    const paths::Path mine = data_.problem("MINE.VQD");
    EXPECT_EQ(stored(mine, 1, "YMFIAT"), trimBlanks(kCornPrice));
    EXPECT_EQ(stored(mine, 2, "YMUSTLIM"), wheatUpper_);
}

// The Save As offered where a close's or the exit's save was kept from the
// other's version proposes a name no file of the folder has (letter case
// aside): Return there writes the edit into that copy and the close goes
// on. The open file's own name only said "Attempt to save open file onto
// itself..." on the status line and kept the problem open.
TEST_F(SaveOverElsewhereTest, TheSaveAsOfferedAtACloseProposesAFreeName) {
    ASSERT_TRUE(writeFile(data_.problem("broiler_starter_2.vqd"), "another file"));
    struct Case {
        const char* what;
        bool quit;
        const char* proposed;
        double theirs;
    };
    const Case cases[] = {
        {"close", false, "BROILER_STARTER_3.VQD", 18},
        {"exit", true, "BROILER_STARTER_4.VQD", 19},  // the close's copy took _3
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (!problemOpen()) openWithEditsHereAndThere(c.theirs);
        if (c.quit) ui_->answer(ui::Answer::Yes);  // quit
        ui_->answer(ui::Answer::Yes);              // save
        ui_->answer(ui::Answer::No);               // not over the other's version
        ui_->acceptProposed();
        EXPECT_TRUE(c.quit ? shell().QUERYCLOSE() : shell::FILECLOSE(shell())) << ::testing::PrintToString(texts());
        EXPECT_TRUE(ui_->scriptDone());
        ASSERT_FALSE(ui_->fileCalls().empty());
        const paths::Path copy = data_.problem(c.proposed);
        EXPECT_EQ(ui_->fileCalls().back().proposed, copy);
        EXPECT_FALSE(problemOpen());
        EXPECT_EQ(readFile(path_), theirs_);
        EXPECT_EQ(stored(copy, 1, "YMFIAT"), trimBlanks(kCornPrice));
        EXPECT_EQ(stored(copy, 2, "YMUSTLIM"), wheatUpper_);
    }
    EXPECT_EQ(readFile(data_.problem("broiler_starter_2.vqd")), "another file");
}

}  // namespace
}  // namespace tarvo::test
