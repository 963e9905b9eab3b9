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

constexpr const char* kPreparing = "The PDF report is being prepared! Please wait...";

enum class Printed { Done, Failed, Stopped };

// One browser's run, waited for to its end or to the user's Stop (which
// ends it); otherwise `why` says what went wrong. The browser is collected
// and its profile folder removed on every road.
Printed printWith(const std::string& program, const paths::Path& htmlPath, const paths::Path& pdfPath,
                  const PdfWait& wait, ui::Progress* box, long& passes, std::string& why) {
    std::error_code ec;
    fs::remove(pdfPath.fs(), ec);
    const paths::Path profile = paths::makeTempFolder("tarvo-browser-");
    launcher::Launcher& l = launcher::current();
    const launcher::Started started =
        l.start(browserPrintCommand(program, htmlPath, pdfPath, profile, ::geteuid() == 0));
    Printed result = Printed::Failed;
    if (started.ok) {
        clock::Clock& clk = clock::current();
        for (;;) {
            const auto code = l.exitCode(started.pid);
            // An ended browser writes nothing more: its file decides now.
            if (!code || *code != launcher::kStillActive) {
                if (GETFILESIZE(pdfPath) > 0) result = Printed::Done;
                break;
            }
            if (box && box->tick(++passes)) {
                l.stop(started.pid);
                result = Printed::Stopped;
                break;
            }
            clk.sleepMs(wait.intervalMs);
        }
        if (result == Printed::Failed) why = paths::shown(paths::Path(program)) + " ended without writing the PDF.";
        if (result == Printed::Stopped)
            why = "the printing of the PDF by " + paths::shown(paths::Path(program)) + " was stopped.";
    } else {
        why = paths::shown(paths::Path(program)) + " could not be started.";
    }
    if (!profile.empty()) fs::remove_all(profile.fs(), ec);
    return result;
}

}  // namespace

bool CONVERTWITHANYBROWSER(const paths::Path& htmlPath, const paths::Path& pdfPath, const PdfWait& wait,
                           std::string* why) {
    ui::UiService& ui = ui::current();
    std::unique_ptr<ui::Progress> box = ui.waitWithStop(nullptr, "Processing Message...", kPreparing);
    long passes = 0;
    bool done = false;
    std::string reason;
    std::string names;
    for (const std::string& name : launcher::settings().browsers) {
        names += (names.empty() ? "" : ", ") + paths::shown(paths::Path(name));
        const std::string program = launcher::findProgram(name);
        if (program.empty()) continue;
        const Printed printed = printWith(program, htmlPath, pdfPath, wait, box.get(), passes, reason);
        done = printed == Printed::Done;
        if (printed != Printed::Failed) break;
    }
    box.reset();
    // The last browser tried tells why; with none installed, the names looked for.
    if (!done && reason.empty()) reason = "no browser to print the PDF was found (" + names + ").";
    if (!done && why) *why = reason;
    if (!done) ERRMESS(nullptr, std::string("Error..."), "Error: The PDF report could not be created...");
    return done;
}

}  // namespace tarvo::reports
