#pragma once
// The Add Feed Ingredient dialog: reference-matrix ingredients of one group
// (or all) in a check grid ordered by Turkish-upper-cased name; typing in the
// grid opens an incremental search; Add puts the checked ingredients into
// the open problem (foundation/picker_adds.h).
//
//   DATADLGSENSITIVESEARCH dlg(window);
//   dlg.exec();
//   if (dlg.NRESULT == 1) { /* append grid rows for the new GAYM entries */
//       afterIngredientsAdded(window); }
//
// The dialog holds GORMSERVER and GOBMDESCSERVER from construction to its
// end; when either cannot be opened it ends at once (exec() returns 0,
// NRESULT 0) after the opener's message.
#include <QDialog>
#include <cstdint>
#include <string>
#include <vector>

#include "dialogs/grids.h"
#include "foundation/reference_lists.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tarvo {

namespace gui {
class ArrayServer;
}

class DATADLGSENSITIVESEARCH : public QDialog, public GridOwner {
    Q_OBJECT
public:
    explicit DATADLGSENSITIVESEARCH(QWidget* owner);
    ~DATADLGSENSITIVESEARCH() override;

    unsigned NRESULT = 0;

    QComboBox* CBGROUPS = nullptr;
    SSEARCH_BBROWSER* BROWSER = nullptr;
    QLineEdit* SEARCHFIELD = nullptr;
    QPushButton* OSEARCH = nullptr;  // control SEARCH
    QPushButton* OPBHSEC = nullptr;
    QPushButton* OPBHKALDIR = nullptr;
    QPushButton* OPBEKLE = nullptr;
    QPushButton* OPBIPTAL = nullptr;
    QLabel* FT_ACIKLAMA = nullptr;
    QLabel* SEARCHCAPTION = nullptr;

    bool CHKDEG(bool value) override { return selectionChanged_ = value; }
    bool selectionChanged() const { return selectionChanged_; }
    bool searchPending() const { return pending_; }
    bool searchOpen() const;

    int exec() override;

public slots:
    void FILLGYEMMAD();
    void SEARCH();
    void SEARCHCLOSE();
    void PBHSEC();
    void PBHKALDIR();
    void PBEKLE();
    void PBIPTAL();
    // Space in the grid: flips the current row's check.
    void CHKSELECT();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void reject() override;  // the close box and Escape: as Cancel

private:
    void SEARCHOPEN(int column);
    // The question of a Cancel with ingredients checked; false keeps the
    // dialog open with its checks: Escape at the question, or Yes with an
    // add that was refused.
    bool SONKONT();
    // Add's work before the dialog ends: the checked ingredients into the
    // problem (NRESULT 1 when added). False when the add was refused (said)
    // and nothing changed: the dialog stays with its checks.
    bool addChecked();
    bool CHKSTATUS() const;
    void SERVERCLOSE();
    void moveGrid(int rows);
    int pageRows() const;
    bool hasRows() const;

    bool setupFailed_ = false;
    bool selectionChanged_ = false;
    bool pending_ = false;
    bool ended_ = false;
    NutrientDefinitions definitions_;
    std::vector<std::string> groups_;       // stored GRUBU texts of the list items
    std::vector<std::uint32_t> recNos_;     // reference record of each grid record
    gui::ArrayServer* list_ = nullptr;
    QMetaObject::Connection focusWatch_;
};

}  // namespace tarvo
