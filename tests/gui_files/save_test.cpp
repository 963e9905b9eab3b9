#include <filesystem>

#include "files_fixture.h"
#include "foundation/numbers.h"
#include "foundation/picker_adds.h"
#include "foundation/problem_file.h"
#include "foundation/reference_lists.h"
#include "support/pulled_stick.h"

namespace fs = std::filesystem;

namespace tarvo::test {
namespace {

class SaveTest : public FilesTest {
protected:
    void SetUp() override {
        FilesTest::SetUp();
        path_ = data_.problem("BROILER_STARTER.VQD");
        ui_->file(path_);
        shell().runCommand("FILEOPEN");
        ASSERT_TRUE(problemOpen());
    }
    // A price, a limit and an added ingredient.
    void change() {
        ProblemModel& m = model();
        m.GAYM[0].cell(4) = "     0.3333";
        m.GABM[2].cell(5) = "    21.0000";
        m.GLYMCHANGED = m.GLBMCHANGED = true;
        // BARLEY, record 3 of the reference matrix, as the picker adds it.
        ASSERT_TRUE(RMDATAFOPEN() && BMDATAFOPEN());
        const NutrientDefinitions defs = readNutrientDefinitions(*tableServers().GOBMDESCSERVER);
        AMAT_YMEKLE_KY(&shell(), *tableServers().GORMSERVER, {3}, defs);
        tableServers().GORMSERVER.reset();
        tableServers().GOBMDESCSERVER.reset();
        ui_->choose(2, 0);  // its group: skipped
        afterIngredientsAdded(&shell());
        ASSERT_EQ(m.GAYMNAMES.get().back(), "BARLEY");
    }
    // The tester's stick: LAYING_HEN copied as HAFTA6 into a folder "Stick"
    // and opened from there, its first fixed limit changed to kStickLimit
    // (prices follow the reference data). The stick's folder.
    static inline const std::string kStickLimit = numberText(9.75, 4);
    paths::Path openEditedFromStick() {
        const paths::Path stick = data_.folders().path("Stick");
        fs::create_directories(stick.fs());
        const paths::Path opened = stick / "HAFTA6.VQD";
        fs::copy_file(data_.problem("LAYING_HEN.VQD").fs(), opened.fs());
        EXPECT_TRUE(shell::DOOPENFILE(shell(), opened, "E"));
        model().GAYM[0].cell(4) = kStickLimit;
        model().GLYMCHANGED = true;
        return stick;
    }
    paths::Path path_;
};

TEST_F(SaveTest, SavedClosedAndReopenedEqualSectionBySection) {
    change();
    const ProblemModel edited = model();
    shell().runCommand("KAYDET");
    EXPECT_EQ(status(), "Changes have been saved...");
    EXPECT_FALSE(problemChanged());
    shell().runCommand("FILECLOSE");  // nothing changed: no question
    EXPECT_FALSE(problemOpen());
    EXPECT_EQ(boxText(), "< Mixed feed codes >");
    EXPECT_FALSE(model().GAYM.present());

    ui_->file(path_);
    shell().runCommand("FILEOPEN");
    const ProblemModel& read = model();
    EXPECT_EQ(read.GAYMNAMES.get(), edited.GAYMNAMES.get());
    EXPECT_EQ(read.GABMNAMES.get(), edited.GABMNAMES.get());
    ASSERT_EQ(read.GAYM.size(), edited.GAYM.size());
    for (std::size_t i = 0; i < read.GAYM.size(); ++i) EXPECT_EQ(read.GAYM[i].texts, edited.GAYM[i].texts) << i;
    for (std::size_t i = 0; i < read.GABM.size(); ++i) EXPECT_EQ(read.GABM[i].texts, edited.GABM[i].texts) << i;
    EXPECT_EQ(read.GAAMAT.get(), edited.GAAMAT.get());
    EXPECT_EQ(read.GAPRM.get(), edited.GAPRM.get());
    EXPECT_EQ(read.GAYMSTOK.get(), edited.GAYMSTOK.get());

    // A second save of every section changes no byte.
    const std::string once = readFile(path_);
    ProblemModel& m = model();
    m.GLYMCHANGED = m.GLBMCHANGED = m.GLBMOCHANGED = m.GLYMGCHANGED = m.GLAMATCHANGED = m.GLPRMCHANGED = true;
    shell().runCommand("KAYDET");
    EXPECT_EQ(readFile(path_), once);
    EXPECT_TRUE(ui_->messages().empty());
}

TEST_F(SaveTest, AFailedSaveStopsCloseQuitOpenAndNew) {
    change();
    const std::string before = readFile(path_);
    fs::permissions(path_.fs(), fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    const std::string refused = "BROILER_STARTER.VQD file is read-only; the changes have not been saved...";

    EXPECT_FALSE(shell::KAYDET(shell()));
    EXPECT_NE(status(), "Changes have been saved...");

    // Each failed save offers Save As before anything is dropped; its
    // Cancel keeps the problem open.
    ui_->answer(ui::Answer::Yes);  // "Do you want to save?"
    ui_->cancelFile();
    EXPECT_FALSE(shell::FILECLOSE(shell()));
    EXPECT_EQ(ui_->messages()[1].text, "The data in the file BROILER_STARTER.VQD has changed!\n\nDo you want to save?");

    ui_->answer(ui::Answer::Yes);  // the other file: save this one first
    ui_->cancelFile();
    EXPECT_FALSE(shell::DOOPENFILE(shell(), data_.problem("PIG_GROWER.VQD"), "E"));

    ui_->answer(ui::Answer::Yes);  // quit
    ui_->answer(ui::Answer::Yes);  // save
    ui_->cancelFile();
    EXPECT_FALSE(shell().QUERYCLOSE());

    for (const auto& m : ui_->messages()) {
        if (m.caption == "Error...") {
            EXPECT_EQ(m.text, refused);
        }
    }
    EXPECT_EQ(readFile(path_), before);
    EXPECT_TRUE(problemOpen());
    EXPECT_TRUE(sameFile(openProblemPath(), path_));
    EXPECT_TRUE(model().GLYMCHANGED && model().GLBMCHANGED && model().GLAMATCHANGED);
    EXPECT_EQ(model().GAYMNAMES.get().back(), "BARLEY");
    EXPECT_TRUE(ui_->scriptDone());

    // Once the file may be written again the same close saves it.
    fs::permissions(path_.fs(), fs::perms::owner_write, fs::perm_options::add);
    ui_->answer(ui::Answer::Yes);
    EXPECT_TRUE(shell::FILECLOSE(shell()));
    EXPECT_FALSE(problemOpen());
    EXPECT_NE(readFile(path_), before);
}

TEST_F(SaveTest, QuitQuestionsPerMode) {
    struct Case {
        bool changed;
        std::vector<ui::Answer> answers;
        bool quits;
        bool written;
        std::vector<std::string> questions;
    };
    const std::string quit = "Are you sure you want to quit the formulation app?";
    const std::string save = "BROILER_STARTER.VQD file's data changed!\n\nDo you want to save?";
    const Case cases[] = {
        {false, {ui::Answer::Yes}, true, false, {quit}},
        {true, {ui::Answer::No}, false, false, {quit}},
        {true, {ui::Answer::Yes, ui::Answer::No}, true, false, {quit, save}},
        {true, {ui::Answer::Yes, ui::Answer::Yes}, true, true, {quit, save}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.questions.size() * 10 + c.answers.size());
        if (!problemOpen()) {
            ui_->file(path_);
            shell().runCommand("FILEOPEN");
        }
        const std::string before = readFile(path_);
        if (c.changed) {
            model().GAYM[0].cell(4) = "     0.4444";
            model().GLYMCHANGED = true;
        }
        ui_->clear();
        for (ui::Answer a : c.answers) ui_->answer(a);
        EXPECT_EQ(shell().QUERYCLOSE(), c.quits);
        EXPECT_EQ(texts(), c.questions);
        EXPECT_EQ(problemOpen(), !c.quits);
        EXPECT_EQ(readFile(path_) != before, c.written);
    }
    // The maintenance application asks its own question.
    SSHELLWINDOW maintenance(nullptr, 2);
    ui_->clear();
    ui_->answer(ui::Answer::No);
    EXPECT_FALSE(maintenance.QUERYCLOSE());
    EXPECT_EQ(texts(), std::vector<std::string>{"Are you sure you want to quit the maintenance app?"});
}

// The tester's stick in the main window: a copy of a problem opened from a
// stick, a limit changed, then the stick pulled out, so that every read of
// the open file fails. Save fails naming the folder; the exit's "Do you
// want to save?" then offers Save As: its Cancel keeps the program open
// with the edit, and a folder chosen there keeps the edit and lets the
// program close.
TEST_F(SaveTest, APulledStickLeavesSaveAsToKeepTheWork) {
    const paths::Path stick = openEditedFromStick();
    ASSERT_TRUE(problemOpen());
    const std::string& limit = kStickLimit;
    test::PulledStick pulled(stick);
    ASSERT_GT(pulled.deadDescriptors(), 0);

    ui_->clear();
    EXPECT_FALSE(shell::KAYDET(shell()));
    ASSERT_EQ(texts().size(), 1u);
    const std::string away = texts()[0];
    EXPECT_NE(away.find("\n" + paths::shown(stick) + "\n"), std::string::npos) << away;
    EXPECT_NE(away.find("stick"), std::string::npos) << away;
    EXPECT_NE(away.find("Save As"), std::string::npos) << away;

    const std::string quit = "Are you sure you want to quit the formulation app?";
    const std::string save = "HAFTA6.VQD file's data changed!\n\nDo you want to save?";
    ui_->clear();
    ui_->answer(ui::Answer::Yes);
    ui_->answer(ui::Answer::Yes);
    ui_->cancelFile();
    EXPECT_FALSE(shell().QUERYCLOSE());
    EXPECT_TRUE(ui_->scriptDone());
    EXPECT_EQ(texts(), (std::vector<std::string>{quit, save, away}));
    EXPECT_TRUE(problemOpen());
    EXPECT_TRUE(model().GLYMCHANGED);
    EXPECT_EQ(model().GAYM[0].cell(4), limit);

    const paths::Path documents = data_.folders().path("Documents");
    fs::create_directories(documents.fs());
    ui_->clear();
    ui_->answer(ui::Answer::Yes);
    ui_->answer(ui::Answer::Yes);
    ui_->file(documents / "hafta6 kopya", 1);
    EXPECT_TRUE(shell().QUERYCLOSE()) << ::testing::PrintToString(texts());
    EXPECT_TRUE(ui_->scriptDone());
    EXPECT_FALSE(problemOpen());

    const paths::Path copy = documents / "HAFTA6 KOPYA.VQD";
    ui_->file(copy);
    shell().runCommand("FILEOPEN");
    ASSERT_TRUE(sameFile(openProblemPath(), copy));
    EXPECT_EQ(model().GAYM[0].cell(4), limit);
}

// Save As under the open file's own name once its stick is pulled out (the
// mount point left empty) is no save onto itself: the problem is written
// there from the model and is the open problem again, nothing left to save.
TEST_F(SaveTest, SaveAsUnderTheOpenNameAfterTheStickIsPulledWritesTheProblem) {
    const paths::Path stick = openEditedFromStick();
    ASSERT_TRUE(problemOpen());
    const paths::Path opened = stick / "HAFTA6.VQD";
    const std::string& limit = kStickLimit;
    test::PulledStick pulled(stick, true);

    ui_->clear();
    ui_->file(opened, 1);
    EXPECT_TRUE(shell::FKAYDET(shell())) << status() << ::testing::PrintToString(texts());
    EXPECT_EQ(status(), "The file was successfully saved as...");
    EXPECT_TRUE(sameFile(openProblemPath(), opened));
    EXPECT_FALSE(problemChanged());

    shell().runCommand("FILECLOSE");  // nothing changed: no question
    ui_->file(opened);
    shell().runCommand("FILEOPEN");
    ASSERT_TRUE(sameFile(openProblemPath(), opened));
    EXPECT_EQ(model().GAYM[0].cell(4), limit);
    EXPECT_TRUE(ui_->scriptDone());
}

// The first ingredient's fixed limit (the cell the test edits) as a file holds it.
double firstPrice(const paths::Path& path) {
    dbf::Table t;
    if (!t.open(path, dbf::Share::Shared, dbf::Access::ReadOnly) || !t.go(1)) return -1;
    return t.getNumber("YMSABIT");
}

TEST_F(SaveTest, SaveAsCopiesAndGoesOnInTheCopy) {
    const paths::Path folder = data_.folders().path("out");
    fs::create_directories(folder.fs());
    const std::string saved = readFile(path_);
    // The second type writes a copy with the unsaved edit; the source stays
    // open, as it was last saved, and still has its edit to save.
    model().GAYM[0].cell(4) = "     0.4444";
    model().GLYMCHANGED = true;
    ui_->file(folder / "copy two", 2);
    EXPECT_TRUE(shell::FKAYDET(shell()));
    EXPECT_TRUE(fs::exists((folder / "COPY TWO.NQF").fs())) << ::testing::PrintToString(texts()) << status();
    EXPECT_TRUE(sameFile(openProblemPath(), path_));
    EXPECT_EQ(status(), "The file was successfully saved as...");
    EXPECT_EQ(readFile(path_), saved);
    EXPECT_DOUBLE_EQ(firstPrice(folder / "COPY TWO.NQF"), 0.4444);
    EXPECT_TRUE(model().GLYMCHANGED);

    // Onto itself, in another letter case: refused.
    ui_->file(data_.problem("broiler_starter"), 1);
    EXPECT_FALSE(shell::FKAYDET(shell()));
    EXPECT_EQ(status(), "Attempt to save open file onto itself...");

    // Cancelled.
    ui_->cancelFile();
    EXPECT_FALSE(shell::FKAYDET(shell()));
    EXPECT_EQ(status(), "No valid filename entered...");

    // The problem type: the edits go into the copy, which becomes the
    // problem; the source keeps every byte it was last saved with.
    model().GAYM[0].cell(4) = "     0.5555";
    model().GLYMCHANGED = true;
    const double savedPrice = firstPrice(path_);
    ui_->file(folder / "new feed", 1);
    EXPECT_TRUE(shell::FKAYDET(shell()));
    const paths::Path copy = folder / "NEW FEED.VQD";
    EXPECT_TRUE(sameFile(openProblemPath(), copy));
    EXPECT_EQ(caption(), "TARVO_Lun 2.7E - " + paths::shown(copy));
    EXPECT_FALSE(problemChanged());
    EXPECT_EQ(readFile(path_), saved);
    EXPECT_NE(savedPrice, 0.5555);
    EXPECT_DOUBLE_EQ(firstPrice(copy), 0.5555);
    // Both versions reopen as they were saved.
    shell().runCommand("FILECLOSE");  // nothing changed: no question
    for (const auto& [file, price] : {std::pair{copy, 0.5555}, std::pair{path_, savedPrice}}) {
        ui_->file(file);
        shell().runCommand("FILEOPEN");
        ASSERT_TRUE(sameFile(openProblemPath(), file));
        EXPECT_DOUBLE_EQ(numberTextValue(model().GAYM[0].cell(4)), price) << file.native();
    }

    // An existing target is asked about; No leaves it alone.
    ASSERT_TRUE(writeFile(folder / "OLD.VQD", "mine"));
    ui_->file(folder / "old.vqd", 1);
    ui_->answer(ui::Answer::No);
    EXPECT_FALSE(shell::FKAYDET(shell()));
    EXPECT_EQ(ui_->messages().back().text, "OLD.VQD File available!\n\nOverwrite?");
    EXPECT_EQ(readFile(folder / "OLD.VQD"), "mine");
    EXPECT_TRUE(ui_->scriptDone());
}

// A name chosen in Save As that a folder has (followed through a link):
// refused with the folder named, never offered to be written over.
TEST_F(SaveTest, SaveAsOntoAFolderIsRefusedWithoutAQuestion) {
    const paths::Path folder = data_.folders().path("out");
    fs::create_directories((folder / "RAPOR.VQD").fs());
    fs::create_directory_symlink((folder / "RAPOR.VQD").fs(), (folder / "LINK.VQD").fs());
    const std::pair<const char*, const char*> names[] = {{"rapor.vqd", "RAPOR.VQD"}, {"link.vqd", "LINK.VQD"}};
    for (const auto& [chosen, name] : names) {
        SCOPED_TRACE(chosen);
        ui_->clear();
        ui_->file(folder / chosen, 1);
        EXPECT_FALSE(shell::FKAYDET(shell()));
        ASSERT_EQ(ui_->messages().size(), 1u);
        EXPECT_EQ(ui_->messages()[0].icon, ui::Icon::Error);
        const std::string text = ui_->messages()[0].text;
        EXPECT_EQ(text.find("Overwrite?"), std::string::npos) << text;
        EXPECT_NE(text.find("is a folder"), std::string::npos) << text;
        EXPECT_NE(text.find(paths::shown(folder / name)), std::string::npos) << text;
        EXPECT_TRUE(fs::is_empty((folder / "RAPOR.VQD").fs()));
        EXPECT_TRUE(sameFile(openProblemPath(), path_));
    }
}

}  // namespace
}  // namespace tarvo::test
