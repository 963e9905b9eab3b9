#pragma once
// Single- and multiple-choice lists over names the caller supplies. Both
// hand back positions (from 1) in the caller's list.
//
//   BCHOICE pick(owner, "Numerator Selection", names);
//   pick.exec();  // pick.NSELECTED: the chosen position, 0 for none
//   BMARKTOPBOT marks(owner, "Select Affiliated Nut.", names);
//   marks.exec(); // marks.ANSELECTED: the checked positions in list order
#include <QDialog>
#include <string>
#include <vector>

class QLabel;
class QPushButton;
class QTableWidget;

namespace tarvo {

// Common part: the grid of {selection, number, name}, the hint line and
// the button column.
class ChoiceListDialog : public QDialog {
    Q_OBJECT
public:
    QTableWidget* BROWSER = nullptr;
    QLabel* FT_ACIKLAMA = nullptr;
    QPushButton* OPBTAMAM = nullptr;
    QPushButton* OPBIPTAL = nullptr;

    bool isChecked(int row) const;

public slots:
    // Space in the grid: toggles the current row.
    virtual void CHKSELECT() = 0;

protected:
    ChoiceListDialog(QWidget* owner, const std::string& caption,
                     const std::vector<std::string>& names, const QString& selCaption,
                     const QString& numCaption, const QString& hint);
    bool eventFilter(QObject* watched, QEvent* event) override;
    void setChecked(int row, bool on);
    virtual void rowClicked(int row) = 0;
};

class BCHOICE : public ChoiceListDialog {
    Q_OBJECT
public:
    BCHOICE(QWidget* owner, const std::string& caption, const std::vector<std::string>& names);

    unsigned NSELECTED = 0;

    // The checked row's position, or 0.
    unsigned GETSELECTED() const;

public slots:
    void PBTAMAM();
    void PBIPTAL();
    void CHKSELECT() override;

protected:
    void rowClicked(int row) override;
};

class BMARKTOPBOT : public ChoiceListDialog {
    Q_OBJECT
public:
    BMARKTOPBOT(QWidget* owner, const std::string& caption, const std::vector<std::string>& names);

    std::vector<unsigned> ANSELECTED;

    QPushButton* OPBHSEC = nullptr;
    QPushButton* OPBHKALDIR = nullptr;

public slots:
    void PBTAMAM();
    void PBIPTAL();
    void PBHSEC();
    void PBHKALDIR();
    void CHKSELECT() override;

protected:
    void rowClicked(int row) override;
};

}  // namespace tarvo
