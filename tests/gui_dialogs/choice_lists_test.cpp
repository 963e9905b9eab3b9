#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>

#include "dialogs/about_box.h"
#include "dialogs/choice_lists.h"
#include "gui_grid/grid_helpers.h"
#include "modal.h"
#include "platform/gui/grid/array_server.h"

namespace tarvo {
namespace {

const std::vector<std::string> kNames = {"CP", "ME", "CA", "P", "NA"};

// Clicks the name cell of a row (0-based), as a user picks a name.
void clickRow(ProgramGrid* grid, int row) { gridtest::clickCell(*grid, row + 1, 3); }

// Makes a row (0-based) current, in the given column (1-based).
void goRow(ProgramGrid* grid, int row, int column) {
    grid->gotoRecord(row + 1);
    grid->setCurrentColumn(column);
}

TEST(BCHOICE, ShowsNumberedNamesAndTheCallersCaption) {
    BCHOICE dlg(nullptr, "Numerator Selection", kNames);
    EXPECT_EQ(dlg.windowTitle(), "Numerator Selection");
    ASSERT_EQ(dlg.BROWSER->server()->recCount(), 5);
    EXPECT_EQ(dlg.BROWSER->column(1)->caption, "Sel");
    EXPECT_EQ(dlg.BROWSER->column(1)->kind, gui::GridColumn::Kind::Check);
    EXPECT_EQ(dlg.BROWSER->column(2)->caption, "No:");
    EXPECT_EQ(dlg.BROWSER->column(3)->caption, "Name");
    EXPECT_EQ(dlg.BROWSER->server()->get(3, "NUM"), "  3");
    EXPECT_EQ(dlg.BROWSER->server()->get(3, "NAME"), "CA");
    EXPECT_EQ(dlg.BROWSER->frozenColumns(), 1);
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
    goRow(dlg.BROWSER, 1, 1);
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
    EXPECT_EQ(dlg.BROWSER->column(2)->caption, "No");
    EXPECT_EQ(dlg.BROWSER->frozenColumns(), 2);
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
             goRow(d.BROWSER, 2, 3);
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
    EXPECT_EQ(one.BROWSER->server()->recCount(), 0);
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
