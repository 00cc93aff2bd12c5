// The browser's decisions that need no page (captions, addresses, search
// templates, pasted HTML), its settings files, its Go and Search menus and
// the search history of its toolbar.
#include "tests/support/temp_app.h"
#include "tests/support/temp_world.h"
#include "tests/support/widget_application.h"
#include "ui/browser/browser_rules.h"
#include "ui/browser/browser_settings.h"
#include "ui/browser/browser_toolbar.h"
#include "ui/browser/ini_menu.h"

#include <QComboBox>
#include <QMenu>
#include <QSignalSpy>

#include <gtest/gtest.h>

// Set up once for the whole program, before the menus and toolbars below are built.
KS_TEST_WIDGET_APPLICATION("browser_rules_test");

namespace ks {
namespace {

TEST(BrowserRules, TabCaptionsAreCutAt40Characters)
{
    // Forty characters is the limit. Exactly 40 pass unchanged, and a 41st triggers the cut. The
    // cut keeps 37 characters and adds "...", so the caption is again 40 long (37 + 3).
    EXPECT_EQ(TabCaption(QString(40, QLatin1Char('a'))), QString(40, QLatin1Char('a')));
    EXPECT_EQ(TabCaption(QString(41, QLatin1Char('a'))), QString(37, QLatin1Char('a')) + QStringLiteral("..."));
    const QString fifty = QStringLiteral("0123456789").repeated(5);
    // Worked: from fifty digits the cut keeps three full runs of "0123456789" plus "0123456", then
    // "...".
    EXPECT_EQ(TabCaption(fifty), fifty.left(37) + QStringLiteral("..."));
    EXPECT_EQ(TabCaption(fifty).size(), 40);
}

TEST(BrowserRules, ProgressPrefixReplacesTheOldOneAndGoesAtTheEnd)
{
    EXPECT_EQ(WithProgress(QStringLiteral("Page"), 42), QStringLiteral("[42%] Page"));
    // An existing "[42%] " prefix is stripped before the new one goes on, so progress prefixes
    // never stack.
    EXPECT_EQ(WithProgress(QStringLiteral("[42%] Page"), 100), QStringLiteral("[100%] Page"));
    // A negative percent removes the prefix and leaves the bare title.
    EXPECT_EQ(WithProgress(QStringLiteral("[42%] Page"), -1), QStringLiteral("Page"));
    // A new title keeps the progress, and a title of its own in brackets stays whole.
    EXPECT_EQ(RetitledCaption(QStringLiteral("[42%] Page"), QStringLiteral("New")), QStringLiteral("[42%] New"));
    // Only a percent in brackets counts as progress. "[PDF]" belongs to the title, so the new
    // title replaces the whole caption.
    EXPECT_EQ(
        RetitledCaption(QStringLiteral("[PDF] Manual"), QStringLiteral("[PDF] Guide")), QStringLiteral("[PDF] Guide"));
    // "[x" has no closing "%]", so it is not read as a prefix and nothing is carried over to the
    // new title.
    EXPECT_EQ(RetitledCaption(QStringLiteral("[x"), QStringLiteral("Page")), QStringLiteral("Page"));
    // The percent is rounded to the nearest whole number: 1/3 is 33.3, giving 33, and 2/3 is 66.7,
    // giving 67. Progress past the total is clamped to 100. A total of 0 gives -1, the value
    // WithProgress reads as "no prefix".
    EXPECT_EQ(ProgressPercent(1, 3), 33);
    EXPECT_EQ(ProgressPercent(2, 3), 67);
    EXPECT_EQ(ProgressPercent(5, 3), 100);
    EXPECT_EQ(ProgressPercent(5, 0), -1);
    // The title and the address go on two lines joined by CR LF.
    EXPECT_EQ(TabHint(QStringLiteral("T"), QStringLiteral("http://h/")), QStringLiteral("Title: T\r\nURL: http://h/"));
}

TEST(BrowserRules, StyleSheetsAndScriptsOpenAsSourceByTheirExtension)
{
    struct Case {
        const char* url;
        bool source;
    } cases[] = {
        { "http://h/site.css", true },
        { "http://h/SITE.CSS?v=2", true },
        { "file:///tmp/a.js", true },
        { "http://h/a.js#x", true },
        { "http://h/mycss", false },
        { "http://h/page.htm?style=css", false },
        { "http://h/abc.jsp", false },
        { "http://h/.css/", false },
    };
    // Only the path's own extension decides. Case is ignored, and the query and fragment play no
    // part. So "?style=css", a name merely ending in "css", and a folder called ".css" do not
    // qualify, and ".jsp" is not ".js".
    for (const Case& c : cases)
        EXPECT_EQ(OpensAsSource(QUrl(QLatin1String(c.url))), c.source) << c.url;
}

TEST(BrowserRules, OnlyWebAddressesGoToTheDesktopsBrowser)
{
    // The scheme is compared without regard to case.
    EXPECT_TRUE(OpensInDefaultBrowser(QUrl(QStringLiteral("http://h/p"))));
    EXPECT_TRUE(OpensInDefaultBrowser(QUrl(QStringLiteral("HTTPS://h/p"))));
    // Every other address stays inside the program: file, javascript, ftp and mailto addresses, a
    // bare path, the empty string, and an http address without a host.
    for (const char* other :
        { "file:///etc/passwd", "javascript:alert(1)", "ftp://h/", "mailto:a@b", "/usr/bin/x", "", "http://" })
        EXPECT_FALSE(OpensInDefaultBrowser(QUrl(QLatin1String(other)))) << other;
}

TEST(BrowserRules, ADroppedAddressIsKeptAsDropped)
{
    // Surrounding blanks are trimmed, but escapes such as %23 and %2B stay encoded, so the address
    // is used exactly as dropped.
    EXPECT_EQ(DroppedAddress(QStringLiteral("  http://h/a%23b?q=%2B  ")).toString(QUrl::FullyEncoded),
        QStringLiteral("http://h/a%23b?q=%2B"));
    EXPECT_EQ(DroppedAddress(QStringLiteral("example.com/x")).toString(), QStringLiteral("http://example.com/x"));
}

TEST(BrowserRules, PopupsAreLetThroughOnTheThreeExemptSites)
{
    // The host is compared without regard to case.
    EXPECT_TRUE(IsPopupExemptPage(QStringLiteral("https://www.GOOGLE.com/")));
    EXPECT_TRUE(IsPopupExemptPage(QStringLiteral("http://brelant.example/")));
    // A match can sit in the path, not only in the host.
    EXPECT_TRUE(IsPopupExemptPage(QStringLiteral("http://h/quillet")));
    EXPECT_FALSE(IsPopupExemptPage(QStringLiteral("http://127.0.0.1/ads.htm")));
}

TEST(BrowserRules, TemplatesTakeTheBoxesEncoded)
{
    struct Case {
        const char* value;
        const char* address;
        const char* search;
        const char* expected;
    } cases[] = {
        { "http://s/?q={SEARCH}|note", "", "a&b+c d", "http://s/?q=a%26b%2Bc%20d" },
        { "http://s/?q={search}", "", "中", "http://s/?q=%E4%B8%AD" },
        { "{URL}", "http://h/a%23b", "", "http://h/a%23b" },
        { "http://v/?doc={URL}", "http://h/p?x=1&y=2", "", "http://v/?doc=http%3A%2F%2Fh%2Fp%3Fx%3D1%26y%3D2" },
        { "http://{DOMAIN}/", "http://www.example.com/x", "", "http://example.com/" },
        { "http://s/?q={SEARCH}+site%3A{DOMAIN}", "http://www.h.org/", "x", "http://s/?q=x+site%3Ah.org" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(ExpandTemplate(QString::fromUtf8(c.value), QString::fromUtf8(c.address), QString::fromUtf8(c.search)),
            QString::fromUtf8(c.expected))
            << c.value;
}

TEST(BrowserRules, ClipboardHtmlGetsItsBaseAfterTheHead)
{
    // A clipboard HTML fragment: seven header lines of key:value pairs, then SourceURL, then the
    // markup.
    const QString html
        = QStringLiteral("Version:0.9\r\nStartHTML:1\r\nEndHTML:2\r\nStartFragment:3\r\n"
                         "EndFragment:4\r\nStartSelection:5\r\nEndSelection:6\r\n"
                         "SourceURL:http://h/dir/page.htm\r\n<html><HEAD><title>t</title></HEAD>x</html>");
    // The source is the text after "SourceURL:".
    EXPECT_EQ(ClipboardHtmlSource(html), QStringLiteral("http://h/dir/page.htm"));
    // The first seven header lines are dropped, so the page starts at the SourceURL line. A base
    // tag holding the source's folder, which is the address up to its last slash, is inserted just
    // after the opening head tag, found whatever its case. This makes relative links resolve
    // against the copied page.
    EXPECT_EQ(PageFromClipboardHtml(html),
        QStringLiteral("SourceURL:http://h/dir/page.htm\r\n<html><HEAD><base href=\"http://h/dir/\"><title>t</title>"
                       "</HEAD>x</html>"));
    EXPECT_TRUE(PageFromClipboardHtml(QStringLiteral("a\nb\nc")).isEmpty()) << "fewer than 8 lines";
    // The eighth line is taken as the source even without a "SourceURL:" key. Its quote becomes
    // &quot; and its "<" becomes &lt;, so the value stays inside the href attribute.
    const QString quoted = QStringLiteral("1\n2\n3\n4\n5\n6\n7\nhttp://h/\"><script>/\n<head></head>");
    EXPECT_TRUE(PageFromClipboardHtml(quoted).contains(QStringLiteral("<base href=\"http://h/&quot;>&lt;script>/\">")));
}

TEST(BrowserSettings, LoadingOptionsRoundTripAndDefaultToOn)
{
    test::TempDir dir;
    const std::string file = (dir.path() / "browser.ini").string();
    // A file that does not exist yet reads as the default options.
    EXPECT_EQ(ReadLoadingOptions(file), TLoadingOptions());
    TLoadingOptions options;
    options.images = false;
    options.popupSound = false;
    options.connections = 10;
    // Booleans are written as 0 or 1, under the section and keys checked below.
    WriteLoadingOptions(file, options);
    EXPECT_EQ(ReadLoadingOptions(file), options);
    const std::string text = test::ReadBytes(dir.path() / "browser.ini");
    EXPECT_NE(text.find("[Page Loading]"), std::string::npos);
    EXPECT_NE(text.find("Images=0"), std::string::npos);
    EXPECT_NE(text.find("StopPopups_PlaySound=0"), std::string::npos);
    EXPECT_NE(text.find("Connections=10"), std::string::npos);
}

TEST(BrowserSettings, TheUsersBrowserIniStartsAsTheDeliveredOne)
{
    // Before anything is written, the user's file already holds the [Page Loading] section and
    // reads as the defaults.
    test::TempApp world;
    const std::string path = BrowserIniPath();
    EXPECT_EQ(ReadLoadingOptions(path), TLoadingOptions());
    EXPECT_NE(test::ReadBytes(path).find("[Page Loading]"), std::string::npos);
    TTabOptions tabs;
    tabs.openInNewTab = true;
    // Tab options take no path and go to the user's file. A field left unset reads back false.
    WriteTabOptions(tabs);
    EXPECT_TRUE(ReadTabOptions().openInNewTab);
    EXPECT_FALSE(ReadTabOptions().keepCurrentTabOnTop);
}

// Flattens a menu into comparable text: "-" for a separator, ">Name(child,child)" for a submenu
// (built recursively), and the plain caption otherwise.
QStringList Captions(const QMenu& menu)
{
    QStringList captions;
    for (const QAction* action : menu.actions())
        captions.append(action->isSeparator() ? QStringLiteral("-")
                : action->menu()              ? QLatin1Char('>') + action->text() + QLatin1Char('(')
                    + Captions(*action->menu()).join(QLatin1Char(',')) + QLatin1Char(')')
                                 : action->text());
    return captions;
}

TEST(BrowserMenus, AnIniSectionBecomesAMenuWithGroupsAndSubmenus)
{
    test::TempDir dir;
    // In this ini, "-" makes a separator and ">Name" turns section Name into a submenu. The Loop
    // section names itself.
    test::WriteBytes(dir.path() / "m.ini",
        "[Go]\r\nOne=http://1/\r\n-\r\nTwo=http://2/\r\n>Sub\r\n>Loop\r\n[Sub]\r\nThree=http://3/\r\n"
        "[Loop]\r\n>Loop\r\nFour=http://4/\r\n");
    QMenu menu;
    std::vector<std::string> chosen;
    FillIniMenu(menu, (dir.path() / "m.ini").string(), "Go",
        [&chosen](const std::string& section, const std::string& name) { chosen.push_back(section + "/" + name); });
    // The self-reference stops after one nested level, giving an empty ">Loop()", so the menu does
    // not recurse forever.
    EXPECT_EQ(Captions(menu),
        QStringList({ QStringLiteral("One"), QStringLiteral("-"), QStringLiteral("Two"), QStringLiteral(">Sub(Three)"),
            QStringLiteral(">Loop(>Loop(),Four)") }));
    // Triggering an entry passes its section and its entry name to the callback, here "Sub/Three".
    menu.actions().at(3)->menu()->actions().at(0)->trigger();
    EXPECT_EQ(chosen, std::vector<std::string>({ "Sub/Three" }));
}

TEST(BrowserMenus, TheDeliveredMenusOpenAndTheirChoicesNavigate)
{
    test::TempApp world;
    TframeBrowserToolbar toolbar(BrowserIniPath());
    QSignalSpy navigate(&toolbar, &TframeBrowserToolbar::navigateRequested);
    toolbar.SetSearchText(QStringLiteral("fish & chips+peas"));
    toolbar.SetAddressText(QStringLiteral("http://www.example.org/a"));
    for (QMenu* menu : { toolbar.GoMenu(), toolbar.SearchMenu() }) {
        // The menus fill only when about to show, so the signal is emitted by hand before their
        // actions are read.
        emit menu->aboutToShow();
        ASSERT_GT(menu->actions().size(), 3);
        EXPECT_EQ(menu->actions().front()->text(), QStringLiteral("自定义..."));
        menu->actions().at(2)->trigger();
    }
    ASSERT_EQ(navigate.size(), 2);
    // The Go choice navigates to the address box unchanged. The Search choice ends with the search
    // text encoded, blanks, "&" and "+" included.
    EXPECT_EQ(navigate.at(0).at(0).toString(), QStringLiteral("http://www.example.org/a"));
    EXPECT_TRUE(navigate.at(1).at(0).toString().endsWith(QStringLiteral("fish%20%26%20chips%2Bpeas")))
        << navigate.at(1).at(0).toString().toStdString();
}

TEST(BrowserToolbar, SearchesAreRememberedAndDeleteRemovesOne)
{
    test::TempApp world;
    const std::string ini = BrowserIniPath();
    {
        // Scoped so that the first toolbar is gone before "again" is built, and the history has to
        // come back from the ini file.
        TframeBrowserToolbar toolbar(ini);
        QSignalSpy navigate(&toolbar, &TframeBrowserToolbar::navigateRequested);
        for (const char* text : { "one", "two", "three" }) {
            toolbar.SetSearchText(QLatin1String(text));
            toolbar.Search();
        }
        ASSERT_EQ(navigate.size(), 3);
        EXPECT_TRUE(navigate.back().at(0).toString().endsWith(QStringLiteral("q=three")));
        // The history lists the newest search first.
        EXPECT_EQ(toolbar.SearchHistory(),
            QStringList({ QStringLiteral("three"), QStringLiteral("two"), QStringLiteral("one") }));
        // Index 1 in newest-first order is "two".
        toolbar.DeleteSearchEntry(1);
    }
    TframeBrowserToolbar again(ini);
    // The deletion was stored, and the search box holds the same two entries.
    EXPECT_EQ(again.SearchHistory(), QStringList({ QStringLiteral("three"), QStringLiteral("one") }));
    EXPECT_EQ(again.SearchBox()->count(), 2);
    again.SetSearchText(QString());
    QSignalSpy navigate(&again, &TframeBrowserToolbar::navigateRequested);
    // An empty search text navigates nowhere.
    again.Search();
    EXPECT_EQ(navigate.size(), 0) << "nothing to search for";
}

} // namespace
} // namespace ks
