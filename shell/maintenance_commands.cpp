#include "shell/maintenance_commands.h"

#include <QDialog>
#include <memory>

#include "dialogs/password_dialogs.h"
#include "foundation/files.h"
#include "foundation/reference_backup.h"
#include "platform/gui/window_helpers.h"
#include "shell/folder_dialogs.h"
#include "shell/help_about.h"
#include "shell/settings_dialog.h"
#include "shell/shell_state.h"
#include "shell/shell_window.h"

namespace tarvo::shell {

namespace {

constexpr int kCentred = 3;

const char* const kUntracked[] = {"BMEDITWIN", "HTKODEDITWIN", "GLOBAL_FORMULAS", "YMS_FORMULAS", "KRVFTP"};

// Runs a dialog centred over the main window and modal.
void runCentred(QDialog& dialog) {
    QOMOVEWINDOW(&dialog, kCentred);
    dialog.exec();
}

void openUntracked(SSHELLWINDOW& shell, const QString& command, const MaintenanceDialogFactory& make) {
    if (!shell.CLOSEWINDOWSEXIST()) return;
    if (!make) {
        shell.notAvailable(command);
        return;
    }
    std::unique_ptr<QDialog> dialog(make(shell));
    if (dialog) runCentred(*dialog);
}

}  // namespace

void registerMaintenanceDialog(const QString& command, MaintenanceDialogFactory factory) {
    registerShellCommand(command, [command, make = std::move(factory)](SSHELLWINDOW& shell) {
        openUntracked(shell, command, make);
    });
}

void OAYARYAP(SSHELLWINDOW& shell) {
    AYARLAR_DLG_WIND dialog(&shell);
    runCentred(dialog);
}

void TUMDBF_YEDEKLE(SSHELLWINDOW& shell) {
    // An editor kept open with its edits would be backed up without them.
    if (!shell.CLOSEWINDOWSEXIST()) return;
    paths::Path target;
    {
        QOFOLDERDIALOGWINDOW dialog(&shell, "");
        QOMOVEWINDOW(&dialog, std::nullopt, 0, 0);
        dialog.exec();
        target = dialog.SFFTXTVAL;
    }
    KRVDEFAULTS();
    // A backup that ends without a word cannot be told from one that never
    // ran: the folder it went to is named.
    if (backupReferenceTables(static_cast<QWidget*>(&shell), target) == BackupOutcome::Done) {
        std::string folder = chosenFolderPath(target).native();
        while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
        ui::current().message({"Info...",
                               "The database files have been backed up to\n" + paths::shown(paths::Path(folder)),
                               ui::Icon::Information, ui::Buttons::Ok, static_cast<QWidget*>(&shell)});
    }
}

void VQ_27DONUS(SSHELLWINDOW& shell) {
    // The import closes no window.
    paths::Path path;
    {
        QOFDLGFORRMDONUS dialog(&shell, "KRVREFMAT.DBF");
        QOMOVEWINDOW(&dialog, std::nullopt, 0, 0);
        dialog.exec();
        path = dialog.SFFTXTVAL;
    }
    KRVDEFAULTS();
    importOlderDataSet(static_cast<QWidget*>(&shell), path);
}

void ADDNEWUSER(SSHELLWINDOW& shell) {
    NEWPASSWORDDIALOG dialog(&shell, "Add New User", true);
    runCentred(dialog);
}

void CHANGEUANDP(SSHELLWINDOW& shell) {
    NEWPASSWORDDIALOG dialog(&shell, "User Name and Pasword Change", false);
    runCentred(dialog);
}

void HAKKINDA(SSHELLWINDOW& shell) {
    HELPABOUT about(&shell);
    runCentred(about);
}

void registerMaintenanceCommands() {
    registerShellCommand("OAYARYAP", OAYARYAP);
    registerShellCommand("TUMDBF_YEDEKLE", TUMDBF_YEDEKLE);
    registerShellCommand("VQ_27DONUS", VQ_27DONUS);
    registerShellCommand("ADDNEWUSER", ADDNEWUSER);
    registerShellCommand("CHANGEUANDP", CHANGEUANDP);
    registerShellCommand("HAKKINDA", HAKKINDA);
    // A dialog registered before keeps its place.
    for (const char* command : kUntracked)
        if (!shellCommand(command)) registerMaintenanceDialog(command, {});
}

}  // namespace tarvo::shell
