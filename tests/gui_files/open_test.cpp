#include <filesystem>

#include "files_fixture.h"
#include "foundation/numbers.h"
#include "foundation/problem_file.h"
#include "shell/shell_child.h"

namespace fs = std::filesystem;

namespace tarvo::test {
namespace {

using OpenTest = FilesTest;

TEST_F(OpenTest, TheOpenRules) {
    ASSERT_TRUE(shell::DOOPENFILE(shell(), data_.problem("PIG_GROWER.VQD"), "E"));
    struct Case {
        paths::Path name;
        bool opened;
        std::vector<std::string> messages;
    };
    // A missing file is named with its folder and what may have happened.
    const std::string notThere = "\r\n\r\nFolder: " + paths::shown(data_.dataFolder()) +
                                 "\r\n\r\nIt may have been moved, renamed or deleted; or the folder is on a share or "
                                 "a removable disk that is not connected now, and the folder seen here stands in its "
                                 "place.";
    const Case cases[] = {
        {paths::Path("   "), false, {}},
        {data_.problem("x.VQ"), false, {"x.VQ file is not a TARVO_Lun 2.7E data file..."}},
        {data_.problem(".vqd"), false, {".vqd file could not find..." + notThere}},
        {data_.problem("MISSING.VQD"), false, {"MISSING.VQD file could not find..." + notThere}},
        {data_.problem("broiler_starter.vqd"), true, {}},  // any letter case
        // Already open under another spelling: nothing is reloaded.
        {data_.dataFolder() / "../Data/Broiler_Starter.VQD", false, {}},
        {data_.problem("PIG_GROWER.VQD"), true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.native());
        ui_->clear();
        EXPECT_EQ(shell::DOOPENFILE(shell(), c.name, "E"), c.opened);
        EXPECT_EQ(texts(), c.messages);
        EXPECT_TRUE(problemOpen());  // a refused open keeps the open problem
    }
    EXPECT_TRUE(sameFile(openProblemPath(), data_.problem("PIG_GROWER.VQD")));
    EXPECT_EQ(caption(), "TARVO_Lun 2.7E - PIG_GROWER.VQD");
    EXPECT_GE(model().GAYM.size(), 10u);
    EXPECT_TRUE(model().GAYMSTOK.present());
}

TEST_F(OpenTest, AFileOutsideTheDataFolderShowsItsPathAndAReadOnlyMarkIsCleared) {
    const paths::Path outside = data_.folders().path("elsewhere/HEN.VQD");
    fs::create_directories(outside.parent().fs());
    fs::copy_file(data_.problem("LAYING_HEN.VQD").fs(), outside.fs());
    fs::permissions(outside.fs(), fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    ASSERT_TRUE(shell::DOOPENFILE(shell(), outside, "E"));
    EXPECT_EQ(caption(), "TARVO_Lun 2.7E - " + paths::shown(outside));
    EXPECT_NE(fs::status(outside.fs()).permissions() & fs::perms::owner_write, fs::perms::none);
}

TEST_F(OpenTest, AnOlderFileIsConvertedWhenOpened) {
    const paths::Path old = data_.problem("OLD.VQD");
    writeOlderProblemFile(old);
    ASSERT_TRUE(shell::DOOPENFILE(shell(), old, "E"));
    EXPECT_EQ(tableServers().GOPROBSERVER->fieldCount(), 35);
    EXPECT_EQ(model().GAYMNAMES.get(), std::vector<std::string>{"CORN"});
    EXPECT_EQ(model().GABMNAMES.size(), 2u);
    EXPECT_TRUE(ui_->messages().empty());
    ASSERT_TRUE(shell::FILECLOSE(shell()));

}

// The mill's data keeper moves ME_PO to kcal/kg (its column times 1000) and
// changes CORN's price; a broiler ration saved before is opened with the
// reference matrix as its source.
TEST_F(OpenTest, WhatTheReferenceChangesOfASavedRationIsToldAndMarksItChanged) {
    {
        dbf::Table defs;
        ASSERT_TRUE(defs.open(data_.sysData() / "KRVBMDESC.DBF", dbf::Share::Exclusive));
        for (defs.goTop(); !defs.eof(); defs.skip()) {
            if (trimBlanks(defs.get("ABRRE")) == "ME_PO") {
                ASSERT_TRUE(defs.put("UNIT", "kcal/kg"));
            }
        }
        dbf::Table refmat;
        ASSERT_TRUE(refmat.open(data_.sysData() / "KRVREFMAT.DBF", dbf::Share::Exclusive));
        for (refmat.goTop(); !refmat.eof(); refmat.skip()) {
            const std::string me = refmat.get("ME_PO");
            if (!isBlankNumberText(me)) {
                ASSERT_TRUE(refmat.put("ME_PO", numberText(numberTextValue(me) * 1000, 4)));
            }
            if (trimBlanks(refmat.get("YM_ADI")) == "CORN") {
                ASSERT_TRUE(refmat.put("FIATI", numberText(10.1, 3)));
            }
        }
    }
    ASSERT_TRUE(shell::DOOPENFILE(shell(), data_.problem("BROILER_STARTER.VQD"), "E"));
    ASSERT_EQ(ui_->messages().size(), 1u);
    const std::string told = ui_->messages()[0].text;
    EXPECT_NE(told.find("\nME_PO, unit: MCal/Kg -> kcal/kg, check its limits!\n"), std::string::npos) << told;
    EXPECT_NE(told.find("\nCORN, price: 9.500 -> 10.100\n"), std::string::npos) << told;
    EXPECT_NE(told.find("\nCORN, ME_PO: 3.350 -> 3350.0000\n"), std::string::npos) << told;
    EXPECT_TRUE(problemChanged());
    // Close asks; No keeps the file as it was saved.
    ui_->clear();
    ui_->answer(ui::Answer::No);
    ASSERT_TRUE(shell::FILECLOSE(shell()));
    EXPECT_EQ(texts(), std::vector<std::string>{"The data in the file BROILER_STARTER.VQD has changed!\n\nDo you want to save?"});
    ui_->clear();
    ASSERT_TRUE(shell::DOOPENFILE(shell(), data_.problem("BROILER_STARTER.VQD"), "E"));
    ASSERT_EQ(ui_->messages().size(), 1u);
    EXPECT_EQ(ui_->messages()[0].text, told);
}

// The data keeper moves CALCIUM from % to g/kg (its column times 10): the
// broiler ration's ratio CALCIUM/APHOSPOR 2.0-2.4 now means ten times less,
// and the notice points at it beside the nutrient's own limits.
TEST_F(OpenTest, AChangedUnitPointsAtTheRatiosThatHoldTheNutrient) {
    {
        dbf::Table defs;
        ASSERT_TRUE(defs.open(data_.sysData() / "KRVBMDESC.DBF", dbf::Share::Exclusive));
        for (defs.goTop(); !defs.eof(); defs.skip()) {
            if (trimBlanks(defs.get("ABRRE")) == "CALCIUM") {
                ASSERT_TRUE(defs.put("UNIT", "g/kg"));
            }
        }
        dbf::Table refmat;
        ASSERT_TRUE(refmat.open(data_.sysData() / "KRVREFMAT.DBF", dbf::Share::Exclusive));
        for (refmat.goTop(); !refmat.eof(); refmat.skip()) {
            const std::string ca = refmat.get("CALCIUM");
            if (!isBlankNumberText(ca)) {
                ASSERT_TRUE(refmat.put("CALCIUM", numberText(numberTextValue(ca) * 10, 4)));
            }
        }
    }
    ASSERT_TRUE(shell::DOOPENFILE(shell(), data_.problem("BROILER_STARTER.VQD"), "E"));
    ASSERT_EQ(ui_->messages().size(), 1u);
    const std::string told = ui_->messages()[0].text;
    EXPECT_NE(told.find("\nCALCIUM, unit: % -> g/kg, check its limits!"
                        "\nCALCIUM/APHOSPOR, ratio with CALCIUM, check its limits!\n"),
              std::string::npos)
        << told;
}

// The report editor puts the program's caption back when it opens: after
// Close that caption names no file.
TEST_F(OpenTest, AfterCloseNoCaptionNamesTheClosedFile) {
    ASSERT_TRUE(shell::DOOPENFILE(shell(), data_.problem("PIG_GROWER.VQD"), "E"));
    EXPECT_EQ(gui::fromQ(shellState().GCSHELLCAPTION), "TARVO_Lun 2.7E - PIG_GROWER.VQD");
    ASSERT_TRUE(shell::FILECLOSE(shell()));
    const std::string none = "TARVO_Lun 2.7E - Least Cost Mixed Feed Formulation Program";
    EXPECT_EQ(caption(), none);
    EXPECT_EQ(gui::fromQ(shellState().GCSHELLCAPTION), none);
}

TEST_F(OpenTest, AReaderFailureLeavesNoFileOpenAndTheBoxOnItsHeading) {
    // Without the reference matrix the reader cannot run.
    fs::rename((data_.sysData() / "KRVREFMAT.DBF").fs(), (data_.sysData() / "AWAY.DBF").fs());
    EXPECT_FALSE(shell::DOOPENFILE(shell(), data_.problem("BROILER_STARTER.VQD"), "E"));
    EXPECT_FALSE(problemOpen());
    EXPECT_EQ(boxText(), "< Mixed feed codes >");
    EXPECT_FALSE(shell().action("KAYDET")->isEnabled());
    EXPECT_EQ(texts(), std::vector<std::string>{"No KRVREFMAT.DBF file exist..!"});
}

// The ingredient window opens when one is registered; without one nothing
// opens and nothing is said.
class IngredientWindow : public DataWindow {
public:
    explicit IngredientWindow(SSHELLWINDOW* owner) : DataWindow(owner, "BYM_GIR_WIN") { setWidget(new QWidget); }
    void SONKONT2() override { ++written; }
    int written = 0;
};

TEST_F(OpenTest, TheIngredientWindowOpensThroughItsRegisteredFactory) {
    ASSERT_TRUE(shell::DOOPENFILE(shell(), data_.problem("BROILER_STARTER.VQD"), "E"));
    EXPECT_TRUE(shell().GETDATAWINDOWS().empty());
    EXPECT_TRUE(ui_->messages().empty());

    IngredientWindow* made = nullptr;
    shell::registerDataWindow("YM_GIRIS", [&](SSHELLWINDOW* o) { return made = new IngredientWindow(o); });
    ASSERT_TRUE(shell::DOOPENFILE(shell(), data_.problem("PIG_GROWER.VQD"), "E"));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(shell().GETDWINDOW("BYM_GIR_WIN"), made);
    // Save asks the open window for its edits and leaves it open.
    EXPECT_TRUE(shell::KAYDET(shell()));
    EXPECT_EQ(made->written, 1);
    EXPECT_EQ(shell().GETDWINDOW("BYM_GIR_WIN"), made);
    EXPECT_EQ(status(), "Changes have been saved...");
}

// Opening the problem that is open, after its window was closed, brings the
// window back over the model as it stands and says so; nothing is read again.
TEST_F(OpenTest, OpeningTheOpenProblemAgainBringsItsWindowBack) {
    int made = 0;
    shell::registerDataWindow("YM_GIRIS", [&](SSHELLWINDOW* o) {
        ++made;
        return new IngredientWindow(o);
    });
    ASSERT_TRUE(shell::DOOPENFILE(shell(), data_.problem("BROILER_STARTER.VQD"), "E"));
    ASSERT_EQ(made, 1);
    model().GAYM[0].cell(2) = "edited name";
    shell().CLOSECHILDREN();
    QApplication::processEvents();
    ASSERT_TRUE(shell().GETDATAWINDOWS().empty());

    ui_->file(data_.problem("broiler_starter.vqd"));
    shell().runCommand("FILEOPEN");
    EXPECT_EQ(made, 2);
    EXPECT_NE(shell().GETDWINDOW("BYM_GIR_WIN"), nullptr);
    EXPECT_EQ(status(), "The file is already open...");
    EXPECT_EQ(model().GAYM[0].cell(2), "edited name");
    EXPECT_TRUE(ui_->messages().empty());
    EXPECT_TRUE(ui_->scriptDone());
}

TEST_F(OpenTest, TheOpenCommandOpensTheChosenFile) {
    ui_->file(data_.problem("laying_hen.VQD"));
    shell().runCommand("FILEOPEN");
    EXPECT_TRUE(sameFile(openProblemPath(), data_.problem("LAYING_HEN.VQD")));
    ui_->cancelFile();
    shell().runCommand("FILEOPEN");
    EXPECT_TRUE(problemOpen());
    EXPECT_TRUE(ui_->scriptDone());
}

}  // namespace
}  // namespace tarvo::test
