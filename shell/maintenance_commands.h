#pragma once
// The maintenance application's commands on the main window: settings,
// backup of the reference tables, the entry of the older-data-set import,
// the user dialogs, the About box, and the editors that open in a dialog
// frame.
//
// registerMaintenanceCommands() registers them by name with the main window
// (shell::registerShellCommand); the program does it once at start, tests
// after resetShellRegistrations().
//
// Three ways to open a window, all with the main window as owner:
// - the reference-matrix and animal-type nutrient editors are data windows
//   (shell::registerDataWindow) and follow the main window's
//   one-input-window rule;
// - the dialog-framed editors and the update dialog (BMEDITWIN,
//   HTKODEDITWIN, GLOBAL_FORMULAS, YMS_FORMULAS, KRVFTP) close the open
//   windows first, then run centred and modal, outside the child list; each
//   says "not available yet" until its dialog is registered with
//   registerMaintenanceDialog;
// - About and the user dialogs leave the open windows alone.
#include <QString>
#include <functional>

class QDialog;

namespace tarvo {
class SSHELLWINDOW;
}

namespace tarvo::shell {

void registerMaintenanceCommands();

// Makes the dialog of an untracked command; the command runs it modally and
// deletes it after.
using MaintenanceDialogFactory = std::function<QDialog*(SSHELLWINDOW& owner)>;
void registerMaintenanceDialog(const QString& command, MaintenanceDialogFactory factory);

// The commands themselves (also reached by name through the main window).
void OAYARYAP(SSHELLWINDOW& shell);
void TUMDBF_YEDEKLE(SSHELLWINDOW& shell);
void VQ_27DONUS(SSHELLWINDOW& shell);
void ADDNEWUSER(SSHELLWINDOW& shell);
void CHANGEUANDP(SSHELLWINDOW& shell);
void HAKKINDA(SSHELLWINDOW& shell);

}  // namespace tarvo::shell
