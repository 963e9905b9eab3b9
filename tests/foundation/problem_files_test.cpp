#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "foundation/files.h"
#include "foundation/numbers.h"
#include "foundation/problem_file.h"
#include "foundation/problem_files.h"
#include "foundation/problem_model.h"
#include "foundation/replace_journal.h"
#include "foundation/tables.h"
#include "platform/files/file_io.h"
#include "platform/files/owned_files.h"
#include "platform/files/resolve.h"
#include "platform/paths/paths.h"
#include "support/child_process.h"
#include "support/full_disk.h"
#include "support/pulled_stick.h"
#include "support/same_problem.h"
#include "support/scripted_ui.h"
#include "support/shipped_data.h"
#include "support/without_write_access.h"

namespace fs = std::filesystem;
using namespace tarvo;

namespace {

class ProblemFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(data_.installed());
        path_ = data_.problem("BROILER_STARTER.VQD");
        ASSERT_TRUE(DATAFOPEN(path_));
        APRODIZOLUSTUR reader(nullptr);
        ASSERT_EQ(reader.RESULT, 1);
        STOKLIST();
    }
    // A change in the ingredient and parameter sections.
    void changeSomething() {
        ProblemModel& m = model();
        m.GAYM[0].cell(4) = "    99.0000";
        m.GLYMCHANGED = true;
        m.GAPRM[1] = "2000.00";
        m.GLPRMCHANGED = true;
    }
    // The problem as a fresh reader sees the file.
    ProblemModel readBack() {
        const ProblemModel kept = model();
        resetProblemModel();
        APRODIZOLUSTUR reader(nullptr);
        EXPECT_EQ(reader.RESULT, 1);
        ProblemModel read = model();
        model() = kept;
        return read;
    }
    // A shipped problem copied as HAFTA6.VQD into the folder `stick` (made
    // under the test's folders) and opened from there, as the tester's
    // stick; the path of the copy.
    paths::Path openFromStick(const char* stick, const char* shipped) {
        const paths::Path folder = data_.folders().path(stick);
        fs::create_directories(folder.fs());
        const paths::Path opened = folder / "HAFTA6.VQD";
        fs::copy_file(data_.problem(shipped).fs(), opened.fs());
        resetProblemModel();
        EXPECT_TRUE(DATAFOPEN(opened));
        EXPECT_EQ(APRODIZOLUSTUR(nullptr).RESULT, 1);
        STOKLIST();
        return opened;
    }

    test::ScopedScriptedUi ui_;
    test::ShippedData data_;
    paths::Path path_;
};

TEST_F(ProblemFilesTest, SaveWritesThroughACopyAndASecondSaveChangesNoByte) {
    changeSomething();
    ASSERT_EQ(saveProblemThroughCopy(), SaveFailure::None);
    EXPECT_FALSE(problemChanged());
    ASSERT_TRUE(problemOpen());
    EXPECT_EQ(openProblemPath(), path_);
    const ProblemModel read = readBack();
    EXPECT_EQ(read.GAYM[0].cell(4), "    99.0000");
    EXPECT_EQ(read.GAPRM[1], "2000.00");
    // No copy is left beside the file.
    int files = 0;
    for (const auto& e : fs::directory_iterator(data_.dataFolder().fs())) files += e.is_regular_file();
    EXPECT_EQ(files, 3);

    const std::string once = test::readFile(path_);
    for (bool* f : {&model().GLYMCHANGED, &model().GLBMCHANGED, &model().GLPRMCHANGED, &model().GLAMATCHANGED})
        *f = true;
    ASSERT_EQ(saveProblemThroughCopy(), SaveFailure::None);
    EXPECT_EQ(test::readFile(path_), once);
    EXPECT_TRUE(ui_->messages().empty());
}

