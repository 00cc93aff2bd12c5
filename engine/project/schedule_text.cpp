/*
 * Converts a project's schedule between its stored text and TSchedule, and works out run times
 * from it. ParseScheduleText chooses a parser by the text's leading prefix, and ScheduleText
 * writes text those parsers read back. FirstRunOf gives the first run of a schedule just set.
 * After each run, NextRunAfterRun reads the stored text itself, not a parsed TSchedule, and either
 * advances the next run or uses the schedule up; ComputeNextRun applies the result to a task's
 * Schedule, NextRun and Status. Times are TDateTime day counts: a day is 1.0, and a time of day is
 * a fraction of it.
 */
#include "engine/project/schedule_text.h"

#include "content/text_utils.h"
#include "engine/core/engine_clock.h"
#include "engine/project/project.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace ks {

namespace {

constexpr std::string_view kNowPrefix = "Now";
constexpr std::string_view kOncePrefix = "Once at ";
constexpr std::string_view kEveryPrefix = "Every ";
constexpr std::string_view kDailyPrefix = "Daily";
constexpr std::string_view kDailyAtPrefix = "Daily at ";
constexpr std::string_view kWeeklyPrefix = "Weekly";
constexpr std::string_view kWeeklyEveryPrefix = "Weekly every ";
constexpr std::string_view kHours = "Hours";
constexpr std::string_view kMins = "Mins";
// The dialog lists the days Monday first.
constexpr std::array<int, 7> kDialogDayOrder { 1, 2, 3, 4, 5, 6, 0 };

bool BeginsWith(std::string_view text, std::string_view prefix)
{
    // substr clamps to the text's length, so text shorter than the prefix simply compares unequal.
    return text.substr(0, prefix.size()) == prefix;
}

std::string TwoDigits(int value)
{
    // Sixteen bytes hold any int printed with %02d, with its sign and the terminator.
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%02d", value);
    return buffer;
}

double TimeOfDay(TScheduleTime time)
{
    // A time of day as a fraction of a day: 12:00:00 gives 43200 seconds divided by
    // kSecondsPerDay.
    return (time.hour * 3600.0 + time.minute * 60.0 + time.second) / kSecondsPerDay;
}

TDateTime DateOnly(TDateTime when)
{
    return TDateTime { std::floor(when.days) };
}

TDateTime PlusDays(TDateTime when, double days)
{
    return TDateTime { when.days + days };
}

// The weekdays named anywhere in text, by their three-letter names.
std::array<bool, 7> WeekdaysNamedIn(std::string_view text)
{
    std::array<bool, 7> days {};
    for (std::size_t day = 0; day < kWeekdayNames.size(); ++day)
        days[day] = text.find(kWeekdayNames[day]) != std::string_view::npos;
    return days;
}

bool AnyDay(const std::array<bool, 7>& days)
{
    return std::find(days.begin(), days.end(), true) != days.end();
}

// The first moment from start on, in steps of a day, that is not before now;
// with days given, it must also fall on one of them (at least one is set).
TDateTime FirstDayFrom(TDateTime start, TDateTime now, const std::array<bool, 7>* days)
{
    // Whole days are skipped first, then single days. Start at D+0.333 (08:00) with now at D+2.5:
    // floor(2.167) adds 2 to give D+2.333, still before now, so the loop adds 1 to reach D+3.333.
    // With days given, the loop keeps stepping until a set weekday, which is why callers check
    // AnyDay first.
    TDateTime next = start;
    if (now > next)
        next = PlusDays(next, std::floor(now.days - next.days)); // still not after now
    while (now > next || (days && !(*days)[static_cast<std::size_t>(WeekdayIndex(next))]))
        next = PlusDays(next, 1);
    return next;
}

// A whole decimal number, or nothing.
std::optional<int> Number(std::string_view text)
{
    const std::string trimmed = Trim(text);
    // Signs, spaces inside the number and anything but digits are refused, and the six-digit limit
    // keeps stoi within int.
    if (trimmed.empty() || !std::all_of(trimmed.begin(), trimmed.end(), [](char c) { return c >= '0' && c <= '9'; })
        || trimmed.size() > 6)
        return std::nullopt;
    return std::stoi(trimmed);
}

// "8:00:00", "08:00", "8:00:00 PM".
std::optional<TScheduleTime> ParseTime(std::string_view text)
{
    std::string body = Trim(text);
    int addHours = 0;
    bool twelveHour = false;
    const std::string upper = UpperCase(body);
    // A 12-hour suffix is cut off before the colon split; 12 AM becomes 0, 12 PM stays 12 and 1 PM
    // becomes 13, while 0 or 13 with a suffix is refused.
    if (EndsText(upper, "AM") || EndsText(upper, "PM")) {
        twelveHour = true;
        addHours = EndsText(upper, "PM") ? 12 : 0;
        body = Trim(std::string_view(body).substr(0, body.size() - 2));
    }
    const std::vector<std::string> parts = SplitText(body, ':');
    if (parts.size() < 2 || parts.size() > 3)
        return std::nullopt;
    const auto hour = Number(parts[0]);
    const auto minute = Number(parts[1]);
    const auto second = parts.size() == 3 ? Number(parts[2]) : std::optional<int>(0);
    if (!hour || !minute || !second || *minute > 59 || *second > 59)
        return std::nullopt;
    int h = *hour;
    if (twelveHour) {
        if (h < 1 || h > 12)
            return std::nullopt;
        h = h % 12 + addHours;
    }
    // Without a suffix the hour is taken as 24-hour, so 24:00 is refused here.
    if (h > 23)
        return std::nullopt;
    return TScheduleTime { h, *minute, *second };
}

// "05/17/24" or "05/17/2024".
std::optional<TDateTime> ParseDate(std::string_view text)
{
    const std::vector<std::string> parts = SplitText(Trim(text), '/');
    if (parts.size() != 3)
        return std::nullopt;
    const auto month = Number(parts[0]);
    const auto day = Number(parts[1]);
    auto year = Number(parts[2]);
    if (!month || !day || !year || *month < 1 || *month > 12 || *day < 1 || *day > 31)
        return std::nullopt;
    // Only a one- or two-digit year is read as this century: 24 becomes 2024, while 024 stays the
    // year 24.
    if (parts[2].size() <= 2)
        *year += 2000;
    const TDateTime date = EncodeDate(*year, *month, *day);
    // A day that does not decode back to itself after encoding is refused, as the comment's 02/30
    // shows.
    if (DecodeDateTime(date).day != *day) // 02/30 and the like
        return std::nullopt;
    return date;
}

std::optional<TSchedule> ParseOnce(std::string_view rest)
{
    const std::string body = Trim(rest);
    // The split is at the first space; the two spaces that ScheduleText puts between date and time
    // leave a leading space, which ParseTime trims.
    const std::size_t gap = body.find(' ');
    if (gap == std::string::npos)
        return std::nullopt;
    const auto date = ParseDate(std::string_view(body).substr(0, gap));
    const auto time = ParseTime(std::string_view(body).substr(gap + 1));
    if (!date || !time)
        return std::nullopt;
    TSchedule schedule;
    schedule.kind = TScheduleKind::Once;
    schedule.onceAt = PlusDays(*date, TimeOfDay(*time));
    return schedule;
}

std::optional<TSchedule> ParseEvery(std::string_view text)
{
    // The numbers come from between the words: "Every 2Hours30Mins" gives 2 and 30. They are not
    // clamped here; ScheduleText and FirstRunOf clamp them when used.
    const auto hours = Number(TextBetween(text, kEveryPrefix, kHours));
    const auto minutes = Number(TextBetween(text, kHours, kMins));
    if (!hours || !minutes)
        return std::nullopt;
    TSchedule schedule;
    schedule.kind = TScheduleKind::Every;
    schedule.everyHours = *hours;
    schedule.everyMinutes = *minutes;
    return schedule;
}

std::optional<TSchedule> ParseWeekly(std::string_view text)
{
    // The last " at " separates the days from the time, and it must come after the prefix. With no
    // weekday named, the parse still succeeds, and FirstRunOf then gives no run.
    const std::size_t at = text.rfind(" at ");
    if (!BeginsWith(text, kWeeklyEveryPrefix) || at == std::string_view::npos || at < kWeeklyEveryPrefix.size())
        return std::nullopt;
    const auto time = ParseTime(text.substr(at + 4));
    if (!time)
        return std::nullopt;
    TSchedule schedule;
    schedule.kind = TScheduleKind::Weekly;
    schedule.at = *time;
    schedule.weekdays = WeekdaysNamedIn(text.substr(kWeeklyEveryPrefix.size(), at - kWeeklyEveryPrefix.size()));
    return schedule;
}

} // namespace

