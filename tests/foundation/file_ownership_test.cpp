// The files the start removes, renames or rewrites are provably the
// program's own: journals that name anything else are set aside, a writer
// is judged gone by its lock and not by its process number, temporary files
// carry a writer mark, and new files take the user's permissions.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "foundation/files.h"
#include "foundation/replace_journal.h"
#include "foundation/settings_store.h"
#include "foundation/table_set.h"
#include "foundation/users.h"
#include "platform/dbf/table.h"
#include "platform/files/atomic_write.h"
#include "platform/files/file_io.h"
#include "platform/files/owned_files.h"
#include "platform/files/resolve.h"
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
        fs::create_directories(path.parent().fs());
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
        const ReplaceJournal j{pid, c.phase, c.folder, c.privateFolder, {c.table}};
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

// Runs `work` in a child that ends without tidying up, as a killed writer
// does: whatever it recorded stays, its locks are gone.
void dieAfter(const std::function<void()>& work) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        work();
        ::_exit(0);
    }
    ASSERT_EQ(::waitpid(child, nullptr, 0), child);
}

// The data root holds the user's own folders too (backups are offered
// there, and a date is a natural name for one): a folder goes only when the
// program's record names it, it carries the program's marker, and its
// writer is gone. A name of the right shape, with any number in it, is not
// enough.
TEST_F(OwnershipTest, OnlyTheProgramsOwnRollBackFoldersAreRemoved) {
    const long pid = test::goneProcessId();
    ASSERT_GT(pid, 0);
    const paths::Path root = paths::dataRoot();
    const std::string self = std::to_string(::getpid());
    std::vector<paths::Path> kept = {root / "rollback-yedek/KRVREFMAT.DBF", root / "rollback-2024/KRVREFMAT.DBF",
                                     root / "rollback-1_2_3/KRVREFMAT.DBF", root / ("rollback-" + self + "_7/x.DBF"),
                                     root / "rollback-1_1/KRVREFMAT.DBF",
                                     root / ("rollback-" + std::to_string(pid) + "_0/KRVREFMAT.DBF")};
    // A backup named after its date, with the six reference tables.
    for (const char* name : {"KRVREFMAT.DBF", "KRVBMDESC.DBF", "KRVHTBMSPEC.DBF", "KRVHATUKOD.DBF",
                             "GBMFORMULAS.DBF", "INGFORMULAS.DBF"})
        kept.push_back(root / "rollback-2024_12" / name);
    for (const auto& f : kept) ASSERT_TRUE(test::writeFile(f, "x"));
    // A roll-back folder a killed replace made, recorded and marked.
    paths::Path gone;
    dieAfter([&] {
        const paths::Path folder = root / privateRollbackName(0);
        owned::recordIntent(folder, owned::Kind::Folder);
        if (owned::makeOwnedFolder(folder, ::getpid()) >= 0) test::writeFile(folder / "KRVREFMAT.DBF", "copy");
    });
    for (const auto& e : fs::directory_iterator(root.fs()))
        if (e.path().filename().string().find("rollback-") == 0 && fs::exists(e.path() / owned::kFolderMarker))
            gone = paths::Path(e.path());
    ASSERT_FALSE(gone.empty());
    const auto before = snapshot(root);
    for (int start = 0; start < 2; ++start) finishInterruptedReplaces({sys_});
    for (const auto& f : kept) EXPECT_EQ(test::readFile(f), "x") << f.native();
    EXPECT_FALSE(fs::exists(gone.fs()));
    auto after = snapshot(root);
    auto expected = before;
    for (auto it = expected.begin(); it != expected.end();)
        it = it->first.rfind(gone.native(), 0) == 0 ? expected.erase(it) : std::next(it);
    EXPECT_EQ(after, expected);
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

// Temporary files go only when the program's record names them and their
// writer is gone; one still held stays, and names that merely look like
// the program's (a number where the writer's would be, one too large for
// any process) are the user's, and never stop the start.
TEST_F(OwnershipTest, OnlyRecordedTemporaryFilesOfGoneWritersAreRemoved) {
    paths::Path held;
    const int fd = files::makeTempBeside(sys_ / "KRVREFMAT.DBF", &held);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(held.name().rfind("KRVREFMAT.DBF.tmp" + std::to_string(::getpid()) + "_", 0), 0u) << held.native();
    paths::Path left;
    dieAfter([&] {
        const int leftFd = files::makeTempBeside(sys_ / "KRVBMDESC.DBF", &left);
        if (leftFd >= 0) test::writeFile(tmp_.path("left.txt"), left.native());
    });
    left = paths::Path(test::readFile(tmp_.path("left.txt")));
    ASSERT_FALSE(left.empty());
    ASSERT_TRUE(fs::exists(left.fs()));
    const paths::Path data = tmp_.path("Data");
    paths::folders().GCDATADIR = data;
    const std::vector<paths::Path> users = {
        paths::configFolder() / "TARVO.INI.tmp1_AbC123",
        sys_ / "notes.tmp",
        data / "b\u00fct\u00e7e.tmp2024_yedek1",
        data / "mektup.sav2024_12",
        sys_ / "KRVREFMAT.~stg4194001_1.DBF",
        sys_ / "KRVREFMAT.~stg99999999999999999999_1.DBF",
        data / "yedek.sav20261213120000123456_1",
        sys_ / "KRVREFMAT.~stg1_1.CDX",
        paths::dataRoot() / "rollback-99999999999999999999_1/KRVREFMAT.DBF",
    };
    for (const auto& f : users) ASSERT_TRUE(test::writeFile(f, "the user's"));
    // A journal whose name holds a number no process has.
    ASSERT_TRUE(test::writeFile(paths::dataRoot() / "replace-99999999999999999999_1.journal", "x"));
    const RecoveryReport report = finishInterruptedReplaces({sys_, data});
    EXPECT_TRUE(fs::exists(held.fs()));
    EXPECT_FALSE(fs::exists(left.fs()));
    for (const auto& f : users) EXPECT_EQ(test::readFile(f), "the user's") << f.native();
    EXPECT_EQ(report.setAside.size(), 1u);
    ::close(fd);
    files::dropTemp(held);
    paths::folders().GCDATADIR = paths::Path();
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

// Journals planted where a replace keeps its own, whose writer is gone:
// one that names the user's backup folder (cleaning up, rolling back), a
// user's table in the problem folder, a linked live table, or a real
// roll-back folder of another process. Each is set aside and every file
// stays byte for byte, links included.
TEST_F(OwnershipTest, PlantedJournalsAreSetAsideWithNothingChanged) {
    const long pid = test::goneProcessId();
    ASSERT_GT(pid, 0);
    const std::string p = std::to_string(pid);
    const paths::Path root = paths::dataRoot();
    const paths::Path data = tmp_.path("Data");
    const paths::Path shared = tmp_.path("ortak");
    const paths::Path backup = root / "RMD_Yed";
    const char* six[] = {"KRVREFMAT.DBF", "KRVBMDESC.DBF", "KRVHTBMSPEC.DBF", "KRVHATUKOD.DBF", "GBMFORMULAS.DBF",
                         "INGFORMULAS.DBF"};
    for (const char* name : six) {
        makeTable(backup / name, {"backup"});
        if (std::string(name) != "KRVREFMAT.DBF" && std::string(name) != "KRVBMDESC.DBF")
            makeTable(sys_ / name, {"live"});
    }
    fs::create_directories(data.fs());
    makeTable(data / "MUSTERI.DBF", {"customer"});
    ASSERT_TRUE(test::writeFile(data / "MUSTERI.CDX", "its index"));
    makeTable(shared / "KRVBMDESC.DBF", {"shared"});
    fs::create_symlink((shared / "KRVBMDESC.DBF").fs(), (sys_ / "KRVBMDESC.DBF").fs());
    // A roll-back folder another process really made (marker and all).
    paths::Path marked;
    dieAfter([&] {
        const paths::Path folder = root / ("rollback-" + std::to_string(::getpid()) + "_0");
        if (owned::makeOwnedFolder(folder, ::getpid()) >= 0) test::writeFile(tmp_.path("marked.txt"), folder.native());
    });
    marked = paths::Path(test::readFile(tmp_.path("marked.txt")));
    ASSERT_FALSE(marked.empty());
    const paths::Path plain = root / ("rollback-" + p + "_0");
    fs::create_directories(plain.fs());
    ASSERT_TRUE(test::writeFile(plain / "KRVREFMAT.DBF", "not a marked folder"));

    using Phase = ReplaceJournal::Phase;
    auto table = [&](const paths::Path& live, const paths::Path& folder) {
        return ReplaceJournal::Table{live, live.withName(live.stem() + ".~stg" + p + "_1" + live.extension()),
                                     folder / live.name()};
    };
    struct Case {
        const char* what;
        Phase phase;
        paths::Path folder;
        bool privateFolder;
        std::vector<ReplaceJournal::Table> tables;
    };
    std::vector<ReplaceJournal::Table> all;
    for (const char* name : six) all.push_back(table(sys_ / name, backup));
    const Case cases[] = {
        {"the backup folder, cleaning up", Phase::Cleanup, backup, false, all},
        {"the backup folder, rolling back", Phase::RollingBack, backup, false, all},
        {"the backup folder as a private one", Phase::RollingBack, backup, true, all},
        {"a user's table", Phase::RollingBack, plain, true, {{data / "MUSTERI.DBF", data / ("MUSTERI.~stg" + p + "_1.DBF"), {}}}},
        {"a linked live table", Phase::RollingBack, plain, true, {{sys_ / "KRVBMDESC.DBF", shared / ("KRVBMDESC.~stg" + p + "_1.DBF"), {}}}},
        {"a folder without the mark", Phase::Cleanup, plain, true, {table(sys_ / "KRVREFMAT.DBF", plain)}},
    };
    const auto before = snapshot(tmp_.root());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ReplaceJournal j{pid, c.phase, c.folder, c.privateFolder, c.tables};
        const paths::Path journal = root / ("replace-" + p + "_0.journal");
        ASSERT_TRUE(test::writeFile(journal, journalText(j)));
        const auto withJournal = snapshot(tmp_.root());
        const RecoveryReport report = finishInterruptedReplaces({sys_, data});
        EXPECT_EQ(snapshot(tmp_.root()), withJournal);
        EXPECT_TRUE(fs::is_symlink((sys_ / "KRVBMDESC.DBF").fs()));
        EXPECT_EQ(report.finished, 0);
        ASSERT_EQ(report.setAside.size(), 1u);
        EXPECT_EQ(report.setAside[0].journal, journal);
        fs::remove(journal.fs());
    }
    // A journal of another process that names the folder that process
    // made, but a user's table: still set aside.
    {
        const long other = *owned::folderOwner(marked);
        ReplaceJournal j;
        j.pid = other;
        j.phase = Phase::RollingBack;
        j.folder = marked;
        j.tables = {{data / "MUSTERI.DBF", data / ("MUSTERI.~stg" + std::to_string(other) + "_1.DBF"), {}}};
        const paths::Path journal = root / ("replace-" + std::to_string(other) + "_0.journal");
        ASSERT_TRUE(test::writeFile(journal, journalText(j)));
        const RecoveryReport report = finishInterruptedReplaces({sys_, data});
        EXPECT_EQ(report.setAside.size(), 1u);
        fs::remove(journal.fs());
    }
    EXPECT_EQ(snapshot(tmp_.root()), before);
}

// Reference tables that are links into a shared folder get the new set
// where they point: the links stay links.
TEST_F(OwnershipTest, AReplaceOverLinkedTablesWritesTheirTargets) {
    const paths::Path shared = tmp_.path("ortak veri");
    makeTable(shared / "KRVREFMAT.DBF", {"shared"});
    makeTable(shared / "KRVBMDESC.DBF", {"shared"});
    fs::remove((sys_ / "KRVREFMAT.DBF").fs());
    fs::create_symlink((shared / "KRVREFMAT.DBF").fs(), (sys_ / "KRVREFMAT.DBF").fs());
    // A relative link, as a user makes one by hand.
    fs::create_symlink(fs::path("../ortak veri/KRVBMDESC.DBF"), (sys_ / "KRVBMDESC.DBF").fs());
    std::vector<TableStage> stages;
    for (const char* name : {"KRVREFMAT.DBF", "KRVBMDESC.DBF"})
        stages.push_back({sys_ / name, stageRows({{"NAME", 'C', 10, 0}}, {{"new"}}), 1, "failed"});
    const TableSetResult result = replaceTableSet(stages);
    EXPECT_TRUE(result.ok()) << result.message;
    for (const char* name : {"KRVREFMAT.DBF", "KRVBMDESC.DBF"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(fs::is_symlink((sys_ / name).fs()));
        EXPECT_EQ(names(shared / name), std::vector<std::string>{"new"});
    }
    for (const auto& e : fs::directory_iterator(shared.fs()))
        EXPECT_EQ(e.path().filename().string().find("~stg"), std::string::npos) << e.path();
}

// A replace over linked tables killed between its renames is finished by
// the next start where the links point.
TEST_F(OwnershipTest, AKilledReplaceOverLinkedTablesIsFinishedWhereTheyPoint) {
    const paths::Path shared = tmp_.path("ortak");
    makeTable(shared / "KRVREFMAT.DBF", {"old"});
    makeTable(shared / "KRVBMDESC.DBF", {"old"});
    fs::remove((sys_ / "KRVREFMAT.DBF").fs());
    for (const char* name : {"KRVREFMAT.DBF", "KRVBMDESC.DBF"})
        fs::create_symlink((shared / name).fs(), (sys_ / name).fs());
    class KilledAtSecondRename : public FileSteps {
    public:
        bool renameTable(const paths::Path& from, const paths::Path& to) override {
            if (++renames_ == 2) ::raise(SIGKILL);
            return FileSteps::renameTable(from, to);
        }
        int renames_ = 0;
    };
    dieAfter([&] {
        std::vector<TableStage> stages;
        for (const char* name : {"KRVREFMAT.DBF", "KRVBMDESC.DBF"})
            stages.push_back({sys_ / name, stageRows({{"NAME", 'C', 10, 0}}, {{"new"}}), 1, "failed"});
        KilledAtSecondRename steps;
        replaceTableSet(stages, {}, steps);
    });
    const RecoveryReport report = finishInterruptedReplaces({sys_});
    EXPECT_EQ(report.finished, 1);
    EXPECT_TRUE(report.setAside.empty());
    for (const char* name : {"KRVREFMAT.DBF", "KRVBMDESC.DBF"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(fs::is_symlink((sys_ / name).fs()));
        EXPECT_EQ(names(shared / name), std::vector<std::string>{"new"});
    }
    for (const auto& e : fs::directory_iterator(paths::dataRoot().fs())) {
        const std::string name = e.path().filename().string();
        EXPECT_TRUE(name.find("rollback-") == std::string::npos && name.find("replace-") == std::string::npos) << name;
    }
    for (const auto& e : fs::directory_iterator(shared.fs()))
        EXPECT_EQ(e.path().filename().string().find("~stg"), std::string::npos) << e.path();
}

// Every writer writes where a link points, refuses a link loop without
// writing anything, and a kill before its rename leaves only what the next
// start removes.
TEST_F(OwnershipTest, EveryWriterFollowsLinksAndRefusesALoop) {
    const paths::Path real = tmp_.path("hedef");
    const paths::Path links = tmp_.path("baglar");
    fs::create_directories(real.fs());
    fs::create_directories(links.fs());
    struct Writer {
        const char* name;
        std::function<bool(const paths::Path&)> write;
        std::function<bool(const paths::Path&)> wrote;
    };
    const Writer writers[] = {
        {"plain file", [](const paths::Path& f) { return writeFileAtomically(f, "new"); },
         [](const paths::Path& f) { return test::readFile(f) == "new"; }},
        {"INI file", [](const paths::Path& f) { return ini::writeString("S", std::string("K"), std::string("V"), f); },
         [](const paths::Path& f) { return test::readFile(f).find("K=V") != std::string::npos; }},
        {"table", [](const paths::Path& f) { return dbf::Table::create(f, {{"NAME", 'C', 10, 0}}); },
         [](const paths::Path& f) {
             dbf::Table t;
             return t.open(f, dbf::Share::Shared, dbf::Access::ReadOnly) && t.fieldPos("NAME") == 1;
         }},
    };
    for (const Writer& w : writers) {
        SCOPED_TRACE(w.name);
        const std::string file = std::string("f_") + std::to_string(&w - writers);
        ASSERT_TRUE(test::writeFile(real / file, "old"));
        fs::create_symlink((real / file).fs(), (links / file).fs());
        EXPECT_TRUE(w.write(links / file));
        EXPECT_TRUE(fs::is_symlink((links / file).fs()));
        EXPECT_TRUE(w.wrote(real / file));
        // A loop: nothing is written, the links stay.
        const paths::Path a = links / (file + "_a"), b = links / (file + "_b");
        fs::create_symlink(b.fs(), a.fs());
        fs::create_symlink(a.fs(), b.fs());
        EXPECT_FALSE(w.write(a));
        EXPECT_TRUE(fs::is_symlink(a.fs()) && fs::is_symlink(b.fs()));
    }
    for (const auto& e : fs::directory_iterator(links.fs())) EXPECT_TRUE(fs::is_symlink(e.symlink_status())) << e.path();
    // A writer killed with its temporary file made: the next start removes
    // that file, and the file it was to replace is as it was.
    dieAfter([&] {
        paths::Path temp;
        const int fd = files::makeTempBeside(real / "f_0", &temp);
        if (fd >= 0) files::writeAt(fd, "half", 4, 0);
    });
    finishInterruptedReplaces({sys_});
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(real.fs())) left.push_back(e.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"f_0", "f_1", "f_2"}));
    EXPECT_EQ(test::readFile(real / "f_0"), "new");
}

