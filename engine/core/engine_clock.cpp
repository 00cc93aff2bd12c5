/*
 * Returns a test-installed clock's time when one is set, otherwise Now(); a mutex guards swapping
 * the function.
 */
#include "engine/core/engine_clock.h"

#include <mutex>

namespace ks {

namespace {

std::mutex& ClockMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::function<TDateTime()>& Clock()
{
    static std::function<TDateTime()> clock; // guarded by ClockMutex()
    return clock;
}

} // namespace

TDateTime EngineNow()
{
    std::function<TDateTime()> clock;
    {
        std::lock_guard lock(ClockMutex());
        // Copied under the lock and called outside it, so a concurrent replacement cannot destroy
        // the function mid-call.
        clock = Clock();
    }
    return clock ? clock() : Now();
}

void SetEngineClockForTesting(std::function<TDateTime()> clock)
{
    std::lock_guard lock(ClockMutex());
    Clock() = std::move(clock);
}

} // namespace ks
