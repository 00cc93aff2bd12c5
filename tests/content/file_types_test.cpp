/*
 * Checks how extension groups are read from and written to the file-types section of a profile
 * file, and how an address is mapped to one of those groups. Read-only tests use the fixture in
 * place, while each editing test works on its own copy made by CopyOfFixture, so the fixture stays
 * unchanged for every other test. FileTypeExtOfUrl picks one extension from an address, and
 * FileTypeOfUrl then looks for the first group whose semicolon-closed list holds it. The last two
 * tests apply the same rules to the delivered data file found through DataDir.
 */
#include "content/file_types.h"

#include "content/profile_file.h"
#include "content/text_utils.h"
#include "tests/support/temp_world.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>

namespace ks {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Read in place only; any test that writes goes through CopyOfFixture, so this file is never
// changed.
const std::string kFixture = std::string(KESTROW_FIXTURES_DIR) + "/ftypes/ftypes.ini";

std::string DataDir()
{
    // The environment variable wins over the compiled-in folder, so the delivered-file tests can
    // check another data folder without a rebuild.
    const char* fromEnvironment = std::getenv("KESTROW_DATA_DIR");
    return fromEnvironment != nullptr ? fromEnvironment : KESTROW_DATA_DIR_FOR_TESTS;
}

std::string CopyOfFixture(const test::TempDir& dir)
{
    const std::string path = dir.file("ftypes.ini");
    // A byte-for-byte copy keeps the fixture's exact layout, so a test comparing whole files
    // against an earlier read sees only its own changes.
    test::WriteBytes(path, test::ReadBytes(kFixture));
    return path;
}

std::string GroupValue(const std::string& path, std::string_view name)
{
    // The "<missing>" default tells an absent entry apart from one that is present with an empty
    // value, as the "Empty" group check needs.
    return TProfileFile(path).ReadString(kFileTypesSection, name, "<missing>");
}

TEST(FileTypeLists, AreReadInFileOrder)
{
    const TFileTypeLists lists = LoadFileTypeLists(kFixture);
    // Names come back in section order, and FileTypeExtensions runs parallel to them: index 1 is
    // the raw value of Images, with its closing semicolon kept.
    EXPECT_THAT(lists.FileTypeNames, ElementsAre("HTML", "Images", "Plugins", "Old Pages", "Archives", "Unfinished"));
    ASSERT_EQ(lists.FileTypeExtensions.size(), 6u);
    EXPECT_EQ(lists.FileTypeExtensions[1], ".gif;.jpg;.jpeg;.png;");
}

TEST(FileTypeLists, AMissingFileGivesEmptyLists)
{
    // A file that does not exist gives two empty lists rather than an exception.
    const TFileTypeLists lists = LoadFileTypeLists(std::string(KESTROW_FIXTURES_DIR) + "/ftypes/none.ini");
    EXPECT_THAT(lists.FileTypeNames, IsEmpty());
    EXPECT_THAT(lists.FileTypeExtensions, IsEmpty());
}

TEST(FileTypeOfUrl, ExtensionLookedUpForAnAddress)
{
    struct Case {
        const char* name;
        const char* url;
        const char* ext;
    };
    // The order of the query tests matters: "=gif" is checked before "=jpg", and "=jpg" before
    // ".gif". So "a.gif?x=jpg" gives ".jpg". These tests apply only when there is a query or
    // fragment and keep letter case. Otherwise the extension of the last path segment is used, or
    // ".htm" when that segment has none.
    const Case cases[] = {
        { "extension of the last segment", "http://h/a/b.png", ".png" },
        { "letter case kept", "http://h/x.HTM", ".HTM" },
        { "folder address", "http://h/a/", ".htm" },
        { "host only", "http://h", ".htm" },
        { "no extension in the last segment", "http://h/a.b/c", ".htm" },
        { "query naming gif beats the path", "http://h/a.zip?as=gif", ".gif" },
        { "query naming jpg", "http://h/show.asp?f=jpg", ".jpg" },
        { "=gif is tested before =jpg", "http://h/a?x=jpg&y=gif", ".gif" },
        { "=jpg is tested before .gif", "http://h/a.gif?x=jpg", ".jpg" },
        { "a .gif anywhere in an address with a query", "http://h/p.php?img=a.gif", ".gif" },
        { "a .jpg in the path of an address with a query", "http://h/a.jpg?w=100", ".jpg" },
        { "a fragment counts as a query", "http://h/a.gif#top", ".gif" },
        { "other query addresses are pages", "http://h/movie.swf?v=2", ".htm" },
        { "the query tests keep letter case", "http://h/p.php?id=GIF", ".htm" },
        { "upper-case .GIF with a query is a page", "http://h/A.GIF?x", ".htm" },
    };
    for (const Case& c : cases) {
        // Names the failing case in the output, because all cases share one test.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FileTypeExtOfUrl(c.url), c.ext) << c.url;
    }
}

TEST(FileTypeOfUrl, GroupOfAnAddress)
{
    const TFileTypeLists lists = LoadFileTypeLists(kFixture);
    struct Case {
        const char* name;
        const char* url;
        const char* type;
    };
    // Matching is on whole semicolon-closed entries: ".ht" does not match inside ".htm;", an entry
    // without its closing ";" is never found, and the first group that lists an extension wins.
    const Case cases[] = {
        { "no extension is a page", "http://h/dir/", "HTML" },
        { "the first group that lists it wins", "http://h/a.htm", "HTML" },
        { "extension letters folded", "http://h/A.JPEG", "Images" },
        { "query naming gif whatever the path says", "http://h/get.zip?as=gif", "Images" },
        { "a script with a query is a page", "http://h/movie.swf?v=2", "HTML" },
        { "Flash movie", "http://h/intro.swf", "Plugins" },
        { "last part of a two-part listed extension", "http://h/src.tar.gz", "Archives" },
        { "a prefix of a listed extension is not it", "http://h/a.ht", "Unknown" },
        { "listed without its closing ;", "http://h/a.rar", "Unknown" },
        { "not listed at all", "http://h/setup.exe", "Unknown" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FileTypeOfUrl(c.url, lists), c.type) << c.url;
    }
    // With empty lists even a page address is "Unknown", so the "HTML" answers above come from the
    // lists and not from a built-in default.
    EXPECT_EQ(FileTypeOfUrl("http://h/a.htm", {}, {}), "Unknown");
}

TEST(FileTypeGroupExtensions, SplitsAtSemicolonsAndDropsAnUnfinishedTail)
{
    // An entry counts only once a ";" closes it, so ".jpg" after the last ";" is dropped.
    EXPECT_THAT(FileTypeGroupExtensions(".gif;.jpg;"), ElementsAre(".gif", ".jpg"));
    EXPECT_THAT(FileTypeGroupExtensions(".gif;.jpg"), ElementsAre(".gif"));
    EXPECT_THAT(FileTypeGroupExtensions(""), IsEmpty());
    // Two semicolons in a row give an empty entry, which is kept rather than skipped.
    EXPECT_THAT(FileTypeGroupExtensions(".a;;.b;"), ElementsAre(".a", "", ".b"));
}

TEST(FileTypeGroups, SavingAddsTheClosingSemicolonAndReplacesInPlace)
{
    test::TempDir dir;
    const std::string path = CopyOfFixture(dir);
    // "Fonts" is new, so it is appended at the end with a closing ";" added.
    EXPECT_TRUE(SaveFileTypeGroup(path, "Fonts", ".woff2;.woff"));
    // Surrounding spaces are trimmed, and the existing Images entry keeps its place at index 1.
    EXPECT_TRUE(SaveFileTypeGroup(path, "Images", " .gif;.webp; "));
    // An empty value still creates a listed group.
    EXPECT_TRUE(SaveFileTypeGroup(path, "Empty", ""));

    const TFileTypeLists lists = LoadFileTypeLists(path);
    EXPECT_THAT(lists.FileTypeNames,
        ElementsAre("HTML", "Images", "Plugins", "Old Pages", "Archives", "Unfinished", "Fonts", "Empty"));
    EXPECT_EQ(GroupValue(path, "Fonts"), ".woff2;.woff;");
    EXPECT_EQ(GroupValue(path, "Images"), ".gif;.webp;");
    EXPECT_EQ(GroupValue(path, "Empty"), "");
}

// A name that would not read back as the same entry would corrupt the file
// for every later reader, so nothing is written for it.
TEST(FileTypeGroups, NamesThatCannotBeReadBackAreRefused)
{
    struct Case {
        const char* name;
        std::string group;
        std::string extensions;
    };
    // Each name or value would break the section's syntax; the CR LF in the extensions would start
    // a new "[Other]" section.
    const Case cases[] = {
        { "empty name", "", ".a;" },
        { "blank name", "   ", ".a;" },
        { "equals sign", "a=b", ".a;" },
        { "section bracket", "[Other]", ".a;" },
        { "comment mark", ";x", ".a;" },
        { "line break in the name", "a\r\nb", ".a;" },
        { "line break in the extensions", "Fine", ".a;\r\n[Other]" },
    };
    test::TempDir dir;
    const std::string path = CopyOfFixture(dir);
    const std::string before = test::ReadBytes(path);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(SaveFileTypeGroup(path, c.group, c.extensions));
        // The whole file is compared after every refused call, so a partial write would show here.
        EXPECT_EQ(test::ReadBytes(path), before);
    }
}

