// The combination context menu and the combination window's menu, toolbar
// and keys, and where their commands run.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <QToolBar>

#include "panes/combination_menus.h"
#include "foundation/problem_model.h"
#include "platform/clock/clock.h"
#include "platform/gui/qtext.h"
#include "shell/shell_child.h"
#include "shell/shell_state.h"
#include "shell/shell_window.h"
#include "support/scripted_ui.h"
#include "support/temp_folders.h"

namespace tarvo {
namespace {

using gui::toQ;

// One item line: command, text as shown (caption, tab, shortcut text),
// method, status text, help context. An empty method is a separator.
struct Item {
    // Compared with the action's data() as an int, so each item's command number must be stored
    // there.
    int id;
    // The whole shown text, including the tab and shortcut part; it is passed through toQ before
    // comparing, as is the status.
    const char* text;
    // Compared with the action's objectName; an empty string marks the line as a separator, and
    // then no other field of it is compared.
    const char* method;
    const char* status;
    const char* help;
};

// Checks the actions in order against the item lines. The size check is an ASSERT, so a length
// mismatch stops before either list is indexed past its end. Text and status go through toQ, while
// method and help are compared as plain QString. Every item that is not a separator must also be
// enabled.
void expectItems(const QList<QAction*>& actions, const std::vector<Item>& items) {
    ASSERT_EQ(actions.size(), static_cast<qsizetype>(items.size()));
    for (std::size_t i = 0; i < items.size(); ++i) {
        const Item& it = items[i];
        QAction* a = actions[static_cast<qsizetype>(i)];
        // Tags each failure in this iteration with the item's text, so a mismatch in a long list
        // names its row.
        SCOPED_TRACE(it.text);
        // Looks only at the first character: an empty method string means a separator is expected
        // here.
        if (!*it.method) {
            EXPECT_TRUE(a->isSeparator());
            continue;
        }
        EXPECT_EQ(a->data().toInt(), it.id);
        EXPECT_EQ(a->text(), toQ(it.text));
        EXPECT_EQ(a->objectName(), QString(it.method));
        EXPECT_EQ(a->statusTip(), toQ(it.status));
        EXPECT_EQ(a->property("helpContext").toString(), QString(it.help));
        EXPECT_TRUE(a->isEnabled());
    }
}

// Only the empty method matters to expectItems; the other fields are never read for a separator.
const Item kSeparator = {0, "", "", "", ""};

// A window that has some of the commands and logs what it ran.
class CommandWindow : public DataWindow, public MenuProvider {
public:
    // With withMenu false, menu_ stays null, so childMenus returns an empty list and childToolBar
    // returns null. The tests use this for a second child that is listed in the Window menu but
    // brings no menus.
    CommandWindow(SSHELLWINDOW* owner, std::vector<QString>* log, bool withMenu = true)
        : DataWindow(owner, "YM_KOMBIN_WIND"), log_(log) {
        setWidget(new QWidget);
        // The Window menu test expects this title as the active child's entry.
        setWindowTitle("Feed Ingredient Combinations");
        if (withMenu) menu_ = new YM_KOMB_MENU(this);
    }
    bool runCommand(const QString& n) override {
        // Only these names are handled here; any other returns false, which lets HELPINDEX and
        // OHAKKINDA reach the main window's handlers registered in SetUp.
        static const QStringList mine = {"CUT", "COPY", "PASTE", "PBEKLE", "KMBBELIRLE", "PBSIL", "PBCOZUM", "PB_HMAK"};
        if (!mine.contains(n)) return false;
        // The "window:" prefix separates this window's entries from the pane's and main window's
        // in the shared log.
        log_->push_back("window:" + n);
        return true;
    }
    // Hands the shell the menus of YM_KOMB_MENU while this window has one.
    std::vector<QMenu*> childMenus() override { return menu_ ? menu_->menus() : std::vector<QMenu*>{}; }
    QToolBar* childToolBar() override { return menu_ ? menu_->toolBar() : nullptr; }

