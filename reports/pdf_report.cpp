#include "reports/pdf_report.h"

#include <unistd.h>

#include <filesystem>

#include "foundation/messages.h"
#include "platform/clock/clock.h"
#include "platform/launcher/launcher.h"
#include "platform/paths/paths.h"
#include "platform/ui/ui_service.h"
#include "reports/report_files.h"

namespace tarvo::reports {

namespace fs = std::filesystem;

std::vector<std::string> browserPrintCommand(const std::string& program, const paths::Path& htmlPath,
                                             const paths::Path& pdfPath, const paths::Path& profileDir,
                                             bool asRoot) {
    // The browser's own page header and footer (the page's file path and the
    // time) are no part of a report; older browsers know only the second
    // switch.
    std::vector<std::string> argv{program,       "--headless", "--disable-gpu", "--print-to-pdf=" + pdfPath.native(),
                                  "--no-pdf-header-footer", "--print-to-pdf-no-header"};
    if (asRoot) argv.push_back("--no-sandbox");
    for (const char* s : {"--disable-background-networking", "--disable-component-update", "--no-first-run",
                          "--disable-sync"})
        argv.push_back(s);
    argv.push_back("--user-data-dir=" + profileDir.native());
    argv.push_back(htmlPath.native());
    return argv;
}

namespace {

// One browser's run: true when it ended within the wait and left a
// non-empty PDF; otherwise `why` says what went wrong. `ended` tells
// whether its profile folder may go.
bool printWith(const std::string& program, const paths::Path& htmlPath, const paths::Path& pdfPath,
               const PdfWait& wait, bool& ended, std::string& why) {
    std::error_code ec;
    fs::remove(pdfPath.fs(), ec);
    const paths::Path profile = paths::makeTempFolder("tarvo-browser-");
    launcher::Launcher& l = launcher::current();
    const launcher::Started started =
        l.start(browserPrintCommand(program, htmlPath, pdfPath, profile, ::geteuid() == 0));
    ended = true;
    bool done = false;
    if (started.ok) {
        auto finished = [&] {
            const auto code = l.exitCode(started.pid);
            return !code || *code != launcher::kStillActive;
        };
        clock::Clock& clk = clock::current();
        for (int i = 0; i <= wait.polls && !done; ++i) {
            clk.sleepMs(i < wait.polls ? wait.intervalMs : wait.finalMs);
            ended = finished();
            // An ended browser writes nothing more: its file decides now.
            if (ended) {
                done = GETFILESIZE(pdfPath) > 0;
                break;
            }
        }
        if (!done)
            why = paths::shown(paths::Path(program)) + (ended ? " ended without writing the PDF." : " did not finish printing in time.");
    } else {
        why = paths::shown(paths::Path(program)) + " could not be started.";
    }
    if (ended && !profile.empty()) fs::remove_all(profile.fs(), ec);
    return done;
}

}  // namespace

bool CONVERTWITHANYBROWSER(const paths::Path& htmlPath, const paths::Path& pdfPath, const PdfWait& wait,
                           std::string* why) {
    ui::UiService& ui = ui::current();
    ui.showWait("The PDF report is being prepared! Please wait...");
    bool done = false;
    std::string reason;
    std::string names;
    for (const std::string& name : launcher::settings().browsers) {
        names += (names.empty() ? "" : ", ") + paths::shown(paths::Path(name));
        const std::string program = launcher::findProgram(name);
        if (program.empty()) continue;
        bool ended = false;
        if (printWith(program, htmlPath, pdfPath, wait, ended, reason)) {
            done = true;
            break;
        }
    }
    ui.hideWait();
    // The last browser tried tells why; with none installed, the names looked for.
    if (!done && reason.empty()) reason = "no browser to print the PDF was found (" + names + ").";
    if (!done && why) *why = reason;
    if (!done) ERRMESS(nullptr, std::string("Error..."), "Error: The PDF report could not be created...");
    return done;
}

}  // namespace tarvo::reports
