// The section pane under a descriptor other than the ingredient window's:
// a nutrient pane as the two-pane and compact windows will configure it.
#include "gui_entry/entry_fixture.h"
#include "panes/pane_host.h"
#include "panes/section_pane.h"

namespace tarvo::entrytest {
namespace {

using panes::ColumnRole;
using panes::FooterKind;

// `compact`: written back row by row, as the compact window's nutrient pane.
panes::PaneDescriptor nutrientPane(bool compact) {
    panes::PaneDescriptor p;
    p.name = "TEST_BM_PANE";
    p.section = rules::Section::Nutrients;
    // Each column gives its grid position, field, type, width, header, role and footer kind; the
    // Lower, Upper and Fixed roles mark the cells the tests below type into, and the Result roles
    // mark cells the model fills.
    p.columns = {
        {1, "BMKOD", 'N', 3, "\r\nCod", "", ColumnRole::Code, FooterKind::Hash},
        {2, "BMNAME", 'C', 15, "Nutrient\r\nName", "", ColumnRole::Name, FooterKind::None},
        {3, "BMUNIT", 'C', 11, "\r\nUnit", "", ColumnRole::Text, FooterKind::None},
        {4, "BMFIX", 'C', 11, "Fixed,\r\n", "", ColumnRole::Fixed, FooterKind::None},
        {5, "BMLLIMIT", 'C', 11, "Lower\r\nLimit", "", ColumnRole::Lower, FooterKind::None},
        {6, "BMULIMIT", 'C', 11, "Upper\r\nLimit", "", ColumnRole::Upper, FooterKind::None},
        {7, "BMACOZUM", 'C', 11, "Solution", "", ColumnRole::Result, FooterKind::None},
        {8, "BMGOLGE", 'C', 11, "Shadow", "", ColumnRole::OtherResult, FooterKind::None},
        {9, "BMKMDEGER", 'C', 11, "DM basis", "", ColumnRole::OtherResult, FooterKind::None},
        {10, "BMOCOZUM", 'C', 11, "Previous", "", ColumnRole::Result, FooterKind::None},
        {11, "BMCFARKI", 'C', 11, "Diff-I", "", ColumnRole::OtherResult, FooterKind::None},
        {12, "BMKCOZUM", 'C', 11, "Saved", "", ColumnRole::Result, FooterKind::None},
        {13, "BMKCFARKI", 'C', 11, "Diff-II", "", ColumnRole::OtherResult, FooterKind::None},
    };
    p.limits = {rules::Normaliser::Nutrient};
    p.iconLabel = "BMICON";
    p.iconColumnAt = 7;
    // Only WEIGHT's fixed value is locked, so typing into record 1's BMFIX leaves its loaded
    // 1.0000 in place; WEIGHT and DM are both listed as reserved rows.
    p.fixedLockedRows = {"WEIGHT"};
    p.reservedRows = {"WEIGHT", "DM"};
    // The compact pane writes rows back by position, the other replaces them; the crossing-limit
    // test uses the compact form to show that the model's result cells survive a stale grid value.
    p.writeBack = compact ? panes::WriteBack::ByPosition : panes::WriteBack::Replace;
    // CP keeps two decimals and every other row four, so "1.2359" is refused on CP (record 3) but
    // stored whole on DM (record 2).
    p.rowDecimals = [](const std::string& name) { return name == "CP" ? 2 : 4; };
    return p;
}

// The host hands the pane to itself as host; the destructor body runs before the QWidget base is
// torn down, so the pane is detached while the host still exists.
class TestHost : public QWidget, public panes::PaneHost {
public:
    explicit TestHost(const panes::PaneDescriptor& d) { pane = new panes::SectionPane(d, this, this); }
    ~TestHost() override { pane->detachHost(); }
    std::vector<panes::SectionPane*> hostPanes() const override { return {pane}; }
    QWidget* hostWidget() override { return this; }
    panes::SectionPane* pane;
};

// The name is padded to 15 characters, BMNAME's width, as the grid stores it.
ModelRow nutrient(long code, const char* name) {
    ModelRow r(kBmCells);
    r.code = code;
    r.cell(2) = test::padTo(name, 15);
    return r;
}

class SectionPaneTest : public EntryTest {
protected:
    // Records 1 to 3 are WEIGHT, DM and CP in this order, and WEIGHT's fixed cell (cell 4) holds
    // 1.0000, the value the locked-row check must keep.
    void load() {
        model().GABM.assign({nutrient(1, "WEIGHT"), nutrient(2, "DM"), nutrient(3, "CP")});
        model().GABMNAMES.assign({"WEIGHT", "DM", "CP"});
        model().GABM[0].cell(4) = "     1.0000";
    }
    // POSTINIT runs after the host is sized and shown; settle lets pending events finish before a
    // test types.
    void make(bool compact) {
        descriptor_ = nutrientPane(compact);
        host_ = std::make_unique<TestHost>(descriptor_);
        host_->resize(900, 300);
        host_->show();
        host_->pane->POSTINIT();
        gridtest::settle();
    }
    // Return commits the edit only when the grid opened an editor; the settle lets that commit
    // reach the pane's server before at() reads it.
    void typeIn(int rec, const char* field, const QString& text) {
        ProgramGrid& g = *host_->pane->BROWSER();
        g.gotoRecord(rec);
        g.setCurrentColumn(g.columnPos(field));
        g.setFocus();
        gridtest::typeText(g, text);
        if (QLineEdit* e = gridtest::editor(g)) gridtest::key(e, Qt::Key_Return);
        gridtest::settle();
    }
    // This reads the pane's own copy of the rows; the model changes only when SONKONT2 writes them
    // back.
    std::string at(int rec, const char* field) { return host_->pane->server()->get(rec, field); }

