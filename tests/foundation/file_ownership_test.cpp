// The files the start removes, renames or rewrites are provably the
// program's own: journals that name anything else are set aside, a writer
// is judged gone by its lock and not by its process number, temporary files
// carry a writer mark, and new files take the user's permissions.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "foundation/files.h"
#include "foundation/replace_journal.h"
#include "foundation/settings_store.h"
#include "foundation/table_set.h"
#include "foundation/users.h"
#include "platform/dbf/file_io.h"
#include "platform/dbf/table.h"
#include "platform/ini/ini.h"
#include "platform/paths/paths.h"
#include "support/child_process.h"
#include "support/scripted_ui.h"
#include "support/temp_folders.h"

namespace tarvo {
namespace {
namespace fs = std::filesystem;

unsigned modeOf(const paths::Path& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 01000000;
}

// Every file below `folder` with its bytes.
std::map<std::string, std::string> snapshot(const paths::Path& folder) {
    std::map<std::string, std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(folder.fs()))
        if (e.is_regular_file()) out[e.path().string()] = test::readFile(paths::Path(e.path()));
    return out;
}

// A program folder with one table, and a user's folder beside it.
class OwnershipTest : public ::testing::Test {
protected:
    void SetUp() override {
        sys_ = tmp_.path("sys");
        user_ = tmp_.path("Belgelerim");
        fs::create_directories(sys_.fs());
        fs::create_directories(paths::dataRoot().fs());
        paths::folders().GCSYSDATADIR = sys_;
        ASSERT_TRUE(test::writeFile(user_ / "mektup.doc", "a letter"));
        ASSERT_TRUE(test::writeFile(user_ / "report.DBF", "the user's table"));
        ASSERT_TRUE(test::writeFile(user_ / "report.CDX", "its index"));
        ASSERT_TRUE(test::writeFile(user_ / "KRVREFMAT.DBF", "the user's own copy"));
        ASSERT_TRUE(test::writeFile(sys_ / "report.DBF", "a user's table in the program folder"));
        ASSERT_TRUE(test::writeFile(sys_ / "report.CDX", "its index"));
        makeTable(sys_ / "KRVREFMAT.DBF", {"old"});
    }
    void TearDown() override { paths::folders().GCSYSDATADIR = paths::Path(); }

    static void makeTable(const paths::Path& path, const std::vector<std::string>& names) {
        ASSERT_TRUE(dbf::Table::create(path, {{"NAME", 'C', 10, 0}}));
        dbf::Table t;
        ASSERT_TRUE(t.open(path, dbf::Share::Exclusive));
        for (const auto& n : names) {
            ASSERT_TRUE(t.append());
            ASSERT_TRUE(t.put("NAME", n));
        }
        ASSERT_TRUE(t.commit());
    }
    static std::vector<std::string> names(const paths::Path& path) {
        std::vector<std::string> out;
        dbf::Table t;
        if (!t.open(path, dbf::Share::Shared, dbf::Access::ReadOnly)) return out;
        for (t.goTop(); !t.eof(); t.skip()) {
            std::string name = t.get("NAME");
            name.erase(name.find_last_not_of(' ') + 1);
            out.push_back(name);
        }
        return out;
    }

