#pragma once
// SERIAL drives one serial port: line settings, time-outs, reads and writes
// of byte strings, and a watcher thread that tells a QObject when characters
// arrive.
//
// Failures are values: each operation answers false, an empty string or a
// byte count, and leaves its text and errno in ERRORDESC / ERRORCODE. The
// text and number always tell the last failure; a success never clears them.
//
// The port is opened non-blocking and without becoming the controlling
// terminal, switched to raw mode so that every byte (NUL, CR, LF included)
// passes unchanged, and held exclusively through flock (root does not bypass
// it, unlike TIOCEXCL). "COMn" stands for /dev/ttyS(n-1); any other name is a
// device path.
//
// Line settings and time-outs are records of the object: assigning a
// property changes only the record; SETPROTOCOL / SETTIMEOUT hand them to the
// port, GETPROTOCOL / GETTIMEOUT fetch the port's. The time-outs keep their
// Windows meaning (interval, total multiplier per byte, total constant, in
// ms) and are applied by READ and WRITE around poll().
//
// The watcher is the program's only second thread. It shares nothing with
// the owning thread but two atomic flags (stop, ended) and an eventfd that
// wakes it; it waits on edge-triggered epoll, so one arrival gives one notice
// however long the bytes stay unread. It never touches a widget: notices and
// its failure box are posted to a relay object on the owning thread, which
// forwards a CommNotifyEvent (WM_COMMNOTIFY, wParam 1, lParam 0) to the
// notice target while that target is alive. Destruction stops the watcher and
// closes the port.
#include <QEvent>
#include <QObject>
#include <QPointer>
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "platform/paths/paths.h"

namespace tarvo::classlib {

inline constexpr int WM_COMMNOTIFY = 0x0044;
inline constexpr std::uint32_t EV_RXCHAR = 0x0001;  // a character was received

// The watcher's notice, as the notice target receives it.
class CommNotifyEvent : public QEvent {
public:
    CommNotifyEvent() : QEvent(eventType()) {}
    static QEvent::Type eventType();
    int wParam() const { return 1; }
    int lParam() const { return 0; }
};

// The time-out record, in milliseconds (0xFFFFFFFF is MAXDWORD).
struct CommTimeouts {
    std::uint32_t readInterval = 0;
    std::uint32_t readTotalMultiplier = 0;
    std::uint32_t readTotalConstant = 0;
    std::uint32_t writeTotalMultiplier = 0;
    std::uint32_t writeTotalConstant = 0;
};

// The line-settings record: baud rate, data bits, parity (0 none, 1 odd,
// 2 even, 3 mark, 4 space), stop bits (0 one, 1 one and a half, 2 two).
struct LineSettings {
    std::uint32_t baud = 0;
    int byteSize = 8;
    int parity = 0;
    int stopBits = 0;
};

// The termios control flags of a line setting (size, parity, stop bits) and
// back; 1.5 stop bits and values outside the lists have no flags (nullopt).
std::optional<std::uint32_t> lineControlFlags(const LineSettings& line);
LineSettings lineFromControlFlags(std::uint32_t flags);

class SERIAL {
public:
    // `noticeTarget` receives the watcher's CommNotifyEvents; none: no notice.
    explicit SERIAL(QObject* noticeTarget = nullptr);
    ~SERIAL();
    SERIAL(const SERIAL&) = delete;
    SERIAL& operator=(const SERIAL&) = delete;

    // Opens the port (closing a held one first), makes it raw, then flushes,
    // sets the default time-outs and 9600 8N1. True once the port is held and
    // raw, even when a later step failed (ERRORDESC tells which).
    bool OPEN(std::string_view portName);
    // False with no port held. Stops the watcher, flushes and closes.
    bool CLOSE();
    // Discards both queues; "PurgeComm failed." also when no port is held.
    bool FLUSH();
    bool GETPROTOCOL();
    bool SETPROTOCOL();  // 1.5 stop bits do not exist here: fails
    bool GETTIMEOUT();
    bool SETTIMEOUT();
    // Reads up to `count` bytes (default 1) within the time-outs; a short
    // read shows the "ReadTest" box through the ui service, then returns. A
    // hung-up line ends the read at once as a failed read (EIO).
    std::string READ(std::optional<long> count = std::nullopt);
    // Bytes written within the write time-outs, and never more than a second
    // of waiting for a line that does not drain (both totals 0 included).
    long WRITE(std::string_view data);
    // Starts the watcher for the event mask; false when one is enabled.
    bool ENABLEEVENTS(std::uint32_t mask);
    // Wakes the watcher and joins it; true when none was enabled.
    bool DISABLEEVENTS();

