// The transfer-rate chart shows one bar per point of the series.
#include "ui/common/transfer_rate.h"
#include "ui/main_window/rate_chart.h"

#include "tests/support/widget_application.h"

#include <gtest/gtest.h>

namespace ks {
namespace {

KS_TEST_WIDGET_APPLICATION("rate_chart_test");

TEST(RateChart, ABarPerPointAndTheHintAsToolTip)
{
    TRateChart chart;
    TTransferRateSeries series;
    chart.Show(series);
    EXPECT_EQ(chart.BarCount(), 0);
    series.AddPoint(90, 4500.0);
    chart.Show(series);
    EXPECT_EQ(chart.BarCount(), 61);
    EXPECT_EQ(chart.toolTip(), QStringLiteral("4500.0 KB 在 50.0 KB/秒"));
    series.Clear();
    chart.Show(series);
    EXPECT_EQ(chart.BarCount(), 0) << "a new run starts an empty chart";
}

} // namespace
} // namespace ks
