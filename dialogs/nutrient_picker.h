#pragma once
// The Nutrient Addition dialog: the nutrient definitions in a check grid;
// Add puts the checked ones at the end of the open problem's nutrient list
// with their reference-matrix contents (foundation/picker_adds.h).
//
//   BBESMADEKLE_DLG dlg(window);
//   dlg.exec();
//   if (dlg.NRESULT == 1) { /* append grid rows for the GABM rows beyond yours */ }
//   if (dlg.ingredientsRelinked || dlg.ingredientsRemoved) { /* reload the
//       ingredient grid and GAYMSTOKVIEW */ }
//
// The dialog holds GOBMDESCSERVER and GORMSERVER while it is open; when
// either cannot be opened it ends at once (exec() returns 0, NRESULT 0).
#include <QDialog>

#include "dialogs/grids.h"
#include "foundation/reference_lists.h"

class QLabel;
class QPushButton;

namespace tarvo {

namespace gui {
class ArrayServer;
}

class BBESMADEKLE_DLG : public QDialog, public GridOwner {
    Q_OBJECT
public:
    explicit BBESMADEKLE_DLG(QWidget* owner);
    ~BBESMADEKLE_DLG() override;

    unsigned NRESULT = 0;
    bool ingredientsRelinked = false;
    bool ingredientsRemoved = false;

    BMEKLE_BBROWSER* BROWSER = nullptr;
    QPushButton* OPBHSEC = nullptr;
    QPushButton* OPBHKALDIR = nullptr;
    QPushButton* OPBEKLE = nullptr;
    QPushButton* OPBIPTAL = nullptr;
    QLabel* FT_ACIKLAMA = nullptr;

    bool CHKDEG(bool value) override { return checkChanged_ = value; }
    bool checkChanged() const { return checkChanged_; }
    bool ANYCHCKED() const;

    int exec() override;

public slots:
    void PBHSEC();
    void PBHKALDIR();
    void PBEKLE();
    void PBIPTAL();
    void CHKSELECT();

protected:
    void reject() override;  // the close box and Escape

private:
    // The question of a Cancel with nutrients checked; false keeps the
    // dialog open with its checks (Escape at the question).
    bool SONKONT();
    void SERVERCLOSE();

    bool setupFailed_ = false;
    bool checkChanged_ = false;
    bool ended_ = false;
    NutrientDefinitions definitions_;
    ReferenceIngredients ingredients_;
    gui::ArrayServer* list_ = nullptr;
};

}  // namespace tarvo
