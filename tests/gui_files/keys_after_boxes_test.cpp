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

// Answers every message box that shows while it lives with its No (or
// only) button.
class BoxCloser {
public:
    BoxCloser() {
        timer_.setInterval(0);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) return;
            ++closed_;
            QAbstractButton* no = box->button(QMessageBox::No);
            (no ? no : box->buttons().value(0))->click();
        });
        timer_.start();
    }
    int closed() const { return closed_; }

private:
    QTimer timer_;
    int closed_ = 0;
};

// Counts the windows other than the main window that were shown and
// hidden again while it lives.
class WindowWatch : public QObject {
public:
    explicit WindowWatch(QWidget* main) : main_(main) { qApp->installEventFilter(this); }
    ~WindowWatch() override { qApp->removeEventFilter(this); }
    int hidden() const { return hidden_; }

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        auto* w = qobject_cast<QWidget*>(o);
        if (e->type() == QEvent::Hide && w && w->isWindow() && w != main_ && w->windowType() != Qt::ToolTip)
            ++hidden_;
        return false;
    }

private:
    QWidget* main_;
    int hidden_ = 0;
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
        WindowWatch watch(&shell());
        QAction* solve = shell().action("VQ_COZUM");
        ASSERT_TRUE(solve && solve->isEnabled());
        solve->trigger();  // what choosing it in the Tools menu does
        QApplication::processEvents();
        EXPECT_GT(watch.hidden(), 0);  // the solve showed its real progress box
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
