// The limit cells of every window that takes limits, driven as the user
// does, over the shipped laying-hen example: keys typed into the cell
// editor or a text pasted there, Ctrl+V on the cell, and the program's real
// message boxes closed by a timer. A limit that meets or crosses the row's
// other limit is refused with a box, both limits kept and the cursor left
// on the cell; a paste refused beside a fixed value leaves the copy for the
// next paste.
#include <QClipboard>
#include <QGuiApplication>

#include <algorithm>
#include <iterator>

#include "compact/ky_compact_win.h"
#include "compact/ym_kombin_wind.h"
#include "entry/bbm_gir_win.h"
#include "entry/bbmo_gir_win.h"
#include "entry/bym_gir_win.h"
#include "entry/bym_grubu_win.h"
#include "panes/cell_clipboard.h"
#include "panes/host_window.h"
#include "platform/gui/dialog_look.h"
#include "support/refused_edit.h"
#include "support/shell_window_fixture.h"
#include "support/small_model.h"
#include "twopane/two_pane_window.h"

namespace tarvo::limitstest {
namespace {

using panes::ColumnRole;
using test::Entry;

struct LimitWindow {
    const char* command;
    const char* className;
};

// The row each section's limits are tried on, its limits as the test sets
// them, and the texts that meet or cross them.
struct SectionLimits {
    rules::Section section;
    const char* row;
    const char* lowerEqualsUpper;
    const char* lowerAboveUpper;
    const char* upperEqualsLower;
    const char* upperBelowLower;
};
// CALCIUM is the example's own, 3.25 to 4.20 %: 4.5 typed as its lower
// limit was emptied without a word and the next solve made a layer feed of
// 0.22 % calcium.
constexpr SectionLimits kSections[] = {
    {rules::Section::Ingredients, "SOYBEAN OIL", "4", "4.5", "2", "1.5"},
    {rules::Section::Nutrients, "CALCIUM", "4.2", "4.5", "3.25", "3"},
    {rules::Section::Groups, "GRAINS", "70", "75", "50", "45"},
    {rules::Section::Ratios, "CALCIUM", "14", "15", "10", "9"},
    {rules::Section::Combinations, "SOY MEALS", "20", "25", "10", "5"},
};

ModelRow* rowNamed(rules::Section s, const char* name) {
    for (ModelRow& r : rules::sectionRows(s).make())
        if (trimBlanks(r.cell(2)) == name) return &r;
    return nullptr;
}

// The laying hen with limits on a row of every section: SOYBEAN OIL 2-4 %,
// GRAINS 50-70 % (its lower limit is the example's), a CALCIUM : APHOSPOR
// ratio of 10-14 and a soybean-meal combination of 10-20 %.
void limitsOnEverySection() {
    ProblemModel& m = model();
    ModelRow* oil = rowNamed(rules::Section::Ingredients, "SOYBEAN OIL");
    ASSERT_NE(oil, nullptr);
    oil->cell(5) = "      2.000";
    oil->cell(6) = "      4.000";
    ModelRow* grains = rowNamed(rules::Section::Groups, "GRAINS");
    ASSERT_NE(grains, nullptr);
    grains->cell(5) = "     70.000";
    ModelRow ratio(kBmoCells);
    ratio.code = 1;
    ratio.cell(2) = test::padTo("CALCIUM", 15);
    ratio.cell(3) = test::padTo("APHOSPOR", 15);
    ratio.cell(5) = "    10.0000";
    ratio.cell(6) = "    14.0000";
    m.GABMO.assign({ratio});
    ModelRow combination(kYmkCells);
    combination.code = 1;
    combination.cell(2) = test::padTo("SOY MEALS", 25);
    combination.cell(4) = "     10.000";
    combination.cell(5) = "     20.000";
    m.GAYMK.assign({combination});
    m.GAYMKNAMES.assign({"SOY MEALS"});
    YKKAYDET(1, "SOYBEAN MEAL 44", "SUNFLOWER MEAL 32", "2", "1");
}

class LimitCellsTest : public test::ShellWindowTest<panes::HostWindow>,
                       public ::testing::WithParamInterface<LimitWindow> {
protected:
    void installWindows() override {
        entry::installIngredientWindow();
        entry::installNutrientWindow();
        entry::installGroupWindow();
        entry::installRatioWindow();
        installCombinationWindow();
        twopane::installTwoPaneWindows();
        compact::installCompactWindow();
    }
    const char* openCommand() const override { return GetParam().command; }
    const char* windowClass() const override { return GetParam().className; }

    panes::HostWindow& open() {
        panes::HostWindow& w = openWindow(limitsOnEverySection, "LAYING_HEN.VQD");
        // Opening the example shows Feed Ingredients before the limits are
        // set: its rows are taken anew.
        for (panes::SectionPane* p : w.hostPanes()) p->retakeFromModel();
        return w;
    }

    // A pane of the window that holds limits, its section's row of limits
    // and that row's record in the pane.
    struct LimitRow {
        panes::SectionPane* pane;
        const SectionLimits* limits;
        int rec;
        std::string trace() const { return pane->descriptor().name + " " + limits->row; }
    };
    static std::vector<LimitRow> limitRows(panes::HostWindow& w) {
        std::vector<LimitRow> out;
        for (panes::SectionPane* p : w.hostPanes()) {
            if (!p->descriptor().cellOf(ColumnRole::Lower) || !p->descriptor().cellOf(ColumnRole::Upper)) continue;
            const auto s = std::find_if(std::begin(kSections), std::end(kSections),
                                        [p](const SectionLimits& l) { return l.section == p->descriptor().section; });
            EXPECT_NE(s, std::end(kSections)) << p->descriptor().name;
            if (s == std::end(kSections)) continue;
            const int rec = recordOf(*p, s->row);
            EXPECT_GT(rec, 0) << p->descriptor().name << " " << s->row;
            if (rec > 0) out.push_back({p, s, rec});
        }
        EXPECT_FALSE(out.empty());
        return out;
    }
    static int posOf(panes::SectionPane& p, ColumnRole role) {
        const panes::PaneDescriptor& d = p.descriptor();
        return p.BROWSER()->columnPos(d.columnOfCell(d.cellOf(role))->field);
    }
    // What the grid shows in a cell, read from its model.
    static std::string shown(panes::SectionPane& p, int rec, ColumnRole role) {
        ProgramGrid& g = *p.BROWSER();
        const QModelIndex at = g.gridModel()->index(p.server()->rowOfRecord(rec), posOf(p, role) - 1);
        return gui::fromQ(at.data(Qt::DisplayRole).toString());
    }
    // Puts the cell cursor on a cell of the pane's grid, which takes the focus.
    static void selectCell(panes::SectionPane& p, int rec, ColumnRole role) {
        ProgramGrid& g = *p.BROWSER();
        g.activateWindow();
        g.setFocus();
        g.gotoRecord(rec);
        g.setCurrentColumn(posOf(p, role));
        test::settleEvents();
    }
};

// How a limit reaches its cell.
enum class Road {
    Typed,           // keys into the cell's editor, then Enter
    PastedInEditor,  // Ctrl+V into the cell's editor, then Enter
    PastedOnCell,    // Ctrl+V on the selected cell: the window's Paste
};
const char* nameOf(Road r) {
    switch (r) {
        case Road::Typed: return "typed";
        case Road::PastedInEditor: return "pasted in the editor";
        case Road::PastedOnCell: return "pasted on the cell";
    }
    return "";
}

TEST_P(LimitCellsTest, ALimitMeetingOrCrossingTheOtherIsRefusedAndBothAreKept) {
    for (const LimitRow& row : limitRows(open())) {
        SCOPED_TRACE(row.trace());
        panes::SectionPane& p = *row.pane;
        const SectionLimits& s = *row.limits;
        const int rec = row.rec;
        const std::string lower = trimBlanks(p.cell(rec, p.descriptor().cellOf(ColumnRole::Lower)));
        const std::string upper = trimBlanks(p.cell(rec, p.descriptor().cellOf(ColumnRole::Upper)));
        ASSERT_FALSE(isBlankText(lower));
        ASSERT_FALSE(isBlankText(upper));
        struct Case {
            ColumnRole cell;
            const char* text;
        };
        const Case cases[] = {{ColumnRole::Lower, s.lowerEqualsUpper},
                              {ColumnRole::Lower, s.lowerAboveUpper},
                              {ColumnRole::Upper, s.upperEqualsLower},
                              {ColumnRole::Upper, s.upperBelowLower}};
        for (const Case& c : cases) {
            // The two-pane group window's ingredient pane words a refused
            // upper limit in its own way.
            const bool ownWords = p.descriptor().name == "SUB_FORM_YM" && c.cell == ColumnRole::Upper;
            // The box names the limit the entry met.
            const std::string other = c.cell == ColumnRole::Lower
                                          ? "The lower limit must be below the upper limit, " + upper + "."
                                          : "The upper limit must be above the lower limit, " + lower + ".";
            const QString box = (ownWords ? QString("Incompatible data entry") : gui::displayText(rules::kIncompatibleText)) +
                                "\n\n" + gui::toQ(other);
            for (const Road road : {Road::Typed, Road::PastedInEditor, Road::PastedOnCell}) {
                SCOPED_TRACE(std::string(c.cell == ColumnRole::Lower ? "lower " : "upper ") + c.text + " " +
                             nameOf(road));
                const int pos = posOf(p, c.cell);
                QStringList boxes;
                if (road == Road::PastedOnCell) {
                    test::ShownBoxes shownBoxes;
                    selectCell(p, rec, c.cell);
                    QGuiApplication::clipboard()->setText(c.text);
                    QTest::keyClick(p.BROWSER(), Qt::Key_V, Qt::ControlModifier);
                    test::settleEvents();
                    boxes = shownBoxes.texts();
                } else {
                    const test::LeftCell left =
                        test::enterAndLeave(*p.BROWSER(), rec, pos, c.text, Qt::Key_Return,
                                            road == Road::Typed ? Entry::Typed : Entry::Pasted);
                    ASSERT_TRUE(left.editorOpened);
                    boxes = left.boxes;
                }
                EXPECT_EQ(boxes.join('|').toStdString(), box.toStdString());
                // The grid shows its numbers without the blanks before them.
                EXPECT_EQ(shown(p, rec, ColumnRole::Lower), lower);
                EXPECT_EQ(shown(p, rec, ColumnRole::Upper), upper);
                EXPECT_EQ(p.BROWSER()->currentRecNo(), rec);
                EXPECT_EQ(p.BROWSER()->currentColumn(), pos);
                EXPECT_TRUE(p.BROWSER()->hasFocus());
            }
        }
        // Inside the other limit the value is taken, as before.
        const test::LeftCell inside = test::enterAndLeave(*p.BROWSER(), rec, posOf(p, ColumnRole::Upper),
                                                          s.lowerAboveUpper, Qt::Key_Return, Entry::Typed);
        EXPECT_TRUE(inside.boxes.isEmpty()) << inside.boxes.join('|').toStdString();
        EXPECT_EQ(numberTextValue(shown(p, rec, ColumnRole::Upper)), numberTextValue(s.lowerAboveUpper));
        EXPECT_EQ(shown(p, rec, ColumnRole::Lower), lower);
    }
}

// A limit pasted beside a fixed value is refused (pasted blank, with the
// warning); the copy stays on the clipboard, and the next paste takes it.
TEST_P(LimitCellsTest, APasteRefusedBesideAFixedValueLeavesTheCopy) {
    for (const LimitRow& row : limitRows(open())) {
        SCOPED_TRACE(row.trace());
        panes::SectionPane& p = *row.pane;
        const int rec = row.rec;
        const int fixed = p.descriptor().cellOf(ColumnRole::Fixed);
        const int lower = p.descriptor().cellOf(ColumnRole::Lower);
        const int upper = p.descriptor().cellOf(ColumnRole::Upper);
        const std::string copied = p.cell(rec, upper);
        // The upper limit is copied in the grid, as the user does, and the
        // row then takes a fixed value in place of its limits.
        selectCell(p, rec, ColumnRole::Upper);
        QTest::keyClick(p.BROWSER(), Qt::Key_C, Qt::ControlModifier);
        test::settleEvents();
        p.setCell(rec, fixed, "      1.000");
        p.setCell(rec, lower, blankNumberText());
        p.setCell(rec, upper, blankNumberText());
        {
            test::ShownBoxes shownBoxes;
            selectCell(p, rec, ColumnRole::Lower);
            QTest::keyClick(p.BROWSER(), Qt::Key_V, Qt::ControlModifier);
            test::settleEvents();
            EXPECT_EQ(shownBoxes.texts().join('|').toStdString(),
                      gui::displayText(rules::kFixedFirstText).toStdString());
        }
        EXPECT_TRUE(isBlankText(shown(p, rec, ColumnRole::Lower)));
        // The fixed value gone, the same copy is pasted.
        p.setCell(rec, fixed, blankNumberText());
        shell_->statusBar()->clearMessage();
        ui_->clear();
        {
            test::ShownBoxes shownBoxes;
            selectCell(p, rec, ColumnRole::Lower);
            QTest::keyClick(p.BROWSER(), Qt::Key_V, Qt::ControlModifier);
            test::settleEvents();
            EXPECT_TRUE(shownBoxes.texts().isEmpty()) << shownBoxes.texts().join('|').toStdString();
        }
        EXPECT_TRUE(ui_->tonesPlayed().empty());
        EXPECT_NE(status(), panes::kNothingToPasteText);
        EXPECT_EQ(numberTextValue(shown(p, rec, ColumnRole::Lower)), numberTextValue(copied));
    }
}

INSTANTIATE_TEST_SUITE_P(
    EveryLimitWindow, LimitCellsTest,
    ::testing::Values(LimitWindow{"YM_GIRIS", "BYM_GIR_WIN"}, LimitWindow{"BM_GIRIS", "BBM_GIR_WIN"},
                      LimitWindow{"YMGRUBU", "BYM_GRUBU_WIN"}, LimitWindow{"BMO_GIRIS", "BBMO_GIR_WIN"},
                      LimitWindow{"YM_BM_BIR_GIRIS", "SPLIT_SCREEN_WIND"}, LimitWindow{"YM_YMG_GIR", "BYM_YMG_WIN"},
                      LimitWindow{"YM_YMK_GIR", "BYM_YMK_WIN"}, LimitWindow{"BM_BMO_GIR", "BBM_BMO_WIN"},
                      LimitWindow{"KMPKTPENCERE", "KY_COMPACT_WIN"}, LimitWindow{"YMK_GIRIS", "YM_KOMBIN_WIND"}),
    [](const ::testing::TestParamInfo<LimitWindow>& info) { return std::string(info.param.className); });

}  // namespace
}  // namespace tarvo::limitstest
