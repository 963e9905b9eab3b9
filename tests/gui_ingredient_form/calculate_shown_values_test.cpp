// Calculate computes from every value the ingredient form shows, whichever
// way each reached its cell: typed and ended with Enter, pasted onto the
// selected cell (and Enter pressed after it, as after a typed value),
// pasted into the open editor and left with an arrow key, or still in the
// open editor when Calculate is pressed. A text the cell refused is said
// before anything runs.
#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QPushButton>
#include <QTest>

#include "form_fixture.h"
#include "support/refused_edit.h"

namespace tarvo::formtest {
namespace {

enum class DryMatter {
    Typed,              // typed, Enter
    PastedOnCell,       // Ctrl+V on the selected cell, then Enter as after a typed value
    PastedInEditor,     // Ctrl+V into the open editor, left with the arrow key
    LeftInEditor,       // Ctrl+V into the open editor, the last entry before Calculate
};

const char* nameOf(DryMatter how) {
    switch (how) {
        case DryMatter::Typed: return "typed";
        case DryMatter::PastedOnCell: return "pasted on the cell";
        case DryMatter::PastedInEditor: return "pasted in the editor";
        case DryMatter::LeftInEditor: return "left in the editor";
    }
    return "";
}

// The proximate analysis and the general equation of nitrogen-free extract.
class ShownValuesTest : public FormTest {
protected:
    ShownValuesTest() {
        nutrients_ = {{"WEIGHT", 4}, {"DM", 4}, {"CP", 4}, {"EE", 4}, {"CF", 4}, {"ASH", 4}, {"NFE", 4}};
        generalEquation_ = {"NFE", "([DM]-[CP]-[EE]-[CF]-[ASH])*0.98"};
    }

    static int recOf(YM_YAZ_WIND* f, const std::string& abbr) {
        for (int r = 1; r <= f->rows()->recCount(); ++r)
            if (gui::ArrayServer::trimmed(f->rows()->get(r, 3)) == abbr) return r;
        return 0;
    }

    // Opens the editor on the value cell of `abbr` and pastes `clip` into it
    // with Ctrl+V; the editor stays open.
    static void pasteInEditor(YM_YAZ_WIND* f, const std::string& abbr, const QString& clip) {
        gui::Grid& g = *f->browser();
        g.gotoRecord(recOf(f, abbr));
        g.setCurrentColumn(f->valueColumn());
        g.setFocus();
        QGuiApplication::clipboard()->setText(clip);
        key(&g, Qt::Key_F2);
        QLineEdit* e = gridtest::editor(g);
        ASSERT_NE(e, nullptr);
        e->selectAll();
        QTest::keyClick(e, Qt::Key_V, Qt::ControlModifier);
        ASSERT_TRUE(g.isEditing());
        ASSERT_EQ(e->text(), clip);
    }

