// The serial port on a pseudo-terminal pair made by each test: the class
// opens the slave's path, the test plays the far end on the master.
#include <gtest/gtest.h>

#include <pty.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <thread>

#include "classlib/core/serial_port.h"
#include "support/scripted_ui.h"

using namespace tarvo;
using tarvo::classlib::SERIAL;

namespace {

QCoreApplication& app() {
    static int argc = 1;
    static char name[] = "test";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* a = QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv);
    (void)a;
    return *QCoreApplication::instance();
}

// Lets posted events run until `done` holds or a generous bound passes.
bool waitFor(const std::function<bool()>& done) {
    QDeadlineTimer bound(10000);
    while (!done() && !bound.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

struct Pty {
    int master = -1;
    int slave = -1;
    std::string path;
    Pty() {
        char name[256] = {};
        if (::openpty(&master, &slave, name, nullptr, nullptr) == 0) path = name;
    }
    ~Pty() {
        if (master >= 0) ::close(master);
        if (slave >= 0) ::close(slave);
    }
    void send(const std::string& bytes) const { ASSERT_EQ(::write(master, bytes.data(), bytes.size()), ssize_t(bytes.size())); }
    // The far end goes away: the slave side is hung up.
    void hangUp() {
        if (master >= 0) ::close(master);
        master = -1;
    }
};

// Hangs the line up after `bound` unless dismissed first, so that a call
// that would wait for ever ends and the test fails on its time instead.
class Watchdog {
public:
    Watchdog(Pty& pty, std::chrono::milliseconds bound)
        : thread_([this, &pty, bound] {
              std::unique_lock lock(mutex_);
              if (!done_.wait_for(lock, bound, [this] { return dismissed_; })) pty.hangUp();
          }) {}
    ~Watchdog() {
        {
            std::lock_guard lock(mutex_);
            dismissed_ = true;
        }
        done_.notify_all();
        thread_.join();
    }

private:
    std::mutex mutex_;
    std::condition_variable done_;
    bool dismissed_ = false;
    std::thread thread_;
};

long long msSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
}

class Counter : public QObject {
public:
    int notices = 0;
    int lastWParam = -1;
    bool event(QEvent* e) override {
        if (e->type() != classlib::CommNotifyEvent::eventType()) return QObject::event(e);
        ++notices;
        lastWParam = static_cast<classlib::CommNotifyEvent*>(e)->wParam();
        return true;
    }
};

// Short read time-outs: 50 ms for the whole read, whatever its size.
void shortTimeouts(SERIAL& s) {
    s.setREADINTERVALTIMEOUT(0);
    s.setREADTIMEOUTMULTIPLIER(0);
    s.setREADTIMEOUTCONSTANT(50);
    ASSERT_TRUE(s.SETTIMEOUT());
}

}  // namespace

TEST(Serial, ComNamesStandForTheSerialDevices) {
    EXPECT_EQ(SERIAL::devicePath("COM1").native(), "/dev/ttyS0");
    EXPECT_EQ(SERIAL::devicePath("com12").native(), "/dev/ttyS11");
    EXPECT_EQ(SERIAL::devicePath("\\\\.\\COM3").native(), "/dev/ttyS2");
    EXPECT_EQ(SERIAL::devicePath("COM0").native(), "COM0");
    EXPECT_EQ(SERIAL::devicePath("/dev/pts/4").native(), "/dev/pts/4");
    // A number too long for any port is a plain name, not a thrown parse.
    EXPECT_EQ(SERIAL::devicePath("COM99999999999999999999").native(), "COM99999999999999999999");
}

