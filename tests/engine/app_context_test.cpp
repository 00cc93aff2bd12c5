// The application context: first start, settings written through, the
// user-agent words, the file types, templates, stale and due projects, and
// the project slots.

#include "content/file_utils.h"
#include "engine/app/app_context.h"
#include "engine/core/engine_observer.h"
#include "engine/project/project.h"
#include "platform/owner_only_file.h"
#include "platform/settings.h"
#include "tests/support/recording_observer.h"
#include "tests/support/temp_app.h"

#include <gtest/gtest.h>

#include <QSettings>

#include <algorithm>
#include <filesystem>

namespace ks {
namespace {

namespace fs = std::filesystem;

// Opens the settings store under the same organization and application names the context writes to
// and returns its keys sorted, so the comparison does not depend on the order QSettings lists them
// in.
QStringList StoredKeys()
{
    QSettings store(QStringLiteral("Brelant"), QStringLiteral("Kestrow 7"));
    QStringList keys = store.allKeys();
    keys.sort();
    return keys;
}

TEST(AppContext, FirstStartCreatesTheProjectsFolderAndWritesTwoSettings)
{
    // TempApp starts the context at once here; the user-agent test passes Later so it can write a
    // setting before the start.
    test::TempApp world;
    TKSApp& app = world.app();
    EXPECT_TRUE(fs::is_directory(world.ProjectsFolder()));
    EXPECT_EQ(app.ProjectsFolder(), world.ProjectsFolder());
    EXPECT_EQ(app.MyWebsitesFolder(), world.SitesFolder());
    // Only these two keys are written at the first start; every value read below comes back as a
    // default with no key behind it.
    EXPECT_EQ(StoredKeys(),
        (QStringList { QStringLiteral("Settings/Connections"), QStringLiteral("Settings/MyWebsitesFolder") }));

    EXPECT_EQ(app.Version(), "");
    EXPECT_EQ(app.LastCategory(), "General");
    EXPECT_EQ(app.LastTask(), "General");
    EXPECT_TRUE(app.ShowSummaryOnCompletion());
    EXPECT_TRUE(app.BeepOnCompletion());
    EXPECT_EQ(app.Connections(), 3);
    EXPECT_EQ(app.MaxConnectionsPerServer(), 3);
    EXPECT_EQ(app.UserAgent(), BrowserUserAgent());
    EXPECT_EQ(app.Timeout(), 300);
    EXPECT_EQ(app.ConnectTimeout(), 30);
    EXPECT_EQ(app.IdleTimeout(), 60);
    // 1 << 30 is 1,073,741,824 bytes.
    EXPECT_EQ(app.MaxFileSize(), std::int64_t { 1 } << 30);
    EXPECT_EQ(app.Priority(), 5);
    EXPECT_FALSE(app.UseProxy());
    EXPECT_EQ(app.ProxyAddress(), "");
    EXPECT_EQ(app.ProxyPort(), "");
    EXPECT_EQ(app.ProxyUsername(), "");
    EXPECT_EQ(app.ProxyPassword(), "");
    EXPECT_EQ(app.Language(), "") << "none chosen: the system's language";
    EXPECT_EQ(app.MaxItemsToDisplay(), 500);
    EXPECT_EQ(app.TaskSaveSecs(), 300);
    EXPECT_TRUE(app.InsertPageInfo());
    EXPECT_EQ(app.ParserSpeed(), 75);
    EXPECT_EQ(app.DownloadDelayMS(), 500);
    EXPECT_EQ(app.ParseBatch(), 1);
    EXPECT_TRUE(app.GetStartMyKestrow());
    EXPECT_TRUE(app.ActiveProjects().empty());
    EXPECT_FALSE(app.ActiveTask());
    // The three folders come from the data folder the build names for tests, each ending in a
    // slash.
    EXPECT_EQ(app.TemplatesFolder(), std::string(KESTROW_DATA_DIR_FOR_TESTS) + "/Templates/");
    EXPECT_EQ(app.MediaFolder(), std::string(KESTROW_DATA_DIR_FOR_TESTS) + "/Media/");
    EXPECT_EQ(app.ReportsFolder(), std::string(KESTROW_DATA_DIR_FOR_TESTS) + "/Reports/");
    // App() hands out the very object TempApp started, compared by address.
    EXPECT_EQ(&App(), &app);
}

TEST(AppContext, TheContextIsReachableOnlyWhileItLives)
{
    test::TempApp world;
    // Once Stop has ended the context App() throws std::logic_error, so HasApp() is the way to ask
    // first.
    EXPECT_TRUE(HasApp());
    world.Stop();
    EXPECT_FALSE(HasApp());
    EXPECT_THROW(App(), std::logic_error);
}

struct AgentCase {
    // The word written to the store before the start.
    const char* name;
    const char* stored;
    // What UserAgent() returns for that word.
    std::string sent;
};

// Only the empty word, "Anonymous" and the second row's word are translated; any other text,
// including the second row's word in lower case, is sent exactly as stored.
const AgentCase kAgentCases[] = {
    { "empty_takes_the_browsers_agent", "", BrowserUserAgent() },
    { "Kestrow_sends_the_programs_own", "Kestrow", "Kestrow/7.0 (https://kestrow.org/)" },
    { "Anonymous_sends_none", "Anonymous", "" },
    { "other_text_is_sent_unchanged", "MyBot/2.1 (+http://bot.test)", "MyBot/2.1 (+http://bot.test)" },
    { "words_are_exact", "kestrow", "kestrow" },
};

class UserAgentWords : public testing::TestWithParam<AgentCase> { };

TEST_P(UserAgentWords, AreReadAtStartAndSetAtOnce)
{
    const AgentCase& c = GetParam();
    // Later lets the stored word be written before Start reads it.
    test::TempApp world(test::TempApp::Later);
    WriteSetting(kSettingsKey, "User Agent", std::string(c.stored));
    world.Start();
    EXPECT_EQ(world.app().UserAgent(), c.sent);
    EXPECT_EQ(world.app().StoredUserAgent(), c.stored);

    // Setting another value first makes the next Set a real change, so the check below sees the
    // setter apply the word rather than what the start left.
    world.app().Settings().userAgent.Set("Custom");
    world.app().Settings().userAgent.Set(c.stored);
    EXPECT_EQ(world.app().UserAgent(), c.sent) << "the setter applies the word now";
    // The store keeps the word itself, not the text sent for it; the "?" default would show a
    // missing key.
    EXPECT_EQ(ReadSetting(kSettingsKey, "User Agent", std::string("?")), c.stored);
}

INSTANTIATE_TEST_SUITE_P(Words, UserAgentWords, testing::ValuesIn(kAgentCases),
    [](const testing::TestParamInfo<AgentCase>& info) { return std::string(info.param.name); });

// A store that cannot be written (a folder where its file belongs) keeps
// the value for this process only, and the log names the setting.
TEST(AppContext, ASettingThatCannotBeStoredIsLogged)
{
    test::TempApp world;
    TKSApp& app = world.app();
    const fs::path store = world.settings().StoreFile();
    // The store file is replaced by a folder, so every write to it fails.
    fs::remove(store);
    fs::create_directories(store);
    test::RecordingObserver observer;

    // The setter still keeps the value for this process, and the warning names the key as the
    // settings key, a backslash and "Last Task".
    app.SetLastTask("/p/x.kprj");
    EXPECT_EQ(app.LastTask(), "/p/x.kprj");
    EXPECT_TRUE(observer.Logged(TLogLevel::Warning, std::string(kSettingsKey) + "\\Last Task"));
    // Removes the folder so nothing is left where the store file belongs.
    fs::remove(store);
}

TEST(AppContext, SettersWriteThroughWithTheirSpecialEffects)
{
    test::TempApp world;
    TKSApp& app = world.app();

    // An empty folder falls back to "My Websites/" under the home folder; a given folder gains a
    // trailing slash, and the slash is stored too.
    app.SetMyWebsitesFolder("");
    EXPECT_EQ(app.MyWebsitesFolder(), world.Home() + "My Websites/");
    app.SetMyWebsitesFolder("/srv/sites");
    EXPECT_EQ(app.MyWebsitesFolder(), "/srv/sites/");
    EXPECT_EQ(ReadSetting(kSettingsKey, "MyWebsitesFolder", std::string()), "/srv/sites/");

    // The getter shows "General" for the empty name in this run while the store keeps the empty
    // string, and after Restart the getter returns the empty name.
    app.SetLastCategory("");
    EXPECT_EQ(app.LastCategory(), "General");
    EXPECT_EQ(ReadSetting(kSettingsKey, "Last Category", std::string("?")), "") << "the store keeps the empty name";
    app.SetLastTask("/p/x.kprj");
    EXPECT_EQ(app.LastTask(), "/p/x.kprj");

    // One setter moves both limits: MaxConnectionsPerServer follows Connections.
    app.Settings().connections.Set(6);
    EXPECT_EQ(app.Connections(), 6);
    EXPECT_EQ(app.MaxConnectionsPerServer(), 6);
    EXPECT_EQ(ReadSetting(kSettingsKey, "Connections", 0), 6);

    // The version is stored under kProductKey as "Vers", not under the settings key.
    app.SetVersion("7.0.0.1");
    EXPECT_EQ(ReadSetting(kProductKey, "Vers", std::string()), "7.0.0.1");
    app.Settings().showSummaryOnCompletion.Set(false);
    app.Settings().beepOnCompletion.Set(false);
    app.Settings().useProxy.Set(true);
    app.Settings().proxyAddress.Set("proxy.test");
    app.Settings().proxyPort.Set("3128");
    app.Settings().proxyUsername.Set("ann");
    app.Settings().language.Set("/langs/en.qm");
    app.Settings().taskSaveSecs.Set(60);
    app.Settings().parserSpeed.Set(100);
    app.Settings().downloadDelayMS.Set(0);
    app.Settings().insertPageInfo.Set(false);
    app.Settings().parseBatch.Set(0);
    app.Settings().startMyKestrow.Set(false);
    app.SetPriority(9);
    app.Settings().connectTimeout.Set(5);
    app.Settings().idleTimeout.Set(7);
    // 5 << 30 is 5,368,709,120, above the 2,147,483,647 a 32-bit int holds, so the value has to
    // survive the store and Restart as 64 bits.
    app.Settings().maxFileSize.Set(std::int64_t { 5 } << 30);

    // The next start reads what the setters wrote.
    world.Restart();
    // The context is fetched again after Restart rather than through the old reference.
    TKSApp& again = world.app();
    EXPECT_EQ(again.Version(), "7.0.0.1");
    EXPECT_EQ(again.MyWebsitesFolder(), "/srv/sites/");
    EXPECT_EQ(again.LastCategory(), "") << "an empty category is the projects folder itself";
    EXPECT_EQ(again.LastTask(), "/p/x.kprj");
    EXPECT_EQ(again.Connections(), 6);
    EXPECT_FALSE(again.ShowSummaryOnCompletion());
    EXPECT_FALSE(again.BeepOnCompletion());
    EXPECT_TRUE(again.UseProxy());
    EXPECT_EQ(again.ProxyAddress(), "proxy.test");
    EXPECT_EQ(again.ProxyPort(), "3128");
    EXPECT_EQ(again.ProxyUsername(), "ann");
    EXPECT_EQ(again.Language(), "/langs/en.qm");
    EXPECT_EQ(again.TaskSaveSecs(), 60);
    EXPECT_EQ(again.ParserSpeed(), 100);
    EXPECT_EQ(again.DownloadDelayMS(), 0);
    EXPECT_FALSE(again.InsertPageInfo());
    EXPECT_EQ(again.ParseBatch(), 0);
    EXPECT_FALSE(again.GetStartMyKestrow());
    EXPECT_EQ(again.Priority(), 9);
    EXPECT_EQ(again.ConnectTimeout(), 5);
    EXPECT_EQ(again.IdleTimeout(), 7);
    EXPECT_EQ(again.MaxFileSize(), std::int64_t { 5 } << 30);
}

TEST(AppContext, ProxyPasswordWithoutKeychainIsStoredForItsOwnerOnly)
{
    test::TempApp world;
    // The password ends up in the settings file itself, as ReadSetting shows below, so the file is
    // narrowed to its owner.
    world.app().SetProxyPassword("pr0xy");
    const std::string store = world.settings().StoreFile().string();
    EXPECT_TRUE(IsOwnerOnly(store));
    world.app().Settings().connections.Set(4);
    EXPECT_TRUE(IsOwnerOnly(store)) << "later writes keep the file private";
    EXPECT_EQ(ReadSetting(kSettingsKey, "Proxy Password", std::string()), "pr0xy");
    // The next start reads the password back from that file.
    world.Restart();
    EXPECT_EQ(world.app().ProxyPassword(), "pr0xy");
}

// SetPriority zeroes the active project's dispatch counts: 7 pages and 3 media become 0 and 0.
TEST(AppContext, SetPriorityRestartsTheActiveProjectsBalance)
{
    test::TempApp world;
    TKSTask task;
    task.FileName = world.ProjectsFolder() + "p.kprj";
    // LoadActiveTask reads the project from its file, so the file is saved first.
    task.SaveProject();
    world.app().LoadActiveTask(task.FileName);
    const auto active = world.app().ActiveTask();
    ASSERT_TRUE(active);
    active->PagesDispatched = 7;
    active->MediaDispatched = 3;
    world.app().SetPriority(2);
    EXPECT_EQ(active->PagesDispatched, 0);
    EXPECT_EQ(active->MediaDispatched, 0);
}

TEST(AppContext, AMissingFileTypesFileEndsTheStart)
{
    test::TempDir emptyData;
    // An empty data folder has no ftypes.ini, so Start throws instead of starting.
    test::TempApp world(test::TempApp::Later, emptyData.path().string());
    try {
        world.Start();
        FAIL() << "started without ftypes.ini";
    } catch (const TMissingFileTypesError& error) {
        // The message is compared whole, exactly as the error returns it.
        EXPECT_EQ(
            std::string(error.what()), "Kestrow FTypes.ini 文件丢失。请联系技术支持 - https://kestrow.org/support/");
    }
    // A failed start leaves no context behind.
    EXPECT_FALSE(HasApp());
}

TEST(AppContext, FileTypesAreSeededIntoTheUsersFolderAndReloaded)
{
    test::TempApp world;
    TKSApp& app = world.app();
    // The file is seeded into the user's config folder under the organization and application
    // folders, and the context reads that copy.
    const std::string userFile = world.settings().ConfigFolder().string() + "/Brelant/Kestrow 7/ftypes.ini";
    EXPECT_EQ(app.FileTypesPath(), userFile);
    ASSERT_TRUE(fs::exists(userFile));
    EXPECT_EQ(app.FileTypeNames().front(), "HTML");
    // Names and extensions are parallel lists with one entry per group.
    EXPECT_EQ(app.FileTypeNames().size(), app.FileTypeExtensions().size());
    // An address ending in a slash counts as HTML; one ending in .gif as Images.
    EXPECT_EQ(app.FileTypeOfUrl("http://host/a/"), "HTML");
    EXPECT_EQ(app.FileTypeOfUrl("http://host/a.gif"), "Images");

    SaveFileTypeGroup(userFile, "Mine", ".gif;");
    // The context keeps the lists it loaded, so the file's new group shows only after
    // ReloadFileTypes.
    EXPECT_EQ(app.FileTypeNames().back(), "Data") << "lists change only when reloaded";
    app.ReloadFileTypes();
    EXPECT_EQ(app.FileTypeNames().back(), "Mine");
}

TEST(AppContext, TemplatesAreListedByDisplayName)
{
    test::TempDir data;
    // ftypes.ini is copied in because the start ends without it.
    fs::copy_file(std::string(KESTROW_DATA_DIR_FOR_TESTS) + "/ftypes.ini", data.path() / "ftypes.ini");
    test::WriteBytes(data.path() / "Templates/Sites/Big [2]/News.ktpl", "[Template]\r\n");
    test::WriteBytes(data.path() / "Templates/[1]Plain &gt; 2.KTPL", "[Template]\r\n");
    test::WriteBytes(data.path() / "Templates/.hidden/x.ktpl", "[Template]\r\n");
    test::WriteBytes(data.path() / "Templates/notes.txt", "");
    // Of these files only the two .ktpl ones, in either letter case of the extension, are listed;
    // the one under a hidden folder and the .txt file are left out.
    test::TempApp world(test::TempApp::Now, data.path().string());

    const std::string folder = data.path().generic_string() + "/Templates/";
    std::vector<std::string> templates = world.app().Templates();
    // Sorted so the check does not depend on the order the listing returns.
    std::sort(templates.begin(), templates.end());
    // Each entry is a display name, "=" and the full path; the leading "[1]" goes, "&gt;" becomes
    // ">", the extension is dropped and folders are joined with " - ", and the spacing shown is
    // exactly what the naming yields.
    EXPECT_EQ(templates,
        (std::vector<std::string> { "Plain > 2=" + folder + "[1]Plain &gt; 2.KTPL",
            "Sites  - Big   - News=" + folder + "Sites/Big [2]/News.ktpl" }));
}

// A project file in the projects folder with the given status and schedule.
std::string WriteProject(test::TempApp& world, const std::string& name, TProjectStatus status,
    const std::string& schedule, TDateTime nextRun = {})
{
    // Writes the project file and tracks it, returning the path the checks use.
    TKSTask task;
    task.FileName = world.ProjectsFolder() + name + ".kprj";
    task.URL = "http://" + name + ".test/";
    task.Status = status;
    task.Schedule = schedule;
    task.NextRun = nextRun;
    task.SaveProject();
    // Tracking puts the project in the active list in the order written, as the assertion in
    // ResetStaleProjectsAtStart shows.
    world.app().TrackActiveProject(task);
    return task.FileName;
}

TEST(AppContext, ResetStaleProjectsAtStart)
{
    test::TempApp world;
    const std::string crashed = WriteProject(world, "crashed", TProjectStatus::Downloading, "");
    const std::string waiting = WriteProject(world, "waiting", TProjectStatus::Scheduled, "Daily at 10:00");
    const std::string now = WriteProject(world, "now", TProjectStatus::Scheduled, "Now");
    const std::string stopped = WriteProject(world, "stopped", TProjectStatus::Stopped, "Every 1 hours");
    const std::string deleted = world.ProjectsFolder() + "deleted.kprj";
    // No file is written for this path; the list holds only its name.
    world.app().AddActiveProject(deleted);
    const std::string complete = WriteProject(world, "complete", TProjectStatus::DownloadComplete, "");
    world.app().AddActiveProject(complete); // left in the list by a crash
    ASSERT_EQ(
        world.app().ActiveProjects(), (std::vector<std::string> { crashed, waiting, now, stopped, deleted, complete }));

    // The start resets the downloading, "Now", stopped and complete projects to Idle with no
    // schedule, drops the entry whose file is missing, and keeps only the project waiting on a
    // real schedule.
    world.Restart();
    EXPECT_EQ(world.app().ActiveProjects(), (std::vector<std::string> { waiting }));
    // The list file is rewritten with one path per line, each ended by "\r\n".
    EXPECT_EQ(test::ReadBytes(world.ProjectsFolder() + "ActiveProjects.lst"), waiting + "\r\n");
    for (const std::string& path : { crashed, now, stopped, complete }) {
        const auto task = TKSTask::LoadProject(path);
        EXPECT_EQ(task->Status, TProjectStatus::Idle) << path;
        EXPECT_EQ(task->Schedule, "") << path;
    }
    const auto kept = TKSTask::LoadProject(waiting);
    EXPECT_EQ(kept->Status, TProjectStatus::Scheduled);
    EXPECT_EQ(kept->Schedule, "Daily at 10:00");
}

TEST(AppContext, NextDueProjectDropsLostProjectsAndSkipsFutureRuns)
{
    test::TempApp world;
    // NextRun counts days, so days + 1 is this time tomorrow.
    const std::string later
        = WriteProject(world, "later", TProjectStatus::Scheduled, "Daily", TDateTime { Now().days + 1 });
    const std::string lost = world.ProjectsFolder() + "lost.kprj";
    world.app().AddActiveProject(lost);
    // 0.01 of a day is 14.4 minutes, so this run fell due 14.4 minutes ago.
    const std::string due
        = WriteProject(world, "due", TProjectStatus::Scheduled, "Daily", TDateTime { Now().days - 0.01 });
    const std::string never = WriteProject(world, "never", TProjectStatus::Scheduled, "Now");

    // due is returned although never is also due, and it stands ahead of never in the list; later
    // is not yet due, and lost, whose file is missing, is dropped from the list by the call.
    EXPECT_EQ(world.app().NextDueProject(), due);
    EXPECT_EQ(world.app().ActiveProjects(), (std::vector<std::string> { later, due, never }));

    auto dueTask = TKSTask::LoadProject(due);
    // Moving the run two days ahead takes due out of the running, leaving never, whose unset Next
    // Run counts as due.
    dueTask->NextRun = TDateTime { Now().days + 2 };
    dueTask->SaveProject();
    EXPECT_EQ(world.app().NextDueProject(), never) << "a Next Run of 0 is due";

    world.app().RemoveActiveProject(never);
    // With no due project left the result is an empty path.
    EXPECT_EQ(world.app().NextDueProject(), "");
}

// Counts ProjectChanged notices for the slot test.
struct CountingObserver : TEngineObserver {
    int changes = 0;
    void ProjectChanged() override { ++changes; }
};

TEST(AppContext, ProjectSlots)
{
    test::TempApp world;
    const std::string a = WriteProject(world, "a", TProjectStatus::Idle, "");
    const std::string b = WriteProject(world, "b", TProjectStatus::Idle, "");
    CountingObserver observer;
    // Attached after the projects are written, so only the slot calls below are counted.
    SetEngineObserver(&observer);
    TKSApp& app = world.app();

    app.LoadActiveTask(a);
    const auto first = app.ActiveTask();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->FileName, a);
    // Loading the path already in the slot keeps the same object and sends no notice, so the count
    // stays at 1.
    app.LoadActiveTask(a);
    EXPECT_EQ(app.ActiveTask(), first) << "the same file is not loaded again";
    EXPECT_EQ(observer.changes, 1);

