// ui/run_views/progress_graph_texts.h — what the progress graph shows for one
// sample of the active project: the three counter labels, the progress bar
// and the rate label. Plain values in, texts out.
//
//   TProjectCounters c { .pagesSaved = 3, .pageErrors = 1, .totalPages = 8, ... };
//   const TProgressGraphTexts t = ProgressGraphTexts(c, 90);
//   t.pages == "页面: 4/8 (50%)"
//   t.rate  == "12.0 KB 在 0.1 KB/秒    0: 01: 30"
//
// The clock counts whole days into its hours: a run of a day and two hours
// shows "26: 00: 00", and its rate divides by every second of it.
#pragma once

#include <QString>

#include <cstdint>

namespace ks {

struct TProjectCounters;

struct TProgressGraphTexts {
    QString pages;
    QString media;
    QString errors;
    int percentDone = 0; // the progress bar
    QString progressHint;
    QString rate;
};

// Hours (days included), minutes and seconds: "0: 01: 30", "26: 00: 05".
QString ElapsedClockText(std::int64_t seconds);
// KB per second over the whole run; 0 before the first second.
double AverageRate(double kilobytes, std::int64_t seconds);

TProgressGraphTexts ProgressGraphTexts(const TProjectCounters& counters, std::int64_t seconds);

} // namespace ks