    static void enterDryMatter(YM_YAZ_WIND* f, DryMatter how, const QString& text) {
        gui::Grid& g = *f->browser();
        switch (how) {
            case DryMatter::Typed: typeValue(f, recOf(f, "DM"), text); return;
            case DryMatter::PastedOnCell:
                g.gotoRecord(recOf(f, "DM"));
                g.setCurrentColumn(f->valueColumn());
                g.setFocus();
                QGuiApplication::clipboard()->setText(text);
                QTest::keyClick(&g, Qt::Key_V, Qt::ControlModifier);
                ASSERT_FALSE(g.isEditing());
                // The paste is taken: Enter, pressed as after every value,
                // ends nothing more and must press no button of the form.
                QTest::keyClick(&g, Qt::Key_Return);
                break;
            case DryMatter::PastedInEditor:
                pasteInEditor(f, "DM", text);
                QTest::keyClick(gridtest::editor(g), Qt::Key_Down);
                ASSERT_FALSE(g.isEditing());
                break;
            case DryMatter::LeftInEditor: pasteInEditor(f, "DM", text); return;
        }
        // The closed editor goes as the event loop would take it.
        test::settleEvents();
    }
};

TEST_F(ShownValuesTest, CalculateComputesFromEveryShownValueHoweverItWasEntered) {
    for (const DryMatter how :
         {DryMatter::Typed, DryMatter::PastedOnCell, DryMatter::PastedInEditor, DryMatter::LeftInEditor}) {
        SCOPED_TRACE(nameOf(how));
        ui_->clear();
        RM_EDIT_WINDOW* w = open();
        ASSERT_NE(w, nullptr);
        std::string nfe, dm;
        withForm<YM_YAZ_YENI_WIND>(w, "YM_EKLE", [&](YM_YAZ_YENI_WIND* f) {
            f->nameField()->setText("Fish meal");
            f->priceField()->setText("9.5");
            f->enterGrid();
            settle();
            typeValue(f, recOf(f, "WEIGHT"), "1");
            if (how != DryMatter::LeftInEditor) enterDryMatter(f, how, "90.5");
            for (const auto& [abbr, typed] : {std::pair{"CP", "37.2"}, {"EE", "18"}, {"CF", "5"}, {"ASH", "5.2"}})
                typeValue(f, recOf(f, abbr), typed);
            if (how == DryMatter::LeftInEditor) enterDryMatter(f, how, "90.5");
            QTest::mouseClick(f->calculateButton(), Qt::LeftButton);
            test::settleEvents();
            nfe = valueOf(f, "NFE");
            dm = valueOf(f, "DM");
            f->PBKAYDET();
        });
        EXPECT_EQ(dm, "    90.5000");
        EXPECT_EQ(nfe, "    24.5980");  // (90.5 - 37.2 - 18 - 5 - 5.2) * 0.98
        EXPECT_EQ(w->matrix()->get(w->matrix()->recCount(), "NFE"), "    24.5980");
        EXPECT_TRUE(texts().empty()) << ::testing::PrintToString(texts());
        ui_->answer(ui::Answer::No);
        closeEditor(w);
    }
}

// A text the open editor holds but the cell refuses (two pasted cells) is
// said when Calculate is pressed, the cell keeping its value, and nothing
// runs: a result computed without the value the user just gave would read
// as one computed from it.
TEST_F(ShownValuesTest, CalculateRunsNothingOverAnEntryTheCellRefused) {
    RM_EDIT_WINDOW* w = open();
    ASSERT_NE(w, nullptr);
    std::string nfe, cp;
    withForm<YM_YAZ_YENI_WIND>(w, "YM_EKLE", [&](YM_YAZ_YENI_WIND* f) {
        f->nameField()->setText("Fish meal");
        f->enterGrid();
        settle();
        for (const auto& [abbr, typed] : {std::pair{"WEIGHT", "1"}, {"DM", "90.5"}, {"EE", "18"}, {"CF", "5"}, {"ASH", "5.2"}})
            typeValue(f, recOf(f, abbr), typed);
        pasteInEditor(f, "CP", "37.2\n38.1\n");
        QTest::mouseClick(f->calculateButton(), Qt::LeftButton);
        test::settleEvents();
        nfe = valueOf(f, "NFE");
        cp = valueOf(f, "CP");
        EXPECT_EQ(f->browser()->currentRecNo(), recOf(f, "CP"));
        EXPECT_EQ(texts(), std::vector<std::string>{"Error...|" + text::entryRefusal("37.2\n38.1\n", text::NumberSign::Signed)});
        ui_->answer(ui::Answer::No);  // then cancelled without saving
    });
    EXPECT_EQ(cp, kBlank);
    EXPECT_EQ(nfe, kBlank);
    closeEditor(w);
}

// "For All Nut." over a typed NFE whose equation gives less than 0: the
// typed value stays, and Calculate says that it was not calculated and why,
// so that it is not taken for a calculated one.
TEST_F(ShownValuesTest, CalculateForAllSaysWhichValuesItDidNotCalculate) {
    RM_EDIT_WINDOW* w = open();
    ASSERT_NE(w, nullptr);
    std::string nfe;
    std::vector<std::string> said;
    withForm<YM_YAZ_YENI_WIND>(w, "YM_EKLE", [&](YM_YAZ_YENI_WIND* f) {
        f->nameField()->setText("Fish meal 65");
        f->enterGrid();
        settle();
        for (const auto& [abbr, typed] : {std::pair{"WEIGHT", "1"}, {"DM", "90.5"}, {"CP", "65"}, {"EE", "9.5"},
                                          {"CF", "0.5"}, {"ASH", "18.5"}, {"NFE", "3"}})
            typeValue(f, recOf(f, abbr), typed);
        QTest::mouseClick(f->forAllBox(), Qt::LeftButton);
        ASSERT_TRUE(f->forAllBox()->isChecked());
        QTest::mouseClick(f->calculateButton(), Qt::LeftButton);
        test::settleEvents();
        nfe = valueOf(f, "NFE");
        said = texts();
        ui_->answer(ui::Answer::No);  // then cancelled without saving
    });
    EXPECT_EQ(nfe, "     3.0000");  // (90.5 - 65 - 9.5 - 0.5 - 18.5) * 0.98 = -2.94 is not stored
    ASSERT_EQ(said.size(), 1u) << ::testing::PrintToString(said);
    EXPECT_EQ(said[0], "Warning...|These values were not calculated: their equation gives 0 or less, and only a "
                       "value above 0 is stored.\r\n\r\nNFE: the equation gives -2.9400; NFE keeps 3.0000");
    closeEditor(w);
}

}  // namespace
}  // namespace tarvo::formtest
