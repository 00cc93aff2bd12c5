// The tabbed browser in a real browser engine with a site on 127.0.0.1:
// pop-ups are stopped and listed (Shift lets one through), tab captions are
// cut, the last closed tab brings the start page back, Ctrl+click collects
// a link without following it, a search reaches the server as typed, and a
// copied site opened from disk reads no local file and loads nothing from
// the network while the report pages still read their texts.
#include "content/link_parser.h"
#include "platform/app_folders.h"
#include "tests/support/browser_test_main.h"
#include "tests/support/core_application.h"
#include "tests/support/dialog_answers.h"
#include "tests/support/temp_app.h"
#include "tests/support/temp_world.h"
#include "tests/support/test_http_server.h"
#include "ui/browser/bottom_strip.h"
#include "ui/browser/browser_profile.h"
#include "ui/browser/browser_settings.h"
#include "ui/browser/browser_tab.h"
#include "ui/browser/browser_toolbar.h"
#include "ui/browser/design_tools.h"
#include "ui/browser/frame_browser.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>
#include <QUrlQuery>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

namespace ks {
namespace {

namespace fs = std::filesystem;

// Shorthand used throughout the file: a std::string becomes a QString, with its bytes read as
// UTF-8 as QString::fromStdString does.
QString Q(const std::string& text)
{
    return QString::fromStdString(text);
}

QString FileUrl(const fs::path& path)
{
    return QUrl::fromLocalFile(Q(path.string())).toString();
}

// The value of an expression in the page's own world.
QVariant Evaluate(QWebEnginePage& page, const QString& expression)
{
    QVariant result;
    bool done = false;
    // runJavaScript returns at once and calls back later on the event loop, so the callback stores
    // the value and raises the flag that WaitFor polls.
    page.runJavaScript(expression, [&](const QVariant& value) {
        result = value;
        done = true;
    });
    test::WaitFor([&] { return done; });
    return result;
}

// Matches the recorded path exactly; the query string is not part of it, which is why the search
// test reads the full target instead.
bool Requested(const test::TestHttpServer& server, const std::string& path)
{
    for (const test::RecordedRequest& request : server.Requests())
        if (request.path == path)
            return true;
    return false;
}

// A browser in a window of its own, with a temporary home and settings.
struct BrowserWorld {
    // Declared before browser: members are built in declaration order, so the temporary home is
    // set up before BrowserIniPath is evaluated for the browser.
    test::TempApp app;
    TframeBrowser browser { BrowserIniPath() };

    BrowserWorld()
    {
        // A sized, visible window gives the view a real surface; the click tests aim at (50, 50)
        // inside it.
        browser.resize(800, 600);
        browser.show();
    }

