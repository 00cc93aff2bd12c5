// The Zip export: a crawled site packed beside its folder unpacks elsewhere
// into a site that browses offline; what may never go into the archive; a
// stopped export leaves nothing behind.
#include "outputs/export/zip_export.h"

#include "content/file_utils.h"
#include "content/link_parser.h"
#include "engine/app/app_context.h"
#include "engine/project/project.h"
#include "engine/project/start_page.h"
#include "engine/run/kestrow_engine.h"
#include "outputs/export/help_export.h"
#include "tests/support/core_application.h"
#include "tests/support/offline_check.h"
#include "tests/support/temp_app.h"
#include "tests/support/test_http_server.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <zip.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace ks {
namespace {

namespace fs = std::filesystem;
using test::Body;
using test::Page;
using testing::Contains;
using testing::IsEmpty;
using testing::Not;

KS_TEST_CORE_APPLICATION("zip_export_test");

// Every entry of an archive: name and bytes.
std::map<std::string, std::string> ReadArchive(const std::string& path)
{
    std::map<std::string, std::string> entries;
    int error = 0;
    // An archive that cannot be opened yields an empty map, so the calling test sees no entries
    // instead of stopping here.
    zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY, &error);
    if (!archive)
        return entries;
    for (zip_int64_t index = 0; index < zip_get_num_entries(archive, 0); ++index) {
        zip_stat_t stat;
        zip_stat_index(archive, static_cast<zip_uint64_t>(index), 0, &stat);
        // The buffer is sized from the stat before reading; an entry that cannot be opened keeps
        // zero bytes of that size.
        std::string bytes(stat.size, '\0');
        zip_file_t* file = zip_fopen_index(archive, static_cast<zip_uint64_t>(index), 0);
        if (file) {
            zip_fread(file, bytes.data(), stat.size);
            zip_fclose(file);
        }
        // Entries are keyed by stored name, so the map, and Names after it, iterate in name order.
        entries[zip_get_name(archive, static_cast<zip_uint64_t>(index), 0)] = std::move(bytes);
    }
    // zip_discard closes the read-only archive without writing anything back.
    zip_discard(archive);
    return entries;
}

std::vector<std::string> Names(const std::map<std::string, std::string>& entries)
{
    std::vector<std::string> names;
    for (const auto& [name, bytes] : entries)
        names.push_back(name);
    return names;
}

// Gives the names directly inside the folder, without recursing, to check what an export left
// beside the site folder.
std::vector<std::string> FolderEntries(const std::string& folder)
{
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    return names;
}

// Each test gets a temporary app world, a local HTTP server and an engine started in the
// constructor. The settings remove waiting: no download delay, parser speed 100, no parse batch
// and no summary at completion.
class ZipExport : public testing::Test {
protected:
    ZipExport()
    {
        // The load result is kept so that SetUp can stop the test with ASSERT_TRUE before any test
        // body runs.
        m_rulesLoaded = static_cast<bool>(LoadParserRules(std::string(KESTROW_DATA_DIR_FOR_TESTS) + "/parser.ini"));
        App().Settings().downloadDelayMS.Set(0);
        App().Settings().parserSpeed.Set(100);
        App().Settings().parseBatch.Set(0);
        App().Settings().showSummaryOnCompletion.Set(false);
        engine.Start();
    }

    void SetUp() override { ASSERT_TRUE(m_rulesLoaded); }

