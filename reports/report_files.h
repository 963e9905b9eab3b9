#pragma once
// Names, folders and small file services of the HTML, PDF and spreadsheet
// reports.
//
// A report file is named after the minute it was made in
// (Report_yyyymmdd_hhmm.ext), read from the program's clock, so a command
// forms its names once and hands them on: the page, the PDF and the
// spreadsheet of one report share one stamp even when the minute turns
// while the command runs. A new report never replaces an earlier one: when
// the minute's name is taken it takes the seconds too
// (Report_yyyymmdd_hhmmss), and then a number (Report_yyyymmdd_hhmmss_2).
#include <cstdint>
#include <string>

#include "platform/paths/paths.h"

namespace tarvo::reports {

// yyyymmdd_hhmm of the program's clock (local time).
std::string MAKETIMESTAMP();
// name + "_" + MAKETIMESTAMP() + "." + the extension in lower case.
std::string MAKEREPORTFILENAME(const std::string& name, const std::string& extension);
// The hour (characters 1-2) and the minute (characters 4-5) of "hh:mm:ss";
// 0 for what is no number.
int HOUR(const std::string& time);
int MINUTE(const std::string& time);

// The report folders under the reference-database folder.
inline constexpr const char* kHtmlFolder = "Html_Out";
inline constexpr const char* kPdfFolder = "PDF_Out";
inline constexpr const char* kExcelFolder = "Excel_Out";
// The reference-database folder + the folder name.
paths::Path reportFolder(const std::string& folderName);
// The stem of a new report: "Report_" + the minute's stamp, or the seconds
// and a number as above, free in all three report folders (a name the file
// system cannot tell about counts as taken); "" when no name is free.
std::string newReportStem();
// reportFolder(folderName) / newReportStem() + "." + the extension in lower
// case; an empty path when no name is free.
paths::Path reportPath(const std::string& folderName, const std::string& extension);
// Makes the folder (one level) when it is missing; true when it is there,
// else `why` holds the system's reason.
bool ensureFolder(const paths::Path& folder, std::string* why = nullptr);

// True when a file of that path exists.
bool FILEEXISTS(const paths::Path& path);
// The size in bytes; 0 when the file cannot be opened for reading.
std::int64_t GETFILESIZE(const paths::Path& path);
// Hands the file to the desktop's opener (launcher setting `opener`), the
// path as one argument; true when the opener started. Shows nothing.
bool OPENWITHDEFAULTAPP(const std::string& fileOrAddress);
// Hands the report file to the desktop's opener on the one road of
// reports shown by another program (showReportInViewer, foundation/files.h):
// what keeps it from being shown is told, with where the file is, at once
// when it is known at once, else when the user is free. True when the
// opener started.
bool showReportFile(const paths::Path& path);

}  // namespace tarvo::reports
