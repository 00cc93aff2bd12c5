// The rule file of the link parser: its format, its loading into the
// process-wide table, and the delivered file.
#include "content/link_parser.h"

#include "tests/support/temp_world.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace ks {
namespace {

// Uses KESTROW_DATA_DIR when it is set and not empty, and otherwise the folder fixed at build
// time. The result always ends in a slash.
std::string DataFolder()
{
    const char* env = std::getenv("KESTROW_DATA_DIR");
    return std::string(env && *env ? env : KESTROW_DATA_DIR_FOR_TESTS) + "/";
}

TEST(ParserRulesFile, ReadsRulesSectionsAndSkipsTheRest)
{
    struct Case {
        const char* name;
        std::string text;
        std::vector<LinkTags> rules;
    };
    // A section line becomes the Section of each rule after it, kept whole with its brackets and
    // trailing spaces; rules before any section get an empty one. Empty lines and lines starting
    // with a slash are skipped and do not end a section. Leading bars are skipped, only the first
    // two fields count as tag and attribute, and nothing is trimmed. A UTF-8 byte-order mark is
    // dropped. CR LF, CR and LF all end a line, and a line of only bars still gives one empty
    // rule.
    const Case cases[] = {
        { "empty file", "", {} },
        { "rule before any section", "A|HREF", { { "A", "HREF", "" } } },
        { "section line is kept whole", "[Link Tags]\nA|HREF\n", { { "A", "HREF", "[Link Tags]" } } },
        { "section name is not trimmed", "[Link Tags] \nA|HREF\n", { { "A", "HREF", "[Link Tags] " } } },
        { "later section for later rules", "[S1]\nA|HREF\n[S2]\nIMG|SRC\n",
            { { "A", "HREF", "[S1]" }, { "IMG", "SRC", "[S2]" } } },
        { "comments and empty lines", "// comment\n\n/x|y\nA|HREF\n\n", { { "A", "HREF", "" } } },
        { "a comment does not end a section", "[S]\n// note\nA|HREF", { { "A", "HREF", "[S]" } } },
        { "leading bars skipped", "||A|HREF", { { "A", "HREF", "" } } },
        { "text after a second bar ignored", "A|HREF|comment", { { "A", "HREF", "" } } },
        { "no bar: empty attribute", "A", { { "A", "", "" } } },
        { "empty attribute between bars", "A||HREF", { { "A", "", "" } } },
        { "nothing trimmed", " A|HREF \n", { { " A", "HREF ", "" } } },
        { "CR LF and CR line ends", "[S]\r\nA|HREF\r\nIMG|SRC\rFRAME|SRC",
            { { "A", "HREF", "[S]" }, { "IMG", "SRC", "[S]" }, { "FRAME", "SRC", "[S]" } } },
        { "byte-order mark", "\xEF\xBB\xBF[S]\nA|HREF", { { "A", "HREF", "[S]" } } },
        { "only bars", "|||", { { "", "", "" } } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ParseParserRules(c.text), c.rules);
    }
}

TEST(ParserRulesFile, LookUpsIgnoreLetterCase)
{
    // IMG appears in both sections. FirstRuleForTag matches the whole tag in any letter case and
    // returns the first such rule in file order. IsLinkAttribute looks at every rule of the tag,
    // so LOWSRC from the second section counts too, while a prefix such as ar matches no tag.
    const TParserRules rules(ParseParserRules("[A]\nimg|src\n[B]\nIMG|LowSrc\nAREA|HREF\nA|HREF\n"));
    ASSERT_NE(rules.FirstRuleForTag("IMG"), nullptr);
    EXPECT_EQ(rules.FirstRuleForTag("Img")->Section, "[A]");
    EXPECT_EQ(rules.FirstRuleForTag("a")->Tag, "A");
    EXPECT_EQ(rules.FirstRuleForTag("ar"), nullptr);
    EXPECT_EQ(rules.FirstRuleForTag(""), nullptr);
    EXPECT_TRUE(rules.IsLinkAttribute("IMG", "SRC"));
    EXPECT_TRUE(rules.IsLinkAttribute("img", "lowsrc"));
    EXPECT_FALSE(rules.IsLinkAttribute("img", "href"));
    EXPECT_FALSE(rules.IsLinkAttribute("area", "src"));
    EXPECT_TRUE(rules.IsLinkAttribute("AREA", "href"));
}

TEST(ParserRulesFile, AMissingFileFailsWithTheMessageToShow)
{
    test::TempDir dir;
    // Both a path with no file and a folder path fail. The failed result converts to false and
    // carries the message built with the given contact.
    const TParserRulesLoad load = LoadParserRules(dir.file("parser.ini"), "support@kestrow.example");
    EXPECT_FALSE(load);
    EXPECT_EQ(load.Message, "Kestrow 分析规则文件丢失。请联系技术支持 - support@kestrow.example");
    const TParserRulesLoad folder = LoadParserRules(dir.path().string(), "x");
    EXPECT_FALSE(folder);
}

TEST(ParserRulesFile, LoadingPublishesTheTable)
{
    test::TempDir dir;
    // Loading replaces the process-wide table that ParserRules returns and TKSParser reads, so a
    // rule for an invented tag makes its attribute a page link.
    test::WriteBytes(dir.file("parser.ini"), "[Link Tags]\r\nBLINK|HREF\r\n");
    const TParserRulesLoad load = LoadParserRules(dir.file("parser.ini"));
    ASSERT_TRUE(load);
    EXPECT_EQ(load.RuleCount, 1u);
    EXPECT_TRUE(ParserRules().IsLinkAttribute("blink", "href"));
    TKSParser parser("<blink href=b/x.htm>");
    EXPECT_EQ(parser.NextPageLink(), "b/x.htm");

    // An empty file still loads successfully and leaves the table with no rules.
    test::WriteBytes(dir.file("empty.ini"), "");
    EXPECT_TRUE(LoadParserRules(dir.file("empty.ini")));
    EXPECT_TRUE(ParserRules().Empty());
}

TEST(ParserRulesFile, TheDeliveredFileHoldsWhatTheProgramNeeds)
{
    // Reads the file that ships with the program, so this test fails when a needed tag and
    // attribute pair is missing from it.
    const TParserRulesLoad load = LoadParserRules(DataFolder() + "parser.ini");
    ASSERT_TRUE(load) << load.Message;
    const TParserRules& rules = ParserRules();
    const std::pair<const char*, const char*> required[] = {
        { "A", "HREF" },
        { "FRAME", "SRC" },
        { "SCRIPT", "SRC" },
        { "LINK", "HREF" },
        { "IMG", "SRC" },
        { "BODY", "BACKGROUND" },
        { "TD", "BACKGROUND" },
        { "TABLE", "BACKGROUND" },
        { "BGSOUND", "SRC" },
        { "EMBED", "SRC" },
        { "AREA", "HREF" },
        { "IFRAME", "SRC" },
        { "INPUT", "SRC" },
        { "IMG", "LOWSRC" },
        { "TH", "BACKGROUND" },
        { "OBJECT", "DATA" },
        { "SOURCE", "SRC" },
        { "VIDEO", "SRC" },
        { "VIDEO", "POSTER" },
        { "AUDIO", "SRC" },
        { "META", "URL" },
        // Candidate lists and lazy pictures.
        { "IMG", "SRCSET" },
        { "SOURCE", "SRCSET" },
        { "LINK", "IMAGESRCSET" },
        { "IMG", "DATA-SRCSET" },
        { "IMG", "DATA-ORIGINAL" },
    };
    for (const auto& [tag, attribute] : required)
        EXPECT_TRUE(rules.IsLinkAttribute(tag, attribute)) << tag << " " << attribute;
    // A base must stay as it is when pages are rewritten.
    EXPECT_EQ(rules.FirstRuleForTag("BASE"), nullptr);
    // The first rule of a tag decides for all its values: one section per tag.
    for (const LinkTags& rule : rules.Rules())
        EXPECT_EQ(rules.FirstRuleForTag(rule.Tag)->Section, rule.Section) << rule.Tag;
    EXPECT_EQ(rules.FirstRuleForTag("PARAM")->Section, kPotentialLinkTagsSection);
}

} // namespace
} // namespace ks
