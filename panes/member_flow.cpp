/*
 * Carries out the add, define, empty-row, delete and alignment commands of group and combination
 * panes. runMemberCommand matches the upper-cased command name against a MemberFlow's words and
 * runs one flow. Each flow edits the pane's grid copy through its ArrayServer and the model's
 * definitions through members:: functions. HeldGrid holds drawing so there is one refresh at the
 * end. For each kind, a dialog set through setMemberDialog is used in place of the real group or
 * combination dialog.
 */
#include "panes/member_flow.h"

#include "dialogs/komb_belir_dlg.h"
#include "dialogs/group_dialog.h"
#include "foundation/messages.h"
#include "panes/pane_host.h"
#include "panes/section_pane.h"
#include "platform/gui/grid/array_server.h"

namespace tarvo::panes {

namespace {

// Cell numbers of a member row (the same in GAYMG and GAYMK).
constexpr int kCodeCell = 1;
constexpr int kNameCell = 2;
constexpr int kNameWidth = 25;
// emptyMemberRow asks the server to append up to three times before it shows addFailedText.
constexpr int kAppendTries = 3;

// Adapts the group dialog to MemberAnswer. An existing (rank, name) becomes its GroupToEdit, and
// RESULT, CGRPNAME and ANSELECTED are copied out after the modal run, so pair stays empty.
MemberAnswer realGroupDialog(QWidget* owner, const MemberToEdit& existing) {
    std::optional<GroupToEdit> group;
    if (existing) group = GroupToEdit{existing->first, existing->second};
    GRUP_BELIR_DLG dlg(owner, group);
    dlg.exec();
    MemberAnswer a;
    a.RESULT = dlg.RESULT;
    a.name = dlg.CGRPNAME;
    a.members = dlg.ANSELECTED;
    return a;
}

MemberAnswer realCombinationDialog(QWidget* owner, const MemberToEdit& existing) {
    std::optional<CombinationRef> ref;
    if (existing) ref = CombinationRef{existing->first, existing->second};
    KOMB_BELIR_DLG dlg(owner, ref);
    dlg.exec();
    MemberAnswer a;
    a.RESULT = dlg.RESULT;
    a.name = dlg.CKMBNAME;
    a.pair = dlg.AKMBDATA;
    return a;
}

// One replaceable dialog per kind. An empty function means the real dialog runs, and every kind
// other than Groups shares the combinations slot.
MemberDialog& dialogOf(members::Kind kind) {
    static MemberDialog groups;
    static MemberDialog combinations;
    return kind == members::Kind::Groups ? groups : combinations;
}

MemberAnswer runDialog(members::Kind kind, QWidget* owner, const MemberToEdit& existing) {
    if (const MemberDialog& d = dialogOf(kind)) return d(owner, existing);
    return kind == members::Kind::Groups ? realGroupDialog(owner, existing) : realCombinationDialog(owner, existing);
}

// The grid's name cells in record order.
std::vector<std::string> gridNames(const SectionPane& pane) {
    std::vector<std::string> names;
    // Names are kept untrimmed and blank rows are included, so index i-1 always matches record i.
    for (int rec = 1; rec <= pane.rowCount(); ++rec) names.push_back(pane.cell(rec, kNameCell));
    return names;
}

std::string paddedName(const std::string& name) {
    std::string t = trimBlanks(name);
    // Example: "Corn" becomes "Corn" followed by 21 spaces, 25 characters in all. A trimmed name
    // of 25 or more characters is left as it is, never cut.
    if (t.size() < static_cast<std::size_t>(kNameWidth)) t.append(kNameWidth - t.size(), ' ');
    return t;
}

// A definition the dialog handed back is one to store: a group of at least
// two ingredients, a combination of its two rows.
bool storable(members::Kind kind, const MemberAnswer& a) {
    return kind == members::Kind::Groups ? a.members.size() >= 2 : a.pair.size() >= 2;
}

void store(members::Kind kind, int rank, members::RowAt at, const MemberAnswer& a) {
    if (kind == members::Kind::Groups) {
        members::YGKAYDET(rank, a.members, at, a.name);
        return;
    }
    // storable has already checked for two rows. cell() still guards short rows, giving an empty
    // string for a missing column 1 or 2.
    const CombinationRow& one = a.pair[0];
    const CombinationRow& two = a.pair[1];
    const auto cell = [](const CombinationRow& r, std::size_t i) { return i < r.size() ? r[i] : std::string(); };
    members::YKKAYDET(rank, cell(one, 1), cell(two, 1), cell(one, 2), cell(two, 2), at, a.name);
}

// Drawing held off for a command's changes, one refresh at the end.
class HeldGrid {
public:
    // Suspending in the constructor and restoring and refreshing in the destructor keeps drawing
    // held on every path, the early returns included.
    explicit HeldGrid(SectionPane& pane) : grid_(pane.BROWSER()) { grid_->suspendUpdate(); }
    ~HeldGrid() {
        grid_->restoreUpdate();
        grid_->refresh();
    }
    HeldGrid(const HeldGrid&) = delete;
    HeldGrid& operator=(const HeldGrid&) = delete;

private:
    ProgramGrid* grid_;
};

}  // namespace

const MemberFlow& groupFlow() {
    static const MemberFlow f = [] {
        MemberFlow g;
        g.kind = members::Kind::Groups;
        g.defineCommand = "GRPBELIRLE";
        g.doDefineCommand = "DOGRPBELIRLE";
        g.emptyRowCommand = "DOBOSGEKLE";
        g.deleteQuestion = "This feedstuff group is being deleted!";
        g.addFailedText = "Adding record failed...\r\n\r\nTry again later!";
        g.droppedText = "These groups had no ingredients assigned and were removed:";
        return g;
    }();
    return f;
}

const MemberFlow& combinationFlow() {
    static const MemberFlow f = [] {
        MemberFlow c;
        c.kind = members::Kind::Combinations;
        c.defineCommand = "KMBBELIRLE";
        c.doDefineCommand = "DOKMBBELIRLE";
        c.emptyRowCommand = "DOBOSKEKLE";
        c.deleteQuestion = "Selected Combination is Deleted!";
        c.addFailedText = "Adding record failed...\r\n\r\nTry again later!";
        c.droppedText = "These combinations had no ingredients assigned and were removed:";
        return c;
    }();
    return f;
}

void setMemberDialog(members::Kind kind, MemberDialog dialog) { dialogOf(kind) = std::move(dialog); }

bool runMemberCommand(SectionPane& pane, const MemberFlow& flow, const QString& name) {
    const std::string n = name.toUpper().toStdString();
    if (n == flow.addCommand) return defineMember(pane, flow, true), true;
    if (n == flow.defineCommand || n == flow.doDefineCommand) return defineMember(pane, flow, false), true;
    if (n == flow.emptyRowCommand) return emptyMemberRow(pane, flow), true;
    if (n == flow.deleteCommand) return deleteMember(pane, flow), true;
    if (n == "DELKMBRECS" && flow.kind == members::Kind::Combinations) return DELKMBRECS(pane), true;
    if (n == "MATDUZENLE") return alignMemberLists(flow, pane.commandWindow()), true;
    return false;
}

void defineMember(SectionPane& pane, const MemberFlow& flow, bool isNew) {
    gui::ArrayServer* server = pane.server();
    if (!server) return;
    HeldGrid held(pane);
    ProgramGrid* grid = pane.BROWSER();
    const int current = grid->currentRecNo();
    // A row without a name has no definition to edit: it is given one as a
    // new row would be.
    if (pane.rowCount() == 0 || current == 0 || isBlankText(pane.cell(current, kNameCell))) isNew = true;
    MemberToEdit existing;
    // The rank namedRank gives for the current record, and the trimmed name, let the dialog open
    // on this definition.
    if (!isNew) existing = std::make_pair(members::namedRank(gridNames(pane), current),
                                          trimBlanks(pane.cell(current, kNameCell)));

    const MemberAnswer a = runDialog(flow.kind, pane.commandWindow(), existing);
    // A cancelled dialog (RESULT 0) or a definition too small to store changes nothing, not even
    // the grid.
    if (a.RESULT == 0 || !storable(flow.kind, a)) return;
    if (isNew) {
        // The new member takes the first blank-named row or a freshly appended one. Its rank is
        // read from the grid names before the new name is written into that row.
        const int rec = emptyMemberRow(pane, flow);
        // Without a row of its own the definition would land on another's.
        if (rec == 0) return;
        const int rank = members::namedRank(gridNames(pane), rec);
        pane.setCell(rec, kNameCell, paddedName(a.name));
        store(flow.kind, rank, members::RowAt::Insert, a);
    } else {
        store(flow.kind, existing->first, members::RowAt::Replace, a);
    }
    pane.GIRDEG(true);
    if (PaneHost* host = pane.host()) host->BASDURUM();
}

int emptyMemberRow(SectionPane& pane, const MemberFlow& flow) {
    gui::ArrayServer* server = pane.server();
    if (!server) return 0;
    HeldGrid held(pane);
    ProgramGrid* grid = pane.BROWSER();
    int rec = 0;
    for (int r = 1; r <= pane.rowCount() && rec == 0; ++r)
        if (isBlankText(pane.cell(r, kNameCell))) rec = r;
    if (rec == 0) {
        for (int attempt = 0; attempt < kAppendTries && rec == 0; ++attempt)
            if (server->append()) rec = server->recNo();
        if (rec != 0) {
            // An appended row gets its record number as its code, at width 3 with no decimals.
            server->put(rec, kCodeCell, gui::ArrayServer::formatNumber(rec, 3, 0));
            pane.GIRDEG(true);
        }
    }
    if (rec == 0) {
        ui::current().message({flow.addFailedCaption, flow.addFailedText, ui::Icon::Information, ui::Buttons::Ok,
                               pane.commandWindow()});
    } else {
        grid->gotoRecord(rec);
    }
    grid->setCurrentColumn(grid->columnPos(pane.descriptor().columns.at(kNameCell - 1).field));
    return rec;
}

bool deleteMember(SectionPane& pane, const MemberFlow& flow) {
    gui::ArrayServer* server = pane.server();
    if (!server || pane.rowCount() == 0) return true;
    if (!askBeforeLoss(pane.commandWindow(), flow.deleteCaption, flow.deleteQuestion, ui::Icon::Question))
        return false;
    ProgramGrid* grid = pane.BROWSER();
    const int rec = grid->currentRecNo();
    if (rec == 0) return true;
    // The names and the matrix row go at once, outside the grid copy: the
    // host's panes go back first and follow afterwards.
    PaneHost* host = pane.host();
    if (host) host->beforeListChange();
    const std::vector<std::string> before = gridNames(pane);
    {
        HeldGrid held(pane);
        if (grid->deleteCurrent() && server->pack()) {
            const int left = pane.rowCount();
            // left is the row count after the pack. deleteDefinition uses it, together with the
            // names read before the delete and the old record number, to drop the matching model
            // definition.
            const members::DeletedRow gone = members::deleteDefinition(flow.kind, before, rec, left);
            pane.GIRDEG(true);
            if (gone.named)
                if (PaneHost* host = pane.host()) host->BASDURUM();
            // If the last row was deleted, the cursor goes to the new last row. Otherwise the rows
            // from rec on get the codes from renumberedCodes, written one after another starting
            // at rec.
            if (left > 0 && rec > left) {
                grid->gotoRecord(left);
            } else if (left > 0) {
                int r = rec;
                for (long code : members::renumberedCodes(rec, left))
                    server->put(r++, kCodeCell, gui::ArrayServer::formatNumber(static_cast<double>(code), 3, 0));
                grid->gotoRecord(rec);
            }
        }
        grid->setCurrentColumn(grid->columnPos(pane.descriptor().columns.at(kNameCell - 1).field));
    }
    // This runs after HeldGrid's refresh, even when the delete or the pack failed, which balances
    // the earlier beforeListChange.
    if (host) host->afterListChange(&pane);
    grid->setFocus();
    return true;
}

void DELKMBRECS(SectionPane& pane) {
    gui::ArrayServer* server = pane.server();
    if (!server) return;
    HeldGrid held(pane);
    const std::vector<int> marked = members::deletedCombinationRecords(gridNames(pane), model().GAYMKDELETED);
    if (marked.empty()) return;
    // Record numbers stay those of the list while the rows are marked; all
    // go in one pack.
    const bool hidden = server->hideDeleted();
    server->setHideDeleted(false);
    int taken = 0;
    for (int rec : marked)
        if (server->goTo(rec) && server->deleteRecord()) ++taken;
    if (taken > 0) {
        server->pack();
        pane.GIRDEG(true);
    }
    // The hide setting is restored and the cursor goes to the top whether or not any row went.
    server->setHideDeleted(hidden);
    server->goTop();
}

void alignMemberLists(const MemberFlow& flow, QWidget* owner) {
    const std::vector<std::string> dropped = members::MATDUZENLE(flow.kind);
    // Nothing is shown when no definition was dropped or the flow has no droppedText. Otherwise
    // each dropped name goes on its own line under that text.
    if (dropped.empty() || flow.droppedText.empty()) return;
    std::string text = flow.droppedText;
    for (const std::string& name : dropped) text += "\r\n" + name;
    ui::current().message({"Warning...", text, ui::Icon::Information, ui::Buttons::Ok, owner});
}

}  // namespace tarvo::panes
