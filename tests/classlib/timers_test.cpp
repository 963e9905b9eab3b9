// Timed method calls, served tick by tick through RECEIVETIMER.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QObject>
#include <gtest/gtest.h>

#include <memory>

#include "classlib/core/timers.h"

namespace tarvo::classlib {
namespace {

class Ticked : public QObject {
    Q_OBJECT
public:
    int events = 0, pings = 0;
public slots:
    void JSTIMEREVENT() { ++events; }
    void ping() { ++pings; }
};

class Plain : public QObject {};

// Ends its own container from the timed call, as a window closing its
// timed view would; a second client stands behind it in the table.
class Closer : public QObject {
    Q_OBJECT
public:
    std::unique_ptr<JSTIMERCONTAINER>* container = nullptr;
    int calls = 0;
public slots:
    void JSTIMEREVENT() {
        ++calls;
        container->reset();
    }
};

// The container's timer needs the application object of the process.
QCoreApplication& app() {
    static int argc = 1;
    static char name[] = "test";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* a = QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv);
    return *QCoreApplication::instance();
    (void)a;
}

TEST(TimedMethod, CountdownAndTheDueTick) {
    JSTIMEDMETHOD r;
    EXPECT_EQ(r.METHODNAME(), "JSTIMEREVENT");
    EXPECT_EQ(r.COUNTDOWN(), 1);
    EXPECT_FALSE(r.ISTIMETOSEND());
    EXPECT_EQ(r.COUNTDOWN(), 0);
    EXPECT_TRUE(r.ISTIMETOSEND());
    EXPECT_EQ(r.COUNTDOWN(), 1);  // back to 0 on the due tick
    r.setONOFF(false);
    EXPECT_EQ(r.COUNTDOWN(), 0);
    EXPECT_FALSE(r.ISTIMETOSEND());
    r.setONOFF(true);
    EXPECT_EQ(r.COUNTDOWN(), 1);  // the frozen counter goes on from where it was
    r.setTIMERFREQUENCY(2.5);
    int due = 0;
    for (int i = 0; i < 8; ++i) due += r.ISTIMETOSEND();
    EXPECT_EQ(due, 2);  // ticks 0,1,2 count; the fourth is due (2.5 compared unrounded)
}

TEST(TimerContainer, CallsByNameAndDropsClientsWithoutTheMethod) {
    app();
    JSTIMERCONTAINER c;
    EXPECT_EQ(tickTarget(), &c);
    EXPECT_TRUE(c.timerRunning());
    Ticked every, counted;
    Plain without;
    EXPECT_FALSE(c.REGISTERCLIENT(nullptr));
    ASSERT_TRUE(c.REGISTERCLIENT(&every, std::nullopt, 0.0));  // method omitted: JSTIMEREVENT
    ASSERT_TRUE(c.REGISTERCLIENT(&without, "ping", 0.0));
    ASSERT_TRUE(c.REGISTERCLIENT(&counted, "Ping", 2.0));
    ASSERT_TRUE(c.REGISTERCLIENT(&counted, "ping", 2.0, false));
    EXPECT_EQ(c.GETOBJECTELEMENT(&counted, "PING"), 3);

    TIMEREVENT();  // one tick through the tick target
    EXPECT_EQ(every.events, 1);
    EXPECT_EQ(c.size(), 3);  // the client without the method is gone...
    EXPECT_EQ(c.GETOBJECTELEMENT(&counted, "ping"), 2);
    EXPECT_EQ(c.GETCOUNTDOWN(&counted, "ping"), 1);  // ...and the one behind it was served
    c.RECEIVETIMER();
    c.RECEIVETIMER();
    EXPECT_EQ(every.events, 3);
    EXPECT_EQ(counted.pings, 1);  // due on the third tick

    // The earlier registration only: switching on the second needs two steps.
    c.ENABLETIMER(&counted, "ping", false);
    EXPECT_EQ(c.GETCOUNTDOWN(&counted, "ping"), 0);
    JSTIMEDMETHOD key;
    key.setMETHODNAME("ping");
    EXPECT_TRUE(c.UNREGISTERCLIENT(&counted, key));
    EXPECT_EQ(c.GETCOUNTDOWN(&counted, "ping"), 0);  // the second is still off
    c.ENABLETIMER(&counted, "ping", true);
    EXPECT_EQ(c.GETCOUNTDOWN(&counted, "ping"), 2);
    EXPECT_TRUE(c.UNREGISTERCLIENT(&counted, key));
    EXPECT_FALSE(c.UNREGISTERCLIENT(&counted, key));
    EXPECT_EQ(c.size(), 1);
}

TEST(TimerContainer, DestroyedClientIsDroppedWhenDue) {
    app();
    JSTIMERCONTAINER c;
    auto* gone = new Ticked;
    Ticked stays;
    c.REGISTERCLIENT(gone, std::nullopt, 0.0);
    c.REGISTERCLIENT(&stays, std::nullopt, 0.0);
    delete gone;
    c.RECEIVETIMER();
    EXPECT_EQ(c.size(), 1);
    EXPECT_EQ(stays.events, 1);
}

// Runs the event loop until `done` holds or a bound passes.
template <class Done>
bool runUntil(Done done, int boundMs = 5000) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < boundMs) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

TEST(TimerContainer, EachContainerServesItsOwnClientsAtTheirOwnRate) {
    app();
    Ticked everyTick, everyOther, later;
    {
        auto first = std::make_unique<JSTIMERCONTAINER>();
        JSTIMERCONTAINER second;
        first->REGISTERCLIENT(&everyTick, std::nullopt, 0.0);
        second.REGISTERCLIENT(&everyOther, std::nullopt, 1.0);
        ASSERT_TRUE(runUntil([&] { return everyOther.events >= 4; }));
        // One tick each per period: the first client twice as often as the
        // second, give or take the timers' phases, not four times.
        EXPECT_GE(everyTick.events, 2 * everyOther.events - 3);
        EXPECT_LE(everyTick.events, 2 * everyOther.events + 3);

        // The first container gone, the second goes on serving its own.
        first.reset();
        second.REGISTERCLIENT(&later, std::nullopt, 0.0);
        EXPECT_TRUE(runUntil([&] { return later.events >= 3; }));
    }
}

TEST(TimerContainer, AClientMayDeleteItsContainerFromItsTimedCall) {
    app();
    // Once served directly, once by the container's own timer.
    for (bool byTimer : {false, true}) {
        SCOPED_TRACE(byTimer ? "timer" : "direct");
        Closer closer;
        Ticked behind;
        auto container = std::make_unique<JSTIMERCONTAINER>();
        closer.container = &container;
        container->REGISTERCLIENT(&closer, std::nullopt, 0.0);
        container->REGISTERCLIENT(&behind, std::nullopt, 0.0);
        if (byTimer)
            ASSERT_TRUE(runUntil([&] { return !container; }));
        else
            container->RECEIVETIMER();
        EXPECT_FALSE(container);
        EXPECT_EQ(closer.calls, 1);
        EXPECT_EQ(behind.events, 0);  // the tick ended with its container
        EXPECT_EQ(tickTarget(), nullptr);
    }
}

TEST(TimerContainer, EmptyTableTickDoesNothing) {
    app();
    JSTIMERCONTAINER c;
    c.RECEIVETIMER();
    EXPECT_EQ(c.size(), 0);
}

}  // namespace
}  // namespace tarvo::classlib

#include "timers_test.moc"
