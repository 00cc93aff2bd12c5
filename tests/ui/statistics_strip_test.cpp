// The statistics strip of the real window through a whole run: the engine
// the window started crawls a loopback site, and the strip ends on the
// project's final counters.
#include "engine/app/app_context.h"
#include "tests/support/temp_app.h"
#include "tests/support/widget_application.h"
#include "tests/support/window_run_site.h"
#include "ui/bridge/engine_bridge.h"
#include "ui/main_window/main_actions.h"
#include "ui/main_window/main_window.h"

#include <QApplication>
#include <QLabel>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace ks {
namespace {

KS_TEST_WIDGET_APPLICATION("statistics_strip_test");

TEST(StatisticsStrip, EndsOnTheFinalCountersOfARun)
{
    test::TempApp world;
    const test::TWindowRunSite site(world, "strip");
    ASSERT_TRUE(site.rulesLoaded);

    TFormKestrow window;
    App().ReloadActiveTask(site.projectFile);
    window.UpdateActions();
    QSignalSpy finished(&window.Bridge(), &TEngineBridge::runFinished);
    window.Actions().actTasksRun->trigger();
    ASSERT_TRUE(finished.wait(60000)) << "the run did not end";
    // The strip follows the engine's news, which the bridge batches.
    QSignalSpy stats(&window.Bridge(), &TEngineBridge::statsChanged);
    stats.wait(1000);
    QApplication::processEvents();

    const auto* status = window.findChild<QLabel*>(QStringLiteral("ProjectStatusLabel"));
    const auto* statistics = window.findChild<QLabel*>(QStringLiteral("ProjectStatisticsLabel"));
    ASSERT_TRUE(status && statistics);
    EXPECT_EQ(status->text(), QStringLiteral("方案完成: "));
    EXPECT_TRUE(statistics->text().startsWith(QStringLiteral("已下载: 3 "))) << statistics->text().toStdString();
    EXPECT_TRUE(statistics->text().contains(QStringLiteral("排队: 0 "))) << statistics->text().toStdString();
}

} // namespace
} // namespace ks
