#pragma once
// A window that holds section panes and can solve the problem from them.
//
// The host owns the solve road (PBCOZUM), the solution-state button and the
// cost strip, and the order in which its panes write back: every changed
// pane goes back into the model, in host order, before a solve, before a
// save and on close. It keeps one pane active (the one that had the focus
// last) for the commands that act on "the" grid.
//
// A host is a mix-in of a window; the window builds a SolutionStrip into its
// layout, hands it over with setStrip() and lists its panes in hostPanes().
#include <QToolButton>
#include <QWidget>
#include <string>
#include <vector>

class QLineEdit;

namespace tarvo::panes {

class IngredientCommands;
class SectionPane;

// The state button and the cost fields of a solving window.
class SolutionStrip : public QWidget {
    Q_OBJECT
public:
    enum class Field { Cost, PreviousCost, PreviousDifference, SavedCost, SavedDifference };
    // Five fields in the entry windows, three in the compact window. The
    // two-pane windows stack the fields in one column with the button below
    // (`column`), beside their panes.
    SolutionStrip(QWidget* parent, const std::vector<Field>& fields, bool column = false);

    QToolButton* PBDURUM() const { return state_; }
    // The field of a kind, nullptr when the strip does not show it.
    QLineEdit* field(Field f) const;

private:
    QToolButton* state_ = nullptr;
    std::vector<std::pair<Field, QLineEdit*>> fields_;
};

inline const std::vector<SolutionStrip::Field>& fiveCostFields() {
    using F = SolutionStrip::Field;
    static const std::vector<F> f{F::Cost, F::PreviousCost, F::PreviousDifference, F::SavedCost, F::SavedDifference};
    return f;
}

inline constexpr const char* kNoSolutionMade = "No solution made";
inline constexpr const char* kSolutionOptimum = "Solution is optimum";
inline constexpr const char* kNoSolution = "No Solution";
inline constexpr const char* kNotEnoughData = "Not enough data input for solution...";

class PaneHost {
public:
    virtual ~PaneHost() = default;

    // The host's panes in write-back order.
    virtual std::vector<SectionPane*> hostPanes() const = 0;
    // The window the host is (owner of its dialogs).
    virtual QWidget* hostWidget() = 0;
    // The main window's status message.
    virtual void statusMessage(const std::string& text);

    SectionPane* activePane() const;
    void setActivePane(SectionPane* pane);

    void setStrip(SolutionStrip* strip);
    SolutionStrip* strip() const { return strip_; }

    // The solve: write-back, KY_OPTIMIZER in automatic mode, state, costs,
    // DOCOZAKTAR, every pane rebuilt. Ignored while a solve runs.
    void PBCOZUM();
    bool solving() const { return solving_; }
    // State button from GCSOLSTATE, or "No solution made" while the data
    // changed after that solve.
    void COZDURUM();
    // State button to "No solution made", the model told that the last
    // solve no longer fits its data.
    void BASDURUM();
    // Fills the cost strip; a field is never emptied here.
    void MALIYETVEFARKLARI();
    // Writes back every changed pane in host order; true when any wrote.
    bool writeBackPanes();
    // The close of the host's window, before it goes: every pane's close-
    // time write-back in host order, then the prices typed in its
    // ingredient pane offered to the reference matrix. False when the user
    // said Yes and that write did not happen: the window stays with its
    // prices pending, as the failure's box tells, and its next close offers
    // them again.
    bool closePanes();
    // The commands of the host's ingredient pane, whose typed prices its
    // close offers (none in a host without one).
    virtual IngredientCommands* ingredientCommands() const { return nullptr; }
    // The state button's tooltip for an optimum (windows word it apart).
    void setOptimumText(std::string text) { optimumText_ = std::move(text); }
    // What the state button shows now (its tooltip).
    std::string stateText() const;

    // Around a command that changes the model's lists outside the panes'
    // copies (an add whose picker matches, relinks or removes names, a
    // delete with what it takes along): before it every pane's pending
    // edits go back, so the command works on what the user sees; after it
    // every other pane whose list the model no longer names is taken anew
    // from the model, so no pane keeps, and later writes back, a list the
    // model no longer has.
    void beforeListChange();
    void afterListChange(const SectionPane* acting);

    // Links between the panes of one host. An ingredient delete, once its
    // panes went back (beforeListChange), tells the host before it looks at
    // the combinations and, once the row is gone, has the host take out the
    // combinations that went with it (GAYMKDELETED). A nutrient delete that
    // dropped ratios names the nutrient to the host's ratio pane. Hosts
    // without such panes leave them.
    virtual void beforeIngredientDelete() {}
    virtual void DELYMKRECS() {}
    virtual void DELBMO(const std::string& nutrient) { (void)nutrient; }

protected:
    // The state button was clicked: a solve, unless the window routes it
    // through its own command (so its refusals hold for the button too).
    virtual void stateButtonClicked() { PBCOZUM(); }
    // At the start of a solve, before anything is checked or written back
    // (a host notes which of its panes the user was in).
    virtual void beforeSolve() {}
    // After the panes were rebuilt from a solve.
    virtual void afterSolve() {}
    // After the write-back, before the solver: a host's own reason not to
    // solve (the host says it); true stops the solve.
    virtual bool refusedAfterWriteBack() { return false; }
    // The host's own words for state "H" and for a problem not ready to solve.
    virtual std::string noSolutionText() const { return kNoSolution; }
    virtual std::string notEnoughDataText() const { return kNotEnoughData; }

private:
    void showState(const char* icon, const std::string& text);

    SolutionStrip* strip_ = nullptr;
    SectionPane* active_ = nullptr;
    std::string optimumText_;
    bool solving_ = false;
};


}  // namespace tarvo::panes
