#pragma once
// The matching dialog: a name of the open problem without an equal among
// the reference names, and the candidates to match it with.
//
//   CB_HSEC dlg(owner, name, candidates);
//   dlg.setWindowTitle("Match Nutrients");   // optional
//   int end = dlg.exec();   // 1 Ok, 2 Skip, 0 Cancel or the close box
//   // with 1, dlg.NSELECTED is the chosen candidate's position (from 1)
//   // in `candidates` as passed in.
#include <QDialog>
#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QPushButton;

namespace tarvo {

class CB_HSEC : public QDialog {
    Q_OBJECT
public:
    CB_HSEC(QWidget* owner, const std::string& name, const std::vector<std::string>& candidates);

    unsigned NSELECTED = 0;

    // Removes the Cancel button.
    bool IPTAL(bool remove);

    QLabel* FT_BM_UN = nullptr;
    QComboBox* CB_HSEC_ = nullptr;  // control CB_HSEC
    QLabel* FT_UYMSZ = nullptr;
    QPushButton* OPBTAMAM = nullptr;
    QPushButton* OPB_ATLA = nullptr;
    QPushButton* OPBIPTAL = nullptr;

public slots:
    void PBTAMAM();
    void PB_ATLA();
    void PBIPTAL();

protected:
    void reject() override;  // Escape and the close box: as Cancel

private:
    std::vector<unsigned> positions_;  // input position of each list entry, in list order
};

// Index of the entry the combo box stands on, or -1: an entry must be
// current and the edit text must name it (a typed text that names no
// entry counts as nothing chosen).
int currentEntry(const QComboBox* box);

// Turkish-aware upper-casing of 1254 bytes (i -> İ, ı -> I, ç -> Ç, ...),
// the sort key of the candidate list.
std::string upperTurkish(const std::string& cp1254);

}  // namespace tarvo
