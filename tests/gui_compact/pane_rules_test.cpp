// The limit rules over the five panes: a crossing limit refused with a box,
// a paste beside a fixed value that leaves the copy for the next paste,
// WEIGHT's fixed cell and the ratio pane's number texts.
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

TEST_F(CompactRulesTest, ACrossingLimitIsRefusedAndAPasteBesideAFixedValueKeepsTheCopy) {
    compact::KY_COMPACT_WIN& w = open();
    for (int pane = 1; pane <= 5; ++pane) {
        panes::SectionPane& p = *w.pane(pane);
        SCOPED_TRACE(p.descriptor().name);
        const int rec = rowOf(p);
        ASSERT_GT(rec, 0);
        const std::string blank = blankNumberText();
        const int fixed = cellOf(p, ColumnRole::Fixed), lower = cellOf(p, ColumnRole::Lower),
                  upper = cellOf(p, ColumnRole::Upper);
        p.setCell(rec, fixed, blank);
        p.setCell(rec, lower, blank);
        p.setCell(rec, upper, "     10.000");

        // A lower limit above the upper one is refused with a box; the
        // upper stays.
        ui_->clear();
        type(p, rec, fieldOf(p, ColumnRole::Lower), "12");
        ASSERT_EQ(ui_->messages().size(), 1u);
        EXPECT_EQ(ui_->messages()[0].text,
                  std::string(rules::kIncompatibleText) + "\r\n\r\nThe lower limit must be below the upper limit, 10.000.");
        EXPECT_TRUE(ui_->tonesPlayed().empty());
        EXPECT_TRUE(isBlankText(p.cell(rec, lower)));
        EXPECT_EQ(p.cell(rec, upper), "     10.000");

        // A limit pasted beside a fixed value is pasted blank; the copy
        // stays for the next paste.
        p.setCell(rec, fixed, "      5.000");
        p.setCell(rec, upper, blank);
        panes::copyCell("      3.000");
        ui_->clear();
        p.BROWSER()->gotoRecord(rec);
        p.BROWSER()->setCurrentColumn(p.BROWSER()->columnPos(fieldOf(p, ColumnRole::Lower)));
        p.PASTE();
        ASSERT_EQ(ui_->messages().size(), 1u);
        EXPECT_EQ(ui_->messages()[0].text, rules::kFixedFirstText);
        EXPECT_TRUE(isBlankText(p.cell(rec, lower)));
        EXPECT_FALSE(rules::clipboardEmpty());
        p.setCell(rec, fixed, blank);
        ui_->clear();
        p.PASTE();
        EXPECT_TRUE(ui_->messages().empty());
        // Nutrients and ratios keep four decimals, shares three.
        EXPECT_EQ(trimBlanks(p.cell(rec, lower)), pane == 2 || pane == 4 ? "3.0000" : "3.000");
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
