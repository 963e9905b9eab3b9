#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QStatusBar>
#include <gtest/gtest.h>

#include "foundation/users.h"
#include "support/config_home.h"
#include "support/misdecoded.h"

namespace {

// Every caption, label, message box and status line a GUI test brings up is
// looked at as the user would see it: a path glued into a 1254 text without
// its conversion shows as "gÃ¼l" and fails the running test.
class MisdecodedWatch final : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* w = qobject_cast<QWidget*>(watched);
        if (!w) return false;
        switch (event->type()) {
        case QEvent::WindowTitleChange:
            check(w->windowTitle(), "a window caption");
            break;
        case QEvent::Show:
            if (w->isWindow()) check(w->windowTitle(), "a window caption");
            if (auto* box = qobject_cast<QMessageBox*>(w)) {
                check(box->text(), "a message box");
                check(box->informativeText(), "a message box");
            } else if (auto* label = qobject_cast<QLabel*>(w)) {
                check(label->text(), "a label");
            }
            break;
        case QEvent::Paint:
            if (auto* bar = qobject_cast<QStatusBar*>(w)) check(bar->currentMessage(), "a status line");
            break;
        default:
            break;
        }
        return false;
    }

private:
    static void check(const QString& text, const char* where) {
        if (!text.isEmpty()) tarvo::test::expectNotMisdecodedUtf8(text.toStdString(), where);
    }
};

}  // namespace

int main(int argc, char** argv) {
    // Tests never need a display. The offscreen screen is the smallest the
    // program is made for, so that every window is tried where it is tightest.
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (platform.isEmpty() || platform == "offscreen")
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" TARVO_SOURCE_DIR "/tests/main/offscreen_screen.json");
    ::testing::InitGoogleTest(&argc, argv);
    // The login and user dialogs hash passwords; at the program's cost each
    // takes a good part of a second (see core_main.cpp).
    tarvo::passwordHashCost() = tarvo::lightestPasswordHashCost();
    const tarvo::test::PrivateConfigHome configHome;
    QApplication app(argc, argv);
    MisdecodedWatch watch;
    app.installEventFilter(&watch);
    return RUN_ALL_TESTS();
}
