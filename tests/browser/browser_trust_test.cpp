// The program's browser in a real browser engine: it shows local pages, and
// a page of a copied site cannot read other local files however it is
// reached, while the program's own report pages read the texts beside them.
#include "tests/support/browser_test_main.h"
#include "tests/support/temp_app.h"
#include "tests/support/temp_world.h"
#include "ui/browser/browser_profile.h"
#include "ui/browser/browser_settings.h"
#include "ui/browser/frame_browser.h"

#include <QApplication>
#include <QSignalSpy>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace ks {
namespace {

namespace fs = std::filesystem;

QString Q(const fs::path& path)
{
    return QString::fromStdString(path.string());
}

// A page that tries to read secret.txt beside it and puts the outcome in its title.
const std::string kReadingPage = "<html><head><title>start</title></head><body><script>"
                                 "var r = new XMLHttpRequest();"
                                 "r.onload = function () { document.title = 'read:' + r.responseText; };"
                                 "r.onerror = function () { document.title = 'blocked'; };"
                                 "try { r.open('GET', 'secret.txt'); r.send(); }"
                                 " catch (e) { document.title = 'blocked'; }"
                                 "</script></body></html>";

// The title once the page has decided, or "start" when it never did.
QString TitleAfterLoading(TframeBrowser& browser, const fs::path& page)
{
    QSignalSpy loaded(&browser, &TframeBrowser::loadFinished);
    browser.Navigate(QUrl::fromLocalFile(QString::fromStdString(page.string())).toString());
    EXPECT_TRUE(loaded.wait(30000)) << page;
    QString title;
    for (int i = 0; i < 100; ++i) {
        title = browser.CurrentView()->title();
        if (title != QLatin1String("start"))
            break;
        QSignalSpy changed(&browser, &TframeBrowser::titleChanged);
        changed.wait(100);
    }
    return title;
}

TEST(BrowserTrust, ShowsAPageAndTheEngineStartsWithIt)
{
    test::TempDir dir;
    test::WriteBytes(dir.path() / "page.htm", "<html><head><title>Page</title></head><body>x</body></html>");
    test::TempApp app;
    TframeBrowser browser { BrowserIniPath() };
    EXPECT_EQ(browser.CurrentView(), nullptr) << "no engine before the first page";
    EXPECT_TRUE(browser.CurrentLocation().isEmpty());
    QSignalSpy loaded(&browser, &TframeBrowser::loadFinished);
    browser.Navigate(QUrl::fromLocalFile(QString::fromStdString((dir.path() / "page.htm").string())).toString());
    ASSERT_TRUE(loaded.wait(30000));
    EXPECT_TRUE(loaded.front().front().toBool());
    EXPECT_TRUE(browser.CurrentLocation().endsWith(QLatin1String("/page.htm")));
    EXPECT_EQ(browser.CurrentView()->title(), QStringLiteral("Page"));
}

// The report pages the program delivers, by their bytes: a page of a copied
// site under the same name is not one.
fs::path DeliveredSummaryPage()
{
    const char* data = std::getenv("KESTROW_DATA_DIR");
    return fs::path(data && *data ? data : KESTROW_DATA_DIR_FOR_TESTS) / "Reports/project_summary.htm";
}

TEST(BrowserTrust, OnlyTheDeliveredReportPagesAreTrusted)
{
    test::TempDir dir;
    fs::create_directories(dir.path() / "site/_Reports");
    fs::copy_file(DeliveredSummaryPage(), dir.path() / "site/_Reports/project_summary.htm");
    fs::copy_file(DeliveredSummaryPage(), dir.path() / "site/_Reports/other.htm");
    test::WriteBytes(dir.path() / "site/host/_Reports/project_summary.htm", kReadingPage);
    auto trusted = [&](const char* file) { return IsTrustedLocalPage(QUrl::fromLocalFile(Q(dir.path() / file))); };
    EXPECT_TRUE(trusted("site/_Reports/project_summary.htm"));
    EXPECT_FALSE(trusted("site/_Reports/other.htm")) << "another name";
    EXPECT_FALSE(trusted("site/host/_Reports/project_summary.htm")) << "a copied page of the same name";
    EXPECT_FALSE(IsTrustedLocalPage(QUrl(QStringLiteral("http://h/_Reports/project_summary.htm"))));
}

TEST(BrowserTrust, APageOfACopiedSiteCannotReadLocalFilesHoweverItIsReached)
{
    test::TempDir dir;
    fs::create_directories(dir.path() / "site/_Reports");
    for (const char* folder : { "site/host", "site/_Reports" }) {
        test::WriteBytes(dir.path() / folder / "secret.txt", "secret");
        test::WriteBytes(dir.path() / folder / "page.htm", kReadingPage);
    }
    // A lookalike of a report page's name, beside the report texts.
    test::WriteBytes(dir.path() / "site/_Reports/project_report.htm", kReadingPage);
    fs::copy_file(DeliveredSummaryPage(), dir.path() / "site/_Reports/project_summary.htm");
    test::TempApp app;
    TframeBrowser browser { BrowserIniPath() };
    browser.resize(400, 300);
    EXPECT_EQ(TitleAfterLoading(browser, dir.path() / "site/host/page.htm"), QStringLiteral("blocked"));
    EXPECT_EQ(TitleAfterLoading(browser, dir.path() / "site/_Reports/project_report.htm"), QStringLiteral("blocked"));

    // After a trusted report page, a page the view reaches by itself (not
    // through Navigate, as by a link or back) is judged afresh.
    EXPECT_TRUE(IsTrustedLocalPage(QUrl::fromLocalFile(Q(dir.path() / "site/_Reports/project_summary.htm"))));
    QSignalSpy loaded(&browser, &TframeBrowser::loadFinished);
    browser.Navigate(QUrl::fromLocalFile(Q(dir.path() / "site/_Reports/project_summary.htm")).toString());
    ASSERT_TRUE(loaded.wait(30000));
    loaded.clear();
    browser.CurrentView()->load(QUrl::fromLocalFile(Q(dir.path() / "site/_Reports/page.htm")));
    ASSERT_TRUE(loaded.wait(30000));
    QString title;
    for (int i = 0; i < 100 && (title = browser.CurrentView()->title()) != QLatin1String("blocked")
         && !title.startsWith(QLatin1String("read:"));
         ++i) {
        QSignalSpy changed(&browser, &TframeBrowser::titleChanged);
        changed.wait(100);
    }
    EXPECT_EQ(title, QStringLiteral("blocked"));
}

} // namespace
} // namespace ks

KS_BROWSER_TEST_MAIN()