// A record is acted on only when it names what its own writer made, where
// the system finds it: a record naming a user's file, a path with "..", a
// user's table, a name of another writer or of no writer's shape, and a
// file in the records' folder that is no record change nothing, stay where
// they are, and are named in the start's one box. A true record beside
// them is carried out.
TEST_F(OwnershipTest, PlantedRecordsChangeNothingAndAreTold) {
    const long gone = test::goneProcessId();
    ASSERT_GT(gone, 0);
    const std::string p = std::to_string(gone);
    const paths::Path data = tmp_.path("Data");
    ASSERT_TRUE(test::writeFile(data / "MUSTERI.DBF", "the customers"));
    ASSERT_TRUE(test::writeFile(data / "MUSTERI.CDX", "their index"));
    ASSERT_TRUE(test::writeFile(user_ / ("mektup.doc.tmp" + p + "_AbC123"), "looks like a leftover"));
    ASSERT_TRUE(test::writeFile(sys_ / ("KRVREFMAT.DBF.tmp" + std::to_string(gone + 1) + "_AbC123"), "another's"));
    ASSERT_TRUE(test::writeFile(sys_ / "KRVREFMAT.DBF.tmp_old", "a user's backup"));
    const paths::Path leftover = sys_ / ("KRVREFMAT.DBF.tmp" + p + "_XyZ789");
    ASSERT_TRUE(test::writeFile(leftover, "half a table"));
    const paths::Path records = owned::recordsFolder();
    fs::create_directories(records.fs());
    auto record = [](const char* kind, const paths::Path& path) {
        return std::string("tarvo owned\nkind\t") + kind + "\npath\t" + path.native() + "\nend\n";
    };
    struct Plant {
        const char* what;
        std::string name;
        std::string text;
    };
    const Plant plants[] = {
        {"a user's file", p + "_0_AbCdEfGh.own", record("file", user_ / "mektup.doc")},
        {"a way out through ..", p + "_1_AbCdEfGh.own",
         record("file", paths::Path(sys_.native() + "/../Belgelerim/mektup.doc.tmp" + p + "_AbC123"))},
        {"a user's table", p + "_2_AbCdEfGh.own", record("table", data / "MUSTERI.DBF")},
        {"another writer's number", p + "_3_AbCdEfGh.own",
         record("file", sys_ / ("KRVREFMAT.DBF.tmp" + std::to_string(gone + 1) + "_AbC123"))},
        {"a name of no writer's shape", p + "_4_AbCdEfGh.own", record("file", sys_ / "KRVREFMAT.DBF.tmp_old")},
        {"a user's folder", p + "_5_AbCdEfGh.own", record("folder", user_)},
        {"a file that is no record", "notes.txt", record("file", leftover)},
        {"a record of no number", "x_0_AbCdEfGh.own", record("file", leftover)},
    };
    for (const Plant& plant : plants) ASSERT_TRUE(test::writeFile(records / plant.name, plant.text)) << plant.what;
    ASSERT_TRUE(test::writeFile(records / (p + "_9_AbCdEfGh.own"), record("file", leftover)));
    const auto before = snapshot(tmp_.root());

    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE("start " + std::to_string(start + 1));
        const RecoveryReport report = finishInterruptedReplaces({sys_, data});
        EXPECT_FALSE(fs::exists(leftover.fs()));
        auto expected = before;
        expected.erase(leftover.native());
        expected.erase((records / (p + "_9_AbCdEfGh.own")).native());
        EXPECT_EQ(snapshot(tmp_.root()), expected);
        EXPECT_FALSE(fs::exists((records / (p + "_9_AbCdEfGh.own")).fs()));
        for (const Plant& plant : plants)
            EXPECT_EQ(test::readFile(records / plant.name), plant.text) << plant.what;
        ASSERT_EQ(report.setAsideRecords.size(), std::size(plants));
        const std::string text = setAsideText(report);
        for (const Plant& plant : plants)
            EXPECT_NE(text.find(paths::shown(records / plant.name)), std::string::npos) << plant.what << "\n" << text;
        EXPECT_NE(text.find("Nothing they name has been removed"), std::string::npos) << text;
    }
}

