#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QToolBar>
#include <QtTest/QTest>

#include "platform/clock/clock.h"
#include "platform/gui/qtext.h"
#include "shell/editor_menu.h"
#include "shell/maintenance_commands.h"
#include "shell/shell_settings.h"
#include "shell/shell_state.h"
#include "shell/shell_window.h"
#include "support/scripted_ui.h"
#include "support/temp_folders.h"

using namespace tarvo;

namespace {

// Stands in for the reference-matrix editor: its menu object and the
// operations the menu needs of it.
class StandInEditor : public DataWindow, public MenuProvider {
public:
    // Registered under the name RM_EDIT_WINDOW, which GETDWINDOW later looks up. The menu is made
    // with the editor as its owner, and the log belongs to the fixture.
    StandInEditor(SSHELLWINDOW* owner, std::vector<QString>* log)
        : DataWindow(owner, "RM_EDIT_WINDOW"), menu_(new STANDARDSHELLMENU(this)), log_(log) {
        setWidget(new QWidget);
        setWindowTitle("Edit Referans Matrix");
        resize(300, 200);
    }
    // These two overrides give the shell the editor's menus and toolbar while the editor is
    // active.
    std::vector<QMenu*> childMenus() override { return menu_->menus(); }
    QToolBar* childToolBar() override { return menu_->toolBar(); }
    // Gets each command by its action name. YMSEC enables item 1995 and YMKAYDIR disables it, and
    // both are logged. Cascade and tile return false without logging, so the main window handles
    // them. CLOSE returns the editor's own close and is not logged.
    bool runCommand(const QString& n) override {
        if (n == "CLOSE") return CLOSE();
        if (n == "YMSEC") menu_->ENABLEITEM(1995);
        else if (n == "YMKAYDIR") menu_->DISABLEITEM(1995);
        else if (n == "WINDOWCASCADE" || n == "WINDOWTILE") return false;  // the editor has no such operation
        log_->push_back(n);
        return true;
    }
    // Public so that tests reach the menu's actions by id.
    STANDARDSHELLMENU* menu_;

private:
    std::vector<QString>* log_;
};

class EditorMenuTest : public ::testing::Test {
protected:
    // The fake clock, shell state, settings and maintenance commands are set up before the shell
    // is built, so the shell starts from them. The editor opens last, as the active child.
    void SetUp() override {
        clock::install(&clock_);
        resetShellState();
        shell::resetShellRegistrations();
        shell::resetSettings();
        shell::registerMaintenanceCommands();
        shell_ = std::make_unique<SSHELLWINDOW>(nullptr, 2);
        shell_->resize(900, 600);
        shell_->show();
        shell_->activateWindow();
        editor_ = open();
        QApplication::processEvents();
    }
    // The shell, and with it the editor, goes first; processEvents runs pending deletions before
    // registrations and the clock are undone.
    void TearDown() override {
        shell_.reset();
        QApplication::processEvents();
        shell::resetShellRegistrations();
        resetShellState();
        clock::install(nullptr);
    }
    // The editor is added to the MDI area, registered with the shell through ADDCHILD and made the
    // active subwindow.
    StandInEditor* open() {
        auto* e = new StandInEditor(shell_.get(), &log_);
        shell_->mdiArea()->addSubWindow(e);
        shell_->ADDCHILD(e);
        e->show();
        shell_->mdiArea()->setActiveSubWindow(e);
        return e;
    }
    QAction* item(int id) { return editor_->menu_->action(id); }

