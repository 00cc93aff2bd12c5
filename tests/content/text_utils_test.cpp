#include "content/text_utils.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace ks {
namespace {

struct SizeCase {
    const char* name;
    std::int64_t bytes;
    const char* expected;
};

TEST(SizeText, UnitsRoundingAndSeparators)
{
    const SizeCase cases[] = {
        { "zero is singular Byte", 0, "0 Byte" },
        { "one byte", 1, "1 Byte" },
        { "exactly 1024 stays bytes with separator", 1024, "1,024 Byte" },
        { "1025 is the first KB", 1025, "1 KB" },
        { "1.5 KB rounds to even 2", 1536, "2 KB" },
        { "2.5 KB rounds to even 2", 2560, "2 KB" },
        { "3.5 KB rounds to even 4", 3584, "4 KB" },
        { "just above half rounds up", 2561, "3 KB" },
        { "exactly 1 MB stays KB", 1048576, "1,024 KB" },
        { "1 MB and a byte", 1048577, "1 MB" },
        { "exactly 1 GB stays MB", 1073741824, "1,024 MB" },
        { "largest 32-bit count", std::numeric_limits<std::int32_t>::max(), "2 GB" },
        { "negative counts stay bytes", -5, "-5 Byte" },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SizeText64(c.bytes), c.expected) << c.name;
        if (c.bytes >= std::numeric_limits<std::int32_t>::min()
            && c.bytes <= std::numeric_limits<std::int32_t>::max()) {
            EXPECT_EQ(SizeText(static_cast<std::int32_t>(c.bytes)), c.expected) << c.name;
        }
    }
    EXPECT_EQ(SizeText64(1536LL * 1024 * 1024 * 1024), "1,536 GB");
}

TEST(ThousandsText, GroupsOfThree)
{
    EXPECT_EQ(ThousandsText(0), "0");
    EXPECT_EQ(ThousandsText(999), "999");
    EXPECT_EQ(ThousandsText(1000), "1,000");
    EXPECT_EQ(ThousandsText(1234567), "1,234,567");
    EXPECT_EQ(ThousandsText(-1234567), "-1,234,567");
    EXPECT_EQ(ThousandsText(std::numeric_limits<std::int64_t>::min()), "-9,223,372,036,854,775,808");
}

TEST(FieldOf, CountsFromZeroAndRunsOutEmpty)
{
    EXPECT_EQ(FieldOf("a|b|c", '|', 0), "a");
    EXPECT_EQ(FieldOf("a|b|c", '|', 2), "c");
    EXPECT_EQ(FieldOf("a|b|c", '|', 3), "");
    EXPECT_EQ(FieldOf("a||c", '|', 1), "");
    EXPECT_EQ(FieldOf("a||c", '|', 2), "c");
    EXPECT_EQ(FieldOf("", '|', 0), "");
    EXPECT_EQ(FieldOf("abc", '|', -1), "");
}

TEST(SetFirstField, ReplacesTextBeforeFirstSeparatorOrAll)
{
    std::string withSep = "old\tname\trest";
    SetFirstField(withSep, "new", '\t');
    EXPECT_EQ(withSep, "new\tname\trest");
    std::string without = "whole";
    SetFirstField(without, "x", '\t');
    EXPECT_EQ(without, "x");
}

TEST(ReplaceText, FoldsLettersAndDoesNotRescanInsertedText)
{
    EXPECT_EQ(ReplaceText("a-B-b", "b", "bb"), "a-bb-bb");
    EXPECT_EQ(ReplaceText("<Title>x</TITLE>", "title", "T"), "<T>x</T>");
    EXPECT_EQ(ReplaceText("aaa", "aa", "a"), "aa");
    EXPECT_EQ(ReplaceText("abc", "", "x"), "abc");
    EXPECT_EQ(ReplaceAll("aAa", "a", "b"), "bAb");
    EXPECT_EQ(ReplaceCharBy("a/b/c", '/', "\\\\"), "a\\\\b\\\\c");
}

TEST(TextBetween, ExactCaseAndMissingEnds)
{
    EXPECT_EQ(TextBetween("x<b>bold</b>y", "<b>", "</b>"), "bold");
    EXPECT_EQ(TextBetween("x<B>bold</b>y", "<b>", "</b>"), "");
    EXPECT_EQ(TextBetween("</b> then <b>bold</b>", "<b>", "</b>"), "bold");
    EXPECT_EQ(TextBetween("<b>open only", "<b>", "</b>"), "");
}

