#pragma once
// LOGFILE: a text log of single messages and error reports, CR LF line ends.
//
// The name comes from a given name, or from the running executable with the
// extension "log", or (web-server flag) from the web server's log folder in
// the registry store. Either separator, '\' or '/', counts in names; only
// the last component's dot is an extension (Linux folders may hold dots).
// The file is opened for each write and closed at once; an open that meets
// a sharing or network error is tried again up to 10 times, 1 ms apart on
// the program's clock. Without a usable file, DEBUGMSG writes to standard
// error (the debugger output). The registry is only read, never changed.
#include <optional>
#include <string>
#include <vector>

#include "classlib/core/value.h"
#include "platform/paths/paths.h"

namespace tarvo::classlib {

// A run-time error record with the properties an error report shows.
struct ErrorRecord {
    Value SUBSYSTEM = Value("");
    Value SUBCODE = Value(0);
    int GENCODE = 0;
    std::optional<std::string> STACK;  // lines separated by CR LF
    Value OSCODE = Value(0);
    int ARGTYPE = 0;  // a value-type number
    Value FUNCPTR = Value(0);
    Value ARGNUM = Value(0);
    Value FUNCSYM = Value(0);
    Value SEVERITY = Value(0);
    Value CANDEFAULT = Value(false);
    Value CANRETRY = Value(false);
    Value CANSUBSTITUTE = Value(false);
    Value OPERATION = Value("");
    Value DESCRIPTION = Value("");
    Value FILENAME = Value("");
    Value TRIES = Value(0);
    Value FILEHANDLE = Value(0);
    Value SUBCODETEXT = Value("");
    Value ARG = Value("");
    int ARGTYPEREQ = 0;
    Value MAXSIZE = Value(0);
    int SUBSTITUTETYPE = 0;
    Value CALLFUNCSYM = Value("");
};

// Our names for value-type numbers and texts for generic error codes, as
// error reports show them.
std::string valueTypeName(int type);
std::string genCodeText(int code);
// The folder of the running executable with a trailing '/'.
paths::Path executableFolder();
// The running executable's full path.
paths::Path executablePath();
// Opens for reading and writing, retrying sharing and network errors
// (see above); the descriptor, or -1 with errno set.
int openLogWithRetries(const paths::Path& path);

class LOGFILE {
public:
    static constexpr const char* kWebServerKey = "SYSTEM\\CurrentControlSet\\Services\\W3SVC\\Parameters";
    static constexpr const char* kWebServerValue = "LogFileDirectory";

    // `executable` stands for the running program (tests give another).
    explicit LOGFILE(std::optional<paths::Path> name = std::nullopt, bool webServer = false,
                     std::optional<bool> append = std::nullopt, paths::Path executable = executablePath());

    // A text value sets the name as the file system names it.
    const paths::Path& FNAME() const { return fname_; }
    const paths::Path& FNAME(const Value& v);
    const paths::Path& BACKUPNAME() const { return backup_; }
    const paths::Path& BACKUPNAME(const Value& v);
    // The executable's folder with its trailing separator.
    const paths::Path& SERVERPATH() const { return serverPath_; }
    bool LOG2FILE() const { return log2File_; }
    bool LOG2FILE(const Value& v);
    bool APPEND() const { return append_; }
    bool APPEND(const Value& v);
    // The folder of FNAME without its trailing separator.
    paths::Path LOGPATH() const;

    bool DEBUGMSG(const std::string& text);
    LOGFILE& DUMPERROR(const ErrorRecord& error);

    // The web server's log folder (see the header note).
    static paths::Path webServerLogFolder();

private:
    void prepare();
    bool appendLines(const std::vector<std::string>& lines);

    paths::Path fname_, backup_, serverPath_;
    bool log2File_ = false;
    bool append_ = true;
};

}  // namespace tarvo::classlib
