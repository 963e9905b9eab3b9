#pragma once
// The settings dialog of the maintenance application ("Ayarlar Diyalogu"):
// formula data source, units of new problems, saving the main window's
// rectangle on exit, the report tool, the report sections and the update
// check at start.
//
// It is set up from settingValues() and, on Save, writes through the setting
// writers (foundation/settings_writers.h), each opening the store afresh;
// the values take effect at once for every later reader. Save writes only
// when something was changed (LCHANGEMARK); Cancel writes nothing; the close
// box asks whether to save a change. A save the store did not take keeps the
// dialog open with its choices.
//
// Pairs of check boxes act as radio buttons (a click on a box that is on
// keeps it on and still counts as a change). Typing a mixer capacity counts
// as a change; leaving the field normalises it to two decimals, and a text
// that is not one number is refused with the value before it kept.
#include <QDialog>
#include <array>
#include <optional>
#include <string>

#include "dialogs/number_field.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace tarvo {

class AYARLAR_DLG_WIND : public QDialog {
    Q_OBJECT
public:
    explicit AYARLAR_DLG_WIND(QWidget* owner = nullptr);

    bool LCHANGEMARK() const { return changed_; }
    // The report-section text of the last save ("" before one).
    const std::string& CRAPFOR() const { return crapfor_; }

public slots:
    void PBTAMAM();
    void PBIPTAL();
    void PB_HSEC();
    void PB_HKALDIR();

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void reject() override;

private:
    void buildControls();
    void POSTINIT();
    void pairClicked(QCheckBox* clicked, QCheckBox* other);
    void toolClicked(QRadioButton* clicked);
    // Save steps 2 to 8 (everything but closing); false at the first
    // setting the store did not take (said).
    bool saveAll();
    // Save's work before it closes: the capacity as typed, then every
    // setting when something changed. False keeps the dialog open with its
    // choices: a capacity refused, or a store that could not be written.
    bool save();
    // The close box's save question; false keeps the dialog open with its
    // choices: Escape at the question, or Yes with a save that did not
    // happen.
    bool SONKONT();
    std::array<bool, 7> sectionsOn() const;

    bool changed_ = false;
    bool finished_ = false;
    std::string crapfor_;

    QPushButton* PBTAMAM_ = nullptr;
    QPushButton* PBIPTAL_ = nullptr;
    QCheckBox* CB_RMATRIS = nullptr;
    QCheckBox* CB_VDOSYASI = nullptr;
    QComboBox* CB_AGRBIR = nullptr;
    QComboBox* CB_PARABIR = nullptr;
    QComboBox* CBE_MIXCAPA = nullptr;
    std::optional<NumberField> capacity_;  // CBE_MIXCAPA's edit field
    QCheckBox* CBSAKLA = nullptr;
    QCheckBox* CBSAKMA = nullptr;
    // In the order of the tool numbers 1 to 6.
    std::array<QRadioButton*, 6> tools_{};
    std::array<QCheckBox*, 7> sections_{};
    QLabel* FT_ACIKLAMA = nullptr;
    QPushButton* PB_HSEC_ = nullptr;
    QPushButton* PB_HKALDIR_ = nullptr;
    QCheckBox* CB_GUNCELLE = nullptr;
    QCheckBox* CB_GUNCELLEME = nullptr;
};

}  // namespace tarvo
