// The Downloading page's panes: the progress graph's texts and points, and
// the connections list, which rewrites only the cells whose text changed.
#include "engine/crawl/connection_snapshot.h"
#include "platform/settings.h"
#include "ui/common/project_stats.h"
#include "ui/common/transfer_rate.h"
#include "ui/run_views/column_widths.h"
#include "ui/run_views/connections_frame.h"
#include "ui/run_views/connections_model.h"
#include "ui/run_views/progress_graph.h"
#include "ui/run_views/progress_graph_texts.h"

#include "tests/support/temp_app.h"
#include "tests/support/widget_application.h"

#include <QAbstractItemModelTester>
#include <QLabel>
#include <QProgressBar>
#include <QSignalSpy>
#include <QSlider>
#include <QTreeView>
#include <QtCharts/QBarCategoryAxis>
#include <QtCharts/QChart>
#include <gtest/gtest.h>

namespace ks {
namespace {

// Exercises the Downloading page's panes against fixed inputs. The free text functions turn
// project counters and elapsed seconds into label strings, and TframeProgressGraph is driven
// through Sample and Clear, with its points, bars and labels read back afterwards. The connections
// pane is checked in layers: row texts from one snapshot, then TConnectionsModel's Update with
// signal spies counting inserts, removals and cell writes, then TframeConnections, whose sliders
// write settings and whose Refresh pulls snapshots from a supplied function. Tests that touch
// settings build a test::TempApp before any setting is read or written.
KS_TEST_WIDGET_APPLICATION("run_views_test");

// Seconds in one day, used to build runs that last days.
constexpr std::int64_t kDay = 86400;

// Shared counters: 4 of 8 pages done (3 saved plus 1 error), 5 of 12 resources, 12 KB, running;
// the expected percentages below all derive from these.
TProjectCounters Counters()
{
    TProjectCounters c;
    c.pagesSaved = 3;
    c.pageErrors = 1;
    c.totalPages = 8;
    c.resourcesSaved = 5;
    c.resourceErrors = 0;
    c.totalResources = 12;
    c.totalBytes = 12 * 1024;
    c.running = true;
    return c;
}

TEST(ProgressGraphTexts, CountersProgressAndRate)
{
    // Pages count saved plus errors, 4/8 = 50%. Media is 5/12 = 41.7%, shown as 42%. Errors are 1
    // over all 20 items, 5%. Done is (4+5)/20 = 45%. The rate is 12 KB / 90 s = 0.13, shown as
    // 0.1, and 90 s reads 0: 01: 30.
    const TProgressGraphTexts t = ProgressGraphTexts(Counters(), 90);
    EXPECT_EQ(t.pages, QStringLiteral("页面: 4/8 (50%)"));
    EXPECT_EQ(t.media, QStringLiteral("媒体: 5/12 (42%)"));
    EXPECT_EQ(t.errors, QStringLiteral("错误: 1/20 (5%)"));
    EXPECT_EQ(t.percentDone, 45);
    EXPECT_EQ(t.progressHint, QStringLiteral("45% 完成"));
    EXPECT_EQ(t.rate, QStringLiteral("12.0 KB 在 0.1 KB/秒    0: 01: 30"));
}

TEST(ProgressGraphTexts, NothingQueuedIsZeroEverywhere)
{
    // All-zero counters must not divide by zero: every ratio falls back to 0.
    const TProgressGraphTexts t = ProgressGraphTexts(TProjectCounters {}, 0);
    EXPECT_EQ(t.pages, QStringLiteral("页面: 0/0 (0%)"));
    EXPECT_EQ(t.percentDone, 0);
    EXPECT_EQ(t.rate, QStringLiteral("0.0 KB 在 0.0 KB/秒    0: 00: 00")) << "a run under a second has rate 0";
}

// A run that lasts days keeps counting: its hours hold the days and its
// rate divides by every second.
TEST(ProgressGraphTexts, ElapsedAndRateCountWholeDays)
{
    struct Row {
        std::int64_t seconds;
        const char* clock;
    };
    // Hours are not wrapped at 24: one day, two hours and five seconds gives 26: 00: 05.
    for (const Row& row : { Row { 59, "0: 00: 59" }, Row { 3600 + 61, "1: 01: 01" }, Row { kDay, "24: 00: 00" },
             Row { kDay + 2 * 3600 + 5, "26: 00: 05" }, Row { 3 * kDay + 59 * 60 + 59, "72: 59: 59" } })
        EXPECT_EQ(ElapsedClockText(row.seconds), QString::fromUtf8(row.clock)) << row.seconds;
    EXPECT_DOUBLE_EQ(AverageRate(2.0 * kDay, 2 * kDay), 1.0);
    // The argument counts days as a fraction: 1 + 2/24 days is 86400 + 7200 = 93600 seconds.
    EXPECT_EQ(ElapsedSeconds(1.0 + 2.0 / 24.0), kDay + 2 * 3600);
    TProjectCounters c = Counters();
    c.totalBytes = 2 * kDay * 1024; // one KB a second over two days
    // 172800 KB over 172800 seconds gives 1.0 KB a second, and the clock shows 48 hours.
    EXPECT_EQ(ProgressGraphTexts(c, 2 * kDay).rate, QStringLiteral("172800.0 KB 在 1.0 KB/秒    48: 00: 00"));
}

// Each test gets a fresh TempApp and graph; world is declared first, so it is built before the
// graph and destroyed after it.
class ProgressGraphTest : public testing::Test {
protected:
    test::TempApp world;
    TframeProgressGraph graph;

