#pragma once
// PRINTQUICK: plain lines for a character printer, collected in a buffer
// file and copied byte for byte to a printer port, with a left margin of
// blanks before each output and fixed control codes for the page eject (FF,
// CR) and the printer reset (ESC "E").
//
// The buffer is a private file (0600) named "Printer.Buf" in a fresh private
// temporary folder, so two objects (or two users) never share it. "LPTn" is
// the port /dev/lp(n-1); any other port name is a device path. A port must
// be a character device that exists: a missing port, a plain file or a
// folder takes nothing and nothing is made in its place. A port that takes
// no byte for a few seconds ends the copy. PRINTIT deletes the buffer only
// after a successful copy, so a failed one leaves it for the user; an object
// that never prints removes its buffer and folder when it goes. Output after
// PRINTIT reaches no file. Nothing is reported: every operation returns the
// object.
#include <cstdint>
#include <string>

#include "classlib/core/value.h"
#include "platform/paths/paths.h"

namespace tarvo::classlib {

class PRINTQUICK {
public:
    PRINTQUICK();
    ~PRINTQUICK();  // removes the buffer and its folder when PRINTIT never ran
    PRINTQUICK(const PRINTQUICK&) = delete;
    PRINTQUICK& operator=(const PRINTQUICK&) = delete;

    PRINTQUICK& MARGIN(int margin);  // taken as a 16-bit unsigned number
    PRINTQUICK& QQOUT(const Value& value, bool lineEnd = false);
    PRINTQUICK& QOUT(const Value& value) { return QQOUT(value, true); }
    PRINTQUICK& SKIPLINES(int count);
    PRINTQUICK& EJECTPAGE(bool carriageReturn = true);
    PRINTQUICK& RESETPRINTER();
    PRINTQUICK& PRINTIT(const std::string& port = "LPT1", bool eject = true);

    const paths::Path& bufferPath() const { return bufferPath_; }
    // The device or file that a port name stands for.
    static paths::Path portPath(const std::string& port);

private:
    void write(const std::string& bytes);

    int fd_ = -1;
    paths::Path bufferPath_;
    paths::Path folder_;
    std::uint16_t margin_ = 5;
};

// WINDLLVERSION: the version a library already loaded into the process
// reports through its exported DllGetVersion, called with the 20-byte record
// {size, major, minor, build, platform}. A library that is not loaded, or
// does not export the function (no Linux library does), leaves the numbers
// as they were: 0 until a query succeeds.
class WINDLLVERSION {
public:
    explicit WINDLLVERSION(std::string name) { DLL(std::move(name)); }
    const std::string& DLL() const { return CDLLNAME; }
    const std::string& DLL(std::string name);
    bool ISWINNT() const { return PLATFORMID == 2; }

    std::string CDLLNAME;
    std::uint32_t MAJORVERSION = 0;
    std::uint32_t MINORVERSION = 0;
    std::uint32_t BUILD = 0;
    std::uint32_t PLATFORMID = 0;
};

}  // namespace tarvo::classlib
