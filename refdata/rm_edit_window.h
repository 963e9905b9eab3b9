#pragma once
// RM_EDIT_WINDOW: the editor of the reference matrix KRVREFMAT.DBF, a data
// window in the maintenance application's client area (command RM_YAZIM).
//
// The whole table is read into an in-memory table at construction and shown
// in an RMAT_BBROWSER grid, one column per field in field order; the table
// stays closed while the user edits. Nutrient values are typed in place
// (number cells with the field's sign rule, kept at the column's own
// decimals: typedMatrixValue); prices and stock flags go through the price
// and stock list.
// Save rewrites the table from the grid (matrix_store.h); a failed save
// leaves the table as it was and the window changed. Closing asks to save
// and, after a save, offers the backup of the reference tables.
//
// Columns follow the nutrient definitions by short name: a column without a
// definition shows no unit, takes 4 decimals and is named "Nutrient names
// were not written...".
//
// A failed load (the opener or the creation has said why) leaves the window
// unusable: the factory deletes it and nothing opens.
#include <QPointer>

#include "foundation/computed_values.h"
#include "foundation/matrix_store.h"
#include "refdata/maintenance_window.h"

class QLineEdit;
class QMenu;
class QPushButton;

namespace tarvo {

class STANDARDSHELLMENU;

class RM_EDIT_WINDOW : public MaintenanceWindow {
    Q_OBJECT
public:
    explicit RM_EDIT_WINDOW(SSHELLWINDOW* owner);
    ~RM_EDIT_WINDOW() override;

    RMAT_BBROWSER* browser() const { return static_cast<RMAT_BBROWSER*>(grid_); }
    gui::ArrayServer* matrix() const { return server_; }
    STANDARDSHELLMENU* shellMenu() const { return menu_; }
    QLineEdit* searchField() const { return SLE_ARA_; }
    bool RMCHANGE() const { return changed_; }
    void RMCHANGE(bool value) { changed_ = value; }
    bool backupPending() const { return backupPending_; }
    // The decimals of a grid column: its nutrient's, the price's
    // (kMatrixPriceDecimals), 4 elsewhere. Typed and computed values alike
    // keep them.
    int columnDecimals(int column) const;
    // The sign rule of a grid column, its field's (matrixFieldSign): the
    // price is never below zero, a nutrient value may be. Typed and computed
    // values alike keep it.
    text::NumberSign columnSign(int column) const;

    // CommandTarget, MenuProvider
    bool runCommand(const QString& name) override;
    std::vector<QMenu*> childMenus() override;
    QToolBar* childToolBar() override;

    // Operations (also reached by name through runCommand).
    void COPY();
    void CUT();
    void PASTE();
    void FDELETE();
    void FISTOEDIT();
    void KAYDET();
    bool RMATRIXKAYDI();
    void YEDKLNSINMI();
    void PBYARD();
    void WIN_HESMAK();
    // Column tools (rm_column_tools.cpp): column arithmetic, nutrient
    // interpolation along the current row, and the two feed-analysis columns.
    void COLMATHBM();
    void BMBAGLA();
    void DCAD_CALC();
    void ED_CALC();
    // Ingredient rows (rm_row_commands.cpp): add and insert through the
    // new-ingredient form, write in the form (Save, Save as), delete, move
    // and search. Every command keeps each row's KOD equal to its position.
    void YM_EKLE();
    void YM_INS();
    void RMEDIT();
    void INSBLNKYM();
    void YMDELETE();
    bool DODELETE();
    void YMSEC();
    void YMKAYDIR();
    void PBARA();
    // The row chosen by YMSEC (0 before any).
    int rowToMove() const { return moveFrom_; }
    // Enter and double click: by the current column.
    void openByColumn();
    // The nutrient's full name box for a clicked caption.
    void CAPTIONCLICK(int column);
    // The tooltip of a column caption.
    std::string CELLTOOLTIP(int column) const;

protected:
    bool closeCheck(bool settled) override;

private:
    void POSTINIT();
    void setUpColumns();
    // The current cell when it may be changed by the clipboard commands.
    bool editableCurrentCell(int& rec, int& pos) const;
    void putCurrentCell(const std::string& value);
    // The rows as a row list, and a list back into the grid at once.
    void replaceRows(std::vector<std::vector<std::string>> rows, int current);
    // Writes the hand-off of a composition form into row `rec` (value
    // element 6 of YM_YAZ_WIND's rows, 5 of the new form's) and empties it.
    void takeFormValues(int rec, int valueElement);
    void clearHandOff();
    bool refuseBeyondLimit();
    void setMoveEnabled(bool on);
    // YM_EKLE and YM_INS.
    void newIngredient(bool insert);
    void feedAnalysis(bool dcad);
    // The unit of the matrix field at `pos` from its definition ("" without).
    std::string unitOf(int pos) const;
    // The width of the matrix field at `pos`.
    int fieldWidth(int pos) const;
    // The one box after a column tool's run naming the cells it rounded or
    // could not write; nothing when there is none.
    void tellComputedCells(const ComputedCells& cells);

    STANDARDSHELLMENU* menu_ = nullptr;
    QLineEdit* SLE_ARA_ = nullptr;
    QPushButton* PBARA_ = nullptr;
    QPushButton* PBYARD_ = nullptr;
    std::vector<MatrixColumn> columns_;
    // The table's version as this window read or last saved it.
    std::optional<files::FileIdentity> matrixRead_;
    bool backupPending_ = false;
    int moveFrom_ = 0;
};

// Registers RM_YAZIM with the main window (once at start; tests after
// resetShellRegistrations()).
void registerReferenceMatrixEditor();

}  // namespace tarvo
