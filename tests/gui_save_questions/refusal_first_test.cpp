// A value refused as its window is left is said while that window is still
// up and before any question, once, on the program's real message boxes.
// The roads that close the windows first (File > Close, the main window's
// close box, opening another window, New) commit the cell still being
// typed in before they hide anything: a window without a save question
// stays for the refused value and the road stops there; a window with one
// asks it after the refusal, and Yes saves nothing and says so.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMessageBox>
#include <QTimer>

#include <functional>

#include "dialogs/qt_ui_service.h"
#include "entry/bbm_gir_win.h"
#include "entry/bym_gir_win.h"
#include "foundation/problem_files.h"
#include "panes/pane_host.h"
#include "refdata/rm_edit_window.h"
#include "support/shell_window_fixture.h"
#include "support/temp_folders.h"

namespace tarvo::test {
namespace {

// Every real box as it comes: its text and whether the watched window was
// shown then. A save question is answered as told, any other box with Ok;
// a modal window that is no message box (a road that went on) is closed and
// counted.
class BoxRecorder {
public:
    BoxRecorder(QWidget* watched, QMessageBox::StandardButton atQuestion) : watched_(watched) {
        timer_.setInterval(0);
        QObject::connect(&timer_, &QTimer::timeout, [this, atQuestion] {
            QWidget* w = QApplication::activeModalWidget();
            if (!w || !w->isVisible() || w == last_) return;
            last_ = w;
            auto* box = qobject_cast<QMessageBox*>(w);
            if (!box) {
                ++dialogs;
                w->close();
                return;
            }
            texts.append(box->text());
            watchedUp.append(watched_ && watched_->isVisible());
            QAbstractButton* answer = box->button(QMessageBox::Yes) ? box->button(atQuestion) : nullptr;
            if (!answer) answer = box->button(QMessageBox::Ok);
            if (answer) answer->click();
            else box->close();
        });
        timer_.start();
    }

    QStringList texts;
    QList<bool> watchedUp;
    int dialogs = 0;

private:
    QPointer<QWidget> watched_;
    QTimer timer_;
    QPointer<QWidget> last_;
};

struct ClosingRoad {
    const char* name;
    std::function<void(SSHELLWINDOW&)> run;
};
const ClosingRoad kClosingRoads[] = {
    {"File > Close", [](SSHELLWINDOW& s) { s.runCommand("FILECLOSE"); }},
    {"the main window's close box", [](SSHELLWINDOW& s) { s.close(); }},
    {"Feed Ingredients", [](SSHELLWINDOW& s) { s.runCommand("YM_GIRIS"); }},
    {"New", [](SSHELLWINDOW& s) { s.runCommand("YENIDOSYAGIR"); }},
};

class RefusalFirst : public ShellWindowTest<entry::BBM_GIR_WIN> {
protected:
    void installWindows() override {
        entry::installIngredientWindow();
        entry::installNutrientWindow();
        registerReferenceMatrixEditor();
    }
    const char* openCommand() const override { return "BM_GIRIS"; }
    const char* windowClass() const override { return "BBM_GIR_WIN"; }
    void TearDown() override {
        if (auto* rm = qobject_cast<RM_EDIT_WINDOW*>(shell_->GETDWINDOW("RM_EDIT_WINDOW"))) rm->RMCHANGE(false);
        ShellWindowTest::TearDown();
    }

    // Types into a cell and leaves the text in its editor, as a user does
    // who goes on with a command next.
    static void typeAndLeaveOpen(gui::Grid& g, int rec, int pos, const QString& text) {
        g.gotoRecord(rec);
        g.setCurrentColumn(pos);
        g.setFocus();
        gridtest::typeText(g, text);
        ASSERT_NE(gridtest::editor(g), nullptr);
    }

