/*
 * Tests the tree of file type groups. Build takes group names, ';'-terminated extension strings
 * and the checked extensions, and derives each group's state. Clicks toggle a group or a single
 * extension, and CheckedExtensions lists the checked ones in tree order.
 */
#include "content/file_type_tree.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace ks {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Names and extension strings pair up by index.
const std::vector<std::string> kNames = { "HTML", "Images", "Nothing", "Audio" };
const std::vector<std::string> kExtensions = { ".htm;.html;", ".gif;.jpg;.png;", "", ".mp3;.ogg" };

// Checked extensions match in any case and come back in the tree's own spelling. A group whose
// every extension is checked is Checked.
TEST(FileTypeTree, ShowsTheGroupsAndTheTemplatesCheckedExtensions)
{
    TFileTypeTree tree;
    tree.Build(kNames, kExtensions, { ".GIF", ".jpg", ".png", ".mp3" });
    const auto& groups = tree.Groups();
    ASSERT_EQ(groups.size(), 4u);
    EXPECT_EQ(groups[0].Name, "HTML");
    EXPECT_EQ(groups[0].State, TCheckState::Unchecked);
    EXPECT_EQ(groups[1].State, TCheckState::Checked);
    EXPECT_EQ(groups[2].State, TCheckState::None) << "a group without extensions";
    ASSERT_EQ(groups[3].Extensions.size(), 1u) << ".ogg lacks its closing ;";
    EXPECT_EQ(groups[3].State, TCheckState::Checked);
    EXPECT_THAT(tree.CheckedExtensions(), ElementsAre(".gif", ".jpg", ".png", ".mp3"));
}

// Clicking an unchecked group checks all of its extensions. Unchecking one of them leaves the
// group Mixed.
TEST(FileTypeTree, AGroupClickGivesItsStateToAllItsExtensions)
{
    TFileTypeTree tree;
    tree.Build(kNames, kExtensions, {});
    EXPECT_THAT(tree.CheckedExtensions(), IsEmpty());

    tree.ClickGroup(1);
    EXPECT_EQ(tree.Groups()[1].State, TCheckState::Checked);
    EXPECT_THAT(tree.CheckedExtensions(), ElementsAre(".gif", ".jpg", ".png"));

    tree.ClickExtension(1, 1);
    EXPECT_EQ(tree.Groups()[1].State, TCheckState::Mixed);
    EXPECT_THAT(tree.CheckedExtensions(), ElementsAre(".gif", ".png"));

    tree.ClickGroup(1); // a mixed group becomes unchecked, with all its extensions
    EXPECT_EQ(tree.Groups()[1].State, TCheckState::Unchecked);
    EXPECT_THAT(tree.CheckedExtensions(), IsEmpty());
}

// The clicks come in reverse order, yet the list follows group order. Group 0 has one of its two
// extensions checked, so it is Mixed.
TEST(FileTypeTree, FileTypesFollowTreeOrderNotClickOrder)
{
    TFileTypeTree tree;
    tree.Build(kNames, kExtensions, {});
    tree.ClickExtension(3, 0);
    tree.ClickExtension(1, 2);
    tree.ClickExtension(0, 1);
    EXPECT_THAT(tree.CheckedExtensions(), ElementsAre(".html", ".png", ".mp3"));
    EXPECT_EQ(tree.Groups()[0].State, TCheckState::Mixed);
    EXPECT_EQ(tree.Groups()[3].State, TCheckState::Checked);
}

// There is no group 9, group 2 has no extensions, and group 0 has no fifth one.
TEST(FileTypeTree, ClicksOutsideTheTreeChangeNothing)
{
    TFileTypeTree tree;
    tree.Build(kNames, kExtensions, { ".htm" });
    tree.ClickGroup(9);
    tree.ClickExtension(2, 0);
    tree.ClickExtension(0, 5);
    EXPECT_THAT(tree.CheckedExtensions(), ElementsAre(".htm"));
}

} // namespace
} // namespace ks