TEST(FileTypeGroups, DeletingAGroupRemovesOnlyItsEntry)
{
    test::TempDir dir;
    const std::string path = CopyOfFixture(dir);
    // The lower-case name removes "Old Pages", so group names are matched without letter case.
    DeleteFileTypeGroup(path, "old pages");
    EXPECT_THAT(
        LoadFileTypeLists(path).FileTypeNames, ElementsAre("HTML", "Images", "Plugins", "Archives", "Unfinished"));
}

TEST(FileTypeGroups, DeletingAnExtensionRemovesWholeEntriesOnly)
{
    struct Case {
        const char* name;
        const char* value;
        const char* ext;
        const char* left;
    };
    // Entries are matched whole and without letter case, every copy is removed, and an unclosed
    // tail is left alone because it is not an entry.
    const Case cases[] = {
        { "a longer extension with the same start stays", ".html;.htm;", ".htm", ".html;" },
        { "first entry", ".htm;.html;", ".htm", ".html;" },
        { "letters folded", ".GIF;.jpg;", ".gif", ".jpg;" },
        { "every copy", ".a;.b;.a;", ".a", ".b;" },
        { "a two-part extension ending the same stays", ".tar.gz;.gz;", ".gz", ".tar.gz;" },
        { "the last extension", ".a;", ".a", "" },
        { "an unfinished tail is not an entry", ".a;.b", ".b", ".a;.b" },
        { "not listed", ".a;.b;", ".c", ".a;.b;" },
    };
    test::TempDir dir;
    const std::string path = CopyOfFixture(dir);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case first rewrites the same "Group" entry, so no case depends on what the one
        // before it left.
        IniWriteString(path, kFileTypesSection, "Group", c.value);
        DeleteFileTypeExt(path, "Group", c.ext);
        EXPECT_EQ(GroupValue(path, "Group"), c.left);
    }
}

