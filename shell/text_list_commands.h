#pragma once
// The main window's two text lists: the ingredient price list of the
// reference matrix (HMFIATLIST) and the active-matrix list of the open
// problem (AMATREPORT). Each closes the data windows and editors first,
// writes its list as the last report into the reference folder's
// "Temp_Data" (made when missing) and shows it in the report editor.
#include <string>

#include "platform/paths/paths.h"

namespace tarvo {

class SSHELLWINDOW;

// Full path of a list file in the work folder; the folder is made.
paths::Path textListPath(const char* fileName);

// The builders: true when the list was written and shown.
bool DOHMFIATLIST(SSHELLWINDOW& shell);
bool DOAMATREPORT(SSHELLWINDOW& shell);

namespace shell {
void installTextListCommands();
}

}  // namespace tarvo
