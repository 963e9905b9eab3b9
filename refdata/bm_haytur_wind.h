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
#include "refdata/maintenance_grids.h"
#include "shell/shell_child.h"

class QLineEdit;
class QMenu;

namespace tarvo {

namespace panes {
class TableWindowMenu;
}

class BM_HAYTUR_WIND : public DataWindow, public MenuProvider, public MaintenanceGridOwner {
    Q_OBJECT
public:
    explicit BM_HAYTUR_WIND(SSHELLWINDOW* owner);
    ~BM_HAYTUR_WIND() override;

    // False when a table could not be read or made (said already).
    bool loaded() const { return loaded_; }
    HTBM_BBROWSER* browser() const { return grid_; }
    gui::ArrayServer* server() const { return server_; }
    QLineEdit* selectedType() const { return SLE_HAYTUR_; }
    QMenu* contextMenu() const { return context_; }
    panes::TableWindowMenu* windowMenu() const { return menu_; }
    const std::vector<std::string>& AHTNAMES() const { return names_; }
    bool HTBMCHANGE() const { return changed_; }
    // The help topic last asked for.
    const std::string& helpTopic() const { return helpTopic_; }

    // CommandTarget, MenuProvider
    bool runCommand(const QString& name) override;
    std::vector<QMenu*> childMenus() override;
    QToolBar* childToolBar() override;

    // MaintenanceGridOwner
    void setChanged(bool value) override { changed_ = value; }
    void HTGOSTER() override;

    // Operations (also reached by name through runCommand).
    void CAPTIONCLICK(int column);
    // The caption tooltip of a column; empty: none.
    std::string CELLTOOLTIP(int column) const;
    void KAYDET();
    void CIKIS();
    void GOTOP();
    void GOPREVIOUS();
    void GONEXT();
    void GOBOTTOM();
    void HELPINDEX();
    void HELPCONTENTS();
    void CONTEXTHELP();
    void HAKKINDA();

protected:
    void SONKONT() override;
    void showEvent(QShowEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;

private:
    void POSTINIT();
    void setUpColumns();
    void showType(int column);
    bool hasRows();
    void showHelp(const std::string& topic);

    panes::TableWindowMenu* menu_ = nullptr;
    QMenu* context_ = nullptr;
    HTBM_BBROWSER* grid_ = nullptr;
    gui::ArrayServer* server_ = nullptr;
    QLineEdit* SLE_HAYTUR_ = nullptr;
    std::vector<std::string> names_;
    bool loaded_ = false;
    bool changed_ = false;
    bool captionTaken_ = false;
    bool checked_ = false;  // SONKONT ran
    std::string helpTopic_;
};

// Registers HTBMSSELWIN with the main window (once at start; tests after
// resetShellRegistrations()).
void registerNutrientListsEditor();

}  // namespace tarvo
