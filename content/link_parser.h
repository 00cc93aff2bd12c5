// content/link_parser.h — the link parser (TKSParser) and its rule table.
//
// The parser walks the text of one downloaded file once, left to right, and
// returns each link as the exact text that stands in the document together
// with its position, so a caller can rewrite it in place. It is not an HTML
// parser: it jumps from tag to tag and reads only the attributes the rule
// table names, plus inline styles and five event-handler attributes; inside
// script and style elements, script files, style sheets and Flash movies it
// picks quoted or delimited strings that look like file addresses.
//
// POSITIONS ARE 1-BASED: Document[LinkPos - 1] is the first character of
// LastLink. ScanPos 0 or less means the walk is over; 0 means "not found" for
// TagStart/TagEnd.
//
//   TKSParser p(R"(<a href="x.htm">Next</a> <img src=a.gif>)");
//   p.NextPageLink()  == "x.htm"   (p.LinkPos == 10, p.CurrentTag == "a",
//                                   p.CurrentAttribute == "href")
//   p.LinkText()      == "Next"
//   p.ReplaceLink("local/x.htm");  // Document changes, the walk stays right
//   p.NextPageLink()  == "a.gif"   (LinkPos points into the changed text)
//   p.NextPageLink()  == ""        (the walk is over; do not reuse p)
//
// Which next-link operation to call follows the file: ".js" NextScriptLink,
// ".swf" NextFlashLink, style sheets NextStyleLink, anything else
// NextPageLink.
//
// Rule file ("parser.ini"): one entry per line. "[...]" starts a section (the
// whole line, brackets included, is the section name); empty lines and lines
// starting with "/" are ignored; every other line is TAG|ATTRIBUTE (leading
// "|" skipped, nothing trimmed, text after a second "|" ignored). Rules of the
// section "[Potential Link Tags]" yield a link only when the value passes
// LooksLikeLink. Tag and attribute names compare without letter case.
//
//   auto load = LoadParserRules(dataFolder + "parser.ini", supportAddress);
//   if (!load) { show load.Message; end the program }
//
// Threads: the process-wide table is filled once at start-up and read-only
// afterwards; any thread may read it. A TKSParser belongs to one walk on one
// thread.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ks {

// One rule of the rule file: a tag name, an attribute name and the section the
// rule stands in ("[Link Tags]", "[Potential Link Tags]" …, empty before the
// first section line).
struct LinkTags {
    std::string Tag;
    std::string Attribute;
    std::string Section;

    bool operator==(const LinkTags&) const = default;
};

// The section whose rules only yield values that pass LooksLikeLink.
inline constexpr std::string_view kPotentialLinkTagsSection = "[Potential Link Tags]";

// The rule table, in file order, with the look-ups the walk needs.
//   rules.FirstRuleForTag("IMG")->Section   section of the first IMG rule
//   rules.IsLinkAttribute("img", "SRC")     true when a rule names both
class TParserRules {
public:
    TParserRules() = default;
    explicit TParserRules(std::vector<LinkTags> rules);

    const std::vector<LinkTags>& Rules() const { return m_rules; }
    bool Empty() const { return m_rules.empty(); }

    // The first rule whose tag name equals tag (letter case ignored), or null.
    const LinkTags* FirstRuleForTag(std::string_view tag) const;
    // True when some rule has both names (letter case ignored).
    bool IsLinkAttribute(std::string_view tag, std::string_view attribute) const;

private:
    struct TagEntry {
        std::string Tag; // as in the first rule
        std::size_t FirstRule = 0; // index into m_rules
        std::vector<std::string> Attributes; // every rule's attribute for this tag
    };
    const TagEntry* FindTag(std::string_view tag) const;

    std::vector<LinkTags> m_rules;
    std::vector<TagEntry> m_tags; // one per distinct tag name, file order
    // Per first letter (folded to 0..31) the indexes into m_tags, in file order.
    std::vector<std::size_t> m_buckets[32];
};

