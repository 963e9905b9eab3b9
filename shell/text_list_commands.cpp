/*
 * Builds two text lists, the price list read record by record from the GORMSERVER table and the
 * active matrix of the open problem, writes each to a file in the work folder and opens the report
 * editor on it. Both registered commands first close the data windows and report editors and give
 * up when the user keeps one of them open.
 */
#include "shell/text_list_commands.h"

#include <filesystem>

#include "foundation/files.h"
#include "foundation/problem_model.h"
#include "foundation/tables.h"
#include "platform/paths/paths.h"
#include "reports/text_lists.h"
#include "shell/report_editors.h"
#include "shell/shell_state.h"
#include "shell/shell_window.h"

namespace tarvo {

paths::Path textListPath(const char* fileName) {
    const paths::Path folder = paths::resolve(referenceFolder() / reports::kTempFolder);
    std::error_code ec;
    // A fresh installation has no work folder yet; without it no list could
    // ever be written.
    std::filesystem::create_directories(folder.fs(), ec);
    // A failed folder creation is ignored here; the write in RFILEANDTEXT is then the step that
    // reports it.
    return folder / fileName;
}

namespace {

bool writeAndShow(SSHELLWINDOW& shell, const char* fileName, const std::string& text) {
    // When the file cannot be written the editor is not opened and false goes back to the caller.
    if (!RFILEANDTEXT(&shell, textListPath(fileName), text)) return false;
    ReportEditors::of(shell).REPORTPAD();
    return true;
}

}  // namespace

bool DOHMFIATLIST(SSHELLWINDOW& shell) {
    if (!RMDATAFOPEN()) return false;
    std::vector<reports::PriceListRow> rows;
    {
        DBSERVERR& t = *tableServers().GORMSERVER;
        // Record order, whatever index the table has.
        for (std::uint32_t r = 1; r <= t.recCount(); ++r) {
            // Reading stops at the first record that cannot be reached, so the list holds the rows
            // read until then.
            if (!t.go(r)) break;
            rows.push_back({static_cast<long>(t.getNumber("KOD")), t.get("YM_ADI"), t.get("FIATI")});
        }
    }
    // The table server is released only after the scope above, where the reference t is no longer
    // used.
    tableServers().GORMSERVER.reset();
    return writeAndShow(shell, reports::kPriceListFile, reports::priceListText(rows));
}

bool DOAMATREPORT(SSHELLWINDOW& shell) {
    const ProblemModel& m = model();
    const std::string text =
        reports::activeMatrixText(m.GAYMNAMES.get(), m.GABMNAMES.get(), m.GAAMAT.get(), paths::shown(PROBFILENAME()));
    return writeAndShow(shell, reports::kActiveMatrixFile, text);
}

namespace shell {

void installTextListCommands() {
    registerShellCommand("HMFIATLIST", [](SSHELLWINDOW& s) {
        if (s.CLOSEWINDOWSEXIST()) DOHMFIATLIST(s);
    });
    registerShellCommand("AMATREPORT", [](SSHELLWINDOW& s) {
        if (s.CLOSEWINDOWSEXIST()) DOAMATREPORT(s);
    });
}

}  // namespace shell

}  // namespace tarvo
