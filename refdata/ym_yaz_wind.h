#pragma once
// The ingredient composition forms of the reference-matrix editor.
//
// YM_YAZ_WIND shows one row of the editor's in-memory matrix as a form:
// code, name, price and group in a header, one grid row per nutrient with
// the value it had at opening (OVALUE, never edited) and the actual value
// (AVALUE). YM_YAZ_YENI_WIND is the same form for a new ingredient: empty
// header and values, no stored-value column, no Save as, and Calculate
// refused until a value has been entered. What differs is data (FormKind),
// not a second copy of the form.
//
// The forms never write a table. Save (and Save as) hands name, price,
// group and the nutrient rows over through matrixHandOff() and sets RESULT;
// the editor writes them into its grid. Values cross by short name: each
// row reads the matrix field named by its short name, and the editor
// writes each handed row into the field of that name, so a matrix whose
// columns are out of step with the definitions still gets each value under
// its own nutrient.
//
// In the grid: values are number cells with the sign rule of the matrix's
// nutrient columns (a text they cannot take whole is refused) and are kept
// at the nutrient's decimals as the matrix keeps them; WEIGHT is always
// "1.0000". With the interpolation switch ticked, a changed DM or CP value
// offers to rescale the other values (composition_rules.h). Calculate runs the general or the
// ingredient-type equations (composition_equations.h). An animal type in
// the animal-type list narrows the grid to the nutrients ticked for that
// type in KRVHTBMSPEC.DBF (matched by short name) and drops the edits made
// so far; "All Nutrients" reloads the whole form from the matrix row.
//
// The grid is hidden until the user leaves the animal-type list: the form
// leads through the header first, with Enter moving to the next field.
#include <QDialog>

#include <optional>
#include <utility>
#include <string>
#include <vector>

#include "dialogs/number_field.h"
#include "refdata/maintenance_grids.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tarvo {

namespace gui {
class ArrayServer;
}
class COARITMEPBUTTON;

class YM_YAZ_WIND : public QDialog, public MaintenanceGridOwner {
    Q_OBJECT
public:
    // The form of row `recNo` of the editor's in-memory matrix.
    YM_YAZ_WIND(QWidget* owner, gui::ArrayServer* matrix, int recNo);
    ~YM_YAZ_WIND() override;

    // True when the form handed values over.
    bool RESULT = false;
    // True after Save as.
    bool ISFKAYDET() const { return saveAs_; }

    // The change flag.
    bool YYCHANGE() const { return changed_; }
    void YYCHANGE(bool value) { changed_ = value; }
    bool clipperKeys() const { return clipperKeys_; }
    // The grid column of the value the user edits (6, or 5 in the new form).
    int valueColumn() const;

    QOY_BBROWSER* browser() const { return grid_; }
    gui::ArrayServer* rows() const { return rows_; }
    QLineEdit* codeField() const { return KOD_; }
    QLineEdit* nameField() const { return YM_ADI_; }
    QLineEdit* priceField() const { return FIATI_; }
    QComboBox* groupList() const { return CB_GRUB_; }
    QComboBox* animalTypeList() const { return CB_HAYTUR_; }
    QComboBox* ingredientTypeList() const { return CB_YM_TIPI_; }
    // Null when the form was opened on an ingredient without any value.
    QCheckBox* interpolationSwitch() const { return FORMUL_ON_; }
    QPushButton* saveAsButton() const { return PBFKAYDET_; }
    QRadioButton* generalButton() const { return RB_GFORMUL_; }
    QRadioButton* specificButton() const { return RB_YM_SPF_; }
    QCheckBox* forEmptyBox() const { return CB_BOSBM_; }
    QCheckBox* forAllBox() const { return CB_TUMBM_; }
    QPushButton* calculateButton() const;

    // The decimals of each grid row, in row order.
    const std::vector<int>& decimals() const { return decimals_; }
    // The decimals of grid row `recNo` (4 for a row without).
    int rowDecimals(int recNo) const;

    // MaintenanceGridOwner
    void setChanged(bool value) override { changed_ = value; }
    void INTERPOLATION() override;
    void setClipperKeys(bool on) override { clipperKeys_ = on; }

    // Operations.
    void PBKAYDET();
    void PBFKAYDET();
    void PBIPTAL();
    void PB_CALC_FRML();
    // LISTBOXSELECT of the animal-type list: item `index` chosen.
    void chooseAnimalType(int index);
    // Leaving the animal-type list: the grid is shown with the value column
    // current and takes the focus.
    void enterGrid();
    void WIN_HESMAK();

protected:
    enum class Mode { Edit, New, Insert };
    YM_YAZ_WIND(QWidget* owner, gui::ArrayServer* matrix, int recNo, Mode mode);

    bool isNewForm() const { return mode_ != Mode::Edit; }
    // VERILERBOSMU: every value blank.
    bool noValueEntered() const;