// A replace into a named work folder killed before its journal is written
// (a power cut) leaves the tables the user keeps in that folder as they
// were: nothing but the journal names the roll-back copies.
TEST_F(OwnershipTest, AReplaceKilledBeforeItsJournalLeavesTheWorkFoldersTablesAlone) {
    const char* const six[] = {"KRVREFMAT.DBF", "KRVBMDESC.DBF", "KRVHTBMSPEC.DBF",
                               "KRVHATUKOD.DBF", "GBMFORMULAS.DBF", "INGFORMULAS.DBF"};
    const paths::Path work = sys_ / "Temp_Data";
    for (const char* name : six) {
        if (std::string(name) != "KRVREFMAT.DBF") makeTable(sys_ / name, {"old"});
        ASSERT_TRUE(test::writeFile(work / name, std::string("the user's ") + name));
    }
    const auto before = snapshot(work);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The journal is the first file longer than this: writing it ends
        // the process, as a power cut would.
        rlimit none{0, 0};
        ::setrlimit(RLIMIT_CORE, &none);
        rlimit small{700, 700};
        ::setrlimit(RLIMIT_FSIZE, &small);
        std::vector<TableStage> stages;
        for (const char* name : six)
            stages.push_back({sys_ / name, stageRows({{"NAME", 'C', 10, 0}}, {{"new"}}), 1, "failed"});
        TableSetOptions options;
        options.rollbackFolder = work;
        replaceTableSet(stages, options);
        ::_exit(3);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << status;
    for (const auto& e : fs::directory_iterator(paths::dataRoot().fs()))
        ASSERT_FALSE(e.path().extension() == ".journal") << e.path();

    for (int start = 0; start < 2; ++start) {
        const RecoveryReport report = finishInterruptedReplaces({sys_});
        EXPECT_TRUE(report.setAsideRecords.empty()) << setAsideText(report);
        EXPECT_EQ(snapshot(work), before);
    }
    for (const auto& e : fs::directory_iterator(sys_.fs()))
        EXPECT_EQ(e.path().filename().string().find("~stg"), std::string::npos) << e.path();
    EXPECT_TRUE(fs::is_empty(owned::recordsFolder().fs()));
}

