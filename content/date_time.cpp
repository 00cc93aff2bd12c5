/*
 * Converts between a day-count time value, counting days since 12/30/1899 with the time of day as
 * the fraction, and calendar parts, the C time functions and the "MM/DD/YYYY hh:mm:ss" text form.
 * Split and Combine move between the double and a whole day plus milliseconds, keeping the sign
 * rule for negative counts. DaysFromCivil and CivilFromDays turn day numbers into dates and back,
 * shifted by the 25569 days between the two epochs. Now, FromTimeT and ToTimeT go through the
 * local time zone, and ParseFileDate accepts a date, a time or both, rejecting any text left over.
 */
#include "content/date_time.h"

#include <chrono>
#include <cmath>
#include <cstdio>

namespace ks {

namespace {

constexpr std::int64_t kMsPerDay = 86'400'000;
// Day count of 01/01/1970 in the 12/30/1899 count.
constexpr std::int64_t kUnixEpochDays = 25'569;

// Days since 01/01/1970 of a proleptic Gregorian date (H. Hinnant's algorithm).
std::int64_t DaysFromCivil(std::int64_t year, unsigned month, unsigned day)
{
    // Years are counted from March, so January and February belong to the year before and each
    // leap day falls at the end of a counted year.
    year -= month <= 2 ? 1 : 0;
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const auto yearOfEra = static_cast<unsigned>(year - era * 400);
    const unsigned dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // 719468 is the day number of 1970-01-01 counted from 0000-03-01, so 1970-01-01 yields 0.
    return era * 146'097 + static_cast<std::int64_t>(dayOfEra) - 719'468;
}

struct CivilDate {
    std::int64_t year;
    unsigned month;
    unsigned day;
};

CivilDate CivilFromDays(std::int64_t days)
{
    days += 719'468;
    const std::int64_t era = (days >= 0 ? days : days - 146'096) / 146'097;
    const auto dayOfEra = static_cast<unsigned>(days - era * 146'097);
    // Worked example for days 0: the count becomes 719468, era 4, dayOfEra 135080, yearOfEra 369,
    // dayOfYear 306, mp 10, day 1, month 1, and year 369 + 1600 + 1 = 1970.
    const unsigned yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36'524 - dayOfEra / 146'096) / 365;
    const unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const unsigned mp = (5 * dayOfYear + 2) / 153;
    const unsigned day = dayOfYear - (153 * mp + 2) / 5 + 1;
    const unsigned month = mp < 10 ? mp + 3 : mp - 9;
    return { static_cast<std::int64_t>(yearOfEra) + era * 400 + (month <= 2 ? 1 : 0), month, day };
}

bool IsLeapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month)
{
    static constexpr int days[] = { 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };
    // month must be 1..12; ParseDate checks this before it calls.
    return (month == 2 && IsLeapYear(year)) ? 29 : days[month - 1];
}

// A calendar day and the milliseconds into it.
struct DayAndTime {
    std::int64_t day;
    std::int64_t ms;
};

// The time of a negative count is its fraction taken positive: -1.25 is
// 12/29/1899 06:00, as the day counts of stored files have always meant.
DayAndTime Split(TDateTime when)
{
    const double whole = std::trunc(when.days);
    std::int64_t day = static_cast<std::int64_t>(whole);
    // Rounding to the millisecond can reach a whole day, as with 0.9999999999; that day is then
    // carried away from zero.
    std::int64_t ms = std::llround(std::fabs(when.days - whole) * static_cast<double>(kMsPerDay));
    if (ms >= kMsPerDay) {
        ms -= kMsPerDay;
        day += when.days < 0 ? -1 : 1;
    }
    return { day, ms };
}

TDateTime Combine(std::int64_t day, std::int64_t ms)
{
    const double time = static_cast<double>(ms) / static_cast<double>(kMsPerDay);
    const auto date = static_cast<double>(day);
    // For a negative day the time is subtracted, so Split reads the same fraction back: day -1 and
    // 6 hours give -1.25.
    return TDateTime { date < 0 ? date - time : date + time };
}

TDateTime FromLocalParts(const std::tm& parts, std::int64_t ms)
{
    const TDateTime date = EncodeDate(parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday);
    const std::int64_t timeMs = (parts.tm_hour * 3600LL + parts.tm_min * 60LL + parts.tm_sec) * 1000 + ms;
    return Combine(static_cast<std::int64_t>(date.days), timeMs);
}

// Reads one unsigned decimal field of 1 to maxDigits digits at text[pos].
bool ReadNumber(std::string_view text, std::size_t& pos, int maxDigits, int& value, int& digits)
{
    value = 0;
    digits = 0;
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9' && digits < maxDigits) {
        value = value * 10 + (text[pos] - '0');
        ++pos;
        ++digits;
    }
    return digits > 0;
}

bool Expect(std::string_view text, std::size_t& pos, char c)
{
    if (pos < text.size() && text[pos] == c) {
        ++pos;
        return true;
    }
    return false;
}

// Two-digit years fall in the hundred years from fifty years ago.
int ExpandYear(int year)
{
    const int current = DecodeDateTime(Now()).year;
    int full = current - current % 100 + year;
    // The result falls between current-50 and current+49. In a year ending in 30, "95" goes to the
    // previous century and "79" stays in this one.
    if (full < current - 50)
        full += 100;
    else if (full >= current + 50)
        full -= 100;
    return full;
}

std::optional<TDateTime> ParseDate(std::string_view text, std::size_t& pos)
{
    int month = 0, day = 0, year = 0, digits = 0;
    if (!ReadNumber(text, pos, 2, month, digits) || !Expect(text, pos, '/'))
        return std::nullopt;
    if (!ReadNumber(text, pos, 2, day, digits) || !Expect(text, pos, '/'))
        return std::nullopt;
    // A year of 1 or 2 digits is expanded, a year of 4 digits is taken as it is, and 3 digits are
    // rejected.
    if (!ReadNumber(text, pos, 4, year, digits) || digits == 3)
        return std::nullopt;
    if (digits <= 2)
        year = ExpandYear(year);
    // The day is checked against the month's length in the expanded year, so 02/29 passes only in
    // leap years.
    if (month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month))
        return std::nullopt;
    return EncodeDate(year, month, day);
}

