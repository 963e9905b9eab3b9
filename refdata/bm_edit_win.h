#pragma once
// BM_EDIT_WIN: the nutrient-definition editor, a modal dialog of the
// maintenance application (command BMEDITWIN).
//
// The window works on NutrientEdits: the definition rows (shown in the
// read-only BM2_BBROWSER grid) and, unseen, the animal-type list rows, kept
// row for row in step by the shared row-list operations. Every change is
// made on those rows and handed to the grid in one step with the grid's
// change notices suspended, so the grid's own flag rule (which counts a
// whole-data change) never marks an edit that did not happen.
//
// Save and exit hands the rows to saveNutrientDefinitions (one all-or-
// nothing replacement of definitions, lists and matrix). A failed save
// keeps the window open with its rows and flags, so nothing typed is lost.
// The reserved nutrients WEIGHT and DM cannot be deleted, moved or have a
// row inserted before them. The Delete key does nothing here.
#include <QDialog>

#include "foundation/nutrient_save.h"
#include "refdata/maintenance_grids.h"

class QMenu;
class QAction;

namespace tarvo {

namespace gui {
class ArrayServer;
}

class BM_EDIT_WIN : public QDialog, public MaintenanceGridOwner {
    Q_OBJECT
public:
    explicit BM_EDIT_WIN(QWidget* owner);
    ~BM_EDIT_WIN() override;

    // False when a table could not be opened or made (said already).
    bool loaded() const { return loaded_; }
    const NutrientEdits& edits() const { return edits_; }
    bool BMCHANGE() const { return edits_.BMCHANGE; }
    bool ALAN3DEG() const { return edits_.ALAN3DEG; }
    BM2_BBROWSER* browser() const { return grid_; }
    gui::ArrayServer* server() const { return server_; }
    QMenu* contextMenu() const { return menu_; }
    QAction* shiftAction() const { return shift_; }
    // Makes row `row` (1-based) current.
    void goRow(int row);
    int currentRow() const;

    // MaintenanceGridOwner
    void setChanged(bool value) override { edits_.BMCHANGE = value; }
    void setShortNameChanged(bool value) override { edits_.ALAN3DEG = value; }

public slots:
    void PBEKLE();
    void PBGIR();
    void BMEDIT();
    void PBSIL();
    void BMSSEC();
    void BMSKAYDIR();
    void PBKAYDET();
    void PBIPTAL();

protected:
    void closeEvent(QCloseEvent* e) override;
    void reject() override { PBIPTAL(); }
    void contextMenuEvent(QContextMenuEvent* e) override;

private:
    bool POSTINIT();
    // Hands the rows to the grid with notices suspended; `row` becomes current.
    void show(int row);
    // The short name of a row, trimmed; "" past the end.
    std::string shortNameOf(int row) const;
    bool reserved(int row) const;
    // True when the window may close (nothing to save, saved, or dropped);
    // false keeps it open with its edits (Escape at the question, a failed save).
    bool SONKONT();

    NutrientEdits edits_;
    BM2_BBROWSER* grid_ = nullptr;
    gui::ArrayServer* server_ = nullptr;
    QMenu* menu_ = nullptr;
    QAction* shift_ = nullptr;
    int unitWidth_ = 11;
    int decimWidth_ = 2;
    int selected_ = 0;   // the row Select remembered for Shift
    bool loaded_ = false;
    bool closing_ = false;
};

// Registers BMEDITWIN with the maintenance commands and the older-data-set
// import with the backup entry; the program does it once at start.
void registerNutrientDefinitionEditor();

}  // namespace tarvo
