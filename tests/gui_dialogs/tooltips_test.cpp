#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QHelpEvent>
#include <QLineEdit>
#include <QSpinBox>
#include <QToolTip>

#include "platform/gui/tooltips.h"

namespace tarvo {
namespace {

TEST(ToolTips, OwnTextThenHelpLineWhenAskedFor) {
    QWidget window;
    QLineEdit own(&window), helpLine(&window), silent(&window);
    own.setToolTip("Kod");
    helpLine.setStatusTip("Yem ham maddesi ad\u0131");
    helpLine.setProperty("USEHLFORTOOLTIP", true);
    silent.setStatusTip("not shown");
    EXPECT_EQ(gui::toolTipFor(&own), "Kod");
    EXPECT_EQ(gui::toolTipFor(&helpLine), QString::fromUtf8("Yem ham maddesi adı"));
    EXPECT_EQ(gui::toolTipFor(&silent), "");
}

TEST(ToolTips, TheEditOfAComboBoxShowsTheComboBoxTip) {
    QWidget window;
    QComboBox combo(&window);
    combo.setEditable(true);
    combo.setToolTip("Grup se\u00e7");
    ASSERT_NE(combo.lineEdit(), nullptr);
    EXPECT_EQ(gui::toolTipFor(combo.lineEdit()), QString::fromUtf8("Grup seç"));
}

TEST(ToolTips, APartOfAnotherControlShowsNothing) {
    gui::installToolTipRule();
    QWidget window;
    QSpinBox spin(&window);
    spin.setToolTip("Miktar");
    window.resize(200, 100);
    window.show();
    QWidget* part = spin.findChild<QLineEdit*>();
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(gui::toolTipFor(part), "");
    QHelpEvent e(QEvent::ToolTip, QPoint(2, 2), part->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(part, &e);
    EXPECT_FALSE(QToolTip::isVisible() && QToolTip::text() == "Miktar");
}

TEST(CANVASAREA, IsTheClientAreaAtTheOrigin) {
    QWidget owner;
    QWidget control(&owner);
    control.setGeometry(37, 51, 120, 20);
    EXPECT_EQ(CANVASAREA(&control), QRect(0, 0, 120, 20));
}

}  // namespace
}  // namespace tarvo
