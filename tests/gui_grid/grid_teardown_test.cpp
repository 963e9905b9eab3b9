// A grid goes away in every way a window lets it: nothing may call back into
// a grid whose members are gone (the sanitizer build catches what a plain
// build would not).
#include <gtest/gtest.h>

#include <QVBoxLayout>
#include <QWidget>

#include <memory>

#include "grid_helpers.h"

using namespace gridtest;

namespace {

enum class Ending { GridIsTheWindow, WindowDeleted, GridDeleted, ServerFirst, WhileEditing, NeverShown };

// A window holding a grid (or the grid as a window of its own) with frozen
// columns, a footer and an open editor or not, built and torn down as
// `ending` says.
void buildAndTearDown(Ending ending) {
    auto server = std::make_unique<ArrayServer>(ingredientFields(), ingredientRows());
    std::unique_ptr<QWidget> window;
    Grid* grid = nullptr;
    if (ending == Ending::GridIsTheWindow) {
        // Closing a shown window hides its children first, while it is
        // already being destroyed.
        grid = new Grid;
        window.reset(grid);
    } else {
        window = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(window.get());
        grid = new Grid(window.get());
        layout->addWidget(grid);
    }
    window->resize(480, 240);
    grid->use(server.get());
    grid->setEditable(true);
    grid->getOpenColumn("PRICE")->editable = true;
    grid->setFrozenColumns(2);
    grid->setFooterHeight(24);
    grid->setFooter(grid->columnPos("PRICE"), "Total");
    grid->recalculate();
    if (ending != Ending::NeverShown) {
        window->show();
        settle();
    }
    switch (ending) {
        case Ending::GridIsTheWindow:
        case Ending::WindowDeleted:
        case Ending::NeverShown: window.reset(); break;
        case Ending::GridDeleted:
            delete grid;
            settle();
            window.reset();
            break;
        case Ending::ServerFirst:
            server.reset();
            settle();
            window.reset();
            break;
        case Ending::WhileEditing:
            grid->setCurrentColumn(grid->columnPos("PRICE"));
            typeText(*grid, "5");
            window.reset();
            break;
    }
    settle();
}

}  // namespace

TEST(GridTeardown, AGridWithFrozenColumnsAndAFooterGoesAwayCleanly) {
    const Ending endings[] = {Ending::GridIsTheWindow, Ending::WindowDeleted, Ending::GridDeleted, Ending::ServerFirst,
                              Ending::WhileEditing, Ending::NeverShown};
    for (int round = 0; round < 5; ++round)
        for (const Ending e : endings) {
            SCOPED_TRACE(static_cast<int>(e));
            buildAndTearDown(e);
        }
}
