// The splash follows the start-up's steps and goes once it is done.
#include "ui/app/splash.h"

#include "engine/app/app_context.h"
#include "tests/support/temp_app.h"
#include "tests/support/widget_application.h"

#include <QPointer>
#include <gtest/gtest.h>

namespace ks {
namespace {

KS_TEST_WIDGET_APPLICATION("splash_test");

TEST(Splash, ShowsEachStepThenFadesOutAndCloses)
{
    test::TempApp world;
    // QPointer turns null once the splash is deleted, which is how the last check sees it close.
    QPointer<TSplash> splash
        = new TSplash(QStringLiteral("7.0.0.1"), QStringLiteral(KESTROW_DATA_DIR_FOR_TESTS "/Media/"));
    splash->show();
    App().SetStartupStatus("加载工具栏...");
    // The new status shows only after Tick, so the splash picks up App's startup status on each
    // tick rather than as the status changes.
    splash->Tick();
    EXPECT_EQ(splash->StatusText(), QStringLiteral("加载工具栏..."));
    App().SetStartupStatus("创建应用多线程...");
    splash->Tick();
    EXPECT_EQ(splash->StatusText(), QStringLiteral("创建应用多线程..."));

    App().SetStartupDone(true);
    ASSERT_TRUE(test::WaitFor([&] { return splash.isNull(); })) << "closed and deleted once the fade ends";
}

} // namespace
} // namespace ks
