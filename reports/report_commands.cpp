/*
 * Each report command builds or picks one report file and hands it to the desktop's opener through
 * showReportFile, and any failure ends the command with a single warning that names the file it
 * stopped at. The PDF and spreadsheet commands first write a fresh HTML page. They then take their
 * own file name from that page's stem in their own folder, so the three files share one stamp.
 * Each makes its output folder when it is missing before writing. FILEOPEN_REPORT and WWORDPAD
 * show files that already exist, and viewerCommand turns the viewer flags of the settings into the
 * name of one of these commands.
 */
#include "reports/report_commands.h"

#include <cctype>
#include <filesystem>

#include "foundation/files.h"
#include "foundation/messages.h"
#include "foundation/problem_model.h"
#include "foundation/settings_store.h"
#include "platform/paths/paths.h"
#include "reports/html_report.h"
#include "reports/report_files.h"
#include "reports/spreadsheet_report.h"

namespace tarvo::reports {

namespace {

constexpr const char* kGenerateFailed = "The report could not be generated: ";
constexpr const char* kProgramSubtitle = "Least Cost Mixed Feed Formulation Program";

// Said of a file written a moment ago that is no longer there.
constexpr const char* kVanished = "the file was not found after it was written.";

void warn(const std::string& text) { UYARI2(text); }

// The file a report stopped at and why: the system's reason, or what the
// printing browser did.
void warnFailed(const paths::Path& file, const std::string& why) {
    // The warning is the failure text and the shown path, then a blank line, then "Error: " and
    // the reason passed in: the system's reason from ensureFolder, or the reason the page writer
    // or the converter put into `why`.
    warn(kGenerateFailed + paths::shown(file) + "\r\n\r\nError: " + why);
}

// The file of another report folder that carries the page's stamp.
paths::Path besidePage(const paths::Path& html, const char* folder, const char* extension) {
    // The stem is taken from the page path already formed rather than from a second newReportStem
    // call, so a minute turning between the two steps cannot give the page and its PDF or
    // spreadsheet different stamps.
    return reportFolder(folder) / (html.stem() + "." + extension);
}

}  // namespace

std::string reportSubtitle() {
    const auto& prm = model().GAPRM.get();
    if (prm.size() >= 5 && !isBlankText(prm[4])) return prm[4];
    return kProgramSubtitle;
}

void HTML_REPORT() {
    const paths::Path html = reportPath(kHtmlFolder, "html");
    // The page must be reported written and also be found as a regular file. This command has no
    // `why`, so its warning carries only the path, on its own line.
    if (!RAPORHTMLOLUSTUR("TARVO_Lun S 2.7E", reportSubtitle(), html) || !FILEEXISTS(html)) {
        warn(std::string(kGenerateFailed) + "\r\n" + paths::shown(html));
        return;
    }
    showReportFile(html);
}

void PDF_REPORT(const PdfWait& wait) {
    const paths::Path html = reportPath(kHtmlFolder, "html");
    // The PDF path is fixed before the page is written, from the page's stem, and goes to the PDF
    // folder.
    const paths::Path pdf = besidePage(html, kPdfFolder, "pdf");
    std::string why;
    if (!RAPORHTMLOLUSTUR("TARVO_Lun V 2.7E", reportSubtitle(), html, &why)) {
        warnFailed(html, why);
        return;
    }
    if (!ensureFolder(reportFolder(kPdfFolder), &why)) {
        warnFailed(reportFolder(kPdfFolder), why);
        return;
    }
    // On failure `why` holds the converter's reason: no browser, one that could not start or left
    // no PDF, or a stop by the user.
    if (!CONVERTWITHANYBROWSER(html, pdf, wait, &why)) {
        warnFailed(pdf, why);
        return;
    }
    // The converter's success is checked again here, so a PDF removed between writing and showing
    // gets the kVanished reason instead of an open attempt on a missing file.
    if (!FILEEXISTS(pdf)) {
        warnFailed(pdf, kVanished);
        return;
    }
    showReportFile(pdf);
}

void EXCEL_REPORT() {
    const paths::Path html = reportPath(kHtmlFolder, "html");
    const paths::Path xls = besidePage(html, kExcelFolder, "xls");
    std::string why;
    // The spreadsheet's page uses the program description as subtitle, not reportSubtitle.
    if (!RAPORHTMLOLUSTUR("TARVO_Lun V 2.7E", kProgramSubtitle, html, &why)) {
        warnFailed(html, why);
        return;
    }
    if (!ensureFolder(reportFolder(kExcelFolder), &why)) {
        warnFailed(reportFolder(kExcelFolder), why);
        return;
    }
    // The converter gets the page text rebuilt by currentPageText from the same title and subtitle
    // the page was written with.
    if (!HTMLTOEXCELWITHLOGOOPTIMIZED(html, xls, currentPageText("TARVO_Lun V 2.7E", kProgramSubtitle), &why)) {
        warnFailed(xls, why);
        return;
    }
    if (!FILEEXISTS(xls)) {
        warnFailed(xls, kVanished);
        return;
    }
    showReportFile(xls);
}

bool FILEOPEN_REPORT(ui::Owner owner, ReportType type) {
    struct Values {
        const char* folder;
        const char* extension;
        const char* filterText;
        const char* caption;
    };
    static const Values values[] = {
        {kHtmlFolder, "html", "Report File(*.html)", "Open..."},
        {kPdfFolder, "pdf", "Report File(*.pdf)", "Open..."},
        {kExcelFolder, "xls", "Report File(*.xls)", "OPen..."},
    };
    // The enum value indexes the table, so the order Html, Pdf, Excel in ReportType must stay the
    // order of these rows.
    const Values& v = values[static_cast<int>(type)];
    const std::string pattern = std::string("*.") + v.extension;
    const std::optional<paths::Path> chosen =
        ui::current().openFileName(owner, v.caption, reportFolder(v.folder), {{v.filterText, pattern}});
    // KRVDEFAULTS runs once the dialog closes, whether a file was chosen or the dialog was
    // cancelled.
    KRVDEFAULTS();
    if (!chosen || chosen->empty()) return false;
    // Only a file of the command's own type is handed on.
    std::string ext = chosen->extension();
    // Lower-casing lets a name such as "REPORT.PDF" pass as ".pdf". The extension compared
    // includes its dot.
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (ext != std::string(".") + v.extension) return false;
    showReportFile(*chosen);
    return true;
}

void WWORDPAD() {
    // The command line is UTF-8, as the launcher takes it.
    std::string line = trimBlanks(GETWINDOWSDIR().native()) + "\\WRITE.EXE";
    paths::Path report = lastReport().GCLASTREPORT;
    // The stored path is checked after resolving, but the unresolved form goes on the command
    // line. A missing or empty one leaves the viewer started with no document.
    if (report.empty() || !FILEEXISTS(paths::resolve(report))) report = {};
    if (!report.empty()) line += " " + report.native();
    startReportViewer(line, report);
    KRVDEFAULTS();
}

std::string viewerCommand(bool afterSolve) {
    const SettingValues& v = settingValues();
    // The first flag set wins in this order. With both GLVIEWNOTEPAD and GLVIEWPDF set, the result
    // is "WNOTEPAD".
    if (v.GLVIEWPAD) return "REPORTPAD";
    if (v.GLVIEWNOTEPAD) return "WNOTEPAD";
    if (v.GLVIEWWORDPAD) return "WWORDPAD";
    if (v.GLVIEWHTML) return afterSolve ? "HTML_REPORT" : "FILEOPEN_HTML";
    if (v.GLVIEWPDF) return afterSolve ? "PDF_REPORT" : "FILEOPEN_PDF";
    if (v.GLVIEWEXCEL) return afterSolve ? "EXCEL_REPORT" : "FILEOPEN_XLS";
    return "";
}

}  // namespace tarvo::reports
