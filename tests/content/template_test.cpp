/*
 * Tests loading and saving template objects against fixture files. It covers field reading, the
 * defaults for absent or unreadable values, in-place rewriting that keeps unknown keys and the
 * Description, and list encoding that survives the profile reader's unquoting. It also covers
 * loading from and saving into a project profile, and a check of each delivered template in the
 * data folder. Fixture text is turned into CR LF before any byte comparison. Tests that save work
 * on copies in a temporary folder, so the fixtures themselves are only read.
 */
#include "content/template.h"

#include "content/file_types.h"
#include "content/file_utils.h"
#include "content/profile_file.h"
#include "content/template_scan.h"
#include "content/text_utils.h"
#include "tests/support/temp_world.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace ks {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// KESTROW_FIXTURES_DIR and KESTROW_DATA_DIR_FOR_TESTS are build-time paths.
const std::string kFixtures = std::string(KESTROW_FIXTURES_DIR) + "/templates/";

std::string DataDir()
{
    // When the environment variable is set, it takes precedence over the build-time data folder.
    const char* fromEnvironment = std::getenv("KESTROW_DATA_DIR");
    return fromEnvironment != nullptr ? fromEnvironment : KESTROW_DATA_DIR_FOR_TESTS;
}

// Fixture files are CR LF files; a checkout may have turned them into LF.
std::string WithCrLf(const std::string& text)
{
    // A lone CR, a lone LF and a CR LF pair each become one CR LF, so "a\rb\nc\r\n" gives
    // "a\r\nb\r\nc\r\n".
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            out += "\r\n";
            // Skipping the LF after a CR keeps an existing CR LF from turning into two line ends.
            if (i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else if (text[i] == '\n') {
            out += "\r\n";
        } else {
            out += text[i];
        }
    }
    return out;
}

std::string Fixture(const std::string& name)
{
    return WithCrLf(test::ReadBytes(kFixtures + name));
}

// A copy of a fixture in the test's own folder, with CR LF line ends.
std::string CopyOfFixture(const test::TempDir& dir, const std::string& name)
{
    const std::string path = dir.file(name);
    test::WriteBytes(path, Fixture(name));
    return path;
}

// LoadTemplate reads the path in TemplateFile, so that field must be set first.
TKSTemplate LoadedFrom(const std::string& path)
{
    TKSTemplate tpl;
    tpl.TemplateFile = path;
    tpl.LoadTemplate();
    return tpl;
}

TEST(TemplateFile, LoadsEveryFieldOfAFullFile)
{
    const TKSTemplate tpl = LoadedFrom(kFixtures + "full.ktpl");
    EXPECT_EQ(tpl.TemplateName, "Site & media");
    EXPECT_EQ(tpl.Description, "Pages of the site; media from anywhere.");
    EXPECT_THAT(tpl.FileTypes, ElementsAre(".gif", ".jpg", ".png"));
    EXPECT_EQ(tpl.PageLocation, kLocationCurrentFolder);
    EXPECT_EQ(tpl.ResourceLocation, kLocationCurrentSite);
    EXPECT_EQ(tpl.Depth, 3);
    // Filter entries come back with their bracketed prefixes and inner quotes as the file holds
    // them.
    EXPECT_THAT(tpl.ExcludeFilters, ElementsAre("[PL]logout", "[ML]img?", "cgi-bin", "[RL]banner"));
    EXPECT_THAT(tpl.IncludeFilters, ElementsAre("[AL]say \"hi\"", "[LT]news", "[PL]a b", "[ML]新闻"));
    EXPECT_EQ(tpl.PageSizeMin, 100);
    EXPECT_EQ(tpl.PageSizeMax, 200000);
    EXPECT_EQ(tpl.ResourceSizeMin, 0);
    EXPECT_EQ(tpl.ResourceSizeMax, 5000000);
}

// Saving what was loaded over the same file must give the same bytes: every
// value is rewritten in its place, the wrapped include list comes out wrapped
// again, and "Description", the unknown keys and the other section stay.
TEST(TemplateFile, SavingOverALoadedFileRewritesItByteForByte)
{
    test::TempDir dir;
    const std::string path = CopyOfFixture(dir, "full.ktpl");
    LoadedFrom(path).SaveTemplate();
    EXPECT_EQ(test::ReadBytes(path), Fixture("full.ktpl"));
}