    // Crawls a small site with a style sheet, pictures, a page the server
    // redirects, and a contents page; returns the project file.
    std::string CrawlSite()
    {
        // The site links a page, a folder address the server redirects to its trailing-slash form,
        // a picture, and a style sheet whose background url reaches bg.png only through CSS.
        server.Serve("/site/index.htm",
            { .body = Page("Home",
                  "<a href=\"a.htm\">A</a> <a href=\"dir\">Dir</a> <img src=\"pic.gif\">"
                  "<link rel=\"stylesheet\" href=\"style.css\">") });
        server.Serve("/site/a.htm", { .body = Page("A", "<a href=\"index.htm\">home</a>") });
        // It has no body, only a Location, so /site/dir answers as a redirection to /site/dir/.
        server.Serve("/site/dir", { .location = "/site/dir/" });
        server.Serve("/site/dir/", { .body = Page("Dir", "<a href=\"x.htm\">x</a> <img src=\"p.gif\">") });
        server.Serve("/site/dir/x.htm", { .body = Page("X", "<a href=\"../index.htm\">home</a>") });
        server.Serve("/site/dir/p.gif", { .body = Body(50), .contentType = "image/gif" });
        server.Serve("/site/pic.gif", { .body = Body(200), .contentType = "image/gif" });
        server.Serve("/site/style.css", { .body = "body { background: url(bg.png) }", .contentType = "text/css" });
        server.Serve("/site/bg.png", { .body = Body(300), .contentType = "image/png" });

        // Pages stay on the current site, resources may come from anywhere, depth is unlimited,
        // and a simple contents start page is asked for, which the archive test expects as
        // Start.htm.
        TKSTask project;
        project.FileName = world.ProjectsFolder() + "General/site.kprj";
        project.URL = server.Url("/site/index.htm");
        project.Destination = world.Path("sites/site") + "/";
        project.Template.PageLocation = kLocationCurrentSite;
        project.Template.ResourceLocation = kLocationAnywhere;
        project.Template.Depth = kDepthAllLevels;
        project.StartPageType = TStartPageType::SimpleContents;
        project.SaveProject();

        // The saved project is reloaded as the active task. The test waits until the task stops
        // running and the engine is not stopping, then expects the project to be complete.
        App().ReloadActiveTask(project.FileName);
        const std::shared_ptr<TKSTask> task = App().ActiveTask();
        EXPECT_TRUE(task);
        if (task) {
            engine.StartActiveProject();
            EXPECT_TRUE(test::WaitFor([&] { return !task->IsRunning() && !engine.Stopping(); }));
            EXPECT_EQ(task->Status, TProjectStatus::ProjectComplete);
        }
        return project.FileName;
    }

    test::TempApp world;
    test::TestHttpServer server;
    // No schedule start delay and a 20 ms tick.
    TKSEngine engine { TKSEngine::TOptions { .scheduleStartDelayMs = 0, .scheduleTickMs = 20 } };

private:
    bool m_rulesLoaded = false;
};

TEST_F(ZipExport, ArchiveBesideTheSiteUnpacksIntoASiteThatBrowsesOffline)
{
    const std::string projectFile = CrawlSite();
    const std::unique_ptr<TKSTask> task = TKSTask::LoadProject(projectFile);
    ASSERT_TRUE(task);
    const std::string site = task->Destination;
    // What other exports and reports leave in the folder stays out.
    WriteHelpProject(task->GetDownloadStatePath(), site, true, false, task->RenameList(), "site");
    test::WriteBytes(site + "site.chm", "ITSF");
    test::WriteBytes(site + "_errorlog.txt", "log");
    test::WriteBytes(site + "_Reports/project_report.txt", "report");
    std::vector<double> progress;

    // Each progress fraction is recorded, and returning true lets the export go on; a false return
    // stops it, as the stopped-export test shows.
    const TExportResult result = ExportToZip(projectFile, [&](double done) {
        progress.push_back(done);
        return true;
    });

    ASSERT_TRUE(result.ok) << result.message;
    // The archive takes the site folder's name and lies beside it, so sites/site/ gives
    // sites/site.zip.
    EXPECT_EQ(result.path, world.Path("sites/site.zip"));
    const std::map<std::string, std::string> entries = ReadArchive(result.path);
    // An entry's name is its path relative to the site folder, so its bytes must match that file
    // byte for byte.
    for (const auto& [name, bytes] : entries)
        EXPECT_EQ(bytes, test::ReadBytes(site + name)) << name;
    const std::vector<std::string> names = Names(entries);
    EXPECT_THAT(names, Contains("Start.htm"));
    // The page moved to the file of the address it was served from: both
    // the file left at its own address and the page itself are packed.
    const std::string redirected = task->LocalFileOfAddress(server.Url("/site/dir"), {}).substr(site.size());
    const std::string servedFrom = task->LocalFileOfAddress(server.Url("/site/dir/"), "text/html").substr(site.size());
    EXPECT_THAT(names, Contains(redirected));
    EXPECT_THAT(names, Contains(servedFrom));
    for (const char* excluded : { "site.hhp", "site.hhc", "site.hhk", "site.chm", "_errorlog.txt", "legal_notice.htm",
             "_Reports/project_report.txt" })
        EXPECT_THAT(names, Not(Contains(excluded)));
    // Progress is reported at least once, ends at exactly 1.0 and never goes backwards.
    ASSERT_FALSE(progress.empty());
    EXPECT_DOUBLE_EQ(progress.back(), 1.0);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));

    // Unpacking into an unrelated folder shows the archive stands alone: no local link may break,
    // and none may point back to the test server's origin.
    test::TempDir elsewhere;
    for (const auto& [name, bytes] : entries)
        test::WriteBytes(elsewhere.path() / name, bytes);
    const std::string unpacked = elsewhere.file("");
    EXPECT_THAT(test::BrokenOfflineLinks(unpacked), IsEmpty());
    EXPECT_THAT(test::AbsoluteLinksTo(unpacked, server.Origin()), IsEmpty());
}

