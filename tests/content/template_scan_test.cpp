/*
 * Tests how template paths become display names and menu captions, and how a templates folder is
 * scanned. Names drop a bracketed tag from each folder and file part, drop the extension, decode
 * HTML entities and join the parts with "  - ". The scans run on real folders in a temporary
 * directory. They skip hidden entries and files without the template extension, and a missing
 * folder gives an empty result.
 */
#include "content/template_scan.h"

#include "tests/support/temp_world.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace ks {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST(TemplateDisplayName, FromThePathBelowTheTemplatesFolder)
{
    struct Case {
        const char* name;
        const char* path;
        const char* shown;
    };
    // In "Big [2]" only the tag goes and its blank stays, so "Big " plus the "  - " joiner gives
    // three spaces. The cases also show that differing tags are removed from folder and file alike
    // and that tags match without regard to letter case. An empty leading "[]" leaves every tag in
    // the path in place, and "[[a]" loses all of it.
    const Case cases[] = {
        { "a tag in the middle leaves its blanks", "/t/Sites/Big [2]/News.ktpl", "Sites  - Big   - News" },
        { "Windows separators", "/t/Sites\\Big [2]\\News.ktpl", "Sites  - Big   - News" },
        { "tags of folder and file", "/t/[1-]Complete sites/[2]Whole site.ktpl", "Complete sites  - Whole site" },
        { "every copy of a tag", "/t/[a]x/[A]y.ktpl", "x  - y" },
        { "an empty first tag stops the removal", "/t/[]x/[b]y.ktpl", "[]x  - [b]y" },
        { "nested brackets", "/t/[[a]x.ktpl", "x" },
        { "extension in any letter case", "/t/Site.KTPL", "Site" },
        { "entities decoded", "/t/Site &gt; 2 levels &LT;new&gt;.ktpl", "Site > 2 levels <new>" },
        { "file in the folder itself", "/t/Mine.ktpl", "Mine" },
        { "Chinese names", "/t/[1-]整个网站/[1]完整站点.ktpl", "整个网站  - 完整站点" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TemplateDisplayName("/t/", c.path), c.shown);
    }
}

TEST(TemplateMenuCaption, TagRemovedAndEntitiesDecoded)
{
    // The tag is the text between a leading "[" and the first "]". Without a leading bracket, as
    // in "a]b[c", it is empty.
    EXPECT_EQ(BracketTag("[1-]Complete sites"), "1-");
    EXPECT_EQ(BracketTag("Complete sites"), "");
    EXPECT_EQ(BracketTag("a]b[c"), "");
    EXPECT_EQ(RemoveBracketTag("[1-]Complete sites"), "Complete sites");
    EXPECT_EQ(RemoveBracketTag("Plain"), "Plain");
    EXPECT_EQ(TemplateMenuCaption("[2]Site &gt; 2 levels"), "Site > 2 levels");
}

TEST(ScanTemplates, ListsTemplateFilesDepthFirstInNameOrder)
{
    // Names compare with letters folded to capitals, so "T" sorts before "[".
    test::TempDir dir;
    const std::string root = dir.file("Templates/");
    for (const char* file : { "[2]B/[1]one.ktpl", "[2]B/Deep/x.KTPL", "[1-]A/b.ktpl", "[1-]A/a.ktpl", "Top.ktpl",
             "[1-]A/notes.txt", ".hidden/h.ktpl", "[1-]A/.h.ktpl" })
        test::WriteBytes(root + file, "[Template]\r\n");

    // "Top" in the root comes first, then "[1-]A" with a before b, then "[2]B". Inside "[2]B", the
    // subfolder "Deep" is listed before "[1]one" because "D" sorts before "[". "x.KTPL" shows the
    // extension matches in any case, while "notes.txt", ".hidden" and ".h.ktpl" are left out.
    EXPECT_THAT(ScanTemplates(root),
        ElementsAre("Top=" + root + "Top.ktpl", "A  - a=" + root + "[1-]A/a.ktpl", "A  - b=" + root + "[1-]A/b.ktpl",
            "B  - Deep  - x=" + root + "[2]B/Deep/x.KTPL", "B  - one=" + root + "[2]B/[1]one.ktpl"));
    EXPECT_THAT(ScanTemplates(dir.file("missing/")), IsEmpty());
}

TEST(TemplateMenu, OneSubmenuPerFolderWithItsOwnTemplates)
{
    test::TempDir dir;
    const std::string root = dir.file("Templates/");
    for (const char* file : { "[2]Plain/[2]b.ktpl", "[2]Plain/[1]a.ktpl",
             "[1-]Complete sites/[3-]Site &gt; 2 levels.ktpl", "[1-]Complete sites/[1]Whole.ktpl",
             "[1-]Complete sites/Deeper/x.ktpl", "[1-]Complete sites/notes.txt", "Loose.ktpl", ".hidden/h.ktpl" })
        test::WriteBytes(root + file, "[Template]\r\n");

    const std::vector<TTemplateMenuFolder> menu = TemplateMenu(root);
    // Only folders directly below the root become submenus. "Loose.ktpl" at the root and
    // "Deeper/x.ktpl" do not appear as items.
    ASSERT_EQ(menu.size(), 2u);
    EXPECT_EQ(menu[0].caption, "Complete sites");
    // A tag ending in "-", as "[1-]" and "[3-]", marks the folder or item as beginning a group;
    // "[1]" and "[2]" do not. Items are ordered by their tags, so "[1]Whole" precedes "[3-]Site".
    EXPECT_TRUE(menu[0].beginsGroup);
    ASSERT_EQ(menu[0].items.size(), 2u);
    EXPECT_EQ(menu[0].items[0].caption, "Whole");
    EXPECT_FALSE(menu[0].items[0].beginsGroup);
    EXPECT_EQ(menu[0].items[1].caption, "Site > 2 levels");
    EXPECT_EQ(menu[0].items[1].path, root + "[1-]Complete sites/[3-]Site &gt; 2 levels.ktpl");
    EXPECT_TRUE(menu[0].items[1].beginsGroup);
    EXPECT_EQ(menu[1].caption, "Plain") << "a folder without a tag keeps its whole name";
    EXPECT_FALSE(menu[1].beginsGroup);
    ASSERT_EQ(menu[1].items.size(), 2u);
    EXPECT_EQ(menu[1].items[0].caption, "a");
    EXPECT_EQ(menu[1].items[1].caption, "b");
    EXPECT_THAT(TemplateMenu(dir.file("missing/")), IsEmpty());
}

} // namespace
} // namespace ks
