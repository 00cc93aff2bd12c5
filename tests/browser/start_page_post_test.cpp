// The browser asks for a page with a form sent by POST, in a real browser
// engine against a loopback server.
#include "tests/support/browser_test_main.h"
#include "tests/support/temp_app.h"
#include "tests/support/test_http_server.h"
#include "ui/browser/browser_settings.h"
#include "ui/browser/frame_browser.h"

#include <QSignalSpy>
#include <QTest>
#include <QWebEngineView>

#include <gtest/gtest.h>

namespace ks {
namespace {

TEST(BrowserPost, SendsTheFormAndShowsTheAnswer)
{
    // The server answers /start/ with a page titled Welcome. TempApp gives the browser a private
    // settings world.
    test::TestHttpServer server;
    server.Serve("/start/", { .body = "<html><head><title>Welcome</title></head><body>hi</body></html>" });
    test::TempApp app;
    TframeBrowser browser { BrowserIniPath() };
    browser.resize(640, 480);
    browser.show();
    // The spy is made before Post, so the load's end cannot slip past it.
    QSignalSpy loaded(&browser, &TframeBrowser::loadFinished);
    const QString address = QString::fromStdString(server.Url("/start/"));
    browser.Post(address, QByteArrayLiteral("vers=7.0.0.1"));
    ASSERT_TRUE(loaded.wait(30000));
    // The first emission's first argument is loadFinished's success flag.
    EXPECT_TRUE(loaded.front().front().toBool());

    const std::vector<test::RecordedRequest> requests = server.RequestsFor("/start/");
    // Exactly one request means the POST was not followed by a retry or an extra GET.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests.front().method, "POST");
    EXPECT_EQ(requests.front().Header("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(requests.front().Header("Content-Length"), "12") << "vers=7.0.0.1";
    // After the POST the tab still shows the posted address, not a redirect.
    EXPECT_EQ(browser.CurrentLocation(), address);
    EXPECT_EQ(browser.CurrentTitle(), QStringLiteral("Welcome"));
}

} // namespace
} // namespace ks

KS_BROWSER_TEST_MAIN()