// A save killed before its rename, of a file reached through a linked
// folder and then a relative link ("Data" -> srv/Data, FOO.VQD ->
// ../shared/FOO.VQD): the next start removes the leftover where the system
// made it, and not a file of the same name where the text alone points.
TEST_F(OwnershipTest, AKilledSaveThroughLinksLeavesNoLeftoverAndRemovesNothingElse) {
    const paths::Path srv = tmp_.path("srv"), home = tmp_.path("home");
    fs::create_directories((srv / "Data").fs());
    fs::create_directories((home / "shared").fs());
    ASSERT_TRUE(test::writeFile(srv / "shared" / "FOO.VQD", "the problem"));
    fs::create_symlink((srv / "Data").fs(), (home / "Data").fs());
    fs::create_symlink(fs::path("../shared/FOO.VQD"), (srv / "Data" / "FOO.VQD").fs());
    dieAfter([&] {
        const std::optional<paths::Path> target = files::resolved(home / "Data" / "FOO.VQD");
        paths::Path temp;
        const int fd = target ? files::makeTempBeside(*target, &temp) : -1;
        if (fd >= 0) files::writeAt(fd, "half", 4, 0);
    });
    std::vector<std::string> made;
    for (const auto& e : fs::directory_iterator((srv / "shared").fs()))
        if (e.path().filename() != "FOO.VQD") made.push_back(e.path().filename().string());
    ASSERT_EQ(made.size(), 1u);
    // A file of that name where "Data/../shared" points as text.
    ASSERT_TRUE(test::writeFile(home / "shared" / made[0], "the user's"));

    const RecoveryReport report = finishInterruptedReplaces({sys_});
    EXPECT_TRUE(report.setAsideRecords.empty()) << setAsideText(report);
    EXPECT_FALSE(fs::exists((srv / "shared" / made[0]).fs()));
    EXPECT_EQ(test::readFile(srv / "shared" / "FOO.VQD"), "the problem");
    EXPECT_EQ(test::readFile(home / "shared" / made[0]), "the user's");
    EXPECT_TRUE(fs::is_empty(owned::recordsFolder().fs()));
}

