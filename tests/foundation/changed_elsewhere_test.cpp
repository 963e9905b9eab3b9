// Two computers of a mill open one problem file from a shared Data folder.
// B saves a change; A, which read the file before, saves its own later: A
// is told, and without its Yes the file stays as B saved it while A's edit
// stays open in the program; with it the file is A's version whole. Two
// saves at nearly the same moment never both pass: the later one is asked.
// Each computer is a process of its own here, saving through the program's
// own save.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "foundation/numbers.h"
#include "foundation/picker_adds.h"
#include "foundation/problem_file.h"
#include "foundation/problem_files.h"
#include "foundation/problem_model.h"
#include "foundation/tables.h"
#include "foundation/text_helpers.h"
#include "platform/clock/clock.h"
#include "platform/files/file_io.h"
#include "platform/files/save_lock.h"
#include "support/same_problem.h"
#include "support/scripted_ui.h"
#include "support/shipped_data.h"

using namespace tarvo;

namespace {

const std::string kCornPrice = numberText(9.75, 4);

class ChangedElsewhereTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(data_.installed());
        path_ = data_.problem("BROILER_STARTER.VQD");
        ASSERT_TRUE(DATAFOPEN(path_));
        ASSERT_EQ(APRODIZOLUSTUR(nullptr).RESULT, 1);
        STOKLIST();
        ASSERT_EQ(model().GAYM[1].cell(2).substr(0, 5), "WHEAT");
        wheatUpper_ = trimBlanks(model().GAYM[1].cell(6));
        ASSERT_NE(wheatUpper_, trimBlanks(numberText(18, 4)));
    }
    // This computer's edit: CORN's price.
    static void changeCornPrice(const std::string& price) {
        model().GAYM[0].cell(3) = price;
        model().GLYMCHANGED = true;
    }
    // The program's open of `path_`, with the matrix read from the file
    // itself or from the reference matrix (the setting).
    bool openAsTheProgram() {
        resetProblemModel();
        model().GLRMSOURCE = !matrixFromFile_;
        if (!DATAFOPEN(path_) || APRODIZOLUSTUR(nullptr).RESULT != 1) return false;
        STOKLIST();
        return true;
    }
    // The other computer: a process of its own opens the file as the
    // program does, makes its `edit`, runs `beforeSave` and saves, asked
    // nothing. Its process number (0 when none could be made).
    pid_t saveElsewhere(const std::function<void()>& edit, const std::function<void()>& beforeSave = {}) {
        const pid_t other = ::fork();
        if (other != 0) return std::max<pid_t>(other, 0);
        ui_->clear();
        bool ok = openAsTheProgram();
        if (ok) {
            edit();
            if (beforeSave) beforeSave();
            ok = saveProblemThroughCopy() == SaveFailure::None && ui_->messages().empty();
        }
        ::_exit(ok ? 0 : 1);
    }
    // True when the other computer's save went through.
    static bool savedThere(pid_t other) {
        int status = 0;
        return other > 0 && ::waitpid(other, &status, 0) == other && WIFEXITED(status) &&
               WEXITSTATUS(status) == 0;
    }
    // The other computer sets WHEAT's upper limit.
    static void setWheatUpper(const std::string& wheatUpper) {
        model().GAYM[1].cell(6) = wheatUpper;
        model().GLYMCHANGED = true;
    }
    bool savedElsewhere(const std::string& wheatUpper) {
        return savedThere(saveElsewhere([&] { setWheatUpper(wheatUpper); }));
    }
    // Ingredient record `rec`'s `field` in `file`, as a fresh reader sees it.
    static std::string stored(const paths::Path& file, int rec, const char* field) {
        dbf::Table t;
        if (!t.open(file, dbf::Share::Shared, dbf::Access::ReadOnly)) return "(not read)";
        t.go(static_cast<std::uint32_t>(rec));
        return trimBlanks(t.get(field));
    }
    // The one question of a save onto a file saved elsewhere, when it is
    // the only box shown.
    void expectAskedOnce() {
        ASSERT_EQ(ui_->messages().size(), 1u);
        const auto& asked = ui_->messages()[0];
        EXPECT_EQ(asked.caption, "Warning...");
        EXPECT_EQ(asked.text.rfind("BROILER_STARTER.VQD has been changed by another program or computer", 0), 0u)
            << asked.text;
        EXPECT_NE(asked.text.find("Save As"), std::string::npos);
        EXPECT_EQ(asked.buttons, ui::Buttons::YesNo);
        EXPECT_EQ(asked.defaultAnswer, ui::Answer::No);
        ui_->clear();
    }

    test::ScopedScriptedUi ui_;
    test::ShippedData data_;
    paths::Path path_;
    std::string wheatUpper_;  // as this computer read it
    bool matrixFromFile_ = false;
};

