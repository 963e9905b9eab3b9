#pragma once
// The entry-window template: a data window that is a pane host with one
// section pane, the state button and five cost fields, a window menu with
// its toolbar and keys, and the commands every entry window shares (the
// clipboard, the solve, close, help, about, calculator).
//
// Life cycle: built by the main window's entry command, set up at once
// (POSTINIT), shown filling the main window's client area with the main
// caption "TARVO_Lun 2.7E - " + its caption; it ignores the system close
// and closes only by CLOSE, which writes back and offers typed prices
// (the host's closePanes, which may keep it) and leaves.
// A window kind adds its descriptor, its menus and its own commands.
#include <QString>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "panes/host_window.h"
#include "platform/paths/paths.h"
#include "panes/pane_host.h"
#include "panes/section_pane.h"
#include "shell/command_table.h"
#include "shell/shell_child.h"

namespace tarvo::panes {
class TableWindowMenu;
}

namespace tarvo::entry {

struct EntryMenus {
    const std::vector<shell::MenuEntry>* menu = nullptr;
    const std::vector<shell::AcceleratorEntry>* keys = nullptr;
    const std::vector<shell::ToolbarEntry>* toolbar = nullptr;
    QString toolbarName;
    int solutionItem = 0;  // enabled at set-up when GLDATAREADY holds
};

// Whether the window solves: a solving window shows the state button and
// the cost strip above its pane on the entry windows' background and takes
// the solve command; one that does not (the matrix) shows its pane alone on
// the default background, and its edits never touch the solution state.
enum class Solving { Yes, No };

class EntryWindow : public panes::HostWindow {
    Q_OBJECT
public:
    EntryWindow(SSHELLWINDOW* owner, const QString& name, const std::string& caption,
                const panes::PaneDescriptor& descriptor, const EntryMenus& menus, Solving solving = Solving::Yes);
    ~EntryWindow() override;

    panes::SectionPane* pane() const { return pane_; }
    const std::string& caption() const { return caption_; }

    // PaneHost
    std::vector<panes::SectionPane*> hostPanes() const override { return {pane_}; }

    bool runCommand(const QString& name) override;
    void SONKONT2() override;

    // Grid set-up (rows, state button, costs, grid).
    void POSTINIT();

    // A choice in the main window's formula-code box. The box itself is
    // answered once, by the file commands (they open the file whatever window
    // is active); this is the same choice for a caller holding the window.
    void LISTBOXSELECT(int index);
    // Opens a problem file in a mode ("H": without touching the code box);
    // the file commands install it. Nothing opens without one.
    using ProblemOpener = std::function<void(SSHELLWINDOW& shell, const paths::Path& path, const std::string& mode)>;
    static void setProblemOpener(ProblemOpener opener);

    void CONTEXTHELP();
    void OHAKKINDA();
    // The topic of the last context help asked for (the help display itself
    // is not there yet).
    const std::string& lastHelpTopic() const { return helpTopic_; }

protected:
    // The button and the menu's Solution item take one road: the window's
    // command, where a window adds its own refusals.
    void stateButtonClicked() override { runCommand("PBDURUM"); }
    void SONKONT() override;
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void fillClientArea();

    std::string caption_;
    panes::SectionPane* pane_ = nullptr;
    EntryMenus menus_;
    std::string helpTopic_;
};

}  // namespace tarvo::entry
