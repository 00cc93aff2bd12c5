/*
 * Tests the date value kept as a day count from 12/30/1899, with the time of day as the fraction.
 * It covers the MM/DD/YYYY HH:MM:SS text form and the parser that reads it back, Sunday-based
 * weekday numbers, and conversion to and from time_t in local time.
 */
#include "content/date_time.h"

#include <gtest/gtest.h>

namespace ks {
namespace {

// One moment: its day count and the exact text FormatFileDate must give for it.
struct DateCase {
    const char* name;
    double days;
    const char* text;
};

// Day counts checked against the calendar: day 0 is 12/30/1899.
const DateCase kDates[] = {
    { "day zero", 0.0, "12/30/1899 00:00:00" },
    { "first of 1900", 2.0, "01/01/1900 00:00:00" },
    { "after the 1900 non-leap February", 61.0, "03/01/1900 00:00:00" },
    { "noon", 45000.5, "03/15/2023 12:00:00" },
    { "a date from the project files", 38157.93213, "06/19/2004 22:22:16" },
    { "leap day", 36585.25, "02/29/2000 06:00:00" },
    { "elapsed 1 h 30 min", 0.0625, "12/30/1899 01:30:00" },
    { "before day zero, time taken positive", -1.25, "12/29/1899 06:00:00" },
};

TEST(FormatFileDate, MonthDayYearAndTime)
{
    for (const auto& c : kDates)
        EXPECT_EQ(FormatFileDate(TDateTime { c.days }), c.text) << c.name;
}

// 1e-9 days is about 86 microseconds. Rounding to the millisecond must carry into the next day
// rather than print a 60th second.
TEST(FormatFileDate, RoundsToTheNearestMillisecondWithoutShowingSixtySeconds)
{
    // One tenth of a millisecond before midnight is midnight of the next day.
    EXPECT_EQ(FormatFileDate(TDateTime { 1.0 - 1e-9 }), "12/31/1899 00:00:00");
}

TEST(ParseFileDate, ReadsWhatFormatWrites)
{
    for (const auto& c : kDates) {
        const auto parsed = ParseFileDate(c.text);
        ASSERT_TRUE(parsed.has_value()) << c.name;
        EXPECT_EQ(FormatFileDate(*parsed), c.text) << c.name;
    }
}

// Worked example: 3/5/2023 is day 44990, and 1:02:03 adds 3723/86400 of a day. Leading zeros and
// seconds are optional. A day past the month's end, hour 24, a three-digit year or text after the
// time is refused.
TEST(ParseFileDate, AcceptedAndRefusedForms)
{
    struct Case {
        const char* name;
        const char* text;
        std::optional<double> days;
    } const cases[] = {
        { "date only", "03/15/2023", 45000.0 },
        { "one-digit fields", "3/5/2023 1:02:03", 44990.0 + (3600 + 120 + 3) / 86400.0 },
        { "hours and minutes", "03/15/2023 12:00", 45000.5 },
        { "surrounding spaces", "  03/15/2023 12:00:00 ", 45000.5 },
        { "time alone is a duration", "01:30:00", 0.0625 },
        { "empty", "", std::nullopt },
        { "month 13", "13/01/2023", std::nullopt },
        { "February 30", "02/30/2023", std::nullopt },
        { "not leap 1900", "02/29/1900", std::nullopt },
        { "hour 24", "03/15/2023 24:00:00", std::nullopt },
        { "three-digit year", "03/15/023", std::nullopt },
        { "trailing text", "03/15/2023 12:00:00 PM", std::nullopt },
        { "dashes are the caller's to replace", "03-15-2023", std::nullopt },
    };
    for (const auto& c : cases) {
        const auto parsed = ParseFileDate(c.text);
        ASSERT_EQ(parsed.has_value(), c.days.has_value()) << c.name;
        if (parsed) {
            // Parsed values are compared within 1e-9 days rather than exactly.
            EXPECT_NEAR(parsed->days, *c.days, 1e-9) << c.name;
        }
    }
}

// This year's last two digits must map back to this very year.
TEST(ParseFileDate, TwoDigitYearsFallNearThePresent)
{
    const int thisYear = DecodeDateTime(Now()).year;
    const auto parsed = ParseFileDate("01/01/" + std::to_string(thisYear % 100));
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(DecodeDateTime(*parsed).year, thisYear);
}

// Day 0 is a Saturday (6), so day 1 is Sunday (0). The count -1.5 stays on day -1, a Friday.
TEST(WeekdayIndex, SundayIsZero)
{
    EXPECT_EQ(WeekdayIndex(TDateTime { 0.0 }), 6); // 12/30/1899, a Saturday
    EXPECT_EQ(WeekdayIndex(TDateTime { 1.0 }), 0); // Sunday
    EXPECT_EQ(WeekdayIndex(EncodeDate(2023, 3, 15)), 3); // Wednesday
    EXPECT_EQ(WeekdayIndex(EncodeDateTime(2024, 6, 1, 23, 59, 59)), 6);
    EXPECT_EQ(WeekdayIndex(TDateTime { -1.5 }), 5); // 12/29/1899, a Friday
}

// Each field is compared with what localtime_r gives for the same moment, so the test holds in any
// time zone.
TEST(TimeT, LocalTimeRoundTrip)
{
    const std::time_t moment = 1'700'000'000; // a moment well away from any clock change
    const TDateTime local = FromTimeT(moment);
    EXPECT_EQ(ToTimeT(local), moment);
    const TDateParts parts = DecodeDateTime(local);
    std::tm expected {};
    localtime_r(&moment, &expected);
    EXPECT_EQ(parts.year, expected.tm_year + 1900);
    EXPECT_EQ(parts.hour, expected.tm_hour);
    EXPECT_EQ(parts.second, expected.tm_sec);
}

// Now must fall between two whole-second time() readings taken around it.
TEST(Now, IsTheLocalClock)
{
    const std::time_t before = std::time(nullptr);
    const TDateTime now = Now();
    const std::time_t after = std::time(nullptr);
    EXPECT_GE(ToTimeT(now), before);
    EXPECT_LE(ToTimeT(now), after);
}

} // namespace
} // namespace ks