    // Looks up a child label by object name; the graph must have a QLabel child with that name.
    QString Text(const char* name) const { return graph.findChild<QLabel*>(QString::fromUtf8(name))->text(); }
};

TEST_F(ProgressGraphTest, SamplesAddPointsOnlyWhileRunningAndAfterTheFirstSecond)
{
    EXPECT_EQ(Text("RateLabel"), QStringLiteral("00: 00: 00"));
    auto* progress = graph.findChild<QProgressBar*>(QStringLiteral("ProgressBar"));
    EXPECT_TRUE(progress->isHidden()) << "hidden until the first sample";
    auto* pages = graph.findChild<QLabel*>(QStringLiteral("PagesLabel"));
    EXPECT_TRUE(pages->isHidden()) << "no empty counter before the first sample";

    // At 0 seconds the sample shows the bar and counters but stays under the one-second floor for
    // points.
    graph.Sample(Counters(), 0, true);
    EXPECT_TRUE(graph.RatePoints().isEmpty()) << "a run shorter than a second adds no point";
    EXPECT_FALSE(progress->isHidden());
    EXPECT_FALSE(pages->isHidden());
    EXPECT_EQ(progress->value(), 45);
    EXPECT_EQ(progress->toolTip(), QStringLiteral("45% 完成"));
    EXPECT_EQ(Text("PagesLabel"), QStringLiteral("页面: 4/8 (50%)"));

    graph.Sample(Counters(), 10, false);
    EXPECT_TRUE(graph.RatePoints().isEmpty()) << "a project that does not run adds no point";

    // Two counted samples leave three points, so the first kept sample adds more than one. At 4 s,
    // 12 KB gives a rate of 12/4 = 3.0 KB/s and a total of 12.0 KB.
    graph.Sample(Counters(), 2, true);
    graph.Sample(Counters(), 4, true);
    ASSERT_EQ(graph.RatePoints().size(), 3);
    EXPECT_EQ(graph.RatePoints()[2], QPointF(4, 3.0));
    EXPECT_EQ(graph.TotalPoints()[2], QPointF(4, 12.0));
    EXPECT_EQ(graph.BarCount(), 3);
    QBarCategoryAxis* positions = nullptr;
    // Finds the category axis among the horizontal axes; it must hold one category per point.
    for (QAbstractAxis* axis : graph.chart()->axes(Qt::Horizontal))
        if (auto* categories = qobject_cast<QBarCategoryAxis*>(axis))
            positions = categories;
    ASSERT_TRUE(positions);
    EXPECT_EQ(positions->count(), 3) << "each bar stands at a place of its own";
    EXPECT_EQ(Text("RateLabel"), QStringLiteral("12.0 KB 在 3.0 KB/秒    0: 00: 04"));

    // Clear empties the series and resets the rate clock but leaves the counter labels as they
    // were.
    graph.Clear();
    EXPECT_EQ(graph.BarCount(), 0);
    EXPECT_TRUE(graph.TotalPoints().isEmpty());
    EXPECT_EQ(Text("RateLabel"), QStringLiteral("00: 00: 00"));
    EXPECT_EQ(Text("PagesLabel"), QStringLiteral("页面: 4/8 (50%)")) << "the counters keep their last texts";
}

TEST_F(ProgressGraphTest, AResumedRunStartsWithAMinuteOfEqualBars)
{
    // The first sample comes two days into a run, so the graph fills 61 points; from index 1 on
    // all carry the same rate, while index 0 is not checked.
    graph.Sample(Counters(), 2 * kDay, true);
    ASSERT_EQ(graph.BarCount(), 61);
    for (qsizetype i = 1; i < graph.RatePoints().size(); ++i)
        EXPECT_EQ(graph.RatePoints()[i].y(), graph.RatePoints()[1].y());
    // One more second adds a point and drops the oldest, keeping 61, with the newest at x =
    // 172801.
    graph.Sample(Counters(), 2 * kDay + 1, true);
    EXPECT_EQ(graph.BarCount(), 61) << "a sliding window";
    EXPECT_EQ(graph.RatePoints().last().x(), static_cast<double>(2 * kDay + 1));
}

TEST_F(ProgressGraphTest, CounterLabelsOpenTheirReports)
{
    QSignalSpy pages(&graph, &TframeProgressGraph::pagesClicked);
    QSignalSpy errors(&graph, &TframeProgressGraph::errorsClicked);
    auto* label = graph.findChild<QLabel*>(QStringLiteral("ErrorsLabel"));
    // A left-button release on the label triggers its signal; only the errors signal fires.
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(1, 1), label->mapToGlobal(QPointF(1, 1)), Qt::LeftButton,
        Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(label, &release);
    EXPECT_EQ(errors.count(), 1);
    EXPECT_EQ(pages.count(), 0);
}

TEST(ProgressGraphHeight, StoredWhenTheGraphGoesWithAFloor)
{
    test::TempApp world;
    // With nothing stored the height is 300.
    EXPECT_EQ(TframeProgressGraph::StoredHeight(), 300);
    {
        // Destroying the graph writes its current height, 180, to settings.
        TframeProgressGraph graph;
        graph.resize(400, 180);
    }
    EXPECT_EQ(ReadSetting(kSettingsKey, "ProgressGraphHeight", 0), 180);
    // A stored 10 is below the floor, so StoredHeight returns kMinimumHeight instead.
    WriteSetting(kSettingsKey, "ProgressGraphHeight", 10);
    EXPECT_EQ(TframeProgressGraph::StoredHeight(), TframeProgressGraph::kMinimumHeight);
}

// A busy snapshot with a fixed status line, so rows can be built from chosen byte counts.
TConnectionSnapshot Busy(int slot, std::string address, std::int64_t received, std::int64_t size)
{
    TConnectionSnapshot s;
    s.slot = slot;
    s.busy = true;
    s.address = std::move(address);
    s.statusText = "HTTP/1.1 200 OK";
    s.bytesReceived = received;
    s.contentLength = size;
    return s;
}

// Builds an expected row from one string per column, in column order.
TConnectionRow Cells(std::array<const char*, kConnectionColumns> texts)
{
    TConnectionRow row;
    for (std::size_t i = 0; i < texts.size(); ++i)
        row[i] = QString::fromUtf8(texts[i]);
    return row;
}

TEST(ConnectionRows, ProgressBytesSizeAndStatus)
{
    struct Row {
        std::int64_t received, size;
        const char* progress;
    };
    // Bars count whole tenths: 52 of 100 gives five bars then the percentage, and 0% has no bars,
    // only the padded percentage. A size of 0 or below is unknown and shows a question mark.
    for (const Row& row : { Row { 0, 100, "  0%" }, Row { 52, 100, "|||||  52%" }, Row { 100, 100, "||||||||||  100%" },
             Row { 5000, 0, "  ?" }, Row { 5, -1, "  ?" } })
        EXPECT_EQ(ConnectionProgressText(row.received, row.size), QString::fromUtf8(row.progress)) << row.received;

    // 2048 of 4096 is 50%, five bars; bytes and size show as plain numbers and the status text is
    // copied.
    const TConnectionRow busy = ConnectionRowTexts(Busy(0, "http://host/a.htm", 2048, 4096), 1);
    EXPECT_EQ(busy, Cells({ "http://host/a.htm", "|||||  50%", "2048", "4096", "HTTP/1.1 200 OK" }));
    // An idle snapshot shows only the socket number it is given, here 3, with the other cells
    // empty.
    const TConnectionRow idle = ConnectionRowTexts(TConnectionSnapshot {}, 3);
    EXPECT_EQ(idle, Cells({ "Socket 3: ", "", "", "", "" }));
}

class ConnectionsModelTest : public testing::Test {
protected:
    TConnectionsModel model;
    // The tester checks model consistency after every change and stops on the first failure; the
    // spies count each signal kind over the whole test.
    QAbstractItemModelTester tester { &model, QAbstractItemModelTester::FailureReportingMode::Fatal };
    QSignalSpy changed { &model, &QAbstractItemModel::dataChanged };
    QSignalSpy inserted { &model, &QAbstractItemModel::rowsInserted };
    QSignalSpy removed { &model, &QAbstractItemModel::rowsRemoved };