std::string ScheduleDateText(TDateTime when)
{
    const TDateParts parts = DecodeDateTime(when);
    return TwoDigits(parts.month) + "/" + TwoDigits(parts.day) + "/" + TwoDigits(parts.year % 100);
}

std::string ScheduleTimeText(TScheduleTime time)
{
    return TwoDigits(time.hour) + ":" + TwoDigits(time.minute) + ":" + TwoDigits(time.second);
}

std::string ScheduleTimeText(TDateTime when)
{
    const TDateParts parts = DecodeDateTime(when);
    return ScheduleTimeText(TScheduleTime { parts.hour, parts.minute, parts.second });
}

std::string ScheduleText(const TSchedule& schedule)
{
    switch (schedule.kind) {
    case TScheduleKind::None:
        return {};
    case TScheduleKind::Now:
        return std::string(kNowPrefix);
    case TScheduleKind::Once:
        // Two spaces separate date and time; ParseOnce reads that back.
        return std::string(kOncePrefix) + ScheduleDateText(schedule.onceAt) + "  " + ScheduleTimeText(schedule.onceAt);
    case TScheduleKind::Every:
        return std::string(kEveryPrefix) + std::to_string(std::clamp(schedule.everyHours, 0, 23)) + std::string(kHours)
            + std::to_string(std::clamp(schedule.everyMinutes, 0, 59)) + std::string(kMins);
    case TScheduleKind::Daily:
        return std::string(kDailyAtPrefix) + ScheduleTimeText(schedule.at);
    case TScheduleKind::Weekly: {
        std::string days;
        // Days are written in the dialog's order, so weekday index 0 comes last.
        for (const int day : kDialogDayOrder) {
            if (!schedule.weekdays[static_cast<std::size_t>(day)])
                continue;
            if (!days.empty())
                days += ", ";
            days += kWeekdayNames[static_cast<std::size_t>(day)];
        }
        return std::string(kWeeklyEveryPrefix) + days + " at " + ScheduleTimeText(schedule.at);
    }
    }
    return {};
}

