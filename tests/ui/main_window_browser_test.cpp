// The tabbed browser in the main window, before any page opens (no browser
// engine runs): its boxes sit on the web and search toolbars, the window's
// commands show its options and store them, and the commands without a
// counterpart in the browser engine stay hidden.
#include "content/profile_file.h"
#include "tests/support/temp_app.h"
#include "tests/support/widget_application.h"
#include "ui/browser/browser_settings.h"
#include "ui/browser/browser_toolbar.h"
#include "ui/browser/frame_browser.h"
#include "ui/main_window/main_window.h"

#include <QAction>
#include <QComboBox>
#include <QToolBar>

#include <gtest/gtest.h>

KS_TEST_WIDGET_APPLICATION("main_window_browser_test");

namespace ks {
namespace {

// The widget placed on bar just before action, or null.
QWidget* WidgetBefore(QToolBar& bar, QAction* action)
{
    // indexOf gives -1 for an action that is not on the bar and 0 for the first action; both cases
    // return null because nothing precedes them.
    const QList<QAction*> actions = bar.actions();
    const qsizetype at = actions.indexOf(action);
    return at > 0 ? bar.widgetForAction(actions.at(at - 1)) : nullptr;
}

TEST(MainWindowBrowser, TheBoxesSitBeforeGoAndSearch)
{
    test::TempApp world;
    TFormKestrow window;
    const TMainActions& a = window.Actions();
    // The address box must be the widget directly before Go, and the search box the widget
    // directly before Search.
    EXPECT_EQ(WidgetBefore(*window.Bars().web, a.actBrowserGo), window.Browser().Toolbar().AddressBox());
    EXPECT_EQ(WidgetBefore(*window.Bars().search, a.actSearch), window.Browser().Toolbar().SearchBox());
    // Go and Search each carry a drop-down menu.
    EXPECT_NE(a.actBrowserGo->menu(), nullptr);
    EXPECT_NE(a.actSearch->menu(), nullptr);
    EXPECT_EQ(window.Browser().TabCount(), 0) << "the engine starts with the first page";
    EXPECT_TRUE(window.Browser().CurrentLocation().isEmpty());
}

TEST(MainWindowBrowser, FindAndHighlightNeedSearchTextAndGoNamesTheAddress)
{
    test::TempApp world;
    TFormKestrow window;
    const TMainActions& a = window.Actions();
    TframeBrowserToolbar& toolbar = window.Browser().Toolbar();
    // With no search text, find and highlight both start disabled; setting text enables them.
    EXPECT_FALSE(a.actFindOnPage->isEnabled());
    EXPECT_FALSE(a.actSearchHighlight->isEnabled());
    toolbar.SetSearchText(QStringLiteral("word"));
    EXPECT_TRUE(a.actFindOnPage->isEnabled());
    EXPECT_TRUE(a.actSearchHighlight->isEnabled());
    toolbar.SetAddressText(QStringLiteral("http://example.com/"));
    // The Go tooltip quotes the address box's current text.
    EXPECT_EQ(a.actBrowserGo->toolTip(), QStringLiteral("转到 \"http://example.com/\""));
    EXPECT_FALSE(a.actBrowserBack->isEnabled()) << "no page yet";
}

TEST(MainWindowBrowser, LoadingOptionsAndTabOptionsAreStored)
{
    test::TempApp world;
    // The ini path is taken up front; the file is read only after the window's scope ends, so by
    // then the options have been written.
    const std::string ini = BrowserIniPath();
    {
        TFormKestrow window;
        const TMainActions& a = window.Actions();
        for (QAction* option :
            { a.actLoadImages, a.actPlaySounds, a.actPlayVideos, a.actRunScripts, a.actStopPopups, a.actPopupSound })
            EXPECT_TRUE(option->isChecked()) << option->objectName().toStdString();
        // All six options start checked, so each trigger turns one off; open-in-new-tab is turned
        // on.
        a.actLoadImages->trigger();
        a.actStopPopups->trigger();
        a.actOpenInNewTab->trigger();
        EXPECT_FALSE(window.Browser().LoadingOptions().images);
        EXPECT_TRUE(window.Browser().TabOptions().openInNewTab);
    }
    const TProfileFile stored(ini);
    EXPECT_EQ(stored.ReadString("Page Loading", "Images", ""), "0");
    EXPECT_EQ(stored.ReadString("Page Loading", "StopPopups", ""), "0");
    // Options that were not toggled keep their stored "1", and the toggled ones read "0".
    EXPECT_EQ(stored.ReadString("Page Loading", "Scripts", ""), "1");
    // A second window reads the stored options back into its actions; keep-tab-on-top was never
    // triggered and stays unchecked.
    TFormKestrow again;
    EXPECT_FALSE(again.Actions().actLoadImages->isChecked());
    EXPECT_FALSE(again.Actions().actStopPopups->isChecked());
    EXPECT_TRUE(again.Actions().actOpenInNewTab->isChecked());
    EXPECT_FALSE(again.Actions().actKeepTabOnTop->isChecked());
}

TEST(MainWindowBrowser, CommandsWithoutACounterpartStayHidden)
{
    test::TempApp world;
    TFormKestrow window;
    const TMainActions& a = window.Actions();
    for (QAction* shown : { a.actNewBrowserTab, a.actCloseTab, a.actLoadImages, a.actStopPopups, a.actDesignMode,
             a.actTextSizeMedium, a.actBrowserWorkOffline, a.actPasteHTML })
        EXPECT_TRUE(shown->isVisible()) << shown->objectName().toStdString();
    // These commands stay hidden even though they exist in the window's action set.
    for (QAction* hidden : { a.actRunActiveX, a.actRunJava, a.actSpeedNormal, a.actInternetOptions })
        EXPECT_FALSE(hidden->isVisible()) << hidden->objectName().toStdString();
}

} // namespace
} // namespace ks
