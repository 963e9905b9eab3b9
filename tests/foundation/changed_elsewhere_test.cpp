// Two computers of a mill open one problem file from a shared Data folder.
// B saves a change; A, which read the file before, saves its own later: A
// is told, and without its Yes the file stays as B saved it while A's edit
// stays open in the program. Each computer is a process of its own here,
// saving through the program's own save.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "foundation/numbers.h"
#include "foundation/problem_file.h"
#include "foundation/problem_files.h"
#include "foundation/problem_model.h"
#include "foundation/tables.h"
#include "foundation/text_helpers.h"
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
    // The other computer: a process of its own opens the file as the
    // program does, sets WHEAT's upper limit and saves. True when its save
    // went through.
    bool savedElsewhere(const std::string& wheatUpper) {
        const pid_t other = ::fork();
        if (other < 0) return false;
        if (other == 0) {
            resetProblemModel();
            bool ok = DATAFOPEN(path_) && APRODIZOLUSTUR(nullptr).RESULT == 1;
            if (ok) {
                STOKLIST();
                model().GAYM[1].cell(6) = wheatUpper;
                model().GLYMCHANGED = true;
                ok = saveProblemThroughCopy() == SaveFailure::None;
            }
            ::_exit(ok ? 0 : 1);
        }
        int status = 0;
        return ::waitpid(other, &status, 0) == other && WIFEXITED(status) && WEXITSTATUS(status) == 0;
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

}  // namespace