// A problem opened through a symbolic link is saved into the file the link
// names: the copy is made beside that file and renamed over it, so the link
// stays a link and the linked file gets the change.
TEST_F(ProblemFilesTest, AProblemOpenedThroughALinkIsSavedIntoTheLinkedFile) {
    const paths::Path linkFolder = data_.dataFolder() / "links";
    fs::create_directories(linkFolder.fs());
    const paths::Path link = linkFolder / "LINKED.VQD";
    fs::create_symlink(path_.fs(), link.fs());
    ASSERT_TRUE(DATAFOPEN(link));
    changeSomething();
    ASSERT_EQ(saveProblemThroughCopy(), SaveFailure::None);
    EXPECT_TRUE(fs::is_symlink(link.fs()));
    EXPECT_EQ(openProblemPath(), link);
    EXPECT_EQ(std::distance(fs::directory_iterator(linkFolder.fs()), fs::directory_iterator()), 1);  // the link alone
    closeProblemServer();
    ASSERT_TRUE(DATAFOPEN(path_));
    const ProblemModel read = readBack();
    EXPECT_EQ(read.GAYM[0].cell(4), "    99.0000");
    EXPECT_EQ(read.GAPRM[1], "2000.00");
    EXPECT_TRUE(ui_->messages().empty());
}

