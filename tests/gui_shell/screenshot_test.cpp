#include <gtest/gtest.h>

#include <QApplication>
#include <QPixmap>

#include "foundation/problem_model.h"
#include "foundation/tables.h"
#include "platform/clock/clock.h"
#include "platform/gui/qtext.h"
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
    // The formulation window with a small problem open, so that its items
    // show enabled.
    ProblemModel& m = model();
    m.GAYMNAMES.assign({"CORN", "SOYBEAN MEAL"});
    m.GABMNAMES.assign({"WEIGHT", "DM"});
    m.GAAMAT.assign({{"     1.0000", "     1.0000"}, {"    88.0000", "    89.0000"}});
    tableServers().GOPROBSERVER = std::make_unique<DBSERVERR>();
    for (int mode : {1, 2}) {
        SSHELLWINDOW w(nullptr, mode);
        w.resize(1000, 640);
        w.show();
        QApplication::processEvents();
        const QPixmap pm = w.grab();
        ASSERT_FALSE(pm.isNull());
        const QString file = gui::pathToQ(tarvo::test::picturePath("shell_mode" + std::to_string(mode)));
        EXPECT_TRUE(pm.save(file));
        w.hide();
    }
    tableServers().GOPROBSERVER.reset();
    resetProblemModel();
    resetShellState();
}

}  // namespace
}  // namespace tarvo
