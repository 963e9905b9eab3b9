// The compact rules over the five panes: the tone on a crossing limit (none
// in the combination pane), a paste beside a fixed value, WEIGHT's fixed
// cell and the ratio pane's number texts.
#include "panes/cell_clipboard.h"
#include "compact_fixture.h"

namespace tarvo::compacttest {
namespace {

using panes::ColumnRole;

class CompactRulesTest : public CompactTest {
protected:
    compact::KY_COMPACT_WIN& open() {
        EXPECT_TRUE(shell::DOOPENFILE(*shell_, data_.problem("BROILER_STARTER.VQD"), "E"));
        addCombination("SOY PAIR", "SOYBEAN MEAL 48", "SOYBEAN MEAL 44");
        shell_->action("KMPKTPENCERE")->trigger();
        gridtest::settle();
        return *window();
    }
    static const char* fieldOf(const panes::SectionPane& p, ColumnRole role) {
        return p.descriptor().columnOfCell(p.descriptor().cellOf(role))->field.c_str();
    }
    static int cellOf(const panes::SectionPane& p, ColumnRole role) { return p.descriptor().cellOf(role); }
    // A row of the pane the rules can be tried on (not a reserved one).
    static int rowOf(panes::SectionPane& p) { return p.descriptor().name == "CW_SUB_FORM_BM" ? recordOf(p, "CP") : 1; }
};

TEST_F(CompactRulesTest, CrossingLimitAndPasteBesideAFixedValue) {
    compact::KY_COMPACT_WIN& w = open();
    struct Case {
        int pane;
        bool tone;
    } cases[] = {{1, true}, {2, true}, {3, true}, {4, true}, {5, false}};
    for (const Case& c : cases) {
        panes::SectionPane& p = *w.pane(c.pane);
        SCOPED_TRACE(p.descriptor().name);
        const int rec = rowOf(p);
        ASSERT_GT(rec, 0);
        const std::string blank = blankNumberText();
        p.setCell(rec, cellOf(p, ColumnRole::Fixed), blank);
        p.setCell(rec, cellOf(p, ColumnRole::Lower), blank);
        p.setCell(rec, cellOf(p, ColumnRole::Upper), "     10.000");

        // A lower limit above the upper one is not kept.
        ui_->clear();
        type(p, rec, fieldOf(p, ColumnRole::Lower), "12");
        EXPECT_EQ(ui_->tonesPlayed().size(), c.tone ? 1u : 0u);
        EXPECT_TRUE(isBlankText(p.cell(rec, cellOf(p, ColumnRole::Lower))));
        EXPECT_EQ(p.cell(rec, cellOf(p, ColumnRole::Upper)), "     10.000");

        // A limit pasted beside a fixed value is pasted blank and uses up
        // the clipboard.
        p.setCell(rec, cellOf(p, ColumnRole::Fixed), "      5.000");
        p.setCell(rec, cellOf(p, ColumnRole::Upper), blank);
        panes::copyCell("      3.000");
        ui_->clear();
        p.BROWSER()->gotoRecord(rec);
        p.BROWSER()->setCurrentColumn(p.BROWSER()->columnPos(fieldOf(p, ColumnRole::Lower)));
        p.PASTE();
        ASSERT_EQ(ui_->messages().size(), 1u);
        EXPECT_EQ(ui_->messages()[0].text, rules::kFixedFirstText);
        EXPECT_TRUE(isBlankText(p.cell(rec, cellOf(p, ColumnRole::Lower))));
        EXPECT_TRUE(rules::clipboardEmpty());
    }
}

TEST_F(CompactRulesTest, WeightFixedCellRefusesEachChangeInItsOwnWords) {
    compact::KY_COMPACT_WIN& w = open();
    panes::SectionPane& p = *w.pane(2);
    ProgramGrid& g = *p.BROWSER();
    const int weight = recordOf(p, "WEIGHT");
    ASSERT_GT(weight, 0);
    const std::string fixed = p.cell(weight, 4);
    panes::copyCell("     2.0000");
    struct Case {
        const char* what;
        std::function<void()> act;
        const char* text;
    } cases[] = {
        {"type", [&] { gridtest::typeText(g, "3"); }, "WEIGHT is a reserved field. Do not try to change it..."},
        {"delete", [&] { p.FDELETE(); }, "WEIGHT is a reserved field, do not try to change it..."},
        {"cut", [&] { p.CUT(); }, "WEIGHT is a reserved field, don't try to change it..."},
        {"paste", [&] { p.PASTE(); }, "WEIGHT is a reserved area, don't try to change it..."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g.gotoRecord(weight);
        g.setCurrentColumn(g.columnPos("BMFIX"));
        g.setFocus();
        ui_->clear();
        c.act();
        gridtest::settle();
        EXPECT_EQ(p.cell(weight, 4), fixed);
        ASSERT_FALSE(ui_->messages().empty());
        EXPECT_EQ(ui_->messages().front().text, c.text);
        EXPECT_EQ(p.cell(weight, 4), fixed);
    }
    EXPECT_EQ(*rules::GUCLIPCELL(), "     2.0000");  // the refused cut kept the clipboard
}

// Ratios keep four decimals, as in the entry and two-pane windows; one more
// is refused, the value before it kept.
TEST_F(CompactRulesTest, RatioNumberTexts) {
    compact::KY_COMPACT_WIN& w = open();
    panes::SectionPane& p = *w.pane(4);
    struct Case {
        const char* typed;
        const char* stored;
    } cases[] = {{"2.3999", "     2.3999"}, {"2.0004", "     2.0004"}, {"0.12345", "     2.0004"},
                 {".5", "     0.5000"},   {"007", "     7.0000"},   {"1,25", "     1.2500"}};
    for (const Case& c : cases) {
        type(p, 1, "BMOFIX", c.typed);
        EXPECT_EQ(p.cell(1, 4), c.stored) << c.typed;
    }
}

}  // namespace
}  // namespace tarvo::compacttest
