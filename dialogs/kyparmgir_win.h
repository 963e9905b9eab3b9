#pragma once
// KYPARMGIR_WIN, "Report Information": what heads the report of an
// interactive solve (mixer capacity, currency and weight unit, company,
// mixed feed, preparer) and the report type.
//
// Defaults come from the settings first and the problem's report parameters
// (GAPRM) second. Ok stores the six values into GAPRM items 2-7 only when
// the report parameters are marked as changed (GLPRMCHANGED: by an edit here
// or a rewrite asked for before the dialog opened), so the next save keeps
// them. Cancel, the close box and Escape store nothing and give
// GLPRMCHANGED back the value it had when the dialog opened: a rewrite asked
// for earlier (a previous solve's cost) must not be withdrawn by a cancel.
#include <QDialog>
#include <optional>
#include <string>

#include "dialogs/number_field.h"
#include "engine/optimizer.h"
#include "platform/ui/ui_service.h"

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tarvo {

class QOSLE;

class KYPARMGIR_WIN : public QDialog {
    Q_OBJECT
public:
    explicit KYPARMGIR_WIN(QWidget* owner);

    // Set by Ok.
    std::string CMCAPAX;  // mixer capacity, trimmed
    std::string CABIRIX;  // weight unit
    std::string CPBIRIX;  // currency unit
    std::string CSKADIX;  // company, trimmed
    std::string CKYADIX;  // mixed feed, trimmed
    std::string CHAZIRX;  // preparer, trimmed
    std::uint16_t NRTIPI = 0;  // 1 detailed, 2 summary

    // The live selections of the two unit lists.
    std::string GETPARBIR() const;
    std::string GETAGIRBIR() const;

    // What the solver reads after Ok.
    ReportInformation information() const;

    // Shows the dialog modally over `owner`; nullopt when it is cancelled.
    static std::optional<ReportInformation> ask(ui::Owner owner);

    // The names keep at most what a new problem reserves for them.
    static constexpr int kNameMaxLength = 40;

public slots:
    void PBTAMAM();
    void PBIPTAL();

public:
    void done(int r) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void POSTINIT();
    // The capacity as leaving the field leaves it; false when it was refused.
    bool normaliseCapacity(NumberField::Tell tell);

    bool changedAtOpen_ = false;
    bool capacityEdited_ = false;

    QOSLE* MIXCAPA = nullptr;
    std::optional<NumberField> capacity_;  // MIXCAPA's number road
    QLabel* FIXEDTEXT1 = nullptr;
    QLabel* FIXEDTEXT2 = nullptr;
    QLabel* FIXEDTEXT3 = nullptr;
    QLabel* FIXEDTEXT4 = nullptr;
    QLineEdit* SLE_SKADI = nullptr;
    QLineEdit* SLE_KYADI = nullptr;
    QLabel* FIXEDTEXT5 = nullptr;
    QLabel* FIXEDTEXT6 = nullptr;
    QLineEdit* SLE_HAZIR = nullptr;
    QGroupBox* RBG_RTIPI = nullptr;
    QPushButton* PBTAMAM_ = nullptr;
    QPushButton* PBIPTAL_ = nullptr;
    QRadioButton* RB_DETAY = nullptr;
    QRadioButton* RB_OZET = nullptr;
    QComboBox* CB_PARBIR = nullptr;
    QComboBox* CB_AGRBIR = nullptr;
    QLabel* FT_RAP_ARACI = nullptr;
    QButtonGroup* reportType_ = nullptr;
};

// The report parameters of the dialog as plain rules (tested without it).
namespace report_information {

// The decimals a capacity keeps, here and in the settings' mixer capacity,
// in a number text of 11 characters: a capacity with more decimals, or
// wider, is refused (NumberField).
inline constexpr int kCapacityDecimals = 2;
// The capacity text after the user left the field: SDAYA(text, 2), or
// "1000.00" right-aligned in 11 when that is blank. `typed` is a number text
// the field took whole (text::numberEntry).
std::string normalisedCapacity(const std::string& typed);
// Why a name cannot be kept, or nothing: the problem file keeps the report
// information in one line whose items commas part, so a comma in a name
// would cut it there. (Changing the line's format to keep one would leave
// the files unreadable to the copies of the program a mill already runs.)
std::optional<std::string> commaRefusal(const std::string& name, const std::string& what);
// The unit list item to select: the setting, else the problem's value, else
// the first item (exact comparison).
int unitIndex(const std::vector<std::string>& items, const std::string& setting, const std::string& problem);

inline const std::vector<std::string>& currencies() {
    static const std::vector<std::string> items = {"Kr\xFE", "TL", "Cent", "$"};
    return items;
}
inline const std::vector<std::string>& weightUnits() {
    static const std::vector<std::string> items = {"Kg", "Ton"};
    return items;
}

}  // namespace report_information

}  // namespace tarvo
