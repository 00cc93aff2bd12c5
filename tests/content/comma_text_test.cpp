/*
 * Tests the comma list format. CommaText joins entries, quoting only those that need it, and
 * ParseCommaText splits text back, also taking looser hand-written forms. The round-trip test ties
 * the writer and the reader together.
 */
#include "content/comma_text.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace ks {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST(CommaText, WritesQuotesOnlyWhereAnEntryNeedsThem)
{
    struct Case {
        const char* name;
        std::vector<std::string> list;
        std::string text;
    };
    // An empty entry among others is written bare because the commas already mark it. Only a list
    // whose single entry is empty writes "", which keeps it apart from the empty list.
    const Case cases[] = {
        { "empty list", {}, "" },
        { "bare entries", { ".gif", ".jpg" }, ".gif,.jpg" },
        { "blank", { "a b" }, "\"a b\"" },
        { "tab", { "a\tb" }, "\"a\tb\"" },
        { "comma", { "a,b" }, "\"a,b\"" },
        { "quote doubled", { "say \"hi\"" }, "\"say \"\"hi\"\"\"" },
        { "one empty entry", { "" }, "\"\"" },
        { "empty entries among others", { "a", "", "b" }, "a,,b" },
        { "bytes above 127", { "新闻" }, "新闻" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CommaText(c.list), c.text);
    }
}

TEST(CommaText, ReadsWhatTheWriterWritesAndLooserTexts)
{
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> list;
    };
    // Outside quotes a blank separates entries just as a comma does. Blanks next to a comma add no
    // entry, but a leading or trailing comma adds an empty one.
    const Case cases[] = {
        { "empty", "", {} },
        { "blanks only", "   ", {} },
        { "bare entries", ".gif,.jpg", { ".gif", ".jpg" } },
        { "an unquoted blank separates", "a b,c", { "a", "b", "c" } },
        { "blanks around commas", " a , b ", { "a", "b" } },
        { "quoted entry", "\"a b\",c", { "a b", "c" } },
        { "doubled quotes", "\"say \"\"hi\"\"\"", { "say \"hi\"" } },
        { "one empty quoted entry", "\"\"", { "" } },
        { "trailing comma adds an empty entry", "a,", { "a", "" } },
        { "leading comma", ",a", { "", "a" } },
        { "two commas", "a,,b", { "a", "", "b" } },
        { "unclosed quote runs to the end", "\"a b", { "a b" } },
        { "text right after a closing quote", "\"a\"b,c", { "a", "b", "c" } },
        { "bytes above 127 are not blanks", "新闻 头条", { "新闻", "头条" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ParseCommaText(c.text), c.list);
    }
}

TEST(CommaText, EveryListSurvivesARoundTrip)
{
    // Leading and trailing blanks, quotes and commas inside entries, and several empty entries
    // must all read back unchanged.
    const std::vector<std::vector<std::string>> lists = {
        {},
        { "" },
        { "", "" },
        { "a", "" },
        { " lead", "trail ", "in side" },
        { "\"", "\"\"", "a\"b" },
        { ",", ",,", "a,b" },
        { "[AL]say \"hi\", twice" },
    };
    for (const auto& list : lists)
        EXPECT_EQ(ParseCommaText(CommaText(list)), list) << CommaText(list);
}

} // namespace
} // namespace ks
