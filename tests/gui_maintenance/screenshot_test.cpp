/*
 * Renders the settings, folder, import and about dialogs, and the shell window holding a maximized
 * editor child, and saves each one as a picture under the test picture path. Settings values and a
 * fake clock are set before any dialog is built, because the dialogs read them when they are
 * built. Both are reset at the end so that later tests start from defaults.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QMdiArea>
#include <QPixmap>

#include "foundation/settings_store.h"
#include "platform/clock/clock.h"
#include "platform/gui/qtext.h"
#include "shell/editor_menu.h"
#include "shell/folder_dialogs.h"
#include "shell/help_about.h"
#include "shell/settings_dialog.h"
#include "shell/shell_state.h"
#include "shell/shell_window.h"
#include "support/scripted_ui.h"
#include "support/temp_folders.h"

namespace tarvo {
namespace {

// Shows the widget and runs pending events so it is laid out and painted before the grab. Returns
// false when the grab gives an empty pixmap or the file cannot be written.
bool save(QWidget& w, const char* name) {
    w.show();
    QApplication::processEvents();
    const QPixmap pm = w.grab();
    w.hide();
    return !pm.isNull() && pm.save(tarvo::gui::pathToQ(tarvo::test::picturePath(name)));
}

// A data window whose menus and toolbar both come from the STANDARDSHELLMENU it builds. An empty
// widget serves as its content, which gives the shell a menu-bearing child to display.
class EditorPicture : public DataWindow, public MenuProvider {
public:
    explicit EditorPicture(SSHELLWINDOW* owner) : DataWindow(owner, "RM_EDIT_WINDOW"), menu_(new STANDARDSHELLMENU(this)) {
        setWidget(new QWidget);
        setWindowTitle("Edit Referans Matrix");
    }
    std::vector<QMenu*> childMenus() override { return menu_->menus(); }
    QToolBar* childToolBar() override { return menu_->toolBar(); }
    STANDARDSHELLMENU* menu_;
};

// Pictures of the maintenance dialogs for a look by eye; the test only
// checks that they were made.
TEST(MaintenancePictures, DialogsAreGrabbed) {
    test::TempFolders folders;
    test::ScopedScriptedUi ui;
    clock::FakeClock clock;
    clock::install(&clock);
    resetSettingValues();
    SettingValues& v = settingValues();
    v.GLRMSOURCE = true;
    v.GLVIEWPAD = true;
    v.GLRPTSELYM = v.GLRPTBM = true;
    v.GCCURRENCY = "TL";
    v.GCWEIGHTUNIT = "Kg";
    v.GCMIXCAPA = "1000.00";
    {
        AYARLAR_DLG_WIND d;
        EXPECT_TRUE(save(d, "settings_dialog"));
    }
    {
        QOFOLDERDIALOGWINDOW d(nullptr, "");
        EXPECT_TRUE(save(d, "backup_dialog"));
    }
    {
        QOFDLGFORRMDONUS d(nullptr, "KRVREFMAT.DBF");
        EXPECT_TRUE(save(d, "import_dialog"));
    }
    {
        HELPABOUT d;
        EXPECT_TRUE(save(d, "maintenance_about"));
    }
    {
        // Shell state is reset before and after this block, so the window starts clean and leaves
        // nothing behind for later tests.
        resetShellState();
        SSHELLWINDOW w(nullptr, 2);
        w.resize(1000, 600);
        auto* e = new EditorPicture(&w);
        w.mdiArea()->addSubWindow(e);
        w.ADDCHILD(e);
        e->showMaximized();
        w.mdiArea()->setActiveSubWindow(e);
        EXPECT_TRUE(save(w, "editor_menu"));
        resetShellState();
    }
    resetSettingValues();
    clock::install(nullptr);
}

}  // namespace
}  // namespace tarvo