    void Open(const QString& address, bool newTab = false)
    {
        // The spy exists before Navigate so that a load that finishes quickly is still caught; a
        // failed wait is reported with the address, but it does not stop the test.
        QSignalSpy loaded(&browser, &TframeBrowser::loadFinished);
        browser.Navigate(address, newTab);
        EXPECT_TRUE(loaded.wait(30000)) << address.toStdString();
    }
};

// The environment variable wins when it is set and not empty; otherwise the folder compiled in for
// tests is used.
fs::path DataDir()
{
    const char* data = std::getenv("KESTROW_DATA_DIR");
    return fs::path(data && *data ? data : KESTROW_DATA_DIR_FOR_TESTS);
}

// The page asks for a named, sized window as soon as its script runs, with no click behind it; the
// test below expects the browser to stop it.
const std::string kPopupPage = "<html><head><title>opener</title></head><body>"
                               "<script>window.open('/popup.htm', 'ad', 'width=500,height=400');</script>"
                               "</body></html>";

TEST(FrameBrowser, APopupIsStoppedAndListedAndShiftLetsItThrough)
{
    test::TestHttpServer server;
    server.Serve("/opener.htm", { .body = kPopupPage });
    server.Serve("/popup.htm", { .body = "<html><head><title>popup</title></head><body>ad</body></html>" });
    BrowserWorld world;
    // Modifiers come from this callback instead of the real keyboard, so the test decides whether
    // Shift counts as held when the pop-up is asked for.
    world.browser.SetModifiersSource([] { return Qt::KeyboardModifiers(); });
    QSignalSpy stopped(&world.browser, &TframeBrowser::popupStopped);
    world.Open(Q(server.Url("/opener.htm")));
    // popupStopped may already have fired while Open was waiting for loadFinished; checking size
    // first avoids waiting for a second emission.
    ASSERT_TRUE(stopped.size() > 0 || stopped.wait(30000));
    EXPECT_EQ(world.browser.Strip().StoppedPopupList(), QStringList({ Q(server.Url("/popup.htm")) }));
    EXPECT_EQ(world.browser.Strip().Current(), TBrowserBottomStrip::StoppedPopups);
    EXPECT_EQ(world.browser.TabCount(), 1) << "no tab opened";
    // A stopped pop-up is only listed on the strip; its address is never fetched.
    EXPECT_FALSE(Requested(server, "/popup.htm"));

    // With Shift reported as held, reloading the opener makes it ask for the same pop-up again,
    // and this time the pop-up opens as a second tab.
    world.browser.SetModifiersSource([] { return Qt::KeyboardModifiers(Qt::ShiftModifier); });
    world.browser.Tab(0)->View()->reload();
    ASSERT_TRUE(test::WaitFor([&] { return world.browser.TabCount() == 2; })) << "Shift opens the address in a new tab";
    // Reset at once, so the loads that follow are not treated as if Shift were held.
    world.browser.SetModifiersSource([] { return Qt::KeyboardModifiers(); });
    EXPECT_TRUE(test::WaitFor([&] { return Requested(server, "/popup.htm"); }));
    // Still one entry: a pop-up that is let through is not added to the stopped list.
    EXPECT_EQ(world.browser.Strip().StoppedPopupList().size(), 1) << "nothing more was stopped";

    // A stopped pop-up opens on a double-click, in the current tab.
    world.browser.SetCurrentIndex(0);
    // Emitting the strip's signal directly does what a double-click on the listed entry would do.
    emit world.browser.Strip().popupOpened(Q(server.Url("/popup.htm")));
    EXPECT_TRUE(test::WaitFor([&] { return world.browser.CurrentTitle() == QStringLiteral("popup"); }));
}

TEST(FrameBrowser, ALongTitleIsCutInTheTabAndShownWholeInItsHint)
{
    test::TestHttpServer server;
    // 50 characters in the title. The expected caption keeps the first 37 and adds "...", 40
    // characters in all, while CurrentTitle keeps all 50.
    const std::string title(50, 'T');
    server.Serve("/long.htm", { .body = "<html><head><title>" + title + "</title></head><body>x</body></html>" });
    BrowserWorld world;
    world.Open(Q(server.Url("/long.htm")));
    ASSERT_TRUE(test::WaitFor([&] { return world.browser.CurrentTitle() == Q(title); }));
    EXPECT_TRUE(test::WaitFor([&] { return world.browser.TabCaptionAt(0) == Q(std::string(37, 'T') + "..."); }))
        << world.browser.TabCaptionAt(0).toStdString();
}

TEST(FrameBrowser, ClosingTheLastTabOpensTheStartPage)
{
    test::TestHttpServer server;
    server.Serve("/start.htm", { .body = "<html><head><title>start</title></head><body>s</body></html>" });
    server.Serve("/page.htm", { .body = "<html><head><title>page</title></head><body>p</body></html>" });
    BrowserWorld world;
    // Set before any tab is closed, because this start page is what an emptied browser reopens.
    world.browser.SetStartPage(Q(server.Url("/start.htm")));
    world.Open(Q(server.Url("/page.htm")));
    world.Open(Q(server.Url("/page.htm")), true);
    ASSERT_EQ(world.browser.TabCount(), 2);
    // CloseAllTabs does not leave zero tabs: exactly one remains, holding the start page.
    world.browser.CloseAllTabs();
    ASSERT_EQ(world.browser.TabCount(), 1);
    EXPECT_EQ(world.browser.CurrentTab()->Address(), Q(server.Url("/start.htm")));
    EXPECT_TRUE(test::WaitFor([&] { return world.browser.CurrentTitle() == QStringLiteral("start"); }));
    // Closing that single tab still leaves one, because the start page comes back whenever the
    // count would fall to zero.
    world.browser.CloseCurrentTab();
    EXPECT_EQ(world.browser.TabCount(), 1) << "the start page again";
}

TEST(FrameBrowser, CtrlClickCollectsALinkWithoutFollowingIt)
{
    test::TestHttpServer server;
    // With no margin, the link is a 400x200 block at the page's corner, so (50, 50) lands on it;
    // its text is split by a <b> element.
    server.Serve("/links.htm",
        { .body = "<html><head><title>links</title></head><body style='margin:0'>"
                  "<a href='/target.htm' style='display:block;width:400px;height:200px'>The <b>target</b> page</a>"
                  "</body></html>" });
    server.Serve("/target.htm", { .body = "<html><head><title>target</title></head></html>" });
    BrowserWorld world;
    world.Open(Q(server.Url("/links.htm")));
    QSignalSpy collected(&world.browser, &TframeBrowser::linkCollected);
    // Mouse events go to the view's focus proxy, the child widget that takes input for the page.
    QWidget* surface = world.browser.CurrentView()->focusProxy();
    ASSERT_NE(surface, nullptr);
    // The page's listener is in place once its document is ready.
    for (int attempt = 0; attempt < 20 && collected.isEmpty(); ++attempt) {
        // Clicks sent before the page's listener exists are not collected, so the click is tried
        // up to 20 times, 500 ms apart, and the loop stops at the first collected link.
        QTest::mouseClick(surface, Qt::LeftButton, Qt::ControlModifier, QPoint(50, 50));
        collected.wait(500);
    }
    ASSERT_EQ(collected.size(), 1);
    // The collected caption is the link's text with the <b> markup dropped and the pieces joined.
    EXPECT_EQ(collected.front().at(0).toString(), QStringLiteral("The target page"));
    EXPECT_EQ(collected.front().at(1).toString(), Q(server.Url("/target.htm")));
    ASSERT_EQ(world.browser.CollectedLinks().size(), 1);
    // A short pause gives a navigation, had one started, time to reach the server before the
    // absence check.
    QTest::qWait(300);
    EXPECT_FALSE(Requested(server, "/target.htm")) << "the link was not followed";
    EXPECT_EQ(world.browser.TabCount(), 1);
    EXPECT_EQ(world.browser.CurrentTitle(), QStringLiteral("links"));

    // The page's links, as other views read them.
    QList<TPageLink> links;
    bool read = false;
    // The links are handed to a callback later, so they are copied out and a flag is raised for
    // WaitFor.
    world.browser.ReadCurrentPageLinks([&](const QList<TPageLink>& list) {
        links = list;
        read = true;
    });
    ASSERT_TRUE(test::WaitFor([&] { return read; }));
    ASSERT_EQ(links.size(), 1);
    EXPECT_EQ(links.front().url, Q(server.Url("/target.htm")));
}

TEST(FrameBrowser, ASearchReachesTheServerAsTyped)
{
    test::TestHttpServer server;
    server.Serve("/search", { .body = "<html><head><title>results</title></head></html>" });
    BrowserWorld world;
    // search.ini is written into the user config folder after the browser exists but before Search
    // is called.
    fs::create_directories(UserConfigFolder());
    // Two sections: one named engine, and a default whose template adds lang=en. {SEARCH} marks
    // where the typed text goes, and the lang=en check below shows that the default was used.
    test::WriteBytes(fs::path(UserConfigFolder()) / "search.ini",
        "[Search]\r\nHere=" + server.Url("/search")
            + "?q={SEARCH}\r\n[Default Search]\r\nDefault=" + server.Url("/search") + "?q={SEARCH}&lang=en\r\n");
    TframeBrowserToolbar& toolbar = world.browser.Toolbar();
    // Mixes characters that carry meaning in a query (&, +, =, %) with a space and a non-ASCII
    // character. A raw '&' would cut q short at "fish ", and a raw '%' would not decode back.
    const QString typed = QStringLiteral("fish & chips+peas=100% 中");
    toolbar.SetSearchText(typed);
    QSignalSpy loaded(&world.browser, &TframeBrowser::loadFinished);
    toolbar.Search();
    ASSERT_TRUE(loaded.wait(30000));
    ASSERT_TRUE(Requested(server, "/search"));
    // target is the raw request target, path and query together, unlike the path that Requested
    // compares.
    const std::string target = server.Requests().back().target;
    // A placeholder scheme and host turn the target into a full URL so that QUrlQuery can split
    // it; q must decode back to the typed text exactly.
    const QUrl url(Q("http://h" + target));
    EXPECT_EQ(QUrlQuery(url).queryItemValue(QStringLiteral("q"), QUrl::FullyDecoded), typed) << target;
    EXPECT_EQ(QUrlQuery(url).queryItemValue(QStringLiteral("lang")), QStringLiteral("en"));
}

// A page that tries to read secret.txt beside it and puts the outcome in its title.
const std::string kReadingPage = "<html><head><title>start</title></head><body><script>"
                                 "fetch('secret.txt').then(r => r.text())"
                                 ".then(t => { document.title = 'read:' + t; })"
                                 ".catch(() => { document.title = 'blocked'; });"
                                 "</script></body></html>";

TEST(FrameBrowser, ACopiedPageOpenedFromDiskReadsNoFileAndLoadsNothingFromTheNetwork)
{
    test::TestHttpServer server;
    // A real GIF from the data folder, so that onload would fire if the image were ever fetched.
    server.Serve(
        "/tracker.gif", { .body = test::ReadBytes(DataDir() / "Media/kslogo.gif"), .contentType = "image/gif" });
    server.Serve("/beacon", { .body = "{}" });
    BrowserWorld world;
    test::TempDir dir;
    test::WriteBytes(dir.path() / "site/secret.txt", "secret");
    test::WriteBytes(dir.path() / "site/reading.htm", kReadingPage);
    // remote.htm reports through its title: "loaded" if the image arrives and "blocked" on error.
    // The fetch is a second network attempt, and its error is swallowed.
    test::WriteBytes(dir.path() / "site/remote.htm",
        "<html><head><title>start</title></head><body>"
        "<img src='"
            + server.Url("/tracker.gif")
            + "' onload=\"document.title='loaded'\" onerror=\"document.title='blocked'\">"
              "<script>fetch('"
            + server.Url("/beacon") + "').catch(() => {});</script></body></html>");
    world.Open(FileUrl(dir.path() / "site/reading.htm"));
    // Waits until the script has replaced the initial "start" title with its outcome, then checks
    // that the error path was taken, meaning secret.txt could not be read.
    ASSERT_TRUE(test::WaitFor([&] { return world.browser.CurrentTitle() != QStringLiteral("start"); }));
    EXPECT_EQ(world.browser.CurrentTitle(), QStringLiteral("blocked"));
    world.Open(FileUrl(dir.path() / "site/remote.htm"));
    ASSERT_TRUE(test::WaitFor([&] { return world.browser.CurrentTitle() != QStringLiteral("start"); }));
    EXPECT_EQ(world.browser.CurrentTitle(), QStringLiteral("blocked"));
    // A pause so that any late request would have reached the server before the absence checks.
    QTest::qWait(300);
    EXPECT_FALSE(Requested(server, "/tracker.gif"));
    EXPECT_FALSE(Requested(server, "/beacon"));

    // The same page from the web loads its image: the rule is for pages from disk.
    server.Serve("/remote.htm", { .body = test::ReadBytes(dir.path() / "site/remote.htm") });
    world.Open(Q(server.Url("/remote.htm")));
    EXPECT_TRUE(test::WaitFor([&] { return world.browser.CurrentTitle() == QStringLiteral("loaded"); }));
}

// A page from disk goes nowhere on the network by itself: no refresh and
// no form it sends reaches the server; nor does a pop-up it asks for, even
// from a folder named like a site whose pop-ups are let through.
TEST(FrameBrowser, ACopiedPageGoesNowhereByItself)
{
    test::TestHttpServer server;
    server.Serve("/landing", { .body = "<html><head><title>landed</title></head></html>" });
    server.Serve("/form", { .body = "<html><head><title>sent</title></head></html>" });
    server.Serve("/popup.htm", { .body = "<html><head><title>popup</title></head></html>" });
    BrowserWorld world;
    // No modifiers, so a Shift left over cannot let the pop-up through.
    world.browser.SetModifiersSource([] { return Qt::KeyboardModifiers(); });
    test::TempDir dir;
    test::WriteBytes(dir.path() / "site/refresh.htm",
        "<html><head><title>start</title><meta http-equiv='refresh' content='0;url=" + server.Url("/landing")
            + "'></head><body></body></html>");
    test::WriteBytes(dir.path() / "site/form.htm",
        "<html><head><title>start</title></head><body><form method='post' action='" + server.Url("/form")
            + "'><input name='a' value='1'></form><script>document.forms[0].submit();</script></body></html>");
    test::WriteBytes(dir.path() / "google/opener.htm",
        "<html><head><title>start</title></head><body><script>window.open('" + server.Url("/popup.htm")
            + "', 'ad', 'width=500,height=400');</script></body></html>");
    QSignalSpy stopped(&world.browser, &TframeBrowser::popupStopped);
    // Each page opens in turn in the same tab, and Open waits for each one's loadFinished.
    for (const char* page : { "site/refresh.htm", "site/form.htm", "google/opener.htm" })
        world.Open(FileUrl(dir.path() / page));
    EXPECT_TRUE(stopped.size() > 0 || stopped.wait(5000)) << "the pop-up of a copied page is stopped";
    // Gives the refresh, the form submission and the pop-up time to reach the server, if any of
    // them were let through.
    QTest::qWait(1500);
    EXPECT_FALSE(Requested(server, "/landing"));
    EXPECT_FALSE(Requested(server, "/form"));
    EXPECT_FALSE(Requested(server, "/popup.htm"));
}

// Trust is decided before the page that asks for another has gone: a
// copied page asking for a report page (and then staying) gains no access
// to local files; the program opening the report page gives it.
class TTrustProbe : public TTrustingPage {
public:
    using TTrustingPage::acceptNavigationRequest;
    using TTrustingPage::TTrustingPage;
};

TEST(FrameBrowser, OnlyTheProgramOrAReportPageOpensAReportPageTrusted)
{
    // No BrowserWorld here: the page is built on a fresh browser profile so that
    // acceptNavigationRequest can be called by hand.
    test::TempApp app;
    test::TempDir dir;
    // The report page goes into _Reports under the copy's destination, and a sibling host folder
    // holds an ordinary copied page.
    fs::create_directories(dir.path() / "dest/_Reports");
    fs::copy_file(DataDir() / "Reports/project_summary.htm", dir.path() / "dest/_Reports/project_summary.htm");
    test::WriteBytes(dir.path() / "dest/host/page.htm", "<html><head><title>copied</title></head></html>");
    QWebEngineProfile* profile = NewBrowserProfile(nullptr);
    auto* page = new TTrustProbe(profile, profile);
    QWebEngineView view;
    view.setPage(page);
    const QUrl report = QUrl::fromLocalFile(Q((dir.path() / "dest/_Reports/project_summary.htm").string()));
    QSignalSpy loaded(page, &QWebEnginePage::loadFinished);
    page->load(QUrl::fromLocalFile(Q((dir.path() / "dest/host/page.htm").string())));
    ASSERT_TRUE(loaded.wait(30000));
    // Trust is read straight from the page's settings: whether local content may read file URLs.
    const auto trusted
        = [&] { return page->settings()->testAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls); };
    EXPECT_FALSE(trusted());
    // Each navigation type that a page can cause by itself leaves trust off, even when a report
    // page is the target. The final true marks the main frame.
    for (const auto type : { QWebEnginePage::NavigationTypeLinkClicked, QWebEnginePage::NavigationTypeOther,
             QWebEnginePage::NavigationTypeBackForward, QWebEnginePage::NavigationTypeRedirect }) {
        // The return value is not checked; only the effect on the settings is.
        page->acceptNavigationRequest(report, type, true);
        EXPECT_FALSE(trusted()) << "asked for by the copied page: " << type;
    }
    // NavigationTypeTyped is the program opening the address, and only this turns trust on.
    page->acceptNavigationRequest(report, QWebEnginePage::NavigationTypeTyped, true);
    EXPECT_TRUE(trusted()) << "opened by the program";
    // Going on to the copied page turns trust off again, so it does not carry over from the report
    // page.
    page->acceptNavigationRequest(QUrl::fromLocalFile(Q((dir.path() / "dest/host/page.htm").string())),
        QWebEnginePage::NavigationTypeLinkClicked, true);
    EXPECT_FALSE(trusted()) << "a copied page is never trusted";
    delete profile;
}

TEST(FrameBrowser, TheReportPagesStillReadTheirTexts)
{
    BrowserWorld world;
    test::TempDir dir;
    const fs::path reports = dir.path() / "dest/_Reports";
    fs::create_directories(reports);
    fs::copy_file(DataDir() / "Reports/project_summary.htm", reports / "project_summary.htm");
    // The fixture text is placed beside the report page, where the page reads it from.
    std::string summary = test::ReadBytes(fs::path(KESTROW_FIXTURES_DIR) / "report_viewer/project_summary.txt");
    test::WriteBytes(reports / "project_summary.txt", summary);
    world.Open(FileUrl(reports / "project_summary.htm"));
    QWebEnginePage* page = world.browser.CurrentPage();
    // Polls until the TaskName field shows the fixture's name. The "|| {}" keeps the expression
    // from throwing while the element is still missing; it then yields undefined, which compares
    // unequal.
    EXPECT_TRUE(test::WaitFor([&] {
        return Evaluate(
                   *page, QStringLiteral("(document.querySelector('[data-field=\"TaskName\"]') || {}).textContent"))
                   .toString()
            == QStringLiteral("示例站点");
    }));
}

TEST(FrameBrowser, WorkOfflineStopsTheNetworkUntilSwitchedOff)
{
    test::TestHttpServer server;
    server.Serve("/page.htm", { .body = "<html><head><title>page</title></head></html>" });
    BrowserWorld world;
    // With offline on, the load must not reach the server; Open still waits for loadFinished.
    world.browser.SetWorkOffline(true);
    world.Open(Q(server.Url("/page.htm")));
    EXPECT_FALSE(Requested(server, "/page.htm"));
    world.browser.SetWorkOffline(false);
    // Switched off, the same address goes through on the next load.
    world.Open(Q(server.Url("/page.htm")));
    EXPECT_TRUE(Requested(server, "/page.htm"));
}

TEST(FrameBrowser, AStyleSheetOnDiskOpensAsSourceOnABlankPage)
{
    BrowserWorld world;
    test::TempDir dir;
    test::WriteBytes(dir.path() / "site.css", "body { color: red }");
    // A style sheet on disk is not rendered. The view stays at about:blank, the tab keeps the file
    // address, and the text goes to the source panel, which is found by its object name.
    world.Open(FileUrl(dir.path() / "site.css"));
    EXPECT_EQ(world.browser.Strip().Current(), TBrowserBottomStrip::Source);
    EXPECT_EQ(world.browser.CurrentView()->url().toString(), QStringLiteral("about:blank"));
    EXPECT_EQ(world.browser.CurrentTab()->Address(), FileUrl(dir.path() / "site.css"));
    auto* source = world.browser.findChild<QPlainTextEdit*>(QStringLiteral("pageSource"));
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->toPlainText(), QStringLiteral("body { color: red }"));
}

