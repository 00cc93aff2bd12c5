// content/date_time.h — TDateTime: a moment as days (and fractions of a
// day) since 12/30/1899 00:00, local time, as the stored files count dates.
//
//   FormatFileDate(TDateTime{45000.5}) == "03/15/2023 12:00:00"
//   ParseFileDate("03/15/2023 12:00:00")->days == 45000.5
#pragma once

#include <ctime>
#include <optional>
#include <string>
#include <string_view>

namespace ks {

struct TDateTime {
    double days = 0.0;

    auto operator<=>(const TDateTime&) const = default;
    bool IsZero() const { return days == 0.0; }
};

inline constexpr double kSecondsPerDay = 86400.0;

// Present local time.
TDateTime Now();
TDateTime EncodeDate(int year, int month, int day);
TDateTime EncodeDateTime(int year, int month, int day, int hour, int minute, int second);
// Local time of a time_t, and back.
TDateTime FromTimeT(std::time_t t);
std::time_t ToTimeT(TDateTime when);
// Broken-down parts; day of week with Sunday = 0.
struct TDateParts {
    int year, month, day, hour, minute, second, millisecond, weekday;
};
TDateParts DecodeDateTime(TDateTime when);
// Sunday = 0 ... Saturday = 6.
int WeekdayIndex(TDateTime when);

// "mm/dd/yyyy hh:mm:ss", the form of dates in the stored files.
std::string FormatFileDate(TDateTime when);
// Reads that form, also without the seconds or the whole time, with one-digit
// fields, with a two-digit year (taken within fifty years of today), and a
// time alone ("01:30:00", a duration: day 0). Nothing when the text is not a
// valid date, such as "02/30/2023" or "13/01/2023".
std::optional<TDateTime> ParseFileDate(std::string_view text);

} // namespace ks
