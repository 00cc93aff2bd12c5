// ui/common/project_stats.h — what the statistics strip of the main
// window shows for a project: the status word, the name, the statistics
// line and the name's hint with the three percentages.
//
//   TProjectCounters c { .pagesSaved = 3, .pageErrors = 1, .totalPages = 8, ... .running = true };
//   const TProjectStatsTexts texts = ProjectStatsTexts(c);
//   texts.status == "正在下载: "
//   texts.statistics == "已下载: 4   排队: 4     (12.0 KB)"
//
// Plain values in, texts out: the window reads the counters from a project
// (ReadProjectCounters) and shows what this returns. The words are in the
// language in use (ui_texts.h), so texts built again after a change of
// language show the new one.
#pragma once

#include <QString>

#include <cstdint>

namespace ks {

class TKSTask;

struct TProjectCounters {
    QString name;
    int pagesSaved = 0;
    int pageErrors = 0;
    int totalPages = 0;
    int resourcesSaved = 0;
    int resourceErrors = 0;
    int totalResources = 0;
    std::int64_t totalBytes = 0;
    bool running = false; // downloading or download complete
    bool pageSaver = false;
    bool complete = false; // project complete
    bool paused = false; // not running, and its download-state file exists
};

struct TProjectStatsTexts {
    QString status; // "正在下载: ", "方案完成: ", ...
    QString name;
    QString nameHint; // lines separated by CR LF
    QString statistics;
    bool statisticsVisible = true;
    bool pageSaverIcon = false;
};

// part / total × 100 rounded to the nearest whole number; 0 when total is 0.
int RoundedPercent(int part, int total);

TProjectStatsTexts ProjectStatsTexts(const TProjectCounters& counters);

// The counters of task as the strip shows them. Reads only atomics and the
// file system, so it is safe while the engine runs.
TProjectCounters ReadProjectCounters(TKSTask& task);

} // namespace ks