TEST(Serial, OpenHoldsThePortAloneAndSetsTheDefaults) {
    Pty pty;
    ASSERT_FALSE(pty.path.empty());
    SERIAL s;
    ASSERT_TRUE(s.OPEN(pty.path));
    EXPECT_TRUE(s.ISOPEN());
    EXPECT_EQ(s.ERRORDESC(), "");
    EXPECT_EQ(s.BAUD(), 9600u);
    EXPECT_EQ(s.READINTERVALTIMEOUT(), 0xFFFFFFFFu);
    EXPECT_EQ(s.READTIMEOUTMULTIPLIER(), 500u);
    EXPECT_EQ(s.READTIMEOUTCONSTANT(), 1000u);
    EXPECT_EQ(s.WRITETIMEOUTCONSTANT(), 1000u);

    // flock holds against a second open, root included.
    SERIAL other;
    EXPECT_FALSE(other.OPEN(pty.path));
    EXPECT_FALSE(other.ISOPEN());
    EXPECT_EQ(other.ERRORDESC(), "CreateFile failed in Open.");
    EXPECT_NE(other.ERRORCODE(), "0");

    // Opening again on the same object lets the port go first.
    EXPECT_TRUE(s.OPEN(pty.path));
    EXPECT_TRUE(s.CLOSE());
    EXPECT_FALSE(s.ISOPEN());
    EXPECT_TRUE(other.OPEN(pty.path));
}

TEST(Serial, OpenFailures) {
    SERIAL s;
    EXPECT_FALSE(s.OPEN("/nonexistent/tty"));
    EXPECT_EQ(s.ERRORDESC(), "CreateFile failed in Open.");
    EXPECT_EQ(s.ERRORCODE(), std::to_string(ENOENT));
    // A plain file is no terminal: it cannot be made raw.
    EXPECT_FALSE(s.OPEN("/proc/self/cmdline"));
    EXPECT_FALSE(s.ISOPEN());
}

TEST(Serial, PropertiesRefuseValuesOutsideTheirLists) {
    SERIAL s;
    struct Case {
        std::uint32_t baud;
        std::uint32_t held;
    } cases[] = {{14400, 14400}, {57600, 14400}, {115200, 14400}, {256000, 256000}, {110, 110}, {0, 110}};
    for (const Case& c : cases) EXPECT_EQ(s.setBAUD(c.baud), c.held) << c.baud;
    EXPECT_EQ(s.setBYTESIZE(7), 7);
    EXPECT_EQ(s.setBYTESIZE(5), 7);
    EXPECT_EQ(s.setBYTESIZE(6), 7);
    EXPECT_EQ(s.setPARITY(4), 4);
    EXPECT_EQ(s.setPARITY(5), 4);
    EXPECT_EQ(s.setSTOPBITS(2), 2);
    EXPECT_EQ(s.setSTOPBITS(3), 2);
}

TEST(Serial, LineFlagsForEverySizeParityAndStopSetting) {
    // Each setting gets flags of its own, and the flags read back as it.
    std::set<std::uint32_t> seen;
    for (int size : {5, 6, 7, 8})
        for (int parity = 0; parity <= 4; ++parity)
            for (int stop : {0, 2}) {
                const classlib::LineSettings line{9600, size, parity, stop};
                const auto flags = classlib::lineControlFlags(line);
                ASSERT_TRUE(flags) << size << parity << stop;
                EXPECT_TRUE(seen.insert(*flags).second) << size << parity << stop;
                const classlib::LineSettings back = classlib::lineFromControlFlags(*flags);
                EXPECT_EQ(back.byteSize, size);
                EXPECT_EQ(back.parity, parity);
                EXPECT_EQ(back.stopBits, stop);
            }
    EXPECT_FALSE(classlib::lineControlFlags({9600, 8, 0, 1}));  // 1.5 stop bits
    EXPECT_FALSE(classlib::lineControlFlags({9600, 8, 5, 0}));
}

