// The link parser's walk. Positions in the fields are 1-based as the header
// says; the helpers below take and give 1-based positions too, so the steps
// read the same way as the rules they follow. Nothing here allocates per
// character: tokens are views into Document, and the few texts the walk keeps
// (tag names, the link) reuse their buffers.
#include "content/link_parser.h"

#include "content/link_parser_scan.h"
#include "content/text_utils.h"

#include <cstring>

namespace ks {
namespace {

using namespace std::string_view_literals;
using namespace link_scan;

constexpr CharSet kTagNameDelims { "\t\n\r \"'<=>"sv };
constexpr CharSet kAttributeDelims { "\t\n\r ="sv };
constexpr CharSet kValueSkip { "\0\t\n\r \"'="sv };
constexpr CharSet kUnquotedValueEnd { "\t\n\r \"'<>"sv };
constexpr CharSet kStyleValueSkip { "\t\n\r \"'="sv };
constexpr CharSet kStyleValueEnd { "\"<>"sv };
constexpr CharSet kHandlerDelims { "\t\n\r \"'"sv };
constexpr CharSet kHandlerEnd { ");>"sv };
constexpr CharSet kQuotes { "\"'"sv };
constexpr CharSet kScriptPieceDelims { "\t ="sv };
constexpr CharSet kStyleTokenDelims { "'()\""sv };
constexpr CharSet kBaseTagNameSkip { "\n\r \"'="sv };
constexpr CharSet kBaseTagNameEnd { "\t\n\r \"'=>"sv };
constexpr CharSet kBaseValueSkip { "\n\r \"'=\\"sv };
constexpr CharSet kBaseUnquotedValueEnd { " \"'>"sv };

bool IsEventHandler(std::string_view token)
{
    return SameFolded(token, "onclick") || SameFolded(token, "onload") || SameFolded(token, "onmouseover")
        || SameFolded(token, "onmouseout") || SameFolded(token, "onmousedown");
}

// Where a style scan goes next: the earliest "/style", "@import", "url(" or
// "image-set(" at or after from (letters folded). Taking the earliest of the three is the
// same decision as comparing their three positions, in one pass.
enum class StyleMark { None, StyleEnd, Import, Url, ImageSet };

StyleMark NextStyleMark(std::string_view text, Pos from, Pos& at)
{
    for (std::size_t i = from < 1 ? 0 : static_cast<std::size_t>(from - 1); i < text.size(); ++i) {
        switch (text[i]) {
        case '/':
            if (MatchesAt(text, i, "/style")) {
                at = static_cast<Pos>(i) + 1;
                return StyleMark::StyleEnd;
            }
            break;
        case '@':
            if (MatchesAt(text, i, "@import")) {
                at = static_cast<Pos>(i) + 1;
                return StyleMark::Import;
            }
            break;
        case 'u':
        case 'U':
            if (MatchesAt(text, i, "url(")) {
                at = static_cast<Pos>(i) + 1;
                return StyleMark::Url;
            }
            break;
        case 'i':
        case 'I':
            if (MatchesAt(text, i, "image-set(")) {
                at = static_cast<Pos>(i) + 1;
                return StyleMark::ImageSet;
            }
            break;
        default:
            break;
        }
    }
    at = 0;
    return StyleMark::None;
}

constexpr CharSet kCssBlanks { "\t\n\f\r "sv };
constexpr CharSet kListBlanks { "\t\n\f\r "sv };

// Attributes whose value is a list of image candidates ("a.png 1x, b.png
// 2x"): srcset, imagesrcset, data-srcset.
bool IsCandidateList(std::string_view attribute)
{
    return attribute.size() >= 6 && MatchesAt(attribute, attribute.size() - 6, "srcset");
}

// A link found in CSS text: its 0-based place and text.
struct CssLink {
    std::size_t at = 0;
    std::string_view text;
};

// The address of url( … ) whose "(" stands at 0-based open, quoted or not,
// the blanks around it left out; after receives the index past its ")" (or
// limit when it is not closed).
CssLink CssUrlAt(std::string_view doc, std::size_t open, std::size_t limit, std::size_t& after)
{
    std::size_t i = open + 1;
    while (i < limit && kCssBlanks(doc[i]))
        ++i;
    // A quote without its mate is taken as part of the address.
    const std::size_t close
        = i < limit && kQuotes(doc[i]) ? doc.substr(0, limit).find(doc[i], i + 1) : std::string_view::npos;
    if (close != std::string_view::npos) {
        const std::size_t paren = doc.substr(0, limit).find(')', close);
        after = paren == std::string_view::npos ? limit : paren + 1;
        return { i + 1, doc.substr(i + 1, close - (i + 1)) };
    }
    const std::size_t paren = doc.substr(0, limit).find(')', i);
    std::size_t end = paren == std::string_view::npos ? limit : paren;
    after = paren == std::string_view::npos ? limit : paren + 1;
    while (end > i && kCssBlanks(doc[end - 1]))
        --end;
    return { i, doc.substr(i, end - i) };
}

} // namespace

// ---------------------------------------------------------------------------
// TKSParser

TKSParser::TKSParser()
    : m_rules(&ParserRules())
{
}

TKSParser::TKSParser(std::string document)
    : Document(std::move(document))
    , m_rules(&ParserRules())
{
}

TKSParser::TKSParser(std::string document, const TParserRules& rules)
    : Document(std::move(document))
    , m_rules(&rules)
{
}

bool TKSParser::FoundLink(Pos pos, std::string_view link, bool inAttribute)
{
    LinkPos = pos;
    LastLink.assign(link);
    AttributeLink = inAttribute;
    return true;
}

// The text of a title or text-area element is text, whatever it looks
// like: the walk goes on at its closing tag.
void TKSParser::SkipRawText(std::string_view lowerClosingTag)
{
    const std::size_t from = ScanPos < 1 ? Document.size() : static_cast<std::size_t>(ScanPos - 1);
    const std::size_t close = FindFolded(Document, lowerClosingTag, from);
    ScanPos = close == std::string_view::npos ? 0 : static_cast<Pos>(close) + 1;
}

bool TKSParser::NextTag()
{
    const std::string_view doc = Document;
    for (;;) {
        const Pos lt = FindChar(doc, ScanPos, '<');
        if (lt == 0)
            return false;
        TagStart = lt;
        ScanPos = lt + 1;
        const std::string_view name = NextToken(doc, ScanPos, kTagNameDelims);
        CurrentTag.assign(name);
        if (name.empty() || name[0] != '/')
            return true;
        // Closing tags are never returned; the one that closes PreviousTag
        // forgets it (LinkText uses it to tell comments inside scripts).
        if (name.substr(1) == PreviousTag)
            PreviousTag.clear();
        if (ScanPos <= 0)
            return false;
    }
}

std::string TKSParser::ReturnLink()
{
    m_foundLink = true;
    return LastLink;
}

std::string TKSParser::NextPageLink()
{
    const bool continuing = m_foundLink;
    m_foundLink = false;
    if (InHandler && HandlerScan())
        return ReturnLink();
    if (continuing && m_listEnd > 0 && NextListCandidate())
        return ReturnLink();
    if (continuing && m_styleEnd > 0 && NextStyleValueLink())
        return ReturnLink();
    if (continuing && (m_tagRule || m_styleOnly) && !InScript && !InStyle && AttributeScan())
        return ReturnLink();

    const std::string_view doc = Document;
    while (ScanPos > 0) {
        if (InScript) {
            if (ScriptStep())
                return ReturnLink();
            continue;
        }
        if (InStyle) {
            if (StyleStep())
                return ReturnLink();
            continue;
        }
        PreviousTag.assign(CurrentTag);
        if (!NextTag())
            break;
        m_tagRule = m_rules->FirstRuleForTag(CurrentTag);
        if (m_tagRule)
            RuleSection.assign(m_tagRule->Section);
        else
            RuleSection.clear();
        // A tag closed right after its name has no attributes to read.
        const bool hasAttributes = ScanPos >= 2 && doc[ScanPos - 2] != '>';
        // Tags without rules are read only for an inline style, which any
        // element may carry (background pictures of divisions, spans …).
        m_styleOnly = hasAttributes && !m_tagRule && TagHasStyle();
        const bool found = hasAttributes && (m_tagRule || m_styleOnly) && AttributeScan();
        if (SameFolded(CurrentTag, "script"))
            InScript = true;
        else if (SameFolded(CurrentTag, "style"))
            InStyle = true;
        if (found)
            return ReturnLink();
        if (SameFolded(CurrentTag, "title"))
            SkipRawText("</title");
        else if (SameFolded(CurrentTag, "textarea"))
            SkipRawText("</textarea");
    }
    return {};
}

// True when the tag from ScanPos to its ">" holds "style" (letters folded).
bool TKSParser::TagHasStyle() const
{
    const std::string_view doc = Document;
    const Pos gt = FindChar(doc, ScanPos, '>');
    const std::size_t from = static_cast<std::size_t>(ScanPos - 1);
    const std::size_t end = gt == 0 ? doc.size() : static_cast<std::size_t>(gt - 1);
    return FindFolded(doc.substr(from, end - from), "style") != std::string_view::npos;
}

bool TKSParser::AttributeScan()
{
    const std::string_view doc = Document;
    const Pos n = static_cast<Pos>(doc.size());
    LastLink.clear();
    while (ScanPos > 0) {
        // The next token (delimited by blanks and "="). A ">" in it ends the
        // tag, and decides before any "<" in it, so reading stops at ">".
        Pos i = ScanPos - 1;
        while (i < n && kAttributeDelims(doc[i]))
            ++i;
        if (i >= n) {
            ScanPos = 0;
            return false;
        }
        const Pos start = i + 1;
        Pos end; // 0-based index of the delimiter, or n
        if (start > m_runStart && start < m_runEnd && m_runEnd <= n + 1) {
            end = m_runEnd - 1;
        } else {
            while (i < n && !kAttributeDelims(doc[i]) && doc[i] != '>')
                ++i;
            if (i < n && doc[i] == '>') {
                ScanPos = i + 2;
                return false;
            }
            end = i;
            m_runStart = start;
            m_runEnd = end + 1;
        }
        const std::string_view token = doc.substr(start - 1, end - (start - 1));
        ScanPos = end == n ? 0 : end + 2;
        if (const std::size_t lt = token.find('<'); lt != std::string_view::npos) {
            ScanPos = start + static_cast<Pos>(lt);
            return false;
        }
        // In a refresh's content="0;URL=next.htm" the word "url" follows the
        // delay and a ";" within one token.
        std::string_view name = token;
        if (SameFolded(CurrentTag, "meta"))
            if (const std::size_t semicolon = name.rfind(';'); semicolon != std::string_view::npos)
                name.remove_prefix(semicolon + 1);
        if (m_styleOnly) {
            if (SameFolded(token, "style")) {
                CurrentAttribute.assign(token);
                if (ReadStyleValue())
                    return true;
            }
        } else if (m_rules->IsLinkAttribute(CurrentTag, name)) {
            CurrentAttribute.assign(name);
            if (ReadAttributeValue())
                return true;
        } else if (SameFolded(token, "style")) {
            CurrentAttribute.assign(token);
            if (ReadStyleValue())
                return true;
        } else if (IsEventHandler(token)) {
            InHandler = true;
            if (HandlerScan())
                return true;
        }
    }
    return false;
}

bool TKSParser::ReadAttributeValue()
{
    const std::string_view doc = Document;
    const Pos n = static_cast<Pos>(doc.size());
    Pos p = ScanPos < 1 ? n + 1 : ScanPos;
    while (p <= n && kValueSkip(doc[p - 1])) {
        const bool quote = kQuotes(doc[p - 1]);
        ++p;
        if (quote)
            break;
    }
    const char before = p >= 2 && p - 2 < n ? doc[p - 2] : '\0';
    Pos end;
    if (before == '"' || before == '\'')
        end = FindFrom(doc, p, [before](char c) { return c == before || c == '>'; });
    else
        end = FindFrom(doc, p, kUnquotedValueEnd);
    ScanPos = end;
    const std::string_view value = p <= n ? doc.substr(p - 1, end - p) : std::string_view {};

    if (ContainsFolded(value, "javascript:")) {
        // A script call in a link attribute: the link is the quoted address
        // inside it, as in javascript:openWindow('page.htm').
        std::size_t open = value.find('"');
        if (open == std::string_view::npos)
            open = value.find('\'');
        if (open == std::string_view::npos)
            return LooksLikeLink(value) && FoundLink(p, value, true);
        std::string_view inner = value.substr(open + 1);
        inner = inner.substr(0, inner.find(value[open]));
        return LooksLikeLink(inner) && FoundLink(p + static_cast<Pos>(open) + 1, inner, true);
    }
    if (IsCandidateList(CurrentAttribute) && !value.empty()) {
        ScanPos = p;
        m_listEnd = end;
        return NextListCandidate();
    }
    if (m_tagRule && m_tagRule->Section == kPotentialLinkTagsSection && !LooksLikeLink(value))
        return false;
    return !value.empty() && FoundLink(p, value, true);
}

// The next address of a candidate list, from ScanPos up to m_listEnd: each
// candidate is an address, blanks, and descriptors ("2x", "480w") up to the
// next comma. An address that ends in commas has no descriptors.
bool TKSParser::NextListCandidate()
{
    const std::string_view doc = Document;
    const std::size_t limit = static_cast<std::size_t>(m_listEnd - 1);
    std::size_t i = ScanPos < 1 ? limit : static_cast<std::size_t>(ScanPos - 1);
    while (i < limit) {
        while (i < limit && (kListBlanks(doc[i]) || doc[i] == ','))
            ++i;
        const std::size_t start = i;
        while (i < limit && !kListBlanks(doc[i]))
            ++i;
        std::size_t end = i;
        bool endedByComma = false;
        while (end > start && doc[end - 1] == ',') {
            --end;
            endedByComma = true;
        }
        if (!endedByComma) {
            const std::size_t comma = doc.substr(0, limit).find(',', i);
            i = comma == std::string_view::npos ? limit : comma + 1;
        }
        if (end > start) {
            ScanPos = static_cast<Pos>(i) + 1;
            return FoundLink(static_cast<Pos>(start) + 1, doc.substr(start, end - start), true);
        }
    }
    ScanPos = m_listEnd;
    m_listEnd = 0;
    return false;
}

bool TKSParser::ReadStyleValue()
{
    const std::string_view doc = Document;
    const Pos n = static_cast<Pos>(doc.size());
    Pos p = ScanPos < 1 ? n + 1 : ScanPos;
    char quote = '\0';
    while (p <= n && kStyleValueSkip(doc[p - 1])) {
        const char c = doc[p - 1];
        ++p;
        if (kQuotes(c)) {
            quote = c;
            break;
        }
    }
    // A quoted value may hold the other quote (url("a.gif") in style='…').
    const Pos end = quote != '\0' ? FindFrom(doc, p, [quote](char c) { return c == quote || c == '<' || c == '>'; })
                                  : FindFrom(doc, p, kStyleValueEnd);
    ScanPos = end;
    const std::string_view text = p <= n ? doc.substr(p - 1, end - p) : std::string_view {};
    if (FindFolded(text, "url(") == std::string_view::npos && FindFolded(text, "image-set(") == std::string_view::npos)
        return LooksLikeLink(text) && FoundLink(p, text, true);
    ScanPos = p;
    m_styleEnd = end;
    m_inImageSet = false;
    return NextStyleValueLink();
}

// The next address of a style attribute, from ScanPos up to m_styleEnd:
// every url( … ), and the quoted addresses of image-set( … ).
bool TKSParser::NextStyleValueLink()
{
    const std::string_view doc = Document;
    const std::size_t limit = static_cast<std::size_t>(m_styleEnd - 1);
    std::size_t i = ScanPos < 1 ? limit : static_cast<std::size_t>(ScanPos - 1);
    for (; i < limit; ++i) {
        const char c = doc[i];
        if ((c == 'u' || c == 'U') && MatchesAt(doc, i, "url(")) {
            std::size_t after = limit;
            const CssLink link = CssUrlAt(doc, i + 3, limit, after);
            ScanPos = static_cast<Pos>(after) + 1;
            if (LooksLikeLink(link.text))
                return FoundLink(static_cast<Pos>(link.at) + 1, link.text, true);
            i = after - 1;
        } else if ((c == 'i' || c == 'I') && MatchesAt(doc, i, "image-set(")) {
            m_inImageSet = true;
            i += 9;
        } else if (m_inImageSet && kQuotes(c)) {
            const std::size_t close = doc.substr(0, limit).find(c, i + 1);
            const std::size_t end = close == std::string_view::npos ? limit : close;
            const std::string_view text = doc.substr(i + 1, end - (i + 1));
            ScanPos = static_cast<Pos>(end) + 2;
            if (LooksLikeLink(text))
                return FoundLink(static_cast<Pos>(i) + 2, text, true);
            i = end;
        } else if (m_inImageSet && c == ')') {
            m_inImageSet = false;
        }
    }
    ScanPos = m_styleEnd;
    m_styleEnd = 0;
    m_inImageSet = false;
    return false;
}

bool TKSParser::HandlerScan()
{
    const std::string_view doc = Document;
    const Pos n = static_cast<Pos>(doc.size());
    while (ScanPos > 0) {
        Pos i = ScanPos - 1;
        while (i < n && kHandlerDelims(doc[i]))
            ++i;
        if (i >= n) {
            ScanPos = 0;
            return false;
        }
        const Pos first = i;
        for (; i < n && !kHandlerDelims(doc[i]); ++i) {
            // The first ")", ";" or ">" ends the handler's code.
            if (kHandlerEnd(doc[i])) {
                ScanPos = i + 2;
                InHandler = false;
                return false;
            }
        }
        ScanPos = i == n ? 0 : i + 2;
        const std::string_view token = doc.substr(first, i - first);
        if (LooksLikeLink(token) && LooksLikeFileLink(token))
            return FoundLink(first + 1, token, true);
    }
    return false;
}

bool TKSParser::ScriptStep()
{
    const std::string_view doc = Document;
    const Pos n = static_cast<Pos>(doc.size());
    if (ScanPos < 1 || ScanPos > n) {
        ScanPos = 0;
        return false;
    }
    // Quotes delimit the tokens, so they alternate between code and the
    // contents of string literals. The first "/script" ends the element
    // wherever it stands in a token, so reading stops there.
    Pos i = ScanPos - 1;
    while (i < n && kQuotes(doc[i]))
        ++i;
    if (i >= n) {
        ScanPos = 0;
        return false;
    }
    const Pos first = i;
    for (; i < n && !kQuotes(doc[i]); ++i) {
        if (doc[i] == '/' && MatchesAt(doc, static_cast<std::size_t>(i), "/script")) {
            ScanPos = i + 1 + 7;
            InScript = false;
            return false;
        }
    }
    ScanPos = i == n ? 0 : i + 2;
    const Pos start = first + 1;
    const std::string_view token = doc.substr(first, i - first);
    if (LooksLikeLink(token) && LooksLikeFileLink(token)) {
        CurrentAttribute.clear();
        return FoundLink(start, token);
    }
    if (!ContainsFolded(token, "href=") && !ContainsFolded(token, "src="))
        return false;
    // Markup written by the script: take the first address-like piece.
    std::size_t k = 0;
    while (k < token.size()) {
        while (k < token.size() && kScriptPieceDelims(token[k]))
            ++k;
        std::size_t j = k;
        while (j < token.size() && !kScriptPieceDelims(token[j]))
            ++j;
        const std::string_view piece = token.substr(k, j - k);
        if (!piece.empty() && LooksLikeLink(piece) && LooksLikeFileLink(piece)) {
            CurrentAttribute.clear();
            return FoundLink(start + static_cast<Pos>(k), piece);
        }
        k = j;
    }
    return false;
}

bool TKSParser::StyleStep()
{
    if (m_inImageSet)
        return ImageSetStep();
    const std::string_view doc = Document;
    Pos at = 0;
    const StyleMark mark = NextStyleMark(doc, ScanPos, at);
    if (mark == StyleMark::None || mark == StyleMark::StyleEnd) {
        // The first "/style" ends a style element, even inside a path.
        ScanPos = mark == StyleMark::None ? 0 : at + 6;
        InStyle = false;
        return false;
    }
    if (mark == StyleMark::ImageSet) {
        m_inImageSet = true;
        ScanPos = at + 10;
        return false;
    }
    if (mark == StyleMark::Url) {
        std::size_t after = doc.size();
        const CssLink link = CssUrlAt(doc, static_cast<std::size_t>(at - 1) + 3, doc.size(), after);
        if (!link.text.empty() && LooksLikeLink(link.text)) {
            ScanPos = after >= doc.size() ? 0 : static_cast<Pos>(after) + 1;
            return FoundLink(static_cast<Pos>(link.at) + 1, link.text);
        }
        // Anything else (url(#id), data) ends the style element.
        ScanPos = static_cast<Pos>(link.at) + 2;
        InStyle = false;
        return false;
    }
    ScanPos = at;
    NextToken(doc, ScanPos, kStyleTokenDelims); // the keyword @import
    Pos start = 0;
    const std::string_view candidate = NextToken(doc, ScanPos, kStyleTokenDelims, start);
    if (!candidate.empty() && LooksLikeLink(candidate))
        return FoundLink(start, candidate);
    ScanPos = candidate.empty() ? 0 : start + 1;
    InStyle = false;
    return false;
}

// Inside image-set( … ) of a style element or sheet: its quoted addresses
// and url( … ) ones, up to its ")".
bool TKSParser::ImageSetStep()
{
    const std::string_view doc = Document;
    std::size_t i = ScanPos < 1 ? doc.size() : static_cast<std::size_t>(ScanPos - 1);
    for (; i < doc.size(); ++i) {
        const char c = doc[i];
        if (c == ')') {
            m_inImageSet = false;
            ScanPos = static_cast<Pos>(i) + 2;
            return false;
        }
        if ((c == 'u' || c == 'U') && MatchesAt(doc, i, "url(")) {
            std::size_t after = doc.size();
            const CssLink link = CssUrlAt(doc, i + 3, doc.size(), after);
            ScanPos = static_cast<Pos>(after) + 1;
            return !link.text.empty() && LooksLikeLink(link.text)
                && FoundLink(static_cast<Pos>(link.at) + 1, link.text);
        }
        if (kQuotes(c)) {
            const std::size_t close = doc.find(c, i + 1);
            const std::size_t end = close == std::string_view::npos ? doc.size() : close;
            const std::string_view text = doc.substr(i + 1, end - (i + 1));
            ScanPos = static_cast<Pos>(end) + 2;
            return LooksLikeLink(text) && FoundLink(static_cast<Pos>(i) + 2, text);
        }
        if (c == '<') // a style element ends here at the latest
            break;
    }
    m_inImageSet = false;
    ScanPos = static_cast<Pos>(i) + 1;
    return false;
}

std::string TKSParser::NextScriptLink()
{
    while (ScanPos > 0)
        if (ScriptStep())
            return LastLink;
    return {};
}

std::string TKSParser::NextStyleLink()
{
    while (ScanPos > 0)
        if (StyleStep())
            return LastLink;
    return {};
}

std::string TKSParser::NextFlashLink()
{
    // A movie's constant strings are zero-terminated; the text between two
    // runs of zero bytes is one candidate.
    const std::string_view doc = Document;
    const std::size_t n = doc.size();
    while (ScanPos > 0) {
        const Pos zero = FindChar(doc, ScanPos, '\0');
        if (zero == 0)
            break;
        std::size_t first = static_cast<std::size_t>(zero); // 0-based index after the zero byte
        while (first < n && doc[first] == '\0')
            ++first;
        if (first >= n)
            break;
        const void* hit = std::memchr(doc.data() + first, '\0', n - first);
        if (!hit)
            break;
        const std::size_t last = static_cast<const char*>(hit) - doc.data();
        ScanPos = static_cast<Pos>(last) + 1; // on the terminating zero byte
        const std::string_view text = doc.substr(first, last - first);
        auto named = [](std::string_view s) {
            return ContainsFolded(s, ".htm") || ContainsFolded(s, ".swf") || ContainsFolded(s, ".txt");
        };
        if (!named(text))
            continue;
        std::size_t pieceStart = 0;
        std::string_view piece;
        for (;;) {
            const std::size_t quote = text.find('\'', pieceStart);
            piece = text.substr(pieceStart, quote == std::string_view::npos ? quote : quote - pieceStart);
            if (named(piece) || quote == std::string_view::npos)
                break;
            pieceStart = quote + 1;
        }
        if (LooksLikeLink(piece)) {
            FoundLink(static_cast<Pos>(first + pieceStart) + 1, piece);
            return LastLink;
        }
    }
    ScanPos = -1;
    return {};
}

std::string TKSParser::LinkText() const
{
    return CleanText(LinkTextSource());
}

std::string_view TKSParser::LinkTextSource() const
{
    if (SameFolded(CurrentTag, "script") || (CurrentTag == "!--" && SameFolded(PreviousTag, "script")))
        return {};
    const std::string_view doc = Document;
    // Callers ask after every link; a tag may carry many links, so the
    // search from its "<" is done once per tag.
    const Pos n = static_cast<Pos>(doc.size());
    const bool remembered = m_textTagStart != 0 && m_textTagStart == TagStart && m_textGt <= n
        && (m_textGt == 0 || doc[m_textGt - 1] == '>') && m_textLt <= n && (m_textLt == 0 || doc[m_textLt - 1] == '<');
    if (!remembered) {
        m_textTagStart = TagStart;
        m_textGt = FindChar(doc, TagStart < 1 ? 1 : TagStart, '>');
        m_textLt = m_textGt == 0 ? 0 : FindChar(doc, m_textGt + 1, '<');
    }
    if (m_textGt == 0)
        return {};
    const std::size_t end = m_textLt == 0 ? doc.size() : static_cast<std::size_t>(m_textLt - 1);
    return doc.substr(static_cast<std::size_t>(m_textGt), end - static_cast<std::size_t>(m_textGt));
}

std::string TKSParser::FindTagAttribute()
{
    const std::string_view doc = Document;
    const Pos n = static_cast<Pos>(doc.size());
    if (TagSearchPos < 1)
        TagSearchPos = 1;
    for (;;) {
        const Pos lt = FindChar(doc, TagSearchPos, '<');
        if (lt == 0)
            return {};
        TagStart = lt;
        TagSearchPos = lt + 1;
        Pos p = lt + 1;
        while (p <= n && kBaseTagNameSkip(doc[p - 1]))
            ++p;
        // Compare only as far as the wanted name reaches, so a run of "<"
        // without names costs no more than reading it once.
        const std::size_t length = CurrentTag.size();
        const std::size_t from = static_cast<std::size_t>(p - 1);
        if (from + length <= doc.size() && SameText(doc.substr(from, length), CurrentTag)
            && (from + length == doc.size() || kBaseTagNameEnd(doc[from + length])))
            break;
    }
    TagEnd = FindChar(doc, TagStart, '>');
    if (TagEnd == 0 || CurrentAttribute.empty())
        return {};

    // The attribute's name, followed by what may follow a name in a tag.
    const std::string lowerAttribute = LowerCase(CurrentAttribute);
    std::size_t from = static_cast<std::size_t>(TagStart - 1);
    Pos p = 0;
    for (;;) {
        const std::size_t hit = FindFolded(doc, lowerAttribute, from);
        if (hit == std::string_view::npos || static_cast<Pos>(hit) + 1 > TagEnd)
            return {};
        const std::size_t after = hit + lowerAttribute.size();
        if (after < doc.size() && (doc[after] == ' ' || doc[after] == '=' || kQuotes(doc[after]))) {
            p = static_cast<Pos>(after) + 1;
            break;
        }
        from = hit + 1;
    }
    const Pos attributeEnd = p;

    bool sawEquals = false;
    while (p <= n && p <= TagEnd) {
        const char c = doc[p - 1];
        if (c == '"') {
            ++p;
            break;
        }
        if (!kBaseValueSkip(c))
            break;
        sawEquals = sawEquals || c == '=';
        ++p;
    }
    if (!sawEquals || p > TagEnd)
        return {};

    const char before = doc[p - 2];
    const Pos end = kQuotes(before) ? FindFrom(doc, p, [before](char c) { return c == before || c == '>'; })
                                    : FindFrom(doc, p, kBaseUnquotedValueEnd);
    if (end > TagEnd)
        return {};
    std::string value(doc.substr(p - 1, end - p));
    if (FindFirstOf(value, "+;") != std::string::npos)
        return {};
    if (ContainsFolded(value, "javascript:")) {
        const Pos open = FindChar(doc, attributeEnd, '\'');
        const Pos close = open == 0 ? 0 : FindChar(doc, open + 1, '\'');
        if (close != 0 && close < TagEnd)
            value.assign(doc.substr(open, close - open - 1));
    }
    return value;
}

void TKSParser::ReplaceLink(std::string_view newText)
{
    if (newText == LastLink)
        return;
    const std::size_t oldLength = LastLink.size();
    if (LinkPos < 1 || static_cast<std::size_t>(LinkPos - 1) > Document.size()
        || Document.compare(static_cast<std::size_t>(LinkPos - 1), oldLength, LastLink) != 0)
        return;
    Document.replace(static_cast<std::size_t>(LinkPos - 1), oldLength, newText);
    const Pos delta = static_cast<Pos>(newText.size()) - static_cast<Pos>(oldLength);
    const Pos linkEnd = LinkPos + static_cast<Pos>(oldLength);
    auto shift = [&](Pos& pos) {
        if (pos >= linkEnd)
            pos += delta;
    };
    // Only a walk that goes on after the link moves with it; an ended walk
    // (ScanPos 0 or less) must stay ended.
    if (ScanPos > LinkPos)
        ScanPos += delta;
    shift(TagSearchPos);
    shift(TagEnd);
    shift(m_listEnd);
    shift(m_styleEnd);
    m_runStart = m_runEnd = 0;
    // LinkText's remembered "<" and ">" stay valid unless the change brought
    // or took away one of them.
    const bool marksChanged
        = FindFirstOf(newText, "<>") != std::string_view::npos || FindFirstOf(LastLink, "<>") != std::string::npos;
    if (marksChanged)
        m_textTagStart = 0;
    shift(m_textGt);
    shift(m_textLt);
    LastLink.assign(newText);
}

} // namespace ks
