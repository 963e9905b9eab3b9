/*
 * Builds the feed-ingredient window on panes::ingredientPane and gives its commands to a
 * panes::IngredientCommands object, to which each public command method forwards. runCommand
 * offers a command to that object only while no solve runs, and otherwise to EntryWindow. The
 * picker and viewer setters replace static hooks of IngredientCommands.
 */
#include "entry/bym_gir_win.h"

#include <QApplication>
#include <algorithm>

#include "dialogs/result_dialogs.h"
#include "dialogs/ingredient_picker.h"
#include "entry/entry_menus.h"
#include "panes/ingredient_commands.h"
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

void BYM_GIR_WIN::setIngredientPicker(IngredientPicker p) {
    panes::IngredientCommands::setIngredientPicker(std::move(p));
}
void BYM_GIR_WIN::setContentViewer(ContentViewer v) { panes::IngredientCommands::setContentViewer(std::move(v)); }

BYM_GIR_WIN::BYM_GIR_WIN(SSHELLWINDOW* owner)
    : EntryWindow(owner, "BYM_GIR_WIN", "Feed Ingredient Data Entrence Window", panes::ingredientPane(),
                  ingredientMenus()) {
    commands_ = std::make_unique<panes::IngredientCommands>(pane(), this, this);
    // The window's own menu carries "&Save Price Changes" too.
    commands_->onPriceState = [this](bool pending) {
        if (windowMenu()) windowMenu()->setItemEnabled(kSavePricesItem, pending);
    };
    POSTINIT();
}

BYM_GIR_WIN::~BYM_GIR_WIN() = default;

bool BYM_GIR_WIN::runCommand(const QString& name) {
    const QString n = name.toUpper();
    if (!solving() && commands_->runCommand(n)) return true;
    return EntryWindow::runCommand(n);
}

// The pending-price state is kept by commands_, not by the window.
bool BYM_GIR_WIN::pricesChanged() const { return commands_->pricesChanged(); }
void BYM_GIR_WIN::YEMMADEKLE() { commands_->YEMMADEKLE(); }
void BYM_GIR_WIN::PBSIL() { commands_->PBSIL(); }
void BYM_GIR_WIN::YMSTOKKONT() { commands_->YMSTOKKONT(); }
void BYM_GIR_WIN::YMBMMUHTGOR() { commands_->YMBMMUHTGOR(); }
void BYM_GIR_WIN::YMFIAKAYDISOR() { commands_->YMFIAKAYDISOR(); }
void BYM_GIR_WIN::YMFIAKAYDET() { commands_->YMFIAKAYDET(); }
void BYM_GIR_WIN::EDISABLE_FD_KAYDET() { commands_->EDISABLE_FD_KAYDET(); }

// ---------------------------------------------------------------- registration

void installIngredientWindow() {
    // Each call of the factory makes a new window for the given shell owner.
    shell::registerDataWindow("YM_GIRIS", [](SSHELLWINDOW* owner) -> DataWindow* { return new BYM_GIR_WIN(owner); });
}

}  // namespace tarvo::entry