    QString Cell(int row, int column) const { return model.index(row, column).data().toString(); }
};

TEST_F(ConnectionsModelTest, OnlyChangedCellsAreWritten)
{
    std::vector<TConnectionSnapshot> workers { Busy(0, "http://host/a.htm", 10, 100), TConnectionSnapshot {} };
    workers[1].slot = 1;
    // The first Update inserts both rows in one insertion. The idle worker at slot 1 is labelled
    // Socket 2, so sockets are numbered from one.
    model.Update(workers);
    EXPECT_EQ(inserted.count(), 1);
    ASSERT_EQ(model.rowCount(), 2);
    EXPECT_EQ(Cell(1, 0), QStringLiteral("Socket 2: "));
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("向后"));
    EXPECT_EQ(model.headerData(4, Qt::Horizontal).toString(), QStringLiteral("状态"));

    model.Update(workers);
    EXPECT_EQ(changed.count(), 0) << "nothing changed, nothing written";

    // 10 to 20 bytes changes only the progress and bytes cells, so exactly two single-cell
    // dataChanged signals follow.
    workers[0].bytesReceived = 20; // progress and bytes change, the rest stays
    model.Update(workers);
    ASSERT_EQ(changed.count(), 2);
    for (const QList<QVariant>& signal : changed) {
        const auto from = signal[0].toModelIndex();
        EXPECT_EQ(from, signal[1].toModelIndex()) << "one cell at a time";
        EXPECT_EQ(from.row(), 0);
        EXPECT_TRUE(from.column() == 1 || from.column() == 2) << from.column();
    }
    EXPECT_EQ(Cell(0, 1), QStringLiteral("||  20%"));
    EXPECT_EQ(inserted.count(), 1);
    EXPECT_EQ(removed.count(), 0);
}

TEST_F(ConnectionsModelTest, RowsFollowThePoolSize)
{
    std::vector<TConnectionSnapshot> eight(8);
    for (int i = 0; i < 8; ++i)
        eight[static_cast<std::size_t>(i)] = Busy(i, "http://host/" + std::to_string(i), i, 100);
    model.Update(eight);
    ASSERT_EQ(model.rowCount(), 8);
    // Shrinking from eight to three rows removes the surplus in one removal, and the kept rows
    // still show their own addresses.
    model.Update({ eight.begin(), eight.begin() + 3 });
    ASSERT_EQ(model.rowCount(), 3);
    EXPECT_EQ(removed.count(), 1);
    EXPECT_EQ(Cell(2, 0), QStringLiteral("http://host/2"));
    model.Update({});
    EXPECT_EQ(model.rowCount(), 0);
}

TEST(ColumnWidths, TextRoundTripAndBadFieldsLeaveWidths)
{
    // Every width is followed by a comma, the last one too.
    EXPECT_EQ(ColumnWidthsText({ 160, 100, 70, 70, 150 }), QStringLiteral("160,100,70,70,150,"));
    // Fields map to columns by position; an empty or non-numeric field leaves that column's width,
    // and a column with no field keeps its own.
    EXPECT_EQ(
        ApplyColumnWidthsText(QStringLiteral("200,,x,90"), { 1, 2, 3, 4, 5 }), (std::vector<int> { 200, 2, 3, 90, 5 }));
    // A negative field is refused, and fields beyond the given widths are ignored, so the result
    // keeps the input's length.
    EXPECT_EQ(ApplyColumnWidthsText(QStringLiteral("-4,7,8,9,10,11,"), { 1, 2 }), (std::vector<int> { 1, 7 }));
}

TEST(ConnectionsFrame, BarsSetTheSettingsAndTheListFollowsTheSource)
{
    test::TempApp world;
    App().Settings().connections.Set(8);
    int size = 8;
    int refreshes = 0;
    {
        // The source counts its calls and sizes its result from the current connections setting,
        // so the list follows the slider only through Refresh.
        TframeConnections frame([&] {
            ++refreshes;
            size = App().Connections();
            return std::vector<TConnectionSnapshot>(static_cast<std::size_t>(size));
        });
        QAbstractItemModelTester tester(&frame.Model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
        EXPECT_EQ(frame.ConnectionsBar().value(), 8);
        EXPECT_EQ(frame.List().columnWidth(0), 160);
        // The final count of two shows that only the two explicit Refresh calls reach the source,
        // not construction, the sliders or destruction.
        frame.Refresh();
        EXPECT_EQ(frame.Model().rowCount(), 8);

        QSignalSpy changed(&frame, &TframeConnections::connectionsChanged);
        // Moving the connections slider writes the setting, emits the new value once and updates
        // the label.
        frame.ConnectionsBar().setValue(3);
        EXPECT_EQ(App().Connections(), 3);
        ASSERT_EQ(changed.count(), 1);
        EXPECT_EQ(changed[0][0].toInt(), 3);
        EXPECT_EQ(frame.findChild<QLabel*>(QStringLiteral("lblConnections"))->text(), QStringLiteral("3"));
        frame.Refresh();
        EXPECT_EQ(frame.Model().rowCount(), 3) << "surplus rows go once the pool shrank";

        frame.PriorityBar().setValue(7);
        EXPECT_EQ(App().Priority(), 7);
        EXPECT_EQ(ReadSetting(kSettingsKey, "Priority", 0), 7);
        // Column widths are saved when the frame is destroyed; column 3 goes from 70 to 90 in the
        // stored text.
        frame.List().setColumnWidth(3, 90);
    }
    EXPECT_EQ(ReadSetting(
                  QStringLiteral("\\Software\\Brelant\\Kestrow 7\\Settings\\frameConnections"), "lvSockets", QString()),
        QStringLiteral("160,100,70,90,150,"));
    EXPECT_EQ(refreshes, 2);
}

} // namespace
} // namespace ks
