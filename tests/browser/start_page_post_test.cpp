// The browser asks for a page with a form sent by POST, as the
// program's start page is asked for, in a real browser engine against a
// loopback server.
#include "tests/support/browser_test_main.h"
#include "tests/support/temp_app.h"
#include "tests/support/test_http_server.h"
#include "ui/browser/browser_settings.h"
#include "ui/browser/frame_browser.h"
#include "ui/main_window/program_start_page.h"

#include <QSignalSpy>
#include <QTest>
#include <QWebEngineView>

#include <gtest/gtest.h>

namespace ks {
namespace {

TEST(BrowserPost, SendsTheFormAndShowsTheAnswer)
{
    test::TestHttpServer server;
    server.Serve("/start/", { .body = "<html><head><title>Welcome</title></head><body>hi</body></html>" });
    test::TempApp app;
    TframeBrowser browser { BrowserIniPath() };
    browser.resize(640, 480);
    browser.show();
    QSignalSpy loaded(&browser, &TframeBrowser::loadFinished);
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
    EXPECT_EQ(browser.CurrentTitle(), QStringLiteral("Welcome"));
}

// Without a network the start page cannot load: an empty page stays, not
// the engine's error page. A page that loads stays shown.
TEST(ProgramStartPageInTheBrowser, AStartPageThatCannotLoadLeavesAnEmptyPage)
{
    std::string closed;
    {
        test::TestHttpServer gone;
        closed = gone.Url("/start/");
    } // nothing listens there any more
    test::TestHttpServer server;
    server.Serve("/start/", { .body = "<html><head><title>Welcome</title></head><body>hi</body></html>" });
    struct Case {
        std::string address;
        QString shown;
    } cases[] = {
        { closed, QStringLiteral("about:blank") },
        { server.Url("/start/"), QString::fromStdString(server.Url("/start/")) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        test::TempApp app;
        TframeBrowser browser { BrowserIniPath() };
        browser.resize(640, 480);
        browser.show();
        QSignalSpy loaded(&browser, &TframeBrowser::loadFinished);
        ShowProgramStartPage(browser, { QString::fromStdString(c.address), QByteArrayLiteral("vers=7.0.0.1") });
        EXPECT_TRUE(QTest::qWaitFor([&] { return !loaded.isEmpty() && browser.CurrentLocation() == c.shown; }, 30000))
            << browser.CurrentLocation().toStdString();
    }
}

} // namespace
} // namespace ks

KS_BROWSER_TEST_MAIN()