    // While the active project reports Downloading another load cannot take its slot.
    first->Status = TProjectStatus::Downloading;
    app.LoadActiveTask(b);
    EXPECT_EQ(app.ActiveTask(), first) << "a running project keeps its slot";

    app.SelectTask(b);
    EXPECT_EQ(app.SelectedTask()->FileName, b);
    EXPECT_EQ(app.ActiveTask(), first) << "still running";

    // Once stopped, selecting b moves b into the active slot as an object of its own.
    first->Status = TProjectStatus::Stopped;
    app.SelectTask(b);
    EXPECT_EQ(app.ActiveTask()->FileName, b);
    EXPECT_NE(app.ActiveTask(), app.SelectedTask()) << "two separate copies";
    // True for the selected copy though it is another object, so the check does not go by address;
    // a null pointer gives false.
    EXPECT_TRUE(app.IsActiveTask(app.SelectedTask().get()));
    EXPECT_FALSE(app.IsActiveTask(nullptr));

    app.ReloadActiveTask(a);
    EXPECT_EQ(app.ActiveTask()->FileName, a);
    app.LoadActiveTask(world.ProjectsFolder() + "gone.kprj");
    EXPECT_FALSE(app.ActiveTask()) << "a file that does not load empties the slot";
    // Detached before the local observer is destroyed, so no later notice can reach it.
    SetEngineObserver(nullptr);
    // Four more notices came from the calls after the first load, for five in all.
    EXPECT_EQ(observer.changes, 5);
}

} // namespace
} // namespace ks
