#pragma once
// The formula-code window: gives codes to problem files that reached the
// data folder from outside the program (entry mode), or lists the files
// that have one (view mode, read-only). It only ever appends to the
// catalogue; a stored code is never changed or deleted.
//
//   KOD_GIR_WIN dlg(shell, true);
//   if (!dlg.wasClosedAtOnce()) dlg.exec();
//   if (dlg.RESULT == 1) ...  // codes were stored: rebuild the code box
//
// A typed code is refused ("This mixed feed code is available!") when the
// catalogue holds it in any letter case, and also when another row of this
// window already has it: two files must never share one code. A code with
// a letter the catalogue cannot keep is refused whole by the grid. A
// problem file whose name the catalogue cannot keep cannot take a code: it
// is no row, and entry mode names such files as it opens.
#include <QDialog>
#include <string>
#include <vector>

#include "dialogs/grids.h"
#include "foundation/formula_codes.h"

class QPushButton;

namespace tarvo {

class KOD_GIR_WIN : public QDialog, public GridOwner {
    Q_OBJECT
public:
    KOD_GIR_WIN(QWidget* owner, bool entryMode);

    // 1 when codes were stored, else 0.
    int RESULT = 0;
    // True when the catalogue could not be opened: the window ended at
    // once and must not be shown.
    bool wasClosedAtOnce() const { return closedAtOnce_; }

    KGIR_BBROWSER* BROWSER = nullptr;
    QPushButton* OPBTAMAM = nullptr;
    QPushButton* OPBIPTAL = nullptr;

    bool GIRDEG(bool value) override;
    bool changed() const { return changed_; }
    // The rows as the grid holds them.
    std::vector<CodeRow> rows() const;

    // The question when the window is left other than by Ok; false keeps
    // the window open with the codes typed: Escape at the question, or Yes
    // with codes that were not recorded.
    bool SONKONT();
    // Leaves without storing.
    void BOSDON();

public slots:
    void PBTAMAM();
    void PBIPTAL();

protected:
    void reject() override;

private:
    bool validateCode(int recNo, std::string& text);
    // Ok's work: records the codes typed and ends the window. False when
    // nothing was recorded and the window stays: a code refused in its
    // cell, or a catalogue that could not be opened (each said).
    bool record();

    bool entry_ = true;
    bool changed_ = false;
    bool closedAtOnce_ = false;
    bool leaving_ = false;
};

}  // namespace tarvo
