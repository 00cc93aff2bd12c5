// The program's start page (its own welcome page, on this machine), and
// where the window's browser goes once the window has started, on the Welcome page
// and by the start command. Widget tests have no browser engine: the
// browser remembers the address it was sent to.
#include "engine/app/app_context.h"
#include "tests/support/temp_app.h"
#include "tests/support/widget_application.h"
#include "ui/browser/frame_browser.h"
#include "ui/main_window/main_actions.h"
#include "ui/main_window/main_panels.h"
#include "ui/main_window/main_window.h"
#include "ui/main_window/navigation_pane.h"
#include "ui/main_window/program_start_page.h"

#include <QAction>
#include <QTest>
#include <gtest/gtest.h>

namespace ks {
namespace {

KS_TEST_WIDGET_APPLICATION("main_window_start_page_test");

const QString kStartPage = QStringLiteral("kestrow://welcome/");

TframeBrowser& BrowserOf(TFormKestrow& window)
{
    auto* browser = window.Panels().Panel(TPanel::Browser)->findChild<TframeBrowser*>();
    EXPECT_NE(browser, nullptr);
    return *browser;
}

void WaitForStartup()
{
    EXPECT_TRUE(QTest::qWaitFor([] { return App().StartupDone(); }, 10000));
}

TEST(MainWindowStartPage, TheBrowserOpensTheStartPageOrAnEmptyPageOnceTheWindowHasStarted)
{
    struct Case {
        bool startMyKestrow;
        QString shown;
    } cases[] = {
        { true, kStartPage },
        { false, QStringLiteral("about:blank") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.startMyKestrow);
        test::TempApp world;
        App().Settings().startMyKestrow.Set(c.startMyKestrow);
        TFormKestrow window;
        EXPECT_EQ(BrowserOf(window).CurrentLocation(), QString()) << "not before the window is up";
        WaitForStartup();
        EXPECT_EQ(BrowserOf(window).CurrentLocation(), c.shown);
    }
}

TEST(MainWindowStartPage, TheWelcomePageAndTheStartCommandShowTheStartPage)
{
    test::TempApp world;
    App().Settings().startMyKestrow.Set(false);
    TFormKestrow window;
    window.show();
    WaitForStartup();
    TframeBrowser& browser = BrowserOf(window);
    ASSERT_EQ(browser.CurrentLocation(), QStringLiteral("about:blank"));

    window.SetNavPage(TNavPage::Welcome);
    EXPECT_EQ(browser.CurrentLocation(), kStartPage);
    EXPECT_TRUE(window.Panels().Panel(TPanel::Browser)->isVisible());

    window.SetNavPage(TNavPage::Projects);
    browser.Navigate(QStringLiteral("about:blank"));
    window.Actions().actLinksStart->trigger();
    EXPECT_EQ(browser.CurrentLocation(), kStartPage);
}

// A report or a summary asked for on the now-downloading page (a click on
// the progress graph's counters, the end of a run) shows the browser.
TEST(MainWindowStartPage, WhatTheBrowserIsSentToIsShown)
{
    test::TempApp world;
    TFormKestrow window;
    window.show();
    WaitForStartup();
    window.SetNavPage(TNavPage::Downloading);
    ASSERT_FALSE(window.Panels().Panel(TPanel::Browser)->isVisible());
    BrowserOf(window).Navigate(QStringLiteral("about:blank"));
    EXPECT_EQ(window.Panels().Navigation().Page(), TNavPage::Projects);
    EXPECT_TRUE(window.Panels().Panel(TPanel::Browser)->isVisible());
}

} // namespace
} // namespace ks
