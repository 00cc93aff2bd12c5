// outputs/reports/report_text.h — the value forms the two report text files share:
// the header line, the quoted data line, percentages and date-times.
//
//   ReportHeaderLine({"Status", "Title"})     == "Status,Title"
//   ReportDataLine({"保存", "A \"b\""})        == "\"保存\",\"A \"b\"\""   (values as they stand)
//   DoubledQuotes("A \"b\"")                   == "A \"\"b\"\""
//   ReportPercent(2, 3) == "67",  ReportPercent(1, 8) == "13",  ReportPercent(5, 0) == "0"
//   ReportDateText(EncodeDateTime(2004, 6, 19, 22, 22, 17), en_US) == "06/19/04 10:22:17 PM"
//   ReportDateText(EncodeDate(2004, 6, 19), en_US)                  == "06/19/04"
//   ReportDateText(TDateTime{}, en_US)                              == ""
#pragma once

#include "content/date_time.h"

#include <QLocale>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ks {

// Every line of a report file ends so, the last one too.
inline constexpr std::string_view kReportLineEnd = "\r\n";

// The names joined by ",", no quotes, no blanks.
std::string ReportHeaderLine(const std::vector<std::string>& names);
// Each value in double quotes, joined by ","; no escaping.
std::string ReportDataLine(const std::vector<std::string>& values);
// Every double quote doubled (the page titles of the page list).
std::string DoubledQuotes(std::string_view text);
// count * 100 / total rounded to a whole number (halves away from zero);
// "0" when total is 0.
std::string ReportPercent(std::int64_t count, std::int64_t total);
// when in the program's short date form ("mm/dd/yy", as everywhere the
// program shows a date), a blank and the locale's long time form without a
// time zone; the date alone at exactly midnight; "" when when is not after
// day 0.
std::string ReportDateText(TDateTime when, const QLocale& locale = QLocale::system());

} // namespace ks