    test::TempFolders tmp_;
    test::ScopedScriptedUi ui_;
    paths::Path sys_, user_;
};

// A journal in the data root whose writer is gone and that names paths no
// replace of this program writes: each is left in place and named, and
// nothing outside (nor the user's table in the program folder) is touched.
TEST_F(OwnershipTest, AJournalNamingWhatTheProgramDoesNotWriteIsSetAside) {
    const long pid = test::goneProcessId();
    ASSERT_GT(pid, 0);
    const std::string p = std::to_string(pid);
    const paths::Path root = paths::dataRoot();
    const paths::Path folder = root / ("rollback-" + p + "_0");
    const paths::Path live = sys_ / "KRVREFMAT.DBF";
    const paths::Path staged = sys_ / ("KRVREFMAT.~stg" + p + "_1.DBF");
    using Phase = ReplaceJournal::Phase;
    struct Case {
        const char* what;
        Phase phase;
        paths::Path folder;
        bool privateFolder;
        ReplaceJournal::Table table;
    };
    const Case cases[] = {
        {"a user's letter as the live table", Phase::RollingBack, folder, true, {user_ / "mektup.doc", staged, {}}},
        {"a user's table as the staged one", Phase::Cleanup, folder, true, {live, user_ / "report.DBF", {}}},
        {"a user's file renamed over another", Phase::Replacing, folder, true,
         {user_ / "mektup.doc", user_ / "report.DBF", {}}},
        {"a relative way out", Phase::RollingBack, folder, true, {sys_ / "../Belgelerim/report.DBF", staged, {}}},
        {"a relative path", Phase::RollingBack, folder, true, {paths::Path("Belgelerim/report.DBF"), staged, {}}},
        {"a user's table in the program folder as the staged one", Phase::Cleanup, folder, true,
         {live, sys_ / "report.DBF", {}}},
        {"a user's folder as the private roll-back folder", Phase::Cleanup, user_, true,
         {live, staged, user_ / "KRVREFMAT.DBF"}},
        {"a program folder as the roll-back folder", Phase::RollingBack, sys_, false,
         {sys_ / "report.DBF", sys_ / ("report.~stg" + p + "_1.DBF"), sys_ / "report.DBF"}},
    };
    const auto userBefore = snapshot(user_);
    const auto sysBefore = snapshot(sys_);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ReplaceJournal j;
        j.pid = pid;
        j.phase = c.phase;
        j.folder = c.folder;
        j.privateFolder = c.privateFolder;
        j.tables = {c.table};
        const paths::Path journal = root / ("replace-" + p + "_0.journal");
        ASSERT_TRUE(test::writeFile(journal, journalText(j)));
        const RecoveryReport report = finishInterruptedReplaces({sys_});
        EXPECT_EQ(snapshot(user_), userBefore);
        EXPECT_EQ(snapshot(sys_), sysBefore);
        EXPECT_EQ(report.finished, 0);
        ASSERT_EQ(report.setAside.size(), 1u);
        EXPECT_EQ(report.setAside[0].journal, journal);
        EXPECT_FALSE(report.setAside[0].reason.empty());
        EXPECT_TRUE(fs::exists(journal.fs()));
        fs::remove(journal.fs());
    }
    // A journal that is not one this program writes at all.
    ASSERT_TRUE(test::writeFile(root / "replace-notes.journal", "table\t" + (user_ / "mektup.doc").native() + "\n"));
    const RecoveryReport report = finishInterruptedReplaces({sys_});
    ASSERT_EQ(report.setAside.size(), 1u);
    EXPECT_TRUE(fs::exists((root / "replace-notes.journal").fs()));
    EXPECT_EQ(snapshot(user_), userBefore);
}

// File steps that give the replacing process's number to another program
// at the n-th rename: the process execs `sleep`, so it still runs under the
// same number, but the replace is dead and its journal no longer held (a
// crash and a reused process number, in one).
class ExecingFileSteps : public FileSteps {
public:
    explicit ExecingFileSteps(int at) : at_(at) {}
    bool renameTable(const paths::Path& from, const paths::Path& to) override {
        if (++renames_ == at_) ::execl("/bin/sleep", "sleep", "600", static_cast<char*>(nullptr));
        return FileSteps::renameTable(from, to);
    }

private:
    int at_;
    int renames_ = 0;
};

