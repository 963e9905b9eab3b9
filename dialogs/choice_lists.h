#pragma once
// Single- and multiple-choice lists over names the caller supplies. Both
// hand back positions (from 1) in the caller's list.
//
//   BCHOICE pick(owner, "Numerator Selection", names);
//   pick.exec();  // pick.NSELECTED: the chosen position, 0 for none
//   BMARKTOPBOT marks(owner, "Select Affiliated Nut.", names);
//   marks.exec(); // marks.ANSELECTED: the checked positions in list order
//
// The names sit in a program grid, one record per name in the caller's
// order, so a record number is the name's position.
#include <QDialog>
#include <string>
#include <vector>

#include "dialogs/grids.h"

class QLabel;
class QPushButton;

namespace tarvo {

namespace gui {
class ArrayServer;
}

// Common part: the grid of {selection, number, name}, the hint line and
// the button column.
class ChoiceListDialog : public QDialog {
    Q_OBJECT
public:
    ProgramGrid* BROWSER = nullptr;
    QLabel* FT_ACIKLAMA = nullptr;
    QPushButton* OPBTAMAM = nullptr;
    QPushButton* OPBIPTAL = nullptr;

    // Whether the name at `row` (0-based) is checked.
    virtual bool isChecked(int row) const = 0;

public slots:
    // Space in the grid: toggles the current row.
    virtual void CHKSELECT() = 0;

protected:
    ChoiceListDialog(QWidget* owner, const std::string& caption, const QString& hint);
    // Fills the grid from `rows` over `fields` and gives the columns their look.
    void setUpGrid(ProgramGrid* grid, std::vector<gui::FieldDesc> fields, std::vector<gui::Row> rows);

    gui::ArrayServer* list_ = nullptr;
};

class BCHOICE : public ChoiceListDialog {
    Q_OBJECT
public:
    BCHOICE(QWidget* owner, const std::string& caption, const std::vector<std::string>& names);

    unsigned NSELECTED = 0;

    // The checked row's position, or 0.
    unsigned GETSELECTED() const;
    bool isChecked(int row) const override;
    CHOICE_BBROWSER* grid() const;

public slots:
    void PBTAMAM();
    void PBIPTAL();
    void CHKSELECT() override;
};

class BMARKTOPBOT : public ChoiceListDialog {
    Q_OBJECT
public:
    BMARKTOPBOT(QWidget* owner, const std::string& caption, const std::vector<std::string>& names);

    std::vector<unsigned> ANSELECTED;

    QPushButton* OPBHSEC = nullptr;
    QPushButton* OPBHKALDIR = nullptr;

    bool isChecked(int row) const override;

public slots:
    void PBTAMAM();
    void PBIPTAL();
    void PBHSEC();
    void PBHKALDIR();
    void CHKSELECT() override;
};

}  // namespace tarvo