TEST_F(ProblemFilesTest, AFileMarkedReadOnlyAfterOpeningIsNotWritten) {
    changeSomething();
    const std::string before = test::readFile(path_);
    fs::permissions(path_.fs(), fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    EXPECT_EQ(saveProblemThroughCopy(), SaveFailure::ReadOnly);
    fs::permissions(path_.fs(), fs::perms::owner_write, fs::perm_options::add);
    EXPECT_EQ(test::readFile(path_), before);
    EXPECT_TRUE(model().GLYMCHANGED);
    EXPECT_TRUE(model().GLPRMCHANGED);
    ASSERT_TRUE(problemOpen());
    EXPECT_EQ(readBack().GAYM.size(), model().GAYM.size());
    ASSERT_EQ(ui_->messages().size(), 1u);
    EXPECT_EQ(ui_->messages()[0].text, "BROILER_STARTER.VQD file is read-only; the changes have not been saved...");
}

// A full disk, made by a file-size limit in a child process: the copy or
// the write of the changed sections fails part way.
// A problem folder the user may not write to is named as the cause; the
// file and the changed flags stay.
TEST_F(ProblemFilesTest, AFolderThatIsNotWritableIsNamed) {
    changeSomething();
    const std::string before = test::readFile(path_);
    const std::string message = test::runWithoutWriteAccess(data_.folders().root(), data_.dataFolder(), [&] {
        const SaveFailure failure = saveProblemThroughCopy(nullptr);
        const bool kept = model().GLYMCHANGED;
        return (failure != SaveFailure::None && kept ? std::string() : std::string("saved|")) +
               (ui_->messages().empty() ? std::string() : ui_->messages().back().text);
    });
    EXPECT_EQ(message.rfind("The folder " + paths::shown(data_.dataFolder()) + " is not writable", 0), 0u) << message;
    EXPECT_EQ(test::readFile(path_), before);
}

TEST_F(ProblemFilesTest, AFullDiskCostsNoFileAndKeepsTheChangedFlags) {
    const std::string before = test::readFile(path_);
    const auto size = static_cast<rlim_t>(before.size());
    // Half the file: the copy fails. A little more than the file: the copy
    // succeeds and the grown ingredient list does not fit.
    for (const rlim_t limit : {size / 2, size + 512}) {
        SCOPED_TRACE(limit);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            signal(SIGXFSZ, SIG_IGN);
            rlimit r{limit, limit};
            setrlimit(RLIMIT_FSIZE, &r);
            changeSomething();
            ProblemModel& m = model();
            for (int i = 0; i < 30; ++i) m.GAYM.make().push_back(m.GAYM[0]);
            const SaveFailure why = saveProblemThroughCopy();
            const bool kept = m.GLYMCHANGED && m.GLPRMCHANGED && problemOpen();
            const bool identical = test::readFile(path_) == before;
            _exit(why != SaveFailure::None && kept && identical ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
        EXPECT_EQ(test::readFile(path_), before);
        int files = 0;
        for (const auto& e : fs::directory_iterator(data_.dataFolder().fs())) files += e.is_regular_file();
        EXPECT_EQ(files, 3) << "a copy was left behind";
    }
}

// A disk that fills while the new file is written is named as the cause,
// under the file's own name, never the temporary's; the file is left as it
// was.
TEST_F(ProblemFilesTest, AFullDiskIsNamedAsTheCause) {
    const auto size = static_cast<rlim_t>(test::readFile(path_).size());
    const std::string message = test::runWithFullDisk(size / 2, [&] {
        changeSomething();
        saveProblemThroughCopy();
        return ui_->messages().empty() ? std::string() : ui_->messages().back().text;
    });
    const std::string head = "The problem file could not be saved!\n\nBROILER_STARTER.VQD is left as it was.\n\nError: ";
    const std::string reason = test::fullDiskReason();
    EXPECT_EQ(message.substr(0, head.size()), head) << message;
    ASSERT_GE(message.size(), reason.size());
    EXPECT_EQ(message.substr(message.size() - reason.size()), reason) << message;
    EXPECT_EQ(message.find(".tmp"), std::string::npos) << message;
}

TEST_F(ProblemFilesTest, CopyGoesUnderATemporaryNameAndReplacesTheTarget) {
    const paths::Path target = data_.folders().path("elsewhere/COPY.NQF");
    fs::create_directories(target.parent().fs());
    ASSERT_TRUE(test::writeFile(target, "an older file"));
    ASSERT_TRUE(copyProblemTo(target));
    dbf::Table copy;
    ASSERT_TRUE(copy.open(target, dbf::Share::Shared, dbf::Access::ReadOnly));
    EXPECT_EQ(copy.fieldCount(), 35);
    EXPECT_EQ(copy.recCount(), tableServers().GOPROBSERVER->recCount());
    copy.close();

    // A target folder that cannot be written: the old target survives.
    const paths::Path locked = data_.folders().path("locked/OLD.VQD");
    fs::create_directories(locked.parent().fs());
    ASSERT_TRUE(test::writeFile(locked, "keep me"));
    if (::geteuid() != 0) {
        fs::permissions(locked.parent().fs(), fs::perms::owner_write, fs::perm_options::remove);
        EXPECT_FALSE(copyProblemTo(locked));
        fs::permissions(locked.parent().fs(), fs::perms::owner_write, fs::perm_options::add);
        EXPECT_EQ(test::readFile(locked), "keep me");
    }
}

// A Save As that fails names the file chosen, in the user's letters, and
// the system's reason, never the copy it was written through; the old
// file of that name (or the folder in its place) stays as it was.
TEST_F(ProblemFilesTest, AFailedSaveAsNamesTheFileAndTheCause) {
    const auto size = static_cast<rlim_t>(test::readFile(path_).size());
    const paths::Path target = data_.folders().path("elsewhere/Y\xC3\x9CKSEK.VQD");
    fs::create_directories(target.parent().fs());
    const std::string notWritten = "Failed to transfer data to file saved differently...\r\n\r\n" +
                                   paths::shown(target) + " was not written; nothing else was changed.\r\n\r\nError: ";
    // The writer of the sections names a write that fails itself.
    const std::string notSaved = "The problem file could not be saved!\n\n" + paths::shown(target) + "\n\nWrite error\n";
    struct Case {
        const char* what;
        bool folderInPlace;
        bool fullDisk;
        std::string head;
        std::string cause;
    } cases[] = {
        {"a folder in the file's place", true, false, notWritten, files::errnoText(EISDIR)},
        {"a full disk", false, true, notSaved, test::fullDiskReason()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(target.fs());
        if (c.folderInPlace) fs::create_directories(target.fs());
        else ASSERT_TRUE(test::writeFile(target, "an older file"));
        auto attempt = [&] {
            ui_->clear();
            const bool ok = copyProblemTo(target);
            return (ok ? std::string("copied|") : std::string()) +
                   (ui_->messages().empty() ? std::string() : ui_->messages().back().text);
        };
        const std::string said = c.fullDisk ? test::runWithFullDisk(size / 2, attempt) : attempt();
        EXPECT_EQ(said.substr(0, c.head.size()), c.head) << said;
        ASSERT_GE(said.size(), c.cause.size());
        EXPECT_EQ(said.substr(said.size() - c.cause.size()), c.cause) << said;
        EXPECT_EQ(said.find(".copy"), std::string::npos) << said;
        if (c.folderInPlace) EXPECT_TRUE(fs::is_directory(target.fs()));
        else EXPECT_EQ(test::readFile(target), "an older file");
        EXPECT_EQ(std::distance(fs::directory_iterator(target.parent().fs()), fs::directory_iterator{}), 1);
    }
}

// Save As writes the copy from the model alone. On the files the program
// writes, that is byte for byte the file the open file's records with the
// unsaved sections written over them gave, edited or not.
TEST_F(ProblemFilesTest, SaveAsFromTheModelGivesTheFileTheOpenFilesRecordsGave) {
    const paths::Path folder = data_.folders().path("copies");
    fs::create_directories(folder.fs());
    for (const char* name : {"BROILER_STARTER.VQD", "LAYING_HEN.VQD", "PIG_GROWER.VQD"}) {
        for (const bool edited : {false, true}) {
            SCOPED_TRACE(std::string(name) + (edited ? " edited" : ""));
            resetProblemModel();
            ASSERT_TRUE(DATAFOPEN(data_.problem(name)));
            ASSERT_EQ(APRODIZOLUSTUR(nullptr).RESULT, 1);
            STOKLIST();
            if (edited) changeSomething();
            const paths::Path fromModel = folder / "MODEL.VQD";
            ASSERT_TRUE(copyProblemTo(fromModel));
            EXPECT_EQ(problemChanged(), edited);

            // The road through the open file's records, written here.
            const paths::Path fromRecords = folder / "RECORDS.VQD";
            ASSERT_TRUE(dbf::Table::create(fromRecords, DATAFILESTRUCT()));
            {
                dbf::Table t;
                ASSERT_TRUE(t.open(fromRecords, dbf::Share::Exclusive));
                ASSERT_TRUE(t.appendFrom(*tableServers().GOPROBSERVER) && t.commit());
                const ProblemModel held = model();
                if (edited) {
                    ASSERT_TRUE(PROBDBFUPDATE(t, {}, nullptr, fromRecords).RESULT);
                }
                model() = held;
            }
            EXPECT_EQ(test::readFile(fromModel), test::readFile(fromRecords));
        }
    }
    EXPECT_TRUE(ui_->messages().empty());
}

// The tester's stick: a copy of a problem opened from a stick, a price
// changed, then the stick pulled out, so that every read of the open file
// fails. Save As to another folder writes the problem as the program holds
// it; the copy reads back through the program's own loader as that problem.
TEST_F(ProblemFilesTest, SaveAsAfterTheStickIsPulledWritesTheProblemFromTheModel) {
    const paths::Path opened = openFromStick("Stick", "LAYING_HEN.VQD");
    ASSERT_TRUE(problemOpen());
    const paths::Path stick = opened.parent();
    KAYITLICOZUM();
    model().GAYM[0].cell(3) = numberText(9.75, 3);
    model().GAYM[0].cell(4) = numberText(12.5, 4);
    model().GLYMCHANGED = true;
    ProblemModel held = model();

    test::PulledStick pulled(stick);
    ASSERT_GT(pulled.deadDescriptors(), 0);
    ASSERT_FALSE(tableServers().GOPROBSERVER->go(1));  // the open file reads no more

    const paths::Path copy = data_.folders().path("Documents/HAFTA6 KOPYA.VQD");
    fs::create_directories(copy.parent().fs());
    ASSERT_TRUE(copyProblemTo(copy)) << (ui_->messages().empty() ? "" : ui_->messages().back().text);
    EXPECT_TRUE(ui_->messages().empty());
    // The open file and its changed flags stay as they were.
    EXPECT_EQ(openProblemPath(), opened);
    EXPECT_TRUE(model().GLYMCHANGED);

    ASSERT_TRUE(DATAFOPEN(copy));
    ASSERT_TRUE(tableServers().GOPROBSERVER->go(1));
    EXPECT_EQ(tableServers().GOPROBSERVER->get("YMFIAT"), numberText(9.75, 3));
    resetProblemModel();
    ASSERT_EQ(APRODIZOLUSTUR(nullptr).RESULT, 1);
    STOKLIST();
    EXPECT_EQ(model().GAYM[0].cell(4), numberText(12.5, 4));
    // Opening takes the prices from the reference data, as it did for the stick's file.
    held.GAYM[0].cell(3) = model().GAYM[0].cell(3);
    test::expectSameProblem(model(), held);
}

// A save whose open file's folder is away (the stick pulled out, its mount
// point gone or left empty) names the folder, the likely cause and what
// keeps the work; the changes stay in the program, and once the stick is
// back the same save writes them.
TEST_F(ProblemFilesTest, ASaveWhoseFolderIsAwayNamesTheFolderAndWhatKeepsTheWork) {
    for (const bool mountPointStays : {false, true}) {
        SCOPED_TRACE(mountPointStays ? "an empty mount point" : "no folder");
        const paths::Path opened = openFromStick(mountPointStays ? "Stick2" : "Stick1", "BROILER_STARTER.VQD");
        ASSERT_TRUE(problemOpen());
        const paths::Path stick = opened.parent();
        changeSomething();
        const std::string before = test::readFile(opened);

        test::PulledStick pulled(stick, mountPointStays);
        ui_->clear();
        EXPECT_EQ(saveProblemThroughCopy(), SaveFailure::Away);
        ASSERT_EQ(ui_->messages().size(), 1u);
        EXPECT_EQ(ui_->messages()[0].text,
                  "The problem file could not be saved!\n\nHAFTA6.VQD can no longer be read in its folder:\n" +
                      paths::shown(stick) +
                      "\n\nError: No such file or directory\n\nThe stick or the network share that holds this "
                      "folder may have been removed or be offline. The changes are kept in the program: put the "
                      "stick back (or connect the share again) and save, or save them into another folder with "
                      "Save As.");
        EXPECT_TRUE(problemOpen());
        EXPECT_TRUE(model().GLYMCHANGED && model().GLPRMCHANGED);

        pulled.putBack();
        EXPECT_EQ(test::readFile(opened), before);
        ui_->clear();
        ASSERT_EQ(saveProblemThroughCopy(), SaveFailure::None);
        EXPECT_TRUE(ui_->messages().empty());
        EXPECT_EQ(readBack().GAYM[0].cell(4), "    99.0000");
    }
}

// Another computer removes the open file from the shared folder, or gives
// it another name: a save says that the file is no longer in its folder,
// which is there, not that a stick or share is away. The edits stay open
// and nothing is written into the folder; Save As under the same name
// writes them.
TEST_F(ProblemFilesTest, ASaveOfAFileRemovedOrRenamedElsewhereSaysSo) {
    for (const bool renamed : {false, true}) {
        SCOPED_TRACE(renamed ? "renamed" : "removed");
        const paths::Path opened = openFromStick(renamed ? "Shared2" : "Shared1", "BROILER_STARTER.VQD");
        ASSERT_TRUE(problemOpen());
        const paths::Path folder = opened.parent();
        changeSomething();
        if (renamed) fs::rename(opened.fs(), (folder / "HAFTA6 ESKI.VQD").fs());
        else fs::remove(opened.fs());
        const auto entries = [&] {
            return std::distance(fs::directory_iterator(folder.fs()), fs::directory_iterator{});
        };
        const auto before = entries();

        ui_->clear();
        EXPECT_EQ(saveProblemThroughCopy(), SaveFailure::Gone);
        ASSERT_EQ(ui_->messages().size(), 1u);
        EXPECT_EQ(ui_->messages()[0].text,
                  "The problem file could not be saved!\n\nHAFTA6.VQD is no longer in its folder:\n" +
                      paths::shown(folder) +
                      "\n\nAnother program or computer has removed it or given it another name. The changes are "
                      "kept in the program: save them with Save As, under this name or another.");
        EXPECT_TRUE(problemOpen());
        EXPECT_TRUE(model().GLYMCHANGED && model().GLPRMCHANGED);
        EXPECT_EQ(entries(), before);

        ui_->clear();
        ASSERT_TRUE(copyProblemTo(opened));
        EXPECT_TRUE(ui_->messages().empty());
        ASSERT_TRUE(DATAFOPEN(opened));
        EXPECT_EQ(readBack().GAYM[0].cell(4), "    99.0000");
    }
}

// A name whose links never end names no file: every writer refuses it
// with the system's reason and leaves each link a link, where following a
// fixed number of links once wrote a file over the last one reached.
TEST_F(ProblemFilesTest, ALinkLoopIsRefusedByEveryWriter) {
    const paths::Path a = data_.folders().path("loop/A.VQD");
    const paths::Path b = data_.folders().path("loop/B.VQD");
    fs::create_directories(a.parent().fs());
    fs::create_symlink("B.VQD", a.fs());
    fs::create_symlink("A.VQD", b.fs());
    EXPECT_FALSE(files::resolved(a));

    const std::string loop = files::errnoText(ELOOP);
    EXPECT_FALSE(copyProblemTo(a));
    ASSERT_FALSE(ui_->messages().empty());
    EXPECT_NE(ui_->messages().back().text.find("Error: " + loop), std::string::npos) << ui_->messages().back().text;
    std::string why;
    EXPECT_FALSE(writeFileAtomically(a, "text", &why));
    EXPECT_EQ(why, loop);
    dbf::Status status;
    EXPECT_FALSE(dbf::Table::create(a, DATAFILESTRUCT(), &status));
    EXPECT_NE(status.description.find(loop), std::string::npos) << status.description;

    for (const paths::Path& link : {a, b}) EXPECT_TRUE(fs::is_symlink(fs::symlink_status(link.fs()))) << link.native();
    EXPECT_EQ(std::distance(fs::directory_iterator(a.parent().fs()), fs::directory_iterator{}), 2);
}

TEST(ProblemFileRules, NamesAndTargets) {
    const std::pair<const char*, bool> names[] = {
        {"FEED.VQD", true}, {"feed.vqd", true}, {".vqd", true}, {"x.VQ", false}, {"VQD", false}, {"a.VQDX", false},
    };
    for (const auto& [name, ok] : names) EXPECT_EQ(isProblemFileName(name), ok) << name;

    struct Case {
        const char* chosen;
        int filter;
        const char* target;
    };
    const Case targets[] = {
        {"/tmp/new feed", 1, "/tmp/NEW FEED.VQD"},
        {"/tmp/new feed", 2, "/tmp/NEW FEED.NQF"},
        {"/tmp/Mix/a:b.vqd", 1, "/tmp/Mix/A_B.VQD"},  // the folder keeps its letters
        {"/tmp/feed.nqf", 1, "/tmp/FEED.VQD"},       // the filter decides the type
        // A backslash is a letter: of the folder it stays, of the name it is cleaned.
        {"/tmp/x\\y/a\\b.vqd", 1, "/tmp/x\\y/A_B.VQD"},
        {"", 1, ""},
    };
    for (const Case& c : targets)
        EXPECT_EQ(saveAsTarget(paths::Path(c.chosen), c.filter), paths::Path(c.target)) << c.chosen;
}

// The name a Save As offered after a refused save proposes: one that no
// file of the folder has, letter case aside.
TEST(ProblemFileRules, AFreeNameBesideTheFile) {
    test::TempFolders folders;
    const paths::Path file = folders.path("Data/HAFTA7.VQD");
    struct Case {
        std::vector<const char*> there;  // files in the folder
        const char* proposed;
    };
    const Case cases[] = {
        {{"HAFTA7.VQD"}, "HAFTA7_2.VQD"},
        {{"HAFTA7.VQD", "hafta7_2.vqd"}, "HAFTA7_3.VQD"},
        {{"HAFTA7.VQD", "HAFTA7_2.VQD", "HAFTA7_3.VQD"}, "HAFTA7_4.VQD"},
        {{"hafta7.vqd"}, "HAFTA7_2.VQD"},  // the open file under another spelling
        {{"HAFTA7_2.VQD"}, "HAFTA7.VQD"},  // the file itself gone: its own name is free
        {{}, "HAFTA7.VQD"},
    };
    for (const Case& c : cases) {
        fs::remove_all(file.parent().fs());
        fs::create_directories(file.parent().fs());
        for (const char* name : c.there) ASSERT_TRUE(test::writeFile(file.parent() / name, "x"));
        EXPECT_EQ(freeProblemName(file), file.parent() / c.proposed) << ::testing::PrintToString(c.there);
    }
}

TEST(ProblemFileRules, SameFileByLookUpThenByTheFileSystem) {
    test::TempFolders folders;
    const paths::Path file = folders.path("Data/FEED1.VQD");
    ASSERT_TRUE(test::writeFile(file, "x"));
    fs::create_symlink(file.fs(), folders.path("link.vqd").fs());
    struct Case {
        paths::Path a, b;
        bool same;
    };
    const Case cases[] = {
        {file, folders.path("Data/feed1.vqd"), true},       // another spelling
        {file, folders.path("data/Feed1.VQD"), true},       // the folder too
        {file, folders.path("link.vqd"), true},             // a link to it
        {file, folders.path("Data/../Data/FEED1.VQD"), true},
        {file, folders.path("Data/FEED2.VQD"), false},      // does not exist
        {folders.path("Data/NEW.VQD"), folders.path("Data/NEW.VQD"), true},
        {file, paths::Path(), false},
        {file, paths::Path("  "), false},
    };
    for (const Case& c : cases) EXPECT_EQ(sameFile(c.a, c.b), c.same) << c.a.native() << " / " << c.b.native();
}

// The disk fills while the converted file is written: the old file stays
// byte for byte and the problem server is left closed.
TEST_F(ProblemFilesTest, AFailedConversionKeepsTheOlderFile) {
    const paths::Path old = data_.problem("OLD.VQD");
    test::writeOlderProblemFile(old);
    const std::string before = test::readFile(old);
    ASSERT_TRUE(DATAFOPEN(old));
    ASSERT_LT(tableServers().GOPROBSERVER->fieldCount(), 35);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        signal(SIGXFSZ, SIG_IGN);
        const rlim_t limit = static_cast<rlim_t>(before.size());
        rlimit r{limit, limit};
        setrlimit(RLIMIT_FSIZE, &r);
        const bool converted = ESKIDDONUSTUR(old);
        _exit(!converted && !problemOpen() && test::readFile(old) == before ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(test::readFile(old), before);

    // Without the limit it converts in place.
    EXPECT_TRUE(ESKIDDONUSTUR(old));
    EXPECT_FALSE(problemOpen());
    dbf::Table t;
    ASSERT_TRUE(t.open(old));
    EXPECT_EQ(t.fieldCount(), 35);
}

// Holds the writer lock on a file, as a save that still runs holds its copy.
class HeldFile {
public:
    explicit HeldFile(const paths::Path& path) : fd_(::open(path.c_str(), O_RDWR | O_CLOEXEC)) {
        EXPECT_TRUE(fd_ >= 0 && files::holdWriterLock(fd_)) << path.native();
    }
    ~HeldFile() {
        if (fd_ >= 0) ::close(fd_);
    }

private:
    int fd_;
};

// A save killed before its rename leaves a full-size copy beside the file,
// named in the program's record: the next start removes it. A copy of a save
// that still runs stays, and so does every file that only looks like a
// copy, whatever number it carries (a gone process's, this one's); opening
// the problem removes nothing.
TEST_F(ProblemFilesTest, TheStartRemovesOnlyTheCopiesKilledSavesRecorded) {
    const long gone = test::goneProcessId();
    ASSERT_GT(gone, 0);
    const std::string dead = std::to_string(gone);
    const std::string live = std::to_string(::getpid());
    closeProblemServer();
    const std::string before = test::readFile(path_);
    // The killed save: its copy recorded and written, its process gone.
    const pid_t saver = ::fork();
    ASSERT_GE(saver, 0);
    const std::string killed = "BROILER_STARTER.VQD.tmp";
    if (saver == 0) {
        const paths::Path copy = data_.problem(killed + std::to_string(::getpid()) + "_Ab3xYz");
        owned::recordIntent(copy);
        test::writeFile(copy, "half a copy");
        ::_exit(0);
    }
    ASSERT_EQ(::waitpid(saver, nullptr, 0), saver);
    const paths::Path left = data_.problem(killed + std::to_string(saver) + "_Ab3xYz");
    ASSERT_TRUE(fs::exists(left.fs()));
    struct Case {
        std::string name;
        bool held;  // a writer holds it
    };
    const std::vector<Case> cases = {
        {".BROILER_STARTER.VQD.saving." + dead, false},
        {".BROILER_STARTER.VQD.copy." + dead, false},
        {".BROILER_STARTER.VQD.saving." + live, true},
        {".PIG_GROWER.VQD.copy." + live, false},
        {".OTHER.VQD.saving." + dead, false},
        {".BROILER_STARTER.VQD.saving.x" + dead, false},
        {"BROILER_STARTER.VQD.saving." + dead, false},
        {".notes.txt.saving." + dead, false},
        {"BROILER_STARTER.VQD.tmp" + dead + "_Ab3xYz", false},
    };
    std::vector<std::unique_ptr<HeldFile>> holds;
    for (const Case& c : cases) {
        ASSERT_TRUE(test::writeFile(data_.problem(c.name), before));
        if (c.held) holds.push_back(std::make_unique<HeldFile>(data_.problem(c.name)));
    }
    ASSERT_TRUE(DATAFOPEN(path_));
    EXPECT_TRUE(fs::exists(left.fs()));
    closeProblemServer();
    finishInterruptedReplaces({data_.dataFolder()});
    EXPECT_FALSE(fs::exists(left.fs()));
    for (const Case& c : cases) EXPECT_EQ(test::readFile(data_.problem(c.name)), before) << c.name;
    EXPECT_EQ(test::readFile(path_), before);
    EXPECT_TRUE(ui_->messages().empty());
}

TEST_F(ProblemFilesTest, AFailedOpenLeavesNoProblemServer) {
    ASSERT_TRUE(test::writeFile(data_.problem("BAD.VQD"), "not a table"));
    EXPECT_FALSE(DATAFOPEN(data_.problem("BAD.VQD")));
    EXPECT_FALSE(problemOpen());
    ASSERT_EQ(ui_->messages().size(), 1u);
    EXPECT_EQ(ui_->messages()[0].text.rfind("Error while opening file BAD.VQD : ", 0), 0u);
}

}  // namespace
