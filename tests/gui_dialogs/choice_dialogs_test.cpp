#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWindow>

#include "dialogs/cb_hsec.h"
#include "dialogs/grup_atama_dlg.h"
#include "modal.h"
#include "platform/gui/window_helpers.h"
#include "support/scripted_ui.h"
#include <functional>
#include "dialogs/qt_ui_service.h"

namespace tarvo {
namespace {

QStringList items(const QComboBox* box) {
    QStringList out;
    for (int i = 0; i < box->count(); ++i) out << box->itemText(i);
    return out;
}

const std::vector<std::string> kMinerals = {"ZINC", "CALCIUM", "IRON"};

TEST(CB_HSEC, ShowsTheNameTheNoteAndTheSortedCandidates) {
    CB_HSEC dlg(nullptr, "FE", kMinerals);
    EXPECT_EQ(dlg.windowTitle(), "Matching Dialog");
    EXPECT_EQ(dlg.FT_BM_UN->text(), "FE ->\nChoose Your Spouse:");
    EXPECT_EQ(dlg.FT_UYMSZ->text(),
              "\nMight be matrix incompatibility!\nCheck <Data Source->Data File> for this file...");
    EXPECT_EQ(items(dlg.CB_HSEC_), QStringList({"CALCIUM", "IRON", "ZINC"}));
    EXPECT_EQ(dlg.CB_HSEC_->currentIndex(), -1);
    EXPECT_EQ(dlg.OPBTAMAM->toolTip(), "Ok");
    EXPECT_EQ(dlg.OPB_ATLA->toolTip(), "Skip");
    EXPECT_EQ(dlg.OPBIPTAL->toolTip(), "Cancel");
    EXPECT_FALSE(dlg.OPBTAMAM->icon().isNull());
}

TEST(CB_HSEC, NamesThatLookLikeMarkupShowAsTyped) {
    CB_HSEC match(nullptr, "<b>FE</b>", kMinerals);
    EXPECT_EQ(match.FT_BM_UN->textFormat(), Qt::PlainText);
    GRUP_ATAMA_DLG group(nullptr, "<i>CORN</i>", {"GRAINS"});
    EXPECT_EQ(group.FT_YMAD->textFormat(), Qt::PlainText);
}

TEST(CB_HSEC, OkGivesThePositionInTheGivenList) {
    CB_HSEC dlg(nullptr, "FE", kMinerals);
    test::onModal([&](QWidget*) {
        dlg.CB_HSEC_->setCurrentIndex(dlg.CB_HSEC_->findText("IRON"));
        dlg.OPBTAMAM->click();
    });
    EXPECT_EQ(dlg.exec(), 1);
    EXPECT_EQ(dlg.NSELECTED, 3u);
}

TEST(CB_HSEC, OkWithNothingChosenKeepsTheDialogOpen) {
    struct Case {
        const char* typed;  // nullptr: nothing chosen at all
    };
    for (const Case c : {Case{nullptr}, Case{"IRO"}}) {
        CB_HSEC dlg(nullptr, "FE", kMinerals);
        bool stillOpen = false;
        test::onModal([&](QWidget*) {
            if (c.typed) {
                dlg.CB_HSEC_->setCurrentIndex(1);
                dlg.CB_HSEC_->lineEdit()->setText(c.typed);  // names no entry
            }
            dlg.OPBTAMAM->click();
            stillOpen = dlg.isVisible();
            dlg.OPB_ATLA->click();
        });
        EXPECT_EQ(dlg.exec(), 2);
        EXPECT_TRUE(stillOpen);
        EXPECT_EQ(dlg.NSELECTED, 0u);
    }
}

TEST(CB_HSEC, SkipCancelAndCloseBoxEndWithTheirValues) {
    struct Case {
        std::function<void(CB_HSEC&)> act;
        int end;
    };
    const Case cases[] = {
        {[](CB_HSEC& d) { d.OPB_ATLA->click(); }, 2},
        {[](CB_HSEC& d) { d.OPBIPTAL->click(); }, 0},
        {[](CB_HSEC& d) { d.close(); }, 0},
        {[](CB_HSEC& d) { test::pressKey(&d, Qt::Key_Escape); }, 0},
    };
    for (const Case& c : cases) {
        CB_HSEC dlg(nullptr, "FE", kMinerals);
        dlg.NSELECTED = 99;
        test::onModal([&](QWidget*) {
            dlg.CB_HSEC_->setCurrentIndex(0);
            c.act(dlg);
        });
        EXPECT_EQ(dlg.exec(), c.end);
        EXPECT_EQ(dlg.NSELECTED, 0u);
    }
}

TEST(CB_HSEC, SkipAndCancelLeaveNoSelection) {
    for (int button : {0, 1}) {
        CB_HSEC dlg(nullptr, "FE", kMinerals);
        test::onModal([&](QWidget*) {
            dlg.CB_HSEC_->setCurrentIndex(2);
            (button ? dlg.OPBIPTAL : dlg.OPB_ATLA)->click();
        });
        dlg.exec();
        EXPECT_EQ(dlg.NSELECTED, 0u);
    }
}

TEST(CB_HSEC, EqualTextsBothAppearAndKeepTheirOwnPositions) {
    CB_HSEC dlg(nullptr, "X", {"B", "A", "B"});
    EXPECT_EQ(items(dlg.CB_HSEC_), QStringList({"A", "B", "B"}));
    test::onModal([&](QWidget*) {
        dlg.CB_HSEC_->setCurrentIndex(2);
        dlg.OPBTAMAM->click();
    });
    EXPECT_EQ(dlg.exec(), 1);
    EXPECT_EQ(dlg.NSELECTED, 3u);
}

TEST(CB_HSEC, SortsByTurkishUpperCase) {
    // ı (0xFD) sorts as I, i as İ (0xDD), ç (0xE7) as Ç (0xC7).
    CB_HSEC dlg(nullptr, "X", {"\xE7" "ay", "ilk", "\xFD" "s", "Z", "a"});
    EXPECT_EQ(items(dlg.CB_HSEC_), QStringList({"a", "\u0131s", "Z", "\u00E7ay", "ilk"}));
}

TEST(CB_HSEC, AnEmptyListEndsOnlyBySkipOrCancel) {
    CB_HSEC dlg(nullptr, "X", {});
    bool stillOpen = false;
    test::onModal([&](QWidget*) {
        dlg.OPBTAMAM->click();
        stillOpen = dlg.isVisible();
        dlg.OPBIPTAL->click();
    });
    EXPECT_EQ(dlg.exec(), 0);
    EXPECT_TRUE(stillOpen);
}

TEST(CB_HSEC, IptalRemovesTheCancelButton) {
    CB_HSEC dlg(nullptr, "X", kMinerals);
    EXPECT_TRUE(dlg.IPTAL(true));
    EXPECT_EQ(dlg.OPBIPTAL, nullptr);
    EXPECT_EQ(dlg.findChild<QPushButton*>("PBIPTAL"), nullptr);
}

TEST(CB_HSEC, ThroughTheServiceWithCallersCaption) {
    gui::QtUiService service;
    QString caption;
    test::onModal([&](QWidget* w) {
        auto* dlg = qobject_cast<CB_HSEC*>(w);
        ASSERT_NE(dlg, nullptr);
        caption = dlg->windowTitle();
        dlg->CB_HSEC_->setCurrentIndex(0);  // CALCIUM
        dlg->OPBTAMAM->click();
    });
    ui::Choice c = service.matchDialog(nullptr, "Match Nutrients", "CA", kMinerals);
    EXPECT_EQ(caption, "Match Nutrients");
    EXPECT_EQ(c.endValue, 1);
    EXPECT_EQ(c.selected, 2);
}

const std::vector<std::string> kGroups = {"GRAINS", "PROTEIN", "MINERALS"};

TEST(GRUP_ATAMA_DLG, ShowsTheNameAndTheGroupsInOrder) {
    GRUP_ATAMA_DLG dlg(nullptr, "BARLEY", kGroups);
    EXPECT_EQ(dlg.windowTitle(), "Group Assignment Dialog");
    EXPECT_EQ(dlg.FT_YMAD->text(), "BARLEY Select FI group");
    EXPECT_EQ(items(dlg.CB_GSEC), QStringList({"GRAINS", "PROTEIN", "MINERALS"}));
    EXPECT_EQ(dlg.OPBTAMAM->toolTip(), "Ok");
    EXPECT_EQ(dlg.OPBATLA->toolTip(), "Skip");
}

// Escape and the close box leave the dialog as Skip does: the ingredient
// joins no group, and the user is never held in a dialog that ignores them.
TEST(GRUP_ATAMA_DLG, EscapeAndTheCloseBoxSkip) {
    const struct {
        const char* way;
        std::function<void(GRUP_ATAMA_DLG&)> leave;
    } ways[] = {
        {"Escape in the list", [](GRUP_ATAMA_DLG& d) { test::pressKey(d.CB_GSEC, Qt::Key_Escape); }},
        {"the close box", [](GRUP_ATAMA_DLG& d) { d.windowHandle()->close(); }},
    };
    for (const auto& w : ways) {
        SCOPED_TRACE(w.way);
        GRUP_ATAMA_DLG dlg(nullptr, "BARLEY", kGroups);
        EXPECT_TRUE(userMayClose(&dlg));
        test::onModal([&](QWidget*) {
            dlg.CB_GSEC->setCurrentIndex(1);  // a group looked at, not confirmed
            w.leave(dlg);
            if (dlg.isVisible()) dlg.done(0);  // left open: the test fails instead of waiting
        });
        test::ScopedScriptedUi ui;
        EXPECT_EQ(dlg.exec(), 2);
        EXPECT_EQ(dlg.NSELECTED, 0u);
        EXPECT_TRUE(ui->messages().empty());
    }
}

// Ok or Return with no group chosen says so and stays on the list; Return
// on a chosen group confirms it.
TEST(GRUP_ATAMA_DLG, OkOrReturnWithoutAGroupSaysSoAndStaysOpen) {
    const struct {
        const char* way;
        std::function<void(GRUP_ATAMA_DLG&)> confirm;
    } ways[] = {
        {"the tick", [](GRUP_ATAMA_DLG& d) { d.OPBTAMAM->click(); }},
        {"Return in the list", [](GRUP_ATAMA_DLG& d) { test::pressKey(d.CB_GSEC, Qt::Key_Return); }},
        {"Return on a name that is no group",
         [](GRUP_ATAMA_DLG& d) {
             d.CB_GSEC->setEditText("GRAIN");
             test::pressKey(d.CB_GSEC, Qt::Key_Return);
         }},
    };
    for (const auto& w : ways) {
        SCOPED_TRACE(w.way);
        test::ScopedScriptedUi ui;
        GRUP_ATAMA_DLG dlg(nullptr, "BARLEY", kGroups);
        bool stillOpen = false;
        std::size_t told = 0;
        test::onModal([&](QWidget*) {
            w.confirm(dlg);
            stillOpen = dlg.isVisible();
            told = ui->messages().size();
            dlg.CB_GSEC->setCurrentIndex(2);
            test::pressKey(dlg.CB_GSEC, Qt::Key_Return);
            if (dlg.isVisible()) dlg.done(0);  // left open: the test fails instead of waiting
        });
        EXPECT_EQ(dlg.exec(), 1);
        EXPECT_TRUE(stillOpen);
        ASSERT_EQ(told, 1u);
        EXPECT_EQ(ui->messages()[0].text,
                  "No group is chosen.\n\nChoose the group of BARLEY from the list, or Skip to put it in no group.");
        EXPECT_EQ(dlg.NSELECTED, 3u);
    }
}

TEST(GRUP_ATAMA_DLG, SkipGivesTwo) {
    GRUP_ATAMA_DLG dlg(nullptr, "BARLEY", kGroups);
    test::onModal([&](QWidget*) {
        dlg.CB_GSEC->setCurrentIndex(1);
        dlg.OPBATLA->click();
    });
    EXPECT_EQ(dlg.exec(), 2);
    EXPECT_EQ(dlg.NSELECTED, 0u);
}

TEST(GRUP_ATAMA_DLG, ThroughTheService) {
    gui::QtUiService service;
    test::onModal([&](QWidget* w) {
        auto* dlg = qobject_cast<GRUP_ATAMA_DLG*>(w);
        ASSERT_NE(dlg, nullptr);
        dlg->CB_GSEC->setCurrentIndex(2);
        dlg->OPBTAMAM->click();
    });
    ui::Choice c = service.groupAssignment(nullptr, "LIMESTONE", kGroups);
    EXPECT_EQ(c.endValue, 1);
    EXPECT_EQ(c.selected, 3);
}

}  // namespace
}  // namespace tarvo
