// The matrix window in the main window on a shipped example problem: opened
// from the menu and the navigation bar, its window-menu items routed by the
// main window, and an edit left in the cell editor saved with the problem.
#include <QLineEdit>
#include <QMdiArea>

#include "entry/bamat_gir_win.h"
#include "gui_files/files_fixture.h"
#include "gui_grid/grid_helpers.h"
#include "panes/context_menus.h"
#include "shell/nav_dialog.h"
#include "shell/outlook_bar.h"

namespace tarvo::matrixtest {
namespace {

class MatrixShellTest : public test::FilesTest {
protected:
    void SetUp() override {
        FilesTest::SetUp();
        entry::installMatrixWindow();
        path_ = data_.problem("BROILER_STARTER.VQD");
        ui_->file(path_);
        shell().runCommand("FILEOPEN");
        ASSERT_TRUE(tableServers().GOPROBSERVER != nullptr);
        gridtest::settle();
    }
    entry::BAMAT_GIR_WIN* window() {
        return dynamic_cast<entry::BAMAT_GIR_WIN*>(shell().GETDWINDOW("BAMAT_GIR_WIN"));
    }
    paths::Path path_;
};

TEST_F(MatrixShellTest, OpensFromTheBarAndTheMenu) {
    OUTLOOKBAR* bar = shell().GETOBDLG()->ODCOOBAR();
    OUTLOOKBARITEM* item = bar->GETHEADERFROMSYMBOL("AKTIF_PROBLEM_GIRISLERI")->GETITEMFROMSYMBOL("AMAT_GIRIS");
    ASSERT_TRUE(item->ISENABLED());
    ASSERT_TRUE(shell().action("AMAT_GIRIS")->isEnabled());

    const QPoint at = bar->itemRect(item).center();
    gridtest::click(bar, at);
    gridtest::settle();
    ASSERT_NE(window(), nullptr);
    EXPECT_EQ(shell().mdiArea()->activeSubWindow(), window());
    EXPECT_EQ(window()->pane()->rowCount(), static_cast<int>(model().GABMNAMES.size()));
    shell().CLOSECHILDREN();
    gridtest::settle();
    EXPECT_EQ(window(), nullptr);

    shell().action("AMAT_GIRIS")->trigger();
    gridtest::settle();
    ASSERT_NE(window(), nullptr);
    // The window menu's items run on the window through the main window.
    ProgramGrid* grid = window()->pane()->BROWSER();
    grid->gotoRecord(3);
    window()->windowMenu()->action(29121)->trigger();
    EXPECT_EQ(grid->currentRecNo(), 1);
    window()->windowMenu()->action(29124)->trigger();
    EXPECT_EQ(grid->currentRecNo(), window()->pane()->rowCount());
}

TEST_F(MatrixShellTest, ASaveWhileOpenWritesThePendingEditAndItSurvivesReopening) {
    shell().action("AMAT_GIRIS")->trigger();
    gridtest::settle();
    ASSERT_NE(window(), nullptr);
    const auto& names = model().GABMNAMES.get();
    const int cp = static_cast<int>(std::find(names.begin(), names.end(), "CP") - names.begin()) + 1;
    ASSERT_LE(cp, static_cast<int>(names.size()));
    ProgramGrid* grid = window()->pane()->BROWSER();
    grid->gotoRecord(cp);
    grid->setCurrentColumn(4);  // the second ingredient
    grid->setFocus();
    gridtest::typeText(*grid, "-7,25");
    ASSERT_TRUE(grid->isEditing());

    shell().runCommand("KAYDET");
    EXPECT_EQ(status(), "Changes have been saved...");
    EXPECT_EQ(model().GAAMAT.get()[static_cast<std::size_t>(cp - 1)][1], "    -7.2500");
    shell().CLOSECHILDREN();
    gridtest::settle();
    shell().runCommand("FILECLOSE");
    ASSERT_FALSE(model().GAAMAT.present());

    // Matrix values from the file, not from the reference matrix.
    model().GLRMSOURCE = false;
    ui_->file(path_);
    shell().runCommand("FILEOPEN");
    EXPECT_EQ(model().GAAMAT.get()[static_cast<std::size_t>(cp - 1)][1], "    -7.2500");
}

}  // namespace
}  // namespace tarvo::matrixtest
