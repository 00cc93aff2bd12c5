// The main window's browser panel in a real browser engine: it shows local
// pages and addresses, and a page of a copied site cannot read other local
// files, while the program's own report pages read the texts beside them.
#include "tests/support/browser_test_main.h"
#include "tests/support/temp_world.h"
#include "ui/browser/browser_panel.h"

#include <QApplication>
#include <QSignalSpy>
#include <QUrl>
#include <QWebEngineView>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace ks {
namespace {

namespace fs = std::filesystem;

// A page that tries to read secret.txt beside it and puts the outcome in its title.
const std::string kReadingPage = "<html><head><title>start</title></head><body><script>"
                                 "var r = new XMLHttpRequest();"
                                 "r.onload = function () { document.title = 'read:' + r.responseText; };"
                                 "r.onerror = function () { document.title = 'blocked'; };"
                                 "try { r.open('GET', 'secret.txt'); r.send(); }"
                                 " catch (e) { document.title = 'blocked'; }"
                                 "</script></body></html>";

// The title once the page has decided, or "start" when it never did.
QString TitleAfterLoading(TBrowserPanel& browser, const fs::path& page)
{
    QSignalSpy loaded(&browser, &TBrowserPanel::loadFinished);
    browser.Navigate(QUrl::fromLocalFile(QString::fromStdString(page.string())).toString());
    EXPECT_TRUE(loaded.wait(30000)) << page;
    QString title;
    for (int i = 0; i < 100; ++i) {
        title = browser.View()->title();
        if (title != QLatin1String("start"))
            break;
        QSignalSpy changed(&browser, &TBrowserPanel::titleChanged);
        changed.wait(100);
    }
    return title;
}

TEST(BrowserPanel, ShowsAPageAndTheEngineStartsWithIt)
{
    test::TempDir dir;
    test::WriteBytes(dir.path() / "page.htm", "<html><head><title>Page</title></head><body>x</body></html>");
    TBrowserPanel browser;
    EXPECT_EQ(browser.View(), nullptr) << "no engine before the first page";
    EXPECT_TRUE(browser.CurrentLocation().isEmpty());
    QSignalSpy loaded(&browser, &TBrowserPanel::loadFinished);
    browser.Navigate(QUrl::fromLocalFile(QString::fromStdString((dir.path() / "page.htm").string())).toString());
    ASSERT_TRUE(loaded.wait(30000));
    EXPECT_TRUE(loaded.front().front().toBool());
    EXPECT_TRUE(browser.CurrentLocation().endsWith(QLatin1String("/page.htm")));
    EXPECT_EQ(browser.View()->title(), QStringLiteral("Page"));
}

TEST(BrowserPanel, OnlyReportPagesReadLocalFiles)
{
    test::TempDir dir;
    for (const char* folder : { "site/host", "site/_Reports" }) {
        fs::create_directories(dir.path() / folder);
        test::WriteBytes(dir.path() / folder / "secret.txt", "secret");
        test::WriteBytes(dir.path() / folder / "page.htm", kReadingPage);
    }
    TBrowserPanel browser;
    browser.resize(400, 300);
    EXPECT_EQ(TitleAfterLoading(browser, dir.path() / "site/host/page.htm"), QStringLiteral("blocked"));
    EXPECT_EQ(TitleAfterLoading(browser, dir.path() / "site/_Reports/page.htm"), QStringLiteral("read:secret"));
    EXPECT_EQ(TitleAfterLoading(browser, dir.path() / "site/host/page.htm"), QStringLiteral("blocked"))
        << "the trust of a report page does not stay for the next page";
}

} // namespace
} // namespace ks

KS_BROWSER_TEST_MAIN()
