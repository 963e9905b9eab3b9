#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QMouseEvent>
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

void click(QWidget* viewport, QPoint at, QEvent::Type second = QEvent::MouseButtonRelease) {
    QMouseEvent press(QEvent::MouseButtonPress, at, viewport->mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &press);
    QMouseEvent release(second, at, viewport->mapToGlobal(at), Qt::LeftButton,
                        second == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                        Qt::NoModifier);
    QApplication::sendEvent(viewport, &release);
}

TEST(_LSTVIEW, ACheckBoxClickTogglesAndALabelClickDoesNot) {
    _LSTVIEW view;
    view.setColumnCount(2);
    view.resize(300, 200);
    QTreeWidgetItem* item = view.addCheckItem({"CP", "Crude protein"});
    view.show();
    const QRect cell = view.visualItemRect(item);
    const QPoint box(cell.left() + 10, cell.center().y());
    click(view.viewport(), box);
    EXPECT_EQ(item->checkState(0), Qt::Checked);
    click(view.viewport(), QPoint(view.columnWidth(0) + 20, cell.center().y()));
    EXPECT_EQ(item->checkState(0), Qt::Checked);
    click(view.viewport(), box);
    EXPECT_EQ(item->checkState(0), Qt::Unchecked);
}

TEST(QOCOMBOBOX, EscapeClosesTheOpenList) {
    QWidget window;
    auto* combo = new QOCOMBOBOX(&window);
    combo->addItems({"A", "B"});
    window.show();
    combo->showPopup();
    ASSERT_TRUE(combo->view()->isVisible());
    press(combo, Qt::Key_Escape);
    EXPECT_FALSE(combo->view()->isVisible());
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
