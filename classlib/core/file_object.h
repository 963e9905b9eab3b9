#pragma once
// FILEOBJECT: a file named by its path that can open, read and write itself
// through POSIX calls on the handle it holds. Nothing is thrown: after each
// call that touches the file, ERROR and ERRORCODE describe that call, and
// ERRSTRING puts the code in words.
//
// Numbers of ours (documented, passed unchanged to no one):
//   open modes   FO_READ 0, FO_WRITE 1, FO_READWRITE 2 (other bits ignored);
//   attributes   FC_NORMAL 0, FC_READONLY 1 (the file is made 0444);
//   seek origins FS_SET 0, FS_RELATIVE 1, FS_END 2;
//   handles      0 none, F_ERROR -1 after a failed OPEN or CREATE;
//   error codes  errno values, except 256 for a full disk or a file-size
//                limit ("Disk Full") and 257 for a read at the end. (A
//                process that sets a file-size limit ignores SIGXFSZ, so
//                that the write fails instead of ending the process.)
#include <cstdint>
#include <string>

#include "platform/paths/paths.h"

namespace tarvo::classlib {

class FILEOBJECT {
public:
    static constexpr int FO_READ = 0, FO_WRITE = 1, FO_READWRITE = 2;
    static constexpr int FC_NORMAL = 0, FC_READONLY = 1;
    static constexpr int FS_SET = 0, FS_RELATIVE = 1, FS_END = 2;
    static constexpr long F_ERROR = -1;
    static constexpr std::uint32_t kDiskFull = 256, kReadAtEnd = 257;
    static constexpr int kDefaultLineLength = 1024;

    explicit FILEOBJECT(paths::Path path);
    ~FILEOBJECT();  // closes a handle still open
    FILEOBJECT(const FILEOBJECT&) = delete;
    FILEOBJECT& operator=(const FILEOBJECT&) = delete;

    const paths::Path& FULLPATH() const { return path_; }
    bool EXISTS() const;  // FIND of the file name or pattern

    // A folder is no file: F_ERROR, EISDIR. The open never waits (a named
    // pipe without a writer opens for reading; without a reader a write-only
    // open fails with ENXIO).
    long OPEN(int mode = FO_READ);
    // FC_READONLY makes an existing file read-only too.
    long CREATE(int attributes = FC_NORMAL);
    std::uint32_t CLOSE();
    std::uint32_t COMMIT();
    // Reads into the caller's string; count -1: the string's length. The
    // count is a ceiling: a huge one reads what the file holds.
    long READ(std::string& buffer, long count = -1);
    long READTEXT(std::string& buffer, long count);  // no text mode here: as READ
    std::string READSTR(long count);
    // One line without its CR LF, at most `maximum` characters.
    std::string GETS(int maximum = kDefaultLineLength);
    std::uint16_t PUTS(const std::string& text);  // the line and CR LF; bytes written in 16 bits
    long WRITE(const std::string& text, long count = -1);
    long WRITELINE(const std::string& text, long count = -1);
    long WRITETEXT(const std::string& text, long count = -1);
    long SEEK(long offset, int origin = FS_SET);
    long GOTOP() { return SEEK(0); }
    long GOBOTTOM() { return SEEK(0, FS_END); }
    FILEOBJECT& REWIND();
    long TELL() const;
    long POSITION() const { return TELL(); }
    bool EOF_() const;  // EOF is the C library's macro
    // Lines from the top; 0 without a usable handle. The pointer ends at the
    // end, or where the first failed read left it (the count so far).
    long LINECOUNT();

    long FILEHANDLE() const { return handle_; }
    bool ERROR() const { return error_; }
    std::uint32_t ERRORCODE() const { return code_; }
    std::string ERRSTRING() const;
    std::uint32_t UPDATEERR();

private:
    bool usable() const { return handle_ > 0; }
    void record(int err);  // the last call's errno (0: fine)

    paths::Path path_;
    long handle_ = 0;
    std::uint32_t code_ = 0;
    bool error_ = false;
    int lastErrno_ = 0;
};

}  // namespace tarvo::classlib
