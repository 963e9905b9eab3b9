#pragma once
// The spreadsheet report: the tables of the report page as a spreadsheet
// under the extension ".xls".
//
// The file is an Excel 2003 XML workbook (SpreadsheetML): plain UTF-8 text
// that Excel and LibreOffice both recognise by its content, so each figure
// lands in a cell of its own, as a number where the report shows a number
// (with the report's decimals), without a zip writer. An HTML page under
// ".xls" would not do: LibreOffice's own type detection reads only its
// headings. Excel asks about a content that differs from the extension,
// which the notice prepares the user for.
#include <string>

#include "reports/export_tables.h"
#include "reports/html_report.h"

namespace tarvo::reports {

// The workbook (UTF-8) of the tables, in the page's order: title, problem
// name, cost line, then every table the page shows with its title, header
// rows and data rows, and the footnotes.
std::string buildSpreadsheet(const ReportExportTables& tables, const HtmlPageText& text);

// Writes the workbook of the program-wide export tables beside a written
// report page (the page must be readable: the spreadsheet is made after it
// and of the same report), then shows the notice about the spreadsheet
// program's compatibility question. False when the page cannot be read or
// the file not written, `why` then saying which and the system's reason.
bool HTMLTOEXCELWITHLOGOOPTIMIZED(const paths::Path& htmlPath, const paths::Path& xlsPath,
                                  const HtmlPageText& text, std::string* why = nullptr);

}  // namespace tarvo::reports
