// The HTML Help export: the project file, contents and index written for a
// queue, the legal notice, the compiler run and the command states.
#include "outputs/export/help_export.h"

#include "content/file_utils.h"
#include "content/link_parser.h"
#include "content/rename_list.h"
#include "content/text_utils.h"
#include "engine/app/app_context.h"
#include "engine/core/version.h"
#include "engine/project/project.h"
#include "outputs/export/export_commands.h"
#include "outputs/export/help_contents.h"
#include "tests/support/core_application.h"
#include "tests/support/temp_app.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace ks {
namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;
using testing::Not;

KS_TEST_CORE_APPLICATION("help_export_test");

// Folder holding the fixture queues and the expected .hhp files. The trailing slash lets file
// names be appended directly.
const std::string kFixtures = std::string(KESTROW_FIXTURES_DIR) + "/exports/";

// The files the crawl fixture's finished items are stored in. The queue
// also names items that are queued, failed, only scanned or deleted: none
// of them has a file.
const std::vector<std::string> kSiteFiles = {
    "example.com/example.html",
    "example.com/logo.gif",
    "example.com/a/page.htm",
    "example.com/list.php¿id=3.html",
    "example.com/a/a.html",
    "example.com/中文/页面.htm",
    "example.com/sub/style.css",
};

// A minimal page whose title and paragraph are the given text, so each written page carries its
// own relative path as its title.
std::string PageBody(const std::string& title)
{
    return "<html><head><title>" + title + "</title></head><body><p>" + title + "</p></body></html>\r\n";
}

// Files ending in .gif or .png get only the GIF signature bytes, and every other file gets a page.
// The destination must end in a slash, since names are appended to it.
void WriteSite(const std::string& destination, const std::vector<std::string>& files)
{
    for (const std::string& file : files)
        test::WriteBytes(
            destination + file, EndsText(file, ".gif") || EndsText(file, ".png") ? "GIF89a" : PageBody(file));
}

// A queue file copied from the fixtures, its separator changed when asked.
std::string CopyQueue(const test::TempDir& dir, const std::string& fixture, char separator = '\t')
{
    std::string text = test::ReadBytes(kFixtures + fixture);
    // Every tab becomes the requested separator, so one fixture serves both the tab and the 0xB6
    // case. With the default tab the text is unchanged.
    std::replace(text.begin(), text.end(), '\t', separator);
    const std::string queue = dir.file("projects/" + fixture);
    test::WriteBytes(queue, text);
    return queue;
}

// --- the project file ---

struct TSeparatorCase {
    const char* name;
    char separator;
};

// Both separators must give the same .hhp, so the queue reader accepts either.
class HelpProjectFile : public testing::TestWithParam<TSeparatorCase> { };

// The written .hhp must equal the fixture byte for byte. The same call writes legal_notice.htm and
// the .hhc and .hhk files beside it, all named after the last argument. It returns the .hhp path.
TEST_P(HelpProjectFile, ListsEachStoredFileOnceInQueueOrderThenTheLegalNotice)
{
    test::TempDir dir;
    const std::string destination = dir.file("sites/site") + "/";
    WriteSite(destination, kSiteFiles);
    const std::string queue = CopyQueue(dir, "site.dwn", GetParam().separator);
    TRenameList renameList;

    const std::string hhp = WriteHelpProject(queue, destination, true, false, renameList, "site");

    EXPECT_EQ(hhp, destination + "site.hhp");
    EXPECT_EQ(test::ReadBytes(hhp), test::ReadBytes(kFixtures + "site.hhp"));
    EXPECT_EQ(test::ReadBytes(destination + "legal_notice.htm"), LegalNoticePage());
    EXPECT_TRUE(FileExists(destination + "site.hhc"));
    EXPECT_TRUE(FileExists(destination + "site.hhk"));
}

// 0xB6 is cast because it lies outside the range of a signed char.
INSTANTIATE_TEST_SUITE_P(Separators, HelpProjectFile,
    testing::Values(TSeparatorCase { "Tab", '\t' }, TSeparatorCase { "OlderB6", static_cast<char>(0xB6) }),
    [](const testing::TestParamInfo<TSeparatorCase>& info) { return std::string(info.param.name); });

