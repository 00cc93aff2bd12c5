// The project reports on disk: the summary and page-list files of a project
// loaded from its files, the viewer copies, staleness and what the browser
// is sent to.
#include "outputs/reports/project_report.h"

#include "content/file_utils.h"
#include "content/text_utils.h"
#include "engine/project/project.h"
#include "outputs/reports/report_text.h"
#include "tests/support/temp_app.h"

#include <QUrl>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

namespace ks {
namespace {

const std::string kFixtures = std::string(KESTROW_FIXTURES_DIR) + "/report_projects/";
// The page-list header. Followed by an empty line, it is the whole text when there are no items.
const std::string kPageListHeader
    = "Status,Title,URL,LocalFile,FileType,Size,LastModified,DownloadResult,Level,Referrer";

// A data folder of our own: the file-type list the context needs, a summary
// viewer and a logo with known contents, and no page-list viewer (a copy
// that fails), until a test puts one there.
class TestDataFolder {
public:
    TestDataFolder()
    {
        test::WriteBytes(
            m_dir.path() / "ftypes.ini", LoadRawFile(std::string(KESTROW_DATA_DIR_FOR_TESTS) + "/ftypes.ini"));
        test::WriteBytes(m_dir.path() / "Reports/project_summary.htm", "summary viewer");
        test::WriteBytes(m_dir.path() / "Media/kslogo.gif", "GIF89a logo");
    }
    // generic_string gives forward slashes, which match the slash-joined paths the app builds.
    std::string Path() const { return m_dir.path().generic_string(); }
    // Writes a further data file mid-test, such as the page-list viewer that starts out missing.
    void Add(const std::string& relative, const std::string& bytes)
    {
        test::WriteBytes(m_dir.path() / relative, bytes);
    }

private:
    test::TempDir m_dir;
};

// Records each navigation and makes it the current location, so the next Show call sees what the
// previous one opened.
class FakeBrowser : public TReportBrowser {
public:
    QString CurrentLocation() const override { return location; }
    void Navigate(const QString& url) override
    {
        visited.push_back(url);
        location = url;
    }
    QString location;
    std::vector<QString> visited;
};

class ProjectReport : public testing::Test {
protected:
    ProjectReport()
    {
        task.FileName = world.ProjectsFolder() + "General/site.kprj";
        task.URL = "http://www.example.com/";
        task.Destination = world.SitesFolder() + "site/";
    }

    // The fixture project (three pages, two media files, two start
    // addresses) copied into the projects folder and loaded from there.
    std::unique_ptr<TKSTask> LoadFixtureProject()
    {
        const std::string file = world.ProjectsFolder() + "General/site.kprj";
        test::WriteBytes(file, LoadRawFile(kFixtures + "site.kprj"));
        test::WriteBytes(world.ProjectsFolder() + "General/site.dwn", LoadRawFile(kFixtures + "site.dwn"));
        auto loaded = TKSTask::LoadProject(file);
        // Category is set here because the summary's Category column is compared against
        // "General".
        loaded->Category = "General";
        return loaded;
    }

    std::string Report(std::string_view name) const { return ReportFolder(task) + std::string(name); }

    // Returns the named column's value, or "<no column>" so that a missing column fails the
    // comparison instead of matching an empty value.
    static std::string Row(const std::vector<TReportRow>& rows, std::string_view column)
    {
        const auto found
            = std::find_if(rows.begin(), rows.end(), [&](const TReportRow& row) { return row.first == column; });
        return found == rows.end() ? "<no column>" : found->second;
    }

