// Toolbar pictures are the program's own, whatever the desktop's icon theme.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>

#include <memory>
#include <vector>

#include "panes/combination_menus.h"
#include "entry/entry_menus.h"
#include "entry/matrix_menus.h"
#include "gui_shell/toolbar_pictures.h"
#include "platform/gui/images.h"
#include "platform/gui/toolbar_images.h"
#include "refdata/animal_type_menus.h"
#include "shell/command_table.h"
#include "shell/pad_tables.h"
#include "panes/two_pane_menu.h"

namespace tarvo {
namespace {

struct Table {
    const char* what;
    const std::vector<shell::ToolbarEntry>& bar;
};

std::vector<Table> toolbarTables() {
    return {
        {"formulation", shell::formulationToolbar()},   {"maintenance", shell::maintenanceToolbar()},
        {"editor", shell::editorToolbar()},             {"report pad", shell::standardPadToolbar()},
        {"ingredients", entry::ymGirMenuToolbar()},     {"nutrients", entry::bmGirMenuToolbar()},
        {"ratios", entry::bmoGirMenuToolbar()},         {"groups", entry::ymGrubuMenuToolbar()},
        {"matrix", entry::amatGirMenuToolbar()},        {"two panes", panes::ymBmBirMenuToolbar()},
        {"combinations", ymKombToolbarTable()},         {"animal types", refdata::htBmsMenuToolbar()},
    };
}

TEST(ToolbarPictures, EveryButtonOfEveryToolbarTableShowsItsCataloguePicture) {
    test::NoIconTheme bare;
    for (const Table& t : toolbarTables()) {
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

// Closing the problem file is not deleting: no other command of any
// toolbar (the child windows' Delete among them) shows Close's picture.
TEST(ToolbarPictures, CloseHasAPictureOfItsOwn) {
    test::NoIconTheme bare;
    const int closeId = 21748;
    QImage close;
    int closeImage = 0;
    for (const shell::ToolbarEntry& b : shell::formulationToolbar())
        if (b.id == closeId) close = test::imageOf(gui::toolbarIcon(closeImage = b.image));
    ASSERT_FALSE(close.isNull());
    for (const Table& t : toolbarTables()) {
        for (const shell::ToolbarEntry& b : t.bar) {
            // The report pad's own Close closes too, under the same number.
            if (b.id == 0 || b.id == closeId || b.image == closeImage) continue;
            EXPECT_NE(test::imageOf(gui::toolbarIcon(b.image)), close) << t.what << ": " << b.tooltip;
        }
    }
}

// A desktop whose icon theme has a picture for "edit-cut", as a Linux
// desktop with a theme installed has.
TEST(ToolbarPictures, TheDesktopsIconThemeLendsNoPictureOnceTheProgramStarts) {
    const QStringList paths = QIcon::themeSearchPaths(), fallbackPaths = QIcon::fallbackSearchPaths();
    const QString theme = QIcon::themeName(), fallback = QIcon::fallbackThemeName();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkpath("desk/16x16/actions"));
    QFile index(dir.filePath("desk/index.theme"));
    ASSERT_TRUE(index.open(QIODevice::WriteOnly));
    index.write("[Icon Theme]\nName=desk\nDirectories=16x16/actions\n\n[16x16/actions]\nSize=16\nType=Fixed\n");
    index.close();
    QImage cut(16, 16, QImage::Format_ARGB32);
    cut.fill(Qt::red);
    ASSERT_TRUE(cut.save(dir.filePath("desk/16x16/actions/edit-cut.png")));
    QIcon::setThemeSearchPaths({dir.path()});
    QIcon::setThemeName("desk");
    ASSERT_FALSE(QIcon::fromTheme("edit-cut").isNull());  // the desktop would lend it

    gui::ignoreDesktopIconTheme();
    EXPECT_TRUE(QIcon::fromTheme("edit-cut").isNull());
    // Qt's own menu of a text field shows no borrowed picture either.
    QLineEdit field;
    field.setText("x");
    field.selectAll();
    std::unique_ptr<QMenu> menu(field.createStandardContextMenu());
    for (QAction* a : menu->actions()) EXPECT_TRUE(a->icon().isNull()) << a->text().toStdString();

    QIcon::setThemeSearchPaths(paths);
    QIcon::setFallbackSearchPaths(fallbackPaths);
    QIcon::setThemeName(theme);
    QIcon::setFallbackThemeName(fallback);
}

}  // namespace
}  // namespace tarvo
