#pragma once
// Printing the report page to PDF with a browser run without a window.
//
// The browsers of the launcher settings are tried in order (Edge before
// Chrome, Chromium standing for Chrome); one that is not installed is
// skipped at once. The PDF target is removed before each start, and a PDF
// counts only when the browser has ended within the wait and left a
// non-empty file, so neither a stale report of the same minute nor a
// half-written file passes. A browser still running when its wait ends is
// left alone (never waited for or ended) and the next one is tried. Waits
// go through the program's clock.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/paths/paths.h"

namespace tarvo::reports {

// The poll of one browser: `polls` tests `intervalMs` apart, then one more
// after `finalMs`. The program's values give about 6 s per browser; tests
// pass shorter ones.
struct PdfWait {
    int intervalMs = 200;
    int polls = 25;
    int finalMs = 1000;
};

// The argument vector that prints `htmlPath` to `pdfPath` with `program`:
// headless, no GPU, and, run as root, without the sandbox (the browser
// refuses root otherwise; the page is the program's own and escaped). The
// switches after those keep the browser off the network and away from the
// user's own profile (`profileDir` is a fresh folder).
std::vector<std::string> browserPrintCommand(const std::string& program, const paths::Path& htmlPath,
                                             const paths::Path& pdfPath, const paths::Path& profileDir,
                                             bool asRoot);

// Converts the page to a PDF under the wait box "The PDF report is being
// prepared! Please wait..."; true when a browser left a non-empty PDF.
// Otherwise "Error: The PDF report could not be created..." (caption
// "Error...") and false, `why` then saying why: no browser is installed,
// or the last one tried could not start, ended without a PDF or did not
// finish in time.
bool CONVERTWITHANYBROWSER(const paths::Path& htmlPath, const paths::Path& pdfPath, const PdfWait& wait = {},
                           std::string* why = nullptr);

}  // namespace tarvo::reports
