/*
 * Implements the nutrient-ratio commands on a section pane's grid server: adding through two
 * choice lists, deleting the current row, and dropping the rows that name a nutrient. Each change
 * is bracketed by suspendUpdate/suspendNotification and their restores. Each marks the pane
 * changed with GIRDEG(true), so the host's next write-back carries it into the model. After each
 * change the code column again equals each row's record number. The choice dialog can be replaced
 * process-wide through setRatioChooser.
 */
#include "panes/ratio_flow.h"

#include "dialogs/choice_lists.h"
#include "foundation/messages.h"
#include "foundation/ratio_rules.h"
#include "panes/pane_host.h"
#include "panes/section_pane.h"
#include "platform/gui/grid/array_server.h"

namespace tarvo::panes {

namespace {

// A function-local static holds the replaceable chooser; when it is empty, choose() falls back to
// the BCHOICE dialog.
RatioChooser& chooser() {
    static RatioChooser c;
    return c;
}

// The result is a 1-based position, or 0 for none; callers also check it against the list size.
unsigned choose(QWidget* owner, const std::string& caption, const std::vector<std::string>& names) {
    // An empty list has nothing to choose: the command ends as on a cancel.
    if (names.empty()) return 0;
    if (chooser()) return chooser()(owner, caption, names);
    BCHOICE dlg(owner, caption, names);
    dlg.exec();
    return dlg.NSELECTED;
}

void warn(SectionPane& pane, const std::string& text) {
    ui::current().message({"Warning...", text, ui::Icon::Information, ui::Buttons::Ok, pane.commandWindow()});
}

// Uses the same formatting that toGridRow gives a row's code, so renumbered codes read back as
// numbers.
std::string codeText(int recNo) { return gui::ArrayServer::formatNumber(recNo, 3, 0); }

// Every record from `from` on gets its record number as code. The copy
// holds no deleted records here: each removal packs at once.
void renumberFrom(gui::ArrayServer& server, int from) {
    // Starts at record 1 at the least. For example, deleting row 2 of 5 leaves 4 rows, whose codes
    // 2, 3 and 4 are rewritten here.
    for (int rec = std::max(from, 1); rec <= server.lastRec(); ++rec) server.put(rec, 1, codeText(rec));
}

}  // namespace

const RatioTexts& entryRatioTexts() {
    static const RatioTexts t{"Numerator Selection", "Denominator Selection",
                              "The entered nutrient ratio still exist...",
                              "Add record failed...\r\n\r\nTry again later!", "Selected nutrient ratio is deleted!"};
    return t;
}

const RatioTexts& twoPaneRatioTexts() {
    static const RatioTexts t{"Numerator Selection", "Denominator Selection",
                              "The entered Nutrient Ratio still exist...",
                              "Adding record failed...\r\n\r\nTry again later!", "Selected Nutrient Ratio is Deleted!"};
    return t;
}

const RatioTexts& compactRatioTexts() {
    static const RatioTexts t{"Numerator", "Denominator", "The entered NR still exists...",
                              "Add record failed...\r\n\r\nTry again later!", "Selected Nutrient Ratio is Deleted!"};
    return t;
}

void setRatioChooser(RatioChooser c) { chooser() = std::move(c); }

bool ratioExists(const SectionPane& pane, const std::string& numerator, const std::string& denominator) {
    return ratios::ISBMOEXIST(pane.rows(), numerator, denominator);
}

// Without a server, or when the problem has no nutrient names, this returns false before any list
// is shown.
bool addRatio(SectionPane& pane, const RatioTexts& texts) {
    gui::ArrayServer* server = pane.server();
    const std::vector<std::string>& names = model().GABMNAMES.get();
    if (!server || names.empty()) return false;
    QWidget* owner = pane.commandWindow();

    const std::vector<std::string> numerators = ratios::numeratorChoices(names, texts.leftOut);
    const unsigned n = choose(owner, texts.numeratorCaption, numerators);
    // The bounds check also covers a scripted chooser that returns past the list.
    if (n == 0 || n > numerators.size()) return false;
    const std::string numerator = trimBlanks(numerators[n - 1]);
    // The denominator list is built from the numerator list and the chosen position n.
    const std::vector<std::string> denominators = ratios::denominatorChoices(numerators, n);
    const unsigned d = choose(owner, texts.denominatorCaption, denominators);
    if (d == 0 || d > denominators.size()) return false;
    const std::string denominator = trimBlanks(denominators[d - 1]);

    // The duplicate check looks at the pane's copy, so a pair added but not yet written back is
    // still caught.
    if (ratioExists(pane, numerator, denominator)) {
        warn(pane, texts.duplicateText);
        return false;
    }

    ProgramGrid* grid = pane.BROWSER();
    grid->suspendUpdate();
    server->suspendNotification();
    bool added = false;
    // Up to three appends. Each re-reads lastRec(), so with 4 rows the new row gets code 5.
    for (int attempt = 0; attempt < 3 && !added; ++attempt) {
        const int code = server->lastRec() + 1;
        added = pane.appendRow(ratios::newRatioRow(code, numerator, denominator));
    }
    // The commit and the changed flag follow only a success. The solution state is not reset here,
    // unlike in deleteRatio.
    if (added) {
        server->commit();
        pane.GIRDEG(true);
    }
    server->resetNotification();
    if (!added) warn(pane, texts.addFailedText);
    grid->restoreUpdate();
    grid->refresh();
    // After the refresh the cursor moves to the appended last row.
    if (added) grid->gotoRecord(server->lastRec());
    grid->setFocus();
    return added;
}

// A current record of 0 means no row is selected, so nothing is asked.
bool deleteRatio(SectionPane& pane, const RatioTexts& texts) {
    gui::ArrayServer* server = pane.server();
    if (!server || server->recCount() == 0) return false;
    ProgramGrid* grid = pane.BROWSER();
    const int rec = grid->currentRecNo();
    if (rec == 0) return false;
    if (!askBeforeLoss(pane.commandWindow(), "Warning...", texts.deleteQuestion)) return false;

    const int column = grid->currentColumn();
    grid->suspendUpdate();
    server->suspendNotification();
    server->goTo(rec);
    // Pack runs only after a successful delete; the renumbering relies on the records being
    // contiguous again.
    const bool deleted = server->deleteRecord() && server->pack();
    int current = rec;
    if (deleted) {
        pane.GIRDEG(true);
        // A deleted ratio invalidates the last solve; an added one does not.
        if (PaneHost* host = pane.host()) host->BASDURUM();
        // When the last row went, the cursor moves to the new last row (0 when empty, so
        // gotoRecord is skipped). Otherwise the same record number now names the following row,
        // and the codes from there are rewritten. For example, deleting row 3 of 5 leaves the
        // cursor on row 3 with codes 3 and 4 rewritten.
        if (rec > server->lastRec())
            current = server->lastRec();
        else
            renumberFrom(*server, rec);
    }
    server->resetNotification();
    // The column is restored so the cursor stays where the user was working.
    grid->setCurrentColumn(column);
    grid->restoreUpdate();
    grid->refresh();
    if (current > 0) grid->gotoRecord(current);
    grid->setFocus();
    return deleted;
}

// Nothing is asked and the solution state is not reset. Without a server, or with no rows naming
// the nutrient, the result is 0 and the grid is untouched.
int dropRatiosNaming(SectionPane& pane, const std::string& nutrient) {
    gui::ArrayServer* server = pane.server();
    if (!server) return 0;
    const std::vector<int> gone = ratios::ratiosNaming(pane.rows(), nutrient);
    if (gone.empty()) return 0;
    ProgramGrid* grid = pane.BROWSER();
    const int column = grid->currentColumn();
    const int was = grid->currentRecNo();
    grid->suspendUpdate();
    server->suspendNotification();
    // All records are marked before the single pack, so the numbers from ratiosNaming are used
    // before any record shifts.
    for (int rec : gone) {
        server->goTo(rec);
        server->deleteRecord();
    }
    server->pack();
    // Renumbering starts at the first listed record, which covers every later row.
    renumberFrom(*server, gone.front());
    pane.GIRDEG(true);
    server->resetNotification();
    grid->setCurrentColumn(column);
    grid->restoreUpdate();
    grid->refresh();
    // The old cursor row is clamped into 1..lastRec. For example, row 6 with 4 rows left becomes
    // row 4.
    if (server->lastRec() > 0) grid->gotoRecord(std::min(std::max(was, 1), server->lastRec()));
    return static_cast<int>(gone.size());
}

// The comma operator drops the command's own result: true means only that the name was handled,
// not that a row changed.
bool runRatioCommand(SectionPane& pane, const RatioTexts& texts, const QString& name) {
    const QString n = name.toUpper();
    if (n == "PBEKLE") return addRatio(pane, texts), true;
    if (n == "PBSIL") return deleteRatio(pane, texts), true;
    return false;
}

}  // namespace tarvo::panes
