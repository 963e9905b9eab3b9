/*
 * The main window's solve and report commands. VQ_COZUM takes a copy of the model, runs the
 * optimizer, and on a zero result puts that copy back, keeping the report-information fields.
 * After a successful solve it records the solve state and shows the report with GLAFTERSOLVE set
 * for that call only, then calls DOCOZAKTAR. registerReportCommands binds these and the
 * report-file commands by name.
 */
#include "shell/report_commands.h"

#include <QApplication>
#include <QString>

#include "engine/optimizer.h"
#include "foundation/messages.h"
#include "foundation/problem_model.h"
#include "platform/clock/clock.h"
#include "reports/report_commands.h"
#include "shell/shell_state.h"
#include "shell/shell_window.h"

namespace tarvo::shell {

namespace {

// The main window as the owner of the optimizer and report dialogs.
ui::Owner ownerOf(SSHELLWINDOW& w) { return static_cast<QWidget*>(&w); }

// Puts the model back as it was before a solve that produced no report,
// keeping what the report-information dialog stored: a solve the user never
// saw must not become the "previous" solution of the next one.
void restoreAfterFailedSolve(const ProblemModel& before) {
    ProblemModel& now = model();
    // GAPRM and GLPRMCHANGED come from the current model; every other field comes from the copy.
    ProblemModel restored = before;
    restored.GAPRM = now.GAPRM;
    restored.GLPRMCHANGED = now.GLPRMCHANGED;
    now = std::move(restored);
}

}  // namespace

void VQ_COZUM(SSHELLWINDOW& w) {
    // Nothing is solved when CLOSEWINDOWSEXIST returns false.
    if (!w.CLOSEWINDOWSEXIST()) return;
    const ProblemModel before = model();
    int result = 0;
    bool optimum = false;
    {
        KY_OPTIMIZER solver(ownerOf(w), false);
        result = solver.RESULT();
        optimum = solver._LOPTI;
    }
    if (result == 0) {
        restoreAfterFailedSolve(before);
        return;
    }
    noteSolveState(optimum);
    // GLAFTERSOLVE is true only while CURRENTVIEWER runs, so reports::viewerCommand sees the
    // after-solve case.
    shellState().GLAFTERSOLVE = true;
    CURRENTVIEWER(w);
    shellState().GLAFTERSOLVE = false;
    // Pending events are handled and a 100 ms pause taken before DOCOZAKTAR.
    QApplication::processEvents();
    clock::current().sleepMs(100);
    DOCOZAKTAR();
}

void CURRENTVIEWER(SSHELLWINDOW& w) {
    const std::string command = reports::viewerCommand(shellState().GLAFTERSOLVE);
    if (command.empty()) return;
    // Only REPORTPAD is checked for registration; any other command goes straight to runCommand.
    if (command == "REPORTPAD" && !shellCommand("REPORTPAD")) {
        MESS("Report editor: this window is not available yet.");
        return;
    }
    w.runCommand(QString::fromStdString(command));
}

void registerReportCommands(const reports::PdfWait& wait) {
    registerShellCommand("VQ_COZUM", &VQ_COZUM);
    registerShellCommand("CURRENTVIEWER", &CURRENTVIEWER);
    registerShellCommand("WWORDPAD", [](SSHELLWINDOW&) { reports::WWORDPAD(); });
    registerShellCommand("HTML_REPORT", [](SSHELLWINDOW&) { reports::HTML_REPORT(); });
    // `wait` is captured by value, so the caller's object need not outlive the command.
    registerShellCommand("PDF_REPORT", [wait](SSHELLWINDOW&) { reports::PDF_REPORT(wait); });
    registerShellCommand("EXCEL_REPORT", [](SSHELLWINDOW&) { reports::EXCEL_REPORT(); });
    registerShellCommand("FILEOPEN_HTML",
                         [](SSHELLWINDOW& w) { reports::FILEOPEN_REPORT(ownerOf(w), reports::ReportType::Html); });
    registerShellCommand("FILEOPEN_PDF",
                         [](SSHELLWINDOW& w) { reports::FILEOPEN_REPORT(ownerOf(w), reports::ReportType::Pdf); });
    registerShellCommand("FILEOPEN_XLS",
                         [](SSHELLWINDOW& w) { reports::FILEOPEN_REPORT(ownerOf(w), reports::ReportType::Excel); });
}

}  // namespace tarvo::shell
