#pragma once
// TEST_DATA_DLG: the sample values for the references of one equation text.
//
// One row per reference occurrence (GETFOMULDAT); the user types values in
// the Data column, a number cell that takes a value whole (or refuses it
// with a word) and normalises it to 4 decimals when the edit ends. AFDATA is filled only when
// the user confirms, so a cancelled or closed dialog evaluates nothing.
// The ingredient-type editor's INGRE_TEST_DATA_DLG is the same dialog with
// its own captions (TestDialogLook).
#include <QDialog>
#include <string>
#include <vector>

#include "foundation/equations.h"

class QPushButton;

namespace tarvo {
namespace gui {
class ArrayServer;
class Grid;
}  // namespace gui

struct TestDialogLook {
    const char* objectName;
    const char* caption;
    const char* okCaption;
    const char* cancelCaption;
    const char* noCaption;
    int cancelX;  // dialog units
};
const TestDialogLook& generalTestLook();     // TEST_DATA_DLG
const TestDialogLook& ingredientTestLook();  // INGRE_TEST_DATA_DLG

class TEST_DATA_DLG : public QDialog {
    Q_OBJECT
public:
    TEST_DATA_DLG(QWidget* owner, const std::string& equationText,
                  const TestDialogLook& look = generalTestLook());
    ~TEST_DATA_DLG() override;

    // The rows as the user left them on confirming; empty otherwise.
    std::vector<ReferenceRow> AFDATA;

    gui::Grid* grid() const { return grid_; }
    QPushButton* okButton() const { return ok_; }
    QPushButton* cancelButton() const { return cancel_; }

    void PB_TAMAM();
    void PB_IPTAL();

private:
    // The names as written: the grid's 10-character column may show less.
    std::vector<ReferenceRow> rows_;
    gui::ArrayServer* list_ = nullptr;
    gui::Grid* grid_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

// The test command of both editors: runs the dialog on `text` (not blank)
// and evaluates it with the confirmed rows. The 11-character result text,
// or nothing when the dialog was cancelled, the text has no reference, or
// the evaluation failed (the error box has been shown then).
std::optional<std::string> runEquationTest(QWidget* owner, const std::string& text,
                                           const TestDialogLook& look);

}  // namespace tarvo