    // Public so the tests can reach the window's actions directly.
    YM_KOMB_MENU* menu_ = nullptr;

private:
    // Not owned: it points at the fixture's log, which outlives the window.
    std::vector<QString>* log_;
};

// A plain widget that runs the commands it is given.
class CommandPane : public QWidget, public CommandTarget {
public:
    // Keeps a pointer to the log it writes to; the vector must outlive the pane.
    explicit CommandPane(std::vector<QString>* log) : log_(log) {}
    bool runCommand(const QString& n) override {
        // Handles only CUT and PBSIL; for any other command it returns false, so the popup has to
        // look further.
        if (n != "CUT" && n != "PBSIL") return false;
        log_->push_back("pane:" + n);
        return true;
    }

private:
    std::vector<QString>* log_;
};

// Gives each test a fake clock, empty shell state and a problem model, plus a log of "main:"
// entries from the main window's commands.
class CombinationMenusTest : public ::testing::Test {
protected:
    // The resets run before the registrations, so each test starts with exactly the four
    // main-window handlers below and nothing left from an earlier test.
    void SetUp() override {
        clock::install(&clock_);
        resetShellState();
        shell::resetShellRegistrations();
        resetProblemModel();
        // Each handler logs "main:" and its name. c points at a string literal, so capturing the
        // pointer stays valid after the loop ends.
        for (const char* c : {"HELPINDEX", "HELPCONTENTS", "OHAKKINDA", "KMBBELIRLE"})
            shell::registerShellCommand(c, [this, c](SSHELLWINDOW&) { log.push_back(QString("main:") + c); });
    }
    // Undoes SetUp, clearing the registrations before the shell state and uninstalling the clock
    // last.
    void TearDown() override {
        shell::resetShellRegistrations();
        resetShellState();
        clock::install(nullptr);
    }

