// A Save or a Save As that did not write its file is never told or taken as
// saved: no "Changes have been saved..." or "The file was successfully saved
// as..." on the status line, the changed flags kept, the source still the
// open problem, the file as it stood, and one box saying why. The roads that
// end so without a write that failed: another save holding the file all the
// while (busy), a file that cannot be read to tell whether another computer
// changed it, at the first look or at the last one under the save lock, and
// a save lock that cannot be had (a folder under the lock file's name,
// which the box names).
#include <filesystem>
#include <functional>
#include <vector>

#include "files_fixture.h"
#include "foundation/numbers.h"
#include "platform/files/file_io.h"
#include "platform/files/save_lock.h"

namespace fs = std::filesystem;

namespace tarvo::test {
namespace {

class SaveNotDoneTest : public FilesTest {
protected:
    void SetUp() override {
        FilesTest::SetUp();
        path_ = data_.problem("BROILER_STARTER.VQD");
        ui_->file(path_);
        shell().runCommand("FILEOPEN");
        ASSERT_TRUE(problemOpen());
        model().GAYM[0].cell(3) = numberText(9.75, 4);
        model().GLYMCHANGED = true;
        ui_->clear();
    }
    void TearDown() override {
        files::setDiskCallHook({});
        FilesTest::TearDown();
    }

    // How the file the command writes over is kept from being written.
    struct Road {
        const char* what;
        std::function<void(const paths::Path& file)> block;
        bool unreadable;  // the file is then a folder, never written into
        bool busy = false;  // told as busy, not as a failure
    };
    std::vector<Road> roads(bool firstLookToo) {
        std::vector<Road> r = {
            {"another save holds it all the while",
             [this](const paths::Path& file) { holder_ = files::SaveLock::take(file, 0); }, false, true},
            {"it cannot be read at the last look",
             [](const paths::Path& file) {
                 files::setDiskCallHook([file, done = false](files::DiskCall call) mutable {
                     if (call != files::DiskCall::Lock || done) return;
                     done = true;
                     fs::remove(file.fs());
                     fs::create_directory(file.fs());
                 });
             },
             true},
            {"its lock file's name is a folder",
             [](const paths::Path& file) { fs::create_directory(files::saveLockName(file).fs()); }, false},
        };
        if (firstLookToo)
            r.push_back({"it cannot be read at the first look",
                         [](const paths::Path& file) {
                             fs::remove(file.fs());
                             fs::create_directory(file.fs());
                         },
                         true});
        return r;
    }
    // The road undone, the file as it was.
    void unblock(const paths::Path& file, const std::string& bytes) {
        holder_.release();
        files::setDiskCallHook({});
        fs::remove_all(files::saveLockName(file).fs());
        if (fs::is_directory(file.fs())) fs::remove_all(file.fs());
        ASSERT_TRUE(writeFile(file, bytes));
    }
    void expectNotDone(const Road& road, const paths::Path& file, const std::string& bytes, const char* notice) {
        EXPECT_NE(status(), notice);
        EXPECT_TRUE(problemChanged());
        EXPECT_EQ(openProblemPath(), path_);
        EXPECT_EQ(model().GAYM[0].cell(3), numberText(9.75, 4));
        if (road.unreadable) EXPECT_TRUE(fs::is_directory(file.fs()));
        else EXPECT_EQ(readFile(file), bytes);
    }

    paths::Path path_;
    files::SaveLock holder_;
};

TEST_F(SaveNotDoneTest, ASaveThatDidNotWriteIsNeverToldSaved) {
    const std::string asOpened = readFile(path_);
    const std::string name = "BROILER_STARTER.VQD";
    const std::string notSaved = "The problem file could not be saved!\n\n" + name + " is left as it was.\n\nError: ";
    for (const Road& road : roads(true)) {
        SCOPED_TRACE(road.what);
        ui_->clear();
        road.block(path_);
        EXPECT_FALSE(shell::KAYDET(shell()));
        expectNotDone(road, path_, asOpened, "Changes have been saved...");
        ASSERT_EQ(texts().size(), 1u);
        const std::string said = texts()[0];
        if (road.busy)
            EXPECT_EQ(said.rfind(name + " is being saved by another program or computer", 0), 0u) << said;
        else
            EXPECT_EQ(said.rfind(notSaved, 0), 0u) << said;
        unblock(path_, asOpened);
    }
    // Nothing stays in the way: the next save writes.
    EXPECT_TRUE(shell::KAYDET(shell()));
    EXPECT_EQ(status(), "Changes have been saved...");
    EXPECT_FALSE(problemChanged());
}

TEST_F(SaveNotDoneTest, ASaveAsThatDidNotWriteIsNeverToldSaved) {
    const paths::Path target = data_.problem("HAFTA7.VQD");
    fs::copy_file(data_.problem("LAYING_HEN.VQD").fs(), target.fs());
    const std::string theirs = readFile(target);
    const std::string notWritten = "Failed to transfer data to file saved differently...\r\n\r\n" +
                                   paths::shown(target) + " was not written; nothing else was changed.\r\n\r\nError: ";
    for (const Road& road : roads(false)) {
        SCOPED_TRACE(road.what);
        ui_->clear();
        ui_->file(target, 1);
        ui_->answer(ui::Answer::Yes);  // "HAFTA7.VQD File available! Overwrite?"
        road.block(target);
        EXPECT_FALSE(shell::FKAYDET(shell()));
        EXPECT_TRUE(ui_->scriptDone());
        expectNotDone(road, target, theirs, "The file was successfully saved as...");
        ASSERT_EQ(texts().size(), 2u);
        const std::string said = texts()[1];
        if (road.busy)
            EXPECT_EQ(said.rfind("HAFTA7.VQD is being saved by another program or computer", 0), 0u) << said;
        else
            EXPECT_EQ(said.rfind(notWritten, 0), 0u) << said;
        unblock(target, theirs);
    }
}

// A folder, or a link, under the save lock file's name stops every save of
// the file: the box names that lock file, so that the user can find it.
TEST_F(SaveNotDoneTest, ALockFileThatCannotServeIsNamed) {
    const paths::Path lock = files::saveLockName(path_);
    const std::string asOpened = readFile(path_);
    for (const bool link : {false, true}) {
        SCOPED_TRACE(link ? "a link" : "a folder");
        ui_->clear();
        if (link) fs::create_symlink(data_.problem("LAYING_HEN.VQD").fs(), lock.fs());
        else fs::create_directory(lock.fs());
        EXPECT_FALSE(shell::KAYDET(shell()));
        ASSERT_EQ(texts().size(), 1u);
        const std::string said = texts()[0];
        EXPECT_NE(said.find("could not be locked for the save: " + paths::shown(lock) + ": "), std::string::npos)
            << said;
        EXPECT_EQ(readFile(path_), asOpened);
        EXPECT_TRUE(problemChanged());
        fs::remove_all(lock.fs());
    }
}

}  // namespace
}  // namespace tarvo::test
