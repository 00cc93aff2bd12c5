// The main window's statistics strip, rate chart and placement: values in,
// texts and bounds out.
#include "ui/common/project_stats.h"
#include "ui/common/transfer_rate.h"
#include "ui/main_window/window_placement.h"

#include <gtest/gtest.h>

namespace ks {
namespace {

// Traced numbers: 2 pages + 1 page error + 4 resources = 7 downloaded; 8 + 6 totals − 7 = 7
// queued. Pages read 3/8 because the errors are counted as done, which rounds 37.5% up to 38%.
// Media 4/6 gives 67%, errors 1/14 gives 7%, and 12,800 bytes / 1024 gives 12.5 KB.
TEST(ProjectStats, PercentagesAndTextsFromCounters)
{
    TProjectCounters c;
    c.name = QStringLiteral("site");
    c.pagesSaved = 2;
    c.pageErrors = 1;
    c.totalPages = 8;
    c.resourcesSaved = 4;
    c.resourceErrors = 0;
    c.totalResources = 6;
    c.totalBytes = 12 * 1024 + 512;
    c.running = true;
    const TProjectStatsTexts texts = ProjectStatsTexts(c);
    EXPECT_EQ(texts.status, QStringLiteral("正在下载: "));
    EXPECT_EQ(texts.name, QStringLiteral("site"));
    EXPECT_EQ(texts.statistics, QStringLiteral("已下载: 7   排队: 7     (12.5 KB)"));
    EXPECT_EQ(texts.nameHint,
        QStringLiteral(
            "方案: site\r\n\r\n页面: 3/8 -> 38%\r\n媒体: 4/6 -> 67%\r\n错误: 1/14 -> 7%\r\n\r\n已下载: 7\r\n排队: 7"));
    EXPECT_TRUE(texts.statisticsVisible);
}

// A total of zero gives 0% rather than a division by zero. Default counters have no state flag
// set, so the plain status word is used.
TEST(ProjectStats, ZeroTotalsReadZero)
{
    TProjectCounters counters;
    counters.name = QStringLiteral("empty");
    const TProjectStatsTexts texts = ProjectStatsTexts(counters);
    EXPECT_EQ(texts.status, QStringLiteral("方案: "));
    EXPECT_TRUE(texts.nameHint.contains(QStringLiteral("页面: 0/0 -> 0%")));
    EXPECT_TRUE(texts.nameHint.contains(QStringLiteral("错误: 0/0 -> 0%")));
    EXPECT_EQ(texts.statistics, QStringLiteral("已下载: 0   排队: 0     (0.0 KB)"));
}

// The status word is chosen by the first flag set, in the order running, page saver, complete,
// paused. In these cases the statistics line is hidden exactly when the page-saver flag is set,
// whatever the run state.
TEST(ProjectStats, StatusWordByFirstMatch)
{
    struct Case {
        const char* name;
        bool running, pageSaver, complete, paused;
        const char16_t* status;
        bool statisticsVisible;
    } cases[] = {
        { "running_wins", true, true, true, false, u"正在下载: ", false },
        { "page_saver", false, true, true, false, u"页面保存方案: ", false },
        { "complete", false, false, true, true, u"方案完成: ", true },
        { "paused", false, false, false, true, u"方案暂停: ", true },
        { "plain", false, false, false, false, u"方案: ", true },
    };
    for (const Case& c : cases) {
        TProjectCounters counters;
        counters.running = c.running;
        counters.pageSaver = c.pageSaver;
        counters.complete = c.complete;
        counters.paused = c.paused;
        const TProjectStatsTexts texts = ProjectStatsTexts(counters);
        EXPECT_EQ(texts.status, QString::fromUtf16(c.status)) << c.name;
        EXPECT_EQ(texts.statisticsVisible, c.statisticsVisible) << c.name;
    }
}

// A (0,0) point is put in front of the first sample. In these numbers each height is the total
// divided by the seconds: 100/2 = 50 and 300/3 = 100. The hint shows the last total and that rate.
TEST(TransferRate, EarlyPointsStartFromZero)
{
    TTransferRateSeries series;
    series.AddPoint(2, 100.0);
    series.AddPoint(3, 300.0);
    ASSERT_EQ(series.Points().size(), 3);
    EXPECT_EQ(series.Points().at(0), QPointF(0, 0));
    EXPECT_EQ(series.Points().at(1), QPointF(2, 50));
    EXPECT_EQ(series.Points().at(2), QPointF(3, 100));
    EXPECT_EQ(series.Hint(), QStringLiteral("300.0 KB 在 100.0 KB/秒"));
}

// The chart holds 61 points spanning 60 seconds. A first sample at 90 s fills 30..90 with its
// rate, 4500/90 = 50, and each later sample drops the oldest point.
TEST(TransferRate, AFirstPointAfterAMinuteFillsTheChart)
{
    TTransferRateSeries series;
    series.AddPoint(90, 4500.0);
    ASSERT_EQ(series.Points().size(), 61);
    EXPECT_EQ(series.Points().front(), QPointF(30, 50));
    EXPECT_EQ(series.Points().at(59), QPointF(89, 50));
    EXPECT_EQ(series.Points().back(), QPointF(90, 50));
    series.AddPoint(91, 4550.0);
    EXPECT_EQ(series.Points().size(), 61) << "the oldest bar goes";
    EXPECT_EQ(series.Points().front(), QPointF(31, 50));
}

// The argument is in days: 59/86400 of a day gives 59 seconds, and 1 day + 30 s gives 86,400 + 30
// = 86,430.
TEST(TransferRate, ElapsedSecondsCountWholeDays)
{
    EXPECT_EQ(ElapsedSeconds(0.0), 0);
    EXPECT_EQ(ElapsedSeconds(1.0 / 86400.0 * 59), 59);
    EXPECT_EQ(ElapsedSeconds(1.0 + 30.0 / 86400.0), 86430) << "a run past a day keeps counting";
}

// A stored size of 500×300 grows to 640×480, while 600×400 is kept as it is, so the cases fix the
// size limit on both sides. Negative left and top become 0, and the maximised flag passes through
// unchanged.
TEST(WindowPlacement, StoredBoundsAreMadeUsable)
{
    struct Case {
        const char* name;
        TPlacement stored;
        TPlacement opened;
    } cases[] = {
        { "small_grows", { 10, 20, 500, 300, false }, { 10, 20, 640, 480, false } },
        { "negative_to_zero", { -5, -1, 800, 600, true }, { 0, 0, 800, 600, true } },
        { "limits_kept", { 0, 0, 600, 400, false }, { 0, 0, 600, 400, false } },
    };
    for (const Case& c : cases)
        EXPECT_EQ(ClampedPlacement(c.stored), c.opened) << c.name;
}

} // namespace
} // namespace ks