// A second export replaces the hand-edited files whole rather than merging them: the extra option,
// the old file list and the edited notice are all gone.
TEST(HelpProject, SecondExportOverwritesProjectFileAndLegalNotice)
{
    test::TempDir dir;
    const std::string destination = dir.file("sites/site") + "/";
    WriteSite(destination, kSiteFiles);
    const std::string queue = CopyQueue(dir, "site.dwn");
    TRenameList renameList;
    ASSERT_FALSE(WriteHelpProject(queue, destination, true, false, renameList, "site").empty());
    test::WriteBytes(destination + "site.hhp", "[OPTIONS]\r\nTitle=old\r\nExtra=1\r\n[FILES]\r\nold.htm\r\n");
    test::WriteBytes(destination + "legal_notice.htm", "edited");

    WriteHelpProject(queue, destination, true, false, renameList, "site");

    EXPECT_EQ(test::ReadBytes(destination + "site.hhp"), test::ReadBytes(kFixtures + "site.hhp"));
    EXPECT_EQ(test::ReadBytes(destination + "legal_notice.htm"), LegalNoticePage());
}

// With the page-saver flag on, a record goes into [FILES] only when its status field starts with
// "2". Because every address here has a file on disk, file existence plays no part.
TEST(HelpProject, PageSaverProjectListsOnlyRecordsWhoseStatusBeginsWith2)
{
    test::TempDir dir;
    const std::string destination = dir.file("sites/saver") + "/";
    // Every address has a file: the status alone decides.
    WriteSite(destination,
        { "example.com/news/news.html", "example.com/news/pic.gif", "example.com/news/logo.png", "example.com/gone.htm",
            "example.com/news/more.htm" });
    const std::string queue = CopyQueue(dir, "saver.dwn");
    TRenameList renameList;

    const std::string hhp = WriteHelpProject(queue, destination, true, true, renameList, "saver");

    EXPECT_EQ(test::ReadBytes(hhp), test::ReadBytes(kFixtures + "saver.hhp"));
}

TEST(HelpProject, FilesThePagesLinkToInsideTheSiteFolderFollowTheQueuesFiles)
{
    // Link extraction needs the parser rules, so the test stops at once if they cannot be loaded.
    ASSERT_TRUE(LoadParserRules(std::string(KESTROW_DATA_DIR_FOR_TESTS) + "/parser.ini"));
    test::TempDir dir;
    const std::string destination = dir.file("sites/site") + "/";
    // A queue of one item: its address line followed by its tab-separated record line.
    test::WriteBytes(dir.file("projects/site.dwn"),
        "http://example.com/index.htm\r\n10\tOK\tHTML\ttext/html\t0\t\t\t1\tHome\t1\t\t\r\n");
    // A page moved to the file of the address it was served from, and a
    // link that climbs out of the site folder.
    test::WriteBytes(destination + "example.com/index.htm",
        "<a href=\"moved/moved.html\">moved</a> <a href=\"../../secret.txt\">out</a>");
    test::WriteBytes(destination + "example.com/moved/moved.html", PageBody("Moved"));
    test::WriteBytes(dir.file("secret.txt"), "secret");
    TRenameList renameList;

    const std::string hhp
        = WriteHelpProject(dir.file("projects/site.dwn"), destination, true, false, renameList, "site");

    // The file a listed page links to inside the destination is added after the queue's files and
    // before the notice. "../../secret.txt" leaves the destination, so it is not listed even
    // though the file exists.
    EXPECT_THAT(test::ReadBytes(hhp),
        testing::EndsWith("[FILES]\r\nexample.com/index.htm\r\nexample.com/moved/moved.html\r\nlegal_notice.htm\r\n"));
}

// Without a queue file, the export returns an empty path and does not even create the destination
// folder.
TEST(HelpProject, MissingQueueFileWritesNothing)
{
    test::TempDir dir;
    const std::string destination = dir.file("sites/site") + "/";
    TRenameList renameList;

    EXPECT_EQ(WriteHelpProject(dir.file("projects/site.dwn"), destination, true, false, renameList, "site"), "");
    EXPECT_FALSE(fs::exists(destination));
}

TEST(HelpProject, LegalNoticeNamesTheProgramItsMakerAndLinksTheirSite)
{
    // The notice page carries its title, the product name, the maker's name and a link to the home
    // address.
    const std::string page = LegalNoticePage();
    EXPECT_THAT(page, HasSubstr("<title>Legal Notice</title>"));
    EXPECT_THAT(page, HasSubstr(ProductName()));
    EXPECT_THAT(page, HasSubstr("Brelant"));
    EXPECT_THAT(page, HasSubstr("<a href=\"" + HomeAddress() + "\">"));
}

// --- contents and index ---

