#pragma once
// The combination definition dialog: two ingredients of the open problem,
// each with a whole-number level, and the combination's name.
//
//   KOMB_BELIR_DLG dlg(this, std::nullopt);              // a new combination
//   KOMB_BELIR_DLG dlg(this, CombinationRef{row, name}); // GAYMKMAT row, 1-based
//   dlg.exec();
//   if (dlg.RESULT != 0 && !dlg.AKMBDATA.empty()) {
//       // a new one: append a row named dlg.CKMBNAME and add it to GAYMKNAMES;
//       YKKAYDET(row, dlg.AKMBDATA[0][1], dlg.AKMBDATA[1][1],
//                dlg.AKMBDATA[0][2], dlg.AKMBDATA[1][2]);
//   }
//
// The compact pane, the combination window and the two-pane window open it
// alike. It never writes the model; the opener stores what it returns.
// Row 1 is the first member, row 2 the second; the shares then stand as
// level 1 : level 2. A name picked in the grid is always one of GAYMNAMES
// (the cell is a drop-down that takes no typing); the other row's ingredient,
// in any letter case, is refused without a word. The name of an existing
// combination cannot be changed here; a new one's must not repeat one in
// GAYMKNAMES, which is checked when the field is left and again when the
// input is taken over, since the close box never leaves the field.
#include <QDialog>
#include <optional>
#include <string>
#include <vector>

#include "dialogs/grids.h"
#include "foundation/combination_rules.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace tarvo {

// An existing combination: its row in GAYMKMAT (from 1) and trimmed name.
struct CombinationRef {
    int row = 0;
    std::string name;
};

class KOMB_BELIR_DLG : public QDialog, public GridOwner {
    Q_OBJECT
public:
    KOMB_BELIR_DLG(QWidget* owner, std::optional<CombinationRef> existing);

    // Exported results, read after the dialog has closed.
    int RESULT = 0;                         // 1 after DOKAYDET, 0 otherwise
    std::vector<CombinationRow> AKMBDATA;   // the two rows {YMKOD, INGNAME, AGRKAT}
    std::string CKMBNAME;                   // the name field, trimmed

    YK_DLG_BBROWSER* BROWSER = nullptr;
    QLabel* FT_KADI = nullptr;
    QLineEdit* SLE_KADI = nullptr;
    QLabel* FT_ACIKLAMA = nullptr;
    QLabel* FT_ACIKBASLIK = nullptr;
    QLabel* FIXEDTEXT2 = nullptr;
    QPushButton* OPBIPTAL = nullptr;
    QPushButton* OPBTAMAM = nullptr;

    // The change flag: set by any accepted edit, never cleared.
    bool GIRDEG(bool value) override;
    bool changed() const { return changed_; }

    // True when the input is complete; otherwise the first fault is shown
    // and the cursor goes to its cell or field.
    bool CHKGIRSTATUS();
    // The question when the dialog is left other than by Ok; false when the
    // input to keep is refused and the dialog stays open on it.
    bool SONKONT();
    // Takes the input over (RESULT 1) or discards it (RESULT 0).
    void DOKAYDET();
    void DOIPTAL();

public slots:
    void PBTAMAM();
    void PBIPTAL();

protected:
    // Escape and the close box end as Cancel does.
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void POSTINIT(const std::optional<CombinationRef>& existing);
    void setUpGrid(std::vector<CombinationRow> rows);
    bool validateCell(int recNo, int pos, std::string& text);
    // A new combination's name already in GAYMKNAMES: said, field cleared.
    bool nameRefused();
    std::vector<CombinationRow> gridRows() const;
    void EDITFOCUSCHANGE();

    bool changed_ = false;
    bool isNew_ = true;
    bool leaving_ = false;
};

}  // namespace tarvo