// "h:m" or "h:m:s" as milliseconds into the day.
std::optional<std::int64_t> ParseTime(std::string_view text, std::size_t& pos)
{
    int hour = 0, minute = 0, second = 0, digits = 0;
    if (!ReadNumber(text, pos, 2, hour, digits) || !Expect(text, pos, ':'))
        return std::nullopt;
    if (!ReadNumber(text, pos, 2, minute, digits))
        return std::nullopt;
    // Seconds are optional, but a second ":" must be followed by digits, so "10:30:" is rejected.
    if (Expect(text, pos, ':') && !ReadNumber(text, pos, 2, second, digits))
        return std::nullopt;
    if (hour > 23 || minute > 59 || second > 59)
        return std::nullopt;
    return (hour * 3600LL + minute * 60LL + second) * 1000;
}

void SkipSpaces(std::string_view text, std::size_t& pos)
{
    while (pos < text.size() && text[pos] == ' ')
        ++pos;
}

} // namespace

TDateTime Now()
{
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    // A reading before 1970 gives a negative remainder, which is clamped to 0 below.
    const auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm parts {};
    localtime_r(&seconds, &parts);
    return FromLocalParts(parts, ms < 0 ? 0 : ms);
}

TDateTime EncodeDate(int year, int month, int day)
{
    return TDateTime { static_cast<double>(
        DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) + kUnixEpochDays) };
}

TDateTime EncodeDateTime(int year, int month, int day, int hour, int minute, int second)
{
    const auto date = static_cast<std::int64_t>(EncodeDate(year, month, day).days);
    return Combine(date, (hour * 3600LL + minute * 60LL + second) * 1000);
}

TDateTime FromTimeT(std::time_t t)
{
    std::tm parts {};
    localtime_r(&t, &parts);
    return FromLocalParts(parts, 0);
}

std::time_t ToTimeT(TDateTime when)
{
    const TDateParts parts = DecodeDateTime(when);
    std::tm local {};
    local.tm_year = parts.year - 1900;
    local.tm_mon = parts.month - 1;
    local.tm_mday = parts.day;
    local.tm_hour = parts.hour;
    local.tm_min = parts.minute;
    local.tm_sec = parts.second;
    // With tm_isdst set to -1, mktime works out daylight saving time for the local date itself.
    local.tm_isdst = -1;
    return std::mktime(&local);
}

TDateParts DecodeDateTime(TDateTime when)
{
    const DayAndTime split = Split(when);
    const CivilDate date = CivilFromDays(split.day - kUnixEpochDays);
    TDateParts parts {};
    parts.year = static_cast<int>(date.year);
    parts.month = static_cast<int>(date.month);
    parts.day = static_cast<int>(date.day);
    parts.hour = static_cast<int>(split.ms / 3'600'000);
    parts.minute = static_cast<int>(split.ms / 60'000 % 60);
    parts.second = static_cast<int>(split.ms / 1000 % 60);
    parts.millisecond = static_cast<int>(split.ms % 1000);
    // 12/30/1899, day 0, was a Saturday.
    parts.weekday = static_cast<int>(((split.day + 6) % 7 + 7) % 7);
    return parts;
}

int WeekdayIndex(TDateTime when)
{
    return DecodeDateTime(when).weekday;
}

std::string FormatFileDate(TDateTime when)
{
    const TDateParts p = DecodeDateTime(when);
    char text[48];
    std::snprintf(
        text, sizeof text, "%02d/%02d/%04d %02d:%02d:%02d", p.month, p.day, p.year, p.hour, p.minute, p.second);
    return text;
}

std::optional<TDateTime> ParseFileDate(std::string_view text)
{
    std::size_t pos = 0;
    SkipSpaces(text, pos);
    std::optional<TDateTime> date;
    // A time alone (no "/" before its ":") is a time on day 0, as durations are written.
    const std::size_t slash = text.find('/');
    // find(':') is npos when there is no colon, so a date given alone still counts as a date.
    if (slash != std::string_view::npos && slash < text.find(':')) {
        date = ParseDate(text, pos);
        if (!date)
            return std::nullopt;
        SkipSpaces(text, pos);
    }
    std::int64_t ms = 0;
    if (pos < text.size()) {
        const auto time = ParseTime(text, pos);
        if (!time)
            return std::nullopt;
        ms = *time;
        SkipSpaces(text, pos);
    } else if (!date) {
        return std::nullopt;
    }
    if (pos != text.size())
        return std::nullopt;
    // A time given alone lands on day 0, so "01:30" gives 0.0625.
    return Combine(date ? static_cast<std::int64_t>(date->days) : 0, ms);
}

} // namespace ks
