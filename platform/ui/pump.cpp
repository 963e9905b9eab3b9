#include "platform/ui/pump.h"

#include <QCoreApplication>
#include <QEventLoop>

namespace tarvo::ui {

namespace {
std::function<void()>& installed() {
    static std::function<void()> pump;
    return pump;
}
}  // namespace

bool YIELD() {
    if (installed()) {
        // A copy: the pump may replace itself while it runs.
        const std::function<void()> pump = installed();
        pump();
    } else if (QCoreApplication::instance()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    return true;
}

void setPump(std::function<void()> pump) { installed() = std::move(pump); }

}  // namespace tarvo::ui
