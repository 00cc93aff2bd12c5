// The browser panel asks for a page with a form sent by POST, as the
// program's start page is asked for, in a real browser engine against a
// loopback server.
#include "tests/support/browser_test_main.h"
#include "tests/support/test_http_server.h"
#include "ui/browser/browser_panel.h"

#include <QSignalSpy>
#include <QWebEngineView>

#include <gtest/gtest.h>

namespace ks {
namespace {

TEST(BrowserPanelPost, SendsTheFormAndShowsTheAnswer)
{
    test::TestHttpServer server;
    server.Serve("/start/", { .body = "<html><head><title>Welcome</title></head><body>hi</body></html>" });
    TBrowserPanel browser;
    browser.resize(640, 480);
    browser.show();
    QSignalSpy loaded(&browser, &TBrowserPanel::loadFinished);
    const QString address = QString::fromStdString(server.Url("/start/"));
    browser.Post(address, QByteArrayLiteral("vers=7.0.0.1"));
    ASSERT_TRUE(loaded.wait(30000));
    EXPECT_TRUE(loaded.front().front().toBool());

    const std::vector<test::RecordedRequest> requests = server.RequestsFor("/start/");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests.front().method, "POST");
    EXPECT_EQ(requests.front().Header("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(requests.front().Header("Content-Length"), "12") << "vers=7.0.0.1";
    EXPECT_EQ(browser.CurrentLocation(), address);
    EXPECT_EQ(browser.View()->title(), QStringLiteral("Welcome"));
}

} // namespace
} // namespace ks

KS_BROWSER_TEST_MAIN()
