#pragma once
// KY_COMPACT_WIN: the whole open problem in five panes, edited and solved
// in one window.
//
// A data window that is the section-pane core's host over five panes
// (ingredients, nutrients, groups, ratios, combinations) with the state
// button and three cost fields, under the two-pane windows' menu. What is
// bound to each pane (its number, placeholder, changed flag, help topic) is
// one row of the pane table; the host's orders are the table's:
// - panes asked for the active one (solve, help): 1, 2, 3, 4, 5;
// - write-back before a solve, before a save and on close: ingredient,
//   nutrient, ratio, group, combination;
// - after a solve the model holds the results (DOCOZAKTAR): panes 2-5 copy
//   theirs, the ingredient pane is rebuilt from the model, sorted by share,
//   and its grid takes the focus.
//
// Life cycle: made by the main window's KMPKTPENCERE (which hides the left
// pane first), shown filling the main window's client area under the main
// caption "TARVO_Lun 2.7E - " + its caption (the caption to go back to is
// kept at the first show). It ignores the system close and closes only by
// CLOSE, which writes back the changed panes, offers typed prices to the
// reference matrix (a Yes whose write failed keeps the window, the prices
// pending), restores the caption and shows the left pane again; a value
// copied in it stays on the clipboard for the next window's paste. While
// its solve runs it takes neither Close nor Solve.
#include <QString>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "panes/host_window.h"
#include "panes/pane_host.h"
#include "panes/section_pane.h"
#include "shell/shell_child.h"

namespace tarvo::panes {
class IngredientCommands;
class NutrientCommands;
class TableWindowMenu;
}

namespace tarvo::compact {

// One pane of the window as the host binds it.
struct CompactPaneRow {
    int number;                                  // 1..5, the order asked for the active pane
    const panes::PaneDescriptor& (*descriptor)();
    int placeholder;                             // the template's control id
    int x, y, w, h;                              // its place in dialog units
    const char* flag;                            // the pane's changed flag
    const char* helpTopic;
};
// The five rows, by pane number.
const std::array<CompactPaneRow, 5>& compactPaneTable();
// Pane numbers in the order the window builds them, and writes them back.
const std::array<int, 5>& compactBuildOrder();
const std::array<int, 5>& compactWriteBackOrder();

inline constexpr const char* kCompactCaption = "Data Entry in Five Sub Window";
inline constexpr const char* kCompactCaptionPrefix = "TARVO_Lun 2.7E - ";

class KY_COMPACT_WIN : public panes::HostWindow {
    Q_OBJECT
public:
    explicit KY_COMPACT_WIN(SSHELLWINDOW* owner);
    ~KY_COMPACT_WIN() override;

    // The pane of a number (1..5), nullptr otherwise.
    panes::SectionPane* pane(int number) const;
    panes::IngredientCommands* ingredientCommands() const override { return ingredients_.get(); }
    panes::NutrientCommands* nutrientCommands() const { return nutrients_.get(); }

    // The number of the first pane (1..5) whose grid has the focus, 0 when
    // none has it.
    int activePaneNumber() const;
    // The pane changed flags by name (YMGDEG, BMGDEG, YMGGDEG, BMOGDEG,
    // YMKGDEG); the setter returns the stored value. Unknown names read
    // false and store nothing.
    bool paneFlag(const std::string& name) const;
    bool setPaneFlag(const std::string& name, bool value);

    // PaneHost
    std::vector<panes::SectionPane*> hostPanes() const override;
    void DELYMKRECS() override;
    void DELBMO(const std::string& nutrient) override;

    bool runCommand(const QString& name) override;
    // A command of a pane's context menu (the pane of `number`).
    bool runPaneCommand(int number, const QString& name);
    void SONKONT2() override;

    void CONTEXTHELP();
    // The topic of the last context help asked for (the help display itself
    // is not there yet).
    const std::string& lastHelpTopic() const { return helpTopic_; }

protected:
    void SONKONT() override;
    void afterSolve() override;
    std::string notEnoughDataText() const override;
    std::string noSolutionText() const override { return "No solution"; }
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    std::array<panes::SectionPane*, 5> panes_{};
    std::unique_ptr<panes::IngredientCommands> ingredients_;
    std::unique_ptr<panes::NutrientCommands> nutrients_;
    std::string helpTopic_;
};

// Registers the window for KMPKTPENCERE (menu item 21769, navigation bar).
void installCompactWindow();

}  // namespace tarvo::compact