TEST_F(ChangedElsewhereTest, ASaveOntoAFileSavedElsewhereAsksAndNoKeepsTheOthersVersion) {
    changeCornPrice(kCornPrice);
    ASSERT_TRUE(savedElsewhere(numberText(18, 4)));
    const std::string theirs = test::readFile(path_);
    ASSERT_EQ(stored(path_, 2, "YMUSTLIM"), trimBlanks(numberText(18, 4)));

    ui_->answer(ui::Answer::No);
    EXPECT_EQ(saveProblemThroughCopy(), SaveFailure::ChangedElsewhere);
    expectAskedOnce();
    EXPECT_EQ(test::readFile(path_), theirs);
    // This computer's edit stays open, and Save As writes it elsewhere.
    EXPECT_TRUE(problemOpen());
    EXPECT_TRUE(problemChanged());
    EXPECT_EQ(model().GAYM[0].cell(3), kCornPrice);
    const paths::Path mine = data_.problem("MINE.VQD");
    ASSERT_TRUE(copyProblemTo(mine));
    EXPECT_EQ(stored(mine, 1, "YMFIAT"), trimBlanks(kCornPrice));
    EXPECT_EQ(stored(mine, 2, "YMUSTLIM"), wheatUpper_);
    EXPECT_EQ(test::readFile(path_), theirs);

    // Asked again, Yes writes this computer's version over the other's.
    ui_->answer(ui::Answer::Yes);
    EXPECT_EQ(saveProblemThroughCopy(), SaveFailure::None);
    expectAskedOnce();
    EXPECT_FALSE(problemChanged());
    EXPECT_EQ(stored(path_, 1, "YMFIAT"), trimBlanks(kCornPrice));
    EXPECT_EQ(stored(path_, 2, "YMUSTLIM"), wheatUpper_);
    // What it wrote is its own: the next save asks nothing.
    changeCornPrice(numberText(9.5, 4));
    EXPECT_EQ(saveProblemThroughCopy(), SaveFailure::None);
    EXPECT_TRUE(ui_->messages().empty());
    EXPECT_TRUE(ui_->scriptDone());
}

TEST_F(ChangedElsewhereTest, OnlyASaveElsewhereIsAskedAboutNotTheProgramsOwnSaves) {
    changeCornPrice(kCornPrice);
    EXPECT_EQ(saveProblemThroughCopy(), SaveFailure::None);
    changeCornPrice(numberText(9.5, 4));
    EXPECT_EQ(saveProblemThroughCopy(), SaveFailure::None);
    EXPECT_TRUE(ui_->messages().empty());

    // Saved elsewhere after this computer's own save.
    ASSERT_TRUE(savedElsewhere(numberText(18, 4)));
    const std::string theirs = test::readFile(path_);
    changeCornPrice(numberText(9.25, 4));
    ui_->answer(ui::Answer::No);
    EXPECT_EQ(saveProblemThroughCopy(), SaveFailure::ChangedElsewhere);
    expectAskedOnce();
    EXPECT_EQ(test::readFile(path_), theirs);
    // This computer's last save, as the other's reader wrote it back.
    EXPECT_EQ(std::stod(stored(path_, 1, "YMFIAT")), 9.5);
    EXPECT_TRUE(problemChanged());
}

// The question of a save onto a file saved elsewhere, asked once, and no
// other box.
void expectAskedOnceAbout(const test::ScriptedUi& ui, const std::string& name) {
    ASSERT_EQ(ui.messages().size(), 1u);
    EXPECT_EQ(ui.messages()[0].text.rfind(name + " has been changed by another program or computer", 0), 0u)
        << ui.messages()[0].text;
}

