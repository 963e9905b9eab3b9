#include <gtest/gtest.h>

#include <QApplication>
#include <QPixmap>

#include "foundation/problem_model.h"
#include "platform/clock/clock.h"
#include "shell/shell_state.h"
#include "shell/shell_window.h"
#include "support/scripted_ui.h"
#include "support/temp_folders.h"

namespace tarvo {
namespace {

// Pictures of both applications' main windows for a look by eye; the test
// only checks that they were made.
TEST(ShellPictures, BothApplicationsAreGrabbed) {
    test::TempFolders folders;
    test::ScopedScriptedUi ui;
    resetShellState();
    resetProblemModel();
    for (int mode : {1, 2}) {
        SSHELLWINDOW w(nullptr, mode);
        w.resize(1000, 640);
        w.show();
        QApplication::processEvents();
        const QPixmap pm = w.grab();
        ASSERT_FALSE(pm.isNull());
        const QString file = QString(TARVO_SOURCE_DIR) + "/build/shell_mode" + QString::number(mode) + ".png";
        EXPECT_TRUE(pm.save(file));
        w.hide();
    }
    resetShellState();
}

}  // namespace
}  // namespace tarvo
