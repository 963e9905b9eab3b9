#include <gtest/gtest.h>

#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableWidget>

#include "dialogs/about_box.h"
#include "dialogs/choice_lists.h"
#include "modal.h"

namespace tarvo {
namespace {

const std::vector<std::string> kNames = {"CP", "ME", "CA", "P", "NA"};

void clickRow(QTableWidget* grid, int row, int column = 2) {
    const QPoint at = grid->visualItemRect(grid->item(row, column)).center();
    QMouseEvent press(QEvent::MouseButtonPress, at, grid->viewport()->mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(grid->viewport(), &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, grid->viewport()->mapToGlobal(at),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(grid->viewport(), &release);
}

TEST(BCHOICE, ShowsNumberedNamesAndTheCallersCaption) {
    BCHOICE dlg(nullptr, "Numerator Selection", kNames);
    EXPECT_EQ(dlg.windowTitle(), "Numerator Selection");
    ASSERT_EQ(dlg.BROWSER->rowCount(), 5);
    EXPECT_EQ(dlg.BROWSER->horizontalHeaderItem(0)->text(), "Sel");
    EXPECT_EQ(dlg.BROWSER->horizontalHeaderItem(1)->text(), "No:");
    EXPECT_EQ(dlg.BROWSER->horizontalHeaderItem(2)->text(), "Name");
    EXPECT_EQ(dlg.BROWSER->item(2, 1)->text(), "  3");
    EXPECT_EQ(dlg.BROWSER->item(2, 2)->text(), "CA");
    EXPECT_EQ(dlg.FT_ACIKLAMA->text(), "Selection by single click or spacebar");
}

TEST(BCHOICE, KeepsAtMostOneRowCheckedAndOkGivesIt) {
    BCHOICE dlg(nullptr, "Numerator", kNames);
    test::onModal([&](QWidget*) {
        clickRow(dlg.BROWSER, 2);
        clickRow(dlg.BROWSER, 4);
        dlg.OPBTAMAM->click();
    });
    EXPECT_EQ(dlg.exec(), 1);
    EXPECT_FALSE(dlg.isChecked(2));
    EXPECT_TRUE(dlg.isChecked(4));
    EXPECT_EQ(dlg.NSELECTED, 5u);
}

TEST(BCHOICE, SpaceTogglesTheCurrentRow) {
    BCHOICE dlg(nullptr, "Numerator", kNames);
    dlg.show();
    dlg.BROWSER->setCurrentCell(1, 0);
    test::pressKey(dlg.BROWSER, Qt::Key_Space);
    EXPECT_EQ(dlg.GETSELECTED(), 2u);
    test::pressKey(dlg.BROWSER, Qt::Key_Space);
    EXPECT_EQ(dlg.GETSELECTED(), 0u);
}

TEST(BCHOICE, NothingCheckedCancelAndCloseBoxGiveZero) {
    for (int way = 0; way < 3; ++way) {
        BCHOICE dlg(nullptr, "Numerator", kNames);
        test::onModal([&](QWidget*) {
            if (way == 0) dlg.OPBTAMAM->click();
            if (way == 1) {
                clickRow(dlg.BROWSER, 1);
                dlg.OPBIPTAL->click();
            }
            if (way == 2) {
                clickRow(dlg.BROWSER, 1);
                dlg.close();
            }
        });
        dlg.exec();
        EXPECT_EQ(dlg.NSELECTED, 0u) << way;
    }
}

TEST(BMARKTOPBOT, ChecksInListOrder) {
    BMARKTOPBOT dlg(nullptr, "Select Affiliated Nut.", kNames);
    EXPECT_EQ(dlg.FT_ACIKLAMA->text(), "Selection by single click or keystroke");
    EXPECT_EQ(dlg.BROWSER->horizontalHeaderItem(1)->text(), "No");
    test::onModal([&](QWidget*) {
        clickRow(dlg.BROWSER, 3);
        clickRow(dlg.BROWSER, 1);
        dlg.OPBTAMAM->click();
    });
    EXPECT_EQ(dlg.exec(), 1);
    EXPECT_EQ(dlg.ANSELECTED, (std::vector<unsigned>{2, 4}));
}

TEST(BMARKTOPBOT, SelectAllDeselectAllAndSpace) {
    struct Case {
        std::function<void(BMARKTOPBOT&)> act;
        std::vector<unsigned> result;
    };
    const Case cases[] = {
        {[](BMARKTOPBOT& d) { d.OPBHSEC->click(); }, {1, 2, 3, 4, 5}},
        {[](BMARKTOPBOT& d) { d.OPBHSEC->click(); d.OPBHKALDIR->click(); }, {}},
        {[](BMARKTOPBOT& d) {
             d.BROWSER->setCurrentCell(2, 2);
             test::pressKey(d.BROWSER, Qt::Key_Space);
         },
         {3}},
    };
    for (const Case& c : cases) {
        BMARKTOPBOT dlg(nullptr, "Select Affiliated Nutrients", kNames);
        test::onModal([&](QWidget*) {
            c.act(dlg);
            dlg.OPBTAMAM->click();
        });
        dlg.exec();
        EXPECT_EQ(dlg.ANSELECTED, c.result);
    }
}

TEST(BMARKTOPBOT, CancelGivesAnEmptyList) {
    BMARKTOPBOT dlg(nullptr, "x", kNames);
    test::onModal([&](QWidget*) {
        dlg.OPBHSEC->click();
        dlg.OPBIPTAL->click();
    });
    EXPECT_EQ(dlg.exec(), 0);
    EXPECT_TRUE(dlg.ANSELECTED.empty());
}

TEST(ChoiceLists, AnEmptyListShowsAnEmptyGrid) {
    BCHOICE one(nullptr, "x", {});
    BMARKTOPBOT many(nullptr, "x", {});
    EXPECT_EQ(one.BROWSER->rowCount(), 0);
    test::onModal([&](QWidget*) { one.OPBTAMAM->click(); });
    one.exec();
    EXPECT_EQ(one.NSELECTED, 0u);
    test::onModal([&](QWidget*) { many.OPBTAMAM->click(); });
    many.exec();
    EXPECT_TRUE(many.ANSELECTED.empty());
}

TEST(KRVHAKKINDA, ShowsTheTermsAndEndsWithOk) {
    KRVHAKKINDA about;
    EXPECT_EQ(about.windowTitle(), "About...");
    EXPECT_EQ(about.FIXEDTEXT10->text(), "Terms of Use:");
    EXPECT_EQ(about.FIXEDTEXT8->text(),
              "\n  In this program; numerous variable exist and selection of inputs"
              "\n  and inerpretation of results need basic knowledge. Because of that,"
              "\n  each user has own risk. The author accepts no responsibility.");
    EXPECT_EQ(about.OPBTAMAM->toolTip(), "Ok");
    test::onModal([&](QWidget*) { about.OPBTAMAM->click(); });
    EXPECT_EQ(about.exec(), 1);
}

}  // namespace
}  // namespace tarvo