    // Properties: each assignment returns the value held afterwards.
    std::uint32_t BAUD() const { return line_.baud; }
    std::uint32_t setBAUD(std::uint32_t v);
    int BYTESIZE() const { return line_.byteSize; }
    int setBYTESIZE(int v);
    int PARITY() const { return line_.parity; }
    int setPARITY(int v);
    int STOPBITS() const { return line_.stopBits; }
    int setSTOPBITS(int v);
    std::uint32_t READINTERVALTIMEOUT() const { return timeouts_.readInterval; }
    std::uint32_t setREADINTERVALTIMEOUT(std::uint32_t v) { return timeouts_.readInterval = v; }
    std::uint32_t READTIMEOUTMULTIPLIER() const { return timeouts_.readTotalMultiplier; }
    std::uint32_t setREADTIMEOUTMULTIPLIER(std::uint32_t v) { return timeouts_.readTotalMultiplier = v; }
    std::uint32_t READTIMEOUTCONSTANT() const { return timeouts_.readTotalConstant; }
    std::uint32_t setREADTIMEOUTCONSTANT(std::uint32_t v) { return timeouts_.readTotalConstant = v; }
    std::uint32_t WRITETIMEOUTMULTIPLIER() const { return timeouts_.writeTotalMultiplier; }
    std::uint32_t setWRITETIMEOUTMULTIPLIER(std::uint32_t v) { return timeouts_.writeTotalMultiplier = v; }
    std::uint32_t WRITETIMEOUTCONSTANT() const { return timeouts_.writeTotalConstant; }
    std::uint32_t setWRITETIMEOUTCONSTANT(std::uint32_t v) { return timeouts_.writeTotalConstant = v; }
    // Kept for the program's callers; Linux tty queues have no size to set.
    std::uint32_t TRANSMITBUFFERSIZE() const { return transmitSize_; }
    std::uint32_t setTRANSMITBUFFERSIZE(std::uint32_t v) { return transmitSize_ = v; }
    std::uint32_t RECEIVEBUFFERSIZE() const { return receiveSize_; }
    std::uint32_t setRECEIVEBUFFERSIZE(std::uint32_t v) { return receiveSize_ = v; }

    bool ISOPEN() const { return open_; }
    const std::string& ERRORDESC() const { return errorText_; }
    std::string ERRORCODE() const { return std::to_string(errorNumber_); }
    // Bytes waiting in the input queue; 0 with no port held.
    long RECEIVERPENDING() const;

    // For tests: whether a watcher runs and whether it has left.
    bool eventsEnabled() const { return eventsEnabled_; }
    bool watcherEnded() const { return ended_.load(); }
    // The device path a port name stands for ("COM3" -> "/dev/ttyS2").
    static paths::Path devicePath(std::string_view portName);

private:
    void fail(const char* text, int number);
    void watch(int port, int wake, std::uint32_t mask);

    int fd_ = -1;
    bool open_ = false;
    bool eventsEnabled_ = false;
    LineSettings line_;
    CommTimeouts timeouts_;      // the object's record
    CommTimeouts portTimeouts_;  // what READ and WRITE apply
    int errorNumber_ = 0;
    std::string errorText_;
    std::uint32_t transmitSize_ = 4096;
    std::uint32_t receiveSize_ = 4096;

    // Shared with the watcher.
    std::atomic<bool> stop_{false};
    std::atomic<bool> ended_{true};
    int wakeFd_ = -1;
    std::thread watcher_;
    std::unique_ptr<QObject> relay_;  // lives on the owning thread
};

}  // namespace tarvo::classlib
