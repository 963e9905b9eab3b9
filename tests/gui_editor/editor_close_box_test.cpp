// The close box of a window inside the main window, clicked again after
// Escape at the save question it asked: the click asks again at once. A box
// takes the pointer off the window under it (the window system tells that
// window it was left) and gives it back without a move; the first click
// then did nothing.
#include <QMessageBox>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionTitleBar>

#include "dialogs/qt_ui_service.h"
#include "editor_fixture.h"
#include "foundation/messages.h"
#include "gui_dialogs/modal.h"
#include "gui_grid/grid_helpers.h"
#include "shell/shell_child.h"

namespace tarvo::test {
namespace {

// A data window whose close asks to save, as the maintenance editors' do.
class AskingWindow : public DataWindow {
public:
    explicit AskingWindow(SSHELLWINDOW* owner) : DataWindow(owner, "ASKING_WINDOW") {}

protected:
    bool canClose(bool) override {
        return askToSave(static_cast<QWidget*>(this), "Warning...", "Changed!\n\nDo you want to save?") ==
               SaveAnswer::Discard;
    }
};

QPoint closeButtonOf(QMdiSubWindow* w) {
    QStyleOptionTitleBar opt;
    opt.initFrom(w);
    opt.subControls = QStyle::SC_All;
    opt.titleBarFlags = w->windowFlags();
    opt.titleBarState = int(w->windowState());
    opt.text = w->windowTitle();
    opt.rect = QRect(0, 0, w->width(), w->style()->pixelMetric(QStyle::PM_TitleBarHeight, &opt, w));
    return w->style()->subControlRect(QStyle::CC_TitleBar, &opt, QStyle::SC_TitleBarCloseButton, w).center();
}

void mouse(QWidget* w, QEvent::Type type, QPoint at) {
    QMouseEvent e(type, QPointF(at), QPointF(w->mapToGlobal(at)),
                  type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                  type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

void click(QWidget* w, QPoint at) {
    mouse(w, QEvent::MouseButtonPress, at);
    mouse(w, QEvent::MouseButtonRelease, at);
    gridtest::settle();
}

// Leaves the next message box by `key`; while it is up the window under
// the pointer is told it was left, as the window system tells it.
void leaveBoxOver(QWidget* under, int key, QStringList* asked) {
    onModal([under, key, asked](QWidget* w) {
        QEvent left(QEvent::Leave);
        QApplication::sendEvent(under, &left);
        if (auto* box = qobject_cast<QMessageBox*>(w)) asked->append(box->text());
        QWidget* focused = QApplication::focusWidget();
        pressKey(focused && w->isAncestorOf(focused) ? focused : w, key);
    });
}

TEST_F(EditorTest, TheCloseBoxAsksAtTheFirstClickAfterEscapeAtItsQuestion) {
    const struct {
        const char* window;
        std::function<QMdiSubWindow*()> open;
        QString question;
    } windows[] = {
        {"report editor",
         [this]() -> QMdiSubWindow* {
             shell_->route("RE_FILENEW");
             last()->ODCRICHEDIT()->setPlainText("typed");
             return last();
         },
         " The text in the Untitled1 file has changed.\n\nDo you want to save?"},
        {"data window",
         [this]() -> QMdiSubWindow* {
             auto* w = new AskingWindow(shell_.get());
             shell_->mdiArea()->addSubWindow(w);
             shell_->ADDCHILD(w);
             return w;
         },
         "Changed!\n\nDo you want to save?"},
    };
    gui::QtUiService boxes;
    ui::ScopedService real(boxes);
    for (const auto& row : windows) {
        SCOPED_TRACE(row.window);
        QPointer<QMdiSubWindow> w = row.open();
        w->showNormal();
        gridtest::settle();
        const QPoint closeBox = closeButtonOf(w);
        QStringList asked;
        leaveBoxOver(w, Qt::Key_Escape, &asked);
        mouse(w, QEvent::MouseMove, closeBox);
        click(w, closeBox);
        ASSERT_EQ(asked, QStringList{row.question});
        ASSERT_TRUE(w);
        // The pointer has not moved: the next click asks again.
        leaveBoxOver(w, Qt::Key_Escape, &asked);
        click(w, closeBox);
        EXPECT_EQ(asked.size(), 2);
        ASSERT_TRUE(w);
        // And No closes it at the first click too.
        leaveBoxOver(w, Qt::Key_N, &asked);
        click(w, closeBox);
        EXPECT_EQ(asked.size(), 3);
        EXPECT_FALSE(w);
    }
}

}  // namespace
}  // namespace tarvo::test
