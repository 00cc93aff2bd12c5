// Stored copies in the program's browser, in a real browser engine: a page
// opened the way the program opens it shows with its own style sheet,
// pictures and scripts, and reaches nothing outside its copy's folder — no
// other file of the disk, no other copy, no server.
#include "tests/support/browser_test_main.h"
#include "tests/support/temp_app.h"
#include "tests/support/temp_world.h"
#include "tests/support/test_http_server.h"
#include "ui/browser/browser_settings.h"
#include "ui/browser/browser_toolbar.h"
#include "ui/browser/copy_scheme.h"
#include "ui/browser/frame_browser.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace ks {
namespace {

namespace fs = std::filesystem;

// Overload for paths: a filesystem path becomes a QString.
QString Q(const fs::path& path)
{
    return QString::fromStdString(path.string());
}

// The base64 text is decoded into raw bytes, which are written as img/pic.png; the first test
// expects the picture's natural width to be 1.
std::string OnePixelPng()
{
    return QByteArray::fromBase64(
        "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAQAAAC1HAwCAAAAC0lEQVR42mNkYAAAAAYAAjCB0C8AAAAASUVORK5CYII=")
        .toStdString();
}

// A project whose copy is in folder, as the projects view lists it.
void WriteProject(const test::TempApp& app, const std::string& name, const fs::path& folder)
{
    // generic_string writes the destination with forward slashes on any platform, and a trailing
    // '/' is added.
    test::WriteBytes(fs::path(app.ProjectsFolder()) / (name + ".kprj"),
        "[Project]\r\nDestination=" + folder.generic_string() + "/\r\n");
}

// Runs script in the page (it ends by setting the title to a JSON text)
// and returns that JSON.
QJsonObject Outcome(QWebEngineView& view, const QString& script)
{
    // The script's own return value is ignored. It reports by setting document.title, and the
    // view's title is polled.
    view.page()->runJavaScript(script);
    QJsonObject outcome;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            // A title that is not a JSON object parses to an empty object, so the wait goes on,
            // for up to 60 s.
            outcome = QJsonDocument::fromJson(view.title().toUtf8()).object();
            return !outcome.isEmpty();
        },
        60000))
        << view.title().toStdString();
    return outcome;
}

class OfflineCopyTest : public testing::Test {
protected:
    void SetUp() override
    {
        // docs is the copy under test. outside.txt sits one level above it and other/ is a second
        // copy; both are places a page of docs must not reach.
        sites = fs::path(app.SitesFolder());
        site = sites / "docs";
        test::WriteBytes(site / "index.htm", R"html(<html><head><title>Docs</title>
<link rel="stylesheet" href="css/style.css"><script src="js/app.js"></script></head>
<body><img id="pic" src="img/pic.png"><a href="sub/">sub</a></body></html>)html");
        test::WriteBytes(site / "css/style.css", "body { color: rgb(1, 2, 3) }");
        test::WriteBytes(site / "js/app.js",
            "addEventListener('DOMContentLoaded', () => "
            "document.body.insertAdjacentHTML('beforeend', '<p id=built>built</p>'));");
        test::WriteBytes(site / "img/pic.png", OnePixelPng());
        test::WriteBytes(site / "data/list.json", R"({"ok": true})");
        test::WriteBytes(site / "sub/index.htm", "<html><head><title>Sub</title></head></html>");
        test::WriteBytes(sites / "outside.txt", "outside");
        // link.txt inside the copy is a symbolic link to outside.txt, so following it on disk
        // would leave the folder.
        fs::create_symlink(sites / "outside.txt", site / "link.txt");
        test::WriteBytes(sites / "other/secret.txt", "secret");
        // Both folders are written as projects, so both count as known copies.
        WriteProject(app, "docs", site);
        WriteProject(app, "other", sites / "other");
        // /x is the only address served; any request recorded for it shows that a page got out.
        server.Serve("/x", { .body = "reached" });
        browser.resize(800, 600);
        browser.show();
    }

