// A check that speaks while the grid commits a typed text: the box comes
// after the commit, the cell keeps its old value and the cursor stays on it.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>
#include <QWidget>

#include "dialogs/enter_moves_on.h"
#include "grid_helpers.h"
#include "platform/text/number_entry.h"
#include "support/refused_edit.h"
#include "support/scripted_ui.h"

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

// A confirming button settles the grid with finishEdit before it acts.
// However the click reaches the program, a text the cell refuses is said
// before the command goes on, and the command does nothing with the old
// value. A quick click (the press and the release delivered together) lets
// Qt commit the editor as the button takes the focus and runs the command
// before the event loop has said that commit's refusal.
TEST(GridCommitNotes, AConfirmingButtonSaysARefusalHoweverTheClickComesAndDoesNothing) {
    enum class Road {
        QuickClick,      // the press takes the focus; the release clicks at once
        FocusLeftFirst,  // the editor is already committed, its refusal waiting
        NoFocusButton,   // a toolbar-like button: the editor is still open
    };
    struct Case {
        const char* name;
        Road road;
        QString typed;
        const char* stored;  // nullptr: refused, the old value kept
    } cases[] = {
        {"a quick click", Road::QuickClick, "6.12345", nullptr},
        {"a click after the focus left", Road::FocusLeftFirst, "6.12345", nullptr},
        {"a button that takes no focus", Road::NoFocusButton, "6.12345", nullptr},
        {"a quick click on a kept value", Road::QuickClick, "6.5", "6.500"},
        {"a click after the focus left a kept value", Road::FocusLeftFirst, "6.5", "6.500"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tarvo::test::ScopedScriptedUi ui;
        EditableGrid g({"PRICE"}, {{"PRICE", tarvo::text::NumberSign::Unsigned}});
        g.grid->getOpenColumn("PRICE")->decimals = [](int) { return 3; };
        auto* ok = new QPushButton("Ok", &g.window);
        ok->move(10, 230);
        ok->show();
        if (c.road == Road::NoFocusButton) ok->setFocusPolicy(Qt::NoFocus);
        int acted = 0;
        QObject::connect(ok, &QPushButton::clicked, [&] {
            if (!g.grid->finishEdit()) return;
            ++acted;
        });
        g.window.activateWindow();
        settle();
        const int price = g.grid->columnPos("PRICE");
        const std::string before = g.server.get(2, price);
        g.grid->gotoRecord(2);
        g.grid->setCurrentColumn(price);
        g.grid->setFocus();
        typeText(*g.grid, c.typed);
        ASSERT_NE(editor(*g.grid), nullptr);

        switch (c.road) {
        case Road::QuickClick:
        case Road::NoFocusButton: QTest::mouseClick(ok, Qt::LeftButton); break;
        case Road::FocusLeftFirst:
            ok->setFocus(Qt::MouseFocusReason);
            ASSERT_FALSE(g.grid->isEditing());
            ok->click();
            break;
        }
        // Said before the command went on, not later from the event loop.
        const std::size_t said = ui->messages().size();
        if (c.stored) {
            EXPECT_EQ(said, 0u);
            EXPECT_EQ(acted, 1);
            EXPECT_EQ(ArrayServer::trimmed(g.server.get(2, price)), c.stored);
        } else {
            ASSERT_EQ(said, 1u);
            EXPECT_EQ(ui->messages()[0].text, tarvo::text::decimalsRefusal(3));
            EXPECT_EQ(acted, 0);
            EXPECT_EQ(g.server.get(2, price), before);
            EXPECT_EQ(g.grid->currentRecNo(), 2);
            EXPECT_EQ(g.grid->currentColumn(), price);
        }
        settle();
        EXPECT_EQ(ui->messages().size(), said);  // said once
    }
}

}  // namespace
