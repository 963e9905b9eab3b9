/*
 * Checks how the shell refits its MDI children after the main window is resized, and how the main
 * window looks with a problem open. A lone child added through ADDCHILD is fitted to the viewport
 * only once queued events have run. A second child stops the refit. The second test opens a
 * problem, can save a picture of the window, and checks that the save and close actions are
 * enabled.
 */
#include <QMdiArea>

#include "files_fixture.h"
#include "shell/shell_child.h"

namespace tarvo::test {
namespace {

using WindowFitTest = FilesTest;

// A DataWindow with an empty QWidget as its content, so the test can add sub-windows that have no
// data behind them.
class PlainWindow : public DataWindow {
public:
    PlainWindow(SSHELLWINDOW* owner, const QString& name) : DataWindow(owner, name) { setWidget(new QWidget); }
};

TEST_F(WindowFitTest, ASingleChildIsRefittedAfterTheResizeAndTwoAreLeftAlone) {
    auto* one = new PlainWindow(&shell(), "ONE");
    shell().mdiArea()->addSubWindow(one);
    shell().ADDCHILD(one);
    one->setGeometry(10, 10, 120, 80);
    one->show();
    shell().resize(900, 600);
    // The refit waits for the queued call.
    EXPECT_EQ(one->geometry(), QRect(10, 10, 120, 80));
    QApplication::processEvents();
    EXPECT_EQ(one->geometry(), QRect(QPoint(0, 0), shell().mdiArea()->viewport()->size()));

    auto* two = new PlainWindow(&shell(), "TWO");
    shell().mdiArea()->addSubWindow(two);
    shell().ADDCHILD(two);
    two->show();
    one->setGeometry(10, 10, 120, 80);
    shell().resize(800, 500);
    QApplication::processEvents();
    // With two children registered, the resize leaves the first one at the geometry it was given
    // just before.
    EXPECT_EQ(one->geometry(), QRect(10, 10, 120, 80));
    // Pumping the events after the close lets any queued refit or close run while the shell is
    // still alive.
    shell().CLOSEWINDOWSEXIST();
    QApplication::processEvents();
}

TEST_F(WindowFitTest, TheMainWindowWithAProblemOpen) {
    ui_->file(data_.problem("BROILER_STARTER.VQD"));
    shell().runCommand("FILEOPEN");
    shell().resize(914, 533);
    QApplication::processEvents();
    // A picture is written only when TARVO_PICTURES names a folder; otherwise only the two actions
    // are checked.
    const QString out = qEnvironmentVariable("TARVO_PICTURES");
    if (!out.isEmpty()) shell().grab().save(out + "/main_window_open.png");
    EXPECT_TRUE(shell().action("KAYDET")->isEnabled());
    EXPECT_TRUE(shell().action("FILECLOSE")->isEnabled());
}

}  // namespace
}  // namespace tarvo::test
