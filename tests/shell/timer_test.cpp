// Pacing on SDL's millisecond clock, driven through the record's fields instead of sleeping.
#include "shell/timer.h"
#include "harness.h"

namespace {

class TimerTest : public tavrin_test::HeadlessTest {
protected:
    // Asks with the last run `agoMs` before the current reading, again if the clock ticked in
    // between, so that the elapsed time seen is exactly agoMs.
    static bool askAfter(DelayStruct* delay, std::uint64_t agoMs, std::uint32_t periodMs) {
        for (;;) {
            const std::uint64_t now = SDL_GetTicks64();
            delay->previousTicks = now - agoMs;
            const bool elapsed = hasTimeElapsed(delay, periodMs);
            if (delay->currentTicks == now) {
                return elapsed;
            }
        }
    }
};

TEST_F(TimerTest, InitialisationReadsTheClockForBothFields) {
    // Past the first milliseconds, so that a field left at zero cannot pass for a reading.
    while (SDL_GetTicks64() < 3) {
        SDL_Delay(1);
    }
    DelayStruct delay{0, 0};
    const std::uint64_t before = SDL_GetTicks64();
    initDelayStruct(&delay);
    const std::uint64_t after = SDL_GetTicks64();
    EXPECT_LE(before, delay.currentTicks);
    EXPECT_LE(delay.currentTicks, delay.previousTicks);
    EXPECT_LE(delay.previousTicks, after);
}

TEST_F(TimerTest, PeriodCountsFromThePreviousRun) {
    struct Case {
        std::uint64_t agoMs;
        std::uint32_t periodMs;
        bool elapsed;
    };
    const Case cases[] = {
        {15, 16, false}, {16, 16, true}, {17, 16, true}, {9, 10, false},
        {10, 10, true},  {0, 0, true},   {0, 1, false},  {5000, 10, true},
    };
    for (const Case& c : cases) {
        DelayStruct delay{0, 0};
        EXPECT_EQ(askAfter(&delay, c.agoMs, c.periodMs), c.elapsed)
            << c.agoMs << " ms ago, period " << c.periodMs;
    }
}

TEST_F(TimerTest, AskingStoresTheReadingButNeverMovesThePreviousRun) {
    DelayStruct delay{0, 0};
    const std::uint64_t before = SDL_GetTicks64();
    delay.previousTicks = before - 20;
    EXPECT_TRUE(hasTimeElapsed(&delay, 16));
    EXPECT_TRUE(hasTimeElapsed(&delay, 16));
    EXPECT_EQ(delay.previousTicks, before - 20);
    EXPECT_GE(delay.currentTicks, before);
    EXPECT_LE(delay.currentTicks, SDL_GetTicks64());
}

TEST_F(TimerTest, ElapsedTimeIsAnUnsignedDifference) {
    // A previous run "in the future" wraps to a huge elapsed time.
    DelayStruct delay{0, 0};
    delay.previousTicks = SDL_GetTicks64() + 1000;
    EXPECT_TRUE(hasTimeElapsed(&delay, 16));
}

TEST_F(TimerTest, JoiningMakesTheLatestReadingThePreviousRun) {
    DelayStruct delay{500, 100};
    joinTimePoints(&delay);
    EXPECT_EQ(delay.currentTicks, 500u);
    EXPECT_EQ(delay.previousTicks, 500u);

    // Right after a join, a full period must pass again.
    ASSERT_TRUE(askAfter(&delay, 16, 16));
    joinTimePoints(&delay);
    EXPECT_EQ(delay.previousTicks, delay.currentTicks);
    EXPECT_FALSE(hasTimeElapsed(&delay, 1000));
}

}  // namespace
