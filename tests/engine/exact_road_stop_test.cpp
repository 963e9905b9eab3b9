// Stop pressed on the exact road (the settling of a verdict in rational
// arithmetic, the exact searches of maximum prices after the optimum),
// whose steps do not pass through the loop's refreshes: the road asks the
// progress box itself, and a Stop there ends the solve as any Stop ends it,
// with no result, no message and the results of before left as they were.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>

#include "engine/optimizer.h"
#include "platform/clock/clock.h"
#include "support/degenerate_rations.h"
#include "support/feed_problems.h"
#include "support/scripted_ui.h"

using namespace tarvo;

namespace {

// Every reading a second after the last: the road's refreshes, at most one
// every few hundredths of a second, are then never skipped, however fast or
// slow the machine runs the steps before them.
class SteppingClock final : public clock::Clock {
public:
    std::int64_t nowMs() override { return now_ += 1000; }
    std::chrono::system_clock::time_point wallNow() override { return std::chrono::system_clock::time_point{} + std::chrono::milliseconds(now_); }
    void sleepMs(std::int64_t ms) override { now_ += ms; }

private:
    std::int64_t now_ = 0;
};

class ExactRoadStop : public ::testing::Test {
protected:
    void SetUp() override { clock::install(&clock_); }
    void TearDown() override {
        clock::install(nullptr);
        resetProgressPassCounter();
        resetProblemModel();
    }

private:
    SteppingClock clock_;
};

// Two small rations where several limits meet at the optimum: the first
// takes its verdict from the exact settling, the second's optimum is
// proven in floating arithmetic but one maximum price is searched in exact
// arithmetic after it (the progress box was closed by then, so a Stop
// there went unheard and the solve ended with its results).
TEST_F(ExactRoadStop, StopOnTheExactRoadEndsTheSolve) {
    const struct {
        const char* road;
        std::uint64_t seed;
        bool settles;
    } cases[] = {{"the exact settling of the verdict", 3, true}, {"an exact search of a maximum price", 5, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.road);
        const test::FeedProblem ration = test::generateDegenerateRation(c.seed * 2654435761u);
        test::loadIntoModel(ration);
        long passes = 0;
        {
            test::ScopedScriptedUi ui;
            KY_OPTIMIZER whole(nullptr, true);
            ASSERT_EQ(whole.RESULT(), 1);
            ASSERT_TRUE(whole._LOPTI);
            ASSERT_TRUE(ui->messages().empty());
            // The road the case is about is taken, and only that one.
            ASSERT_EQ(whole.exactSettlements(), c.settles ? 1 : 0);
            ASSERT_EQ(whole.exactEntrySearches() > 0, !c.settles);
            passes = whole.passes();
        }
        test::loadIntoModel(ration);
        model().GARESYM = {{"old", "old"}};
        test::ScopedScriptedUi ui;
        // The loop refreshes the box on every second pass, its last refresh
        // before the last pass: Stop, pressed from the last pass on, is seen
        // only where the exact road asks.
        resetProgressPassCounter(passes % 2 == 1 ? 0 : 1);
        ui->stopAtPass(passes);
        KY_OPTIMIZER s(nullptr, true);
        EXPECT_EQ(ui->lastPass(), passes);
        EXPECT_EQ(s.passes(), passes);
        EXPECT_EQ(s.RESULT(), 0);
        EXPECT_FALSE(s._LOPTI);
        EXPECT_TRUE(ui->messages().empty()) << ui->messages().front().text;
        EXPECT_EQ(model().GARESYM, ResultList({{"old", "old"}}));
        EXPECT_EQ(model().GNSOLCOUNT, 0);
    }
}

}  // namespace
