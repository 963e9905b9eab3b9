#include "entry/bym_gir_win.h"

#include <QApplication>
#include <algorithm>

#include "compact/result_dialogs.h"
#include "dialogs/ingredient_picker.h"
#include "entry/entry_menus.h"
#include "foundation/messages.h"
#include "foundation/numbers.h"
#include "foundation/picker_adds.h"
#include "foundation/tables.h"
#include "panes/context_menus.h"
#include "platform/gui/grid/array_server.h"
#include "platform/gui/qtext.h"
#include "shell/shell_state.h"
#include "shell/shell_window.h"

namespace tarvo::entry {

namespace {

BYM_GIR_WIN::IngredientPicker& picker() {
    static BYM_GIR_WIN::IngredientPicker p;
    return p;
}

BYM_GIR_WIN::ContentViewer& contentViewer() {
    static BYM_GIR_WIN::ContentViewer v;
    return v;
}

EntryMenus ingredientMenus() {
    EntryMenus m;
    m.menu = &ymGirMenuTable();
    m.keys = &ymGirMenuKeys();
    m.toolbar = &ymGirMenuToolbar();
    m.toolbarName = "YM_GIRMENU_TOOLBAR";
    m.solutionItem = kSolutionItem;
    return m;
}

}  // namespace

void BYM_GIR_WIN::setIngredientPicker(IngredientPicker p) { picker() = std::move(p); }
void BYM_GIR_WIN::setContentViewer(ContentViewer v) { contentViewer() = std::move(v); }

BYM_GIR_WIN::BYM_GIR_WIN(SSHELLWINDOW* owner)
    : EntryWindow(owner, "BYM_GIR_WIN", "Feed Ingredient Data Entrence Window", panes::ingredientPane(),
                  ingredientMenus()) {
    pane()->onPriceTyped = [this] { priceTyped(); };
    POSTINIT();
}

BYM_GIR_WIN::~BYM_GIR_WIN() = default;

bool BYM_GIR_WIN::runCommand(const QString& name) {
    const QString n = name.toUpper();
    if (!solving()) {
        if (n == "YEMMADEKLE") return YEMMADEKLE(), true;
        if (n == "PBSIL") return PBSIL(), true;
        if (n == "YMSTOKKONT") return YMSTOKKONT(), true;
        if (n == "YMBMMUHTGOR") return YMBMMUHTGOR(), true;
        if (n == "YMFIAKAYDISOR") return YMFIAKAYDISOR(), true;
    }
    return EntryWindow::runCommand(n);
}

// ---------------------------------------------------------------- prices

void BYM_GIR_WIN::priceTyped() {
    const int rec = pane()->BROWSER()->currentRecNo();
    if (rec > 0) prices_.typed(trimBlanks(pane()->cell(rec, 2)));
    EDISABLE_FD_KAYDET();
}

void BYM_GIR_WIN::EDISABLE_FD_KAYDET() {
    if (windowMenu()) windowMenu()->setItemEnabled(kSavePricesItem, prices_.changed());
    if (pane()->contextMenu()) pane()->contextMenu()->setItemEnabled(kSavePricesItem, prices_.changed());
}

void BYM_GIR_WIN::YMFIAKAYDISOR() {
    if (prices_.changed() && model().GLRMSOURCE) YMFIAKAYDET();
}

void BYM_GIR_WIN::YMFIAKAYDET() {
    pane()->TRICKSERVER();
    tarvo::YMFIAKAYDET(this, prices_, pane()->rows());
    EDISABLE_FD_KAYDET();
}

void BYM_GIR_WIN::afterWriteBackOnClose() { YMFIAKAYDISOR(); }

// ---------------------------------------------------------------- rows

void BYM_GIR_WIN::appendNewRows() {
    gui::ArrayServer* server = pane()->server();
    const auto& rows = model().GAYM.get();
    server->suspendNotification();
    for (std::size_t i = static_cast<std::size_t>(server->recCount()); i < rows.size(); ++i) {
        bool added = false;
        for (int attempt = 0; attempt < 3 && !added; ++attempt) added = pane()->appendRow(rows[i]);
        if (!added && i + 1 == rows.size())
            ui::current().message({"Warning...", "Add record failed...\r\n\r\nTry again later!", ui::Icon::Information,
                                   ui::Buttons::Ok, this});
    }
    server->resetNotification();
}

void BYM_GIR_WIN::YEMMADEKLE() {
    unsigned result = 0;
    if (picker()) {
        result = picker()(this);
    } else {
        DATADLGSENSITIVESEARCH dlg(this);
        dlg.exec();
        result = dlg.NRESULT;
    }
    if (result != 1) return;
    ProblemModel& m = model();
    const bool added = static_cast<std::size_t>(pane()->server()->recCount()) < m.GAYM.size();
    pane()->BROWSER()->suspendUpdate();
    appendNewRows();
    if (added) {
        // The grid order and the model order differ after a sort; the new
        // rows stand at the end of both, in stock.
        afterIngredientsAdded(this);
        auto& view = m.GAYMSTOKVIEW.make();
        view.resize(static_cast<std::size_t>(pane()->server()->recCount()), true);
        m.GLSTOKCHANGED = true;
        pane()->GIRDEG(true);
        BASDURUM();
        if (SSHELLWINDOW* main = owner()) main->MI_ENADISABLE();
    }
    pane()->BROWSER()->restoreUpdate();
    pane()->BROWSER()->refresh();
    pane()->BROWSER()->setFocus();
}

void BYM_GIR_WIN::PBSIL() {
    gui::ArrayServer* server = pane()->server();
    ProblemModel& m = model();
    const int rec = pane()->BROWSER()->currentRecNo();
    if (!server || server->recCount() == 0 || rec == 0) return;
    if (!askYesNo(this, "Warning...", "Selected Feed Item is Deleted!")) return;
    const int column = pane()->BROWSER()->currentColumn();
    const std::string name = trimBlanks(pane()->cell(rec, 2));
    const auto& names = m.GAYMNAMES.get();
    const auto it = std::find(names.begin(), names.end(), name);
    const int n = it == names.end() ? 0 : static_cast<int>(it - names.begin()) + 1;
    if (n > 0 && !KDATADUZENLE(this, n)) return;

    pane()->BROWSER()->suspendUpdate();
    server->suspendNotification();
    server->goTo(rec);
    if (server->deleteRecord() && server->pack()) {
        auto& view = m.GAYMSTOKVIEW.make();
        if (static_cast<std::size_t>(rec) <= view.size()) view.erase(view.begin() + (rec - 1));
        if (n > 0) {
            DELMATCOL(n);
            DELGMATCOL(n);
            DELKMATCOL(n);
            const auto at = static_cast<long>(n - 1);
            if (static_cast<std::size_t>(n) <= m.GAYM.size()) m.GAYM.make().erase(m.GAYM.make().begin() + at);
            if (static_cast<std::size_t>(n) <= m.GAYMNAMES.size())
                m.GAYMNAMES.make().erase(m.GAYMNAMES.make().begin() + at);
            if (static_cast<std::size_t>(n) <= m.GAYMSTOK.size())
                m.GAYMSTOK.make().erase(m.GAYMSTOK.make().begin() + at);
            m.GLSTOKCHANGED = true;
        }
        BASDURUM();
        pane()->GIRDEG(true);
        // A problem of one ingredient cannot be solved: write back now and
        // let the main window grey its solve commands.
        if (m.GLDATAREADY && server->lastRec() <= 1) {
            SONKONT2();
            if (SSHELLWINDOW* main = owner()) main->MI_ENADISABLE();
        }
        server->goTo(std::min(rec, std::max(1, server->lastRec())));
    }
    server->resetNotification();
    pane()->BROWSER()->setCurrentColumn(column);
    pane()->BROWSER()->restoreUpdate();
    pane()->BROWSER()->refresh();
    pane()->BROWSER()->gotoRecord(std::min(rec, std::max(1, server->lastRec())));
    pane()->BROWSER()->setFocus();
}

void BYM_GIR_WIN::YMSTOKKONT() {
    const int rec = pane()->BROWSER()->currentRecNo();
    if (!pane()->server() || pane()->rowCount() == 0 || rec == 0) return;
    auto& view = model().GAYMSTOKVIEW.make();
    if (view.size() < static_cast<std::size_t>(pane()->rowCount()))
        view.resize(static_cast<std::size_t>(pane()->rowCount()), true);
    view[static_cast<std::size_t>(rec - 1)] = !view[static_cast<std::size_t>(rec - 1)];
    pane()->GIRDEG(true);
    model().GLSTOKCHANGED = true;
    BASDURUM();
    pane()->BROWSER()->refresh();
}

void BYM_GIR_WIN::YMBMMUHTGOR() {
    const int rec = pane()->BROWSER()->currentRecNo();
    if (pane()->rowCount() == 0 || rec == 0) return;
    const std::string name = trimBlanks(pane()->cell(rec, 2));
    if (contentViewer()) {
        contentViewer()(this, name);
        return;
    }
    YM_BM_MUHT_GOR_DLG dlg(this, name);
    dlg.exec();
}

// ---------------------------------------------------------------- registration

void installIngredientWindow() {
    shell::registerDataWindow("YM_GIRIS", [](SSHELLWINDOW* owner) -> DataWindow* { return new BYM_GIR_WIN(owner); });
}

}  // namespace tarvo::entry
