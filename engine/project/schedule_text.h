// engine/project/schedule_text.h — the schedule of a project: the text kept under
// the project key "Schedule", its matching first Next Run, and the rule that
// moves Next Run on after each run (ComputeNextRun).
//
// The forms (dates "mm/dd/yy", times "hh:mm:ss", 24-hour clock):
//
//   ""                                   unscheduled
//   "Now"                                run as soon as possible (Run command)
//   "Once at 05/17/24  08:00:00"         one run at that moment (two blanks)
//   "Every 1Hours30Mins"                 after each run, again 1 h 30 min later
//   "Daily at 08:00:00"                  every day at that time
//   "Weekly every Mon, Fri at 08:00:00"  on those weekdays at that time
//
//   TSchedule s {.kind = TScheduleKind::Every, .everyHours = 1, .everyMinutes = 30};
//   ScheduleText(s) == "Every 1Hours30Mins"
//   ParseScheduleText("Daily at 08:00:00")->at.hour == 8
//   FirstRunOf(daily 08:00, now Wed 09:00) == Thu 08:00     (the dialog's Next Run)
//
// After a run (the project's status, schedule and Next Run change):
//
//   "Now", "Once at ..."  → schedule emptied, Next Run 0 (used up)
//   "Every ..."           → Next Run = now + the interval, status 1
//   "Daily ..."           → Next Run + whole days until it is not in the past, status 1
//   "Weekly ..."          → Next Run + days until not past and on a listed weekday, status 1
//   anything else         → unchanged
//
// Every time here is local time as a day count (content/date_time.h).
#pragma once

#include "content/date_time.h"
#include "engine/project/project_state.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace ks {

class TKSTask;

enum class TScheduleKind { None, Now, Once, Every, Daily, Weekly };

struct TScheduleTime {
    int hour = 0;
    int minute = 0;
    int second = 0;
};

struct TSchedule {
    TScheduleKind kind = TScheduleKind::None;
    TDateTime onceAt {}; // Once: date and time
    int everyHours = 0; // Every: 0..23
    int everyMinutes = 0; // Every: 0..59
    TScheduleTime at {}; // Daily, Weekly
    std::array<bool, 7> weekdays {}; // Weekly: Sunday = 0 ... Saturday = 6
};

// The three-letter weekday names, Sunday = 0.
inline constexpr std::array<std::string_view, 7> kWeekdayNames { "Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat" };

// "mm/dd/yy" and "hh:mm:ss": how dates and times are written in the texts.
std::string ScheduleDateText(TDateTime when);
std::string ScheduleTimeText(TScheduleTime time);
std::string ScheduleTimeText(TDateTime when);

// The text of a schedule. Hours above 23 and minutes above 59 are written as
// 23 and 59, negative ones as 0. A weekly schedule lists its days Mon first,
// Sun last, joined by ", ".
std::string ScheduleText(const TSchedule& schedule);

// The schedule a text stands for: empty → None. Forms are recognised by how
// they begin, as ComputeNextRun does; nothing when the text begins like no
// form or its date or time cannot be read. Times may lack seconds or carry
// " AM"/" PM" (texts written by older systems); a two-digit year is 20yy.
std::optional<TSchedule> ParseScheduleText(std::string_view text);

// The Next Run a schedule starts with when it is set (the schedule dialog):
// None → 0; Now → 0 (due at once); Once → its moment (also when past);
// Every → now + the interval; Daily → today at the time, or tomorrow when
// that has passed; Weekly → the first listed weekday at the time that is not
// before now, counting from today (0 when no day is listed).
TDateTime FirstRunOf(const TSchedule& schedule, TDateTime now);

// What ComputeNextRun changes.
struct TScheduleState {
    std::string schedule;
    TDateTime nextRun {};
    TProjectStatus status = TProjectStatus::Idle;
};

// The next-run rule applied after a run, at the moment now (see the table
// above). A weekly text naming no weekday can never fall due: it is used up
// like a one-time schedule instead of searching for a day forever.
TScheduleState NextRunAfterRun(const TScheduleState& state, TDateTime now);

// NextRunAfterRun for a project, at EngineNow().
void ComputeNextRun(TKSTask& task);

} // namespace ks
