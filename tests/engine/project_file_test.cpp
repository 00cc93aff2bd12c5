// The project file: reading hand-written files, writing keys in their
// order, round trips, the list of active projects, passwords.

#include "content/file_utils.h"
#include "content/text_utils.h"
#include "engine/project/project.h"
#include "platform/owner_only_file.h"
#include "tests/support/temp_app.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <random>

namespace ks {
namespace {

namespace fs = std::filesystem;
// Folder of the hand-written project files that the tests copy or compare against. It ends in a
// slash, so a file name can be appended directly.
const std::string kFixtures = std::string(KESTROW_FIXTURES_DIR) + "/projects/";

// A fixture copied into the projects folder of a fresh world.
std::string CopyFixture(test::TempApp& world, const std::string& fixture, const std::string& name)
{
    // The copy goes into the world's General folder under a name the test picks, so one fixture
    // can be loaded under another name or extension.
    const std::string path = world.ProjectsFolder() + "General/" + name;
    // std::filesystem::copy_file does not create parent folders, so the General folder is made
    // first.
    fs::create_directories(world.ProjectsFolder() + "General");
    // Overwriting lets a test copy a fixture to a name it already used. A failed copy throws and
    // fails the test.
    fs::copy_file(kFixtures + fixture, path, fs::copy_options::overwrite_existing);
    return path;
}

// Returns everything before the line "[section]", so the leading sections of a saved file can be
// compared exactly while the rest is only spot-checked. If the section is absent, find gives npos
// and the whole text comes back.
std::string SectionsBefore(const std::string& text, const std::string& section)
{
    return text.substr(0, text.find("[" + section + "]"));
}

// Loads the full fixture and checks every field, including values the reader must convert rather
// than copy.
TEST(ProjectFile, ReadsAHandWrittenFile)
{
    test::TempApp world;
    const std::string path = CopyFixture(world, "site.kprj", "site.kprj");
    const auto task = TKSTask::LoadProject(path);
    ASSERT_TRUE(task);

    EXPECT_EQ(task->Version, "7.0.0.1");
    EXPECT_FALSE(task->IsPageSaverProject);
    EXPECT_EQ(task->URL, "http://www.example.com/");
    EXPECT_EQ(task->StartPageTitle, "Example Home");
    EXPECT_EQ(task->Server, "www.example.com");
    EXPECT_TRUE(task->CanUpdate);
    EXPECT_EQ(task->UserName, "ann");
    EXPECT_EQ(task->Password, "s3cret") << "a password in clear is read";
    EXPECT_EQ(task->Description, "A test site");
    EXPECT_EQ(task->Keywords, "example,test");
    EXPECT_EQ(task->Destination, world.SitesFolder() + "example/") << "<DEFAULTDIR> and backslashes";
    EXPECT_TRUE(task->SaveFullPath);
    EXPECT_EQ(task->Status, TProjectStatus::Stopped);
    EXPECT_EQ(task->Schedule, "Every 2 hours and 30 minutes");
    EXPECT_EQ(task->RunMethod, TRunMethod::Resume);
    EXPECT_EQ(task->StartPageType, TStartPageType::SimpleContents);
    EXPECT_FALSE(task->CreateAutorun);
    // A negative 32-bit count is taken as unsigned: -1294967296 + 4294967296 = 3000000000.
    EXPECT_EQ(task->TotalBytes, 3000000000) << "an old negative count is its unsigned 32-bit value";
    EXPECT_EQ(task->TotalPages, 12);
    EXPECT_EQ(task->TotalResources, 30);
    EXPECT_EQ(task->PagesSaved, 10);
    EXPECT_EQ(task->ResourcesSaved, 28);
    EXPECT_EQ(task->PageErrors, 1);
    EXPECT_EQ(task->ResourceErrors, 2);
    // Elapsed time is a count of days, so 1.5/24 is one and a half hours. The writer puts it out
    // as a time on the zero date, 12/30/1899 01:30:00.
    EXPECT_DOUBLE_EQ(task->ElapsedTime.days, 1.5 / 24);
    EXPECT_EQ(task->LastRun, EncodeDateTime(2004, 6, 19, 22, 22, 17));
    // The next run is the schedule's 2 hours 30 minutes after the last one: 22:22:17 plus 2:30:00
    // crosses midnight to 00:52:17 the next day.
    EXPECT_EQ(task->NextRun, EncodeDateTime(2004, 6, 20, 0, 52, 17));
    EXPECT_EQ(task->URLs,
        (std::vector<std::string> {
            "http://www.example.com/", "http://www.example.com/news/", "http://www.example.com/about.htm?a=1&b=2" }));
    EXPECT_EQ(task->Template.Depth, 3);
    EXPECT_EQ(task->Template.FileTypes, (std::vector<std::string> { ".gif", ".jpg" }));
    EXPECT_EQ(task->Template.ExcludeFilters, (std::vector<std::string> { "[PL]logout" }));
    // ProjectName is the project file's name without folder or extension. The download state file
    // sits beside it with .dwn in place of .kprj.
    EXPECT_EQ(task->ProjectName(), "site");
    EXPECT_EQ(task->GetDownloadStatePath(), world.ProjectsFolder() + "General/site.dwn");
    EXPECT_EQ(task->StatusText(), "下载阻止");
}

// A second hand-written file with loosely written values: addresses in a section at the end, and
// dates and folders in variant forms.
TEST(ProjectFile, ReadsUrlsAtTheEndAndLooseDates)
{
    test::TempApp world;
    const auto task = TKSTask::LoadProject(CopyFixture(world, "urls_at_end.kprj", "hand.kprj"));
    ASSERT_TRUE(task);
    EXPECT_EQ(
        task->URLs, (std::vector<std::string> { "http://host.test/a/", "http://host.test/b/", "http://host.test/c/" }))
        << "the last entry has no line end";
    EXPECT_EQ(task->Destination, world.SitesFolder() + "hand made/") << "token in any case, doubled separator";
    EXPECT_DOUBLE_EQ(task->ElapsedTime.days, 1.5) << "dashes read as slashes";
    EXPECT_EQ(task->LastRun, EncodeDateTime(2004, 6, 19, 22, 22, 17)) << "two-digit year";
    // An unreadable next-run date leaves the zero date instead of refusing the file.
    EXPECT_TRUE(task->NextRun.IsZero()) << "an unreadable date is none";
    // Keys this file leaves out take their defaults: full paths saved, autorun created, depth 1.
    // site.kprj, by contrast, sets autorun to 0 and depth to 3.
    EXPECT_TRUE(task->SaveFullPath) << "missing booleans take their defaults";
    EXPECT_TRUE(task->CreateAutorun);
    EXPECT_EQ(task->Template.Depth, 1);
}

// Expected values for one key line. Empty braces stand for a date the line does not set, and 0 for
// a byte count it does not set.
struct KeyFormCase {
    const char* line;
    TDateTime lastRun;
    TDateTime nextRun;
    std::int64_t totalBytes;
};

// The forms one key accepts, each read from a file holding only that key.
TEST(ProjectFile, ReadsEachKeysForms)
{
    const TDateTime when = EncodeDateTime(2004, 6, 19, 22, 22, 17);
    // The two Total Bytes lines show both readings. 5368709120 is kept whole as a 64-bit count,
    // while -1294967296 becomes its unsigned 32-bit value, 3000000000.
    const KeyFormCase cases[] = {
        { "Last Run=06/19/2004 22:22:17", when, {}, 0 },
        { "Last Run=06-19-2004 22:22:17", when, {}, 0 },
        { "Next Run=06/19/2004 22:22:17", {}, when, 0 },
        { "Next Run=", {}, {}, 0 },
        { "Total Bytes=5368709120", {}, {}, 5368709120 },
        { "Total Bytes=-1294967296", {}, {}, 3000000000 },
    };
    test::TempApp world;
    for (const KeyFormCase& c : cases) {
        // One path is reused; each case rewrites the whole file before loading, so no key carries
        // over from the case before.
        const std::string path = world.ProjectsFolder() + "form.kprj";
        // A start address and a site folder make it a project; the key under test follows.
        test::WriteBytes(
            path, std::string("[Project]\r\nURL=http://host.test/\r\nDestination=/sites/x/\r\n") + c.line + "\r\n");
        const auto task = TKSTask::LoadProject(path);
        ASSERT_TRUE(task) << c.line;
        EXPECT_EQ(task->LastRun, c.lastRun) << c.line;
        EXPECT_EQ(task->NextRun, c.nextRun) << c.line;
        EXPECT_EQ(task->TotalBytes, c.totalBytes) << c.line;
        // The file has no Status or Save Full Path key, so Idle and true are what an absent key
        // yields.
        EXPECT_EQ(task->Status, TProjectStatus::Idle) << c.line;
        EXPECT_TRUE(task->SaveFullPath) << c.line;
    }
}

// Loading needs an existing file whose extension is exactly the lower-case .kprj. The same content
// named .KPRJ or .txt gives null, as does a missing path.
TEST(ProjectFile, OnlyKprjFilesLoad)
{
    test::TempApp world;
    EXPECT_EQ(TKSTask::LoadProject(world.ProjectsFolder() + "missing.kprj"), nullptr);
    EXPECT_EQ(TKSTask::LoadProject(CopyFixture(world, "site.kprj", "upper.KPRJ")), nullptr);
    EXPECT_EQ(TKSTask::LoadProject(CopyFixture(world, "site.kprj", "site.txt")), nullptr);
}

TEST(ProjectFile, WritesTheKeysInTheirOrder)
{
    test::TempApp world;
    const auto task = TKSTask::LoadProject(CopyFixture(world, "site.kprj", "site.kprj"));
    ASSERT_TRUE(task);
    // Saving under a new name leaves the copied fixture untouched. The absolute destination keeps
    // the expected text independent of where the world lives.
    task->FileName = world.ProjectsFolder() + "General/copy.kprj";
    task->Destination = "/srv/sites/example/";
    // 5368709120 is 5 × 1073741824, above the 4294967296 values that 32 bits hold, so the written
    // line must carry the full 64-bit number.
    task->TotalBytes = 5368709120; // 5 GB: past 32 bits
    task->SaveProject();

    const std::string text = test::ReadBytes(task->FileName);
    // Keys come out in one fixed order with CRLF line ends, and each section is closed by a blank
    // line. Status=3 is the Stopped status read from the fixture.
    EXPECT_EQ(SectionsBefore(text, "Template"),
        "[Project]\r\n"
        "Version=7.0.0.1\r\n"
        "PageSaver Project=0\r\n"
        "URL=http://www.example.com/\r\n"
        "Start Page Title=Example Home\r\n"
        "Server=www.example.com\r\n"
        "Can Update=1\r\n"
        "User Name=ann\r\n"
        "Password=s3cret\r\n"
        "Description=A test site\r\n"
        "Keywords=example,test\r\n"
        "Destination=/srv/sites/example/\r\n"
        "Save Full Path=1\r\n"
        "Status=3\r\n"
        "Schedule=Every 2 hours and 30 minutes\r\n"
        "Run Method=1\r\n"
        "Start Page Type=2\r\n"
        "Selected Start Page=\r\n"
        "Create Autorun=0\r\n"
        "Total Bytes=5368709120\r\n"
        "Total Pages=12\r\n"
        "Total Resources=30\r\n"
        "Pages Saved=10\r\n"
        "Resources Saved=28\r\n"
        "Page Errors=1\r\n"
        "Resource Errors=2\r\n"
        "Elapsed Time=12/30/1899 01:30:00\r\n"
        "Last Run=06/19/2004 22:22:17\r\n"
        "Next Run=06/20/2004 00:52:17\r\n"
        "\r\n"
        "[URLs]\r\n"
        "URL0=http://www.example.com/\r\n"
        "URL1=http://www.example.com/news/\r\n"
        "URL2=http://www.example.com/about.htm?a=1&b=2\r\n"
        "\r\n");
    EXPECT_NE(text.find("[Template]"), std::string::npos);
    EXPECT_NE(text.find("Depth=3"), std::string::npos);
    // IsOwnerOnly checks the saved file's permissions, since the clear password is written into
    // it.
    EXPECT_TRUE(IsOwnerOnly(task->FileName)) << "the password is in the file: only its owner may read it";
}

// Every section as saved, byte for byte: key order, number and date forms,
// line ends and the template's section.
TEST(ProjectFile, ASavedFileEqualsItsFixtureByteForByte)
{
    test::TempApp world;
    const auto task = TKSTask::LoadProject(CopyFixture(world, "site.kprj", "site.kprj"));
    ASSERT_TRUE(task);
    task->FileName = world.ProjectsFolder() + "General/saved.kprj";
    // The password and next run are emptied, and the destination and byte count are set, so the
    // saved bytes can be held against the fixed site_saved.kprj.
    task->Destination = "/srv/sites/example/";
    task->Password.clear(); // a keychain, where there is one, would take it out of the file
    task->TotalBytes = 5368709120;
    task->NextRun = TDateTime {};
    task->SaveProject();
    EXPECT_EQ(test::ReadBytes(task->FileName), test::ReadBytes(kFixtures + "site_saved.kprj"));
}

// Builds a task with non-default values for most fields, saves it and loads it back. The title's
// quotes and equals sign must survive the key=value form.
TEST(ProjectFile, RoundTripKeepsEveryValue)
{
    test::TempApp world;
    TKSTask task;
    task.FileName = world.ProjectsFolder() + "General/round.kprj";
    task.URL = "http://round.test/";
    task.URLs = { "http://round.test/", "http://round.test/x/" };
    task.IsPageSaverProject = true;
    task.StartPageTitle = "Round \"quoted\" = title";
    task.Destination = world.Path("sites/round/");
    task.SaveFullPath = false;
    task.CreateAutorun = false;
    task.StartPageType = TStartPageType::Selected;
    task.SelectedStartPage = "round.test/index.html";
    task.RunMethod = TRunMethod::Update;
    // 4294967296 + 17 is 2^32 + 17; a count cut to 32 bits would come back as 17.
    task.TotalBytes = 4294967296 + 17;
    task.TotalPages = 3;
    task.PagesSaved = 2;
    task.ResourceErrors = 1;
    task.ElapsedTime = TDateTime { 2.25 };
    // A leap day just before midnight checks that the date and the seconds survive the written
    // form.
    task.LastRun = EncodeDateTime(2024, 2, 29, 23, 59, 58);
    task.Template.Depth = 4;
    task.SaveProject();

    const auto back = TKSTask::LoadProject(task.FileName);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->URL, task.URL);
    EXPECT_EQ(back->URLs, task.URLs);
    EXPECT_TRUE(back->IsPageSaverProject);
    EXPECT_EQ(back->StartPageTitle, task.StartPageTitle);
    EXPECT_EQ(back->Destination, task.Destination);
    EXPECT_FALSE(back->SaveFullPath);
    EXPECT_FALSE(back->CreateAutorun);
    EXPECT_EQ(back->StartPageType, TStartPageType::Selected);
    EXPECT_EQ(back->SelectedStartPage, task.SelectedStartPage);
    EXPECT_EQ(back->RunMethod, TRunMethod::Update);
    EXPECT_EQ(back->TotalBytes, 4294967296 + 17) << "the whole 64-bit count comes back";
    EXPECT_EQ(back->TotalPages, 3);
    EXPECT_EQ(back->PagesSaved, 2);
    EXPECT_EQ(back->ResourceErrors, 1);
    EXPECT_DOUBLE_EQ(back->ElapsedTime.days, 2.25);
    EXPECT_EQ(back->LastRun, task.LastRun);
    EXPECT_TRUE(back->NextRun.IsZero());
    EXPECT_EQ(back->Template.Depth, 4);
    // Version was never set on the task, so the saved file carries the running app's version.
    EXPECT_EQ(back->Version, world.app().Version());
}

// A task without further addresses writes no [URLs] section. Loading such a file yields an empty
// list rather than failing.
TEST(ProjectFile, NoUrlsNoUrlsSection)
{
    test::TempApp world;
    TKSTask task;
    task.FileName = world.ProjectsFolder() + "one.kprj";
    task.URL = "http://one.test/";
    task.SaveProject();
    EXPECT_EQ(test::ReadBytes(task.FileName).find("[URLs]"), std::string::npos);
    EXPECT_TRUE(TKSTask::LoadProject(task.FileName)->URLs.empty());
}

// A status and schedule, and whether the project belongs in the active list. Here Scheduled and
// Downloading are listed, Idle and ProjectComplete without a schedule are not, and Stopped with a
// schedule is.
struct ActiveCase {
    const char* name;
    TProjectStatus status;
    const char* schedule;
    bool listed;
};

const ActiveCase kActiveCases[] = {
    { "scheduled_is_listed", TProjectStatus::Scheduled, "Now", true },
    { "downloading_is_listed", TProjectStatus::Downloading, "", true },
    { "idle_without_schedule_leaves", TProjectStatus::Idle, "", false },
    { "stopped_with_a_schedule_stays", TProjectStatus::Stopped, "Daily at 10:00", true },
    { "complete_without_schedule_leaves", TProjectStatus::ProjectComplete, "", false },
};

class TrackActiveProject : public testing::TestWithParam<ActiveCase> { };

TEST_P(TrackActiveProject, FollowsStatusAndSchedule)
{
    const ActiveCase& c = GetParam();
    test::TempApp world;
    TKSTask task;
    task.FileName = world.ProjectsFolder() + "General/p.kprj";
    // The project is listed before saving, so the check below shows that SaveProject leaves the
    // list as it is.
    world.app().AddActiveProject(task.FileName);
    task.Status = c.status;
    task.Schedule = c.schedule;
    task.SaveProject();
    EXPECT_TRUE(world.app().IsActiveProject(task.FileName)) << "saving leaves the list alone";
    EXPECT_EQ(task.BelongsInActiveList(), c.listed);

    // Tracking brings the list in line with BelongsInActiveList and writes the list file.
    world.app().TrackActiveProject(task);
    EXPECT_EQ(world.app().IsActiveProject(task.FileName), c.listed);
    // The list file holds one project path per CRLF-ended line. When the project is listed, its
    // path is the only line.
    const std::string list = test::ReadBytes(world.ProjectsFolder() + "ActiveProjects.lst");
    EXPECT_EQ(list == task.FileName + "\r\n", c.listed) << list;

    // Tracked again from the other side: an unlisted project joins when it belongs.
    world.app().RemoveActiveProject(task.FileName);
    world.app().TrackActiveProject(task);
    EXPECT_EQ(world.app().IsActiveProject(task.FileName), c.listed);
}

INSTANTIATE_TEST_SUITE_P(Cases, TrackActiveProject, testing::ValuesIn(kActiveCases),
    [](const testing::TestParamInfo<ActiveCase>& info) { return std::string(info.param.name); });

// A file saved as Downloading but absent from the active list is read as Idle. Only being listed
// keeps the running status.
TEST(ProjectFile, ARunningStatusWithoutTheActiveListIsLeftOver)
{
    test::TempApp world;
    TKSTask task;
    task.FileName = world.ProjectsFolder() + "General/crashed.kprj";
    task.Status = TProjectStatus::Downloading;
    task.SaveProject();
    ASSERT_FALSE(world.app().IsActiveProject(task.FileName)); // as if the list had lost it
    const std::string stored = test::ReadBytes(task.FileName);

    const auto back = TKSTask::LoadProject(task.FileName);
    EXPECT_EQ(back->Status, TProjectStatus::Idle);
    EXPECT_EQ(test::ReadBytes(task.FileName), stored) << "reading never writes the file";
    back->SaveProject();
    // The Idle status held in memory is written as Status=0.
    EXPECT_NE(test::ReadBytes(task.FileName).find("Status=0\r\n"), std::string::npos) << "the next save stores it";

    // Listed: the status stays.
    task.SaveProject();
    world.app().TrackActiveProject(task);
    ASSERT_TRUE(world.app().IsActiveProject(task.FileName));
    EXPECT_EQ(TKSTask::LoadProject(task.FileName)->Status, TProjectStatus::Downloading);
}

// Saving writes the rename list into renamelist.txt in the site folder, as address, tab, local
// name and CRLF. It also deletes _Reports/project_summary.txt there.
TEST(ProjectFile, SaveWritesTheRenameListAndMakesTheSummaryStale)
{
    test::TempApp world;
    TKSTask task;
    task.FileName = world.ProjectsFolder() + "r.kprj";
    task.Destination = world.Path("sites/r/");
    test::WriteBytes(task.Destination + "_Reports/project_summary.txt", "old summary");
    task.RenameList().Add("http://r.test/list.php?id=3", "list.php\xC2\xBFid=3.html");
    task.SaveProject();
    EXPECT_FALSE(fs::exists(task.Destination + "_Reports/project_summary.txt"));
    EXPECT_EQ(test::ReadBytes(task.Destination + "renamelist.txt"),
        "http://r.test/list.php?id=3\tlist.php\xC2\xBFid=3.html\r\n");

    const auto back = TKSTask::LoadProject(task.FileName);
    // The lookup spells the host in upper case yet still finds the entry.
    EXPECT_EQ(back->RenameList().LocalNameOf("http://R.test/list.php?id=3"), "list.php\xC2\xBFid=3.html");
}

// With no keychain, the password is written as plain text, its space included, and no keychain id
// key appears.
TEST(ProjectFile, WithoutAKeychainAPasswordStaysInTheFileForItsOwnerOnly)
{
    test::TempApp world;
    TKSTask task;
    task.FileName = world.ProjectsFolder() + "pw.kprj";
    task.UserName = "ann";
    task.Password = "pa ss";
    task.SaveProject();
    EXPECT_TRUE(IsOwnerOnly(task.FileName));
    const std::string text = test::ReadBytes(task.FileName);
    EXPECT_NE(text.find("Password=pa ss\r\n"), std::string::npos);
    EXPECT_EQ(text.find("Password Keychain Id"), std::string::npos);
    EXPECT_EQ(TKSTask::LoadProject(task.FileName)->Password, "pa ss");
}

TEST(ProjectFile, AKeychainEntryThatCannotBeReadIsKept)
{
    // Written where a keychain held the password; read where none answers:
    // the password is unknown here, but the file keeps naming the entry.
    test::TempApp world;
    const std::string path = world.ProjectsFolder() + "kc.kprj";
    // Only URL and the two password keys are present; every other key takes its default when the
    // file loads.
    test::WriteBytes(path, "[Project]\r\nURL=http://kc.test/\r\nPassword=\r\nPassword Keychain Id=4f1c\r\n");
    const auto task = TKSTask::LoadProject(path);
    EXPECT_EQ(task->Password, "");
    // Saving rewrites the same path, and the id must come back in it even though the password read
    // was empty.
    task->SaveProject();
    EXPECT_NE(test::ReadBytes(path).find("Password Keychain Id=4f1c\r\n"), std::string::npos);
}

} // namespace
} // namespace ks

