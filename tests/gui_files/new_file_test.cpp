#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
#include <filesystem>
#include <functional>

#include "dialogs/qt_ui_service.h"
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

// The fixture's scripted service with real message boxes: file dialogs
// are answered from the script, questions are QMessageBoxes on the screen.
class RealBoxes final : public ui::UiService {
public:
    explicit RealBoxes(ScriptedUi& scripted) : scripted_(scripted) {}
    ui::Answer message(const ui::Message& m) override { return real_.message(m); }
    void tones(const std::vector<std::pair<int, int>>& seq) override { scripted_.tones(seq); }
    ui::Choice matchDialog(ui::Owner o, const std::string& c, const std::string& n,
                           const std::vector<std::string>& items) override {
        return scripted_.matchDialog(o, c, n, items);
    }
    ui::Choice groupAssignment(ui::Owner o, const std::string& i, const std::vector<std::string>& g) override {
        return scripted_.groupAssignment(o, i, g);
    }
    std::optional<paths::Path> openFileName(ui::Owner o, const std::string& c, const paths::Path& f,
                                            const std::vector<ui::FileFilter>& fl) override {
        return scripted_.openFileName(o, c, f, fl);
    }
    std::optional<paths::Path> saveFileName(ui::Owner o, const std::string& c, const paths::Path& f,
                                            const std::vector<ui::FileFilter>& fl) override {
        return scripted_.saveFileName(o, c, f, fl);
    }
    std::optional<SaveChoice> saveFile(ui::Owner o, const std::string& c, const paths::Path& f,
                                       const std::vector<ui::FileFilter>& fl) override {
        return scripted_.saveFile(o, c, f, fl);
    }
    std::optional<paths::Path> folderName(ui::Owner o, const std::string& c, const paths::Path& f) override {
        return scripted_.folderName(o, c, f);
    }
    std::unique_ptr<ui::Progress> progress(ui::Owner o, const std::string& c) override {
        return scripted_.progress(o, c);
    }
    void showWait(const std::string& text) override { scripted_.showWait(text); }
    void hideWait() override { scripted_.hideWait(); }

private:
    ScriptedUi& scripted_;
    gui::QtUiService real_;
};

// Answers every message box shown while it lives, as a user at the
// keyboard would (Return where the focus rests) or with a click on Yes,
// and notes the texts of the boxes.
class BoxAnswerer {
public:
    enum class How { Return, Yes };
    explicit BoxAnswerer(How how) {
        timer_.setInterval(0);
        QObject::connect(&timer_, &QTimer::timeout, [this, how] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible()) return;
            texts_.push_back(gui::fromQ(box->text()));
            QAbstractButton* yes = box->button(QMessageBox::Yes);
            if (how == How::Yes && yes) {
                yes->click();
                return;
            }
            QWidget* focused = QApplication::focusWidget();
            pressKey(focused && box->isAncestorOf(focused) ? focused : box, Qt::Key_Return);
        });
        timer_.start();
    }
    const std::vector<std::string>& texts() const { return texts_; }

private:
    QTimer timer_;
    std::vector<std::string> texts_;
};

// File > New and Save As onto a file that exists ask first, with No as the
// button Return presses: a ration, its limits and its saved solution are
// never replaced by a reflex, nor is the open problem's unsaved edit lost.
// Yes replaces the file as before.
TEST_F(NewFileTest, AnExistingProblemIsReplacedOnYesNeverOnReturn) {
    RealBoxes boxes(*ui_);
    ui::ScopedService installed(boxes);
    const struct {
        const char* road;
        const char* file;
        std::function<void(const std::string& code)> run;
        const char* question;
    } roads[] = {
        {"New onto a closed problem", "PIG_GROWER.VQD",
         [this](const std::string& code) { runNew(shell(), "PIG_GROWER", code); },
         "PIG_GROWER.VQD file is exist!\n\nShould it be written on?"},
        // The open problem, with a price typed and not saved.
        {"New onto the open problem", "LAYING_HEN.VQD",
         [this](const std::string& code) {
             ASSERT_TRUE(shell::DOOPENFILE(shell(), data_.problem("LAYING_HEN.VQD"), "E"));
             model().GAYM.make()[0].cell(4) = "     0.7777";
             model().GLYMCHANGED = true;
             runNew(shell(), "LAYING_HEN", code);
         },
         "LAYING_HEN.VQD file is exist!\n\nShould it be written on?"},
        {"Save As onto another problem", "PIG_GROWER.VQD",
         [this](const std::string&) {
             ASSERT_TRUE(shell::DOOPENFILE(shell(), data_.problem("BROILER_STARTER.VQD"), "E"));
             ui_->file(data_.problem("pig_grower.vqd"), 1);
             shell::FKAYDET(shell());
         },
         "PIG_GROWER.VQD File available!\n\nOverwrite?"},
    };
    int codes = 0;
    for (const auto& r : roads) {
        SCOPED_TRACE(r.road);
        const paths::Path file = data_.problem(r.file);
        const std::string before = readFile(file);
        ASSERT_FALSE(before.empty());
        const std::string code = "YENI" + std::to_string(++codes);
        {
            BoxAnswerer answerer(BoxAnswerer::How::Return);
            r.run(code);
            EXPECT_EQ(answerer.texts(), std::vector<std::string>{r.question});
        }
        EXPECT_TRUE(readFile(file) == before) << r.file << " was written over";
        EXPECT_FALSE(feedCodeRegistered(code));
        if (std::string(r.file) == "LAYING_HEN.VQD") {
            ASSERT_TRUE(problemOpen());
            EXPECT_TRUE(sameFile(openProblemPath(), file));
            EXPECT_EQ(model().GAYM[0].cell(4), "     0.7777");
            EXPECT_TRUE(problemChanged());
            model().GLYMCHANGED = false;  // dropped, so that closing asks nothing
        }
        ASSERT_TRUE(shell::FILECLOSE(shell()));
        {
            BoxAnswerer answerer(BoxAnswerer::How::Yes);
            r.run(code);
            EXPECT_EQ(answerer.texts(), std::vector<std::string>{r.question});
        }
        EXPECT_FALSE(readFile(file) == before) << r.file << " was not replaced";
        ASSERT_TRUE(problemOpen());
        EXPECT_TRUE(sameFile(openProblemPath(), file));
        EXPECT_FALSE(problemChanged());
        ASSERT_TRUE(shell::FILECLOSE(shell()));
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