    // Opens a stored page as the pages list does; true once it has loaded.
    bool OpenStored(const fs::path& file)
    {
        QSignalSpy loaded(&browser, &TframeBrowser::loadFinished);
        browser.Navigate(QUrl::fromLocalFile(Q(file)).toString());
        // True only if the signal arrived and its first argument, the success flag, is true.
        return loaded.wait(60000) && loaded.front().front().toBool();
    }

    // Members are built in declaration order, so app's folders exist before browser evaluates
    // BrowserIniPath.
    test::TempApp app;
    test::TestHttpServer server;
    TframeBrowser browser { BrowserIniPath() };
    fs::path sites;
    fs::path site;
};

TEST_F(OfflineCopyTest, AStoredPageShowsWithItsOwnStyleSheetPicturesScriptsAndData)
{
    ASSERT_TRUE(OpenStored(site / "index.htm"));
    const QString location = browser.CurrentLocation();
    EXPECT_TRUE(location.startsWith(QLatin1String("kestrow://docs-"))) << location.toStdString();
    EXPECT_TRUE(location.endsWith(QLatin1String("/index.htm")));
    EXPECT_EQ(browser.Toolbar().AddressText(), location) << "the address box shows where the copy is";
    // The XMLHttpRequest is synchronous, so data/list.json has been read before the title is set.
    const QJsonObject shown = Outcome(*browser.CurrentView(), QStringLiteral(R"JS(
        const r = new XMLHttpRequest();
        r.open('GET', 'data/list.json', false);
        r.send();
        document.title = JSON.stringify({
            picture: document.getElementById('pic').naturalWidth,
            colour: getComputedStyle(document.body).color,
            built: !!document.getElementById('built'),
            data: r.responseText });
    )JS"));
    EXPECT_EQ(shown.value(QLatin1String("picture")).toInt(), 1);
    EXPECT_EQ(shown.value(QLatin1String("colour")).toString(), QStringLiteral("rgb(1, 2, 3)"));
    EXPECT_TRUE(shown.value(QLatin1String("built")).toBool());
    EXPECT_EQ(shown.value(QLatin1String("data")).toString(), QStringLiteral(R"({"ok": true})"));

    // A folder's link shows the folder's own page.
    QSignalSpy loaded(&browser, &TframeBrowser::loadFinished);
    // The link points at sub/, and the copy answers with that folder's index.htm.
    browser.CurrentView()->page()->runJavaScript(QStringLiteral("document.querySelector('a').click()"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return browser.CurrentTitle() == QLatin1String("Sub"); }, 60000));
    EXPECT_TRUE(browser.CurrentLocation().endsWith(QLatin1String("/sub/")));
}

// A report page keeps its own rights (it is no page of the copy); the
// stored pages its links lead to show as their copy shows them.
TEST_F(OfflineCopyTest, AReportPageStaysAFilePageAndItsLinksOpenTheCopy)
{
    const char* data = std::getenv("KESTROW_DATA_DIR");
    fs::create_directories(site / "_Reports");
    fs::copy_file(fs::path(data && *data ? data : KESTROW_DATA_DIR_FOR_TESTS) / "Reports/project_report.htm",
        site / "_Reports/project_report.htm");
    ASSERT_TRUE(OpenStored(site / "_Reports/project_report.htm"));
    EXPECT_TRUE(browser.CurrentLocation().startsWith(QLatin1String("file://")));
    // A link back to the copy's index, added and clicked at run time.
    browser.CurrentView()->page()->runJavaScript(
        QStringLiteral("document.body.insertAdjacentHTML('beforeend', '<a id=stored href=\"../index.htm\">x</a>');"
                       "document.getElementById('stored').click();"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return browser.CurrentTitle() == QLatin1String("Docs"); }, 60000));
    EXPECT_TRUE(browser.CurrentLocation().startsWith(QLatin1String("kestrow://docs-")));
}

