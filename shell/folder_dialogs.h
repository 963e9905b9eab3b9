#pragma once
// The two path dialogs of the maintenance application: the backup target
// folder (QOFOLDERDIALOGWINDOW) and the reference-matrix table of an older
// data set to import (QOFDLGFORRMDONUS). They are twins that differ only in
// texts, defaults and the file name added to a browsed folder
// (FolderDialogTexts). Both check only that a path was given; the commands
// check everything else.
//
//   QOFOLDERDIALOGWINDOW dlg(shell, "");
//   QOMOVEWINDOW(&dlg);
//   dlg.exec();
//   const paths::Path target = dlg.SFFTXTVAL;   // empty after Cancel
#include <QDialog>
#include <string>

#include "platform/paths/paths.h"

class QLabel;
class QPushButton;

namespace tarvo {

class PBFILESLE;

struct FolderDialogTexts {
    const char* objectName;     // the template's name
    const char* caption;
    const char* label;          // nullptr: no label
    bool okIsDefault;
    const char* browseTitle;
    const char* filterDescriptions[2];  // for "*.DBF" and "*.*"
    const char* fieldName;      // the path field's name
    // Template places in dialog units: dialog size, path field, Ok, Cancel.
    int size[2];
    int field[4];
    int ok[2];
    int cancel[2];
};

class FolderDialogBase : public QDialog {
    Q_OBJECT
public:
    // The accepted path, trailing blanks removed; empty until Ok.
    paths::Path SFFTXTVAL;

    PBFILESLE* pathField() const { return path_; }

public slots:
    // Ok: an empty path keeps the dialog open with the focus on the path.
    void PBTAMAM();
    void PBIPTAL();

protected:
    // `tableFile` (a file name, UTF-8) is added to a browsed folder and to
    // the default path.
    FolderDialogBase(QWidget* owner, const FolderDialogTexts& texts, const std::string& tableFile);

private:
    PBFILESLE* path_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

// Target folder of the backup ("Database (dBF) Backup Service").
class QOFOLDERDIALOGWINDOW : public FolderDialogBase {
    Q_OBJECT
public:
    QOFOLDERDIALOGWINDOW(QWidget* owner, const std::string& tableFile);
};

// The older data set's reference-matrix table ("Select Database Backup
// Directory"); the import passes "KRVREFMAT.DBF".
class QOFDLGFORRMDONUS : public FolderDialogBase {
    Q_OBJECT
public:
    QOFDLGFORRMDONUS(QWidget* owner, const std::string& tableFile);
};

// The default backup folder: the data root's "RMD_Yed".
paths::Path defaultBackupFolder();

}  // namespace tarvo
