// "Changes have been saved..." on the status line says what the last save
// did; it goes at the next change of the problem, whichever window or
// command makes it, and stays while nothing changes.
#include "engine/optimizer.h"
#include "entry/bym_gir_win.h"
#include "foundation/problem_files.h"
#include "reports/report_writer.h"
#include "shell/report_commands.h"
#include "shell/report_editors.h"
#include "support/shell_window_fixture.h"

namespace tarvo::test {
namespace {

class SavedNotice : public ShellWindowTest<entry::BYM_GIR_WIN> {
protected:
    void installWindows() override {
        entry::installIngredientWindow();
        shell::registerReportCommands();
        installSolveReports(&reports_);
    }
    const char* openCommand() const override { return "YM_GIRIS"; }
    const char* windowClass() const override { return "BYM_GIR_WIN"; }
    void TearDown() override {
        ShellWindowTest::TearDown();
        installSolveReports(nullptr);
        resetLastReport();
    }

    reports::TextSolveReports reports_{[](ui::Owner) {
        return std::optional<ReportInformation>(ReportInformation{"1000.00", "TL", "Kg", "Acme", "Layer", "A. Y", 1});
    }};
};

TEST_F(SavedNotice, ChangesHaveBeenSavedGoesAtTheNextChange) {
    const struct {
        const char* change;
        std::function<void(SSHELLWINDOW&, entry::BYM_GIR_WIN&)> make;
    } changes[] = {
        {"a limit typed",
         [](SSHELLWINDOW&, entry::BYM_GIR_WIN& w) {
             panes::SectionPane& p = *w.pane();
             type(p, recordOf(p, "WHEAT"), "YMULIMIT", "30");
         }},
        {"an ingredient taken out of stock",
         [](SSHELLWINDOW&, entry::BYM_GIR_WIN& w) {
             panes::SectionPane& p = *w.pane();
             p.BROWSER()->gotoRecord(recordOf(p, "WHEAT"));
             w.runCommand("YMSTOKKONT");
         }},
        {"Feed Formula", [](SSHELLWINDOW& s, entry::BYM_GIR_WIN&) { s.runCommand("VQ_COZUM"); }},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.change);
        if (!problemOpen()) openWindow("LAYING_HEN.VQD");
        ASSERT_NE(window(), nullptr);
        type(*window()->pane(), recordOf(*window()->pane(), "WHEAT"), "YMLLIMIT", "1");
        shell_->runCommand("KAYDET");
        ASSERT_FALSE(problemChanged());
        EXPECT_EQ(status(), "Changes have been saved...");
        // Going back to the window changes nothing: the notice stays.
        shell_->runCommand("YM_GIRIS");
        gridtest::settle();
        EXPECT_EQ(status(), "Changes have been saved...");

        c.make(*shell_, *window());
        gridtest::settle();
        EXPECT_EQ(status(), "");
        ui_->answer(ui::Answer::No);
        shell_->runCommand("FILECLOSE");
        EXPECT_TRUE(ui_->scriptDone());
    }
}

// The notice speaks of the problem as it was saved: it goes as well when
// that problem closes, another one is opened (itself changed or not), or a
// report editor comes in front, whose text it does not speak of.
TEST_F(SavedNotice, ChangesHaveBeenSavedGoesWhenItsProblemIsNoLongerInFront) {
    const struct {
        const char* end;
        std::function<void()> make;
    } ends[] = {
        {"another problem opened", [this] { EXPECT_TRUE(shell::DOOPENFILE(*shell_, data_.problem(kExampleProblem), "E")); }},
        {"the problem closed", [this] { EXPECT_TRUE(shell::FILECLOSE(*shell_)); }},
        {"a new report text in front", [this] { ReportEditors::of(*shell_).RE_FILENEW(); }},
    };
    for (const auto& e : ends) {
        SCOPED_TRACE(e.end);
        openWindow("LAYING_HEN.VQD");
        ASSERT_NE(window(), nullptr);
        type(*window()->pane(), recordOf(*window()->pane(), "WHEAT"), "YMLLIMIT", "1");
        shell_->runCommand("KAYDET");
        ASSERT_EQ(status(), "Changes have been saved...");
        e.make();
        gridtest::settle();
        EXPECT_EQ(status(), "");
        ASSERT_TRUE(shell_->CLOSEWINDOWSEXIST());
        if (problemOpen()) {
            if (problemChanged()) ui_->answer(ui::Answer::No);
            EXPECT_TRUE(shell::FILECLOSE(*shell_));
        }
        EXPECT_TRUE(ui_->scriptDone());
    }
}

}  // namespace
}  // namespace tarvo::test