// Journals set aside at a start are named in one message, each with its
// reason; a journal whose name and text give different writers says which.
TEST_F(OwnershipTest, SetAsideJournalsAreNamedInOneMessage) {
    const paths::Path root = paths::dataRoot();
    ReplaceJournal j;
    j.pid = 1234;
    j.folder = root / "rollback-1234_0";
    ASSERT_TRUE(test::writeFile(root / "replace-4321_0.journal", journalText(j)));
    ASSERT_TRUE(test::writeFile(root / "replace-notes.journal", "not a journal"));
    const RecoveryReport report = finishInterruptedReplaces({sys_});
    ASSERT_EQ(report.setAside.size(), 2u);
    std::string mismatch;
    for (const auto& s : report.setAside)
        if (s.journal.name() == "replace-4321_0.journal") mismatch = s.reason;
    EXPECT_NE(mismatch.find("4321"), std::string::npos) << mismatch;
    EXPECT_NE(mismatch.find("1234"), std::string::npos) << mismatch;
    const std::string text = setAsideText(report);
    EXPECT_EQ(text.rfind("Journals of interrupted changes", 0), 0u) << text;
    for (const auto& s : report.setAside) {
        EXPECT_NE(text.find(paths::shown(s.journal)), std::string::npos) << text;
        EXPECT_NE(text.find(s.reason), std::string::npos) << text;
    }
}