// The rules of a rule file's text (lines end with LF, CR LF or CR).
//   ParseParserRules("[Link Tags]\nA|HREF\n") == {{"A", "HREF", "[Link Tags]"}}
std::vector<LinkTags> ParseParserRules(std::string_view text);

// The start of the message shown when the rule file is missing; " - " and the
// maker's support address follow it.
inline constexpr std::string_view kParserRulesMissingText = "Kestrow 分析规则文件丢失。请联系技术支持";

// Result of LoadParserRules. A missing or unreadable file is fatal for the
// program: Loaded is false and Message holds the text to show (the GUI in an
// error box, the command line on stderr) before ending.
struct TParserRulesLoad {
    bool Loaded = false;
    std::string Message; // empty when Loaded
    std::size_t RuleCount = 0;

    explicit operator bool() const { return Loaded; }
};

// Reads rulesFile and publishes its rules as the process-wide table. Called
// once at start-up, before any thread that parses starts. An empty or
// malformed file is not an error (lines that are not rules are ignored).
// On failure the table is left as it was and Message is
//   kParserRulesMissingText + " - " + supportAddress.
[[nodiscard]] TParserRulesLoad LoadParserRules(const std::string& rulesFile, std::string_view supportAddress = {});

// The process-wide table (empty until LoadParserRules succeeds). The object
// stays valid for the life of the process.
const TParserRules& ParserRules();

// Plausibility test for a text found in a value, a script or a movie:
//   LooksLikeLink("img/a.gif") == true, LooksLikeLink("window.location") == false
bool LooksLikeLink(std::string_view s);
// Stricter test for strings in scripts and handlers: needs .htm/.gif/.jpg/.swf.
//   LooksLikeFileLink("pics/a.jpg") == true, LooksLikeFileLink("a.css") == false
bool LooksLikeFileLink(std::string_view s);

// One walk over one document. Fields are public because callers read them
// after each link (CurrentTag, CurrentAttribute, RuleSection, LinkPos) and set
// them before FindTagAttribute (CurrentTag, CurrentAttribute, TagSearchPos).
class TKSParser {
public:
    // A new parser: ScanPos 1, empty texts, false flags, zero positions.
    // Uses the process-wide rule table unless another is given; a given table
    // must outlive the parser.
    TKSParser();
    explicit TKSParser(std::string document);
    TKSParser(std::string document, const TParserRules& rules);

    // The text walked. Set it before the first call; during the walk only
    // ReplaceLink changes it.
    std::string Document;
    std::string CurrentTag; // name of the tag examined, as written (a, IMG, !--)
    std::string PreviousTag; // tag before the current one; cleared by its closing tag
    std::string CurrentAttribute; // attribute that yielded the last link (empty for script links)
    std::string RuleSection; // section of the first rule for CurrentTag
    bool InScript = false;
    bool InStyle = false;
    bool InHandler = false; // inside an event-handler attribute's value
    std::int64_t ScanPos = 1; // where the walk goes on; 0 or less: the end
    std::int64_t TagSearchPos = 0; // search position of FindTagAttribute
    std::int64_t TagStart = 0; // position of the "<" of the current tag
    std::int64_t TagEnd = 0; // position of the ">" of the tag FindTagAttribute found
    std::string LastLink; // the last link, exactly as it stands in Document
    std::int64_t LinkPos = 0; // position of LastLink's first character
    // LastLink stands in an HTML attribute's value (a link attribute, a
    // candidate of a srcset list, a style attribute or an event handler), so
    // its character references stand for characters (LinkAddress).
    bool AttributeLink = false;

    // The next link, or empty at the end of the walk.
    std::string NextPageLink(); // HTML pages
    std::string NextScriptLink(); // script files
    std::string NextStyleLink(); // style sheets
    std::string NextFlashLink(); // Flash movies (Document holds the bytes)