TEST(TextBetweenUpper, FindsAnyCaseAndCutsFromOriginal)
{
    struct Case {
        const char* name;
        const char* text;
        const char* expected;
    } const cases[] = {
        { "mixed case tags keep title case", "<html><Title>My Page</tItLe>", "My Page" },
        { "no close", "<title>open", "" },
        { "no open", "text</title>", "" },
        { "close before open", "</title>x<title>y", "" },
        { "empty title", "<TITLE></TITLE>", "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(TextBetweenUpper(c.text, "<TITLE>", "</TITLE>"), c.expected) << c.name;
}

TEST(CleanText, DropsBreaksAndTabsEverywhereThenTrims)
{
    EXPECT_EQ(CleanText("  My\r\n\tTitle \x01"), "MyTitle");
    EXPECT_EQ(CleanText("a b"), "a b");
    EXPECT_EQ(Trim("\x02 x y \x7f"), "x y \x7f");
}

TEST(FindFirstOf, AgreesWithTheStandardSearches)
{
    const struct {
        std::string_view text;
        std::string_view set;
        std::size_t from;
    } cases[] = {
        { "a/b\\c", "/\\", 0 },
        { "a/b\\c", "/\\", 2 },
        { "a/b\\c", "/\\", 4 },
        { "abc", "?#", 0 },
        { "", "?#", 0 },
        { "x?y#z", "?#", 9 },
        { "/", "/", 0 },
        { "a/b/c", "/", std::string_view::npos },
        { "a/b/c", "/", 2 },
        { "a/b/c", "/", 0 },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FindFirstOf(c.text, c.set, c.from), c.text.find_first_of(c.set, c.from)) << c.text << " " << c.from;
        EXPECT_EQ(FindLastOf(c.text, c.set, c.from), c.text.find_last_of(c.set, c.from)) << c.text << " " << c.from;
    }
}

TEST(CompareText, FoldsOnlyAsciiLetters)
{
    EXPECT_TRUE(SameText("HTTP://Host/A", "http://host/a"));
    EXPECT_FALSE(SameText("\xC3\x84", "\xC3\xA4")); // Ä and ä in UTF-8 are different bytes
    EXPECT_EQ(CompareText("abc", "ABD"), -1);
    EXPECT_EQ(CompareText("ab", "AB"), 0);
    EXPECT_EQ(CompareText("ab", "abc"), -1);
    // Bytes above 127 sort after ASCII, as unsigned codes.
    EXPECT_EQ(CompareText("\xE4", "z"), 1);
    // "_" (0x5F) lies between the upper and lower letters: letters fold to upper, so it sorts after them.
    EXPECT_EQ(CompareText("_", "a"), 1);
    EXPECT_EQ(CompareText("_", "Z"), 1);
    EXPECT_EQ(FindText("xxAbC", "abc"), 2u);
    EXPECT_EQ(FindText("abc", "abc", 1), std::string::npos);
    EXPECT_TRUE(StartsText("HTTP://x", "http://"));
    EXPECT_TRUE(EndsText("page.HTM", ".htm"));
}

TEST(StrToInt64Def, WholeDecimalTextOrFallback)
{
    struct Case {
        const char* text;
        std::int64_t expected;
    } const cases[] = {
        { "42", 42 },
        { " -7 ", -7 },
        { "+5", 5 },
        { "", 99 },
        { "12abc", 99 },
        { "+-5", 99 },
        { "0x10", 99 },
        { "99999999999999999999", 99 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(StrToInt64Def(c.text, 99), c.expected) << '"' << c.text << '"';
    EXPECT_EQ(StrToIntDef("3000000000", -1), -1);
    EXPECT_EQ(StrToIntDef("-2147483648", 0), std::numeric_limits<int>::min());
}

TEST(SplitText, KeepsEmptyFields)
{
    EXPECT_EQ(SplitText("a,,b,", ','), (std::vector<std::string> { "a", "", "b", "" }));
    EXPECT_EQ(SplitText("", ','), (std::vector<std::string> { "" }));
}

TEST(FilterNameText, NameAndFolderSets)
{
    struct Case {
        const char* name;
        const char* text;
        bool isName;
        const char* expected;
    } const cases[] = {
        { "name drops every refused character", "a\\b/c:d*e?f\"g<h>i|j", true, "abcdefghij" },
        { "folder keeps separators and colon", "C:\\x/y*?\"<>|", false, "C:\\x/y" },
        { "doubled backslash collapses once per pair", "a\\\\\\\\b", false, "a\\\\b" },
        { "doubled slash and colon collapse", "/home//me::x", false, "/home/me:x" },
        { "plain name unchanged", "My Site (2)", true, "My Site (2)" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(FilterNameText(c.text, c.isName), c.expected) << c.name;
}

} // namespace
} // namespace ks
