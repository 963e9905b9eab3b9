#pragma once
// The spreadsheet report: the report page copied into one HTML table under
// the extension ".xls", which spreadsheet programs open (after asking about
// the file's format, which the notice prepares the user for).
#include <string>

namespace tarvo::reports {

// Copies the page into the spreadsheet file: three head lines, every line
// of the page (each "<img" given the width 60 and height 40), the closing
// line; then the notice about the spreadsheet program's compatibility
// question. False when the page cannot be read or the file not written.
bool HTMLTOEXCELWITHLOGOOPTIMIZED(const std::string& htmlPath, const std::string& xlsPath);

}  // namespace tarvo::reports