TEST(FrameBrowser, ScriptErrorsAreListedAndDesignModeEditsThePage)
{
    test::TestHttpServer server;
    server.Serve("/edit.htm",
        { .body = "<html><head><title>edit</title></head><body><p id=p>hello</p>"
                  "<script>missingFunction();</script></body></html>" });
    BrowserWorld world;
    world.Open(Q(server.Url("/edit.htm")));
    // Errors are added to the strip's text as the page runs; the wait lasts until the missing
    // function is named.
    EXPECT_TRUE(test::WaitFor(
        [&] { return world.browser.Strip().ScriptErrorText().contains(QStringLiteral("missingFunction")); }));
    const QString errors = world.browser.Strip().ScriptErrorText();
    EXPECT_TRUE(errors.startsWith(QStringLiteral("URL: ") + Q(server.Url("/edit.htm")))) << errors.toStdString();
    EXPECT_TRUE(errors.contains(QStringLiteral("\nLine: 1\n"))) << errors.toStdString();
    EXPECT_TRUE(errors.contains(QString(80, QLatin1Char('-'))));

    QWebEnginePage* page = world.browser.CurrentPage();
    // Design mode creates design tools on the current tab and turns document.designMode on in the
    // page.
    world.browser.SetDesignMode(true);
    EXPECT_TRUE(world.browser.DesignMode());
    ASSERT_NE(world.browser.CurrentTab()->DesignTools(), nullptr);
    EXPECT_TRUE(
        test::WaitFor([&] { return Evaluate(*page, QStringLiteral("document.designMode")) == QStringLiteral("on"); }));
    // Selects the paragraph's contents so that the bold action applies to them; the final true
    // gives the script a plain value to return.
    Evaluate(*page,
        QStringLiteral("var r = document.createRange(); r.selectNodeContents(document.getElementById('p'));"
                       "getSelection().removeAllRanges(); getSelection().addRange(r); true"));
    // Actions are looked up by object name.
    world.browser.CurrentTab()->DesignTools()->Action(QStringLiteral("actBold"))->trigger();
    EXPECT_TRUE(test::WaitFor([&] {
        return Evaluate(*page, QStringLiteral("document.getElementById('p').innerHTML"))
            .toString()
            .contains(QStringLiteral("<b>hello</b>"));
    }));
    // Switching off removes the tools and sets designMode back to "off".
    world.browser.SetDesignMode(false);
    EXPECT_EQ(world.browser.CurrentTab()->DesignTools(), nullptr);
    EXPECT_TRUE(
        test::WaitFor([&] { return Evaluate(*page, QStringLiteral("document.designMode")) == QStringLiteral("off"); }));
}

