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
#include <string>

#include "entry/entry_window.h"
#include "foundation/price_writer.h"

namespace tarvo::entry {

class BYM_GIR_WIN : public EntryWindow {
    Q_OBJECT
public:
    explicit BYM_GIR_WIN(SSHELLWINDOW* owner);
    ~BYM_GIR_WIN() override;

    bool runCommand(const QString& name) override;

    bool YMGDEG() const { return pane()->GIRDEG(); }
    bool GIRDEG(bool value) { return pane()->GIRDEG(value); }
    bool pricesChanged() const { return prices_.changed(); }

    void YEMMADEKLE();
    void PBSIL();
    void YMSTOKKONT();
    void YMBMMUHTGOR();
    void YMFIAKAYDISOR();
    void YMFIAKAYDET();
    void EDISABLE_FD_KAYDET();

    // The add-ingredient picker: shows it modally and answers its NRESULT.
    // Tests put a fake in its place.
    using IngredientPicker = std::function<unsigned(QWidget* owner)>;
    static void setIngredientPicker(IngredientPicker picker);
    // The nutrient-content dialog for a trimmed ingredient name.
    using ContentViewer = std::function<void(QWidget* owner, const std::string& name)>;
    static void setContentViewer(ContentViewer viewer);

protected:
    void afterWriteBackOnClose() override;

private:
    void priceTyped();
    void appendNewRows();

    PendingPrices prices_;
};

// Registers the window for YM_GIRIS (menu, navigation bar, file open).
void installIngredientWindow();

}  // namespace tarvo::entry
