// A key shown in a menu runs its command from wherever the focus rests in
// the main window, also after a command that showed real boxes and moved the
// focus: a solve chosen with the mouse, File > Close with its question.
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "dialogs/qt_ui_service.h"
#include "files_fixture.h"
#include "shell/report_commands.h"

namespace tarvo::test {
namespace {

// Closes every modal window that shows while it lives: a message box with
// its No (or only) button, anything else with Escape.
class BoxCloser {
public:
    BoxCloser() {
        timer_.setInterval(0);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            QWidget* w = QApplication::activeModalWidget();
            if (!w) return;
            ++closed_;
            if (auto* box = qobject_cast<QMessageBox*>(w)) {
                QAbstractButton* no = box->button(QMessageBox::No);
                (no ? no : box->buttons().value(0))->click();
                return;
            }
            QTest::keyClick(w, Qt::Key_Escape);
        });
        timer_.start();
    }
    int closed() const { return closed_; }

private:
    QTimer timer_;
    int closed_ = 0;
};

class KeysAfterBoxesTest : public FilesTest {
protected:
    void SetUp() override {
        FilesTest::SetUp();
        shell::registerReportCommands();
        for (const char* command : {"KAYDET", "FKAYDET", "FILEOPEN"})
            shell::registerShellCommand(command, [this, command](SSHELLWINDOW&) { ran_.push_back(command); });
        ASSERT_TRUE(shell::DOOPENFILE(shell(), data_.problem("BROILER_STARTER.VQD"), "E"));
        QApplication::setActiveWindow(&shell());
        QApplication::processEvents();
    }
    // A real key press where the focus rests (the window itself when no
    // widget has it), as the keyboard sends it.
    void press(Qt::Key key) {
        QWidget* target = QApplication::focusWidget();
        QTest::keyClick(target ? target : &shell(), key, Qt::ControlModifier);
    }

    std::vector<std::string> ran_;
};

TEST_F(KeysAfterBoxesTest, SaveKeysRunAfterASolveChosenWithTheMouse) {
    {
        gui::QtUiService real;
        ui::ScopedService installed(real);
        BoxCloser closer;
        QAction* solve = shell().action("VQ_COZUM");
        ASSERT_TRUE(solve && solve->isEnabled());
        solve->trigger();  // what choosing it in the Tools menu does
        QApplication::processEvents();
        EXPECT_GT(closer.closed(), 0);  // the solve showed real boxes
    }
    QApplication::processEvents();
    press(Qt::Key_K);
    press(Qt::Key_F);
    EXPECT_EQ(ran_, (std::vector<std::string>{"KAYDET", "FKAYDET"}));
}

TEST_F(KeysAfterBoxesTest, OpenKeyRunsFromTheCodesBoxAfterFileClose) {
    model().GLYMCHANGED = true;  // Close asks whether to save
    {
        gui::QtUiService real;
        ui::ScopedService installed(real);
        BoxCloser closer;
        shell().action("FILECLOSE")->trigger();
        EXPECT_EQ(closer.closed(), 1);
    }
    ASSERT_FALSE(problemOpen());
    QApplication::processEvents();
    QLineEdit* box = shell().OCB()->lineEdit();
    box->setFocus();
    box->setText("ABC");
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(ran_, std::vector<std::string>{"FILEOPEN"});
    EXPECT_FALSE(box->hasSelectedText());  // not taken as the box's select-all
}

}  // namespace
}  // namespace tarvo::test