// A dropped address opens in a new tab as it was dropped: "%23" reaches the
// server as "%23", never as a "#" that would cut the address.
TEST(FrameBrowser, ADroppedAddressOpensAsDropped)
{
    test::TestHttpServer server;
    // Three answers: a request for the first path means the address was kept as dropped, the
    // second means it was decoded, and the third means it was cut at '#'.
    server.Serve("/a%23b.htm", { .body = "<html><head><title>dropped</title></head></html>" });
    server.Serve("/a#b.htm", { .body = "<html><head><title>decoded</title></head></html>" });
    server.Serve("/a", { .body = "<html><head><title>cut</title></head></html>" });
    BrowserWorld world;
    QMimeData project;
    // A project file is refused (OpenDropped returns false) and opens no tab. BrowserWorld opens
    // none by itself, so the count is 0.
    project.setUrls({ QUrl::fromLocalFile(QStringLiteral("/tmp/Site.KPRJ")) });
    EXPECT_FALSE(world.browser.OpenDropped(project)) << "a project file is the window's to import";
    EXPECT_EQ(world.browser.TabCount(), 0);
    QMimeData data;
    // The surrounding spaces and newline are trimmed, but %23 must reach the server unchanged.
    data.setText(QStringLiteral("  ") + Q(server.Url("/a%23b.htm")) + QStringLiteral("\n"));
    QSignalSpy loaded(&world.browser, &TframeBrowser::loadFinished);
    ASSERT_TRUE(world.browser.OpenDropped(data));
    ASSERT_TRUE(loaded.wait(30000));
    EXPECT_EQ(world.browser.TabCount(), 1);
    ASSERT_FALSE(server.Requests().empty());
    EXPECT_EQ(server.Requests().back().target, "/a%23b.htm");

    // Dropped HTML: each of its links in a tab of its own (found by the
    // program's link parser, with its rules as the program loads them).
    ASSERT_TRUE(LoadParserRules(DataFolder() + "parser.ini").Loaded);
    server.Serve("/one.htm", { .body = "<html><head><title>one</title></head></html>" });
    server.Serve("/two.htm", { .body = "<html><head><title>two</title></head></html>" });
    QMimeData html;
    html.setHtml(Q("<p><a href='" + server.Url("/one.htm") + "'>One</a> and <a href='" + server.Url("/two.htm")
        + "'>Two</a></p>"));
    ASSERT_TRUE(world.browser.OpenDropped(html));
    // One tab from the earlier drop plus one per link, 3 in all.
    EXPECT_EQ(world.browser.TabCount(), 3);
    EXPECT_TRUE(test::WaitFor([&] { return Requested(server, "/one.htm") && Requested(server, "/two.htm"); }));
}

