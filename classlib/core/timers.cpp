#include "classlib/core/timers.h"

#include "classlib/core/call_by_name.h"

#include "platform/text/upper.h"

namespace tarvo::classlib {

namespace {
JSTIMERCONTAINER*& target() {
    static JSTIMERCONTAINER* t = nullptr;
    return t;
}
std::string symbolName(std::string_view name) { return text::upperAnsi(name); }

}  // namespace

void JSTIMEDMETHOD::setMETHODNAME(std::string_view name) { method_ = symbolName(name); }

bool JSTIMEDMETHOD::ISTIMETOSEND() {
    if (!on_) return false;
    if (counter_ < frequency_) {
        counter_ += 1;
        return false;
    }
    counter_ = 0;
    return true;
}

JSTIMERCONTAINER::JSTIMERCONTAINER() {
    TIMEREVENT(this);
    timer_.setInterval(100);
    // Each container's own timer serves that container: a second container
    // neither doubles the first one's rate nor leaves its own clients idle.
    QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] { RECEIVETIMER(); });
    timer_.start();
}

JSTIMERCONTAINER::~JSTIMERCONTAINER() {
    *alive_ = false;
    timer_.stop();
    if (target() == this) target() = nullptr;
}

bool JSTIMERCONTAINER::REGISTERCLIENT(QObject* client, std::optional<std::string> method,
                                      std::optional<double> frequency, std::optional<bool> on) {
    JSTIMEDMETHOD record;
    if (frequency) record.setTIMERFREQUENCY(*frequency);
    if (method) record.setMETHODNAME(*method);
    if (on) record.setONOFF(*on);
    if (!client) return false;
    clients_.emplace_back(client);
    records_.push_back(record);
    return true;
}

int JSTIMERCONTAINER::GETOBJECTELEMENT(const QObject* client, std::string_view method) const {
    const std::string name = symbolName(method);
    for (size_t i = 0; i < clients_.size(); ++i)
        if (clients_[i].data() == client && client && records_[i].METHODNAME() == name) return int(i) + 1;
    return 0;
}

bool JSTIMERCONTAINER::UNREGISTERCLIENT(const QObject* client, const JSTIMEDMETHOD& record) {
    const int at = GETOBJECTELEMENT(client, record.METHODNAME());
    if (at == 0) return false;
    clients_.erase(clients_.begin() + (at - 1));
    records_.erase(records_.begin() + (at - 1));
    return true;
}

void JSTIMERCONTAINER::ENABLETIMER(const QObject* client, std::string_view method, bool on) {
    if (int at = GETOBJECTELEMENT(client, method)) records_[size_t(at - 1)].setONOFF(on);
}

double JSTIMERCONTAINER::GETCOUNTDOWN(const QObject* client, std::string_view method) const {
    const int at = GETOBJECTELEMENT(client, method);
    return at ? records_[size_t(at - 1)].COUNTDOWN() : 0;
}

void JSTIMERCONTAINER::RECEIVETIMER() {
    // The length is read anew each step: a called method may register or
    // unregister clients, or delete this very container, after which the
    // tick ends without another look at it.
    const std::shared_ptr<bool> alive = alive_;
    for (size_t i = 0; i < records_.size(); ++i) {
        if (!records_[i].ISTIMETOSEND()) continue;
        QObject* client = clients_[i].data();
        const std::string method = records_[i].METHODNAME();
        if (client && hasMethodNamed(client, method)) {
            callMethodNamed(client, method);
            if (!*alive) return;
        } else {
            clients_.erase(clients_.begin() + long(i));
            records_.erase(records_.begin() + long(i));
            --i;  // the entry that moved up is served on this tick too
        }
    }
}

void TIMEREVENT(JSTIMERCONTAINER* container) {
    if (container) {
        if (!target()) target() = container;
        return;
    }
    if (target()) target()->RECEIVETIMER();
}

JSTIMERCONTAINER* tickTarget() { return target(); }

}  // namespace tarvo::classlib