TEST(Serial, LineSettingsReachThePort) {
    Pty pty;
    SERIAL s;
    ASSERT_TRUE(s.OPEN(pty.path));
    // A pseudo-terminal keeps every rate and the stop bits; its driver forces
    // eight data bits without parity, so those are checked on the flags above.
    struct Case {
        std::uint32_t baud;
        int stop;
    } cases[] = {{14400, 0}, {256000, 2}, {56000, 0}, {128000, 2}, {19200, 0}};
    for (const Case& c : cases) {
        s.setBAUD(c.baud);
        s.setSTOPBITS(c.stop);
        s.setPARITY(3);
        ASSERT_TRUE(s.SETPROTOCOL()) << c.baud << " " << s.ERRORDESC();
        s.setBAUD(110);
        s.setSTOPBITS(c.stop == 2 ? 0 : 2);
        ASSERT_TRUE(s.GETPROTOCOL());
        EXPECT_EQ(s.BAUD(), c.baud);
        EXPECT_EQ(s.STOPBITS(), c.stop) << c.baud;
    }
    // One and a half stop bits do not exist on Linux.
    s.setSTOPBITS(1);
    EXPECT_FALSE(s.SETPROTOCOL());
    EXPECT_EQ(s.ERRORDESC(), "SetCommState failed in SetProtocol.");
    EXPECT_EQ(s.ERRORCODE(), std::to_string(EINVAL));
    // A later success keeps the last failure's text.
    s.setSTOPBITS(0);
    EXPECT_TRUE(s.SETPROTOCOL());
    EXPECT_EQ(s.ERRORDESC(), "SetCommState failed in SetProtocol.");
}

TEST(Serial, TimeoutsGoToThePortOnlyThroughSetTimeout) {
    Pty pty;
    SERIAL s;
    ASSERT_TRUE(s.OPEN(pty.path));
    s.setREADTIMEOUTCONSTANT(7);
    ASSERT_TRUE(s.GETTIMEOUT());  // the port still has the opening values
    EXPECT_EQ(s.READTIMEOUTCONSTANT(), 1000u);
    s.setREADTIMEOUTCONSTANT(7);
    ASSERT_TRUE(s.SETTIMEOUT());
    s.setREADTIMEOUTCONSTANT(9);
    ASSERT_TRUE(s.GETTIMEOUT());
    EXPECT_EQ(s.READTIMEOUTCONSTANT(), 7u);
}

TEST(Serial, ReadsAndWritesEveryByteUnchanged) {
    Pty pty;
    test::ScriptedUi shown;
    ui::ScopedService scope(shown);
    SERIAL s;
    ASSERT_TRUE(s.OPEN(pty.path));
    shortTimeouts(s);

    const std::string bytes("A\0\r\n\x1a\xff\x03z", 8);
    pty.send(bytes);
    EXPECT_TRUE(waitFor([&] { return s.RECEIVERPENDING() == 8; }));
    EXPECT_EQ(s.READ(), "A");
    EXPECT_EQ(s.READ(0), "");
    EXPECT_EQ(s.READ(7), bytes.substr(1));
    EXPECT_EQ(s.RECEIVERPENDING(), 0);
    EXPECT_TRUE(shown.messages().empty());

    EXPECT_EQ(s.WRITE(bytes), 8);
    char back[16] = {};
    ASSERT_EQ(::read(pty.master, back, sizeof back), 8);
    EXPECT_EQ(std::string(back, 8), bytes);
    EXPECT_EQ(s.WRITE(""), 0);
    EXPECT_EQ(s.ERRORDESC(), "");
}

TEST(Serial, AShortReadShowsReadTestOnceAndReturnsWhatCame) {
    Pty pty;
    test::ScriptedUi shown;
    ui::ScopedService scope(shown);
    SERIAL s;
    ASSERT_TRUE(s.OPEN(pty.path));
    shortTimeouts(s);
    pty.send("xy");
    EXPECT_EQ(s.READ(5), "xy");
    ASSERT_EQ(shown.messages().size(), 1u);
    EXPECT_EQ(shown.messages()[0].caption, "ReadTest");
    EXPECT_EQ(shown.messages()[0].text, "Not all bytes requested returned.");
    EXPECT_EQ(shown.messages()[0].icon, ui::Icon::None);
    // Nothing at all arrives: empty, no box.
    EXPECT_EQ(s.READ(3), "");
    EXPECT_EQ(shown.messages().size(), 1u);
}