    // The text after the current tag up to the next tag, on one line, trimmed;
    // empty inside script elements.
    //   "<a href=x.htm>\n  Next\tpage </a>"  ->  "Next page" after the link
    std::string LinkText() const;
    // What LinkText is made of: a view into Document (valid while Document
    // is unchanged), before it is put on one line and trimmed.
    std::string_view LinkTextSource() const;

    // Value of CurrentAttribute in the first CurrentTag tag at or after
    // TagSearchPos; TagStart/TagEnd then hold its "<" and ">". Empty when there
    // is none, when the value runs out of the tag or holds "+" or ";".
    //   p.CurrentTag = "BASE"; p.CurrentAttribute = "HREF"; p.TagSearchPos = 1;
    //   p.FindTagAttribute() == "http://host/dir/"
    std::string FindTagAttribute();

    // Replaces LastLink at LinkPos by newText and keeps the walk in step (the
    // rest of the document is walked as if nothing had changed). Nothing
    // happens when newText equals LastLink or LastLink no longer stands at
    // LinkPos. Afterwards LastLink is newText.
    void ReplaceLink(std::string_view newText);

private:
    // Walk steps; each returns true when it found a link (LastLink, LinkPos set).
    bool NextTag();
    bool AttributeScan();
    bool TagHasStyle() const;
    bool ReadAttributeValue();
    bool ReadStyleValue();
    bool NextListCandidate();
    bool NextStyleValueLink();
    bool HandlerScan();
    bool ScriptStep();
    bool StyleStep();
    bool ImageSetStep();
    bool FoundLink(std::int64_t pos, std::string_view link, bool inAttribute = false);
    std::string ReturnLink();
    void SkipRawText(std::string_view lowerClosingTag);

    const TParserRules* m_rules;
    const LinkTags* m_tagRule = nullptr; // first rule for CurrentTag, or null
    bool m_foundLink = false; // the previous call returned a link
    bool m_styleOnly = false; // the tag has no rule: only its style attribute is read
    // The last attribute-scan token that ran to its delimiter without a ">"
    // ([start, end), 1-based): a token starting inside it ends at the same
    // place, so hostile runs such as "<a a<a<a<a..." are read once.
    std::int64_t m_runStart = 0;
    std::int64_t m_runEnd = 0;
    // The end of the candidate list (srcset) or style attribute whose links
    // are being returned one by one; 0 when none is.
    std::int64_t m_listEnd = 0;
    std::int64_t m_styleEnd = 0;
    bool m_inImageSet = false; // inside image-set( … ) of a style value, element or sheet
    // LinkText's ">" and following "<" for the tag at m_textTagStart.
    mutable std::int64_t m_textTagStart = 0;
    mutable std::int64_t m_textGt = 0;
    mutable std::int64_t m_textLt = 0;
};

// Page-level operations on the process-wide rules. The walk follows
// UrlFileExt(pageAddress): ".js" script, ".swf" Flash, anything else page.
//
// Embedded resources (SCRIPT SRC, LINK HREF, IMG SRC, BODY/TD/TABLE
// BACKGROUND, BGSOUND SRC, EMBED SRC) resolved against UrlBase(pageAddress)
// and appended to list; mailto links and unresolvable links are skipped.
void PageResourceLinks(const std::string& document, std::string_view pageAddress, std::vector<std::string>& list);
// Anchors (A tags) as "absolute address" TAB "link text", appended to list.
void PageHyperlinks(const std::string& document, std::string_view pageAddress, std::vector<std::string>& list);
// The folder address links of the page are relative to: the BASE element's
// HREF resolved against UrlBase(pageAddress), else UrlBase(pageAddress).
//   BaseUrlOf("<base href=\"/d/\">", "http://h/x/p.htm") == "http://h/d/"
std::string BaseUrlOf(const std::string& document, std::string_view pageAddress);
// The same without a copy of the document, for pages of any size: it is lent
// to the look-up and given back unchanged.
std::string BaseUrlOfLent(std::string& document, std::string_view pageAddress);

} // namespace ks
