#pragma once
// File, folder and path helpers: path texts, tables and plain files as
// files, file attributes, folders, the command line and the program that
// opens a file type.
//
// Path texts of the model (a stored name, a typed path) are texts; '\' and
// '/' are both taken as folder separators there. Whatever touches the disk
// takes and gives paths::Path; files and folders on disk are found
// case-insensitively (paths::resolve).
// Where Windows had drives and the Windows folder, see the notes below.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/paths/paths.h"
#include "platform/ui/ui_service.h"

namespace tarvo {

// --- Program-wide values ---------------------------------------------------

struct LastReport {
    paths::Path GCLASTREPORT;      // path of the last report file written
    std::string GCLASTREPORTTEXT;  // its text
};
LastReport& lastReport();
void resetLastReport();

// The full path of the open problem file (the file of GOPROBSERVER). Whoever
// opens the problem file installs the source; without one the path is empty.
void setProblemFileSource(std::function<paths::Path()> source);

// --- Path texts ------------------------------------------------------------

// The text after the last separator; the whole path without one.
std::string GETFILENAME(const std::string& path);
// Name and extension of a path.
std::string GETFILENAME2(const std::string& path);
// As GETFILENAME for a text.
std::string GETFILENAMEEX(const std::string& value);
// The last four characters of the trimmed path when they begin with ".".
std::string SFILEEXT(const std::string& path);
// The path before the last occurrence of its extension; unchanged without one.
std::string SFILEBASE(const std::string& path);
// Folder part, then the base name cleaned (CHRCONT) and upper-cased the
// Turkish way, then the extension.
std::string SCHARFROMBASE(const std::string& path);
// Same upper-cased last four characters and the first base begins with the second.
bool ISSAMEFILE(const std::string& a, const std::string& b);
// Folder (without the last separator), name (UTF-8, without folder and
// extension) and path without extension of the open problem file.
paths::Path PROBFILEDIR();
std::string PROBFILENAME();
paths::Path PROBFILEBASE();

// --- Files and tables ------------------------------------------------------

// Windows attribute bits of a file, read from its Linux state:
// R (0x1) no owner write permission, H (0x2) a name beginning with ".",
// D (0x10) a folder, r/O (0x400) a symbolic link, N (0x80) none of these.
// The other bits have no Linux meaning and are never set. A missing path
// reads as all 32 bits set.
class FILEATTRIBUTES {
public:
    explicit FILEATTRIBUTES(const paths::Path& path);
    virtual ~FILEATTRIBUTES() = default;

    // Applies the letters: "R" takes every write permission away, its
    // absence gives the owner write permission back; the other letters
    // cannot be set on Linux and are ignored. False for a missing file.
    virtual bool FASET(const std::string& letters);
    virtual std::string DW2STRING(std::uint32_t bits) const;
    virtual std::uint32_t STRING2DW(const std::string& letters) const;
    // FASET("N"): the file becomes writable.
    bool CLEARRO();

