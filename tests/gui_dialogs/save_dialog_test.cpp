// The save dialog of the ui service: the callers ask about an existing file
// themselves, so the dialog asks nothing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QStringList>
#include <QTimer>

#include "dialogs/qt_ui_service.h"
#include "platform/gui/qtext.h"
#include "support/temp_folders.h"

namespace tarvo {
namespace {

TEST(SaveDialog, AnExistingNameIsTakenWithoutTheDialogsOwnQuestion) {
    test::TempFolders tmp;
    const paths::Path existing = tmp.path("YEM.VQD");
    ASSERT_TRUE(test::writeFile(existing, "a problem"));
    gui::QtUiService service;
    QStringList boxes;
    int dialogs = 0;
    QTimer actor;
    actor.setInterval(0);
    QObject::connect(&actor, &QTimer::timeout, [&] {
        QWidget* w = QApplication::activeModalWidget();
        if (auto* box = qobject_cast<QMessageBox*>(w)) {
            boxes << box->text();
            box->done(QMessageBox::Yes);
        } else if (auto* dialog = qobject_cast<QFileDialog*>(w); dialog && dialogs++ == 0) {
            dialog->selectFile(gui::pathToQ(existing));
            static_cast<QDialog*>(dialog)->accept();  // the dialog's own Save, by its base
        }
    });
    actor.start();
    const auto chosen = service.saveFile(nullptr, "Save As", tmp.path("other.VQD"),
                                         {{"TARVO_Lun Data File (*.VQD)", "*.VQD"}, {"TARVO_Dux Data File (*.NQF)", "*.NQF"}});
    actor.stop();
    EXPECT_EQ(dialogs, 1);
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(chosen->path, existing);
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join('|').toStdString();
    EXPECT_EQ(test::readFile(existing), "a problem");
}

}  // namespace
}  // namespace tarvo
