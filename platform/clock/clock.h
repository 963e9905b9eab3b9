#pragma once
// One injectable source of time, so that retries, polls and timers can be
// tested without waiting.
#include <chrono>
#include <cstdint>

namespace tarvo::clock {

class Clock {
public:
    virtual ~Clock() = default;
    // Monotonic milliseconds since an arbitrary start.
    virtual std::int64_t nowMs() = 0;
    // Wall-clock time (local time stamps, file names, the status-bar clock).
    virtual std::chrono::system_clock::time_point wallNow() = 0;
    virtual void sleepMs(std::int64_t ms) = 0;
};

class SystemClock final : public Clock {
public:
    std::int64_t nowMs() override;
    std::chrono::system_clock::time_point wallNow() override;
    void sleepMs(std::int64_t ms) override;
};

// Test clock: sleeping advances the time at once.
class FakeClock final : public Clock {
public:
    std::int64_t nowMs() override { return now_; }
    std::chrono::system_clock::time_point wallNow() override { return wall_ + std::chrono::milliseconds(now_); }
    void sleepMs(std::int64_t ms) override { now_ += ms; ++sleeps_; }
    void advance(std::int64_t ms) { now_ += ms; }
    void setWall(std::chrono::system_clock::time_point t) { wall_ = t; }
    int sleeps() const { return sleeps_; }

private:
    std::int64_t now_ = 0;
    int sleeps_ = 0;
    std::chrono::system_clock::time_point wall_{};
};

Clock& current();
void install(Clock* clock);  // nullptr restores the system clock

}  // namespace tarvo::clock