    panes::PaneDescriptor descriptor_;
    std::unique_ptr<TestHost> host_;
};

TEST_F(SectionPaneTest, RowDecimalsAndTheLockedFixedValue) {
    load();
    make(false);
    typeIn(3, "BMLLIMIT", "1.23");
    EXPECT_EQ(at(3, "BMLLIMIT"), "     1.2300");
    // Two decimals more than the row keeps would be stored cut: refused.
    typeIn(3, "BMLLIMIT", "1.2359");
    EXPECT_EQ(at(3, "BMLLIMIT"), "     1.2300");
    typeIn(2, "BMLLIMIT", "1.2359");
    EXPECT_EQ(at(2, "BMLLIMIT"), "     1.2359");
    typeIn(1, "BMFIX", "2");
    EXPECT_EQ(at(1, "BMFIX"), "     1.0000");
    // A minus where the descriptor takes none is refused whole: the old
    // value stays, and the digits are not taken for another number.
    typeIn(3, "BMULIMIT", "-5");
    EXPECT_EQ(at(3, "BMULIMIT"), "           ");
    typeIn(3, "BMULIMIT", "5");
    EXPECT_EQ(at(3, "BMULIMIT"), "     5.0000");
    // SONKONT2 returns true when it wrote changes back, raising GLBMCHANGED; the upper limit 5
    // lands in GABM[2], CP's row, at cell 6, the BMULIMIT column.
    EXPECT_TRUE(host_->pane->SONKONT2());
    EXPECT_TRUE(model().GLBMCHANGED);
    EXPECT_EQ(model().GABM[2].cell(6), "     5.0000");
    EXPECT_FALSE(host_->pane->SONKONT2());  // nothing changed since
}

TEST_F(SectionPaneTest, ACrossingLimitIsRefusedAndAPositionWriteBackKeepsTheModelsResults) {
    load();
    model().GABM[2].cell(6) = "    10.0000";
    model().GABM[2].cell(7) = "    18.0000";
    make(true);
    // A lower limit of 12 above the upper limit 10 is refused: the cell stays blank and one
    // message names the upper limit.
    typeIn(3, "BMLLIMIT", "12");
    EXPECT_EQ(at(3, "BMLLIMIT"), B);
    EXPECT_EQ(at(3, "BMULIMIT"), "    10.0000");
    ASSERT_EQ(ui_->messages().size(), 1u);
    EXPECT_EQ(ui_->messages()[0].text,
              std::string(rules::kIncompatibleText) + "\r\n\r\nThe lower limit must be below the upper limit, 10.0000.");
    typeIn(3, "BMLLIMIT", "4");
    // The ByPosition write-back takes the lower limit 4 into cell 5 but keeps the model's result
    // of 18 in cell 7, not this grid value of 0.
    host_->pane->setCell(3, 7, "     0.0000");  // a stale result in the grid copy
    host_->pane->SONKONT2();
    EXPECT_EQ(model().GABM[2].cell(5), "     4.0000");
    EXPECT_EQ(model().GABM[2].cell(7), "    18.0000");
}

TEST_F(SectionPaneTest, AfterASolveTheResultCellsComeFromTheModel) {
    load();
    make(false);
    typeIn(3, "BMFIX", "20");  // an edit the solve's write-back took along
    host_->pane->SONKONT2();
    // These stand for a solve's results in BMACOZUM (cell 7) and BMKMDEGER (cell 9); afterSolve
    // copies them into the grid while the typed fixed value stays at 20.
    model().GABM[2].cell(7) = "    20.0000";
    model().GABM[2].cell(9) = "    22.2222";
    host_->pane->afterSolve();
    EXPECT_EQ(at(3, "BMACOZUM"), "    20.0000");
    EXPECT_EQ(at(3, "BMKMDEGER"), "    22.2222");
    EXPECT_EQ(at(3, "BMFIX"), "    20.0000");
}

}  // namespace
}  // namespace tarvo::entrytest
