#include "platform/clock/clock.h"

#include <thread>

namespace tarvo::clock {

std::int64_t SystemClock::nowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

std::chrono::system_clock::time_point SystemClock::wallNow() { return std::chrono::system_clock::now(); }

void SystemClock::sleepMs(std::int64_t ms) {
    if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

namespace {
Clock* g_clock = nullptr;
}

Clock& current() {
    static SystemClock system;
    return g_clock ? *g_clock : system;
}

void install(Clock* clock) { g_clock = clock; }

}  // namespace tarvo::clock