TEST(FrameBrowser, PastingHtmlWithoutHtmlOnTheClipboardSaysSoAndChangesNothing)
{
    test::TestHttpServer server;
    server.Serve("/page.htm", { .body = "<html><head><title>page</title></head></html>" });
    BrowserWorld world;
    world.Open(Q(server.Url("/page.htm")));
    // Only plain text on the clipboard, so there is no HTML to paste.
    QApplication::clipboard()->setText(QStringLiteral("plain text"));
    QString message;
    // The queued answer handles the next window that appears: it must be a message box, and its
    // text is recorded before it is accepted.
    test::DialogAnswers answers;
    answers.Then([&message](QWidget* window) {
        auto* box = qobject_cast<QMessageBox*>(window);
        ASSERT_NE(box, nullptr);
        message = box->text();
        box->accept();
    });
    world.browser.PasteHtml();
    // Nothing remains queued, so the box was shown and answered.
    EXPECT_EQ(answers.Remaining(), 0);
    EXPECT_EQ(message, QStringLiteral("剪贴板中没有 HTML。请在网页浏览器中选中并复制网页的一部分，然后再试。"));
    EXPECT_EQ(world.browser.CurrentUrl(), Q(server.Url("/page.htm")));
    EXPECT_EQ(world.browser.TabCount(), 1);

    // Copied HTML with the header of the Windows clipboard gets its base.
    auto* html = new QMimeData;
    // A Windows clipboard HTML header comes before <html>. Only SourceURL matters here: relative
    // links in the pasted page resolve against it, so next.htm becomes /dir/next.htm on the
    // server.
    html->setHtml(QStringLiteral("Version:0.9\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\nSourceURL:")
        + Q(server.Url("/dir/page.htm"))
        + QStringLiteral(
            "\r\n<html><head><title>pasted</title></head><body><a id=l href='next.htm'>n</a></body></html>"));
    QApplication::clipboard()->setMimeData(html);
    world.browser.PasteHtml();
    QWebEnginePage* page = world.browser.CurrentPage();
    EXPECT_TRUE(test::WaitFor([&] {
        return Evaluate(*page, QStringLiteral("(document.getElementById('l') || {}).href")).toString()
            == Q(server.Url("/dir/next.htm"));
    }));
}