// A replace of two tables stops between its renames, and its process number
// belongs to a running process: the next start still finishes the replace,
// since nothing holds the journal.
TEST_F(OwnershipTest, AReplaceWhoseProcessNumberRunsOnIsFinishedByTheNextStart) {
    makeTable(sys_ / "KRVBMDESC.DBF", {"old"});
    int ready[2];
    ASSERT_EQ(::pipe2(ready, O_CLOEXEC), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(ready[0]);
        std::vector<TableStage> stages;
        for (const char* name : {"KRVREFMAT.DBF", "KRVBMDESC.DBF"})
            stages.push_back({sys_ / name, stageRows({{"NAME", 'C', 10, 0}}, {{"new"}, {"new"}}), 2, "failed"});
        ExecingFileSteps steps(2);
        replaceTableSet(stages, {}, steps);
        ::_exit(3);  // the exec did not happen
    }
    ::close(ready[1]);
    char byte;
    // The pipe closes when the child has become `sleep` (or ended).
    ASSERT_EQ(::read(ready[0], &byte, 1), 0);
    ::close(ready[0]);
    ASSERT_EQ(::kill(child, 0), 0);  // its number still runs
    EXPECT_EQ(names(sys_ / "KRVREFMAT.DBF"), (std::vector<std::string>{"new", "new"}));
    EXPECT_EQ(names(sys_ / "KRVBMDESC.DBF"), (std::vector<std::string>{"old"}));

    const RecoveryReport report = finishInterruptedReplaces({sys_});
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    EXPECT_EQ(report.finished, 1);
    EXPECT_TRUE(report.setAside.empty());
    EXPECT_EQ(names(sys_ / "KRVREFMAT.DBF"), (std::vector<std::string>{"new", "new"}));
    EXPECT_EQ(names(sys_ / "KRVBMDESC.DBF"), (std::vector<std::string>{"new", "new"}));
    for (const auto& e : fs::directory_iterator(paths::dataRoot().fs()))
        EXPECT_EQ(e.path().filename().string().find("replace-"), std::string::npos) << e.path();
    for (const auto& e : fs::directory_iterator(sys_.fs()))
        EXPECT_EQ(e.path().filename().string().find("~stg"), std::string::npos) << e.path();
}

// The data root holds the user's own folders too (backups are offered
// there): only "rollback-<pid>_<n>" folders that no journal names go.
TEST_F(OwnershipTest, OnlyTheProgramsOwnRollBackFoldersAreRemoved) {
    const long pid = test::goneProcessId();
    ASSERT_GT(pid, 0);
    const paths::Path root = paths::dataRoot();
    const std::string self = std::to_string(::getpid());
    const std::vector<paths::Path> kept = {root / "rollback-yedek/KRVREFMAT.DBF", root / "rollback-2024/KRVREFMAT.DBF",
                                           root / "rollback-1_2_3/KRVREFMAT.DBF", root / ("rollback-" + self + "_7/x.DBF")};
    const paths::Path gone = root / ("rollback-" + std::to_string(pid) + "_0/KRVREFMAT.DBF");
    for (const auto& f : kept) ASSERT_TRUE(test::writeFile(f, "x"));
    ASSERT_TRUE(test::writeFile(gone, "x"));
    finishInterruptedReplaces({sys_});
    for (const auto& f : kept) EXPECT_TRUE(fs::exists(f.fs())) << f.native();
    EXPECT_FALSE(fs::exists(gone.parent().fs()));
}

// Names in a table folder are outside input: a process number too long for
// any process is not read as one, and the start goes on without a throw.
TEST_F(OwnershipTest, AProcessNumberTooLongForAnyProcessIsNoStagedTable) {
    const std::string digits(25, '9');
    const std::vector<paths::Path> names = {sys_ / ("KRVREFMAT.~stg" + digits + "_1.DBF"),
                                            sys_ / ("KRVREFMAT.DBF" + std::string(".sav") + digits + "_1")};
    for (const auto& f : names) ASSERT_TRUE(test::writeFile(f, "x"));
    finishInterruptedReplaces({sys_});
    for (const auto& f : names) EXPECT_TRUE(fs::exists(f.fs())) << f.native();
}