    gui::QtUiService boxes_;
};

// CALCIUM is the example's own, 3.25 to 4.20 %: a lower limit of 4.5 crosses
// the upper one and is refused.
TEST_F(RefusalFirst, ARefusedLimitIsSaidOverItsWindowAndStopsEveryRoadThatClosesIt) {
    entry::BBM_GIR_WIN& w = openWindow("LAYING_HEN.VQD");
    panes::SectionPane& pane = *w.hostPanes().front();
    const int calcium = recordOf(pane, "CALCIUM");
    ASSERT_NE(calcium, 0);
    const int lower = pane.BROWSER()->columnPos("BMLLIMIT");
    ASSERT_NE(lower, 0);
    const std::string before = pane.server()->get(calcium, lower);
    for (const ClosingRoad& road : kClosingRoads) {
        SCOPED_TRACE(road.name);
        typeAndLeaveOpen(*pane.BROWSER(), calcium, lower, "4.5");
        BoxRecorder boxes(&w, QMessageBox::Yes);
        {
            ui::ScopedService real(boxes_);
            road.run(*shell_);
            gridtest::settle();
        }
        const std::string shown = boxes.texts.join(" | ").toStdString();
        // The refusal alone, its window up; the road asked nothing after it.
        ASSERT_EQ(boxes.texts.size(), 1) << shown;
        EXPECT_TRUE(boxes.watchedUp[0]);
        EXPECT_NE(shown.find("lower limit"), std::string::npos) << shown;
        EXPECT_EQ(boxes.dialogs, 0);
        ASSERT_EQ(window(), &w);
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(shell_->mdiArea()->activeSubWindow(), &w);
        EXPECT_TRUE(shell_->isVisible());
        EXPECT_TRUE(problemOpen());
        EXPECT_EQ(pane.server()->get(calcium, lower), before);
        EXPECT_TRUE(ui_->messages().empty());
    }
}

// A window with a save question asks it after the refusal: Yes saves
// nothing, says so, and the window and the program stay.
TEST_F(RefusalFirst, AWindowThatAsksToSaveAsksAfterTheRefusalAndItsYesSaysNothingWasSaved) {
    ASSERT_TRUE(shell::DOOPENFILE(*shell_, data_.problem("LAYING_HEN.VQD"), "E"));
    shell_->runCommand("RM_YAZIM");
    gridtest::settle();
    auto* matrix = qobject_cast<RM_EDIT_WINDOW*>(shell_->GETDWINDOW("RM_EDIT_WINDOW"));
    ASSERT_NE(matrix, nullptr);
    ProgramGrid& grid = *matrix->browser();
    typeAndLeaveOpen(grid, 1, 8, "5");
    gridtest::key(gridtest::editor(grid), Qt::Key_Return, "\r");
    gridtest::settle();
    ASSERT_TRUE(matrix->RMCHANGE());
    const std::string table = readFile(data_.sysData() / "KRVREFMAT.DBF");
    for (const ClosingRoad& road : {kClosingRoads[0], kClosingRoads[1]}) {
        SCOPED_TRACE(road.name);
        typeAndLeaveOpen(grid, 2, 8, "abc");
        BoxRecorder boxes(matrix, QMessageBox::Yes);
        {
            ui::ScopedService real(boxes_);
            road.run(*shell_);
            gridtest::settle();
        }
        const std::string shown = boxes.texts.join(" | ").toStdString();
        ASSERT_EQ(boxes.texts.size(), 3) << shown;
        EXPECT_TRUE(boxes.texts[0].contains("Incompatible")) << shown;
        EXPECT_TRUE(boxes.watchedUp[0]);
        EXPECT_TRUE(boxes.texts[1].contains("Do you want to save it?")) << shown;
        EXPECT_TRUE(boxes.texts[2].startsWith("Nothing has been saved")) << shown;
        EXPECT_EQ(boxes.dialogs, 0);
        EXPECT_EQ(shell_->GETDWINDOW("RM_EDIT_WINDOW"), matrix);
        EXPECT_TRUE(matrix->isVisible());
        EXPECT_TRUE(matrix->RMCHANGE());
        EXPECT_TRUE(shell_->isVisible());
        EXPECT_EQ(readFile(data_.sysData() / "KRVREFMAT.DBF"), table);
        EXPECT_TRUE(ui_->messages().empty());
    }
}

}  // namespace
}  // namespace tarvo::test