// The other computer's edits, each in a part of the problem this computer
// does not touch.
void removeIngredient(std::size_t k) {
    ProblemModel& m = model();
    const auto at = static_cast<long>(k);
    m.GAYM.make().erase(m.GAYM.make().begin() + at);
    m.GAYMNAMES.make().erase(m.GAYMNAMES.make().begin() + at);
    m.GAYMSTOK.make().erase(m.GAYMSTOK.make().begin() + at);
    DELMATCOL(static_cast<int>(k + 1));
    DELGMATCOL(static_cast<int>(k + 1));
    DELKMATCOL(static_cast<int>(k + 1));
    m.GLYMCHANGED = m.GLSTOKCHANGED = true;
}

// Ingredient k goes; another comes at the end of the list, with contents of
// its own.
void swapIngredient(std::size_t k) {
    removeIngredient(k);
    ProblemModel& m = model();
    ModelRow barley(kYmCells);
    barley.code = 77;
    barley.cell(2) = padText("BARLEY", 30);
    barley.cell(3) = numberText(0.21, 3);
    m.GAYM.make().push_back(barley);
    m.GAYMNAMES.make().push_back("BARLEY");
    m.GAYMSTOK.make().push_back(true);
    double content = 1.0;
    for (auto& row : m.GAAMAT.make()) row.push_back(numberText(content += 1.25, 4));
    for (auto& row : m.GAYMGMAT.make()) row.push_back("0.0000");
    for (auto& row : m.GAYMKMAT.make()) row.push_back("0.0000");
    m.GLAMATCHANGED = m.GLYMGMATCHANGED = m.GLYMKMATCHANGED = true;
}

void lowerCalciumMinimum() {
    ProblemModel& m = model();
    const auto& names = m.GABMNAMES.get();
    const auto at = std::find(names.begin(), names.end(), "CALCIUM");
    ASSERT_NE(at, names.end());
    m.GABM[static_cast<std::size_t>(at - names.begin())].cell(5) = numberText(0.25, 4);
    m.GLBMCHANGED = true;
}

