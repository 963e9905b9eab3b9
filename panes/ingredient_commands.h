#pragma once
// The row commands of an ingredient pane, wherever the pane stands (the
// ingredient entry window, the ingredient panes of the two-pane windows):
// add ingredients from the reference matrix, delete the current one with
// what hangs on it, the stock toggle, its nutrient content, and the typed
// prices offered to the reference matrix.
//
// Adding and deleting change the model at once and keep its lists in step
// with the pane's grid copy: grid rows, GAYM, GAYMNAMES, GAYMSTOK,
// GAYMSTOKVIEW and the matrix columns always have one length.
//
// A delete is all or nothing: a row whose name is not in GAYMNAMES is left;
// every question comes first; combinations, matrix columns and list entries
// go only once the grid row is gone. The host is told around it
// (beforeIngredientDelete before the combinations are looked at, DELYMKRECS
// after the row went when combinations went with it).
#include <QPointer>
#include <QString>
#include <functional>
#include <string>

#include "foundation/price_writer.h"
#include "panes/section_pane.h"

class QWidget;

namespace tarvo {
class DataWindow;
}

namespace tarvo::panes {

class PaneHost;

inline const std::string kAddRecordFailed = "Add record failed...\r\n\r\nTry again later!";
inline const std::string kDeleteIngredientQuestion = "Selected Feed Item is Deleted!";

class IngredientCommands {
public:
    // `window` owns the dialogs and reaches the main window.
    IngredientCommands(SectionPane* pane, PaneHost* host, DataWindow* window);
    ~IngredientCommands();
    IngredientCommands(const IngredientCommands&) = delete;
    IngredientCommands& operator=(const IngredientCommands&) = delete;

    // YEMMADEKLE, PBSIL, YMSTOKKONT, YMBMMUHTGOR, YMFIAKAYDISOR (upper case);
    // false for any other name.
    bool runCommand(const QString& upperName);

    void YEMMADEKLE();
    void PBSIL();
    void YMSTOKKONT();
    void YMBMMUHTGOR();
    // The price write-back; what became of the offer (Failed: said, and the
    // prices stay pending).
    PriceSave YMFIAKAYDISOR();
    PriceSave YMFIAKAYDET();
    void EDISABLE_FD_KAYDET();
    bool pricesChanged() const { return prices_.changed(); }

    // Item 29062 of another menu that follows the price state (the entry
    // window's own menu).
    std::function<void(bool pending)> onPriceState;

    SectionPane* pane() const { return pane_; }

    // The add-ingredient picker: shows it modally and answers its NRESULT.
    // Tests put a fake in its place.
    using IngredientPicker = std::function<unsigned(QWidget* owner)>;
    static void setIngredientPicker(IngredientPicker picker);
    // The nutrient-content dialog for a trimmed ingredient name.
    using ContentViewer = std::function<void(QWidget* owner, const std::string& name)>;
    static void setContentViewer(ContentViewer viewer);

private:
    // YEMMADEKLE's picker and the rows it appended.
    void addPicked();
    void priceTyped();
    QWidget* owner() const;

    QPointer<SectionPane> pane_;
    PaneHost* host_;
    DataWindow* window_;
    PendingPrices prices_;
};

}  // namespace tarvo::panes