TEST(HelpContents, ListPagesByTitleEscapedFallingBackToTheFileName)
{
    test::TempDir dir;
    const std::string destination = dir.file("sites/site") + "/";
    WriteSite(destination, kSiteFiles);
    TRenameList renameList;
    // Contents and index are written by the same call that writes the project file.
    WriteHelpProject(CopyQueue(dir, "site.dwn"), destination, true, false, renameList, "site");

    const std::string contents = test::ReadBytes(destination + "site.hhc");
    // The fixture's "Home & Away" title is escaped to "&amp;" and paired with its local file in
    // one sitemap entry.
    EXPECT_THAT(contents,
        HasSubstr("<param name=\"Name\" value=\"Home &amp; Away\">\r\n"
                  "\t\t<param name=\"Local\" value=\"example.com/example.html\">"));
    EXPECT_THAT(contents, HasSubstr("value=\"&lt;b&gt;Page&lt;/b&gt; A\""));
    // A page without a title is named by its file name.
    EXPECT_THAT(contents, HasSubstr("value=\"list.php¿id=3.html\"")); // no title
    EXPECT_THAT(contents, HasSubstr("value=\"中文页面\""));
    EXPECT_THAT(contents, HasSubstr("<OBJECT type=\"text/sitemap\">"));
    // Only pages enter the contents; the GIF and the stylesheet are left out.
    EXPECT_THAT(contents, Not(HasSubstr("logo.gif"))); // not a page
    EXPECT_THAT(contents, Not(HasSubstr("style.css")));
    // The contents keep queue order, while the index sorts by title: "&lt;b&gt;Page" comes before
    // "Folder A", which comes before "Home &amp; Away".
    EXPECT_LT(contents.find("Home &amp; Away"), contents.find("Folder A")); // queue order

    const std::string index = test::ReadBytes(destination + "site.hhk");
    EXPECT_THAT(index, HasSubstr("value=\"Home &amp; Away\""));
    EXPECT_LT(index.find("&lt;b&gt;Page"), index.find("Folder A")); // sorted by title
    EXPECT_LT(index.find("Folder A"), index.find("Home &amp; Away"));
}

// --- the export with the compiler ---

class HtmlHelpExport : public testing::Test {
protected:
    // A crawl project with the fixture's queue and its stored files; the
    // name and the folder names are Chinese, as the users' are.
    std::string MakeProject()
    {
        // Saves a crawl project on CJK paths, copies the fixture queue to its download-state path,
        // writes the site's files and remembers the destination for the checks.
        TKSTask project;
        project.FileName = world.ProjectsFolder() + "General/站点.kprj";
        project.Destination = world.Path("sites/站点") + "/";
        project.URL = "http://example.com/";
        project.PagesSaved = 6;
        project.SaveProject();
        // GetDownloadStatePath is asked only after FileName is set.
        test::WriteBytes(project.GetDownloadStatePath(), test::ReadBytes(kFixtures + "site.dwn"));
        WriteSite(project.Destination, kSiteFiles);
        destination = project.Destination;
        return project.FileName;
    }

    test::TempApp world;
    std::string destination;
};

TEST_F(HtmlHelpExport, CompilesTheProjectWithChmcmd)
{
    // The test runs the real compiler and is skipped when it is not installed at that path.
    if (!fs::exists("/usr/bin/chmcmd"))
        GTEST_SKIP() << "chmcmd is not installed";
    const std::string projectFile = MakeProject();
    // A stored page may link out of the site folder; the compiler must not
    // take such a file in by itself.
    test::WriteBytes(destination + "example.com/example.html", "<a href=\"../../secret.txt\">out</a>");
    test::WriteBytes(world.Path("sites/secret.txt"), "secret");

    // The export is given only the project file; the destination comes from the loaded project.
    const TExportResult result = ExportToHtmlHelp(projectFile);

    ASSERT_TRUE(result.ok) << result.message;
    // The .chm is named after the project file's stem and placed in the destination.
    EXPECT_EQ(result.path, destination + "站点.chm");
    const std::string chm = test::ReadBytes(result.path);
    // "ITSF" is the signature that opens a compiled HTML Help file.
    EXPECT_TRUE(chm.starts_with("ITSF"));
    // The compiled file's directory names its files as they were listed.
    const auto holds = [&](const std::string& name) { return chm.find(name) != std::string::npos; };
    EXPECT_TRUE(holds("/example.com/中文/页面.htm"));
    EXPECT_TRUE(holds("/legal_notice.htm"));
    // The file outside the site, although linked from a page, is not inside the compiled file.
    EXPECT_FALSE(holds("secret.txt"));
}

struct TCompilerCase {
    const char* name;
    // The value the compiler setting is set to for the case.
    const char* setting;
    bool compilerMissing; // the user is told to install one; nothing written
};

class HtmlHelpCompilerFailure : public HtmlHelpExport, public testing::WithParamInterface<TCompilerCase> { };

