#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

#include "dialogs/enter_moves_on.h"

namespace tarvo {
namespace {

void press(QWidget* w, int key) {
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(w, &down);
}

TEST(EnterMovesOn, EnterInAFieldPassesTheFocusAndPressesNoButton) {
    QDialog dlg;
    auto* layout = new QVBoxLayout(&dlg);
    auto* first = new QLineEdit(&dlg);
    auto* second = new QLineEdit(&dlg);
    layout->addWidget(first);
    layout->addWidget(second);
    EnterMovesOn::install(&dlg, {first, second});
    dlg.show();
    QApplication::setActiveWindow(&dlg);
    first->setFocus();
    press(first, Qt::Key_Return);
    EXPECT_TRUE(second->hasFocus());
    EXPECT_TRUE(dlg.isVisible());
    press(second, Qt::Key_Up);  // arrows were not asked for
    EXPECT_TRUE(second->hasFocus());
}

TEST(EnterMovesOn, EnterInAGridMovesToTheNextCell) {
    QStandardItemModel model(2, 3);
    QTableView view;
    view.setModel(&model);
    EnterMovesOn::install(&view, {&view});
    view.setCurrentIndex(model.index(0, 2));
    press(&view, Qt::Key_Enter);
    EXPECT_EQ(view.currentIndex(), model.index(1, 0));
}

TEST(EnterMovesOn, ArrowsMoveOnlyWhenAskedFor) {
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QKeyEvent up(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
    QKeyEvent shiftEnter(QEvent::KeyPress, Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(EnterMovesOn::moveFor(&down, EnterMovesOn::Keys::Enter), 0);
    EXPECT_EQ(EnterMovesOn::moveFor(&down, EnterMovesOn::Keys::EnterAndArrows), 1);
    EXPECT_EQ(EnterMovesOn::moveFor(&up, EnterMovesOn::Keys::EnterAndArrows), -1);
    EXPECT_EQ(EnterMovesOn::moveFor(&shiftEnter, EnterMovesOn::Keys::EnterAndArrows), 0);
}

}  // namespace
}  // namespace tarvo