    TestDataFolder data;
    // world is declared after data, so the data folder already exists when world is built from its
    // path. Swapping the two members would break this.
    test::TempApp world { test::TempApp::Now, data.Path() };
    TKSTask task;
};

// The summary is a header line plus one line of quoted values, with CRLF ends. The percentages
// round to whole numbers: pages 2 of 3 give 67 and 1 of 3 gives 33, and media 1 of 2 gives 50.
// Quotes inside values are left single here, while the page list doubles them.
TEST_F(ProjectReport, SummaryOfALoadedProjectIsWrittenByteForByte)
{
    const auto site = LoadFixtureProject();
    const std::string destination = world.SitesFolder() + "site/";
    ASSERT_EQ(site->Destination, destination);
    const std::string startPage = destination + "www.example.com/www.example.html";
    ASSERT_EQ(site->LocalStartPage(), startPage);
    // The start page's file is written so that the LocalURL column is filled; the new-project test
    // shows it empty when nothing is stored.
    test::WriteBytes(startPage, "<html></html>");

    WriteSummaryReport(*site);

    const std::string expected
        = "TaskName,Category,StartPage,Title,URL,URLs,Description,Keywords,Status,Schedule,LastRun,NextRun,"
          "TotalBytes,TotalFiles,PagesDownloaded,PagesDownloadedPct,PagesQueued,PagesQueuedPct,PagesError,"
          "PagesErrorPct,PagesTotal,MediaDownloaded,MediaDownloadedPct,MediaQueued,MediaQueuedPct,MediaError,"
          "MediaErrorPct,MediaTotal,ErrorsTotal,LocalURL,Destination,"
          "TemplateName,FileTypes,PageLocation,MediaLocation,Depth,URLFilterInclude,URLFilterExclude\r\n"
          "\"site\",\"General\",\""
        + world.ProjectsFolder()
        + "General/site.kprj\",\"Example \"Home\"\",\"\","
          "\"http://www.example.com/\r\nhttp://www.example.com/news/\r\n\","
          "\"Say \"hi\", twice\",\"news, example\",\"方案完成\",\"Daily at 10:00\",\""
        + ReportDateText(EncodeDateTime(2004, 6, 19, 22, 22, 17))
        + "\",\"\","
          "\"8192\",\"5\",\"2\",\"67\",\"0\",\"0\",\"1\",\"33\",\"3\","
          "\"1\",\"50\",\"1\",\"50\",\"0\",\"0\",\"2\",\"1\",\""
        + startPage + "\",\"" + destination
        + "\",\"整个网站\",\".gif, .jpg, \",\"1\",\"2\",\"-1\",\"[AL]example\r\n\",\"[PL]logout\r\n[AL]/ads/\r\n\"\r\n";
    // The summary is written into the destination's _Reports folder.
    EXPECT_EQ(LoadRawFile(destination + "_Reports/project_summary.txt"), expected);
}

TEST_F(ProjectReport, PageListOfALoadedProjectIsWrittenByteForByte)
{
    const auto site = LoadFixtureProject();
    ASSERT_EQ(site->DownloadListCount(), 0); // the list is read by the report

    WritePageReport(*site);

    // One row per queue item in queue order, with statuses as text, local files relative to the
    // report folder through "../", and inner quotes doubled.
    const std::string expected = kPageListHeader
        + "\r\n"
          "\"分析\",\"Example \"\"Home\"\"\",\"http://www.example.com/\",\"../www.example.com/www.example.html\","
          "\"HTML\",\"5120\",\"Sat, 19 Jun 2004 20:00:00 GMT\",\"HTTP/1.1 200 OK\",\"0\",\"\"\r\n"
          "\"保存\",\"News\",\"http://www.example.com/news/\",\"../www.example.com/news/news.html\","
          "\"HTML\",\"2048\",\"\",\"HTTP/1.1 200 OK\",\"1\",\"http://www.example.com/\"\r\n"
          "\"错误\",\"Gone\",\"http://www.example.com/gone.htm\",\"../www.example.com/gone.htm\","
          "\"HTML\",\"0\",\"\",\"HTTP/1.1 404 Not Found\",\"1\",\"http://www.example.com/\"\r\n"
          "\"保存\",\"\",\"http://www.example.com/logo.gif\",\"../www.example.com/logo.gif\","
          "\"Images\",\"1024\",\"\",\"HTTP/1.1 200 OK\",\"1\",\"http://www.example.com/\"\r\n"
          "\"无\",\"\",\"http://www.example.com/big.jpg\",\"../www.example.com/big.jpg\","
          "\"Images\",\"0\",\"\",\"\",\"2\",\"http://www.example.com/news/\"\r\n";
    EXPECT_EQ(LoadRawFile(site->Destination + "_Reports/project_report.txt"), expected);
}

// A queue file of n items whose addresses are http://host/p<i>.htm.
std::string QueueFile(int items)
{
    std::string text;
    for (int i = 0; i < items; ++i)
        text += "http://host/p" + std::to_string(i) + ".htm\r\n5\t\tHTML\ttext/html\t1\t\t\t1\tP\t1\t\t\r\n";
    return text;
}

// With no queue file or an empty one, the text is the header plus an empty line. An address line
// without its record is dropped, and of 1500 items only the first 1000 are listed.
TEST_F(ProjectReport, PageListLinesFollowTheQueueFile)
{
    struct Case {
        const char* name;
        std::optional<std::string> queueFile;
        int expectedItems;
        const char* lastAddress;
    } const cases[] = {
        { "no queue file", std::nullopt, 0, nullptr },
        { "empty queue file", std::string(), 0, nullptr },
        { "an address line without its record is left out", QueueFile(2) + "http://host/odd.htm\r\n", 2,
            "http://host/p1.htm" },
        { "1500 items give the first 1000", QueueFile(1500), 1000, "http://host/p999.htm" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TKSTask project;
        project.FileName = world.ProjectsFolder() + "General/" + c.name + ".kprj";
        project.Destination = world.SitesFolder() + "list/";
        if (c.queueFile)
            test::WriteBytes(project.GetDownloadStatePath(), *c.queueFile);

        const std::string text = PageReportText(project);

        // Splitting on '\n' leaves each '\r' in place, plus an empty last element after the final
        // line end.
        const std::vector<std::string> lines = SplitText(text, '\n');
        ASSERT_EQ(lines.back(), "") << "the text ends with a line end";
        if (c.expectedItems == 0) {
            EXPECT_EQ(text, kPageListHeader + "\r\n\r\n");
            continue;
        }
        // The header line, one line per item, and the empty last element.
        EXPECT_EQ(lines.size(), 1u + c.expectedItems + 1u);
        // Field 2 of the last item row is the quoted URL, since the header reads Status, Title,
        // URL.
        EXPECT_EQ(FieldOf(lines[lines.size() - 2], ',', 2), "\"" + std::string(c.lastAddress) + "\"");
    }
}

TEST_F(ProjectReport, SummaryValuesOfANewProject)
{
    const auto rows = SummaryReportRows(task);
    // The 38 values match the 38 columns of the summary header.
    ASSERT_EQ(rows.size(), 38u);
    // With zero totals, each percentage and count prints as "0"; no division is left undefined.
    for (const char* column : { "PagesDownloadedPct", "PagesQueuedPct", "PagesErrorPct", "PagesQueued",
             "MediaDownloadedPct", "MediaQueuedPct", "MediaErrorPct", "TotalFiles", "ErrorsTotal" })
        EXPECT_EQ(Row(rows, column), "0") << column;
    EXPECT_EQ(Row(rows, "URL"), "http://www.example.com/");
    EXPECT_EQ(Row(rows, "URLs"), "") << "a single start address";
    EXPECT_EQ(Row(rows, "LastRun"), "");
    EXPECT_EQ(Row(rows, "NextRun"), "");
    EXPECT_EQ(Row(rows, "LocalURL"), "") << "nothing stored yet";
    EXPECT_EQ(Row(rows, "Status"), "取消预定的");
    EXPECT_EQ(Row(rows, "FileTypes"), "All") << "no type selected";
}

// FileTypes puts ", " after every entry, the last one included, and an empty list shows "All".
// Locations 0 to 2 print as numbers, while 3 and 255 print empty.
TEST_F(ProjectReport, TemplateColumns)
{
    struct Case {
        const char* name;
        std::vector<std::string> fileTypes;
        int pageLocation;
        int mediaLocation;
        const char* fileTypesText;
        const char* pageText;
        const char* mediaText;
    } const cases[] = {
        { "types keep a trailing comma and blank", { "HTML", "Images" }, 0, 2, "HTML, Images, ", "0", "2" },
        { "one type", { ".gif" }, 1, 1, ".gif, ", "1", "1" },
        { "locations out of range are empty", {}, 3, 255, "All", "", "" },
    };
    for (const Case& c : cases) {
        task.Template.FileTypes = c.fileTypes;
        task.Template.PageLocation = static_cast<std::uint8_t>(c.pageLocation);
        task.Template.ResourceLocation = static_cast<std::uint8_t>(c.mediaLocation);
        const auto rows = SummaryReportRows(task);
        EXPECT_EQ(Row(rows, "FileTypes"), c.fileTypesText) << c.name;
        EXPECT_EQ(Row(rows, "PageLocation"), c.pageText) << c.name;
        EXPECT_EQ(Row(rows, "MediaLocation"), c.mediaText) << c.name;
    }
}

// The summary is stale when it is missing, or when LastRun is at or after the summary file's date.
// A task that never ran keeps its summary, and saving the project deletes it.
TEST_F(ProjectReport, SummaryGoesStaleWhenARunEndsOrTheProjectIsSaved)
{
    EXPECT_TRUE(ReportIsStale(task)) << "no summary yet";
    WriteSummaryReport(task);
    EXPECT_FALSE(ReportIsStale(task)) << "a project that never ran keeps its summary";

    const TDateTime written = FileDateOf(Report(kSummaryReportFile));
    // TDateTime counts days in .days, so one second is this fraction of a day.
    const double second = 1.0 / kSecondsPerDay;
    struct Case {
        const char* name;
        double lastRun;
        bool stale;
    } const cases[] = {
        { "run before the summary", written.days - second, false },
        { "run at the same time", written.days, true },
        { "run after the summary", written.days + second, true },
    };
    for (const Case& c : cases) {
        task.LastRun = TDateTime { c.lastRun };
        EXPECT_EQ(ReportIsStale(task), c.stale) << c.name;
    }

    // LastRun is cleared so that the check after saving depends only on the deleted file.
    task.LastRun = TDateTime {};
    task.SaveProject();
    EXPECT_FALSE(FileExists(Report(kSummaryReportFile)));
    EXPECT_TRUE(ReportIsStale(task));
}

TEST_F(ProjectReport, ViewerFilesAreCopiedOverOldOnesAndAMissingOneIsSkipped)
{
    test::WriteBytes(Report(kSummaryViewerPage), "old viewer");

    WriteSummaryReport(task);
    // The page list itself is written even though its viewer copy fails.
    WritePageReport(task); // no page-list viewer in the data folder

    EXPECT_EQ(LoadRawFile(Report(kSummaryViewerPage)), "summary viewer");
    EXPECT_EQ(LoadRawFile(Report(kReportLogo)), "GIF89a logo");
    EXPECT_FALSE(FileExists(Report(kPageViewerPage)));
    EXPECT_TRUE(FileExists(Report(kPageReportFile)));

    data.Add("Reports/project_report.htm", "page-list viewer");
    WritePageReport(task);
    EXPECT_EQ(LoadRawFile(Report(kPageViewerPage)), "page-list viewer");
}

// For a page-saver project, and for a null task, no report is written and nothing is shown.
TEST_F(ProjectReport, PageSaverProjectsAndNoProjectHaveNoReports)
{
    task.IsPageSaverProject = true;
    FakeBrowser browser;

    WriteSummaryReport(task);
    WritePageReport(task);
    ShowProjectSummary(&task, true, browser);
    ShowProjectReport(&task, QStringLiteral("html"), browser);
    ShowProjectSummary(nullptr, true, browser);
    ShowProjectReport(nullptr, QStringLiteral("html"), browser);

    EXPECT_FALSE(FolderExists(ReportFolder(task)));

    // Without a destination the report folder would land in the working folder.
    TKSTask nowhere;
    // Only the file name is set, so Destination stays empty.
    nowhere.FileName = task.FileName;
    ShowProjectSummary(&nowhere, true, browser);
    ShowProjectReport(&nowhere, QStringLiteral("html"), browser);
    // kReportFolderName on its own is a relative path, which would resolve in the working folder.
    EXPECT_FALSE(FolderExists(std::string(kReportFolderName)));

    // None of the calls above navigated the browser.
    EXPECT_TRUE(browser.visited.empty());
}

// The local file a browser address leads to, and its query.
std::pair<std::string, QString> Target(const QString& url)
{
    const QUrl parsed(url);
    // An EXPECT in a helper records the failure but still returns, so the comparison that follows
    // runs as well.
    EXPECT_TRUE(parsed.isLocalFile()) << url.toStdString();
    return { parsed.toLocalFile().toStdString(), parsed.query() };
}

// When stale, showing the summary writes both reports and navigates. When fresh and the browser is
// already on the summary, nothing happens. A browser elsewhere, or with no location, is sent there
// without a rewrite. Forcing rewrites the summary and navigates anyway.
TEST_F(ProjectReport, SummaryIsRebuiltWhenStaleOrForcedAndShownUnlessShowing)
{
    FakeBrowser browser;
    const std::string summaryPage = Report(kSummaryViewerPage);
    const std::pair<std::string, QString> summaryTarget { summaryPage, QString() };

    ShowProjectSummary(&task, false, browser);
    ASSERT_EQ(browser.visited.size(), 1u) << "stale: written and shown";
    EXPECT_EQ(Target(browser.visited[0]), summaryTarget);
    EXPECT_TRUE(FileExists(Report(kSummaryReportFile)));
    EXPECT_TRUE(FileExists(Report(kPageReportFile)));

    // Fresh from here on; a mark shows whether the summary is written again.
    test::WriteBytes(Report(kSummaryReportFile), "mark");
    ShowProjectSummary(&task, false, browser);
    EXPECT_EQ(browser.visited.size(), 1u) << "already showing the summary";

    // The path is built by plain concatenation, not encoded by QUrl, so the test covers an
    // unencoded address of the page.
    const QString plainPath = QStringLiteral("file://") + QString::fromStdString(summaryPage);
    for (const QString& elsewhere : { QStringLiteral("about:blank"), QString() }) {
        browser.location = elsewhere;
        ShowProjectSummary(&task, false, browser);
        EXPECT_EQ(Target(browser.visited.back()), summaryTarget);
    }
    // The fragment is ignored when the browser's location is compared with the summary page.
    browser.location = plainPath + QStringLiteral("#top");
    const std::size_t before = browser.visited.size();
    ShowProjectSummary(&task, false, browser);
    EXPECT_EQ(browser.visited.size(), before) << "an unencoded address of the page counts too";
    // The mark survives, so a fresh summary is not rewritten just because it is shown.
    EXPECT_EQ(LoadRawFile(Report(kSummaryReportFile)), "mark");

    ShowProjectSummary(&task, true, browser);
    EXPECT_EQ(browser.visited.size(), before + 1) << "forced: shown although showing";
    EXPECT_NE(LoadRawFile(Report(kSummaryReportFile)), "mark");
}

// The page viewer is opened with the query "show=" plus the requested kind. A stale report writes
// the summary too. Once fresh, the page list is not rewritten, but each call still navigates with
// its new query.
TEST_F(ProjectReport, PageListIsShownWithItsQueryAndRebuiltOnlyWhenStale)
{
    FakeBrowser browser;
    ShowProjectReport(&task, QStringLiteral("errors"), browser);
    ASSERT_THAT(browser.visited, testing::SizeIs(1));
    EXPECT_EQ(Target(browser.visited[0]), std::make_pair(Report(kPageViewerPage), QStringLiteral("show=errors")));
    EXPECT_THAT(browser.visited[0].toStdString(), testing::EndsWith("/project_report.htm?show=errors"));
    EXPECT_TRUE(FileExists(Report(kSummaryReportFile)));

    test::WriteBytes(Report(kPageReportFile), "mark");
    ShowProjectReport(&task, QStringLiteral("media"), browser);
    EXPECT_EQ(Target(browser.visited.back()).second, QStringLiteral("show=media"));
    EXPECT_EQ(LoadRawFile(Report(kPageReportFile)), "mark") << "fresh reports are not rebuilt";
}

} // namespace
} // namespace ks
