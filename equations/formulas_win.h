#pragma once
// The nutrient-equation editor: GLOBAL_FORMULAS_WIN (general equations) and
// INGRE_FORMULAS_WIN (ingredient-type equations) are this one class with the
// descriptor of equations/formulas_config.h.
//
// The whole table is loaded into an in-memory list at opening; every command
// works on that list and only Save writes the table (through the safe
// rewrite, so a failed save leaves the table and the change flag as they
// were). A save says that the reference matrix keeps the values the earlier
// equations computed, and how to compute them again. Leaving after a save
// offers a backup of both equation tables.
//
// An equation is composed in the entry strip from pickers and typed text and
// tested on sample values through the program's own closed evaluator; Add
// refuses texts longer than their fields instead of storing them cut, since a
// cut equation computes something else. Add, a cell of the list and Save take
// only an equation the evaluator reads with the defined nutrients bound
// (equationTextRefusal), refusing any other with the evaluator's reason, as
// Calculate would have said it later for every ingredient. What the number
// field holds when it is left, typed or pasted, is one number taken whole
// (text::numberEntry) or refused with the number before it back, never what
// is left of a text once its letters or line ends are dropped; it goes into
// the line once per entry, not at every loss of focus.
#include <QDialog>
#include <QString>
#include <memory>
#include <string>
#include <vector>

#include "dialogs/number_field.h"
#include "equations/formulas_config.h"
#include "foundation/table_rewrite.h"
#include "refdata/maintenance_grids.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tarvo {
namespace gui {
class ArrayServer;
}

class FORMULAS_WIN : public QDialog, public MaintenanceGridOwner {
    Q_OBJECT
public:
    FORMULAS_WIN(QWidget* owner, const EquationEditorSpec& spec);
    ~FORMULAS_WIN() override;

    // False when the table could be neither found, created nor opened: the
    // editor has said why and must not be shown.
    bool isUsable() const { return list_ != nullptr; }

    const EquationEditorSpec& spec() const { return spec_; }
    bool changed() const { return changed_; }
    bool saved() const { return saved_; }
    int selectedRow() const { return selected_; }
    const std::string& helpTopic() const { return helpTopic_; }
    MaintenanceGrid* grid() const { return grid_; }
    gui::ArrayServer* list() const { return list_; }
    // A named control of the dialog resource (see the descriptor).
    QWidget* control(const char* name) const;

    void setChanged(bool value) override { changed_ = value; }  // VCHANGE
    void setClipperKeys(bool on) override { (void)on; }

    // The commands (buttons run the one of their own name).
    void PB_TEST();
    void PB_EKLE();
    void PB_TEMIZ();
    void PB_SIL();
    void PB_SEC();
    void PB_KAYDIR();
    void PBHSEC();
    void PBHKALDIR();
    void PBGOTOP();
    void PBGOPREVIOUS();
    void PBGONEXT();
    void PBGOBOTTOM();
    void PB_TAMAM();
    void PB_IPTAL();
    void PB_HELP();
    void CONTEXTHELP();

protected:
    void closeEvent(QCloseEvent* e) override;
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void setUpGrid(const std::vector<dbf::FieldDef>& fields, TableRows rows);
    void fillPickers();
    void LISTBOXSELECT(QComboBox* box);
    void numberFieldLeft();
    void appendToEquation(const std::string& piece);
    void setRows(TableRows rows, int current);
    void setAllMarks(bool on);
    // The close's save question (and the backup offer after a save); false
    // keeps the window open with its edits.
    bool SONKONT();
    bool save();
    void warn(const std::string& text, QWidget* focus);
    // The message refusing `equation` (answering `response`) the evaluator
    // cannot read; nothing when it reads.
    std::optional<std::string> unreadableEquation(const std::string& equation, const std::string& response) const;
    // Save's check: the first row whose equation is unreadable is made
    // current and named; false when every row reads.
    bool refuseUnreadableRow();

    const EquationEditorSpec& spec_;
    MaintenanceGrid* grid_ = nullptr;
    gui::ArrayServer* list_ = nullptr;
    // The table's version as this window read or last saved it.
    std::optional<files::FileIdentity> tableRead_;
    QComboBox* CBE_YM_TIPI = nullptr;
    QComboBox* CB_RESP = nullptr;
    QComboBox* CB_OPERAT = nullptr;
    QComboBox* CB_ISLEM = nullptr;
    QLineEdit* SLE_RNAME = nullptr;
    QLineEdit* SLE_RAKGIR = nullptr;
    QLineEdit* SLE_FORMUL = nullptr;
    QLineEdit* SLE_TSONUC = nullptr;
    QPushButton* shift_ = nullptr;
    bool changed_ = false;
    bool saved_ = false;
    bool closing_ = false;
    std::optional<NumberField> number_;  // SLE_RAKGIR's number road
    std::vector<std::string> nutrients_;  // the defined short names, for responses
    QString lastEquation_;  // the equation line before the last keystroke
    int selected_ = 0;
    std::string helpTopic_;
};

// The two editors at the main window's untracked plug points:
// GLOBAL_FORMULAS and YMS_FORMULAS.
void registerEquationEditors();

}  // namespace tarvo
