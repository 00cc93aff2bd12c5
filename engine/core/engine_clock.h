// engine/core/engine_clock.h — the present moment as the scheduler sees it.
//
// Schedules are decided by "now": whether a project is due, when it runs
// next. Tests must be able to stand on a chosen Wednesday at 09:00, so the
// scheduler's decisions ask this clock instead of the system's directly.
//
//   EngineNow()                                   // local time, as Now()
//   SetEngineClockForTesting([] { return EncodeDateTime(2024, 5, 15, 9, 0, 0); });
//   EngineNow() == EncodeDateTime(2024, 5, 15, 9, 0, 0)
//   SetEngineClockForTesting({});                 // back to the system clock
//
// Any thread may call EngineNow(); set the clock only while no engine thread
// runs, or accept that a running scheduler sees the change on its next tick.
#pragma once

#include "content/date_time.h"

#include <functional>

namespace ks {

TDateTime EngineNow();
// Replaces the clock; an empty function restores the system clock.
void SetEngineClockForTesting(std::function<TDateTime()> clock);

// Holds a replaced clock while it lives (tests).
class TEngineClockOverride {
public:
    explicit TEngineClockOverride(std::function<TDateTime()> clock) { SetEngineClockForTesting(std::move(clock)); }
    ~TEngineClockOverride() { SetEngineClockForTesting({}); }
    TEngineClockOverride(const TEngineClockOverride&) = delete;
    TEngineClockOverride& operator=(const TEngineClockOverride&) = delete;
};

} // namespace ks
