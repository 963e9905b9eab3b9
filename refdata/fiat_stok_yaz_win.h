#pragma once
// FIAT_STOK_YAZ_WIN: the price and stock list of the reference-matrix
// editor. A modal dialog over its own copy of {KOD, YM_ADI, FIATI, STOKDA}
// of every matrix row; it never writes a table. Save hands the list back
// through GARMYMVALUES (matrix_handoff.h) and sets RESULT; the editor copies
// prices and flags into its grid.
//
// Prices are number cells that take no minus (a text they cannot take whole
// is refused; a negative price is told it is one) and are stored as
// SDAYA(text, 3); stock flags flip by a press, Space or Enter on the stock
// column (FSTOK_BBROWSER), or all at once. Save, Cancel and the close
// box each hand back or discard exactly once; an open cell editor is stored
// first, and a price it refuses keeps Save from handing anything back (said,
// the list open on it). Delete does nothing here.
#include <QDialog>

#include "refdata/maintenance_grids.h"

class QPushButton;

namespace tarvo {

namespace gui {
class ArrayServer;
}

class FIAT_STOK_YAZ_WIN : public QDialog, public MaintenanceGridOwner {
    Q_OBJECT
public:
    // `matrix` is the editor's in-memory matrix; `recNo` is passed along and
    // not used.
    FIAT_STOK_YAZ_WIN(QWidget* owner, gui::ArrayServer* matrix, int recNo);
    ~FIAT_STOK_YAZ_WIN() override;

    bool RESULT = false;

    FSTOK_BBROWSER* browser() const { return grid_; }
    gui::ArrayServer* list() const { return list_; }
    bool FSCHANGE() const { return changed_; }
    bool clipperKeys() const { return clipperKeys_; }

    // MaintenanceGridOwner
    void setChanged(bool value) override { changed_ = value; }
    void setClipperKeys(bool on) override { clipperKeys_ = on; }

public slots:
    void PBKAYDET();
    void PBIPTAL();
    void PBHSEC();
    void PBHKALDIR();

protected:
    void closeEvent(QCloseEvent* e) override;
    void reject() override;

private:
    // The question of a close with changes; false keeps the list open with
    // them: Escape at the question, or Yes with a price refused as the list
    // was left.
    bool SONKONT();
    void DOKAYDET();
    void DOIPTAL();
    void setAllInStock(bool inStock);

    FSTOK_BBROWSER* grid_ = nullptr;
    gui::ArrayServer* list_ = nullptr;
    bool changed_ = false;
    bool clipperKeys_ = false;
    bool done_ = false;  // handed back or discarded: nothing more on closing
};

}  // namespace tarvo
