// Toolbar pictures are the program's own, whatever the desktop's icon theme.
#include <gtest/gtest.h>

#include <vector>

#include "compact/combination_menus.h"
#include "entry/entry_menus.h"
#include "entry/matrix_menus.h"
#include "gui_shell/toolbar_pictures.h"
#include "platform/gui/toolbar_images.h"
#include "refdata/animal_type_menus.h"
#include "shell/command_table.h"
#include "shell/pad_tables.h"
#include "twopane/two_pane_menu.h"

namespace tarvo {
namespace {

TEST(ToolbarPictures, EveryButtonOfEveryToolbarTableShowsItsCataloguePicture) {
    test::NoIconTheme bare;
    struct Table {
        const char* what;
        const std::vector<shell::ToolbarEntry>& bar;
    };
    const Table tables[] = {
        {"formulation", shell::formulationToolbar()},   {"maintenance", shell::maintenanceToolbar()},
        {"editor", shell::editorToolbar()},             {"report pad", shell::standardPadToolbar()},
        {"ingredients", entry::ymGirMenuToolbar()},     {"nutrients", entry::bmGirMenuToolbar()},
        {"ratios", entry::bmoGirMenuToolbar()},         {"groups", entry::ymGrubuMenuToolbar()},
        {"matrix", entry::amatGirMenuToolbar()},        {"two panes", twopane::ymBmBirMenuToolbar()},
        {"combinations", ymKombToolbarTable()},         {"animal types", refdata::htBmsMenuToolbar()},
    };
    for (const Table& t : tables) {
        for (const shell::ToolbarEntry& b : t.bar) {
            if (b.id == 0) continue;
            SCOPED_TRACE(std::string(t.what) + ": " + b.tooltip);
            const char* name = gui::toolbarImageName(b.image);
            ASSERT_NE(name, nullptr) << b.image;
            const QIcon icon = gui::toolbarIcon(b.image);
            ASSERT_FALSE(icon.isNull());
            EXPECT_EQ(test::imageOf(icon), test::catalogueImage(name));
        }
    }
    // The edit commands show what they do.
    EXPECT_STREQ(gui::toolbarImageName(101), "EDITCUT");    // scissors
    EXPECT_STREQ(gui::toolbarImageName(31), "EDITCOPY");    // two sheets
    EXPECT_STREQ(gui::toolbarImageName(102), "EDITPASTE");  // a clipboard
}

}  // namespace
}  // namespace tarvo
