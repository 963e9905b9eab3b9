// The grid kit's drop-down editor for a column with choices.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>

#include "platform/gui/grid/array_server.h"
#include "platform/gui/grid/grid.h"
#include "platform/gui/qtext.h"

namespace tarvo {
namespace {

using gui::ArrayServer;
using gui::Grid;

// A grid over two rows of data, whose NAME column has a three-entry choice list and hooks that log
// what they see.
class GridChoiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Field tuples give name, type letter, width and decimals. Row 2's name keeps trailing
        // blanks to test that the editor still finds "Soya".
        server = new ArrayServer({{"CODE", 'N', 3, 0}, {"NAME", 'C', 20, 0}},
                                 {{"  1", "Arpa"}, {"  2", "Soya       "}, {"  3", "Kepek"}});
        grid = new Grid;
        // Parenting to the grid makes the delete in TearDown free the server too.
        server->setParent(grid);
        grid->use(server);
        grid->setEditable(true);
        gui::GridColumn* name = grid->getOpenColumn("NAME");
        // Both the grid and the column must be editable for the drop-down to open.
        name->editable = true;
        // "Mısır" (maize) in 1254 bytes: the list goes through the codec.
        name->choices = {"Arpa", "Soya", "M\xFDs\xFDr"};
        // Logs each text. It refuses "Arpa" everywhere except record 1, and otherwise appends "*",
        // so the stored value shows the hook's rewrite.
        grid->validateEdit = [this](int rec, int pos, std::string& text) {
            seen.push_back(text);
            if (text == "Arpa" && rec != 1) return false;  // refused: the cell keeps its value
            text += "*";
            (void)pos;
            return true;
        };
        // Records only the record number; it should run only after an accepted, changed value.
        grid->afterEdit = [this](int rec, int) { after.push_back(rec); };
        grid->resize(300, 200);
        grid->show();
    }
    void TearDown() override { delete grid; }

    // Column 2 is NAME. edit is reached through the QAbstractItemView base, and the result is null
    // when no combo box was opened.
    QComboBox* openEditor(int rec) {
        grid->gotoRecord(rec);
        grid->setCurrentColumn(2);
        static_cast<QAbstractItemView*>(grid)->edit(grid->currentIndex());
        return qobject_cast<QComboBox*>(grid->indexWidget(grid->currentIndex()));
    }
    // Emits activated as a user pick would, commits, then flushes deferred deletes so the closed
    // editor is gone before the next one opens.
    void pick(QComboBox* box, const QString& text) {
        box->setCurrentIndex(box->findText(text));
        emit box->activated(box->currentIndex());
        grid->commitEdit();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    ArrayServer* server = nullptr;
    Grid* grid = nullptr;
    std::vector<std::string> seen;
    std::vector<int> after;
};

TEST_F(GridChoiceTest, TheEditorOffersTheListAndTakesNoTyping) {
    QComboBox* box = openEditor(2);
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(box->isEditable());
    ASSERT_EQ(box->count(), 3);
    EXPECT_EQ(box->itemText(2), QString::fromUtf8("Mısır"));
    EXPECT_EQ(box->currentText(), "Soya");  // the cell's text, found without its blanks
}

TEST_F(GridChoiceTest, APickGoesThroughTheEditHooks) {
    struct Case {
        int rec;
        const char* pick;
        std::string stored;
        std::vector<std::string> seen;
        std::vector<int> after;
    };
    // The three cases cover an accepted pick rewritten to "M…r*", a refused pick, and re-picking
    // the current value, which calls no hook.
    const std::vector<Case> cases = {
        {2, "Mısır", "M\xFDs\xFDr*", {"M\xFDs\xFDr"}, {2}},  // rewritten by the check, then stored
        {3, "Arpa", "Kepek", {"Arpa"}, {}},                  // refused: unchanged, no follow-up
        {2, "Soya", "Soya       ", {}, {}},                  // the same choice is no change
    };
    for (const Case& c : cases) {
        // The first case writes to row 2, so it is reset before each case.
        server->put(2, 2, "Soya       ");
        seen.clear();
        after.clear();
        QComboBox* box = openEditor(c.rec);
        ASSERT_NE(box, nullptr) << c.pick;
        pick(box, QString::fromUtf8(c.pick));
        EXPECT_EQ(server->get(c.rec, 2), c.stored) << c.pick;
        EXPECT_EQ(seen, c.seen) << c.pick;
        EXPECT_EQ(after, c.after) << c.pick;
    }
}

TEST_F(GridChoiceTest, ACellOutsideTheListStaysUntilAChoiceIsMade) {
    QComboBox* box = openEditor(3);  // "Kepek" is not a choice
    ASSERT_NE(box, nullptr);
    // A value that is not in the list leaves no item selected. Committing then writes nothing, and
    // the check is never called.
    EXPECT_EQ(box->currentIndex(), -1);
    grid->commitEdit();
    EXPECT_EQ(server->get(3, 2), "Kepek");
    EXPECT_TRUE(seen.empty());
}

}  // namespace
}  // namespace tarvo
