/*
 * Checks how link text from a page becomes the address a browser would follow. Character
 * references are decoded, blanks are trimmed or escaped, and backslashes are turned around. An
 * address written back into an attribute must decode to itself.
 */
#include "content/attribute_value.h"

#include <gtest/gtest.h>

namespace ks {
namespace {

// A numeric reference decodes even without its ';'. An old name like amp decodes without ';' only
// when no '=' follows it. Unknown or empty references stay as written. &#0;, a surrogate and an
// out-of-range number each become the same three-byte substitute.
TEST(AttributeValue, CharacterReferencesAreDecodedAsBrowsersDo)
{
    const struct {
        const char* value;
        const char* decoded;
    } cases[] = {
        { "git-web&#45;&#45;browse.html", "git-web--browse.html" },
        { "a&#x2d;b&#X2D;c", "a-b-c" },
        { "p.php?a=1&amp;b=2", "p.php?a=1&b=2" },
        { "&quot;q&quot;&apos;&lt;&gt;&sol;&period;", "\"q\"'<>/." },
        { "caf&#233;.htm", "caf\xC3\xA9.htm" },
        { "x&#45y", "x-y" }, // a numeric reference without its ";"
        { "x?a=1&copy=2", "x?a=1&copy=2" }, // no ";": not a reference
        { "x?a=1&amp=2", "x?a=1&amp=2" }, // an old name followed by "="
        { "x?a=1&amp b", "x?a=1& b" }, // an old name without ";" elsewhere
        { "&unknown;&#;&#x;&", "&unknown;&#;&#x;&" },
        { "&#0;&#xD800;&#99999999;", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(DecodeCharacterReferences(c.value), c.decoded) << c.value;
}

// References are decoded only when inAttribute is true. Either way, blanks and control bytes are
// cut from both ends, inner spaces become %20, and an inner newline or tab is dropped.
TEST(AttributeValue, LinkAddressIsWhatABrowserFollows)
{
    const struct {
        const char* link;
        bool inAttribute;
        const char* address;
    } cases[] = {
        { " my page&#46;htm ", true, "my%20page.htm" },
        { "my page&#46;htm", false, "my%20page&#46;htm" }, // script strings are not HTML
        { "a\\b\\c.htm", true, "a/b/c.htm" },
        { "long/\n  path.htm", true, "long/%20%20path.htm" },
        { "\tx.htm\r\n", true, "x.htm" },
        { "plain.htm", true, "plain.htm" },
        { "   ", true, "" },
        { "&#32;x.htm&#9;", true, "x.htm" }, // references that decode to blanks at the ends
        { "\x01 x\t.htm \x02", true, "x.htm" },
        { "a&amp;b c.htm", true, "a&b%20c.htm" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(LinkAddress(c.link, c.inAttribute), c.address) << c.link;
}

TEST(AttributeValue, AddressWrittenBackReadsTheSame)
{
    // Ampersands and both kinds of quote are escaped, so the text can sit in any quoted attribute,
    // and decoding restores it exactly.
    const std::string address = "http://h/p.php?a=1&b=\"2\"&c='3'";
    EXPECT_EQ(AttributeLinkText(address), "http://h/p.php?a=1&amp;b=&quot;2&quot;&amp;c=&#39;3&#39;");
    EXPECT_EQ(DecodeCharacterReferences(AttributeLinkText(address)), address);
}

} // namespace
} // namespace ks