    std::vector<QString> log;
    clock::FakeClock clock_;
    test::TempFolders folders_;
    test::ScopedScriptedUi ui_;
};

// The context popup is built on a plain parent widget, so only its own texts, ids and status tips
// are checked here and no command runs.
TEST_F(CombinationMenusTest, TheContextMenuIsItsEditPopup) {
    QWidget window;
    YMK_CONT_MENU menu(&window);
    EXPECT_EQ(menu.title(), "&Edit");
    EXPECT_EQ(menu.objectName(), "EDIT");
    // The popup's own action carries id 751, the same id the window menu gives its Edit menu,
    // while the items below differ from that menu in places (Co&py, the status spellings, no
    // Delete key on 758).
    EXPECT_EQ(menu.menuAction()->data().toInt(), 751);
    EXPECT_EQ(menu.menuAction()->statusTip(), "Edit information");
    // For 757 the help context is an empty string, so that item is expected to carry an empty
    // helpContext property.
    expectItems(menu.actions(), {
        {752, "&Cut...\tCtrl+X", "CUT", "Copy to clipboard and delete", "Cut"},
        {753, "Co&py\tCtrl+C", "COPY", "Copy to clpboard", "Copy"},
        {754, "&Paste\tCtrl+V", "PASTE", "Panodan yap\xFD\xFEt\xFDr", "Paste"},
        kSeparator,
        {756, "&Add New Combination", "PBEKLE", "Add new combination", "Append"},
        {757, "&Identify Comb. Ingredients", "KMBBELIRLE", "Identify selected combination feed ingredients", ""},
        {758, "&Delete Combination", "PBSIL", "Delete selected combination", "Delete"},
    });
    // A second check on the non-ASCII status tip: the bytes in the item line go through toQ, and
    // the result must equal this UTF-8 spelling.
    EXPECT_EQ(menu.action(754)->statusTip(), QString::fromUtf8("Panodan yapıştır"));
}

// The window menu has four menus in a fixed order, and the test checks each menu's items, the
// shortcuts, and the toolbar with its icons.
TEST_F(CombinationMenusTest, TheWindowMenuItsToolbarAndKeys) {
    QWidget window;
    YM_KOMB_MENU menu(&window);
    std::vector<QString> titles;
    // Title and object name are joined with "|" so one comparison checks both, in menu order.
    for (QMenu* m : menu.menus()) titles.push_back(m->title() + "|" + m->objectName());
    EXPECT_EQ(titles, (std::vector<QString>{"&Window|WINDOW", "&Edit|EDIT", "&Tools|_TOOLS", "&Help|HELP"}));
    EXPECT_EQ(menu.menus()[0]->menuAction()->statusTip(), "Arrange child window");
    EXPECT_EQ(menu.menus()[1]->menuAction()->statusTip(), "Edit process");
    EXPECT_EQ(menu.menus()[1]->menuAction()->data().toInt(), 751);
    // Built on a plain widget, the Window menu holds only Close; the list of open children appears
    // only in the MDI test below.
    expectItems(menu.menus()[0]->actions(), {{750, "&Close\tAlt+F4", "CLOSE", "Close child window", ""}});
    expectItems(menu.menus()[1]->actions(), {
        {752, "&Cut...\tCtrl+X", "CUT", "Copy to clipboard and delete", "Cut"},
        {753, "&Copy\tCtrl+C", "COPY", "Copy to clipboard", "Copy"},
        {754, "&Paste\tCtrl+V", "PASTE", "Copy from clipboard", "Paste"},
        kSeparator,
        {756, "Add New &Combination", "PBEKLE", "Add new combination", "Append"},
        {757, "&Identify Comb. Ingredients", "KMBBELIRLE", "Identify selected combination's feed ingredients", ""},
        {758, "&Delete Combination\tDelete", "PBSIL", "Delete selected combination", "Delete"},
    });
    expectItems(menu.menus()[2]->actions(), {
        {760, "&Solution", "PBCOZUM", "Query solution", ""},
        kSeparator,
        {762, "&Calculator", "PB_HMAK", "Call windows calculator", ""},
    });
    expectItems(menu.menus()[3]->actions(), {
        {764, "&Index\tF1", "HELPINDEX", "&Help index", ""},
        {765, "&Help Contents", "HELPCONTENTS", "Content list", ""},
        {766, "&Context Help", "CONTEXTHELP", "Related help", ""},
        kSeparator,
        {768, "&About...", "OHAKKINDA", "About TARVO_Lun 2.7E program", ""},
    });

    // Keys: the accelerator table, as the items' shortcuts.
    const std::vector<std::pair<int, const char*>> keys = {{750, "Alt+F4"}, {752, "Ctrl+X"}, {753, "Ctrl+C"},
                                                           {754, "Ctrl+V"}, {758, "Delete"}, {764, "F1"}};
    // Each id must carry exactly this key sequence; the streamed key text names the failing entry.
    for (const auto& [id, key] : keys) EXPECT_EQ(menu.action(id)->shortcut(), QKeySequence(key)) << key;
    // 757 is in the Edit menu but has no accelerator.
    EXPECT_TRUE(menu.action(757)->shortcut().isEmpty());

    // Toolbar: method and tooltip per button, "|" for a gap; 757 has none.
    QStringList bar;
    // Separators become "|" and buttons become method:tooltip, so the button order, gaps and tips
    // are compared in one list.
    for (QAction* a : menu.toolBar()->actions())
        bar << (a->isSeparator() ? QString("|") : a->objectName() + ":" + a->toolTip());
    EXPECT_EQ(bar, QStringList({"CLOSE:Close", "|", "CUT:Cut", "COPY:Copy", "PASTE:Paste", "|",
                                "PBEKLE:Add new combination", "PBSIL:Delete", "|", "PBCOZUM:Solution",
                                "PB_HMAK:Calculator", "|", "HELPINDEX:Help index"}));
    // Every button that is not a separator must have an icon.
    for (QAction* a : menu.toolBar()->actions()) {
        if (!a->isSeparator()) {
            EXPECT_FALSE(a->icon().isNull()) << a->objectName().toStdString();
        }
    }
}

// The popup is parented to the pane, so an item first goes to the pane and falls back to the main
// window's registrations when the pane returns false.
TEST_F(CombinationMenusTest, ContextItemsRunOnTheirWindowElseOnTheMainWindow) {
    // The main window must exist for the fallback; its commands are the ones registered in SetUp.
    SSHELLWINDOW main(nullptr, 1);
    CommandPane pane(&log);
    YMK_CONT_MENU menu(&pane);
    menu.action(752)->trigger();  // the pane has CUT
    menu.action(757)->trigger();  // it lacks KMBBELIRLE: the main window's
    EXPECT_EQ(log, (std::vector<QString>{"pane:CUT", "main:KMBBELIRLE"}));

    // The keys act once the window attaches them.
    const std::vector<QShortcut*> keys = menu.attachAccelerators();
    // The popup yields three shortcuts, the first being Ctrl+X. WidgetWithChildrenShortcut limits
    // it to focus inside the pane or its children.
    ASSERT_EQ(keys.size(), 3u);
    EXPECT_EQ(keys[0]->key(), QKeySequence("Ctrl+X"));
    EXPECT_EQ(keys[0]->context(), Qt::WidgetWithChildrenShortcut);
    log.clear();
    // Firing the shortcut runs the same dispatch as the item: CUT reaches the pane.
    emit keys[0]->activated();
    EXPECT_EQ(log, (std::vector<QString>{"pane:CUT"}));
}

// Two MDI children share the log. Only w has menus, and it is made active so its menus fill the
// main menu bar.
TEST_F(CombinationMenusTest, TheCombinationWindowsMenuRunsThroughTheMainWindow) {
    SSHELLWINDOW main(nullptr, 1);
    main.show();
    // Added first, so it is numbered 1 in the Window list.
    auto* other = new CommandWindow(&main, &log, false);
    other->setWindowTitle("Other");
    main.mdiArea()->addSubWindow(other);
    main.ADDCHILD(other);
    other->show();
    auto* w = new CommandWindow(&main, &log);
    main.mdiArea()->addSubWindow(w);
    main.ADDCHILD(w);
    w->show();
    // Activating w is what puts its four menus into the main menu bar, as checked next.
    main.mdiArea()->setActiveSubWindow(w);

    QStringList bar;
    // The bar holds only the child's menus, taken from the main bar's top-level actions.
    for (QAction* a : main.menuBar()->actions()) bar << a->text();
    EXPECT_EQ(bar, QStringList({"&Window", "&Edit", "&Tools", "&Help"}));
    // The main window's own Ctrl+X (Exit) steps aside while these menus show.
    ASSERT_NE(main.action("FILEEXIT"), nullptr);
    // While the child's menus show, the main window's FILEEXIT loses its Ctrl+X, so the key is not
    // claimed by two actions.
    EXPECT_TRUE(main.action("FILEEXIT")->shortcut().isEmpty());

    // CUT is in the window's own list, so it is logged as "window:".
    w->menu_->action(752)->trigger();  // menu item, toolbar button or key alike
    w->menu_->action(764)->trigger();  // the window has no HELPINDEX
    w->menu_->action(768)->trigger();
    EXPECT_EQ(log, (std::vector<QString>{"window:CUT", "main:HELPINDEX", "main:OHAKKINDA"}));

    // "&Window" lists the open children, the active one checked.
    QMenu* windows = w->menu_->windowMenu();
    // The list of children is filled when the menu is about to show, so the signal is emitted by
    // hand before reading it.
    emit windows->aboutToShow();
    QStringList listed;
    for (QAction* a : windows->actions())
        if (!a->isSeparator()) listed << a->text() + (a->isChecked() ? "*" : "");
    // Children are numbered from 1 in the order they were added, and the active one is checked.
    EXPECT_EQ(listed, QStringList({"&Close\tAlt+F4", "&1 Other", "&2 Feed Ingredient Combinations*"}));
    // In actions(), index 1 is a separator, so index 2 is the first child's entry.
    windows->actions().at(2)->trigger();  // "&1 Other"
    EXPECT_EQ(main.mdiArea()->activeSubWindow(), other);

    // processEvents lets the pending closes finish before the FILEEXIT key is checked as restored.
    main.CLOSECHILDREN();
    QApplication::processEvents();
    // With no child menus left, FILEEXIT gets Ctrl+X back.
    EXPECT_EQ(main.action("FILEEXIT")->shortcut(), QKeySequence("Ctrl+X"));
    main.hide();
}

}  // namespace
}  // namespace tarvo