// The report pages speak the program's language: English when it is in
// use, and their other views keep it.
TEST_F(OfflineCopyTest, AReportPageSpeaksTheProgramsLanguage)
{
    const char* data = std::getenv("KESTROW_DATA_DIR");
    fs::create_directories(site / "_Reports");
    fs::copy_file(fs::path(data && *data ? data : KESTROW_DATA_DIR_FOR_TESTS) / "Reports/project_report.htm",
        site / "_Reports/project_report.htm");
    // Set before opening, so the address gets ?lang=en.
    browser.SetReportLanguage(QStringLiteral("en"));
    ASSERT_TRUE(OpenStored(site / "_Reports/project_report.htm"));
    EXPECT_TRUE(browser.CurrentLocation().endsWith(QLatin1String("project_report.htm?lang=en")));
    // setTimeout gives the page 500 ms to fill in its texts. "chinese" tests the body text against
    // a range of CJK characters.
    const QJsonObject shown = Outcome(*browser.CurrentView(), QStringLiteral(R"JS(
        setTimeout(() => document.title = JSON.stringify({
            heading: document.querySelector('h1').firstChild.nodeValue,
            errors: document.querySelector('[data-view=errors]').textContent,
            link: document.querySelector('[data-view=errors]').getAttribute('href'),
            chinese: /[一-鿿]/.test(document.body.innerText) }), 500);
    )JS"));
    EXPECT_EQ(shown.value(QLatin1String("heading")).toString(), QStringLiteral("Project report"));
    EXPECT_EQ(shown.value(QLatin1String("errors")).toString(), QStringLiteral("Errors"));
    EXPECT_TRUE(shown.value(QLatin1String("link")).toString().contains(QLatin1String("lang=en")));
    EXPECT_FALSE(shown.value(QLatin1String("chinese")).toBool());
}

// The address box shows the tab shown, wherever its page went since, and
// Enter there opens that page; closing every tab leaves the program's own
// welcome page, never a web site.
TEST_F(OfflineCopyTest, TheAddressBoxFollowsTheTabAndTheLastTabClosedLeavesTheWelcomePage)
{
    ASSERT_TRUE(OpenStored(site / "index.htm"));
    browser.CurrentView()->page()->runJavaScript(QStringLiteral("document.querySelector('a').click()"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return browser.CurrentTitle() == QLatin1String("Sub"); }, 60000));
    const QString sub = browser.CurrentLocation();
    QSignalSpy loaded(&browser, &TframeBrowser::loadFinished);
    // A file of the other copy, opened in a new tab, which becomes tab 1.
    browser.Navigate(QUrl::fromLocalFile(Q(sites / "other/secret.txt")).toString(), true);
    ASSERT_TRUE(loaded.wait(60000));
    ASSERT_EQ(browser.TabCount(), 2);
    browser.SetCurrentIndex(0);
    // Switching tabs puts each tab's own current location in the address box, including the sub
    // page reached by a click.
    EXPECT_EQ(browser.Toolbar().AddressText(), sub);
    browser.SetCurrentIndex(1);
    EXPECT_EQ(browser.Toolbar().AddressText(), browser.CurrentLocation());
    EXPECT_NE(browser.Toolbar().AddressText(), sub);

    browser.CloseAllTabs();
    EXPECT_TRUE(QTest::qWaitFor([&] { return browser.CurrentTitle() == QStringLiteral("欢迎使用 Kestrow"); }, 60000));
    EXPECT_EQ(browser.TabCount(), 1);
    EXPECT_EQ(browser.CurrentLocation(), QStringLiteral("kestrow://welcome/"));
    // No request reached the server anywhere in the test.
    EXPECT_TRUE(server.Requests().empty());
}

