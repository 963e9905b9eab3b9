/*
 * Implements LOGFILE and its helpers. The constructor resolves the log name, and prepare() probes
 * the file once to set log2File_. DEBUGMSG and DUMPERROR build lines, and appendLines opens the
 * file through openLogWithRetries, appends the lines with CR LF ends and closes it again on each
 * call. DUMPERROR formats the ErrorRecord fields with valueText, hex8, valueTypeName and
 * genCodeText. webServerLogFolder reads the registry value and expands a %SYSTEMROOT% prefix.
 */
#include "classlib/core/log_file.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <iostream>
#include <unistd.h>

#include "foundation/files.h"
#include "platform/clock/clock.h"
#include "platform/registry/registry_store.h"
#include "platform/text/upper.h"

namespace tarvo::classlib {

namespace {

constexpr const char* kRuntimeVersion = "Tarvo class library 2.7";
constexpr const char* kStars = "***********************ERROR********************************";
constexpr const char* kDashes = "--------------------";

// These errno values are the transient ones: a busy file or a network failure. Only these are
// retried by openLogWithRetries, and only these keep log2File_ true in prepare.
bool isSharingOrNetworkError(int err) {
    switch (err) {
    case EBUSY:
    case ETXTBSY:
    case EAGAIN:
    case ENETDOWN:
    case ENETUNREACH:
    case EHOSTUNREACH:
    case ETIMEDOUT:
    case ECONNRESET:
        return true;
    default:
        return false;
    }
}

// Whole numbers print with no decimals, and decimals use %g (2.5 gives "2.5", 1e20 gives "1e+20").
// Lists, blocks and objects print as fixed placeholders, never their contents.
std::string valueText(const Value& v) {
    char buf[64];
    switch (v.kind()) {
    case Value::Kind::Whole: std::snprintf(buf, sizeof buf, "%.0f", v.number()); return buf;
    case Value::Kind::Decimal: std::snprintf(buf, sizeof buf, "%g", v.number()); return buf;
    case Value::Kind::Text: return v.text();
    case Value::Kind::Logical: return v.logical() ? ".T." : ".F.";
    case Value::Kind::Name: return v.sym().name;
    case Value::Kind::DateValue: return dateToText(v.date());
    case Value::Kind::Nil: return "NIL";
    case Value::Kind::List: return "{...}";
    case Value::Kind::Block: return "{||...}";
    case Value::Kind::Server: return "Object";
    }
    return {};
}

std::string hex8(const Value& v) {
    char buf[16];
    // The value goes through long long and then unsigned, so -1 prints as FFFFFFFF and 255 prints
    // as 000000FF.
    std::snprintf(buf, sizeof buf, "%08X", static_cast<unsigned>(static_cast<long long>(v.number())));
    return buf;
}

// Uses local time: the date in the current date format, then HH:MM:SS.
std::string nowText() {
    const auto now = std::chrono::system_clock::to_time_t(clock::current().wallNow());
    std::tm tm{};
    localtime_r(&now, &tm);
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", tm.tm_hour, tm.tm_min, tm.tm_sec);
    return dateToText(Date::fromYmd(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday)) + " " + buf;
}

}  // namespace

// Type 4 has no name and falls through to "TYPE 4".
std::string valueTypeName(int type) {
    switch (type) {
    case 0: return "VOID";
    case 1: return "LONGINT";
    case 2: return "DATE";
    case 3: return "FLOAT";
    case 5: return "ARRAY";
    case 6: return "OBJECT";
    case 7: return "STRING";
    case 8: return "LOGIC";
    case 9: return "CODEBLOCK";
    case 10: return "SYMBOL";
    default: return "TYPE " + std::to_string(type);
    }
}

std::string genCodeText(int code) {
    static const char* const kTexts[] = {"No error",           "Argument error",      "Bound error",
                                         "String overflow",    "Numeric overflow",    "Zero divide",
                                         "Numeric error",      "Syntax error",        "Operation too complex",
                                         "Memory low",         "Undefined function",  "No exported method",
                                         "Variable does not exist", "Alias does not exist", "No exported variable",
                                         "Illegal characters in alias", "Alias already in use", "Create error",
                                         "Open error",         "Close error",         "Read error",
                                         "Write error",        "Print error"};
    // The table holds 23 texts, so codes 0..22 are named. A code of 23, or any negative code,
    // gives "Error code n".
    if (code >= 0 && code < int(std::size(kTexts))) return kTexts[code];
    return "Error code " + std::to_string(code);
}

paths::Path executablePath() {
    char buf[4096];
    // readlink does not add a terminator, so the byte count n bounds the string. On failure the
    // result is an empty path.
    const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    return n > 0 ? paths::Path(std::string(buf, size_t(n))) : paths::Path();
}

paths::Path executableFolder() { return executablePath().parent(); }

int openLogWithRetries(const paths::Path& path) {
    int err = 0;
    // There are at most 10 opens, with a 1 ms sleep before each retry. Any non-transient error
    // stops the loop at once.
    for (int attempt = 0; attempt < 10; ++attempt) {
        if (attempt > 0) clock::current().sleepMs(1);
        const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
        if (fd >= 0) return fd;
        err = errno;
        if (!isSharingOrNetworkError(err)) break;
    }
    // errno is set again from the last failed open, so the caller sees that error and not anything
    // the sleeps left behind.
    errno = err;
    return -1;
}

paths::Path LOGFILE::webServerLogFolder() {
    registry::Value v;
    if (registry::getValue(registry::Root::LocalMachine, kWebServerKey, kWebServerValue, v) == registry::kSuccess) {
        // The data is cut to 259 characters and then at the first NUL, so a stored terminator does
        // not end up in the path.
        std::string value = v.data.substr(0, 259);
        if (const size_t zero = value.find('\0'); zero != std::string::npos) value.resize(zero);
        if (!value.empty()) {
            const std::string marker = "%SYSTEMROOT%";
            const size_t at = text::upperAnsi(value).find(marker);
            // The store holds the folder as the system names it.
            if (at == std::string::npos) return paths::Path(value);
            const char* root = std::getenv("SystemRoot");
            // Only the text after the marker is kept. For example,
            // "%SystemRoot%\System32\LogFiles" with SystemRoot "C:\Windows" gives
            // "C:\Windows\System32\LogFiles".
            std::string base = root ? std::string(root).substr(0, 259) : std::string("c:\\winnt");
            return paths::Path(base + value.substr(at + marker.size()));
        }
    }
    // This fallback applies when the value is missing, unreadable or empty.
    return GETWINDOWSDIR() / "LogFiles";
}

LOGFILE::LOGFILE(std::optional<paths::Path> name, bool webServer, std::optional<bool> append,
                 paths::Path executable) {
    // A bare name lies beside the executable; a name with a folder stands
    // as it is.
    serverPath_ = executable.parent();
    paths::Path base = executable;
    // With no name, the executable itself is the base, so /opt/app/server logs to
    // /opt/app/server.log.
    if (name && !name->empty()) base = name->parent().empty() ? serverPath_ / name->native() : *name;
    if (webServer)
        fname_ = webServerLogFolder() / (base.stem() + ".log");
    else
        fname_ = base.withExtension(".log");
    // Appending is the default when the caller gives no choice.
    append_ = append.value_or(true);
    prepare();
}

void LOGFILE::prepare() {
    int fd = -1;
    // For an existing file, append mode only checks that it opens. Otherwise the old contents are
    // copied to the backup and the file is truncated.
    if (::access(fname_.c_str(), F_OK) == 0) {
        if (append_) {
            fd = openLogWithRetries(fname_);
        } else {
            if (backup_.empty()) backup_ = fname_.withExtension(".bak");
            // A failed backup does not stop the new log.
            if (std::ifstream in{fname_.fs(), std::ios::binary}) {
                std::ostringstream bytes;
                bytes << in.rdbuf();
                tarvo::writeFileAtomically(backup_, bytes.str());
            }
            fd = ::open(fname_.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        }
    } else {
        fd = ::open(fname_.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    }
    // The descriptor is only a probe and is closed at once. Writes reopen the file each time.
    if (fd >= 0) {
        log2File_ = true;
        ::close(fd);
    } else {
        // A transient error keeps file logging on because later writes retry. Any other error
        // sends DEBUGMSG to standard error.
        log2File_ = isSharingOrNetworkError(errno);
    }
}

const paths::Path& LOGFILE::FNAME(const Value& v) {
    // A non-text value leaves the name unchanged. A new name does not rerun prepare, so log2File_
    // keeps the earlier probe's result.
    if (v.isText()) fname_ = paths::Path(v.text());
    return fname_;
}
const paths::Path& LOGFILE::BACKUPNAME(const Value& v) {
    if (v.isText()) backup_ = paths::Path(v.text());
    return backup_;
}
bool LOGFILE::LOG2FILE(const Value& v) {
    if (v.isLogical()) log2File_ = v.logical();
    return log2File_;
}
bool LOGFILE::APPEND(const Value& v) {
    if (v.isLogical()) append_ = v.logical();
    return append_;
}

paths::Path LOGFILE::LOGPATH() const {
    const paths::Path folder = fname_.parent();
    // A name without a folder is returned as it stands.
    return folder.empty() ? fname_ : folder;
}

bool LOGFILE::appendLines(const std::vector<std::string>& lines) {
    // The open has no O_CREAT, so a log removed after construction is not recreated, and the write
    // returns false.
    const int fd = openLogWithRetries(fname_);
    if (fd < 0) return false;
    std::string bytes;
    for (const std::string& l : lines) bytes += l + "\r\n";
    ::lseek(fd, 0, SEEK_END);
    // This is a single write, and any byte written counts as success.
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    ::close(fd);
    return n > 0;
}

bool LOGFILE::DEBUGMSG(const std::string& text) {
    // Returns the write's result. On the standard-error path, only empty text gives false.
    if (log2File_) return appendLines({text});
    std::cerr << text << '\n';
    return !text.empty();
}

LOGFILE& LOGFILE::DUMPERROR(const ErrorRecord& e) {
    std::vector<std::string> l = {kStars, kRuntimeVersion, nowText(), " ", "Error Object created:", kDashes};
    l.push_back("SubSystem       :" + valueText(e.SUBSYSTEM));
    l.push_back("SubCode         :" + valueText(e.SUBCODE));
    l.push_back("GenCode         :" + genCodeText(e.GENCODE));
    // Each CR LF piece gets its own quoted line, and only the first is labelled. For example,
    // "a\r\nb" gives 'a' then 'b', and a trailing CR LF adds an empty '' line.
    if (e.STACK && !e.STACK->empty()) {
        const std::string& s = *e.STACK;
        size_t start = 0;
        for (bool first = true;; first = false) {
            const size_t end = s.find("\r\n", start);
            const std::string piece = s.substr(start, end == std::string::npos ? std::string::npos : end - start);
            l.push_back(std::string(first ? "Stack           :" : "                :") + "'" + piece + "'");
            if (end == std::string::npos) break;
            start = end + 2;
        }
    }
    // Subcode 5333 switches five fields to the hex exception layout. ARGTYPE is wrapped in a Value
    // so that hex8 can take it.
    if (e.SUBCODE.isNumber() && e.SUBCODE.number() == 5333) {
        l.push_back("ExceptionCode   :" + hex8(e.OSCODE));
        l.push_back("ExceptionFlags  :" + hex8(Value(e.ARGTYPE)));
        l.push_back("ExceptionAddress:" + hex8(e.FUNCPTR));
        l.push_back("ParamNumber     :" + valueText(e.ARGNUM));
        l.push_back("ExceptionInfo   :" + hex8(e.FUNCSYM));
    } else {
        l.push_back("OsCode          :" + valueText(e.OSCODE));
        l.push_back("ArgType         :" + valueTypeName(e.ARGTYPE));
        l.push_back("FuncPtr         :" + valueText(e.FUNCPTR));
        l.push_back("ArgNum          :" + valueText(e.ARGNUM));
        l.push_back("FuncSym         :" + valueText(e.FUNCSYM));
    }
    l.push_back("Severity        :" + valueText(e.SEVERITY));
    l.push_back("CanDefault      :" + valueText(e.CANDEFAULT));
    l.push_back("CanRetry        :" + valueText(e.CANRETRY));
    l.push_back("CanSubstitute   :" + valueText(e.CANSUBSTITUTE));
    l.push_back("Operation       :" + valueText(e.OPERATION));
    l.push_back("Description     :" + valueText(e.DESCRIPTION));
    l.push_back("FileName        :" + valueText(e.FILENAME));
    l.push_back("Tries           :" + valueText(e.TRIES));
    l.push_back("FileHandle      :" + valueText(e.FILEHANDLE));
    l.push_back("SubCodeText     :" + valueText(e.SUBCODETEXT));
    l.push_back("Arg             :" + valueText(e.ARG));
    l.push_back("ArgTypeReq      :" + valueTypeName(e.ARGTYPEREQ));
    l.push_back("MaxSize         :" + valueText(e.MAXSIZE));
    l.push_back("SubstituteType  :" + valueTypeName(e.SUBSTITUTETYPE));
    l.push_back("CallFuncSym     :" + valueText(e.CALLFUNCSYM));
    l.push_back(kDashes);
    appendLines(l);  // a report that cannot be written is dropped
    return *this;
}

}  // namespace tarvo::classlib