TEST(FileTypeGroups, DeletingAnExtensionOfAMissingGroupCreatesNothing)
{
    test::TempDir dir;
    const std::string path = CopyOfFixture(dir);
    const std::string before = test::ReadBytes(path);
    // Deleting from a group that is not there must not write an empty entry for it.
    DeleteFileTypeExt(path, "Nowhere", ".a");
    EXPECT_EQ(test::ReadBytes(path), before);
}

TEST(FileTypeGroups, ThePageAndImageEssentialsAreProtected)
{
    // Protection is by exact text: "html" below is not protected although "HTML" is.
    for (const char* text : { "HTML", ".htm", ".html", ".shtm", ".shtml", ".asp", "Images", ".gif", ".jpg", ".jpeg" })
        EXPECT_TRUE(IsProtectedFileType(text)) << text;
    for (const char* text : { "Plugins", ".png", ".php", "html", "" })
        EXPECT_FALSE(IsProtectedFileType(text)) << text;
}

// The delivered file: every group reads as a list of dotted lower-case
// extensions each closed by ";", no extension is claimed twice (the first
// group would silently win), and the groups other parts rely on are there.
TEST(DeliveredFileTypes, EveryGroupIsReadable)
{
    const std::string path = DataDir() + "/ftypes.ini";
    const TFileTypeLists lists = LoadFileTypeLists(path);
    // At least eight groups, and every name has a value, so both lists must be the same length
    // before they are indexed together.
    ASSERT_GE(lists.FileTypeNames.size(), 8u);
    ASSERT_EQ(lists.FileTypeNames.size(), lists.FileTypeExtensions.size());

    std::map<std::string, std::string> groupOf;
    for (std::size_t i = 0; i < lists.FileTypeNames.size(); ++i) {
        const std::string& name = lists.FileTypeNames[i];
        const std::string& value = lists.FileTypeExtensions[i];
        SCOPED_TRACE(name);
        EXPECT_EQ(Trim(name), name);
        EXPECT_FALSE(name.empty());
        ASSERT_FALSE(value.empty());
        EXPECT_EQ(value.back(), ';');
        const std::vector<std::string> extensions = FileTypeGroupExtensions(value);
        EXPECT_FALSE(extensions.empty());
        for (const std::string& ext : extensions) {
            EXPECT_TRUE(ext.size() >= 2 && ext.front() == '.') << ext;
            EXPECT_EQ(LowerCase(ext), ext);
            EXPECT_EQ(ext.find_first_of(" \t,\""), std::string::npos) << ext;
            // emplace fails for an extension already claimed and returns the group that claimed it
            // first, which the failure message reports.
            const auto [it, added] = groupOf.emplace(ext, name);
            EXPECT_TRUE(added) << ext << " is also in " << it->second;
        }
    }
    // Exactly one HTML group, because the first group listing an extension would hide a second
    // one.
    EXPECT_EQ(std::count(lists.FileTypeNames.begin(), lists.FileTypeNames.end(), "HTML"), 1);

    const std::map<std::string, std::vector<std::string>> required = {
        { "HTML", { ".htm", ".html", ".shtm", ".shtml", ".asp" } },
        { "Images", { ".gif", ".jpg", ".jpeg" } },
        { "Plugins", { ".swf" } },
    };
    for (const auto& [group, extensions] : required) {
        // operator[] inserts an empty name for an extension that is not listed, so a missing
        // required extension fails as "" against the group.
        for (const std::string& ext : extensions)
            EXPECT_EQ(groupOf[ext], group) << ext;
    }
}

