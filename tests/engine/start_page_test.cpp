// The start page of a stored project: the contents page "Start.htm", the
// automatic step after a run, and the choice of the start-page dialog.
#include "engine/project/start_page.h"

#include "content/file_utils.h"
#include "content/text_utils.h"
#include "engine/app/app_context.h"
#include "engine/core/version.h"
#include "engine/project/project.h"
#include "tests/support/temp_app.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace ks {
namespace {

using testing::HasSubstr;

// Each test gets a task whose project file sits in a category folder of the temporary app's
// projects folder. The file name "R&D <x>" holds an ampersand and angle brackets, and the contents
// page shows that name escaped as "R&amp;D &lt;x&gt;".
class StartPage : public testing::Test {
protected:
    StartPage()
    {
        task.FileName = world.ProjectsFolder() + "General/R&D <x>.kprj";
        task.URL = "http://host/";
        // The destination ends in a slash because the tests join it directly with
        // kContentsPageName and "autorun.inf".
        task.Destination = world.Path("rd") + "/";
    }

    // Adds one queue item and marks it saved, so the start-page code finds a stored page. Any
    // content type other than text/html is filed as "Images", which keeps the item out of the
    // contents list.
    void SavePage(const std::string& url, const std::string& title, const std::string& contentType = "text/html")
    {
        TKSQItem item(&task);
        item.URL = url;
        item.FileType = contentType == "text/html" ? "HTML" : "Images";
        item.ContentType = contentType;
        item.Title = title;
        item.SaveItem();
        // The Saved state is set on the record loaded back through the URL's queue index, and that
        // record is then written again.
        auto saved = task.LoadItem(task.IndexOfUrl(url));
        saved->SetState(TItemState::Saved);
        saved->SaveItem();
    }