// Temporary files are judged by their writer's lock: those of a writer that
// is gone go, one still held stays, and a name without the mark is not ours.
TEST_F(OwnershipTest, MarkedTemporaryFilesGoOnlyWhenTheirWriterIsGone) {
    paths::Path held;
    const int fd = dbf::io::makeTempBeside(sys_ / "KRVREFMAT.DBF", &held);
    ASSERT_GE(fd, 0);
    EXPECT_TRUE(dbf::io::isMarkedTempName(held.name())) << held.native();
    paths::Path left;
    const int leftFd = dbf::io::makeTempBeside(sys_ / "KRVBMDESC.DBF", &left);
    ASSERT_GE(leftFd, 0);
    ::close(leftFd);  // its writer is gone
    const paths::Path config = paths::configFolder() / "TARVO.INI.tmp1_AbC123";
    ASSERT_TRUE(test::writeFile(config, "x"));
    const paths::Path foreign = sys_ / "notes.tmp";
    ASSERT_TRUE(test::writeFile(foreign, "x"));
    finishInterruptedReplaces({sys_}, {paths::configFolder()});
    EXPECT_TRUE(fs::exists(held.fs()));
    EXPECT_FALSE(fs::exists(left.fs()));
    EXPECT_FALSE(fs::exists(config.fs()));
    EXPECT_TRUE(fs::exists(foreign.fs()));
    ::close(fd);
    ::unlink(held.c_str());
}

// New files get 0666 less the umask, replaced ones keep their mode, and the
// users table is its owner's alone, whatever the umask.
TEST_F(OwnershipTest, NewFilesTakeTheUmaskAndReplacedOnesKeepTheirMode) {
    for (const mode_t mask : {mode_t(077), mode_t(022)}) {
        SCOPED_TRACE("umask " + std::to_string(mask));
        const mode_t before = ::umask(mask);
        const unsigned fresh = 0666u & ~unsigned(mask);
        const paths::Path dir = tmp_.path("modes" + std::to_string(mask));
        fs::create_directories(dir.fs());
        EXPECT_TRUE(dbf::Table::create(dir / "NEW.DBF", {{"NAME", 'C', 10, 0}}));
        EXPECT_EQ(modeOf(dir / "NEW.DBF"), fresh);
        EXPECT_TRUE(writeFileAtomically(dir / "new.txt", "x"));
        EXPECT_EQ(modeOf(dir / "new.txt"), fresh);
        EXPECT_TRUE(ini::writeString("S", std::string("K"), std::string("V"), dir / "new.ini"));
        EXPECT_EQ(modeOf(dir / "new.ini"), fresh);
        // Replaced files keep what they had.
        for (const char* name : {"OLD.DBF", "old.txt", "old.ini"}) ASSERT_TRUE(test::writeFile(dir / name, "x"));
        for (const char* name : {"OLD.DBF", "old.txt", "old.ini"}) ::chmod((dir / name).c_str(), 0640);
        EXPECT_TRUE(dbf::Table::create(dir / "OLD.DBF", {{"NAME", 'C', 10, 0}}));
        EXPECT_TRUE(writeFileAtomically(dir / "old.txt", "y"));
        EXPECT_TRUE(ini::writeString("S", std::string("K"), std::string("V"), dir / "old.ini"));
        for (const char* name : {"OLD.DBF", "old.txt", "old.ini"}) EXPECT_EQ(modeOf(dir / name), 0640u) << name;
        // The users table, new and from an older build.
        resetSettingValues();
        EXPECT_TRUE(KONTPWDBF(dir));
        EXPECT_EQ(modeOf(dir / "KULLANICIID.DBF"), 0600u);
        EXPECT_EQ(modeOf(dir / "KULLIDX.CDX"), 0600u);
        const paths::Path older = dir / "older";
        fs::create_directories(older.fs());
        EXPECT_TRUE(dbf::Table::create(older / "KULLANICIID.DBF", {{"KULL_ID", 'C', 20, 0}, {"PASSWORD", 'C', 20, 0}}));
        ::chmod((older / "KULLANICIID.DBF").c_str(), 0644);
        EXPECT_TRUE(KONTPWDBF(older));
        EXPECT_EQ(modeOf(older / "KULLANICIID.DBF"), 0600u);
        EXPECT_EQ(modeOf(older / "KULLIDX.CDX"), 0600u);
        ::umask(before);
    }
}

}  // namespace
}  // namespace tarvo
