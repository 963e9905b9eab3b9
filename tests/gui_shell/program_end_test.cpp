// The program ends only through its own Exit: a dialog closed while no other
// window is shown, or a quit request of the window system, leaves it
// running.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QTimer>

#include "shell/app.h"

namespace tarvo {
namespace {

TEST(ProgramEnd, ACloseRequestOnALoneDialogDoesNotEndTheProgram) {
    const bool quitOnLast = QApplication::quitOnLastWindowClosed();
    QApplication::setQuitOnLastWindowClosed(true);  // Qt's default
    for (QWidget* w : QApplication::topLevelWidgets()) w->hide();
    int result = -1;
    {
        QObject guardOwner;
        guardProgramEnd(guardOwner);
        QDialog dialog;
        QTimer::singleShot(0, &dialog, [&dialog] {
            dialog.show();
            // The title bar's close box, then a quit request of the session.
            QCloseEvent close;
            QApplication::sendEvent(&dialog, &close);
            dialog.hide();
            QCoreApplication::quit();
            // Only once everything above has been handled does the test end
            // the loop itself.
            QTimer::singleShot(0, [] { QTimer::singleShot(0, [] { QCoreApplication::exit(7); }); });
        });
        result = QApplication::exec();
    }
    QApplication::setQuitOnLastWindowClosed(quitOnLast);
    EXPECT_EQ(result, 7);
}

}  // namespace
}  // namespace tarvo
