#pragma once
// The main window's report commands, as core functions the shell registers:
// the HTML, PDF and spreadsheet reports of the last solve, opening an
// earlier report file, the rich-text viewer and the choice among the six
// report viewers. Everything reaches the user through the ui service and
// the launcher.
#include <string>

#include "platform/ui/ui_service.h"
#include "reports/pdf_report.h"

namespace tarvo::reports {

// The subtitle of the HTML and PDF reports: the company name (item 5 of the
// report parameters) unless it is blank, else the program's description.
std::string reportSubtitle();

// A new HTML report page of the export tables, opened in the desktop's
// browser. The warning "The report could not be generated: " + CR LF + path
// when it was not written.
void HTML_REPORT();
// The page printed to PDF and opened.
void PDF_REPORT(const PdfWait& wait = {});
// The page copied into a spreadsheet file and opened.
void EXCEL_REPORT();

// Opening an earlier report through a file dialog over its folder. True
// when a file of the command's type was chosen and handed to the opener;
// Cancel and a file of another type end the command.
enum class ReportType { Html, Pdf, Excel };
bool FILEOPEN_REPORT(ui::Owner owner, ReportType type);

// The rich-text viewer with the last text report (an empty document when
// there is none or it was deleted).
void WWORDPAD();

// The command that shows a report in the viewer of the settings
// (GLVIEWPAD .. GLVIEWEXCEL, the first set one decides): right after a solve
// the HTML, PDF and spreadsheet viewers make a new report, otherwise they
// open an earlier one. "" when no viewer is chosen.
std::string viewerCommand(bool afterSolve);

}  // namespace tarvo::reports
