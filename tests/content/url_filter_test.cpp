#include "content/url_filter.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace ks {
namespace {

using ::testing::ElementsAre;

TEST(SplitFilter, MarkerAndText)
{
    struct Case {
        const char* name;
        const char* entry;
        TFilterEntry split;
    };
    const Case cases[] = {
        { "all links", "[AL]logout", { "[AL]", "logout" } },
        { "page links", "[PL]print", { "[PL]", "print" } },
        { "media links", "[ML]banner", { "[ML]", "banner" } },
        { "old media spelling", "[RL]banner", { "[ML]", "banner" } },
        { "link text", "[LT]news", { "[LT]", "news" } },
        { "no marker: the whole entry", "cgi-bin", { "", "cgi-bin" } },
        { "marker alone", "[AL]", { "[AL]", "" } },
        { "empty entry", "", { "", "" } },
        { "short entry", "[AL", { "", "[AL" } },
        { "markers are written in capitals", "[al]x", { "", "[al]x" } },
        // Only the first four characters are a marker: a marker-like text
        // inside an address never changes what an entry applies to.
        { "a later marker is text", "[PL]x[AL]y", { "[PL]", "x[AL]y" } },
        { "a marker inside a plain entry is text", "a[PL]b", { "", "a[PL]b" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SplitFilter(c.entry), c.split);
    }
}

TEST(FilterPattern, SubstringWithAnyCharacterWildcard)
{
    struct Case {
        const char* name;
        const char* text;
        const char* pattern;
        std::size_t at;
    };
    constexpr std::size_t none = std::string_view::npos;
    const Case cases[] = {
        { "plain substring", "http://h/img/a.gif", "img", 9 },
        { "letters folded both ways", "http://h/IMG/a.gif", "iMg", 9 },
        { "? takes the next character", "http://h/img1.gif", "img?", 9 },
        { "? needs a character to take", "http://h/img", "img?", none },
        { "? matches a dash", "http://h/a-b", "a?b", 9 },
        { "? matches a question mark", "http://h/p?id=1", "p?id", 9 },
        { "several ?", "http://h/2024-05-x", "2?2?-0?", 9 },
        { "first place wins", "abab", "b", 1 },
        { "no match", "http://h/a.htm", "logout", none },
        { "pattern longer than text", "ab", "abc", none },
        { "empty pattern matches nothing", "abc", "", none },
        { "bytes above 127 compare exactly", "http://h/新闻/", "新闻", 9 },
        { "only ? and letters fold", "http://h/a%20b", "A%20B", 9 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FindPattern(c.text, c.pattern), c.at);
        EXPECT_EQ(MatchesPattern(c.text, c.pattern), c.at != none);
    }
    EXPECT_EQ(FindPattern("abab", "b", 2), 3u);
}

TEST(FilterEntries, AddingRefusesAnExactCopy)
{
    std::vector<std::string> filters;
    EXPECT_TRUE(AddFilterEntry(filters, kFilterPageLinks, "logout"));
    EXPECT_FALSE(AddFilterEntry(filters, kFilterPageLinks, "logout"));
    EXPECT_TRUE(AddFilterEntry(filters, kFilterAllLinks, "logout"));
    EXPECT_TRUE(AddFilterEntry(filters, kFilterPageLinks, "LOGOUT"));
    EXPECT_THAT(filters, ElementsAre("[PL]logout", "[AL]logout", "[PL]LOGOUT"));
}

TEST(ExcludeFilters, WhichLinksAnEntryRejects)
{
    struct Case {
        const char* name;
        std::vector<std::string> filters;
        const char* link;
        bool isPage;
        bool rejected;
    };
    const Case cases[] = {
        { "page entry rejects a page", { "[PL]logout" }, "http://h/logout.php", true, true },
        { "page entry leaves an image", { "[PL]logout" }, "http://h/logout.gif", false, false },
        { "media entry rejects an image", { "[ML]banner" }, "http://h/banner1.gif", false, true },
        { "media entry leaves a page", { "[ML]banner" }, "http://h/banner.htm", true, false },
        { "old media spelling", { "[RL]banner" }, "http://h/banner1.gif", false, true },
        { "all-links entry, page", { "[AL]ads" }, "http://h/ads/x.htm", true, true },
        { "all-links entry, media", { "[AL]ads" }, "http://h/ads/x.gif", false, true },
        { "plain entry applies to all", { "tracker" }, "http://h/Tracker.js", false, true },
        { "link-text entries never exclude", { "[LT]next" }, "http://h/next.htm", true, false },
        { "letters folded", { "[PL]LogOut" }, "http://h/LOGOUT", true, true },
        { "? wildcard", { "[AL]img?" }, "http://h/IMG2.png", false, true },
        { "any entry of several", { "[ML]x", "[PL]y" }, "http://h/y.htm", true, true },
        { "an empty text rejects nothing", { "[AL]" }, "http://h/a.htm", true, false },
        { "an empty list rejects nothing", {}, "http://h/a.htm", true, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ExcludeFiltersReject(c.filters, c.link, c.isPage), c.rejected);
    }
}

TEST(IncludeFilters, WhichLinksTheListLetsThrough)
{
    struct Case {
        const char* name;
        std::vector<std::string> filters;
        const char* link;
        bool isPage;
        const char* linkText;
        bool admitted;
    };
    const Case cases[] = {
        { "empty list admits", {}, "http://h/a.htm", true, "", true },
        { "link text satisfied", { "[LT]news" }, "http://h/a.htm", true, "Latest NEWS", true },
        { "link text not satisfied", { "[LT]news" }, "http://h/news.htm", true, "Sport", false },
        { "link-text entries leave media alone", { "[LT]news" }, "http://h/a.gif", false, "", true },
        { "media entries leave pages alone", { "[ML]photos" }, "http://h/a.htm", true, "", true },
        { "media entry restricts media", { "[ML]photos" }, "http://h/icons/a.gif", false, "", false },
        { "media entry lets matching media in", { "[ML]photos" }, "http://h/photos/a.gif", false, "", true },
        { "old media spelling restricts media", { "[RL]photos" }, "http://h/icons/a.gif", false, "", false },
        { "page entry restricts pages", { "[PL]docs" }, "http://h/blog/a.htm", true, "", false },
        { "page entry leaves media alone", { "[PL]docs" }, "http://h/blog/a.gif", false, "", true },
        { "all-links entry restricts media too", { "[AL]/docs/" }, "http://h/x/a.gif", false, "", false },
        { "plain entry applies to all links", { "/docs/" }, "http://h/x/a.htm", true, "", false },
        { "plain entry admits a match", { "/docs/" }, "http://h/docs/a.htm", true, "", true },
        { "a page entry does not admit media", { "[AL]/docs/", "[PL]a.gif" }, "http://h/x/a.gif", false, "", false },
        { "a link-text entry admits media once media are restricted", { "[ML]photos", "[LT]logo" }, "http://h/x/a.gif",
            false, "Logo", true },
        { "? wildcard", { "[PL]page?.htm" }, "http://h/PAGE7.htm", true, "", true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IncludeFiltersAdmit(c.filters, c.link, c.isPage, c.linkText), c.admitted);
    }
}

} // namespace
} // namespace ks
