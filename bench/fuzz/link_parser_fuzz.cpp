// Fuzz target for the link parser: every walk must end, every link must
// stand in the document at its position, and rewriting links (longer,
// shorter, empty) must leave the walk finding exactly the links an untouched
// walk finds, with the document holding each replacement where its link was.
//
//   link_parser_fuzz -max_total_time=180 bench/fuzz/corpus tests/fixtures/parser_corpus
#include "content/link_parser.h"

#include "content/file_utils.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using NextLink = std::string (ks::TKSParser::*)();

// Names the broken invariant on stderr before aborting, so the crash report saved with the input
// says which check failed.
void Check(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "link parser invariant broken: %s\n", what);
        std::abort();
    }
}

// The delivered rules plus a few that reach the rarer branches (a potential
// section, a tag without attribute names, odd names).
const ks::TParserRules& FuzzRules()
{
    // Built once, on the first input, and shared by every later walk, so the rules are not parsed
    // again for each input.
    static const ks::TParserRules rules = [] {
        std::string text;
        // A missing or unreadable parser.ini is ignored, and the rules then hold only the appended
        // section.
        try {
            text = ks::LoadRawFile(std::string(KESTROW_DATA_DIR_FOR_BENCH) + "/parser.ini");
        } catch (const ks::TFileError&) {
        }
        text += "\n[Potential Link Tags]\nDIV|DATA\nX\n!--|HREF\n";
        return ks::TParserRules(ks::ParseParserRules(text));
    }();
    return rules;
}

// pos is the link's 1-based position in the document, as LinkPos gives it.
struct Link {
    std::string text;
    std::int64_t pos;
};

std::vector<Link> WalkAll(const std::string& document, NextLink next, std::size_t limit)
{
    ks::TKSParser parser(document, FuzzRules());
    std::vector<Link> links;
    for (std::string link = (parser.*next)(); !link.empty(); link = (parser.*next)()) {
        Check(parser.LinkPos >= 1, "LinkPos below 1");
        Check(parser.Document.compare(static_cast<std::size_t>(parser.LinkPos - 1), link.size(), link) == 0,
            "link not at LinkPos");
        // Checked before each push, so a walk may return at most limit links; one more aborts,
        // which catches a parser that keeps finding links forever.
        Check(links.size() < limit, "walk does not end");
        (void)parser.LinkText();
        links.push_back({ link, parser.LinkPos });
    }
    return links;
}

// Cycles through four kinds by index: a 34-character prefix, the first half (a 5-character link
// keeps 2), nothing, and quote and angle-bracket characters that the walk must not read as markup.
std::string Replacement(const std::string& link, std::size_t i)
{
    switch (i % 4) {
    case 0:
        return "http://mirror.example/long/prefix/" + link;
    case 1:
        return link.substr(0, link.size() / 2);
    case 2:
        return {};
    default:
        return link + ">\"'<";
    }
}

void CheckRewriting(const std::string& document, NextLink next, const std::vector<Link>& original)
{
    ks::TKSParser parser(document, FuzzRules());
    // shift is the total growth so far; after one link gets the 34-character prefix, each later
    // link must sit 34 places further on.
    std::int64_t shift = 0;
    std::string expected;
    std::size_t copied = 0;
    for (std::size_t i = 0; i < original.size(); ++i) {
        const std::string link = (parser.*next)();
        Check(link == original[i].text, "rewriting changed the links found");
        Check(parser.LinkPos == original[i].pos + shift, "rewriting moved LinkPos wrongly");
        (void)parser.LinkText();
        const std::string replacement = Replacement(link, i);
        parser.ReplaceLink(replacement);
        Check(parser.LastLink == replacement, "LastLink is not the replacement");
        shift += static_cast<std::int64_t>(replacement.size()) - static_cast<std::int64_t>(link.size());
        // at is the link's 0-based start in the untouched document and copied the end of the
        // previous link there, so the text between them is appended unchanged before each
        // replacement.
        const std::size_t at = static_cast<std::size_t>(original[i].pos - 1);
        expected.append(document, copied, at - copied);
        expected += replacement;
        copied = at + link.size();
    }
    // Once every original link has been rewritten, the walk must find nothing more, not even in
    // the inserted text.
    Check((parser.*next)().empty(), "rewriting walk found more links");
    expected.append(document, copied, std::string::npos);
    Check(parser.Document == expected, "rewritten document differs");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // The page-level operations read the process-wide table.
    const ks::TParserRulesLoad load
        = ks::LoadParserRules(std::string(KESTROW_DATA_DIR_FOR_BENCH) + "/parser.ini", "fuzz");
    if (!load)
        std::fprintf(stderr, "%s\n", load.Message.c_str());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string document(reinterpret_cast<const char*>(data), size);
    const std::size_t limit = size + 1; // no walk can return more links than characters
    // Each of the four walks runs twice per input: once plainly, then rewriting every link it
    // found.
    for (NextLink next : { &ks::TKSParser::NextPageLink, &ks::TKSParser::NextScriptLink, &ks::TKSParser::NextStyleLink,
             &ks::TKSParser::NextFlashLink }) {
        const std::vector<Link> links = WalkAll(document, next, limit);
        CheckRewriting(document, next, links);
    }

    // FindTagAttribute is driven directly with BASE, a lower-case a and the comment opener, each
    // with HREF and searched from position 1.
    for (const char* tag : { "BASE", "a", "!--" }) {
        ks::TKSParser parser(document, FuzzRules());
        parser.CurrentTag = tag;
        parser.CurrentAttribute = "HREF";
        parser.TagSearchPos = 1;
        const std::string value = parser.FindTagAttribute();
        if (!value.empty()) {
            Check(parser.TagStart >= 1 && parser.TagStart < parser.TagEnd, "tag bounds");
            Check(parser.TagEnd <= static_cast<std::int64_t>(document.size()), "TagEnd past the end");
            // TagEnd is 1-based, so the > it marks is at index TagEnd - 1.
            Check(document[static_cast<std::size_t>(parser.TagEnd - 1)] == '>', "TagEnd is not a >");
        }
    }

    // These calls are checked only for crashes and sanitizer faults; the list is shared by all six
    // calls and is never cleared.
    std::vector<std::string> list;
    for (const char* address : { "http://h.example/d/p.htm", "http://h.example/d/s.js", "http://h.example/m.swf" }) {
        ks::PageResourceLinks(document, address, list);
        ks::PageHyperlinks(document, address, list);
        (void)ks::BaseUrlOf(document, address);
    }
    return 0;
}
