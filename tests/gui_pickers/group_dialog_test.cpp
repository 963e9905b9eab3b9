/*
 * Tests the group dialog over a problem with five ingredients and two groups, working it through
 * its handlers: CHKSELECT toggles the current row, PBKAYDET saves, and close goes through the
 * close box. Each test then reads RESULT, ANSELECTED and CGRPNAME and checks the messages that the
 * scripted UI in ReferenceFolder logged, with answers queued in advance. The cases cover editing
 * an existing group, building a new one, refusing names that are used or that the tables cannot
 * keep, and cancelling at the leave question.
 */
#include "dialogs/group_dialog.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <QApplication>
#include <QLineEdit>

#include "gui_grid/grid_helpers.h"
#include "platform/gui/qtext.h"
#include "reference_data.h"
#include "support/table_names.h"

using namespace tarvo;
using pickertest::ReferenceFolder;

namespace {

class GroupDialogTest : public ::testing::Test {
protected:
    // ref_ is a member, so its constructor resets the model before SetUp runs and the data below
    // survives. Each matrix row is a group and each column an ingredient. The first row mixes
    // "1.0", "1.0000", "0.0000", blanks and " 1.0000", and the test below expects members 1, 2 and
    // 5, so blanks count as "not a member" and padding is ignored.
    void SetUp() override {
        ProblemModel& m = model();
        m.GAYMNAMES.assign({"ARPA", "MISIR", "KEPEK", "SOYA", "MELAS"});
        m.GAYMGNAMES.assign({"CEREALS", "OTHERS"});
        m.GAYMGMAT.assign({{"1.0", "1.0000", "0.0000", "           ", " 1.0000"}, {"0", "0", "1", "1", "0"}});
    }
    // Records are numbered from 1 and column 1 holds the check, so out[i] is the state of
    // ingredient i+1.
    static std::vector<bool> checks(GRUP_BELIR_DLG& d) {
        std::vector<bool> out;
        for (int rec = 1; rec <= d.BROWSER->server()->recCount(); ++rec) out.push_back(d.BROWSER->server()->logical(rec, 1));
        return out;
    }
    static std::vector<std::string> texts(ReferenceFolder& ref) {
        std::vector<std::string> out;
        for (const auto& m : ref.ui->messages()) out.push_back(m.text);
        return out;
    }
    // CHKSELECT acts on the current record, so the grid must move to rec first.
    static void toggle(GRUP_BELIR_DLG& d, int rec) {
        d.BROWSER->gotoRecord(rec);
        d.CHKSELECT();
    }
    ReferenceFolder ref_;
};

TEST_F(GroupDialogTest, AnExistingGroupOpensWithItsMembersAndAFixedName) {
    // Group 1 is the first matrix row, which gives members 1, 2 and 5.
    GRUP_BELIR_DLG d(nullptr, GroupToEdit{1, "CEREALS"});
    EXPECT_EQ(checks(d), (std::vector<bool>{true, true, false, false, true}));
    EXPECT_EQ(d.SLE_GADI->text(), "CEREALS");
    EXPECT_FALSE(d.SLE_GADI->isEnabled());
    EXPECT_FALSE(d.checkChanged());
    // Save without a change hands back nothing.
    d.PBKAYDET();
    EXPECT_EQ(d.RESULT, 0);
    EXPECT_TRUE(d.ANSELECTED.empty());

    GRUP_BELIR_DLG e(nullptr, GroupToEdit{1, "CEREALS"});
    // Unchecking record 5 leaves members 1 and 2, and ANSELECTED returns them as record numbers.
    toggle(e, 5);
    e.PBKAYDET();
    EXPECT_EQ(e.RESULT, 1);
    EXPECT_EQ(e.ANSELECTED, (std::vector<int>{1, 2}));
    EXPECT_TRUE(e.CGRPNAME.empty());  // only a new group gets a name back
}

TEST_F(GroupDialogTest, ANewGroupNeedsTwoMembersAndAName) {
    // Without a GroupToEdit the dialog starts a new group with nothing checked and an editable
    // name.
    GRUP_BELIR_DLG d(nullptr);
    d.show();
    gridtest::clickCell(*d.BROWSER, 4, 3);
    EXPECT_TRUE(d.checkChanged());
    d.PBKAYDET();
    // One member is too few, so save says so once and the dialog stays open.
    ASSERT_EQ(ref_.ui->messages().size(), 1u);
    EXPECT_EQ(ref_.ui->messages()[0].text, "At least two feed items form a group!");
    EXPECT_TRUE(d.isVisible());
    toggle(d, 2);
    d.SLE_GADI->setText("   ");  // blanks are no name
    d.PBKAYDET();
    // Record 2 brings the count to two members, so the blank name is now the only thing refused.
    EXPECT_EQ(ref_.ui->messages().back().text, "Group name not entered!");
    d.SLE_GADI->setText(" PROTEIN MIX ");
    d.PBKAYDET();
    // Leading and trailing blanks are trimmed, so " PROTEIN MIX " comes back as "PROTEIN MIX".
    EXPECT_EQ(d.RESULT, 1);
    // Records were checked as 4 then 2, but ANSELECTED lists them in ascending order.
    EXPECT_EQ(d.ANSELECTED, (std::vector<int>{2, 4}));
    EXPECT_EQ(d.CGRPNAME, "PROTEIN MIX");
}

TEST_F(GroupDialogTest, AUsedNameIsRefusedWhenLeavingTheFieldAtSaveAndThroughTheCloseBox) {
    // result -1 on the Save path only marks the case as refused (result != 1). That path checks
    // RESULT against 0 instead.
    struct Case {
        const char* why;
        const char* name;
        bool viaClose;
        int result;
    };
    // " CEREALS" is refused once trimmed, while "cereals" is accepted, so the used-name check
    // trims blanks but keeps case.
    const Case cases[] = {
        {"Save", "OTHERS", false, -1},  // refused, the dialog stays
        {"close box, Yes", " CEREALS", true, 0},
        {"close box, Yes with a name of another case", "cereals", true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Each case starts with an empty message log, so the counts below see only this case.
        ref_.ui->clear();
        GRUP_BELIR_DLG d(nullptr);
        d.show();
        toggle(d, 1);
        toggle(d, 3);
        d.SLE_GADI->setText(c.name);
        if (c.viaClose) {
            ref_.ui->answer(ui::Answer::Yes);
            d.close();
            EXPECT_EQ(d.RESULT, c.result);
        } else {
            d.PBKAYDET();
            EXPECT_TRUE(d.isVisible());
            EXPECT_EQ(d.RESULT, 0);
        }
        const bool refused = c.result != 1;
        // The refusal is said once; through the close box it comes before
        // the question, and the Yes after it says that nothing was saved.
        const auto& said = ref_.ui->messages();
        EXPECT_EQ(std::count_if(said.begin(), said.end(),
                                [](const auto& m) { return m.text == "Group name available. Enter another one..."; }),
                  refused ? 1 : 0);
        if (refused && c.viaClose) {
            ASSERT_GE(said.size(), 3u);
            EXPECT_EQ(said.front().text, "Group name available. Enter another one...");
            // rfind with position 0 returns 0 only when the last message begins with the phrase.
            EXPECT_EQ(said.back().text.rfind("Nothing has been saved", 0), 0u) << said.back().text;
        }
        if (refused) {
            // A refused name stays in the field. It is compared trimmed because the case may carry
            // a leading blank.
            EXPECT_EQ(d.SLE_GADI->text().trimmed(), QString(c.name).trimmed());
        }
        EXPECT_TRUE(ref_.ui->scriptDone());
    }
}

// Escape or the close box at the question (Cancel) keep the dialog open
// with its selection and name.
TEST_F(GroupDialogTest, CancelAtTheQuestionKeepsTheDialogAndItsSelection) {
    GRUP_BELIR_DLG d(nullptr);
    d.show();
    toggle(d, 1);
    toggle(d, 3);
    d.SLE_GADI->setText("MIX");
    ref_.ui->answer(ui::Answer::Cancel);
    d.close();
    // Cancel adds nothing after the question, so the question is the only message.
    EXPECT_EQ(texts(ref_), std::vector<std::string>{"A new election has been held, will it be saved?"});
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(d.RESULT, 0);
    EXPECT_EQ(d.GETTOTSELNO(), 2);
    EXPECT_EQ(d.SLE_GADI->text(), "MIX");
}

TEST_F(GroupDialogTest, ANameTheTablesCannotKeepIsRefusedWhole) {
    // Each entry pairs a typed name with the form the tables keep, or with none when that name
    // cannot be stored.
    for (const test::TableName& name : test::kTableNames) {
        SCOPED_TRACE(name.typed);
        ref_.ui->clear();
        GRUP_BELIR_DLG d(nullptr);
        d.show();
        toggle(d, 1);
        toggle(d, 3);
        d.SLE_GADI->setText(QString::fromUtf8(name.typed));
        d.PBKAYDET();
        if (!name.kept) {
            // The refusal text is built from the typed name and the field label, and it must be
            // the only message.
            EXPECT_EQ(texts(ref_), std::vector<std::string>{*paths::tableNameRefusal(name.typed, "group name")});
            EXPECT_TRUE(d.isVisible());
            EXPECT_EQ(d.RESULT, 0);
            EXPECT_TRUE(d.CGRPNAME.empty());
            continue;
        }
        EXPECT_TRUE(ref_.ui->messages().empty());
        EXPECT_EQ(d.RESULT, 1);
        // CGRPNAME holds the stored form, which can differ from what was typed.
        EXPECT_EQ(d.CGRPNAME, name.kept);
    }
}

TEST_F(GroupDialogTest, LeavingTheNameFieldChecksIt) {
    GRUP_BELIR_DLG d(nullptr);
    d.show();
    d.activateWindow();
    d.SLE_GADI->setFocus();
    // settle lets the queued focus events run, so the field really has focus before it is left.
    gridtest::settle();
    d.SLE_GADI->setText("OTHERS");
    // The check runs on leaving the field. No save is involved.
    d.BROWSER->setFocus();
    gridtest::settle();
    ASSERT_EQ(ref_.ui->messages().size(), 1u);
    EXPECT_EQ(ref_.ui->messages()[0].caption, "Warning...");
    // The typed name stays, selected, so the next key replaces it.
    EXPECT_EQ(d.SLE_GADI->text(), "OTHERS");
    EXPECT_EQ(d.SLE_GADI->selectedText(), "OTHERS");
}

}  // namespace