// B changes a part of the problem A did not touch and saves; A changes
// CORN's price and answers Yes: the file is A's version whole, as a fresh
// reader takes it from the file (its matrix too), never A's changed parts
// written into B's file: no list out of step with the matrix, no content
// under another ingredient, no limit of B's under A's window.
TEST_F(ChangedElsewhereTest, YesWritesThisComputersVersionWhole) {
    matrixFromFile_ = true;
    const paths::Path shipped = path_;
    path_ = data_.problem("HAFTA6.VQD");
    struct Case {
        const char* what;
        std::function<void()> edit;
    };
    const std::vector<Case> cases = {
        {"an ingredient removed", [] { removeIngredient(3); }},
        {"an ingredient swapped", [] { swapIngredient(2); }},
        {"a nutrient limit changed", [] { lowerCalciumMinimum(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        closeProblemServer();
        std::filesystem::copy_file(shipped.fs(), path_.fs(), std::filesystem::copy_options::overwrite_existing);
        ASSERT_TRUE(openAsTheProgram());
        changeCornPrice(kCornPrice);
        const ProblemModel mine = model();
        ASSERT_TRUE(savedThere(saveElsewhere(c.edit)));

        ui_->clear();
        ui_->answer(ui::Answer::Yes);
        EXPECT_EQ(saveProblemThroughCopy(), SaveFailure::None);
        expectAskedOnceAbout(*ui_, "HAFTA6.VQD");
        EXPECT_FALSE(problemChanged());

        ui_->clear();
        resetProblemModel();
        model().GLRMSOURCE = false;
        ASSERT_EQ(APRODIZOLUSTUR(nullptr).RESULT, 1);
        STOKLIST();
        EXPECT_TRUE(ui_->messages().empty());
        test::expectSameProblem(model(), mine);
        EXPECT_EQ(model().GAYM[0].cell(3), kCornPrice);
    }
}

// The other computer's save of `file`, slowed from its first write under
// its save lock on as a slow share slows it (each call 20 ms): `heard` is
// told when it starts writing. (The mark of its lock file, written before
// the lock is its own, is not such a write.)
std::function<void()> slowFromTheFirstWrite(const paths::Path& file, int heard) {
    return [file, heard] {
        files::setDiskCallHook([file, heard, writes = 0](files::DiskCall call) mutable {
            if (call == files::DiskCall::Write && writes == 0) {
                const std::string lock = test::readFile(files::saveLockName(file));
                if (lock.find(" process " + std::to_string(::getpid()) + " ") == std::string::npos) return;
                (void)!::write(heard, "w", 1);
            }
            if (call == files::DiskCall::Write) ++writes;
            if (writes > 0) ::usleep(20000);
        });
    };
}

// True once the other computer's save, started by `start` with the writing
// end of a pipe, has begun to write.
pid_t startedWriting(const std::function<pid_t(int heard)>& start) {
    int writing[2];
    if (::pipe(writing) != 0) return 0;
    const pid_t other = start(writing[1]);
    ::close(writing[1]);
    char heard = 0;
    const bool started = ::read(writing[0], &heard, 1) == 1;
    ::close(writing[0]);
    return started ? other : 0;
}

// The lock answers of a share, set for a test and removed after it.
struct LockAnswers {
    explicit LockAnswers(std::function<int(int)> answers) { files::setLockAnswerHook(std::move(answers)); }
    ~LockAnswers() { files::setLockAnswerHook({}); }
};

// B's save is under way on a slow share (each of its calls to the disk
// takes a while) when A presses Save: A waits for it, finds B's version
// and is asked; No keeps B's version whole, and A's edit stays open. So on
// a share whose locks answer as the local disk's, and on a Windows or Samba
// share through the Linux cifs client, which refuses a lock another holder
// keeps with EACCES: the later save waits there too, never refused.
TEST_F(ChangedElsewhereTest, ASaveWhileAnotherIsUnderWayWaitsForItAndIsAsked) {
    const std::string asShipped = test::readFile(path_);
    struct Share {
        const char* what;
        std::function<int(int)> answers;
    };
    const std::vector<Share> shares = {
        {"locks as on the local disk", {}},
        {"a held lock refused with EACCES", [](int answer) { return answer == EWOULDBLOCK ? EACCES : answer; }},
    };
    for (const Share& share : shares) {
        SCOPED_TRACE(share.what);
        closeProblemServer();
        ASSERT_TRUE(test::writeFile(path_, asShipped));
        ASSERT_TRUE(openAsTheProgram());
        ui_->clear();
        const LockAnswers answers(share.answers);
        const ProblemModel asRead = model();
        const pid_t other = startedWriting([&](int heard) {
            return saveElsewhere([] { setWheatUpper(numberText(18, 4)); }, slowFromTheFirstWrite(path_, heard));
        });
        ASSERT_GT(other, 0) << "the other computer's save never wrote";

        changeCornPrice(kCornPrice);
        ui_->answer(ui::Answer::No);
        EXPECT_EQ(saveProblemThroughCopy(), SaveFailure::ChangedElsewhere);
        expectAskedOnceAbout(*ui_, "BROILER_STARTER.VQD");
        ASSERT_TRUE(savedThere(other));
        EXPECT_TRUE(problemChanged());
        EXPECT_EQ(model().GAYM[0].cell(3), kCornPrice);

        // The file is B's version whole: the problem as read with B's edit,
        // written by the program's one writer.
        const ProblemModel mine = model();
        model() = asRead;
        setWheatUpper(numberText(18, 4));
        const paths::Path theirs = data_.problem("THEIRS.VQD");
        ASSERT_TRUE(copyProblemTo(theirs));
        model() = mine;
        EXPECT_EQ(test::readFile(path_), test::readFile(theirs));
    }
}

// A saves the file on a slow share; B, with another problem open, has
// agreed to write over the file by Save As ("File available! Overwrite?"),
// and its copy comes while A's save is under way: B waits for A's save,
// finds A's version and is asked; No leaves A's version byte for byte.
TEST_F(ChangedElsewhereTest, ASaveAsOverAFileBeingSavedWaitsForItAndIsAsked) {
    const ProblemModel asRead = model();
    const paths::Path file = path_;
    const paths::Path bsrc = data_.problem("BSRC.VQD");
    std::filesystem::copy_file(file.fs(), bsrc.fs());
    const ProblemTarget agreed = lookAtProblemTarget(file);
    ASSERT_TRUE(agreed.taken && agreed.agreed);

    const pid_t other = startedWriting([&](int heard) {
        return saveElsewhere([] { changeCornPrice(kCornPrice); }, slowFromTheFirstWrite(file, heard));
    });
    ASSERT_GT(other, 0) << "the other computer's save never wrote";
    // B's own problem, WHEAT's upper limit changed in it.
    path_ = bsrc;
    ASSERT_TRUE(openAsTheProgram());
    setWheatUpper(numberText(28, 4));

    ui_->answer(ui::Answer::No);
    EXPECT_FALSE(copyProblemTo(agreed));
    expectAskedOnceAbout(*ui_, "BROILER_STARTER.VQD");
    ASSERT_TRUE(savedThere(other));
    EXPECT_EQ(openProblemPath(), bsrc);
    EXPECT_EQ(model().GAYM[1].cell(6), numberText(28, 4));

    // The file is A's version: the problem as read with A's edit.
    const ProblemModel mine = model();
    model() = asRead;
    changeCornPrice(kCornPrice);
    const paths::Path theirs = data_.problem("THEIRS.VQD");
    ASSERT_TRUE(copyProblemTo(theirs));
    model() = mine;
    EXPECT_EQ(test::readFile(file), test::readFile(theirs));
}

// On a share whose locks do not work (every lock answers ENOLCK, as NFS
// without its lock service does) two saves close together still never both
// pass: the later one, started while the other was writing or after it
// ended, finds the other's version at its look just before the rename and
// asks; No leaves the other's version whole in the file.
TEST_F(ChangedElsewhereTest, OnAShareWithoutLocksTheLaterOfTwoSavesIsAsked) {
    int lockAsks = 0;
    files::setLockAnswerHook([&](int) {
        ++lockAsks;
        return ENOLCK;
    });
    struct Unhook {
        ~Unhook() {
            files::setLockAnswerHook({});
            files::setDiskCallHook({});
        }
    } unhook;
    const std::string original = test::readFile(path_);
    for (const bool whileWriting : {true, false}) {
        SCOPED_TRACE(whileWriting ? "started while the other wrote" : "started once the other had ended");
        ASSERT_TRUE(test::writeFile(path_, original));
        ASSERT_TRUE(openAsTheProgram());
        const ProblemModel asRead = model();
        ui_->clear();
        lockAsks = 0;
        int writing[2], ended[2];
        ASSERT_EQ(::pipe(writing), 0);
        ASSERT_EQ(::pipe(ended), 0);
        // B: from its first write on each of its calls takes 20 ms; A hears
        // when it starts writing, and its pipe `ended` closes when B is gone.
        const pid_t other = saveElsewhere([] { setWheatUpper(numberText(18, 4)); },
                                          [&] {
                                              ::close(writing[0]);
                                              ::close(ended[0]);
                                              files::setDiskCallHook([&, writes = 0](files::DiskCall call) mutable {
                                                  if (call == files::DiskCall::Write && writes++ == 0)
                                                      (void)!::write(writing[1], "w", 1);
                                                  if (writes > 0) ::usleep(20000);
                                              });
                                          });
        ASSERT_GT(other, 0);
        ::close(writing[1]);
        ::close(ended[1]);
        char heard = 0;
        const bool started = ::read(writing[0], &heard, 1) == 1;
        ::close(writing[0]);
        ASSERT_TRUE(started) << "the other computer's save never wrote";
        if (whileWriting) {
            // A looks at the file while B writes; A's own first write waits
            // until B has renamed its version in and ended.
            files::setDiskCallHook([&, waited = false](files::DiskCall call) mutable {
                if (call != files::DiskCall::Write || std::exchange(waited, true)) return;
                char none = 0;
                while (::read(ended[0], &none, 1) > 0) {
                }
            });
        } else {
            ASSERT_TRUE(savedThere(other));
        }

        changeCornPrice(kCornPrice);
        ui_->answer(ui::Answer::No);
        EXPECT_EQ(saveProblemThroughCopy(), SaveFailure::ChangedElsewhere);
        files::setDiskCallHook({});
        ::close(ended[0]);
        expectAskedOnceAbout(*ui_, "BROILER_STARTER.VQD");
        if (whileWriting) ASSERT_TRUE(savedThere(other));
        // The lock was asked for, and said there were none.
        if (whileWriting) EXPECT_GT(lockAsks, 0);
        EXPECT_TRUE(problemChanged());
        EXPECT_EQ(model().GAYM[0].cell(3), kCornPrice);

        // The file is B's version whole.
        const ProblemModel mine = model();
        model() = asRead;
        setWheatUpper(numberText(18, 4));
        const paths::Path theirs = data_.problem(whileWriting ? "THEIRS1.VQD" : "THEIRS2.VQD");
        ASSERT_TRUE(copyProblemTo(theirs));
        model() = mine;
        EXPECT_EQ(test::readFile(path_), test::readFile(theirs));
    }
}

// The lock file is what keeps two saves apart on a share without locks
// when their looks overlap: B has made its last look and is about to
// rename when A looks, so A's last look too finds the version both read,
// and without the lock file both would rename, B's version over A's with
// nobody asked. With it, A waits for B's lock file, finds B's version and
// is asked; No keeps B's version whole.
TEST_F(ChangedElsewhereTest, OnAShareWithoutLocksOverlappingLooksAreKeptApartByTheLockFile) {
    files::setLockAnswerHook([](int) { return ENOLCK; });
    struct Unhook {
        ~Unhook() {
            files::setLockAnswerHook({});
            files::setDiskCallHook({});
            clock::install(nullptr);
        }
    } unhook;
    const ProblemModel asRead = model();
    int paused[2], go[2];
    ASSERT_EQ(::pipe(paused), 0);
    ASSERT_EQ(::pipe(go), 0);
    // B stops once its new file is made and its last look made, at its
    // rename, until A lets it go on.
    const paths::Path folder = path_.parent();
    const pid_t other = saveElsewhere([] { setWheatUpper(numberText(18, 4)); }, [&] {
        ::close(paused[0]);
        ::close(go[1]);
        files::setDiskCallHook([&, stopped = false](files::DiskCall call) mutable {
            if (call != files::DiskCall::Rename || stopped) return;
            const std::string staged = path_.name() + ".tmp" + std::to_string(::getpid()) + "_";
            bool made = false;
            for (const auto& entry : std::filesystem::directory_iterator(folder.fs()))
                made = made || entry.path().filename().string().rfind(staged, 0) == 0;
            if (!made) return;
            stopped = true;
            (void)!::write(paused[1], "p", 1);
            char none = 0;
            while (::read(go[0], &none, 1) > 0) {
            }
        });
    });
    ASSERT_GT(other, 0);
    ::close(paused[1]);
    ::close(go[0]);
    char heard = 0;
    const bool stopped = ::read(paused[0], &heard, 1) == 1;
    ::close(paused[0]);
    ASSERT_TRUE(stopped) << "the other computer's save never came to its rename";

    // A's save, started now: should it wait, B goes on meanwhile.
    struct LettingGo final : clock::Clock {
        clock::SystemClock real;
        int go = -1;
        std::int64_t nowMs() override { return real.nowMs(); }
        std::chrono::system_clock::time_point wallNow() override { return real.wallNow(); }
        void sleepMs(std::int64_t ms) override {
            if (go >= 0) ::close(std::exchange(go, -1));
            real.sleepMs(ms);
        }
    } clock;
    clock.go = go[1];
    clock::install(&clock);
    changeCornPrice(kCornPrice);
    ui_->answer(ui::Answer::No);
    const SaveFailure saved = saveProblemThroughCopy();
    if (clock.go >= 0) ::close(clock.go);
    clock::install(nullptr);
    ASSERT_TRUE(savedThere(other));
    EXPECT_EQ(saved, SaveFailure::ChangedElsewhere);
    expectAskedOnceAbout(*ui_, "BROILER_STARTER.VQD");
    EXPECT_TRUE(problemChanged());
    EXPECT_EQ(model().GAYM[0].cell(3), kCornPrice);

    // The file is B's version whole.
    const ProblemModel mine = model();
    model() = asRead;
    setWheatUpper(numberText(18, 4));
    const paths::Path theirs = data_.problem("THEIRS.VQD");
    ASSERT_TRUE(copyProblemTo(theirs));
    model() = mine;
    EXPECT_EQ(test::readFile(path_), test::readFile(theirs));
}

}  // namespace
