// ui/save_list/url_series.h — the addresses of a numbered series: every
// "%x%" of a pattern replaced by each number from start to end.
//
//   SeriesAddresses("http://h/p%x%.htm", "8", "11", 2)
//       == {"http://h/p08.htm", "http://h/p09.htm", "http://h/p10.htm", "http://h/p11.htm"}
//   SeriesAddresses("http://h/p%x%.htm", "5", "3", 0) == {}      (end below start)
//   SeriesAddresses("http://h/p%x%.htm", "x", "1", 0) == {"http://h/p0.htm", "http://h/p1.htm"}
#pragma once

#include <QString>
#include <QStringList>

namespace ks {

inline constexpr const char* kSeriesMark = "%x%";
// Numbers past this many are not made (a typing slip must not freeze the window).
inline constexpr qint64 kMaxSeriesLength = 1'000'000;

// digits: the least number of digits (0 pads nothing; 2, 3 or 4 pad with
// "0" on the left). Unreadable start or end text counts 0.
QStringList SeriesAddresses(const QString& pattern, const QString& startText, const QString& endText, int digits);

} // namespace ks