TEST(TemplateFile, SavingChangedValuesKeepsUnknownKeysInPlaceAndTheDescription)
{
    test::TempDir dir;
    const std::string path = CopyOfFixture(dir, "full.ktpl");
    TKSTemplate tpl = LoadedFrom(path);
    // The file's Description is kept through the save despite this change, as checked below.
    tpl.Description = "changed in memory, never written";
    tpl.Depth = -1;
    tpl.IncludeFilters.clear();
    tpl.SaveTemplate();

    const TProfileFile ini(path);
    // The key order shows the unknown "Author" and "Color" keys stay where they were among the
    // rewritten keys. The cleared include list is still written as a key with an empty value, so
    // the "missing" default is not returned.
    EXPECT_THAT(ini.SectionNames("Template"),
        ElementsAre("Template Name", "Description", "Author", "File Types", "Page Location", "Resource Location",
            "Depth", "URL Filters Exclude", "URL Filters Include", "Page File Size Min", "Page File Size Max",
            "Resource File Size Min", "Resource File Size Max", "Color"));
    EXPECT_EQ(ini.ReadString("Template", "Description", ""), "Pages of the site; media from anywhere.");
    EXPECT_EQ(ini.ReadString("Template", "Author", ""), "someone else");
    EXPECT_EQ(ini.ReadString("Template", "Depth", ""), "-1");
    EXPECT_EQ(ini.ReadString("Template", "URL Filters Include", "missing"), "");
    // A section other than "Template" is left as it was.
    EXPECT_EQ(ini.ReadString("Editor", "Last Page", ""), "3");
}

TEST(TemplateFile, ANewFileGetsTheKeysInWrittenOrderInACreatedFolder)
{
    test::TempDir dir;
    TKSTemplate tpl;
    // SaveTemplate creates both missing folders on the way to the file.
    tpl.TemplateFile = dir.file("nested/deeper/Docs.ktpl");
    tpl.TemplateName = "Docs";
    tpl.Description = "not written";
    tpl.FileTypes = { ".pdf", ".doc" };
    tpl.PageLocation = kLocationCurrentSite;
    tpl.ResourceLocation = kLocationAnywhere;
    tpl.Depth = 2;
    tpl.IncludeFilters = { "[LT]user guide" };
    tpl.ResourceSizeMax = 1048576;
    tpl.SaveTemplate();
    // The whole file is compared, which fixes the key order, the values written for unset fields
    // and the CR LF line ends.
    EXPECT_EQ(test::ReadBytes(tpl.TemplateFile), Fixture("new_template.ktpl"));
}

