// Schedule texts: writing and reading every form, the first Next Run a
// schedule starts with, and how each form moves Next Run on after a run.
#include "engine/project/schedule_text.h"

#include "engine/app/app_context.h"
#include "engine/core/engine_clock.h"
#include "engine/project/project.h"
#include "tests/support/temp_app.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

namespace ks {
namespace {

// Wednesday, 15 May 2024.
TDateTime At(int day, int hour, int minute = 0, int second = 0)
{
    // Every test time falls in May 2024, so a case gives only the day and the clock time; day 15
    // is the Wednesday the comment above names.
    return EncodeDateTime(2024, 5, day, hour, minute, second);
}

std::string Show(TDateTime when)
{
    // A zero time prints as "0" and any other time as a file date, so two times compare as
    // readable text in a failure.
    return when.IsZero() ? "0" : FormatFileDate(when);
}

// --- after a run ---

struct AfterRunCase {
    // One row of the table: a schedule text, the Next Run it had, the moment the run ends, and
    // what text, Next Run and status should follow.
    const char* name;
    std::string schedule;
    TDateTime nextRunBefore;
    TDateTime now;
    std::string expectedSchedule;
    TDateTime expectedNextRun;
    TProjectStatus expectedStatus;
};

void PrintTo(const AfterRunCase& c, std::ostream* os)
{
    *os << c.name;
}

class NextRunAfterRunTable : public testing::TestWithParam<AfterRunCase> { };

TEST_P(NextRunAfterRunTable, MovesNextRunOn)
{
    const AfterRunCase& c = GetParam();
    // Every row enters as Downloading, so an expected Downloading means the status was left alone.
    const TScheduleState after = NextRunAfterRun({ c.schedule, c.nextRunBefore, TProjectStatus::Downloading }, c.now);
    EXPECT_EQ(after.schedule, c.expectedSchedule);
    EXPECT_EQ(Show(after.nextRun), Show(c.expectedNextRun));
    EXPECT_EQ(after.status, c.expectedStatus);
}

// In the Every row, the run ends at 10:05 and the next run is 11:35, counted from the end and not
// from the old 08:00. In the Daily row three days behind, 08:00 on the 15th has passed at 09:00,
// so the next run is the 16th. The weekly rows end on Wednesday, go to Friday the 17th, and from
// Friday after 08:00 go to Monday the 20th. Unknown text keeps both its text and its old Next Run.
INSTANTIATE_TEST_SUITE_P(Forms, NextRunAfterRunTable,
    testing::Values(AfterRunCase { "NowIsUsedUp", "Now", {}, At(15, 10), "", {}, TProjectStatus::Downloading },
        AfterRunCase {
            "OnceIsUsedUp", "Once at 05/15/24  09:00:00", At(15, 9), At(15, 10), "", {}, TProjectStatus::Downloading },
        AfterRunCase { "EveryOneHourThirtyAfterTheRun", "Every 1Hours30Mins", At(15, 8), At(15, 10, 5),
            "Every 1Hours30Mins", At(15, 11, 35), TProjectStatus::Scheduled },
        AfterRunCase { "EveryWithoutNumbersIsNow", "Every HoursMins", At(15, 8), At(15, 10), "Every HoursMins",
            At(15, 10), TProjectStatus::Scheduled },
        AfterRunCase { "DailyThreeDaysBehindMovesToFirstDayNotPast", "Daily at 08:00:00", At(12, 8), At(15, 9),
            "Daily at 08:00:00", At(16, 8), TProjectStatus::Scheduled },
        AfterRunCase { "DailyLaterTodayStaysToday", "Daily at 08:00:00", At(12, 8), At(15, 7), "Daily at 08:00:00",
            At(15, 8), TProjectStatus::Scheduled },
        AfterRunCase { "DailyWithoutNextRunStillEnds", "Daily at 08:00:00", {}, At(15, 9), "Daily at 08:00:00",
            At(16, 0), TProjectStatus::Scheduled },
        AfterRunCase { "WeeklyMonFriFinishingWednesdayGoesToFriday", "Weekly every Mon, Fri at 08:00:00", At(13, 8),
            At(15, 14), "Weekly every Mon, Fri at 08:00:00", At(17, 8), TProjectStatus::Scheduled },
        AfterRunCase { "WeeklyMonFriFinishingFridayEarlyStaysFriday", "Weekly every Mon, Fri at 08:00:00", At(13, 8),
            At(17, 7), "Weekly every Mon, Fri at 08:00:00", At(17, 8), TProjectStatus::Scheduled },
        AfterRunCase { "WeeklyMonFriFinishingFridayLateGoesToMonday", "Weekly every Mon, Fri at 08:00:00", At(17, 8),
            At(17, 9), "Weekly every Mon, Fri at 08:00:00", At(20, 8), TProjectStatus::Scheduled },
        AfterRunCase { "WeeklyWithoutDayIsUsedUpInsteadOfSearchingForever", "Weekly every  at 08:00:00", At(13, 8),
            At(15, 9), "", {}, TProjectStatus::Downloading },
        AfterRunCase { "UnknownTextUnchanged", "Sometimes", At(13, 8), At(15, 9), "Sometimes", At(13, 8),
            TProjectStatus::Downloading },
        AfterRunCase { "UnscheduledUnchanged", "", {}, At(15, 9), "", {}, TProjectStatus::Downloading }),
    [](const testing::TestParamInfo<AfterRunCase>& info) { return std::string(info.param.name); });

// --- the first Next Run of a schedule (the schedule dialog) ---

struct FirstRunCase {
    // One row: a schedule as the dialog builds it, the current time, and the first Next Run
    // expected.
    const char* name;
    TSchedule schedule;
    TDateTime now;
    TDateTime expected;
};

void PrintTo(const FirstRunCase& c, std::ostream* os)
{
    *os << c.name;
}

class FirstRunTable : public testing::TestWithParam<FirstRunCase> { };

TEST_P(FirstRunTable, StartsAt)
{
    const FirstRunCase& c = GetParam();
    // Compares the first run through Show, so a zero result reads "0".
    EXPECT_EQ(Show(FirstRunOf(c.schedule, c.now)), Show(c.expected));
}

// Builds a weekly schedule from day indices, where 0 is Sunday (kSunday is used with { 0 }) and 1
// is Monday.
TSchedule Weekly(std::initializer_list<int> days, TScheduleTime at)
{
    TSchedule s { .kind = TScheduleKind::Weekly, .at = at };
    for (const int day : days)
        s.weekdays[static_cast<std::size_t>(day)] = true;
    return s;
}

// Sunday, 19 May 2024 at 10:00.
const TDateTime kSunday = At(19, 10);

// A Once time already past is returned as it is, not moved on. Every adds 2h15 to 09:00 and gives
// 11:15. On Sunday at 10:00, a Sunday-only 08:00 schedule has passed for today, so it gives the
// 26th, while an 18:00 one gives the same day. A weekly schedule with no day gives zero.
INSTANTIATE_TEST_SUITE_P(Forms, FirstRunTable,
    testing::Values(FirstRunCase { "UnscheduledIsZero", {}, At(15, 9), {} },
        FirstRunCase {
            "OnceInThePastIsKept", { .kind = TScheduleKind::Once, .onceAt = At(1, 8) }, At(15, 9), At(1, 8) },
        FirstRunCase { "EveryAddsTheInterval", { .kind = TScheduleKind::Every, .everyHours = 2, .everyMinutes = 15 },
            At(15, 9), At(15, 11, 15) },
        FirstRunCase {
            "DailyLaterTodayIsToday", { .kind = TScheduleKind::Daily, .at = { 18, 0, 0 } }, At(15, 9), At(15, 18) },
        FirstRunCase {
            "DailyEarlierIsTomorrow", { .kind = TScheduleKind::Daily, .at = { 8, 0, 0 } }, At(15, 9), At(16, 8) },
        FirstRunCase {
            "WeeklySundayOnlyOnSundayPastTheTimeIsNextWeek", Weekly({ 0 }, { 8, 0, 0 }), kSunday, At(26, 8) },
        FirstRunCase {
            "WeeklySundayOnlyOnSundayBeforeTheTimeIsToday", Weekly({ 0 }, { 18, 0, 0 }), kSunday, At(19, 18) },
        FirstRunCase { "WeeklyWithoutDayIsZero", Weekly({}, { 8, 0, 0 }), At(15, 9), {} }),
    [](const testing::TestParamInfo<FirstRunCase>& info) { return std::string(info.param.name); });

// --- writing and reading the texts ---

TEST(ScheduleText, WritesEveryForm)
{
    EXPECT_EQ(ScheduleText({}), "");
    EXPECT_EQ(ScheduleText({ .kind = TScheduleKind::Now }), "Now");
    // Once writes a two-digit year and two spaces before the time.
    EXPECT_EQ(ScheduleText({ .kind = TScheduleKind::Once, .onceAt = At(17, 8, 5, 9) }), "Once at 05/17/24  08:05:09");
    EXPECT_EQ(
        ScheduleText({ .kind = TScheduleKind::Every, .everyHours = 1, .everyMinutes = 30 }), "Every 1Hours30Mins");
    // The dialog corrects numbers beyond a day's hours and an hour's minutes.
    EXPECT_EQ(
        ScheduleText({ .kind = TScheduleKind::Every, .everyHours = 30, .everyMinutes = 90 }), "Every 23Hours59Mins");
    // Daily writes the time with two digits in each field.
    EXPECT_EQ(ScheduleText({ .kind = TScheduleKind::Daily, .at = { 8, 0, 0 } }), "Daily at 08:00:00");
    // Days in the dialog's order, Monday first and Sunday last.
    EXPECT_EQ(ScheduleText(Weekly({ 0, 3, 1 }, { 20, 30, 0 })), "Weekly every Mon, Wed, Sun at 20:30:00");
}

TEST(ScheduleText, ReadsWhatItWrites)
{
    // Covers one of each form: unscheduled, Now, Once, Every, Daily and Weekly.
    const TSchedule forms[] = {
        {},
        { .kind = TScheduleKind::Now },
        { .kind = TScheduleKind::Once, .onceAt = At(17, 8, 5, 9) },
        { .kind = TScheduleKind::Every, .everyHours = 4, .everyMinutes = 5 },
        { .kind = TScheduleKind::Daily, .at = { 23, 59, 58 } },
        Weekly({ 1, 5 }, { 8, 0, 0 }),
    };
    // Each text must read back into a schedule that writes the very same text.
    for (const TSchedule& form : forms) {
        const std::string text = ScheduleText(form);
        const std::optional<TSchedule> read = ParseScheduleText(text);
        ASSERT_TRUE(read) << text;
        EXPECT_EQ(ScheduleText(*read), text);
    }
}

TEST(ScheduleText, ReadsTimesOfOtherSystems)
{
    // 12-hour times are read as well: 8 PM becomes hour 20, and 12:30 AM becomes hour 0.
    const auto daily = ParseScheduleText("Daily at 8:00:00 PM");
    ASSERT_TRUE(daily);
    EXPECT_EQ(daily->at.hour, 20);
    const auto weekly = ParseScheduleText("Weekly every Tue at 12:30 AM");
    ASSERT_TRUE(weekly);
    EXPECT_EQ(weekly->at.hour, 0);
    EXPECT_EQ(weekly->at.minute, 30);
    EXPECT_TRUE(weekly->weekdays[2]);
    // A four-digit year is accepted beside the two-digit one it writes.
    const auto once = ParseScheduleText("Once at 05/17/2024  08:00:00");
    ASSERT_TRUE(once);
    EXPECT_EQ(Show(once->onceAt), Show(At(17, 8)));
}

TEST(ScheduleText, RefusesTextsItCannotRead)
{
    // The reader refuses month 13, 30 February, hour 25, a word for a time, Every without minutes,
    // Weekly without a time, and an unknown word.
    for (const char* text : { "Once at 13/45/24  08:00:00", "Once at 02/30/24  08:00:00", "Daily at 25:00:00",
             "Daily at noon", "Every 1Hours", "Weekly every Mon", "Later" })
        EXPECT_FALSE(ParseScheduleText(text)) << text;
}

// --- a project after its run ---

TEST(ComputeNextRun, OnceLeavesActiveProjectsAfterItsRun)
{
    test::TempApp world;
    // The engine clock reads 10:00 on the 15th, after the Once time of 09:00, so the schedule is
    // used up.
    TEngineClockOverride clock([] { return At(15, 10); });
    TKSTask task;
    task.FileName = world.ProjectsFolder() + "General/once.kprj";
    task.URL = "http://127.0.0.1/";
    task.Destination = world.SitesFolder() + "once/";
    task.Schedule = "Once at 05/15/24  09:00:00";
    task.NextRun = At(15, 9);
    task.Status = TProjectStatus::Scheduled;
    task.SaveProject();
    App().TrackActiveProject(task);
    ASSERT_TRUE(App().IsActiveProject(task.FileName));

    // ComputeNextRun clears the text and the Next Run; the project leaves the active list only
    // after it is saved and tracked again.
    ComputeNextRun(task);
    task.Status = TProjectStatus::Stopped; // what the stop does next
    task.SaveProject();
    App().TrackActiveProject(task);

    EXPECT_EQ(task.Schedule, "");
    EXPECT_TRUE(task.NextRun.IsZero());
    EXPECT_FALSE(App().IsActiveProject(task.FileName));
}

TEST(ComputeNextRun, UsesTheEngineClock)
{
    test::TempApp world;
    // The computation must use this clock and not the wall clock: 10:00 plus 1h30 gives 11:30, and
    // the project becomes Scheduled.
    TEngineClockOverride clock([] { return At(15, 10); });
    TKSTask task;
    task.Schedule = "Every 1Hours30Mins";
    ComputeNextRun(task);
    EXPECT_EQ(Show(task.NextRun), Show(At(15, 11, 30)));
    EXPECT_EQ(task.Status, TProjectStatus::Scheduled);
}

} // namespace
} // namespace ks
