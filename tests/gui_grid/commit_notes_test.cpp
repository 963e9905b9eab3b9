// A check that speaks while the grid commits a typed text: the box comes
// after the commit, the cell keeps its old value and the cursor stays on it.
#include <gtest/gtest.h>

#include <QWidget>

#include "dialogs/enter_moves_on.h"
#include "grid_helpers.h"
#include "support/refused_edit.h"

using namespace gridtest;

namespace {

struct Leave {
    const char* name;
    int key;
};

TEST(GridCommitNotes, ARefusalSpeaksAfterTheCommitAndKeepsTheCell) {
    // SHARE is the last column: leaving it goes on to the next row, and the
    // grid follows the record there.
    for (const Leave leave : {Leave{"Enter", Qt::Key_Return}, Leave{"Tab", Qt::Key_Tab}}) {
        for (const int frozen : {0, 2}) {
            for (const char* edited : {"PRICE", "SHARE"}) {
                SCOPED_TRACE(std::string(leave.name) + " on " + edited + (frozen ? " with frozen columns" : ""));
                QWidget window;
                ArrayServer server(ingredientFields(), ingredientRows());
                auto* grid = new Grid(&window);
                grid->resize(520, 220);
                grid->use(&server);
                grid->closeColumn(grid->columnPos("STOCK"));
                grid->setEditable(true);
                grid->setTabKeyNavigation(true);
                grid->getOpenColumn("PRICE")->editable = true;
                grid->getOpenColumn("SHARE")->editable = true;
                grid->setFrozenColumns(frozen);
                grid->recalculate();
                tarvo::EnterMovesOn::install(&window, {grid});
                int followUps = 0;
                grid->validateEdit = [&window](int, int, std::string& text) {
                    if (ArrayServer::numberValue(text) <= 100) return true;
                    tarvo::ui::current().message({"Warning...", "Too dear", tarvo::ui::Icon::Warning,
                                                  tarvo::ui::Buttons::Ok, &window});
                    return false;
                };
                grid->afterEdit = [&followUps](int, int) { ++followUps; };
                window.resize(560, 260);
                window.show();
                settle();
                const int column = grid->columnPos(edited);
                const std::string before = server.get(3, edited);

                const tarvo::test::LeftCell left = tarvo::test::typeAndLeave(*grid, 3, column, "999", leave.key);
                ASSERT_TRUE(left.editorOpened);
                EXPECT_EQ(left.boxes, QStringList{"Too dear"});
                EXPECT_EQ(server.get(3, edited), before);
                EXPECT_EQ(followUps, 0);
                EXPECT_EQ(grid->currentRecNo(), 3);
                EXPECT_EQ(grid->currentColumn(), column);
                EXPECT_TRUE(left.onlyCurrentSelected);
                EXPECT_FALSE(grid->isEditing());

                // An accepted text goes in at once and moves on without a box.
                const tarvo::test::LeftCell ok = tarvo::test::typeAndLeave(*grid, 3, column, "9", leave.key);
                EXPECT_TRUE(ok.boxes.isEmpty());
                EXPECT_EQ(ArrayServer::numberValue(server.get(3, edited)), 9);
                EXPECT_EQ(followUps, 1);
            }
        }
    }
}

}  // namespace
