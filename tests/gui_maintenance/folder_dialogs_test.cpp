/*
 * Drives the two folder-picking dialogs, QOFOLDERDIALOGWINDOW and QOFDLGFORRMDONUS, as real Qt
 * widgets under a scripted ui service. The first test compares their fixed texts, path-field
 * settings and look side by side from one table of expected values. The other two press Ok, Cancel
 * or the close box and read SFFTXTVAL, the path each dialog leaves behind. Each scene builds its
 * dialog on the stack and finds children by object name, and gtest makes a new fixture per test,
 * so every test gets its own temporary folders and scripted ui.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

#include "dialogs/path_field.h"
#include "platform/gui/qtext.h"
#include "platform/paths/paths.h"
#include "shell/folder_dialogs.h"
#include "support/scripted_ui.h"
#include "support/temp_folders.h"

using namespace tarvo;

namespace {

class FolderDialogsTest : public ::testing::Test {
protected:
    // Flushes pending show and activation events so that the focus and visibility checks that
    // follow see a settled window.
    static void show(QDialog& d) {
        d.show();
        d.activateWindow();
        QApplication::processEvents();
    }
    // EXPECT_NE records a failure naming the missing button but does not stop the test, and the
    // null pointer is returned as it is.
    static QPushButton* button(QDialog& d, const char* name) {
        auto* b = d.findChild<QPushButton*>(name);
        EXPECT_NE(b, nullptr) << name;
        return b;
    }

    test::TempFolders tmp_;
    test::ScopedScriptedUi ui_;
};

// Each difference between the twins is one column of the table: caption, field name, start path,
// browse title, appended file name, whether the label exists and whether Ok is the default. The
// backup dialog starts on the data root's RMD_Yed folder, and the import dialog starts on that
// folder joined with the file name it was given.
TEST_F(FolderDialogsTest, TheTwinsDifferInTextsAndDefaults) {
    QOFOLDERDIALOGWINDOW backup(nullptr, "");
    QOFDLGFORRMDONUS import(nullptr, "KRVREFMAT.DBF");
    const paths::Path folder = paths::join(paths::dataRoot(), "RMD_Yed");
    const struct {
        QDialog* dialog;
        const char* caption;
        const char* field;
        paths::Path path;
        const char* browseTitle;
        const char* sdbfName;
        bool label;
        bool okDefault;
    } cases[] = {
        {&backup, "Database (dBF) Backup Service", "SLEYEDDIZ", folder,
         "Select the Directory Where You Want to Back Up All TARVO Databases:", "", true, true},
        {&import, "Select Database Backup Directory", "SLE_ORMAT", folder / "KRVREFMAT.DBF",
         "Select Database Backed Up Directory", "KRVREFMAT.DBF", false, false},
    };
    // Everything outside the table is common to both dialogs: folder mode (NDIALOGTYPE 2), the
    // field tooltip, the filter list, the button tooltips and the window colour.
    for (const auto& c : cases) {
        EXPECT_EQ(c.dialog->windowTitle(), c.caption);
        auto* field = c.dialog->findChild<PBFILESLE*>(c.field);
        ASSERT_NE(field, nullptr) << c.field;
        EXPECT_EQ(field->TEXTVALUE(), c.path);
        EXPECT_EQ(field->NDIALOGTYPE, 2);
        EXPECT_EQ(field->SFDIALOGCAPTION, c.browseTitle);
        EXPECT_EQ(field->SDBFNAME, c.sdbfName);
        EXPECT_EQ(field->toolTip(), "Select directory");
        EXPECT_EQ(field->XFILTER, (std::vector<std::string>{"*.DBF", "*.*"}));
        EXPECT_EQ(button(*c.dialog, "PBTAMAM")->toolTip(), "Ok");
        EXPECT_EQ(button(*c.dialog, "PBIPTAL")->toolTip(), "Cancel");
        EXPECT_EQ(button(*c.dialog, "PBTAMAM")->isDefault(), c.okDefault);
        auto* label = c.dialog->findChild<QLabel*>("FIXEDTEXT1");
        EXPECT_EQ(label != nullptr, c.label);
        EXPECT_EQ(c.dialog->palette().color(QPalette::Window), QColor(202, 202, 255));
    }
    // Only the backup dialog's filter descriptions and label text are compared, because the import
    // dialog has no FIXEDTEXT1 label.
    EXPECT_EQ(backup.findChild<PBFILESLE*>()->XFILTERDESC,
              (std::vector<std::string>{"Veritaban\xFD Dosyalar\xFD", "T\xFCm Dosyalar"}));
    EXPECT_EQ(backup.findChild<QLabel*>("FIXEDTEXT1")->text(), "Select the directory to backup:");
}

// Both an empty and an all-blank text count as no path. Ok then leaves the dialog visible, moves
// focus back to the path field and stores nothing.
TEST_F(FolderDialogsTest, OkWithoutAPathKeepsTheDialogOpenOnThePath) {
    for (const char* blank : {"", "   "}) {
        QOFOLDERDIALOGWINDOW d(nullptr, "");
        show(d);
        auto* field = d.findChild<PBFILESLE*>();
        field->TEXTVALUE(paths::Path(blank));
        // Focus is put on Ok first, so the later focus check proves that the dialog itself moved
        // focus back to the field.
        button(d, "PBTAMAM")->setFocus();
        button(d, "PBTAMAM")->click();
        QApplication::processEvents();
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(QApplication::focusWidget(), field);
        EXPECT_EQ(d.SFFTXTVAL.native(), "");
    }
}

// Each scene sits in its own block with a fresh dialog, so every one starts unshown and with an
// empty SFFTXTVAL.
TEST_F(FolderDialogsTest, OkGivesThePathLessItsTrailingBlanksAndCancelGivesNothing) {
    {
        QOFDLGFORRMDONUS d(nullptr, "KRVREFMAT.DBF");
        show(d);
        // The next file request gets /media/Old as its answer. The press and release on the browse
        // button trigger that request, and scriptDone confirms the answer was used.
        ui_->file(paths::Path("/media/Old"));
        FILEPB* browse = d.findChild<FILEPB*>();
        const QPointF at(4, 4);
        QMouseEvent press(QEvent::MouseButtonPress, at, browse->mapToGlobal(at), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(browse, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, browse->mapToGlobal(at), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(browse, &release);
        EXPECT_TRUE(ui_->scriptDone());
        button(d, "PBTAMAM")->click();
        // Result 1 means accepted. The stored path is the browsed folder joined with the file name
        // the dialog was built with.
        EXPECT_EQ(d.result(), 1);
        EXPECT_EQ(d.SFFTXTVAL.native(), "/media/Old/KRVREFMAT.DBF");
    }
    {
        QOFOLDERDIALOGWINDOW d(nullptr, "");
        show(d);
        // Only trailing blanks are cut, so " /srv/Backup  " keeps its leading space and becomes "
        // /srv/Backup".
        d.findChild<PBFILESLE*>()->TEXTVALUE(paths::Path(" /srv/Backup  "));
        button(d, "PBTAMAM")->click();
        EXPECT_EQ(d.SFFTXTVAL.native(), " /srv/Backup");
    }
    {
        // Typed with Turkish letters (and one 1254 lacks): the path comes as
        // the file system names it.
        QOFOLDERDIALOGWINDOW d(nullptr, "");
        show(d);
        d.findChild<PBFILESLE*>()->setText(QString::fromUtf8("/media/Yedek \u00fcr\u00fcn/\u0434"));
        button(d, "PBTAMAM")->click();
        EXPECT_EQ(d.SFFTXTVAL.native(), "/media/Yedek \u00fcr\u00fcn/\u0434");
    }
    {
        QOFOLDERDIALOGWINDOW d(nullptr, "");
        show(d);
        d.findChild<PBFILESLE*>()->TEXTVALUE(paths::Path("/srv/typed"));
        // Cancel gives result 0 and throws away the typed path.
        button(d, "PBIPTAL")->click();
        EXPECT_EQ(d.result(), 0);
        EXPECT_EQ(d.SFFTXTVAL.native(), "");
    }
    {
        QOFOLDERDIALOGWINDOW d(nullptr, "");
        show(d);
        d.close();  // the close box
        // Closing through the window's close box stores nothing, just as Cancel does.
        EXPECT_EQ(d.SFFTXTVAL.native(), "");
    }
}

}  // namespace