// Whatever the setting, the export fails and leaves no .chm. When the compiler cannot be found (a
// bad path, an unknown name or an empty setting), the message is the fixed missing-compiler text
// and not even the .hhp is written. When the compiler runs but fails, or exits cleanly without
// output, the message names the setting.
TEST_P(HtmlHelpCompilerFailure, IsReportedAndNeverAsSuccess)
{
    const std::string projectFile = MakeProject();
    App().Settings().htmlHelpCompiler.Set(GetParam().setting);

    const TExportResult result = ExportToHtmlHelp(projectFile);

    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(FileExists(destination + "站点.chm"));
    if (GetParam().compilerMissing) {
        EXPECT_EQ(result.message, std::string(kHtmlHelpCompilerMissingText));
        EXPECT_FALSE(FileExists(destination + "站点.hhp"));
    } else {
        EXPECT_THAT(result.message, HasSubstr(GetParam().setting));
    }
}

// "false" and "true" are the standard commands that exit with 1 and 0. The "true" case shows that
// a zero exit without a .chm still counts as failure.
INSTANTIATE_TEST_SUITE_P(Compilers, HtmlHelpCompilerFailure,
    testing::Values(TCompilerCase { "MissingPath", "/nonexistent/chmcmd", true },
        TCompilerCase { "MissingName", "no-such-help-compiler-kestrow", true }, TCompilerCase { "Empty", "", true },
        TCompilerCase { "ExitsWithError", "false", false }, TCompilerCase { "ExitsCleanlyWithoutChm", "true", false }),
    [](const testing::TestParamInfo<TCompilerCase>& info) { return std::string(info.param.name); });

TEST_F(HtmlHelpExport, CompilerSettingDefaultsToChmcmd)
{
    EXPECT_EQ(App().HtmlHelpCompiler(), "chmcmd");
    App().Settings().htmlHelpCompiler.Set("/opt/chm/chmcmd");
    // After a restart the new setting is read back, so the setting is stored and not just kept in
    // memory.
    world.Restart();
    EXPECT_EQ(App().HtmlHelpCompiler(), "/opt/chm/chmcmd");
}

// --- command states ---

TEST(ExportCommands, StatesFollowTheSelectedAndTheActiveProject)
{
    test::TempDir dir;
    // The tasks exist only in memory; no project file is saved.
    const auto makeTask = [&](const std::string& name, bool pageSaver, int pagesSaved) {
        auto task = std::make_unique<TKSTask>();
        task->FileName = dir.file("projects/" + name + ".kprj");
        task->Destination = dir.file("sites/" + name) + "/";
        task->IsPageSaverProject = pageSaver;
        task->PagesSaved = pagesSaved;
        return task;
    };
    const auto fresh = makeTask("fresh", false, 0);
    const auto saved = makeTask("saved", false, 1);
    const auto saver = makeTask("saver", true, 0);
    const auto compiled = makeTask("compiled", false, 3);
    // Only "compiled" has a .chm in its destination, named after its project file's stem.
    test::WriteBytes(compiled->Destination + "compiled.chm", "ITSF");

    struct TRow {
        const char* name;
        const TKSTask* selected;
        const TKSTask* active;
        bool exportEnabled;
        bool openEnabled;
    };
    // Create and zip follow the selected task: they are enabled when it has at least one saved
    // page or is a page-saver project, and disabled with nothing selected. Open follows the active
    // project alone: it is enabled when that project's destination holds its .chm, whichever task
    // is selected.
    const TRow rows[] = {
        { "nothing selected", nullptr, nullptr, false, false },
        { "no page saved yet", fresh.get(), fresh.get(), false, false },
        { "a page saved", saved.get(), saved.get(), true, false },
        { "page-saver project", saver.get(), nullptr, true, false },
        { "active project compiled", nullptr, compiled.get(), false, true },
        { "selected differs from active", fresh.get(), compiled.get(), false, true },
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.name);
        const TExportCommandStates states = ExportCommandStates(row.selected, row.active);
        EXPECT_EQ(states.htmlHelpCreateEnabled, row.exportEnabled);
        EXPECT_EQ(states.zipEnabled, row.exportEnabled);
        EXPECT_EQ(states.htmlHelpOpenEnabled, row.openEnabled);
        // The open hint shows the .chm path only while open is enabled, and is empty otherwise.
        EXPECT_EQ(states.htmlHelpOpenHint,
            row.openEnabled ? "打开 HTML 帮助文件 (" + compiled->Destination + "compiled.chm)" : std::string());
    }
}

} // namespace
} // namespace ks
