// The project library on its own: this program links kestrow_engine_project
// and nothing above it, so a project that reached for the application context
// again would not link. What the program around a project supplies comes
// through TProjectContext.

#include "content/file_utils.h"
#include "engine/project/project.h"
#include "engine/project/project_context.h"
#include "tests/support/temp_world.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace ks {
namespace {

// Fixed answers for what a project asks of its surroundings: a set version, folders each test
// fills in, "Images" for addresses ending in .png and "Html" for all others, and active projects
// looked up in a set.
class FakeContext : public TProjectContext {
public:
    std::string Version() const override { return "7.1.0.2"; }
    std::string MyWebsitesFolder() const override { return sites; }
    std::string MediaFolder() const override { return media; }
    std::string FileTypeOfUrl(std::string_view url) const override { return url.ends_with(".png") ? "Images" : "Html"; }
    // Paths are matched exactly, so the tests insert the very string that SaveWithStatus returned.
    bool IsActiveProject(const std::string& path) const override { return active.contains(path); }

    std::string sites;
    std::string media;
    std::set<std::string> active;
};

// Installs a context for one test and the defaults again after it.
class WithContext : public testing::Test {
protected:
    // The context is a member, so the destructor must uninstall it before the member is destroyed,
    // or later projects would call through a dangling pointer.
    WithContext() { InstallProjectContext(&context); }
    ~WithContext() override { InstallProjectContext(nullptr); }

    // Writes a project file holding the given status and returns its path, which can then be
    // listed as active and loaded back.
    std::string SaveWithStatus(TProjectStatus status)
    {
        TKSTask task;
        task.FileName = dir.file("General/p.kprj");
        task.Status = status;
        task.SaveProject();
        return task.FileName;
    }

    test::TempDir dir;
    FakeContext context;
};

TEST_F(WithContext, ANewProjectCarriesTheContextsVersion)
{
    // A default-constructed task takes its Version from the installed context at construction.
    EXPECT_EQ(TKSTask().Version, "7.1.0.2");
}

// On load, "<DEFAULTDIR>/" in a stored Destination becomes the context's sites folder, which
// already ends in a slash. So "<DEFAULTDIR>/site/" reads as sites + "site/", with no doubled
// slash.
TEST_F(WithContext, TheDefaultDirTokenReadsAsTheContextsSitesFolder)
{
    context.sites = dir.file("My Sites") + "/";
    const std::string path = dir.file("t.kprj");
    test::WriteBytes(path, "[Project]\r\nURL=http://host.test/\r\nDestination=<DEFAULTDIR>/site/\r\n");
    EXPECT_EQ(TKSTask::LoadProject(path)->Destination, context.sites + "site/");
}

// Each queued start address gets its file type from FileTypeOfUrl, so the .png address reads as
// Images. The second address is read back at index 2.
TEST_F(WithContext, StartAddressesGetTheContextsFileTypes)
{
    TKSTask task;
    task.FileName = dir.file("q.kprj");
    task.URLs = { "http://alone.test/", "http://alone.test/logo.png" };
    task.QueueStartAddresses();
    EXPECT_EQ(task.LoadItem(0)->FileType, "Html");
    EXPECT_EQ(task.LoadItem(2)->FileType, "Images");
}

// WriteAutorun copies kestrow.ico from the context's media folder into the destination.
TEST_F(WithContext, TheSiteIconComesFromTheContextsMediaFolder)
{
    context.media = dir.file("Media") + "/";
    test::WriteBytes(context.media + "kestrow.ico", "icon");
    TKSTask task;
    task.Destination = dir.file("site") + "/";
    task.StartPageType = TStartPageType::Selected;
    task.SelectedStartPage = "index.htm";
    task.WriteAutorun();
    EXPECT_EQ(test::ReadBytes(task.Destination + "kestrow.ico"), "icon");
}

// The status written to the file, whether the context lists the project as active, and the status
// LoadProject must give.
struct StaleCase {
    const char* name;
    TProjectStatus stored;
    bool listed;
    TProjectStatus read;
};

// Downloading and Scheduled, left in a file that no active project owns, read as Idle. A listed
// project keeps them, and Stopped stands even when unlisted.
const StaleCase kStaleCases[] = {
    { "downloading_unlisted_reads_idle", TProjectStatus::Downloading, false, TProjectStatus::Idle },
    { "scheduled_unlisted_reads_idle", TProjectStatus::Scheduled, false, TProjectStatus::Idle },
    { "downloading_listed_stays", TProjectStatus::Downloading, true, TProjectStatus::Downloading },
    { "scheduled_listed_stays", TProjectStatus::Scheduled, true, TProjectStatus::Scheduled },
    { "stopped_unlisted_stays", TProjectStatus::Stopped, false, TProjectStatus::Stopped },
};

class StaleStatus : public WithContext, public testing::WithParamInterface<StaleCase> { };

TEST_P(StaleStatus, IsIdleInMemoryAndTheFileIsNeverWritten)
{
    const StaleCase& c = GetParam();
    const std::string path = SaveWithStatus(c.stored);
    // The path is listed only after it is saved and before it is loaded, because the listing is
    // checked during the load.
    if (c.listed)
        context.active.insert(path);
    const std::string stored = test::ReadBytes(path);

    EXPECT_EQ(TKSTask::LoadProject(path)->Status.load(), c.read);
    // The correction is made in memory only: the file's bytes after loading equal the bytes read
    // before it.
    EXPECT_EQ(test::ReadBytes(path), stored);
}

INSTANTIATE_TEST_SUITE_P(Cases, StaleStatus, testing::ValuesIn(kStaleCases),
    [](const testing::TestParamInfo<StaleCase>& info) { return std::string(info.param.name); });

// With no context installed, Version stays empty, a stored Downloading status is kept, and
// WriteAutorun still writes autorun.inf but copies no icon.
TEST(NoContext, StoredStatusesStandAndNothingIsLookedUp)
{
    test::TempDir dir;
    TKSTask task;
    EXPECT_EQ(task.Version, "");
    task.FileName = dir.file("n.kprj");
    task.Destination = dir.file("site") + "/";
    task.Status = TProjectStatus::Downloading;
    task.SaveProject();
    EXPECT_EQ(TKSTask::LoadProject(task.FileName)->Status.load(), TProjectStatus::Downloading);

    // No media folder: the start files are written, without the icon.
    task.StartPageType = TStartPageType::Selected;
    task.SelectedStartPage = "index.htm";
    task.WriteAutorun();
    EXPECT_TRUE(FileExists(task.Destination + "autorun.inf"));
    EXPECT_FALSE(FileExists(task.Destination + "kestrow.ico"));
}

} // namespace
} // namespace ks