    void closeEvent(QCloseEvent* e) override;
    void reject() override;
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void placeControls();
    // POSTINIT: header, lists, options and rows from the matrix row.
    void POSTINIT();
    // GETBROWDATA: every nutrient with a short name; nothing when the
    // definitions could not be read.
    std::optional<std::vector<std::vector<std::string>>> GETBROWDATA();
    // HAYTURBMFILTRELE: the rows of one animal type.
    void HAYTURBMFILTRELE(int type);
    // A new server over `rows` in the grid, hidden or as it was.
    void COLUMNFORMAT(std::vector<std::vector<std::string>> rows, bool hide);
    std::vector<std::string> GETGRUPDATA() const;
    // The matrix value of a nutrient (by short name) in the form's row.
    std::string matrixValue(const std::string& shortName) const;
    void setInterpolationCaption();
    void askRescale(int row, std::string before);
    void runPendingRescale();
    void runEquations();
    // False when the form must stay open: Escape or the close box at the
    // save question, or a Yes to saving met a refusal.
    bool SONKONT();
    // A name or group holding a letter the tables have no byte for, a line
    // break, or more characters than its matrix field keeps, is refused
    // whole: the message, the focus on the field, nothing saved. One pasted
    // cell's line end at its end is dropped first.
    bool refuseUnkeptText();
    // A name the matrix holds in another row (nameKey), or, for Save as
    // (`copy`), the copy's name held in any row, is refused naming it: the
    // message, the name selected in its field, nothing handed over. The
    // edit form's own row keeps its name, whatever another row holds.
    bool refuseNameInMatrix(bool copy);
    void DOKAYDET(bool saveAs);
    void DOIPTAL();

    Mode mode_;
    gui::ArrayServer* matrix_;
    int recNo_;

    QLabel* FIXEDTEXT1_ = nullptr;
    QLineEdit* KOD_ = nullptr;
    QLabel* FIXEDTEXT2_ = nullptr;
    QLineEdit* YM_ADI_ = nullptr;
    QLabel* FIXEDTEXT3_ = nullptr;
    QLineEdit* FIATI_ = nullptr;
    QLabel* FIXEDTEXT4_ = nullptr;
    QOY_BBROWSER* grid_ = nullptr;
    QComboBox* CB_GRUB_ = nullptr;
    QLabel* FIXEDTEXT5_ = nullptr;
    QComboBox* CB_HAYTUR_ = nullptr;
    QPushButton* PBKAYDET_ = nullptr;
    QPushButton* PBIPTAL_ = nullptr;
    QCheckBox* FORMUL_ON_ = nullptr;
    QPushButton* PBFKAYDET_ = nullptr;
    QGroupBox* GB_FORMUL_ = nullptr;
    QRadioButton* RB_GFORMUL_ = nullptr;
    QRadioButton* RB_YM_SPF_ = nullptr;
    QCheckBox* CB_BOSBM_ = nullptr;
    QGroupBox* GROUPBOX1_ = nullptr;
    QCheckBox* CB_TUMBM_ = nullptr;
    COARITMEPBUTTON* PB_CALC_FRML_ = nullptr;
    QComboBox* CB_YM_TIPI_ = nullptr;
    QLabel* FT_YM_TIPI_ = nullptr;
    QLabel* FT_VGIRIS_ = nullptr;
    QButtonGroup* scope_ = nullptr;
    std::vector<QWidget*> watched_;  // header controls whose focus the form follows

    gui::ArrayServer* rows_ = nullptr;
    std::vector<int> decimals_;
    std::vector<std::string> aminoAcids_;
    bool rowsBuilt_ = false;
    bool gridEntered_ = false;  // the user has been in the value grid
    std::string before_;        // the value cell's text when its edit began
    bool valueAccepted_ = false;  // a value edit is waiting for INTERPOLATION
    std::optional<std::pair<int, std::string>> pendingRescale_;  // row, before-edit value
    std::string entryText_;
    std::optional<NumberField> price_;  // FIATI_'s number road
    QWidget* lastControl_ = nullptr;
    bool changed_ = false;
    bool saveAs_ = false;
    bool clipperKeys_ = true;
    bool guard_ = false;        // set-up or a rewrite running: no change marking
    bool shown_ = false;
    bool done_ = false;         // handed over or discarded: nothing more on closing
};

// The new-ingredient form: `start` is "New" (add at the end; the code is
// the row count + 1) or "insert" (the code is `recNo`).
class YM_YAZ_YENI_WIND : public YM_YAZ_WIND {
    Q_OBJECT
public:
    YM_YAZ_YENI_WIND(QWidget* owner, gui::ArrayServer* matrix, const std::string& start, int recNo);

    bool VERILERBOSMU() const { return noValueEntered(); }
};

}  // namespace tarvo
