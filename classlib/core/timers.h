#pragma once
// Timed method calls: JSTIMERCONTAINER calls named methods of its clients at
// regular intervals, driven by its own 100 ms timer on the user-interface
// thread, so several containers each serve their own clients at their own
// rates. A client is any QObject; a method is found and called by name
// (call_by_name.h) without arguments.
// A registration whose call falls due while its client is gone or lacks the
// method is dropped without a call and without a message.
//
// TIMEREVENT without a container serves one tick of the process-wide tick
// target: the first container constructed. (A destroyed target is cleared
// so that no tick reaches a dead object.)
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tarvo::classlib {

// One registration's switch, frequency and tick counter.
class JSTIMEDMETHOD {
public:
    const std::string& METHODNAME() const { return method_; }
    void setMETHODNAME(std::string_view name);  // stored as a name symbol
    double TIMERFREQUENCY() const { return frequency_; }
    void setTIMERFREQUENCY(double f) { frequency_ = f; }
    bool ONOFF() const { return on_; }
    void setONOFF(bool on) { on_ = on; }
    // Ticks left while on; 0 while off.
    double COUNTDOWN() const { return on_ ? frequency_ - counter_ : 0; }
    // Counts one tick (a step of one, ticks of 100 ms) and says whether the
    // call is due; the counter goes back to 0 on the due tick. Off: false,
    // and the counter stays.
    bool ISTIMETOSEND();

private:
    std::string method_ = "JSTIMEREVENT";
    double frequency_ = 1;
    bool on_ = true;
    double counter_ = 0;
};

class JSTIMERCONTAINER {
public:
    JSTIMERCONTAINER();
    ~JSTIMERCONTAINER();
    JSTIMERCONTAINER(const JSTIMERCONTAINER&) = delete;
    JSTIMERCONTAINER& operator=(const JSTIMERCONTAINER&) = delete;

    // Omitted settings keep the record's initial values. False for a null client.
    bool REGISTERCLIENT(QObject* client, std::optional<std::string> method = std::nullopt,
                        std::optional<double> frequency = std::nullopt, std::optional<bool> on = std::nullopt);
    // Removes the first registration of the client with the record's method name.
    bool UNREGISTERCLIENT(const QObject* client, const JSTIMEDMETHOD& record);
    void ENABLETIMER(const QObject* client, std::string_view method, bool on);
    double GETCOUNTDOWN(const QObject* client, std::string_view method) const;
    // 1-based position of the first registration of that very object with
    // that method name; 0 when none.
    int GETOBJECTELEMENT(const QObject* client, std::string_view method) const;
    // Serves one tick: every registration once, in table order.
    void RECEIVETIMER();

    int size() const { return int(clients_.size()); }
    bool timerRunning() const { return timer_.isActive(); }

private:
    std::vector<QPointer<QObject>> clients_;
    std::vector<JSTIMEDMETHOD> records_;
    QTimer timer_;
    // Cleared by the destructor: a called method may delete its container,
    // and the tick in progress must then stop touching it.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// The process-wide tick target: given a container, it becomes the target
// when none is set; without one, the tick goes to the target.
void TIMEREVENT(JSTIMERCONTAINER* container = nullptr);
JSTIMERCONTAINER* tickTarget();

}  // namespace tarvo::classlib
