#pragma once
// HAY_TUR_KOD_WIND: the animal types editor, a modal dialog of the
// maintenance application (command HTKODEDITWIN).
//
// The window works on AnimalTypeEdits (foundation/animal_types.h): the
// type rows shown in the HTK_BBROWSER grid, and the nutrient list rows whose
// type columns move with every insertion, deletion and dropped unnamed row.
// Each change is made on those rows and handed to the grid in one step with
// the grid's change notices suspended, so only a typed name or a deletion
// marks the types changed. Names are edited in place and not validated.
//
// Closing (Cancel, the close box) drops the unnamed inserted rows first,
// then asks to save; Save and exit saves without asking and keeps unnamed
// rows. Types and lists are saved as one set; a failed save keeps the
// window open with its rows and flags, so nothing typed is lost.
#include <QDialog>

#include "foundation/animal_types.h"
#include "refdata/maintenance_grids.h"
#include "shell/shell_child.h"

class QMenu;

namespace tarvo {

namespace gui {
class ArrayServer;
}

class HAY_TUR_KOD_WIND : public QDialog, public CommandTarget, public MaintenanceGridOwner {
    Q_OBJECT
public:
    explicit HAY_TUR_KOD_WIND(QWidget* owner);
    ~HAY_TUR_KOD_WIND() override;

    // False when the types table could not be made or opened (said already).
    bool loaded() const { return loaded_; }
    const AnimalTypeEdits& edits() const { return edits_; }
    bool HTKCHANGE() const { return edits_.HTKCHANGE; }
    bool HTBSCHANGE() const { return edits_.HTBSCHANGE; }
    bool BOSKAYIT() const { return edits_.BOSKAYIT; }
    HTK_BBROWSER* browser() const { return grid_; }
    gui::ArrayServer* server() const { return server_; }
    QMenu* contextMenu() const { return menu_; }
    int currentRow() const;

    // CommandTarget: the buttons' and the context menu's commands.
    bool runCommand(const QString& name) override;
    // MaintenanceGridOwner
    void setChanged(bool value) override { edits_.HTKCHANGE = value; }

public slots:
    void PBYENI();
    void PBINS();
    void PBSIL();
    void PBKAYDET();
    void PBCIKIS();

protected:
    void closeEvent(QCloseEvent* e) override;
    void reject() override { PBCIKIS(); }
    void contextMenuEvent(QContextMenuEvent* e) override;

private:
    bool POSTINIT();
    // The grid's rows (a name still in the editor stored first) into the edits.
    void pull();
    // Hands the rows to the grid with notices suspended; `row` becomes current.
    void show(int row);
    // True when the window may close (nothing to save, saved, or dropped);
    // false keeps it open with its edits (Escape at the question, a text
    // refused on the way out, a failed save).
    bool SONKONT();

    AnimalTypeEdits edits_;
    HTK_BBROWSER* grid_ = nullptr;
    gui::ArrayServer* server_ = nullptr;
    QMenu* menu_ = nullptr;
    bool loaded_ = false;
    bool closing_ = false;
};

// Registers HTKODEDITWIN with the maintenance commands (once at start;
// tests after resetShellRegistrations()).
void registerAnimalTypesEditor();

}  // namespace tarvo
