#pragma once
// BM_HAYTUR_WIND: the nutrient lists of the animal types, a data window in
// the maintenance application's client area (command HTBMSSELWIN).
//
// One row per nutrient (code, name, short name) and one check column per
// animal type, "AT >01" to "AT >50": column n + 3 belongs to the type with
// code n, whether or not that type exists. Ticks are flipped only by the
// HTBM_BBROWSER grid (left press, Space, Enter), which marks the window
// changed and has the type's name shown (HTGOSTER). A caption click and the
// caption tooltips name the type of a column from the type names read once
// at opening (AHTNAMES).
//
// An empty (or missing) lists table opens with one row per nutrient
// definition and no ticks; those rows reach the table only through a save.
// Save rewrites the table from the grid whenever asked, without a message;
// a failed save leaves the table as it was and the window changed. Exit and
// the close box both ask about unsaved ticks, give the main window its
// caption back and leave the child list.
#include <QPointer>

#include "foundation/animal_types.h"
#include "refdata/maintenance_window.h"

class QLineEdit;
class QMenu;

namespace tarvo {

namespace panes {
class TableWindowMenu;
}

class BM_HAYTUR_WIND : public MaintenanceWindow {
    Q_OBJECT
public:
    explicit BM_HAYTUR_WIND(SSHELLWINDOW* owner);
    ~BM_HAYTUR_WIND() override;

    HTBM_BBROWSER* browser() const { return static_cast<HTBM_BBROWSER*>(grid_); }
    gui::ArrayServer* server() const { return server_; }
    QLineEdit* selectedType() const { return SLE_HAYTUR_; }
    panes::TableWindowMenu* windowMenu() const { return menu_; }
    const std::vector<std::string>& AHTNAMES() const { return names_; }
    bool HTBMCHANGE() const { return changed_; }

    // CommandTarget, MenuProvider
    bool runCommand(const QString& name) override;
    std::vector<QMenu*> childMenus() override;
    QToolBar* childToolBar() override;

    // MaintenanceGridOwner
    void HTGOSTER() override;

    // Operations (also reached by name through runCommand).
    void CAPTIONCLICK(int column);
    // The caption tooltip of a column; empty: none.
    std::string CELLTOOLTIP(int column) const;
    void KAYDET();
    void CIKIS();

protected:
    bool closeCheck(bool settled) override;

private:
    void POSTINIT();
    void setUpColumns();
    void showType(int column);

    panes::TableWindowMenu* menu_ = nullptr;
    QLineEdit* SLE_HAYTUR_ = nullptr;
    std::vector<std::string> names_;
    // The lists table's version as this window read or last saved it.
    std::optional<files::FileIdentity> listsRead_;
};

// Registers HTBMSSELWIN with the main window (once at start; tests after
// resetShellRegistrations()).
void registerNutrientListsEditor();

}  // namespace tarvo