TEST(Serial, AReadOnAHungUpLineEndsAtOnceWithAnError) {
    // Each way of timing a read: the whole read, the first byte only, and
    // the opening defaults (500 ms a byte plus a second).
    struct Case {
        std::uint32_t interval, multiplier, constant;
        long count;
    } cases[] = {{0, 0, 3000, 4}, {0xFFFFFFFFu, 0xFFFFFFFFu, 3000, 1}, {0xFFFFFFFFu, 500, 1000, 4}};
    for (const Case& c : cases) {
        Pty pty;
        test::ScriptedUi shown;
        ui::ScopedService scope(shown);
        SERIAL s;
        ASSERT_TRUE(s.OPEN(pty.path));
        s.setREADINTERVALTIMEOUT(c.interval);
        s.setREADTIMEOUTMULTIPLIER(c.multiplier);
        s.setREADTIMEOUTCONSTANT(c.constant);
        ASSERT_TRUE(s.SETTIMEOUT());
        pty.hangUp();
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(s.READ(c.count), "");
        EXPECT_LT(msSince(start), 1000) << c.constant;
        EXPECT_EQ(s.ERRORDESC(), "ReadFile failed in Serial:ReadCommBlock(2).");
        EXPECT_EQ(s.ERRORCODE(), std::to_string(EIO));
        EXPECT_TRUE(shown.messages().empty());
    }
}

TEST(Serial, AWriteThatCannotDrainGivesUpWithinASecond) {
    // The far end reads nothing, so the line's queue fills. Whatever the
    // write totals, both 0 included, the call gives up after about a second.
    const std::string lots(1 << 20, 'x');
    for (std::uint32_t constant : {0u, 4000u}) {
        Pty pty;
        SERIAL s;
        ASSERT_TRUE(s.OPEN(pty.path));
        s.setWRITETIMEOUTMULTIPLIER(0);
        s.setWRITETIMEOUTCONSTANT(constant);
        ASSERT_TRUE(s.SETTIMEOUT());
        const auto start = std::chrono::steady_clock::now();
        long written = 0;
        {
            Watchdog watchdog(pty, std::chrono::milliseconds(6000));
            written = s.WRITE(lots);
        }
        const long long took = msSince(start);
        EXPECT_GE(took, 900) << constant;
        EXPECT_LT(took, 2500) << constant;
        EXPECT_GT(written, 0);
        EXPECT_LT(written, long(lots.size()));
        EXPECT_EQ(s.ERRORDESC(), "Error writing to device.");
    }
}

TEST(Serial, FlushDiscardsWhatWaits) {
    Pty pty;
    SERIAL s;
    ASSERT_TRUE(s.OPEN(pty.path));
    shortTimeouts(s);
    pty.send("abc");
    ASSERT_TRUE(waitFor([&] { return s.RECEIVERPENDING() == 3; }));
    EXPECT_TRUE(s.FLUSH());
    EXPECT_EQ(s.RECEIVERPENDING(), 0);
    EXPECT_EQ(s.READ(), "");
}

TEST(Serial, WithoutAPort) {
    SERIAL s;
    EXPECT_EQ(s.READ(), "");
    EXPECT_EQ(s.ERRORDESC(), "ReadFile failed in Serial:ReadCommBlock(2).");
    EXPECT_FALSE(s.CLOSE());
    EXPECT_FALSE(s.GETPROTOCOL());
    EXPECT_FALSE(s.SETPROTOCOL());
    EXPECT_FALSE(s.GETTIMEOUT());
    EXPECT_FALSE(s.SETTIMEOUT());
    EXPECT_EQ(s.ERRORDESC(), "ReadFile failed in Serial:ReadCommBlock(2).");  // untouched
    EXPECT_FALSE(s.FLUSH());
    EXPECT_EQ(s.ERRORDESC(), "PurgeComm failed.");
    EXPECT_EQ(s.RECEIVERPENDING(), 0);
    EXPECT_TRUE(s.DISABLEEVENTS());
}