    test::TempApp world;
    TKSTask task;
};

// Two saved items, an HTML page and a GIF: both count toward the file count of 2, but only the
// HTML page gets an entry in the list. TotalBytes of 1536 (1.5 KB) is shown as "2 KB".
TEST_F(StartPage, ContentsPageIsWrittenAsTheDialogWritesIt)
{
    // The title mixes a tag with an entity. In the expected link text the tag is escaped to
    // "&lt;i&gt;", while "&amp;" stays "&amp;" and is not escaped a second time.
    SavePage("http://host/a.htm", "<i>Alpha</i> &amp; more");
    SavePage("http://host/pic.gif", "Picture", "image/gif");
    task.TotalBytes = 1536;

    const std::string name = "R&amp;D &lt;x&gt;";
    const std::string expected = "<html><head><title>Kestrow 方案起始页 - " + name
        + "</title></head>\r\n"
          "<style>\r\n"
          "li {font-family: Verdana; font-size: 9pt; color: #000000; line-height: normal; margin-top: 10pt; "
          "margin-bottom: 10pt; margin-left: 50pt}\r\n"
          ".info {font-family: Verdana; font-size: 9pt; color: #000000; line-height: normal; margin-top: 10pt; "
          "margin-bottom: 10pt; margin-left: 10pt}\r\n"
          ".heading {font-family: Trebuchet MS, Tahoma, Verdana; font-size: 16pt; color: #000000; margin-top: 10pt; "
          "margin-bottom: 10pt; margin-left: 10pt}\r\n"
          ".tocheading {font-family: Trebuchet MS, Tahoma, Verdana; font-size: 16pt; color: #000000; margin-top: 10pt; "
          "margin-bottom: 10pt; margin-left: 40pt}\r\n"
          ".appinfo {font-family: Verdana; font-size: 9pt; color: #888888; margin-top: 10pt; margin-bottom: 10pt; "
          "margin-left: 10pt}\r\n"
          ".disclaimer {font-family: Verdana; font-size: 9pt; color: #999999; margin-top: 10pt; margin-bottom: 10pt; "
          "margin-left: 10pt}\r\n"
          "</style><h2 class=\"heading\">"
        + name
        + "</h2>\r\n"
          "<hr size=\"1\" color=\"#3366ff\">\r\n"
          "<span class=\"info\"><b>方案:</b> "
        + name
        + "</span><br>\r\n"
          "<span class=\"info\"><b>大小:</b> 2 KB</span><br><span class=\"info\"><b>文件:</b> 2</span><br>"
          "<hr size=\"1\" color=\"#3366ff\"><h2 class=\"tocheading\">目录</h2>\r\n"
          "<ol>\r\n"
          "<li>\r\n  <a href=\"host/a.htm\">&lt;i&gt;Alpha&lt;/i&gt; &amp; more</a>\r\n"
          "</ol>\r\n"
          "<br><br><br><br><br>\r\n"
          "<p class=\"appinfo\">这个网页捕获是用 <a href=\""
        + HomeAddress()
        + "\">Kestrow</a>.</p><br><br>\r\n"
          "<p class=\"disclaimer\">放弃: 这个文件的捕获内容从zur和其它数字源使用 Kestrow"
        + MakerNotice()
        + "</p>\r\n"
          "</body>\r\n"
          "</html>";
    // The list link is the item's address without its scheme ("host/a.htm"), relative to the
    // destination folder.
    EXPECT_EQ(SimpleContentsPage(task), expected);
}

// With no saved page, the step returns false and writes neither the contents page nor autorun.inf,
// even though SimpleContents is chosen.
TEST_F(StartPage, NoSavedPageNoStartPage)
{
    task.StartPageType = TStartPageType::SimpleContents;
    EXPECT_FALSE(StartPageStep(task));
    EXPECT_FALSE(FileExists(task.Destination + kContentsPageName));
    EXPECT_FALSE(FileExists(task.Destination + "autorun.inf"));
}

// Under SimpleContents each step rebuilds Start.htm from the saved pages, so a page saved after
// the first run shows up after the second. autorun.inf opens Start.htm and names the icon, with
// CRLF line ends.
TEST_F(StartPage, SimpleContentsIsRewrittenAfterEveryRun)
{
    task.StartPageType = TStartPageType::SimpleContents;
    SavePage("http://host/a.htm", "Alpha");
    ASSERT_TRUE(StartPageStep(task));
    EXPECT_THAT(LoadTextFile(task.Destination + kContentsPageName), HasSubstr("Alpha"));
    EXPECT_EQ(LoadTextFile(task.Destination + "autorun.inf"), "[AutoRun]\r\nOpen=Start.htm\r\nIcon=kestrow.ico\r\n");

    SavePage("http://host/b.htm", "Beta");
    ASSERT_TRUE(StartPageStep(task));
    EXPECT_THAT(LoadTextFile(task.Destination + kContentsPageName), HasSubstr("Beta"));
    // The choice is kept in the project file.
    const auto saved = TKSTask::LoadProject(task.FileName);
    // The ASSERT stops the test before the null pointer is dereferenced if the project file could
    // not be read back.
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->StartPageType, TStartPageType::SimpleContents);
}

// Under the default start-page type, the step succeeds without writing a contents page.
// autorun.inf then opens the saved page under its host folder.
TEST_F(StartPage, FirstSavedPageWritesNoContentsPage)
{
    SavePage("http://host/a.htm", "Alpha");
    ASSERT_TRUE(StartPageStep(task));
    EXPECT_FALSE(FileExists(task.Destination + kContentsPageName));
    EXPECT_THAT(LoadTextFile(task.Destination + "autorun.inf"), HasSubstr("Open=host/"));
}

// ApplyStartPage takes the type, a page and an autorun flag. Only Selected stores the page. With
// the flag off, CreateAutorun is cleared and no autorun.inf is written. Any other type empties
// SelectedStartPage, and FramedContents only records the type.
TEST_F(StartPage, OnlyTheSelectedPageChoiceKeepsItsPage)
{
    ApplyStartPage(task, { TStartPageType::Selected, "host/about.htm", false });
    EXPECT_EQ(task.SelectedStartPage, "host/about.htm");
    EXPECT_FALSE(task.CreateAutorun);
    EXPECT_FALSE(FileExists(task.Destination + "autorun.inf"));

    ApplyStartPage(task, { TStartPageType::FramedContents, "host/about.htm", true });
    EXPECT_EQ(task.SelectedStartPage, "");
    EXPECT_EQ(task.StartPageType, TStartPageType::FramedContents);
    EXPECT_FALSE(FileExists(task.Destination + kContentsPageName)); // only recorded
}

} // namespace
} // namespace ks