std::optional<TSchedule> ParseScheduleText(std::string_view text)
{
    // Empty text is a valid schedule of kind None, not a failure.
    if (text.empty())
        return TSchedule {};
    if (BeginsWith(text, kNowPrefix))
        return TSchedule { .kind = TScheduleKind::Now };
    if (BeginsWith(text, kOncePrefix))
        return ParseOnce(text.substr(kOncePrefix.size()));
    if (BeginsWith(text, kEveryPrefix))
        return ParseEvery(text);
    // "Daily at " is matched in full, so "Daily" alone is refused here, though NextRunAfterRun
    // matches the shorter prefix.
    if (BeginsWith(text, kDailyAtPrefix)) {
        const auto time = ParseTime(text.substr(kDailyAtPrefix.size()));
        if (!time)
            return std::nullopt;
        return TSchedule { .kind = TScheduleKind::Daily, .at = *time };
    }
    if (BeginsWith(text, kWeeklyPrefix))
        return ParseWeekly(text);
    return std::nullopt;
}

TDateTime FirstRunOf(const TSchedule& schedule, TDateTime now)
{
    switch (schedule.kind) {
    case TScheduleKind::None:
    case TScheduleKind::Now:
        // None and Now give the zero TDateTime, meaning no timed run.
        return {};
    case TScheduleKind::Once:
        return schedule.onceAt;
    case TScheduleKind::Every:
        return PlusDays(
            now, std::clamp(schedule.everyHours, 0, 23) / 24.0 + std::clamp(schedule.everyMinutes, 0, 59) / 1440.0);
    case TScheduleKind::Daily:
        // Today at the set time, or the next day if that moment has passed: at 18:00 with the time
        // at 08:00, D+0.333 is before now, so the result is D+1.333.
        return FirstDayFrom(PlusDays(DateOnly(now), TimeOfDay(schedule.at)), now, nullptr);
    case TScheduleKind::Weekly:
        if (!AnyDay(schedule.weekdays))
            return {};
        return FirstDayFrom(PlusDays(DateOnly(now), TimeOfDay(schedule.at)), now, &schedule.weekdays);
    }
    return {};
}

TScheduleState NextRunAfterRun(const TScheduleState& state, TDateTime now)
{
    TScheduleState next = state;
    // The stored text is read directly, so a text no parser would accept still advances if its
    // prefix matches, and unmatched text returns the state unchanged.
    const std::string_view text = state.schedule;
    const auto useUp = [&] {
        next.nextRun = TDateTime {};
        next.schedule.clear();
    };
    if (BeginsWith(text, kNowPrefix) || BeginsWith(text, kOncePrefix)) {
        // A run that has happened ends a Now or Once schedule: the text is cleared and the next
        // run is zeroed, while the status is kept as copied.
        useUp();
    } else if (BeginsWith(text, kEveryPrefix)) {
        // Missing numbers read as 0: the next run is then now.
        const int hours = StrToIntDef(TextBetween(text, kEveryPrefix, kHours), 0);
        const int minutes = StrToIntDef(TextBetween(text, kHours, kMins), 0);
        // Every counts from now, not from the previous planned run: 2 hours 30 minutes adds 0.0833
        // + 0.0208 days.
        next.nextRun = PlusDays(now, hours / 24.0 + minutes / 1440.0);
        next.status = TProjectStatus::Scheduled;
    } else if (BeginsWith(text, kDailyPrefix)) {
        // Daily and Weekly advance from the previous planned run, so the time of day it held is
        // kept.
        next.nextRun = FirstDayFrom(state.nextRun, now, nullptr);
        next.status = TProjectStatus::Scheduled;
    } else if (BeginsWith(text, kWeeklyPrefix)) {
        const std::array<bool, 7> days = WeekdaysNamedIn(text);
        if (!AnyDay(days)) {
            useUp();
            return next;
        }
        next.nextRun = FirstDayFrom(state.nextRun, now, &days);
        next.status = TProjectStatus::Scheduled;
    }
    return next;
}

void ComputeNextRun(TKSTask& task)
{
    // Status is read with load(), and the three fields are written back one at a time.
    const TScheduleState next = NextRunAfterRun({ task.Schedule, task.NextRun, task.Status.load() }, EngineNow());
    task.Schedule = next.schedule;
    task.NextRun = next.nextRun;
    task.Status = next.status;
}

} // namespace ks