    std::uint32_t DWATTRIBUTES = 0;
    std::string CATTRIBUTES;

private:
    void read();
    paths::Path CFILENAME;
};

// Makes the file writable; false when it does not exist.
bool FACLEARRO(const paths::Path& path);
// Deletes a table (".DBF" when no extension is given) with its index (.CDX)
// and memo (.FPT) files; true also when the table did not exist.
bool SFDELETE(const paths::Path& tablePath);
// Deletes one plain file; true also when it did not exist.
bool SFDELETEX(const paths::Path& path);
// Copies a table with its index and memo files; false when the source does
// not exist. Every file arrives through a temporary name renamed over the
// target; index or memo files of an older target that the source lacks are
// removed after the table has arrived. On a failed copy `why` (when given)
// holds the system's reason (and the file it concerns, when that is not the
// table itself).
bool SFCOPY(const paths::Path& source, const paths::Path& target, std::string* why = nullptr);
// Copies a dBASE table into a new table of the same structure and records.
void CHANGETOCDX(const paths::Path& source, const paths::Path& target);
// Deletes the plain files of one folder that match a wildcard pattern
// ("*.*" for every file; case-insensitive). The folder must lie inside the
// program's folders (GCPROGDIR, GCSYSDATADIR, GCDATADIR, the data root);
// an empty path, a root, a folder elsewhere or a pattern with a separator
// is refused (false) and nothing is deleted. Stops with false at the first
// file that cannot be deleted.
bool DELETEFILES(const paths::Path& folder, const std::string& pattern = "*.*");
// The same for a list of plain file names inside the folder; any name with
// a separator, "." or ".." refuses the whole list.
bool DELETEFILES(const paths::Path& folder, const std::vector<std::string>& names);
// Writes the report file (through a temporary name); on success it becomes
// the last report. On failure the error box "Report file creation failed!"
// with the file and the system's reason, and false.
bool RFILEANDTEXT(ui::Owner owner, const paths::Path& path, const std::string& text);
// Writes the text as the whole file (through a temporary name); no message.
// On failure `why` (when given) holds the system's reason.
bool WRITETEXT(const paths::Path& path, const std::string& text, std::string* why = nullptr);

// --- Folders ---------------------------------------------------------------

// True when the folder exists and may be entered.
bool ISDIR(const paths::Path& path);
// Linux has one file tree: a drive letter ("C", "C:", "C:\") is always
// ready; any other text (typed, '\' or '/') is ready when it names a
// folder (ISDIR).
bool ISDRIVEREADY(const std::string& drive);
// Makes GCPROGDIR the current folder unless the current folder lies in it.
void KRVDEFAULTS();
// The program's per-user configuration folder (where "TARVO.INI" lives),
// made when missing. It stands for the Windows folder.
paths::Path GETWINDOWSDIR();
// 0 desktop, 5 documents, 28 local application data, 35 application data of
// all users, 46 documents of all users (none on Linux: empty); others empty.
paths::Path GetFolderPath(int csidl);
paths::Path MYDOCUMENTQO();
paths::Path MYCOMMDOCQO();
paths::Path CAPPDATAFOLDER();
paths::Path GETPROGFOLDERPATH();

// --- Command line and registered programs -----------------------------------

// The text after ".EXE" and one more character; "" when there is none.
std::string GETCOMANDLINE(const std::string& line);
// The file name after the program: the text after the first blank following
// ".EXE", without double quotes.
std::string GETCOMANDLINEFILE(const std::string& line);
// The program that opens files of the extension (".pdf"): the command
// registered in the registry store (HKCR), else the desktop's default
// application for the file type; "" when there is none.
std::string COMMPATHANDEXE(const std::string& extension);
// The program path of a registered command: the text between its first two
// double quotes, or the whole command without quotes.
std::string QOGETCMDEXE(const std::string& command);

// --- Starting the calculator and the viewers ---------------------------------

// Starts the calculator (the first installed one of the launcher settings
// stands for the Windows calculator). When none can be started it says so,
// naming the calculators it looked for, and answers false.
bool startCalculator(ui::Owner owner = nullptr);
// The one road of every report handed to another program to show: starts
// `argv` (the viewer with the report file as its last argument, or alone
// for an empty document) and watches it to its end. When no viewer is set
// or it cannot be started it says so at once, naming the program and where
// the report is, and answers false. A viewer that ends finding no program
// for the file or failing is told the same way: at once when that is known
// before the command returns, else as a late notice (platform/ui/late_notice.h),
// which never comes up in the middle of another action.
bool showReportInViewer(const std::vector<std::string>& argv, const paths::Path& report);
// Runs a viewer's Windows command line (NOTEPAD.EXE or WRITE.EXE, with the
// report file or without) on the road above.
bool startReportViewer(const std::string& commandLine, const paths::Path& report);

// --- Shared by the file helpers --------------------------------------------

// Writes bytes to a temporary file beside `path`, flushes it to disk and
// renames it over `path`. False (and `path` untouched) on failure, `why`
// then holding the system's reason.
bool writeFileAtomically(const paths::Path& path, const std::string& bytes, std::string* why = nullptr);

// Every save writes beside the file it replaces. When this user may not
// create files in the folder of `path`, the message that says so ("The
// folder ... is not writable: the changes could not be saved."); nothing
// otherwise. Asked before a save starts, so the user learns the real cause
// instead of a failed step.
std::optional<std::string> folderNotWritableText(const paths::Path& path);

// Whether the process of number `pid` still runs (this one included). The
// copies a save leaves beside its file carry their writer's number; those of
// a process that is gone are leftovers of a crash.
bool processRuns(long pid);

}  // namespace tarvo
