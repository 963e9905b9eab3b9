/*
 * Forms the names of new reports from the program's clock, checks them against all three report
 * folders, and offers small file helpers. newReportStem tries the minute's stem, then the stem
 * with seconds, then numbered stems; stemFree tests each of them in every folder, and reportPath
 * adds the folder and the lower-case extension. The folder and file checks read error codes
 * instead of letting the file system throw. The two opener functions append the file to the
 * launcher's opener argument vector.
 */
#include "reports/report_files.h"

#include <cctype>
#include <ctime>
#include <filesystem>
#include <fstream>

#include "foundation/files.h"
#include "platform/clock/clock.h"
#include "platform/launcher/launcher.h"
#include "platform/paths/paths.h"

namespace tarvo::reports {

namespace fs = std::filesystem;

namespace {

std::string stampOf(std::chrono::system_clock::time_point when, const char* format) {
    const std::time_t t = std::chrono::system_clock::to_time_t(when);
    std::tm tm{};
    // The time is converted as local time into a caller-owned tm, so no shared static result is
    // involved.
    localtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, format, &tm);
    return buf;
}

// A name is free only when the file system says nothing has it; a name it
// cannot tell about counts as taken.
bool nameTaken(const paths::Path& path) {
    std::error_code ec;
    // symlink_status is used so that a dangling link still counts as a taken name. A status the
    // system cannot read comes back as a type other than not_found and so also counts as taken.
    return fs::symlink_status(path.fs(), ec).type() != fs::file_type::not_found;
}

// The page, the PDF and the spreadsheet of one report share a stem, so a
// stem is free only when none of the three report folders holds it.
bool stemFree(const std::string& stem) {
    const std::pair<const char*, const char*> kinds[] = {
        {kHtmlFolder, "html"}, {kPdfFolder, "pdf"}, {kExcelFolder, "xls"}};
    for (const auto& [folder, extension] : kinds)
        if (nameTaken(reportFolder(folder) / (stem + "." + extension))) return false;
    return true;
}

}  // namespace

std::string MAKETIMESTAMP() { return stampOf(clock::current().wallNow(), "%Y%m%d_%H%M"); }

std::string newReportStem() {
    const auto now = clock::current().wallNow();
    const std::string minute = "Report_" + stampOf(now, "%Y%m%d_%H%M");
    if (stemFree(minute)) return minute;
    const std::string second = "Report_" + stampOf(now, "%Y%m%d_%H%M%S");
    if (stemFree(second)) return second;
    // The numbered stems run from _2 to _9999, each checked in all three folders. These tries are
    // reached only when both the minute and the seconds stems are taken.
    for (int n = 2; n < 10000; ++n)
        if (const std::string stem = second + "_" + std::to_string(n); stemFree(stem)) return stem;
    // An empty stem means no name is free; reportPath turns it into an empty path.
    return {};
}

std::string MAKEREPORTFILENAME(const std::string& name, const std::string& extension) {
    std::string ext = extension;
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // The clock is read again here and no folder is checked, so two calls in one minute give the
    // same name.
    return name + "_" + MAKETIMESTAMP() + "." + ext;
}

namespace {
int twoDigits(const std::string& text, std::size_t at) {
    int v = 0;
    // At most two characters are read, stopping at the first non-digit. For "12:34:56", HOUR gives
    // 12 and MINUTE gives 34; for "7:05", HOUR gives 7 and MINUTE reads only "5", giving 5.
    for (std::size_t i = at; i < at + 2 && i < text.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) break;
        v = v * 10 + (text[i] - '0');
    }
    return v;
}
}  // namespace

int HOUR(const std::string& time) { return twoDigits(time, 0); }
int MINUTE(const std::string& time) { return twoDigits(time, 3); }

paths::Path reportFolder(const std::string& folderName) {
    return paths::folders().GCSYSDATADIR / folderName;
}

paths::Path reportPath(const std::string& folderName, const std::string& extension) {
    const std::string stem = newReportStem();
    if (stem.empty()) return {};
    std::string ext = extension;
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return reportFolder(folderName) / (stem + "." + ext);
}

bool ensureFolder(const paths::Path& folder, std::string* why) {
    std::error_code ec;
    // An existing directory returns true without any attempt to create it.
    if (fs::is_directory(folder.fs(), ec)) return true;
    fs::create_directory(folder.fs(), ec);
    std::error_code check;
    if (fs::is_directory(folder.fs(), check)) return true;
    // The creation error is preferred. If creation reported none and the path is still not a
    // directory, the not-a-directory message is given instead.
    if (why) *why = ec ? ec.message() : std::make_error_code(std::errc::not_a_directory).message();
    return false;
}

bool FILEEXISTS(const paths::Path& path) {
    std::error_code ec;
    return fs::is_regular_file(path.fs(), ec);
}

std::int64_t GETFILESIZE(const paths::Path& path) {
    // The file is opened at its end so tellg gives the size. A file that cannot be opened, or a
    // failed tellg, gives 0, the same as an empty file.
    std::ifstream f(path.fs(), std::ios::binary | std::ios::ate);
    if (!f) return 0;
    const auto size = f.tellg();
    return size < 0 ? 0 : static_cast<std::int64_t>(size);
}

bool OPENWITHDEFAULTAPP(const std::string& fileOrAddress) {
    std::vector<std::string> argv = launcher::settings().opener;
    // With no opener configured nothing is started and the result is false.
    if (argv.empty()) return false;
    argv.push_back(fileOrAddress);
    return launcher::current().start(argv).ok;
}

bool showReportFile(const paths::Path& path) {
    std::vector<std::string> argv = launcher::settings().opener;
    // An empty opener vector is still passed on with the path instead of ending here.
    if (!argv.empty()) argv.push_back(path.native());
    return showReportInViewer(argv, path);
}

}  // namespace tarvo::reports