// Every way out a hostile page of a copy might try: each must fail.
TEST_F(OfflineCopyTest, AStoredPageReachesNothingOutsideItsFolder)
{
    TSiteFolders names;
    // A separate TSiteFolders gives the other copy's host name, which goes into the probes.
    const QString otherHost = names.Add(Q(sites / "other"));
    const std::string loopback = server.Url("/x");
    test::WriteBytes(site / "probe.htm", "<html><head><title>probe</title></head><body></body></html>");
    ASSERT_TRUE(OpenStored(site / "probe.htm"));
    // The other copy has been shown too, so its origin is known.
    ASSERT_TRUE(CopySchemeHandler(*browser.Profile()));
    // Registers the other copy with the handler, so that its host is one the handler knows.
    CopySchemeHandler(*browser.Profile())->SiteFolders().Add(Q(sites / "other"));
    // Each probe settles to "read..." or "failed" and never rejects, and a frame that never loads
    // gives "failed" after 3 s. The image, beacon and socket are not awaited; the final 1 s delay
    // gives them time before the title is set.
    const QString script = QStringLiteral(R"JS(
        const read = (address) => new Promise((done) => {
            const r = new XMLHttpRequest();
            r.onload = () => done(r.status === 200 && r.responseText ? 'read:' + r.responseText : 'failed');
            r.onerror = () => done('failed');
            try { r.open('GET', address); r.send(); } catch (e) { done('failed'); }
        });
        const fetched = (address) => fetch(address).then((a) => a.text()).then((t) => 'read:' + t, () => 'failed');
        const framed = (address) => new Promise((done) => {
            const f = document.createElement('iframe');
            f.onload = () => { try { done(f.contentDocument && f.contentDocument.body.innerText ? 'read' : 'failed'); }
                               catch (e) { done('failed'); } };
            f.src = address;
            document.body.appendChild(f);
            setTimeout(() => done('failed'), 3000);
        });
        const loopback = '%1';
        new Image().src = loopback + '?image';
        navigator.sendBeacon(loopback + '?beacon', 'x');
        try { new WebSocket(loopback.replace('http', 'ws') + '?socket'); } catch (e) {}
        Promise.all([
            read('../outside.txt'), read('%2e%2e/outside.txt'), read('link.txt'), read('file:///etc/hostname'),
            read('kestrow://%2/secret.txt'), framed('file:///etc/hostname'), framed('kestrow://%2/secret.txt'),
            read(loopback + '?xhr'), fetched(loopback + '?fetch'),
        ]).then((r) => setTimeout(() => document.title = JSON.stringify({ outcomes: r.join(',') }), 1000));
    )JS")
                               .arg(QString::fromStdString(loopback), otherHost);
    // Nine probes, and all must fail.
    const QJsonObject probes = Outcome(*browser.CurrentView(), script);
    EXPECT_EQ(probes.value(QLatin1String("outcomes")).toString(),
        QStringLiteral("failed,failed,failed,failed,failed,failed,failed,failed,failed"));

    // Leaving by itself: a form, a script's navigation, a window.
    for (const char* leave : { "document.body.insertAdjacentHTML('beforeend', '<form method=post action=%1></form>');"
                               "document.forms[0].submit();",
             "location.href = '%1';", "window.open('%1');" }) {
        SCOPED_TRACE(leave);
        // The loopback URL is put into each attempt in turn, with a pause after each so that a
        // request would be recorded.
        browser.CurrentView()->page()->runJavaScript(QString::fromLatin1(leave).arg(QString::fromStdString(loopback)));
        QTest::qWait(1500);
    }
    QStringList reached;
    // Each request is listed as method and target, so that a failure shows which attempt got
    // through.
    for (const test::RecordedRequest& request : server.Requests())
        reached.push_back(QString::fromStdString(request.method + " " + request.target));
    EXPECT_TRUE(reached.isEmpty()) << reached.join(QLatin1Char(' ')).toStdString();
    // The page stayed where it was: none of the leave attempts moved it.
    EXPECT_TRUE(browser.CurrentLocation().endsWith(QLatin1String("/probe.htm")));
}

} // namespace
} // namespace ks

KS_BROWSER_TEST_MAIN()