    clock::FakeClock clock_;
    test::TempFolders tmp_;
    test::ScopedScriptedUi ui_;
    std::unique_ptr<SSHELLWINDOW> shell_;
    // QPointer, because Alt+F4 closes the editor and the pointer then reads null.
    QPointer<StandInEditor> editor_;
    std::vector<QString> log_;
};

TEST_F(EditorMenuTest, TheEditorsMenuAndToolbarReplaceTheMainOnes) {
    std::vector<QString> bar;
    for (QAction* a : shell_->menuBar()->actions()) bar.push_back(a->text());
    // The five entries are the editor's menus, and the main toolbar is hidden while the editor is
    // active.
    EXPECT_EQ(bar, (std::vector<QString>{"&File", "&Edit", "&Tools", "&Window", "&Help"}));
    EXPECT_FALSE(shell_->toolBar()->isVisible());
    QToolBar* tools = editor_->menu_->toolBar();
    EXPECT_TRUE(tools->isVisible());

    const struct {
        int id;
        const char* text;
        const char* name;
        const char* status;
        const char* key;
    } rows[] = {
        {1979, "&Save", "KAYDET", "Save the changed data to disk", ""},
        {1981, "&Exit...", "CLOSE", "Exit...", "Alt+F4"},
        {1985, "&Paste", "PASTE", "Past from clipboard", ""},
        {1995, "Shi&ft", "YMKAYDIR", "Shift selected feed ingredient to new location", ""},
        {1997, "&Go Top", "GOTOP", "First record", "Ctrl+Home"},
        {2000, "Go &Bottom", "GOBOTTOM", "Go to last record", "Ctrl+End"},
        {2010, "&Cascade", "WINDOWCASCADE", "Arrange child windows in a cascade", ""},
        {2015, "&Help Contents", "HELPCONTENTS", "Help contents list", "Ctrl+F1"},
        {32031, "&About...", "HAKKINDA", "About TARVO_Bak 1.0", ""},
    };
    for (const auto& r : rows) {
        QAction* a = item(r.id);
        ASSERT_NE(a, nullptr) << r.id;
        EXPECT_EQ(a->text(), r.text);
        EXPECT_EQ(a->objectName(), r.name);
        EXPECT_EQ(a->statusTip(), r.status);
        EXPECT_EQ(a->shortcut(), QKeySequence(r.key)) << r.id;
    }
    EXPECT_EQ(editor_->menu_->menus()[1]->menuAction()->statusTip(), gui::toQ("Yaz\xFDm i\xFElemleri"));
    EXPECT_EQ(item(1981)->whatsThis(), "File_Exit");

    // Separators are skipped, so the 18 tooltips come from the toolbar's buttons alone.
    std::vector<QString> tips;
    for (QAction* a : tools->actions())
        if (!a->isSeparator()) tips.push_back(tools->widgetForAction(a)->toolTip());
    ASSERT_EQ(tips.size(), 18u);
    EXPECT_EQ(tips.front(), "Exit");
    EXPECT_EQ(tips[12], "Insert  empty record before the selected feed ingredient");
    EXPECT_EQ(tips.back(), "Help");
}

// A menu made without an owner deletes its menus and toolbar with itself, which the QPointers show
// by turning null. Looking up the item by the lower-case name "ymkaydir" finds the item with id
// 1995.
TEST(EditorMenuAlone, AMenuWithoutAnOwnerTakesItsMenusAlong) {
    std::vector<QPointer<QMenu>> menus;
    QPointer<QToolBar> bar;
    {
        STANDARDSHELLMENU menu;
        for (QMenu* m : menu.menus()) menus.emplace_back(m);
        bar = menu.toolBar();
        ASSERT_EQ(menus.size(), 5u);
        EXPECT_FALSE(menu.action(1995)->isEnabled());
        menu.ENABLEITEM(1995);
        EXPECT_TRUE(menu.action("ymkaydir")->isEnabled());
    }
    for (const auto& m : menus) EXPECT_TRUE(m.isNull());
    EXPECT_TRUE(bar.isNull());
}

// Shift starts greyed. Select enables it through YMSEC, and Shift disables it again through
// YMKAYDIR. Triggering it while greyed reaches no command, so the log holds only the two.
TEST_F(EditorMenuTest, ShiftIsGreyedUntilARowIsSelectedAndAfterTheMove) {
    EXPECT_FALSE(item(1995)->isEnabled());
    item(1994)->trigger();  // Select...
    EXPECT_TRUE(item(1995)->isEnabled());
    item(1995)->trigger();  // Shift
    EXPECT_FALSE(item(1995)->isEnabled());
    EXPECT_TRUE(item(1994)->isEnabled());
    item(1995)->trigger();  // a greyed item does nothing
    EXPECT_EQ(log_, (std::vector<QString>{"YMSEC", "YMKAYDIR"}));
}

// Both editors start at the same overlapping geometry. Tile leaves them apart and wider, and
// cascade makes them overlap at different corners. The editor's log stays empty because it
// declined both commands.
TEST_F(EditorMenuTest, CascadeAndTileReachTheMainWindow) {
    QPointer<StandInEditor> second = open();
    QApplication::processEvents();
    editor_->setGeometry(0, 0, 100, 80);
    second->setGeometry(0, 0, 100, 80);
    second->menu_->action(2012)->trigger();  // Tile
    EXPECT_FALSE(editor_->geometry().intersects(second->geometry()));
    EXPECT_GT(editor_->width(), 100);
    second->menu_->action(2010)->trigger();  // Cascade
    EXPECT_TRUE(editor_->geometry().intersects(second->geometry()));
    EXPECT_NE(editor_->geometry().topLeft(), second->geometry().topLeft());
    EXPECT_TRUE(log_.empty());
}

TEST_F(EditorMenuTest, TheWindowPopupListsTheOpenWindows) {
    QMenu* window = editor_->menu_->windowMenu();
    ASSERT_NE(window, nullptr);
    // Each aboutToShow rebuilds the list, so a second pass shows the same three entries and no
    // doubled window lines.
    for (int pass = 0; pass < 2; ++pass) {  // the list is made anew each time
        emit window->aboutToShow();
        std::vector<QString> texts;
        for (QAction* a : window->actions())
            if (!a->isSeparator()) texts.push_back(a->text());
        EXPECT_EQ(texts, (std::vector<QString>{"&Cascade", "&Tile...", "&1 Edit Referans Matrix"}));
    }
    // The last entry is the editor, which is the active window, so it is checked.
    QAction* listed = window->actions().back();
    EXPECT_TRUE(listed->isChecked());
}

TEST_F(EditorMenuTest, AltF4ClosesTheEditorAndThenTheProgramAsks) {
    // Ctrl+F1 reaches the editor as HELPCONTENTS.
    QTest::keyClick(shell_.get(), Qt::Key_F1, Qt::ControlModifier);
    EXPECT_EQ(log_, std::vector<QString>{"HELPCONTENTS"});
    // With the editor open, Alt+F4 closes only the editor, with no question asked.
    QTest::keyClick(shell_.get(), Qt::Key_F4, Qt::AltModifier);
    QApplication::processEvents();
    EXPECT_EQ(shell_->GETDWINDOW("RM_EDIT_WINDOW"), nullptr);
    EXPECT_TRUE(shell_->isVisible());
    EXPECT_TRUE(ui_->messages().empty());  // the program did not ask to quit
    // With the editor gone, the key is the main window's Exit again.
    EXPECT_EQ(shell_->menuBar()->actions().size(), 6);
    // The answer is queued before the key, so the quit question gets No and the shell stays open.
    ui_->answer(ui::Answer::No);
    QTest::keyClick(shell_.get(), Qt::Key_F4, Qt::AltModifier);
    ASSERT_EQ(ui_->messages().size(), 1u);
    EXPECT_EQ(ui_->messages()[0].text, "Are you sure you want to quit the maintenance app?");
}

}  // namespace