// Eleven journals set aside at one start: the box names the first few and
// keeps every one in its details, so that it fits a small screen and still
// tells all. Two or three fit whole, with no details.
TEST_F(OwnershipTest, ManyJournalsSetAsideFitTheBoxAndAreAllInItsDetails) {
    const paths::Path root = paths::dataRoot();
    for (int i = 0; i < 11; ++i)
        ASSERT_TRUE(test::writeFile(root / ("replace-notes" + std::to_string(i) + ".journal"), "not a journal"));
    const RecoveryReport report = finishInterruptedReplaces({sys_});
    ASSERT_EQ(report.setAside.size(), 11u);
    const ui::Message box = setAsideMessage(report);
    std::size_t named = 0;
    for (const auto& s : report.setAside) {
        if (box.text.find(paths::shown(s.journal)) != std::string::npos) ++named;
        EXPECT_NE(box.details.find(paths::shown(s.journal)), std::string::npos) << box.details;
    }
    EXPECT_EQ(named, kSetAsideShown);
    EXPECT_NE(box.text.find("... and 7 more: Show Details... lists them all"), std::string::npos) << box.text;
    EXPECT_EQ(box.details, setAsideText(report));
    EXPECT_LE(std::count(box.text.begin(), box.text.end(), '\n'), 20) << box.text;

    RecoveryReport few;
    few.setAside.assign(report.setAside.begin(), report.setAside.begin() + 3);
    const ui::Message whole = setAsideMessage(few);
    EXPECT_EQ(whole.text, setAsideText(few));
    EXPECT_TRUE(whole.details.empty());
}

}  // namespace
}  // namespace tarvo
