#pragma once
// The two-pane window: one host for the four windows of the host table.
//
// A data window that is a pane host with two section panes one above the
// other, the cost strip and state button beside them, and the two-pane
// menu. It solves from its own menu and button (the core's solve road),
// writes changed panes back before a solve, before a save and on close,
// and otherwise leaves the open problem alone.
//
// Life cycle: made by the main window's command of its row, set up at once,
// shown filling the main window's client area without a frame under the
// main caption prefix + its caption (the caption to go back to is kept at
// the first show). It ignores the system close and closes only by CLOSE,
// which writes back and offers typed prices (the host's closePanes, which
// may keep it). While its solve runs it takes neither Close nor Solve.
#include <QString>
#include <memory>
#include <string>
#include <vector>

#include "panes/host_window.h"
#include "panes/pane_host.h"
#include "panes/section_pane.h"
#include "shell/shell_child.h"
#include "twopane/host_table.h"

namespace tarvo::panes {
class TableWindowMenu;
class IngredientCommands;
class NutrientCommands;
}

namespace tarvo::twopane {

class TwoPaneWindow : public panes::HostWindow {
    Q_OBJECT
public:
    TwoPaneWindow(SSHELLWINDOW* owner, const HostSpec& spec);
    ~TwoPaneWindow() override;

    const HostSpec& spec() const { return spec_; }
    panes::SectionPane* firstPane() const { return first_; }
    panes::SectionPane* secondPane() const { return second_; }
    // The row commands of the ingredient and of the nutrient pane, nullptr
    // when the window has no such pane.
    panes::IngredientCommands* ingredientCommands() const override { return ingredients_.get(); }
    panes::NutrientCommands* nutrientCommands() const { return nutrients_.get(); }

    // The pane changed flags by their names in the host table (YMGDEG,
    // BMGDEG...); the setter returns the stored value. Unknown names read
    // false and store nothing.
    bool paneFlag(const std::string& name) const;
    bool setPaneFlag(const std::string& name, bool value);

    // 1 when the first pane's grid has the keyboard focus, 2 the second's,
    // 0 when neither has it.
    int activePaneNumber() const;

    // PaneHost
    std::vector<panes::SectionPane*> hostPanes() const override { return {first_, second_}; }

    bool runCommand(const QString& name) override;
    void SONKONT2() override;

    // The combination host (paneLink DELYMKRECS): after an ingredient delete
    // the combination pane drops the combinations the delete took.
    void DELYMKRECS() override;
    // A nutrient deleted in the nutrient pane takes its ratios out of the
    // ratio pane too (the hosts that show one).
    void DELBMO(const std::string& nutrient) override;

    void CONTEXTHELP();
    void OHAKKINDA();
    // The topic of the last context help asked for (the help display itself
    // is not there yet).
    const std::string& lastHelpTopic() const { return helpTopic_; }

protected:
    void SONKONT() override;
    void beforeSolve() override;
    void afterSolve() override;
    std::string noSolutionText() const override { return spec_.noSolution; }
    std::string notEnoughDataText() const override;
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void POSTINIT();
    panes::SectionPane* paneOfFlag(const std::string& name) const;

    const HostSpec& spec_;
    std::unique_ptr<panes::IngredientCommands> ingredients_;
    std::unique_ptr<panes::NutrientCommands> nutrients_;
    panes::SectionPane* first_ = nullptr;
    panes::SectionPane* second_ = nullptr;
    std::string helpTopic_;
    int solveStartPane_ = 0;
};

// Registers every host whose panes are built with its opening command.
void installTwoPaneWindows();

}  // namespace tarvo::twopane
