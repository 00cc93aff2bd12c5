// TEngineThread's sleeps: a wake-up that came while a body looked for work
// ends the sleep that follows, instead of being slept through. Were it
// slept through, the sleep here would outlast ctest's time-out: a hang is
// how this test fails.
#include "engine/core/engine_thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace ks;

namespace {

// Takes its mark, waits while the test wakes it ("looks for work"), then
// sleeps as long as it may unless woken since the mark.
class TMarkedSleeper : public TEngineThread {
public:
    ~TMarkedSleeper() override { TerminateAndWait(); }
    std::atomic<bool> marked { false };
    std::atomic<bool> lookedForWork { false };
    std::atomic<bool> slept { false };

protected:
    void Execute() override
    {
        const unsigned mark = WakeMark();
        marked = true;
        while (!lookedForWork)
            std::this_thread::yield();
        SleepFor(kLongestSleepMs, mark);
        slept = true;
        while (!Terminated())
            SleepFor(kLongestSleepMs);
    }

private:
    static constexpr int kLongestSleepMs = 24 * 60 * 60 * 1000;
};

} // namespace

TEST(EngineThread, AWakeWhileTheBodyLookedForWorkEndsTheSleepThatFollows)
{
    TMarkedSleeper sleeper;
    sleeper.Start();
    while (!sleeper.marked)
        std::this_thread::yield();
    sleeper.Wake(); // work handed over before the body went to sleep
    sleeper.lookedForWork = true;
    while (!sleeper.slept)
        std::this_thread::yield();
    SUCCEED();
}
