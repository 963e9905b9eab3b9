#pragma once
// Printing the report page to PDF with a browser run without a window.
//
// The browsers of the launcher settings are tried in order (Edge before
// Chrome, Chromium standing for Chrome); one that is not installed is
// skipped at once. The PDF target is removed before each start, and a PDF
// counts only when the browser has ended and left a non-empty file, so
// neither a stale report of the same minute nor a half-written file passes.
// A browser is waited for to its end, however long a busy machine makes it
// take, under a progress box whose Stop ends it: a fixed time would call a
// slow browser a failure while it still writes the report. Every browser
// started is collected when it ends (none is left a zombie) and its
// temporary profile folder removed. Waits go through the program's clock.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/paths/paths.h"

namespace tarvo::reports {

// How often a running browser is looked at; tests pass shorter ones.
struct PdfWait {
    int intervalMs = 200;
};

// The argument vector that prints `htmlPath` to `pdfPath` with `program`:
// headless, no GPU, and, run as root, without the sandbox (the browser
// refuses root otherwise; the page is the program's own and escaped). The
// switches after those keep the browser off the network and away from the
// user's own profile (`profileDir` is a fresh folder).
std::vector<std::string> browserPrintCommand(const std::string& program, const paths::Path& htmlPath,
                                             const paths::Path& pdfPath, const paths::Path& profileDir,
                                             bool asRoot);

// Converts the page to a PDF under the progress box "The PDF report is
// being prepared! Please wait..."; true when a browser left a non-empty
// PDF. Otherwise "Error: The PDF report could not be created..." (caption
// "Error...") and false, `why` then saying why: no browser is installed, or
// the last one tried could not start or ended without a PDF, or the user
// stopped it (then no further browser is tried).
bool CONVERTWITHANYBROWSER(const paths::Path& htmlPath, const paths::Path& pdfPath, const PdfWait& wait = {},
                           std::string* why = nullptr);

}  // namespace tarvo::reports