TEST(DeliveredFileTypes, ModernAddressesFindTheirGroups)
{
    const TFileTypeLists lists = LoadFileTypeLists(DataDir() + "/ftypes.ini");
    struct Case {
        const char* url;
        const char* type;
    };
    // Covers addresses with no extension, with a query, and with upper-case extensions, as well as
    // each delivered group and an unlisted extension.
    const Case cases[] = {
        { "http://h/", "HTML" },
        { "http://h/index.php", "HTML" },
        { "http://h/search?q=kestrow", "HTML" },
        { "http://h/s/site.css", "HTML" }, // parsed for the pictures and fonts it names
        { "http://h/s/app.js", "HTML" },
        { "http://h/i/photo.webp", "Images" },
        { "http://h/i/photo.AVIF", "Images" },
        { "http://h/i/logo.svg", "Images" },
        { "http://h/thumb.php?f=jpg", "Images" },
        { "http://h/intro.swf", "Plugins" },
        { "http://h/v/clip.mp4", "Video" },
        { "http://h/v/clip.webm", "Video" },
        { "http://h/a/song.m4a", "Audio" },
        { "http://h/a/song.opus", "Audio" },
        { "http://h/f/font.woff2", "Fonts" },
        { "http://h/d/paper.pdf", "Documents" },
        { "http://h/d/sheet.xlsx", "Documents" },
        { "http://h/z/src.tar.gz", "Archives" },
        { "http://h/z/all.7z", "Archives" },
        { "http://h/m/app.mjs", "Scripts" },
        { "http://h/feed.xml", "Data" },
        { "http://h/file.unknownext", "Unknown" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(FileTypeOfUrl(c.url, lists), c.type) << c.url;
}

} // namespace
} // namespace ks
