#include <filesystem>

#include "gui_entry/entry_fixture.h"
#include "platform/dbf/table.h"
#include "support/temp_folders.h"

namespace tarvo::entrytest {
namespace {

// A reference matrix of four records: CORN at record 1 (its code), CORN
// GLUTEN at record 4 although the problem says code 2, SOY at record 3;
// record 2 is another ingredient.
class PriceWriteBack : public EntryTest {
protected:
    void SetUp() override {
        EntryTest::SetUp();
        folder_ = folders_.path("SysData");
        std::filesystem::create_directories(folder_.fs());
        setReferenceFolderSource([this] { return folder_; });
        ASSERT_TRUE(dbf::Table::create(table(), {{"YM_ADI", 'C', 30, 0}, {"FIATI", 'C', 11, 0}}));
        dbf::Table t;
        ASSERT_TRUE(t.open(table()));
        for (auto [name, price] : {std::pair{"CORN", "      7.000"}, {"BARLEY", "      6.000"},
                                   {"SOY", "     15.000"}, {"CORN GLUTEN", "     12.000"}}) {
            ASSERT_TRUE(t.append());
            t.put("YM_ADI", name);
            t.put("FIATI", price);
        }
        t.close();
        loadIngredients(false);
    }
    void TearDown() override {
        EntryTest::TearDown();
        setReferenceFolderSource(nullptr);
    }
    paths::Path table() const { return folder_ / "KRVREFMAT.DBF"; }
    std::vector<std::string> prices() {
        dbf::Table t;
        EXPECT_TRUE(t.open(table(), dbf::Share::Shared, dbf::Access::ReadOnly));
        std::vector<std::string> out;
        for (t.goTop(); !t.eof(); t.skip()) out.push_back(t.get("FIATI"));
        return out;
    }

    test::TempFolders folders_;
    paths::Path folder_;
};

TEST_F(PriceWriteBack, TypedPricesGoByCodeThenByName) {
    open();
    type(1, "YMPRICE", "7,5");  // CORN, found by its code
    type(2, "YMPRICE", "13");   // CORN GLUTEN, found by its name
    ui_->answer(ui::Answer::Yes);
    close();
    EXPECT_EQ(prices(), (std::vector<std::string>{"      7.500", "      6.000", "     15.000", "     13.000"}));
    EXPECT_TRUE(ui_->scriptDone());
}

TEST_F(PriceWriteBack, UntypedAndBlankPricesAreNotWritten) {
    model().GAYM[2].cell(3) = "     99.000";  // SOY differs, but was not typed
    open();
    type(1, "YMPRICE", "7");  // unchanged value
    type(2, "YMPRICE", "");   // typed blank: nothing to offer
    goTo(2, "YMPRICE");
    window_->runCommand("FDELETE");
    ui_->answer(ui::Answer::Yes);
    window_->runCommand("YMFIAKAYDISOR");
    EXPECT_EQ(prices(), (std::vector<std::string>{"      7.000", "      6.000", "     15.000", "     12.000"}));
    EXPECT_FALSE(window_->pricesChanged());
}

TEST_F(PriceWriteBack, APastedPriceIsOfferedAsATypedOneIs) {
    open();
    type(1, "YMPRICE", "9,5");
    window_->runCommand("COPY");
    EXPECT_TRUE(window_->pricesChanged());
    ui_->answer(ui::Answer::Yes);
    window_->runCommand("YMFIAKAYDISOR");  // written; the flag is down again
    ASSERT_FALSE(window_->pricesChanged());
    goTo(3, "YMPRICE");  // SOY
    window_->runCommand("PASTE");
    EXPECT_TRUE(window_->pricesChanged());
    ui_->answer(ui::Answer::Yes);
    close();
    EXPECT_EQ(prices()[2], "      9.500");
}

TEST_F(PriceWriteBack, NoWritesNothingAndClearsTheFlag) {
    open();
    type(1, "YMPRICE", "8");
    ui_->answer(ui::Answer::No);
    close();
    EXPECT_EQ(prices()[0], "      7.000");
}

TEST_F(PriceWriteBack, OpenFailureKeepsTheFlagForTheNextTime) {
    open();
    type(1, "YMPRICE", "8");
    std::filesystem::remove(table().fs());
    ui_->answer(ui::Answer::Yes);
    window_->runCommand("YMFIAKAYDISOR");
    EXPECT_TRUE(window_->pricesChanged());
    EXPECT_GE(ui_->messages().size(), 2u);  // the question and the opener's message
}

TEST_F(PriceWriteBack, FileAsSourceAsksNothing) {
    model().GLRMSOURCE = false;
    open();
    type(1, "YMPRICE", "8");
    close();  // no question scripted: one would fail the test
    EXPECT_EQ(prices()[0], "      7.000");
    EXPECT_EQ(model().GAYM[0].cell(3), "      8.000");
}

}  // namespace
}  // namespace tarvo::entrytest