TEST(TemplateFile, AFileWithoutValuesGivesTheFileDefaults)
{
    struct Case {
        const char* name;
        std::string path;
    };
    // A file with only a header, an absent file and an empty path all load the same defaults
    // without throwing.
    const Case cases[] = {
        { "only the section header", kFixtures + "header_only.ktpl" },
        { "no file at all", kFixtures + "no_such_file.ktpl" },
        { "no file name", "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TKSTemplate tpl = LoadedFrom(c.path);
        EXPECT_EQ(tpl.TemplateName, "");
        EXPECT_EQ(tpl.Description, "");
        EXPECT_EQ(tpl.PageLocation, kLocationCurrentSite);
        EXPECT_EQ(tpl.ResourceLocation, kLocationAnywhere);
        EXPECT_EQ(tpl.Depth, kDepthAllLevels);
        EXPECT_EQ(tpl.PageSizeMin, 0);
        EXPECT_EQ(tpl.PageSizeMax, 0);
        EXPECT_EQ(tpl.ResourceSizeMin, 0);
        EXPECT_EQ(tpl.ResourceSizeMax, 0);
        EXPECT_THAT(tpl.FileTypes, IsEmpty());
        EXPECT_THAT(tpl.ExcludeFilters, IsEmpty());
        EXPECT_THAT(tpl.IncludeFilters, IsEmpty());
    }
}

TEST(TemplateFile, AFreshObjectHasZerosUntilAFileIsLoaded)
{
    // The constructor leaves zeros; the file defaults, such as kLocationCurrentSite and
    // kDepthAllLevels, come only from LoadTemplate.
    const TKSTemplate tpl;
    EXPECT_EQ(tpl.PageLocation, 0);
    EXPECT_EQ(tpl.ResourceLocation, 0);
    EXPECT_EQ(tpl.Depth, 0);
}

TEST(TemplateFile, UnreadableNumbersGiveTheDefaults)
{
    // Values that do not parse fall back to the same defaults as absent ones.
    const TKSTemplate tpl = LoadedFrom(kFixtures + "bad_numbers.ktpl");
    EXPECT_EQ(tpl.PageLocation, kLocationCurrentSite);
    EXPECT_EQ(tpl.Depth, kDepthAllLevels) << "a depth beyond 32 bits is not a number of levels";
    EXPECT_EQ(tpl.PageSizeMax, 0);
}

// Loading into an object that already holds lists replaces a list only when
// the file has a value for it.
TEST(TemplateFile, AnEmptyListValueLeavesTheListAsItWas)
{
    // The lists set here must survive a load from a file that has no values for them.
    TKSTemplate tpl;
    tpl.TemplateFile = kFixtures + "header_only.ktpl";
    tpl.FileTypes = { ".gif" };
    tpl.ExcludeFilters = { "[AL]x" };
    tpl.IncludeFilters = { "[LT]y" };
    tpl.LoadTemplate();
    EXPECT_THAT(tpl.FileTypes, ElementsAre(".gif"));
    EXPECT_THAT(tpl.ExcludeFilters, ElementsAre("[AL]x"));
    EXPECT_THAT(tpl.IncludeFilters, ElementsAre("[LT]y"));

    // A file with a value replaces the list rather than appending to it.
    tpl.TemplateFile = kFixtures + "full.ktpl";
    tpl.LoadTemplate();
    EXPECT_THAT(tpl.FileTypes, ElementsAre(".gif", ".jpg", ".png"));
}

TEST(TemplateFile, SavingWithoutAFileNameOrIntoAFileThrows)
{
    TKSTemplate tpl;
    // An empty TemplateFile throws TFileError, as does a path whose parent is a regular file.
    EXPECT_THROW(tpl.SaveTemplate(), TFileError);

    test::TempDir dir;
    test::WriteBytes(dir.file("plain"), "x");
    tpl.TemplateFile = dir.file("plain/a.ktpl");
    EXPECT_THROW(tpl.SaveTemplate(), TFileError);
}

// The values as they stand after "=" in the file. The profile reader takes
// one outer pair of quotes away, so a comma text that would lose a pair
// gets one more.
TEST(TemplateValues, FilterListsAreWrappedWhenTheirCommaTextHoldsAQuote)
{
    struct Case {
        const char* name;
        std::vector<std::string> list;
        std::string value;
    };
    // For example, in "a comma quotes the entry" the comma text is "[AL]a,b",[PL]c. It holds a
    // quote, so it gets one more outer pair. In "a quoted entry in the middle", x,"[AL]a b",y is
    // wrapped for the same reason. An empty entry becomes "" and is then wrapped into four quotes.
    const Case cases[] = {
        { "empty list", {}, "" },
        { "plain entries stay bare", { "[PL]logout", "[ML]img?" }, "[PL]logout,[ML]img?" },
        { "bytes above 127 need no quotes", { "[LT]新闻" }, "[LT]新闻" },
        { "a blank quotes the entry", { "[AL]a b" }, "\"\"[AL]a b\"\"" },
        { "a comma quotes the entry", { "[AL]a,b", "[PL]c" }, "\"\"[AL]a,b\",[PL]c\"" },
        { "a quote is doubled", { "[AL]say \"hi\"" }, "\"\"[AL]say \"\"hi\"\"\"\"" },
        { "a quoted entry in the middle", { "x", "[AL]a b", "y" }, "\"x,\"[AL]a b\",y\"" },
        { "one empty entry", { "" }, "\"\"\"\"" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FilterListValue(c.list), c.value);
    }
}

TEST(TemplateValues, FileTypesAreWrittenBareUnlessAPairWouldBeLost)
{
    struct Case {
        const char* name;
        std::vector<std::string> list;
        std::string value;
    };
    // File types are wrapped only when the comma text both starts and ends with a quote. ".a
    // b",.gif ends bare, so it is left alone; ".a b" alone is wrapped.
    const Case cases[] = {
        { "extensions", { ".gif", ".jpg" }, ".gif,.jpg" },
        { "a quoted entry first, a bare one last", { ".a b", ".gif" }, "\".a b\",.gif" },
        { "a quoted entry alone", { ".a b" }, "\"\".a b\"\"" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FileTypesValue(c.list), c.value);
    }
}

// Whatever the lists hold comes back unchanged through a file.
TEST(TemplateValues, ListsSurviveASaveAndALoad)
{
    // The lists cover embedded quotes, commas, empty entries at either end, leading and trailing
    // blanks, and text in CJK characters. One list is used for all three fields.
    const std::vector<std::vector<std::string>> lists = {
        { "[AL]say \"hi\"" },
        { "\"quoted\"" },
        { "[PL]a b", "[ML]c,d", "[LT]\"e\" f" },
        { "" },
        { "", "[AL]x" },
        { "[AL]x", "" },
        { " lead", "trail " },
        { ".a b" },
        { "[LT]新闻 头条" },
    };
    test::TempDir dir;
    // The same file is reused, and each save replaces what the previous round wrote.
    for (const auto& list : lists) {
        TKSTemplate saved;
        saved.TemplateFile = dir.file("lists.ktpl");
        saved.FileTypes = list;
        saved.ExcludeFilters = list;
        saved.IncludeFilters = list;
        saved.SaveTemplate();
        const TKSTemplate loaded = LoadedFrom(saved.TemplateFile);
        EXPECT_EQ(loaded.FileTypes, list) << FileTypesValue(list);
        EXPECT_EQ(loaded.ExcludeFilters, list) << FilterListValue(list);
        EXPECT_EQ(loaded.IncludeFilters, list) << FilterListValue(list);
    }
}

TEST(TemplateInProject, LoadsFromAndSavesIntoTheProjectsProfile)
{
    test::TempDir dir;
    const std::string path = CopyOfFixture(dir, "project.kprj");
    TProfileFile ini(path);
    TKSTemplate tpl;
    // These overloads read from and write into the given profile object instead of a file named by
    // TemplateFile.
    tpl.LoadTemplate(ini);
    EXPECT_EQ(tpl.TemplateName, "整个网站  - 完整站点");
    EXPECT_THAT(tpl.ExcludeFilters, ElementsAre("[PL]logout"));
    EXPECT_EQ(tpl.Depth, kDepthAllLevels);

    tpl.Depth = 1;
    tpl.SaveTemplate(ini);
    // SaveTemplate(ini) changes only the profile in memory, and the file on disk changes at
    // ini.Save().
    EXPECT_EQ(test::ReadBytes(path), Fixture("project.kprj")) << "nothing is written before the caller saves";
    ini.Save();

    // After the save, only the Depth line differs from the fixture: -1 becomes 1.
    const std::string expected = ReplaceAll(Fixture("project.kprj"), "Depth=-1\r\n", "Depth=1\r\n");
    EXPECT_EQ(test::ReadBytes(path), expected);
}

TEST(TemplateFile, HasFileTypeFoldsLetters)
{
    TKSTemplate tpl;
    tpl.FileTypes = { ".gif", ".JPG" };
    // Matching ignores letter case, and an empty extension matches nothing.
    EXPECT_TRUE(tpl.HasFileType(".GIF"));
    EXPECT_TRUE(tpl.HasFileType(".jpg"));
    EXPECT_FALSE(tpl.HasFileType(".png"));
    EXPECT_FALSE(tpl.HasFileType(""));
}

// Every delivered template is listed under the name it carries, loads, and
// names only rules and file types the program knows.
TEST(DeliveredTemplates, EveryTemplateLoadsWithUsableRules)
{
    const std::string templatesFolder = DataDir() + "/Templates/";
    const TFileTypeLists fileTypes = LoadFileTypeLists(DataDir() + "/ftypes.ini");
    std::vector<std::string> known;
    // Every extension named by any file-type group counts as known.
    for (const std::string& value : fileTypes.FileTypeExtensions) {
        for (const std::string& ext : FileTypeGroupExtensions(value))
            known.push_back(ext);
    }

    const std::vector<std::string> listed = ScanTemplates(templatesFolder);
    // At least ten templates are expected in the delivered folder.
    ASSERT_GE(listed.size(), 10u);
    for (const std::string& line : listed) {
        // Each listed line is "display name=path", split at the first "=".
        const std::size_t equals = line.find('=');
        ASSERT_NE(equals, std::string::npos) << line;
        const std::string displayName = line.substr(0, equals);
        SCOPED_TRACE(displayName);
        const TKSTemplate tpl = LoadedFrom(line.substr(equals + 1));
        EXPECT_EQ(tpl.TemplateName, displayName) << "the editor finds a template by the name it is listed under";
        EXPECT_FALSE(tpl.Description.empty());
        // The checks take kLocationAnywhere as the largest location value and kDepthAllLevels as
        // the smallest depth.
        EXPECT_LE(tpl.PageLocation, kLocationAnywhere);
        EXPECT_LE(tpl.ResourceLocation, kLocationAnywhere);
        EXPECT_GE(tpl.Depth, kDepthAllLevels);
        for (const std::string& ext : tpl.FileTypes)
            EXPECT_NE(std::find(known.begin(), known.end(), ext), known.end()) << ext;
        for (const std::string& entry : tpl.ExcludeFilters)
            EXPECT_EQ(entry.find_first_of("\r\n"), std::string::npos);
    }
}

} // namespace
} // namespace ks