namespace ks {
namespace {

// A sound project file, cut or changed by each case below.
std::string SoundProjectText()
{
    // A complete file in the form the reader accepts, with one further address, a [Template]
    // section and a byte count past 32 bits. Each damaged or variant case starts from it.
    return "[Project]\r\nVersion=7.0.0.1\r\nPageSaver Project=0\r\nURL=http://www.example.com/\r\n"
           "Destination=/srv/sites/example/\r\nSave Full Path=1\r\nStatus=3\r\nRun Method=1\r\n"
           "Start Page Type=2\r\nTotal Bytes=5368709120\r\nTotal Pages=12\r\nTotal Resources=30\r\n"
           "Pages Saved=10\r\nResources Saved=28\r\nPage Errors=1\r\nResource Errors=2\r\n"
           "Last Run=06/19/2004 22:22:17\r\n[URLs]\r\nURL0=http://www.example.com/news/\r\n"
           "[Template]\r\nDepth=3\r\n";
}

// Sets one key's value in the sound text. The search includes the leading CRLF and the equals
// sign, so "URL" matches the URL line and not URL0. A key that is not present is inserted right
// after [Project]; WithLine("; note", "kept") makes "; note=kept" the second line.
std::string WithLine(const std::string& key, const std::string& value)
{
    std::string text = SoundProjectText();
    const std::size_t at = text.find("\r\n" + key + "=");
    if (at == std::string::npos)
        return text.insert(text.find("\r\n") + 2, key + "=" + value + "\r\n");
    // Every line of the sound text ends in CRLF, so an existing key's line end is always found,
    // and only its key=value part is replaced.
    const std::size_t end = text.find("\r\n", at + 2);
    return text.replace(at + 2, end - at - 2, key + "=" + value);
}

std::string RandomBytes(std::size_t size, bool withNul)
{
    // A fixed seed gives the same bytes on every run, so a failing case repeats exactly.
    std::mt19937 random(29);
    std::string bytes;
    while (bytes.size() < size) {
        // Only the low eight bits of each draw are kept. When NULs are not wanted, zero bytes are
        // dropped and the loop keeps drawing until the size is reached.
        const char c = static_cast<char>(random() & 0xFF);
        if (withNul || c != '\0')
            bytes.push_back(c);
    }
    return bytes;
}

// One damaged file and what its refusal must say. The key may be a section name, a plain key, or
// section/key such as URLs/URL0, and problem is matched as a substring.
struct DamagedCase {
    const char* name;
    std::string text;
    std::string key; // the key the refusal names; empty for the whole file
    std::string problem; // a part of the problem it states
};

TEST(ProjectFile, ADamagedFileIsRefusedWithTheKeyAndTheProblem)
{
    // The cut cases end the text partway. find("Total Pages") + 7 keeps "Total P" and find("URL=")
    // + 2 keeps "UR"; both are lines without an equals sign, reported against their section
    // Project. Cutting before PageSaver leaves only the version line, so URL is missing.
    const std::string sound = SoundProjectText();
    // Blank lines of spaces and tabs count as empty, and NULs are refused anywhere, even after
    // sound text. 99999999999 is above 2147483647 and -2147483649 is one below -2147483648, so
    // 32-bit counts refuse both; 99999999999999999999999 is beyond 64 bits and is not read as a
    // whole number at all.
    const DamagedCase cases[] = {
        { "Empty", "", "", "empty" },
        { "OnlyBlankLines", "\r\n \r\n\t\r\n", "", "empty" },
        { "NulFilled", std::string(4096, '\0'), "", "NUL" },
        { "NulsAfterSoundText", sound + std::string(100, '\0'), "", "NUL" },
        { "RandomBytes", RandomBytes(2048, false), "[Project]", "missing" },
        { "RandomBytesWithNuls", RandomBytes(2048, true), "", "NUL" },
        { "CutInsideAKey", sound.substr(0, sound.find("Total Pages") + 7), "Project", "not a key" },
        { "CutBeforeTheAddress", sound.substr(0, sound.find("PageSaver")), "URL", "missing" },
        { "CutInsideTheAddressKey", sound.substr(0, sound.find("URL=") + 2), "Project", "not a key" },
        { "HugeCount", WithLine("Total Pages", "99999999999"), "Total Pages", "out of range" },
        { "CountPast32Bits", WithLine("Pages Saved", "-2147483649"), "Pages Saved", "out of range" },
        { "NumberPast64Bits", WithLine("Total Bytes", "99999999999999999999999"), "Total Bytes", "not a whole" },
        { "TextForANumber", WithLine("Total Pages", "many"), "Total Pages", "not a whole number" },
        { "NumberWithText", WithLine("Page Errors", "12abc"), "Page Errors", "not a whole number" },
        { "FractionForAStatus", WithLine("Status", "2.5"), "Status", "not a whole number" },
        { "UnknownRunMethod", WithLine("Run Method", "7"), "Run Method", "out of range" },
        { "StatusPastTheLast", WithLine("Status", "9"), "Status", "out of range" },
        { "StartPageTypeNegative", WithLine("Start Page Type", "-1"), "Start Page Type", "out of range" },
        { "WordForABoolean", WithLine("Save Full Path", "yes"), "Save Full Path", "not 0 or 1" },
        { "NotAnAddress", WithLine("URL", "not an address"), "URL", "not an address" },
        { "AddressWithControls", WithLine("URL", "http://www.example.com/\x1b[2J"), "URL", "not an address" },
        { "BadFurtherAddress", ReplaceText(sound, "URL0=http://www.example.com/news/", "URL0=\x01\x02 garbage"),
            "URLs/URL0", "not an address" },
        { "RelativeDestination", WithLine("Destination", "sites/example/"), "Destination", "not an absolute" },
        { "RootDestination", WithLine("Destination", "\\"), "Destination", "root" },
    };
    test::TempApp world;
    const std::string path = world.ProjectsFolder() + "damaged.kprj";
    for (const DamagedCase& c : cases) {
        SCOPED_TRACE(c.name);
        // One path is reused, and each case overwrites it before loading.
        test::WriteBytes(path, c.text);
        std::optional<TProjectProblem> problem;
        // Each damaged file gives null and fills problem. The one-argument overload must refuse it
        // too, and the bytes on disk must stay as written.
        EXPECT_EQ(TKSTask::LoadProject(path, problem), nullptr);
        ASSERT_TRUE(problem);
        EXPECT_EQ(problem->key, c.key) << problem->Text();
        EXPECT_NE(problem->problem.find(c.problem), std::string::npos) << problem->Text();
        EXPECT_EQ(TKSTask::LoadProject(path), nullptr);
        EXPECT_EQ(test::ReadBytes(path), c.text) << "reading never writes";
    }
}

TEST(ProjectFile, SoundFormsAreNotTakenForDamage)
{
    // These forms sit next to the damaged ones: -1 is accepted for Page Errors while -2147483649
    // is refused, Status 6 loads while 9 does not, and "True" is taken for a boolean while "yes"
    // is not.
    const std::string sound = SoundProjectText();
    struct Case {
        const char* name;
        std::string text;
        std::string destination;
    } const cases[] = {
        { "Sound", sound, "/srv/sites/example/" },
        { "DestinationWithoutItsSeparator", WithLine("Destination", "/srv/sites/example"), "/srv/sites/example/" },
        { "BackslashesWithoutTheLast", WithLine("Destination", "\\srv\\sites\\example"), "/srv/sites/example/" },
        { "OldNegativeTotalBytes", WithLine("Total Bytes", "-1294967296"), "/srv/sites/example/" },
        { "BooleanWords", WithLine("Save Full Path", "True"), "/srv/sites/example/" },
        { "EmptyNumber", WithLine("Total Pages", ""), "/srv/sites/example/" },
        { "NegativeCount", WithLine("Page Errors", "-1"), "/srv/sites/example/" },
        { "UndefinedStatusSix", WithLine("Status", "6"), "/srv/sites/example/" },
        { "UnreadableDate", WithLine("Last Run", "not a date"), "/srv/sites/example/" },
        { "Comment", WithLine("; note", "kept"), "/srv/sites/example/" },
        { "LocalFurtherAddress", ReplaceText(sound, "URL0=http://www.example.com/news/", "URL0=file:///home/ann/a.htm"),
            "/srv/sites/example/" },
        { "OtherSchemeLoadsButDoesNotRun", WithLine("URL", "ftp://www.example.com/"), "/srv/sites/example/" },
        { "EmptyAddressLoadsButDoesNotRun", WithLine("URL", ""), "/srv/sites/example/" },
        { "NoDestinationLoadsButDoesNotRun", ReplaceText(sound, "Destination=/srv/sites/example/\r\n", ""), "" },
        { "PageSaverWithoutAddress",
            ReplaceText(WithLine("PageSaver Project", "1"), "URL=http://www.example.com/\r\n", ""),
            "/srv/sites/example/" },
    };
    // Without a Destination key the folder stays empty. With PageSaver Project=1 the URL line may
    // be missing, whereas a plain project cut before its URL line is refused.
    test::TempApp world;
    const std::string path = world.ProjectsFolder() + "sound.kprj";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::WriteBytes(path, c.text);
        std::optional<TProjectProblem> problem;
        const std::unique_ptr<TKSTask> task = TKSTask::LoadProject(path, problem);
        // On failure, the message prints the problem the reader gave.
        ASSERT_TRUE(task) << (problem ? problem->Text() : "");
        // A sound load must also leave problem unset, so no problem accompanies a file that loads.
        EXPECT_FALSE(problem);
        // Destination shows the folder as normalised: a missing final separator is added and
        // backslashes become slashes.
        EXPECT_EQ(task->Destination, c.destination);
    }
}

} // namespace
} // namespace ks
