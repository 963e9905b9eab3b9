#pragma once
// The main window's solve and report commands: VQ_COZUM (solve from the
// menu, show the report, then write the results back), CURRENTVIEWER (the
// report in the viewer of the settings), WWORDPAD, the HTML, PDF and
// spreadsheet reports and the three commands that open an earlier report.
#include "reports/pdf_report.h"

namespace tarvo {

class SSHELLWINDOW;

namespace shell {

// Registers the commands above with registerShellCommand; the PDF report
// waits for each browser as `wait` says.
void registerReportCommands(const reports::PdfWait& wait = {});

// The solve of the open problem from the main window.
void VQ_COZUM(SSHELLWINDOW& w);
// Runs the viewer command of the settings (reports::viewerCommand) with the
// GLAFTERSOLVE of the moment.
void CURRENTVIEWER(SSHELLWINDOW& w);

}  // namespace shell
}  // namespace tarvo
