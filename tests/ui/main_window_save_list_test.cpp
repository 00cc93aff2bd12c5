// The save list in the main window: it is in its panel from the start, and
// the commands that hand its addresses on are enabled only while it lists
// some (the current project's command also needs an active project).
#include "tests/support/temp_app.h"
#include "tests/support/widget_application.h"
#include "ui/browser/bottom_strip.h"
#include "ui/browser/frame_browser.h"
#include "ui/main_window/main_actions.h"
#include "ui/main_window/main_panels.h"
#include "ui/main_window/main_window.h"
#include "ui/save_list/page_links_frame.h"
#include "ui/save_list/save_list_model.h"
#include "ui/save_list/url_list_form.h"

#include <QAction>
#include <gtest/gtest.h>

namespace ks {
namespace {

KS_TEST_WIDGET_APPLICATION("main_window_save_list_test");

TEST(MainWindowSaveList, TheListCommandsFollowTheRows)
{
    test::TempApp world;
    TFormKestrow window;
    // Hidden commands are disabled too: the project editor hands the list
    // to a crawl project.
    window.RegisterView(TView::ProjectEditor);
    TMainActions& a = window.Actions();
    TformURLList* list = window.SaveList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(window.Panels().Panel(TPanel::SaveList)->findChild<TformURLList*>(), list);

    a.actSaveList->setChecked(true);
    EXPECT_FALSE(window.Panels().Panel(TPanel::SaveList)->isHidden());
    for (QAction* action :
        { a.actSaveListAddToNewProject, a.actSaveListAddToCurrentProject, a.actSaveListAddToNewPageSaverProject })
        EXPECT_FALSE(action->isEnabled()) << action->objectName().toStdString() << ": an empty list";
    EXPECT_FALSE(a.actSaveListAddPage->isEnabled()) << "no page shown";
    EXPECT_FALSE(a.actAddPageToNewPageSaverProject->isEnabled()) << "no page shown";

    list->AddUrlToList(QStringLiteral("Home"), QStringLiteral("http://host/"));
    EXPECT_TRUE(a.actSaveListAddToNewProject->isEnabled());
    EXPECT_TRUE(a.actSaveListAddToNewPageSaverProject->isEnabled());
    EXPECT_FALSE(a.actSaveListAddToCurrentProject->isEnabled()) << "no active project";

    list->ClearAll();
    EXPECT_FALSE(a.actSaveListAddToNewPageSaverProject->isEnabled());
    a.actSaveList->setChecked(false);
    EXPECT_TRUE(window.Panels().Panel(TPanel::SaveList)->isHidden());
}

// The browser feeds the save list its Ctrl+clicked links, and its strip's
// "Links" view is the page-links pane.
TEST(MainWindowSaveList, TakesTheBrowsersCollectedLinksAndShowsThePageLinksPane)
{
    test::TempApp world;
    TFormKestrow window;
    TformURLList* list = window.SaveList();
    ASSERT_NE(list, nullptr);
    emit window.Browser().linkCollected(QStringLiteral("Guide"), QStringLiteral("http://host/guide.htm"));
    ASSERT_EQ(list->Model().Count(), 1);
    EXPECT_EQ(list->Model().Row(0).title, QStringLiteral("Guide"));

    TBrowserBottomStrip& strip = window.Browser().Strip();
    auto* links = strip.findChild<TframePageLinks*>();
    ASSERT_NE(links, nullptr);
    window.show();
    strip.Show(TBrowserBottomStrip::Links);
    EXPECT_TRUE(links->isVisible());
    strip.Show(TBrowserBottomStrip::Source);
    EXPECT_FALSE(links->isVisible());
}

} // namespace
} // namespace ks