TEST(Serial, TheWatcherGivesOneNoticePerArrival) {
    app();
    Pty pty;
    Counter target;
    SERIAL s(&target);
    ASSERT_TRUE(s.OPEN(pty.path));
    ASSERT_TRUE(s.ENABLEEVENTS(classlib::EV_RXCHAR));
    EXPECT_FALSE(s.watcherEnded());
    EXPECT_FALSE(s.ENABLEEVENTS(classlib::EV_RXCHAR));  // no second watcher

    pty.send("burst");
    ASSERT_TRUE(waitFor([&] { return target.notices == 1; }));
    EXPECT_EQ(target.lastWParam, 1);
    // The bytes stay unread; a watcher that woke on every wait would pile up
    // notices long before the next arrival's one is seen.
    pty.send("more");
    ASSERT_TRUE(waitFor([&] { return target.notices >= 2; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(target.notices, 2);
    EXPECT_TRUE(waitFor([&] { return s.RECEIVERPENDING() == 9; }));

    EXPECT_TRUE(s.DISABLEEVENTS());
    EXPECT_TRUE(s.watcherEnded());
    EXPECT_FALSE(s.eventsEnabled());
    // Enabled again after a stop: a fresh watcher.
    ASSERT_TRUE(s.ENABLEEVENTS(classlib::EV_RXCHAR));
    EXPECT_TRUE(s.CLOSE());
    EXPECT_TRUE(s.watcherEnded());
    EXPECT_FALSE(s.eventsEnabled());
}

TEST(Serial, NoticesNeedTheMaskAndATarget) {
    app();
    Pty pty;
    Counter target;
    {
        SERIAL masked(&target);
        ASSERT_TRUE(masked.OPEN(pty.path));
        ASSERT_TRUE(masked.ENABLEEVENTS(0));
        pty.send("a");
        ASSERT_TRUE(waitFor([&] { return masked.RECEIVERPENDING() == 1; }));
        EXPECT_TRUE(masked.DISABLEEVENTS());
    }
    {
        SERIAL untargeted;
        ASSERT_TRUE(untargeted.OPEN(pty.path));
        ASSERT_TRUE(untargeted.ENABLEEVENTS(classlib::EV_RXCHAR));
        pty.send("b");
        ASSERT_TRUE(waitFor([&] { return untargeted.RECEIVERPENDING() >= 1; }));
        // Destruction stops the running watcher and lets the port go.
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(target.notices, 0);
    SERIAL again;
    EXPECT_TRUE(again.OPEN(pty.path));
}

TEST(Serial, ANoticeForAGoneTargetIsDropped) {
    app();
    Pty pty;
    auto target = std::make_unique<Counter>();
    SERIAL s(target.get());
    ASSERT_TRUE(s.OPEN(pty.path));
    ASSERT_TRUE(s.ENABLEEVENTS(classlib::EV_RXCHAR));
    pty.send("x");
    ASSERT_TRUE(waitFor([&] { return s.RECEIVERPENDING() == 1; }));
    EXPECT_TRUE(s.DISABLEEVENTS());  // the notice may still wait in the queue
    target.reset();
    QCoreApplication::processEvents();
}

TEST(Serial, AWatcherThatCannotWatchSaysSoOnTheOwningThread) {
    app();
    test::ScriptedUi shown;
    ui::ScopedService scope(shown);
    SERIAL s;  // no port: the watcher cannot watch it
    ASSERT_TRUE(s.ENABLEEVENTS(classlib::EV_RXCHAR));
    ASSERT_TRUE(waitFor([&] { return s.watcherEnded(); }));
    ASSERT_TRUE(waitFor([&] { return !shown.messages().empty(); }));
    EXPECT_EQ(shown.messages()[0].caption, "CommWatchProc Error");
    EXPECT_EQ(shown.messages()[0].text, "SetCommMask failed!");
    EXPECT_TRUE(s.eventsEnabled());  // until disabled, as a watcher that left by itself
    EXPECT_TRUE(s.DISABLEEVENTS());
}
