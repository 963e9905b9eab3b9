#pragma once
// The group definition dialog: the problem's ingredients in a check grid;
// for a new group also its name. It changes nothing in the problem itself.
//
//   GRUP_BELIR_DLG dlg(window);                       // a new group
//   GRUP_BELIR_DLG dlg(window, GroupToEdit{row, name}); // the group in row `row`
//   dlg.exec();
//   if (dlg.RESULT == 1 && dlg.ANSELECTED.size() > 1) { /* store the members
//       (positions in GAYMNAMES, ascending) and, for a new group, CGRPNAME */ }
//
// RESULT is 1 only after a save of a changed selection. A name of blanks
// counts as no name; a new group's name must differ from every group of the
// problem (checked when the name field is left, at Save and at Yes of the
// closing question).
#include <QDialog>
#include <optional>
#include <string>
#include <vector>

#include "dialogs/grids.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace tarvo {

namespace gui {
class ArrayServer;
}

struct GroupToEdit {
    int row = 0;       // the group's row in GAYMG / GAYMGMAT, from 1
    std::string name;  // shown, not editable
};

class GRUP_BELIR_DLG : public QDialog, public GridOwner {
    Q_OBJECT
public:
    explicit GRUP_BELIR_DLG(QWidget* owner, std::optional<GroupToEdit> group = std::nullopt);

    std::string CGRPNAME;
    int RESULT = 0;
    std::vector<int> ANSELECTED;

    GRPBELIRLE_BBROWSER* BROWSER = nullptr;
    QLabel* FT_ACIKLAMA = nullptr;
    QLabel* FT_GADI = nullptr;
    QLineEdit* SLE_GADI = nullptr;
    QPushButton* OPBKAYDET = nullptr;
    QPushButton* OPBIPTAL = nullptr;

    bool CHKDEG(bool value) override { return checkChanged_ = value; }
    bool checkChanged() const { return checkChanged_; }
    int GETTOTSELNO() const;

public slots:
    void PBKAYDET();
    void PBIPTAL();
    void CHKSELECT();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void reject() override;  // the close box and Escape

private:
    void GSELECTED(int row);
    // The question when the dialog is left other than by Ok; false keeps it
    // open with its selection: Escape at the question, or Yes with a group
    // that cannot be saved (no name, a name refused).
    bool SONKONT();
    void DOKAYDET();
    void DOIPTAL();
    // Refuses a name the problem already uses: message, field blanked, focus back.
    bool refuseUsedName();
    // A typed name the tables cannot keep whole, or longer than the field
    // that keeps it, is refused (said, the focus on the field, the text
    // left for mending); true when refused.
    bool refuseUnkeptName();
    std::string typedName() const;
    void end();

    bool newGroup_ = false;
    bool checkChanged_ = false;
    bool ended_ = false;
    bool closing_ = false;  // SONKONT judges the name itself: leaving the field does not
    gui::ArrayServer* list_ = nullptr;
};

}  // namespace tarvo
