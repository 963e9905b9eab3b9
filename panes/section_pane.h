#pragma once
// One section of the open problem in a grid: the frame every section
// window and pane is made of.
//
// The pane edits a private copy of its section list (the grid's server)
// and never the model's list itself; the copy goes back into the model by
// the descriptor's write-back policy, only when it was changed, at the
// moments its host chooses (before a solve, before a save, on close). Every
// rule it applies comes from foundation/section_rules.h through its
// descriptor, so the pane only moves texts between the grid, the rules and
// the model, and shows messages in the program's words.
//
// After a solve the host has the model's result cells written by
// DOCOZAKTAR; a pane either takes its rows anew (the sorted ingredient
// list) or copies the result cells from the model into its rows.
#include <QPointer>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "dialogs/grids.h"
#include "foundation/problem_model.h"
#include "panes/context_menus.h"
#include "panes/pane_descriptor.h"

namespace tarvo::gui {
class ArrayServer;
}

namespace tarvo::panes {

class PaneHost;

class SectionPane : public QWidget, public GridOwner {
    Q_OBJECT
public:
    // `commandWindow` runs the context menu's items (the window or the pane
    // itself, when nullptr).
    SectionPane(const PaneDescriptor& descriptor, PaneHost* host, QWidget* parent, QWidget* commandWindow = nullptr);
    ~SectionPane() override;

    const PaneDescriptor& descriptor() const { return d_; }
    ProgramGrid* BROWSER() const { return grid_; }
    gui::ArrayServer* server() const { return server_; }
    TableContextMenu* contextMenu() const { return context_.data(); }
    // The host is going; the pane no longer reports to it.
    void detachHost() { host_ = nullptr; }
    PaneHost* host() const { return host_; }
    // The window the pane's messages and dialogs belong to.
    QWidget* commandWindow() const { return commandWindow_.data(); }

    // Grid set-up; without `afterSolve` the rows are taken from the model
    // first (and sorted when the descriptor says so).
    void POSTINIT(bool afterSolve = false);
    // The rows anew from the section list (YMGIRYED, SORTYMGIR for the
    // ingredients, with GAYMSTOKVIEW rebuilt).
    void takeRows();
    // The rows anew from the model after a change made outside the pane
    // (the pane's own edits went back before it); the current cell stays
    // where it was as far as the rows still reach.
    void retakeFromModel();
    // True when the copy names the model's rows (the ingredient copy in any
    // order, the others in model order): nothing outside the pane changed
    // its list since it was taken or written back.
    bool namesFollowModel() const;
    // After DOCOZAKTAR: rebuilt from the model, or the result cells copied.
    void afterSolve();

    // The grid copy as section rows (deleted records left out).
    std::vector<ModelRow> rows() const;
    int rowCount() const;
    // Appends a section row at the end of the copy; false when refused.
    bool appendRow(const ModelRow& row);
    // Appends the rows of a section list that stand past the grid copy's
    // end (those an add command just put into the model), each tried three
    // times; false when any stayed out.
    bool appendRowsPastGrid(const std::vector<ModelRow>& sectionRows);
    // After an add that left the grid short of the model: the edits go back
    // first, the grid is taken anew and the user is told, in the
    // descriptor's addFailedText or else `defaultText`, over `owner`.
    void retakeAfterShortAdd(const std::string& defaultText, QWidget* owner);

    // The changed flag (GIRDEG) and whether the pane is the host's active one.
    bool GIRDEG(bool value) override;
    bool GIRDEG() const { return changed_; }
    bool ISACTIVE() const;
    void STATUSMESSAGE(const std::string& text) override;

    // One-cell clipboard on the current cell.
    void COPY();
    void CUT();
    void PASTE();
    void CLEAR();
    void FDELETE();

    // A value still in the cell editor goes into the copy.
    void TRICKSERVER();
    // Write-back when changed; true when it wrote.
    bool SONKONT2();
    // Close-time part: the write-back with the close-time cell range.
    void SONKONT();
    // Runs the pane's own commands (clipboard, then, unless the host is
    // solving, the member flow's and the descriptor's); false when it has
    // none.
    bool runCommand(const QString& name);

    // The window's extra duty when a price is typed.
    std::function<void()> onPriceTyped;

    // Cell helpers on the copy (record numbers from 1).
    std::string cell(int recNo, int cellNo) const;
    void setCell(int recNo, int cellNo, const std::string& text);
    // The footers from the model's totals.
    void updateFooters();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The descriptor's context-menu keys, bound on the grid.
    void bindContextKeys();
    void buildServer();
    void dressColumns();
    void wireHooks();
    int cellOfGridColumn(int pos) const;
    int gridColumnOfCell(int cellNo) const;
    ColumnRole roleOfGridColumn(int pos) const;
    bool editableRole(ColumnRole r) const;
    bool inStock(int recNo) const;
    rules::LimitCells limitCells(int recNo) const;
    void applyOutcome(int recNo, const rules::CellOutcome& o, ColumnRole role);
    void showMessage(const rules::CellOutcome& o, ColumnRole role);
    int decimalsOf(int recNo) const;
    // The fixed cell of a locked row (WEIGHT) at a grid position.
    bool fixedLocked(int recNo, int pos) const;
    void lockedMessage(const std::string& text);
    // True (and said with `text`, else the cut's text) when the current
    // cell is a locked fixed cell.
    bool clipboardRefused(const std::string& text = {});
    bool writeBack(int lastCell);

    // The pane's own copy: a window may build its descriptor for the open
    // problem (the matrix's columns) and let it go.
    const PaneDescriptor d_;
    PaneHost* host_;
    QPointer<QWidget> commandWindow_;
    ProgramGrid* grid_ = nullptr;
    gui::ArrayServer* server_ = nullptr;
    QPointer<TableContextMenu> context_;
    std::vector<ModelRow> taken_;  // rows the next server is built over
    bool changed_ = false;
    bool building_ = false;
    bool lockedSaid_ = false;  // the edit-start refusal was said for this event
    std::vector<QKeyCombination> contextKeys_;  // the context menu's keys bound on the grid
};

}  // namespace tarvo::panes
