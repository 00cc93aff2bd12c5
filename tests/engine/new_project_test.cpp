// A new project from a start address, as "mirror" and "Save web" make it:
// the template by name, the name and the destination, and every way it can
// fail. Templates are the shipped ones of data/Templates.

#include "content/file_utils.h"
#include "engine/app/new_project.h"
#include "engine/app/project_import.h"
#include "engine/project/project.h"
#include "tests/support/temp_app.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace ks {
namespace {

namespace fs = std::filesystem;

// Where new projects go: the projects folder's current category.
std::string CategoryFolder(test::TempApp& world)
{
    // With the category "Work" this gives ProjectsFolder() + "Work/", as checked further down.
    return world.ProjectsFolder() + world.app().LastCategory() + "/";
}

// An empty template and an empty name leave the defaults: the first listed template and a name
// made from the address.
TNewProject Make(const std::string& address, const std::string& templateName = {}, const std::string& name = {})
{
    TNewProjectOptions options;
    options.address = address;
    options.templateName = templateName;
    options.name = name;
    return MakeNewProject(options);
}

TEST(NewProject, DefaultsFromTheAddressAndTheFirstListedTemplate)
{
    test::TempApp world;
    const TNewProject made = Make("http://www.example.com/docs/index.htm");
    ASSERT_EQ(made.error, TNewProjectError::None) << made.message;
    const TKSTask& task = *made.task;
    EXPECT_EQ(task.URL, "http://www.example.com/docs/index.htm");
    EXPECT_EQ(task.FileName, CategoryFolder(world) + "example_docs.kprj");
    EXPECT_EQ(task.Destination, world.SitesFolder() + "example_docs/");
    const std::string first = world.app().Templates().front();
    // A Templates() entry holds its file after the first '='; only that part is expected in the
    // task.
    EXPECT_EQ(task.Template.TemplateFile, first.substr(first.find('=') + 1));
    // MakeNewProject only builds the task; the file appears once SaveToRunNow writes it, as in the
    // tests below.
    EXPECT_FALSE(FileExists(task.FileName)) << "made, not saved";
}

// One template lookup: wanted is the name given, and depth is the depth of the template that is
// expected to be chosen.
struct TemplateCase {
    const char* name;
    const char* wanted;
    int depth;
};

// Shipped templates differ in depth: by it the test sees which one was taken.
const TemplateCase kTemplateCases[] = {
    { "full_name", "按层数  - 这个网页和 2 层", 2 },
    { "last_part", "这个网页和 1 层", 1 },
    { "last_part_other_case", "只有这个网页", 0 },
    { "below_the_templates_folder", "[3]按层数/[3]这个网页和 2 层", 2 },
};

class NewProjectTemplate : public testing::TestWithParam<TemplateCase> { };

TEST_P(NewProjectTemplate, IsFoundByName)
{
    test::TempApp world;
    const TNewProject made = Make("http://t.test/", GetParam().wanted);
    ASSERT_EQ(made.error, TNewProjectError::None) << made.message;
    EXPECT_EQ(made.task->Template.Depth, GetParam().depth);
}

INSTANTIATE_TEST_SUITE_P(Cases, NewProjectTemplate, testing::ValuesIn(kTemplateCases),
    [](const testing::TestParamInfo<TemplateCase>& info) { return std::string(info.param.name); });

TEST(NewProject, ATemplateFileIsTakenAsIs)
{
    test::TempApp world;
    // A path to a template file bypasses the lookup by name; the task keeps it as an absolute path
    // in generic form, and the fixture's depth of 3 shows that the file was read.
    const std::string file = std::string(KESTROW_FIXTURES_DIR) + "/templates/full.ktpl";
    const TNewProject made = Make("http://t.test/", file);
    ASSERT_EQ(made.error, TNewProjectError::None) << made.message;
    EXPECT_EQ(made.task->Template.TemplateFile, fs::absolute(file).generic_string());
    EXPECT_EQ(made.task->Template.Depth, 3);
}

// message is searched for as a part of the error text, not compared whole; the task must be null
// on each of these failures.
struct FailureCase {
    const char* name;
    const char* address;
    const char* templateName;
    const char* projectName;
    TNewProjectError error;
    const char* message;
};

// The name "///" is all slashes, and the expected error is that it leaves no usable name.
const FailureCase kFailureCases[] = {
    { "not_http", "ftp://h.test/", "", "", TNewProjectError::BadAddress, "无效的网址" },
    { "unknown_template", "http://h.test/", "nothing such", "", TNewProjectError::UnknownTemplate,
        "no template \"nothing such\"" },
    { "name_without_letters", "http://h.test/", "", "///", TNewProjectError::UnusableName,
        "\"///\" leaves no usable name" },
};

class NewProjectFailure : public testing::TestWithParam<FailureCase> { };

TEST_P(NewProjectFailure, SaysWhy)
{
    const FailureCase& c = GetParam();
    test::TempApp world;
    const TNewProject made = Make(c.address, c.templateName, c.projectName);
    EXPECT_EQ(made.error, c.error);
    EXPECT_NE(made.message.find(c.message), std::string::npos) << made.message;
    EXPECT_EQ(made.task, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Cases, NewProjectFailure, testing::ValuesIn(kFailureCases),
    [](const testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

TEST(NewProject, GoesIntoTheCurrentCategory)
{
    test::TempApp world;
    world.app().SetLastCategory("Work");
    const TNewProject made = Make("http://c.test/", "", "c");
    ASSERT_EQ(made.error, TNewProjectError::None) << made.message;
    EXPECT_EQ(made.task->FileName, world.ProjectsFolder() + "Work/c.kprj");
}

TEST(NewProject, DepthAndDestinationOverrideTheDefaults)
{
    test::TempApp world;
    TNewProjectOptions options;
    options.address = "http://d.test/";
    options.templateName = "只有这个网页";
    options.depth = 4;
    // out/../here is expected to be folded to here, with a trailing slash added.
    options.destination = world.Path("out/../here");
    const TNewProject made = MakeNewProject(options);
    ASSERT_EQ(made.error, TNewProjectError::None) << made.message;
    EXPECT_EQ(made.task->Template.Depth, 4);
    EXPECT_EQ(made.task->Destination, world.Path("here") + "/");
}

TEST(NewProject, TheNameGivenIsReducedToAFileName)
{
    test::TempApp world;
    const TNewProject made = Make("http://n.test/", "", "my/site");
    ASSERT_EQ(made.error, TNewProjectError::None) << made.message;
    // The slash of "my/site" must not survive into the file name: the file lands directly in the
    // category folder, not in a "my" subfolder.
    EXPECT_EQ(made.task->FileName.find("my/site"), std::string::npos);
    EXPECT_EQ(ExtractFilePath(made.task->FileName), CategoryFolder(world));
}

TEST(NewProject, ATakenNameIsNeverOverwritten)
{
    test::TempApp world;
    TNewProject first = Make("http://same.test/", "", "same");
    ASSERT_EQ(first.error, TNewProjectError::None) << first.message;
    SaveToRunNow(*first.task);
    const std::string saved = test::ReadBytes(first.task->FileName);

    // The same name again gives NameTaken, yet a task is still returned, pointing at the existing
    // file, and that file's bytes stay as SaveToRunNow left them.
    const TNewProject second = Make("http://other.test/", "", "same");
    EXPECT_EQ(second.error, TNewProjectError::NameTaken);
    EXPECT_EQ(second.message, "a project named \"same\" exists already");
    ASSERT_TRUE(second.task);
    EXPECT_EQ(second.task->FileName, first.task->FileName);
    EXPECT_EQ(test::ReadBytes(first.task->FileName), saved);

    // A name made from the address steps past the taken one.
    const TNewProject made = Make("http://same.test/");
    ASSERT_EQ(made.error, TNewProjectError::None) << made.message;
    // same.test gives the name "same"; "same.kprj" is taken, so the first free name is
    // "same(0).kprj": the count starts at 0.
    EXPECT_EQ(made.task->FileName, CategoryFolder(world) + "same(0).kprj");
}

TEST(NewProject, SavedToRunNowIsListedAndScheduled)
{
    test::TempApp world;
    TNewProject made = Make("http://now.test/", "", "now");
    ASSERT_EQ(made.error, TNewProjectError::None);
    // SaveToRunNow writes the file; loading it back shows it was saved as scheduled to run now as
    // a new run, and the application lists it as active.
    SaveToRunNow(*made.task);
    const auto back = TKSTask::LoadProject(made.task->FileName);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Status, TProjectStatus::Scheduled);
    EXPECT_EQ(back->Schedule, "Now");
    EXPECT_EQ(back->RunMethod, TRunMethod::New);
    EXPECT_TRUE(world.app().IsActiveProject(made.task->FileName));
}

TEST(ImportProject, ACopyUnderAFreeNameInTheCurrentCategory)
{
    test::TempApp world;
    // The extension here is upper case; the copy is expected to get ".kprj".
    const std::string original = world.Path("usb/Site.KPRJ");
    {
        TKSTask task;
        task.FileName = original;
        task.URL = "http://import.test/";
        task.Destination = world.Path("elsewhere/");
        // A project midway through a run: the copy is expected not to carry over this status,
        // these totals or this schedule.
        task.Status = TProjectStatus::Downloading;
        task.TotalBytes = 5000;
        task.PagesSaved = 7;
        task.Schedule = "2,8,0";
        task.SaveProject();
    }
    const std::string saved = test::ReadBytes(original);

    const TNewProject first = ImportProjectFile(original);
    ASSERT_EQ(first.error, TNewProjectError::None) << first.message;
    EXPECT_EQ(first.task->FileName, CategoryFolder(world) + "Site.kprj");
    EXPECT_EQ(first.task->URL, "http://import.test/");
    // The destination is reset to the sites folder under the copy's own name, not the original's
    // elsewhere/.
    EXPECT_EQ(first.task->Destination, world.SitesFolder() + "Site/");
    EXPECT_EQ(first.task->Status, TProjectStatus::Idle);
    // Its queue stayed with the original: the copy starts afresh, not resumed.
    EXPECT_EQ(first.task->TotalBytes, 0);
    EXPECT_EQ(first.task->PagesSaved, 0);
    EXPECT_TRUE(first.task->Schedule.empty());
    EXPECT_EQ(first.task->RunMethod, TRunMethod::New);
    EXPECT_EQ(test::ReadBytes(original), saved) << "the original is only read";

    const TNewProject second = ImportProjectFile(original);
    ASSERT_EQ(second.error, TNewProjectError::None) << second.message;
    // A second import of the same file steps past Site.kprj to Site(0).kprj.
    EXPECT_EQ(second.task->FileName, CategoryFolder(world) + "Site(0).kprj");

    // A file that is not there is reported as BadAddress; no separate error is used for it.
    EXPECT_EQ(ImportProjectFile(world.Path("usb/missing.kprj")).error, TNewProjectError::BadAddress);
}

TEST(ImportProject, ACopyNeverSharesTheOriginalsKeychainEntry)
{
    // Tests run without a keychain: the password of the original is in its
    // file beside the name of its entry; the copy keeps the password, in
    // a file only its owner may read, and names no entry of the original.
    test::TempApp world;
    const std::string original = world.Path("usb/kc.kprj");
    // A project file in plain form with CRLF lines, holding the password and the name of the
    // original's keychain entry.
    test::WriteBytes(
        original, "[Project]\r\nURL=http://kc.test/\r\nUser Name=ann\r\nPassword=pw\r\nPassword Keychain Id=4f1c\r\n");
    const std::string saved = test::ReadBytes(original);

    const std::unique_ptr<TKSTask> prepared = PrepareImportedProject(original);
    ASSERT_TRUE(prepared);
    // PrepareImportedProject drops the entry name but keeps the password.
    EXPECT_FALSE(prepared->HasPasswordKey());
    EXPECT_EQ(prepared->Password, "pw") << "the password comes along";

    const TNewProject copy = ImportProjectFile(original);
    ASSERT_EQ(copy.error, TNewProjectError::None) << copy.message;
    const std::string text = test::ReadBytes(copy.task->FileName);
    // The entry name must not appear anywhere in the copy's text.
    EXPECT_EQ(text.find("4f1c"), std::string::npos) << text;
    EXPECT_EQ(copy.task->Password, "pw");
    EXPECT_EQ(copy.task->UserName, "ann");
    const auto perms = std::filesystem::status(copy.task->FileName).permissions();
    // No read, write or execute bits for group or others on the copy's file.
    EXPECT_EQ(
        perms & (std::filesystem::perms::group_all | std::filesystem::perms::others_all), std::filesystem::perms::none);
    EXPECT_EQ(test::ReadBytes(original), saved) << "the original is only read";
}

} // namespace
} // namespace ks
