// "Do you want to save?" as the problem closes, on real message boxes: the
// user's edit is never thrown away by Escape or the box's close box. The
// problem stays open with its edit and can
// be saved; Return at the question still saves and closes.
#include <QMessageBox>

#include "dialogs/qt_ui_service.h"
#include "entry/bym_gir_win.h"
#include "foundation/problem_files.h"
#include "gui_dialogs/modal.h"
#include "support/shell_window_fixture.h"

namespace tarvo::test {
namespace {

constexpr const char* kHen = "LAYING_HEN.VQD";

class SaveQuestion : public ShellWindowTest<entry::BYM_GIR_WIN> {
protected:
    void installWindows() override { entry::installIngredientWindow(); }
    const char* openCommand() const override { return "YM_GIRIS"; }
    const char* windowClass() const override { return "BYM_GIR_WIN"; }

    // WHEAT's upper limit as the ingredient window shows it.
    std::string wheatUpperLimit() {
        panes::SectionPane& p = *window()->pane();
        return trimBlanks(p.server()->get(recordOf(p, "WHEAT"), "YMULIMIT"));
    }
    // WHEAT's upper limit as the file holds it: the problem opened afresh.
    std::string wheatUpperLimitInTheFile() {
        if (problemOpen()) EXPECT_TRUE(shell::FILECLOSE(*shell_));
        openWindow(kHen);
        const std::string limit = wheatUpperLimit();
        EXPECT_TRUE(shell::FILECLOSE(*shell_));
        return limit;
    }
    void typeWheatUpperLimit(const char* text) {
        panes::SectionPane& p = *window()->pane();
        type(p, recordOf(p, "WHEAT"), "YMULIMIT", text);
    }

    gui::QtUiService boxes_;
};

TEST_F(SaveQuestion, EscapeAndTheCloseBoxKeepTheProblemOpenWithItsEdit) {
    const std::string closeText = "The data in the file LAYING_HEN.VQD has changed!\n\nDo you want to save?";
    const std::string exitText = "LAYING_HEN.VQD file's data changed!\n\nDo you want to save?";
    const std::string quitText = "Are you sure you want to quit the formulation app?";
    const struct {
        const char* road;
        std::function<void(SSHELLWINDOW&)> run;
        std::vector<BoxWay> before;  // the boxes before the save question
        QStringList asked;
        bool windowStays;  // the program stays, and so does the window worked in
    } roads[] = {
        {"File > Close", [](SSHELLWINDOW& s) { s.runCommand("FILECLOSE"); }, {}, {gui::toQ(closeText)}, false},
        // The main window's close box, as File > Exit takes it.
        {"Exit", [](SSHELLWINDOW& s) { s.close(); }, {BoxWay::Return}, {gui::toQ(quitText), gui::toQ(exitText)},
         true},
    };
    for (const auto& road : roads) {
        for (BoxWay way : {BoxWay::Escape, BoxWay::CloseBox}) {
            SCOPED_TRACE(std::string(road.road) + (way == BoxWay::Escape ? " / Escape" : " / close box"));
            openWindow(kHen);
            ASSERT_EQ(wheatUpperLimit(), "25.000");
            typeWheatUpperLimit("30");
            ASSERT_EQ(wheatUpperLimit(), "30.000");
            {
                ui::ScopedService real(boxes_);
                std::vector<BoxWay> ways = road.before;
                ways.push_back(way);
                QStringList asked;
                leaveBoxes(ways, &asked);
                road.run(*shell_);
                gridtest::settle();
                EXPECT_EQ(asked, road.asked);
            }
            // Still open with the edit, and saveable.
            ASSERT_TRUE(problemOpen());
            EXPECT_TRUE(shell_->isVisible());
            EXPECT_TRUE(problemChanged());
            if (!road.windowStays) {
                // File > Close closed the windows before it asked: the
                // caption names the open file again, and its window opens
                // as ever, with the edit.
                EXPECT_EQ(window(), nullptr);
                EXPECT_TRUE(shell_->windowTitle().contains("LAYING_HEN.VQD")) << shell_->windowTitle().toStdString();
                shell_->runCommand(openCommand());
                gridtest::settle();
            }
            ASSERT_NE(window(), nullptr);
            EXPECT_EQ(wheatUpperLimit(), "30.000");
            ui_->answer(ui::Answer::No);  // now dropped, to read the file
            EXPECT_EQ(wheatUpperLimitInTheFile(), "25.000");
            ASSERT_FALSE(problemOpen());
        }
    }
}

TEST_F(SaveQuestion, AKeptProblemIsSavedByItsCommandAndReturnAtTheQuestionSaves) {
    openWindow(kHen);
    typeWheatUpperLimit("30");
    {
        ui::ScopedService real(boxes_);
        leaveBoxes({BoxWay::Escape});
        shell_->runCommand("FILECLOSE");
        gridtest::settle();
    }
    ASSERT_TRUE(problemOpen());
    shell_->runCommand("KAYDET");
    EXPECT_FALSE(problemChanged());
    EXPECT_EQ(wheatUpperLimitInTheFile(), "30.000");

    openWindow(kHen);
    typeWheatUpperLimit("35");
    {
        ui::ScopedService real(boxes_);
        QStringList asked;
        leaveBoxes({BoxWay::Return}, &asked);
        shell_->runCommand("FILECLOSE");
        gridtest::settle();
        EXPECT_EQ(asked.size(), 1);
    }
    EXPECT_FALSE(problemOpen());
    EXPECT_EQ(wheatUpperLimitInTheFile(), "35.000");
}

}  // namespace
}  // namespace tarvo::test
