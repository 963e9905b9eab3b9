#include <QComboBox>
#include <QLineEdit>
#include <filesystem>
#include <functional>

#include "dialogs/small_dialogs.h"
#include "foundation/feed_codes.h"
#include "files_fixture.h"
#include "gui_dialogs/modal.h"

namespace fs = std::filesystem;

namespace tarvo::test {
namespace {

using NewFileTest = FilesTest;

// Runs New with the dialog filled in: file name, code and the animal type's
// position in the type list (0 for none).
void runNew(SSHELLWINDOW& shell, const std::string& file, const std::string& code, int typeIndex = 0) {
    onModal([=](QWidget* w) {
        auto* d = qobject_cast<YENIDOSYADLG*>(w);
        ASSERT_NE(d, nullptr);
        d->SLE_DADI->setText(gui::toQ(file));
        d->SLE_KYKODU->setText(gui::toQ(code));
        d->CB_HTURU->setCurrentIndex(typeIndex);
        d->PBTAMAM();
    });
    shell.runCommand("YENIDOSYAGIR");
}

TEST_F(NewFileTest, NamesNumbersAndTheFirstContents) {
    struct Case {
        const char* typed;
        const char* code;
        const char* file;
        const char* shown;
    };
    const Case cases[] = {
        {"my feed.vqd", "MF1", "MY FEED.VQD", "    1.- MF1"},
        {"a:b", "ab", "A_B.VQD", "    2.- ab"},
        {"abc.vqd.vqd", "ABC", "ABC_VQD.VQD", "    3.- ABC"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        runNew(shell(), c.typed, c.code);
        ASSERT_TRUE(problemOpen());
        EXPECT_TRUE(sameFile(openProblemPath(), data_.problem(c.file)));
        EXPECT_EQ(caption(), std::string("TARVO_Lun 2.7E - ") + c.file);
        EXPECT_EQ(boxText(), c.shown);
        // Without an animal type only the report parameters are written.
        EXPECT_FALSE(model().GABM.present());
        EXPECT_EQ(model().GAPRM.get().size(), 8u);
        EXPECT_FALSE(problemChanged());
        EXPECT_FALSE(shell::newFileFlag());
    }
    EXPECT_TRUE(ui_->messages().empty());
    EXPECT_EQ(shell().OCB()->count(), 4);

    // A code stored already, in another letter case: nothing is made.
    runNew(shell(), "other", "mf1");
    EXPECT_EQ(texts(), std::vector<std::string>{"mf1             Code exist...\r\n\r\nPlease change this code..."});
    EXPECT_FALSE(fs::exists(data_.problem("OTHER.VQD").fs()));
    EXPECT_TRUE(sameFile(openProblemPath(), data_.problem("ABC_VQD.VQD")));
}

TEST_F(NewFileTest, AnAnimalTypeGivesItsNutrients) {
    runNew(shell(), "broiler two", "B2", 1);
    ASSERT_TRUE(problemOpen());
    const std::vector<std::string> first = {"WEIGHT", "DM", "CP"};
    ASSERT_GE(model().GABMNAMES.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(model().GABMNAMES.begin(), model().GABMNAMES.begin() + 3), first);
    const std::size_t count = model().GABMNAMES.size();
    EXPECT_EQ(formulaCodes().GUNEWHTKOD, 0);

    // They are in the file.
    ASSERT_TRUE(shell::FILECLOSE(shell()));
    ASSERT_TRUE(shell::DOOPENFILE(shell(), data_.problem("BROILER TWO.VQD"), "E"));
    EXPECT_EQ(model().GABMNAMES.size(), count);
    EXPECT_EQ(model().GABM[0].cell(4), "     1.0000");
}

TEST_F(NewFileTest, NewOverTheOpenFileClosesItUnasked) {
    runNew(shell(), "mine", "M1");
    ASSERT_TRUE(problemOpen());
    model().GAPRM.make()[1] = "5000.00";
    model().GLPRMCHANGED = true;  // changed, yet no save question
    ui_->answer(ui::Answer::Yes);  // "... file is exist! ... Should it be written on?"
    runNew(shell(), "MINE.vqd", "M2");
    EXPECT_EQ(texts(), std::vector<std::string>{"MINE.VQD file is exist!\n\nShould it be written on?"});
    ASSERT_TRUE(problemOpen());
    EXPECT_EQ(model().GAPRM[1], "1000.00");
    // The file's first code in code order is the one the box shows.
    EXPECT_EQ(boxText(), "    1.- M1");

    // No to the question changes nothing.
    ui_->clear();
    ui_->answer(ui::Answer::No);
    runNew(shell(), "mine", "M3");
    EXPECT_EQ(shell().OCB()->count(), 3);
    EXPECT_TRUE(ui_->scriptDone());
}

// A name taken by a folder that cannot be replaced: nothing is created and
// the code registered for it is taken out again.
TEST_F(NewFileTest, AFailedReplaceRemovesTheCode) {
    fs::create_directories(data_.problem("BUSY.VQD/inside").fs());
    ui_->answer(ui::Answer::Yes);  // "... file is exist! ... Should it be written on?"
    runNew(shell(), "busy", "BZ");
    EXPECT_EQ(ui_->messages().back().text, "BUSY.VQD file could not be created...\r\n\r\nError: " +
                                               std::make_error_code(std::errc::is_a_directory).message());
    EXPECT_FALSE(feedCodeRegistered("BZ"));
    EXPECT_EQ(shell().OCB()->count(), 1);
    EXPECT_FALSE(problemOpen());
    EXPECT_TRUE(fs::is_directory(data_.problem("BUSY.VQD/inside").fs()));
    int files = 0;
    for (const auto& e : fs::directory_iterator(data_.dataFolder().fs())) files += e.is_regular_file();
    EXPECT_EQ(files, 3);  // no half-made file is left
}

// The close and Exit questions name the problem as its caption and its
// file do, with every Turkish letter: a mill that keeps BROYLER BUYUTME.VQD
// beside it must be able to tell which is meant.
TEST_F(NewFileTest, TheSaveQuestionsNameTheFileInTheUsersLetters) {
    const std::string name = "BR\xD6YLER B\xDCY\xDCTME.VQD";
    runNew(shell(), "Br\xF6yler b\xFCy\xFCtme", "BB1");
    ASSERT_TRUE(problemOpen());
    EXPECT_EQ(openProblemPath(), paths::resolve(data_.dataFolder() / paths::fromTable(name)));
    EXPECT_EQ(caption(), "TARVO_Lun 2.7E - " + name);
    const struct {
        const char* what;
        std::function<void()> run;
        std::vector<std::string> questions;
    } roads[] = {
        {"close", [this] { shell::FILECLOSE(shell()); },
         {"The data in the file " + name + " has changed!\n\nDo you want to save?"}},
        {"exit", [this] { shell().QUERYCLOSE(); },
         {"Are you sure you want to quit the formulation app?", name + " file's data changed!\n\nDo you want to save?"}},
    };
    for (const auto& road : roads) {
        SCOPED_TRACE(road.what);
        if (!problemOpen()) {
            ui_->file(data_.dataFolder() / paths::fromTable(name));
            shell().runCommand("FILEOPEN");
        }
        ASSERT_TRUE(problemOpen());
        model().GAPRM.make()[1] = "2000.00";
        model().GLPRMCHANGED = true;
        ui_->clear();
        if (road.questions.size() == 2) ui_->answer(ui::Answer::Yes);  // quit
        ui_->answer(ui::Answer::No);  // save
        road.run();
        EXPECT_EQ(texts(), road.questions);
    }
}

TEST_F(NewFileTest, CancelMakesNothing) {
    onModal([](QWidget* w) { qobject_cast<YENIDOSYADLG*>(w)->PBIPTAL(); });
    shell().runCommand("YENIDOSYAGIR");
    EXPECT_FALSE(problemOpen());
    int files = 0;
    for (const auto& e : fs::directory_iterator(data_.dataFolder().fs())) files += e.is_regular_file();
    EXPECT_EQ(files, 3);
}

}  // namespace
}  // namespace tarvo::test
