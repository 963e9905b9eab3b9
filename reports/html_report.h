#pragma once
// The HTML report page: the export tables of the last text report laid out
// as a web page, the one source of the HTML, PDF and spreadsheet reports.
//
// The page is UTF-8 throughout. Every text put into it (cells, cost line,
// problem name, title, subtitle) is HTML-escaped first, so a name such as
// <b>&"' shows as typed and never becomes markup; the headings, the header
// cells and the subtitle then get the Turkish letters as numeric entities
// (TURKCETOENTITY), and what remains of the 1254 bytes is converted to
// UTF-8. Data cells keep their letters as UTF-8.
//
// Every line ends with CR LF except the closing "</body></html>" of the
// full form; the summary form ends after its table.
#include <string>
#include <string_view>

#include "platform/paths/paths.h"
#include "reports/export_tables.h"

namespace tarvo::reports {

// The Turkish letters and the section sign of a 1254 text as HTML entities
// ("&#350;" for Ş, "&sect;" for §); everything else unchanged.
std::string TURKCETOENTITY(std::string_view text);

// The text with &, <, >, " and ' as character references.
std::string htmlEscaped(std::string_view text);

// A file URL of a local path ("file:///..." with the bytes that a URL may
// not hold percent-encoded). The path is the file system's (UTF-8; a raw
// 1254 name of an earlier build is decoded), '\' taken as '/'.
std::string fileUrl(const paths::Path& path);

// What the page shows besides the export tables.
struct HtmlPageText {
    std::string title;        // e.g. "TARVO_Lun S 2.7E"
    std::string subtitle;     // the company name or the program's description
    std::string date;         // dd/mm/yyyy
    std::string problemName;  // the open problem's name without folder and extension
    paths::Path logoPath;     // the logo picture (need not exist)
};

// The whole page (UTF-8 bytes) of the tables: the summary form when
// GLRPTSUMMARY is set, else the full form.
std::string buildHtmlPage(const ReportExportTables& tables, const HtmlPageText& text);

// The page text for now: today's date of the program's clock, the open
// problem's name and the logo under the reference-database folder.
HtmlPageText currentPageText(const std::string& title, const std::string& subtitle);

// Builds the page of the program-wide export tables and writes it to
// `path` (the folder is made when missing; a file of that name is replaced
// through a new file renamed over it, after a pause of 1 s). On failure
// "The report could not be saved!" with the file and the system's reason,
// and false, `why` then holding that reason.
bool RAPORHTMLOLUSTUR(const std::string& title, const std::string& subtitle, const paths::Path& path,
                      std::string* why = nullptr);

}  // namespace tarvo::reports