// A project made by hand: one stored page whose links lead everywhere a Zip
// must not reach.
class ZipEntries : public testing::Test {
protected:
    // No engine or server is used here; the project and its stored page are written directly.
    ZipEntries()
    {
        m_rulesLoaded = static_cast<bool>(LoadParserRules(std::string(KESTROW_DATA_DIR_FOR_TESTS) + "/parser.ini"));
    }

    void SetUp() override { ASSERT_TRUE(m_rulesLoaded); }

    std::unique_ptr<TKSTask> MakeProject(const std::string& page)
    {
        TKSTask project;
        project.FileName = world.ProjectsFolder() + "General/hand.kprj";
        project.URL = "http://example.com/index.htm";
        project.Destination = world.Path("sites/hand") + "/";
        project.SaveProject();
        // The download state lists only the start address, so the project knows of exactly one
        // stored page.
        test::WriteBytes(project.GetDownloadStatePath(),
            "http://example.com/index.htm\r\n10\t200 OK\tHTML\ttext/html\t0\t\t\t1\tHand\t10\t\t\r\n");
        // The page is stored in the host's folder inside the destination.
        test::WriteBytes(project.Destination + "example.com/index.htm", page);
        return TKSTask::LoadProject(project.FileName);
    }

    test::TempApp world;

private:
    bool m_rulesLoaded = false;
};

TEST_F(ZipEntries, NeverReachOutsideTheSiteFolderNorTheExportsOwnFiles)
{
    const std::unique_ptr<TKSTask> task = MakeProject(
        "<html><body><img src=\"img/a.gif\"> <a href=\"../../outside.htm\">out</a>"
        " <a href=\"away.htm\">symlink</a> <a href=\"../hand.hhp\">project</a> <a href=\"missing.htm\">gone</a>"
        " <a href=\"/etc/passwd\">root</a> <a href=\"http://example.com/x.htm\">online</a>"
        " <a href=\"img/a%20b.gif#top\">encoded</a></body></html>");
    ASSERT_TRUE(task);
    const std::string site = task->Destination;
    // Only img/a.gif and the space-named picture are reachable files inside the site. hand.hhp
    // sits in the site folder but is the export's own kind of file, outside.htm lies above the
    // site, and away.htm is a symlink leading out of it.
    test::WriteBytes(site + "example.com/img/a.gif", "GIF89a");
    test::WriteBytes(site + "example.com/img/a b.gif", "GIF89a");
    test::WriteBytes(site + "hand.hhp", "[OPTIONS]");
    test::WriteBytes(world.Path("outside.htm"), "secret");
    fs::create_symlink(world.Path("outside.htm"), site + "example.com/away.htm");

    // The page comes first, then its links in page order. Links that leave the folder, go through
    // the symlink, reach hand.hhp, a missing file, an absolute system path or the online address
    // are left out. The percent-encoded link with a fragment maps to the file named with a space.
    EXPECT_THAT(ZipEntriesOf(*task),
        testing::ElementsAre("example.com/index.htm", "example.com/img/a.gif", "example.com/img/a b.gif"));
}

TEST_F(ZipEntries, StoppedExportLeavesNoArchiveAndNoTemporaryFile)
{
    const std::unique_ptr<TKSTask> task = MakeProject("<html><body><img src=\"big.bin\"></body></html>");
    ASSERT_TRUE(task);
    // The file is 4 << 20 bytes, or 4 MiB.
    test::WriteBytes(task->Destination + "example.com/big.bin", std::string(4 << 20, 'x'));

    // The callback returns false once progress reaches 0.3, stopping the export partway.
    const TExportResult result = ExportToZip(*task, [](double done) { return done < 0.3; });

    EXPECT_FALSE(result.ok);
    // A stopped export fails with a message naming the archive path. The sites folder then holds
    // only the site folder: no archive and no temporary file.
    EXPECT_THAT(result.message, testing::HasSubstr(ZipFilePath(*task)));
    EXPECT_THAT(FolderEntries(world.Path("sites")), testing::ElementsAre("hand"));
}

TEST_F(ZipEntries, ProjectWithoutStoredFilesWritesNoArchive)
{
    const std::unique_ptr<TKSTask> task = MakeProject("<html></html>");
    ASSERT_TRUE(task);
    // With its only stored file removed, the project has nothing to pack, and the export must fail
    // without leaving an archive.
    fs::remove(task->Destination + "example.com/index.htm");

    const TExportResult result = ExportToZip(*task);

    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(FileExists(ZipFilePath(*task)));
}

} // namespace
} // namespace ks
