// The state button after a change: once the data a solve was made of is
// changed, no window of the problem shows that solve as current, however the
// user moves between the windows, until the next solve.
#include <QToolButton>

#include "compact/ky_compact_win.h"
#include "entry/bbm_gir_win.h"
#include "entry/bym_gir_win.h"
#include "entry/bym_grubu_win.h"
#include "panes/pane_host.h"
#include "support/shell_window_fixture.h"
#include "twopane/two_pane_window.h"

namespace tarvo::test {
namespace {

class SolutionState : public ShellWindowTest<entry::BYM_GRUBU_WIN> {
protected:
    void installWindows() override {
        entry::installIngredientWindow();
        entry::installNutrientWindow();
        entry::installGroupWindow();
        compact::installCompactWindow();
        twopane::installTwoPaneWindows();
    }
    const char* openCommand() const override { return "YMGRUBU"; }
    const char* windowClass() const override { return "BYM_GRUBU_WIN"; }

    // Opens a window as the left bar does and gives its host.
    panes::PaneHost& show(const char* command) {
        shell_->runCommand(command);
        gridtest::settle();
        const auto& open = shell_->GETDATAWINDOWS();
        EXPECT_EQ(open.size(), 1u) << command;
        auto* host = open.empty() ? nullptr : dynamic_cast<panes::PaneHost*>(open.back().data());
        EXPECT_NE(host, nullptr) << command;
        return *host;
    }
    entry::EntryWindow& entryWindow(const char* command) {
        return dynamic_cast<entry::EntryWindow&>(dynamic_cast<panes::HostWindow&>(show(command)));
    }
    static void solve(panes::PaneHost& host) {
        host.strip()->PBDURUM()->click();
        gridtest::settle();
    }
    // The state each solving window of the problem shows, by its command.
    std::vector<std::pair<std::string, std::string>> statesEverywhere() {
        std::vector<std::pair<std::string, std::string>> states;
        for (const char* command : {"BM_GIRIS", "KMPKTPENCERE", "YM_BM_BIR_GIRIS", "YM_YMG_GIR", "YM_GIRIS", "YMGRUBU"})
            states.emplace_back(command, show(command).stateText());
        return states;
    }
};

struct Change {
    const char* window;    // where the user changes the data
    const char* name;      // the row
    const char* field;     // the cell typed in
    const char* solution;  // the row's solution cell, when the typed value is made from it
    double fromSolution;   // added to the solution
    const char* typed;     // otherwise the value typed
    bool asksToSavePrices; // leaving the window asks whether the reference takes the new price
};

TEST_F(SolutionState, AChangeAfterASolveShowsNoSolutionInEveryWindowUntilTheNextSolve) {
    const Change changes[] = {
        // An upper limit below the solved share: the solution breaks it.
        {"YMGRUBU", "GRAINS", "YMGULIMIT", "YMGACOZUM", -1.0, nullptr, false},
        // A price: the solution may no longer be the least cost one.
        {"YM_GIRIS", "SALT", "YMPRICE", nullptr, 0.0, "3.1", true},
    };
    openWindow();
    for (const Change& c : changes) {
        SCOPED_TRACE(std::string(c.window) + " " + c.name);
        entry::EntryWindow& w = entryWindow(c.window);
        solve(w);
        ASSERT_NE(w.stateText(), panes::kNoSolutionMade);
        // Each window's own words for the optimum.
        const auto solved = statesEverywhere();
        for (const auto& [command, state] : solved) ASSERT_NE(state, panes::kNoSolutionMade) << command;

        panes::SectionPane& p = *entryWindow(c.window).pane();
        const int rec = recordOf(p, c.name);
        ASSERT_GT(rec, 0);
        const auto cellOf = [&p, rec](const char* field) { return p.server()->get(rec, field); };
        const std::string typed =
            c.solution ? trimBlanks(numberText(numberTextValue(cellOf(c.solution)) + c.fromSolution, 3)) : c.typed;
        type(p, rec, c.field, gui::toQ(typed));
        ASSERT_EQ(trimBlanks(cellOf(c.field)), trimBlanks(numberText(numberTextValue(typed), 3)));
        ASSERT_EQ(dynamic_cast<panes::PaneHost&>(*shell_->GETDATAWINDOWS().back()).stateText(),
                  panes::kNoSolutionMade);

        // Through every window and back: the old solve is not shown as current.
        if (c.asksToSavePrices) ui_->answer(ui::Answer::No);
        std::vector<std::pair<std::string, std::string>> notSolved = solved;
        for (auto& s : notSolved) s.second = panes::kNoSolutionMade;
        EXPECT_EQ(statesEverywhere(), notSolved);
        EXPECT_TRUE(ui_->scriptDone());

        // The next solve is current again, everywhere.
        solve(show(c.window));
        EXPECT_EQ(statesEverywhere(), solved);
    }
}

}  // namespace
}  // namespace tarvo::test
