/*
 * Builds two fixed-size folder-picker dialogs from one base class; the backup and import variants
 * differ only in the text and layout table handed to FolderDialogBase. The constructor places a
 * path field with its browse button and two image buttons in dialog units, then starts the field
 * at the backup folder under the data root. PBTAMAM accepts a non-blank path, stores it in
 * SFFTXTVAL and closes with 1. PBIPTAL closes with 0 and leaves SFFTXTVAL unchanged, so callers
 * should read it only after a result of 1.
 */
#include "shell/folder_dialogs.h"

#include <QLabel>
#include <QPushButton>

#include "dialogs/image_classes.h"
#include "dialogs/path_field.h"
#include "platform/gui/dialog_look.h"
#include "platform/gui/qtext.h"
#include "platform/paths/paths.h"
#include "platform/gui/dialog_units.h"

namespace tarvo {

using gui::toQ;
using gui::dluRect;

namespace {

// Positional initialisation, so the values must follow FolderDialogTexts' field order. The four
// number groups are dialog units, read by the constructor as the size, the field rectangle, and
// the OK and Cancel positions.
const FolderDialogTexts kBackupTexts = {
    "QoFolderDialogWindow",
    "Database (dBF) Backup Service",
    "Select the directory to backup:",
    true,
    "Select the Directory Where You Want to Back Up All TARVO Databases:",
    // "Veritabani Dosyalari", "Tum Dosyalar" with dotless i and u-umlaut (1254).
    {"Veritaban\xFD Dosyalar\xFD", "T\xFCm Dosyalar"},
    "SLEYEDDIZ",
    {264, 66},
    {8, 18, 248, 11},
    {192, 36},
    {224, 36},
};

// A null label makes the constructor add no label, so the field sits higher (y 7 against 18) and
// the dialog is shorter. The false flag leaves this dialog with no default button.
const FolderDialogTexts kImportTexts = {
    "QoFDlgForRMDonus",
    "Select Database Backup Directory",
    nullptr,
    false,
    "Select Database Backed Up Directory",
    {"Database Files", "All Files"},
    "SLE_ORMAT",
    {288, 55},
    {8, 7, 276, 11},
    {220, 25},
    {252, 25},
};

}  // namespace

paths::Path defaultBackupFolder() { return paths::dataRoot() / "RMD_Yed"; }

FolderDialogBase::FolderDialogBase(QWidget* owner, const FolderDialogTexts& t,
                                   const std::string& tableFile)
    : QDialog(owner) {
    setObjectName(t.objectName);
    setWindowTitle(toQ(t.caption));
    setWindowIcon(ZUV_MAIN());
    gui::applyDialogBackground(this);
    setFixedSize(gui::dluSize(t.size[0], t.size[1]));

    if (t.label) {
        QLabel* l = gui::label(this, "FIXEDTEXT1", toQ(t.label));
        QFont f("Microsoft Sans Serif");
        f.setPointSize(9);
        l->setFont(f);
        l->setGeometry(dluRect(8, 3, 112, 11));
    }
    path_ = new PBFILESLE(this, dluRect(t.field[0], t.field[1], t.field[2], t.field[3]));
    path_->setObjectName(t.fieldName);
    path_->setToolTip("Select directory");
    ok_ = gui::imageButton(this, "PBTAMAM", KRVOK2(), "Ok", gui::dluX(28), gui::dluY(23));
    cancel_ = gui::imageButton(this, "PBIPTAL", KRVIPTAL2(), "Cancel", gui::dluX(28), gui::dluY(23));
    ok_->move(gui::dluX(t.ok[0]), gui::dluY(t.ok[1]));
    cancel_->move(gui::dluX(t.cancel[0]), gui::dluY(t.cancel[1]));
    // Auto-default is off on both buttons so that focus alone does not make either one the Enter
    // target; only setDefault below can.
    ok_->setAutoDefault(false);
    cancel_->setAutoDefault(false);
    ok_->setDefault(t.okIsDefault);
    connect(ok_, &QPushButton::clicked, this, &FolderDialogBase::PBTAMAM);
    connect(cancel_, &QPushButton::clicked, this, &FolderDialogBase::PBIPTAL);

    // Post-initialisation: folder dialog, initial path, filters, title and
    // the name added to a browsed folder.
    path_->NDIALOGTYPE = 2;
    // An empty tableFile starts the field at the backup folder itself; otherwise it starts at that
    // file name inside the folder.
    path_->TEXTVALUE(tableFile.empty() ? defaultBackupFolder() : defaultBackupFolder() / tableFile);
    path_->XFILTER = {"*.DBF", "*.*"};
    path_->XFILTERDESC = {t.filterDescriptions[0], t.filterDescriptions[1]};
    path_->SFDIALOGCAPTION = t.browseTitle;
    path_->SDBFNAME = tableFile;
    setTabOrder(path_, path_->button());
    setTabOrder(path_->button(), ok_);
    setTabOrder(ok_, cancel_);
    path_->setFocus();
}

void FolderDialogBase::PBTAMAM() {
    std::string text = path_->TEXTVALUE().native();
    // An empty or all-blank path keeps the dialog open and returns focus to the field.
    if (text.find_first_not_of(' ') == std::string::npos) {
        path_->setFocus();
        return;
    }
    while (!text.empty() && text.back() == ' ') text.pop_back();
    SFFTXTVAL = paths::Path(std::move(text));
    done(1);
}

void FolderDialogBase::PBIPTAL() { done(0); }

QOFOLDERDIALOGWINDOW::QOFOLDERDIALOGWINDOW(QWidget* owner, const std::string& tableFile)
    : FolderDialogBase(owner, kBackupTexts, tableFile) {}

QOFDLGFORRMDONUS::QOFDLGFORRMDONUS(QWidget* owner, const std::string& tableFile)
    : FolderDialogBase(owner, kImportTexts, tableFile) {}

}  // namespace tarvo
