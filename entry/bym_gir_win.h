#pragma once
// BYM_GIR_WIN: the feed-ingredient entry window.
//
// The entry template over the ingredient pane (rows sorted by share, the
// in-stock lock, write-back by name) with the window's own commands:
// adding ingredients from the reference matrix, deleting one with its
// matrix columns and combinations, the stock toggle, the nutrient content
// of an ingredient and the price write-back into the reference matrix.
//
// Prices: only prices typed since the last write-back are offered to the
// reference matrix, and a blank price is never written there.
#include <functional>
#include <memory>
#include <string>

#include "entry/entry_window.h"
#include "panes/ingredient_commands.h"

namespace tarvo::entry {

class BYM_GIR_WIN : public EntryWindow {
    Q_OBJECT
public:
    explicit BYM_GIR_WIN(SSHELLWINDOW* owner);
    ~BYM_GIR_WIN() override;

    bool runCommand(const QString& name) override;

    bool YMGDEG() const { return pane()->GIRDEG(); }
    bool GIRDEG(bool value) { return pane()->GIRDEG(value); }
    bool pricesChanged() const;

    void YEMMADEKLE();
    void PBSIL();
    void YMSTOKKONT();
    void YMBMMUHTGOR();
    void YMFIAKAYDISOR();
    void YMFIAKAYDET();
    void EDISABLE_FD_KAYDET();

    // The add-ingredient picker: shows it modally and answers its NRESULT.
    // Tests put a fake in its place.
    using IngredientPicker = panes::IngredientCommands::IngredientPicker;
    static void setIngredientPicker(IngredientPicker picker);
    // The nutrient-content dialog for a trimmed ingredient name.
    using ContentViewer = panes::IngredientCommands::ContentViewer;
    static void setContentViewer(ContentViewer viewer);

    // PaneHost: the prices typed here are offered as the window closes.
    panes::IngredientCommands* ingredientCommands() const override { return commands_.get(); }

private:
    std::unique_ptr<panes::IngredientCommands> commands_;
};

// Registers the window for YM_GIRIS (menu, navigation bar, file open).
void installIngredientWindow();

}  // namespace tarvo::entry