// Records what would be handed to the desktop's programs.
class DesktopOpener : public QObject {
    Q_OBJECT
public:
    // Registers this object's Open slot for the scheme with QDesktopServices, so any URL of that
    // scheme handed to the desktop is recorded in opened.
    explicit DesktopOpener(const char* scheme)
        : m_scheme(QString::fromLatin1(scheme))
    {
        QDesktopServices::setUrlHandler(m_scheme, this, "Open");
    }
    // Unregisters on destruction, so the handler does not outlive this object.
    ~DesktopOpener() override { QDesktopServices::unsetUrlHandler(m_scheme); }
    QList<QUrl> opened;
public slots:
    void Open(const QUrl& url) { opened << url; }

private:
    QString m_scheme;
};

TEST(FrameBrowser, ALinkOfAnUnknownSchemeIsNotHandedToTheDesktop)
{
    test::TestHttpServer server;
    server.Serve("/links.htm",
        { .body = "<html><head><title>links</title></head><body style='margin:0'>"
                  "<a href='kestrow-test-scheme:run' style='display:block;width:400px;height:200px'>run</a>"
                  "</body></html>" });
    // Created before the browser, so the handler is already registered when the page loads.
    DesktopOpener opener("kestrow-test-scheme");
    BrowserWorld world;
    world.Open(Q(server.Url("/links.htm")));
    // A plain click on the block link at (50, 50); empty modifiers.
    QTest::mouseClick(world.browser.CurrentView()->focusProxy(), Qt::LeftButton, {}, QPoint(50, 50));
    QTest::qWait(1000);
    // A full second after the click, nothing was handed to the desktop, and no tab was added.
    EXPECT_TRUE(opener.opened.isEmpty());
    EXPECT_EQ(world.browser.TabCount(), 1);
}

} // namespace
} // namespace ks

KS_BROWSER_TEST_MAIN()

#include "frame_browser_test.moc"
