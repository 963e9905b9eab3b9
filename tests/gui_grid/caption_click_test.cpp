#include <gtest/gtest.h>

#include <QHeaderView>
#include <QWidget>

#include "gui_grid/grid_helpers.h"

using namespace gridtest;

namespace {

// A left press on a caption reports its column, in the frozen part and in
// the rest; other buttons do not, and the current record stays.
TEST(GridCaptionClick, ReportsTheColumnOfALeftPressOnItsCaption) {
    QWidget owner;
    owner.resize(600, 300);
    auto* grid = new Grid(&owner);
    grid->resize(580, 280);
    auto* server = new ArrayServer(ingredientFields(), ingredientRows(), &owner);
    grid->use(server);
    grid->setFrozenColumns(2);
    grid->recalculate();
    owner.show();
    settle();
    server->goTo(3);
    std::vector<int> clicked;
    QObject::connect(grid, &tarvo::gui::Grid::captionClicked, [&](int pos) { clicked.push_back(pos); });

    auto press = [](QHeaderView* header, int pos, Qt::MouseButton b) {
        click(header->viewport(), QPoint(header->sectionViewportPosition(pos - 1) + 3, 5), b);
        settle();
    };
    ASSERT_TRUE(grid->frozenView()->isVisible());
    press(grid->frozenView()->horizontalHeader(), 2, Qt::LeftButton);
    press(grid->horizontalHeader(), 4, Qt::LeftButton);
    press(grid->horizontalHeader(), 3, Qt::RightButton);
    EXPECT_EQ(clicked, (std::vector<int>{2, 4}));
    EXPECT_EQ(server->recNo(), 3);
}

}  // namespace
