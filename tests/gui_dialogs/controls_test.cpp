#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QHeaderView>

#include "dialogs/controls.h"

namespace tarvo {
namespace {

class CancelOwner : public QDialog {
    Q_OBJECT
public:
    int cancels = 0;
public slots:
    void PBIPTAL() {
        ++cancels;
        done(0);
    }
};

void press(QWidget* w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QKeyEvent down(QEvent::KeyPress, key, mods);
    QApplication::sendEvent(w, &down);
    QKeyEvent up(QEvent::KeyRelease, key, mods);
    QApplication::sendEvent(w, &up);
}

TEST(QOSLE, EscapeRunsTheOwnersCancelOnce) {
    CancelOwner dlg;
    auto* box = new QWidget(&dlg);  // the edit may sit deeper than the dialog
    auto* edit = new QOSLE(box);
    press(edit, Qt::Key_Escape);
    EXPECT_EQ(dlg.cancels, 1);
}

TEST(QOSLE, OtherKeysReachTheEdit) {
    CancelOwner dlg;
    auto* edit = new QOSLE(&dlg);
    QKeyEvent a(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
    QApplication::sendEvent(edit, &a);
    EXPECT_EQ(edit->text(), "a");
    EXPECT_EQ(dlg.cancels, 0);
}

TEST(QOSLE, EscapeEndsAModalDialogThroughItsCancel) {
    CancelOwner dlg;
    auto* edit = new QOSLE(&dlg);
    dlg.setResult(7);
    QMetaObject::invokeMethod(
        &dlg, [edit] { press(edit, Qt::Key_Escape); }, Qt::QueuedConnection);
    EXPECT_EQ(dlg.exec(), 0);
    EXPECT_EQ(dlg.cancels, 1);
}

TEST(QOSLE, WithoutACancellingOwnerEscapeIsOrdinary) {
    QWidget plain;
    auto* edit = new QOSLE(&plain);
    edit->setText("x");
    press(edit, Qt::Key_Escape);
    EXPECT_EQ(edit->text(), "x");
}

TEST(QOLISTBOX, EscapeRunsTheOwnersCancel) {
    CancelOwner dlg;
    auto* list = new QOLISTBOX(&dlg);
    press(list, Qt::Key_Escape);
    EXPECT_EQ(dlg.cancels, 1);
}

TEST(AUTOSIZE, ColumnTakesTheWiderOfHeaderAndContents) {
    _LSTVIEW view;
    view.setColumnCount(2);
    view.setHeaderLabels({"A very long column header text", "B"});
    view.addCheckItem({"x", "a much much longer cell text than the header"});
    AUTOSIZE(&view);
    EXPECT_GE(view.columnWidth(0), view.header()->sectionSizeHint(0));
    EXPECT_GE(view.columnWidth(1),
              view.fontMetrics().horizontalAdvance("a much much longer cell text than the header"));
    EXPECT_GT(view.columnWidth(1), view.header()->sectionSizeHint(1));
}

}  // namespace
}  // namespace tarvo

#include "controls_test.moc"
