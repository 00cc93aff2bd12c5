/*
 * Collects a saved page's frames and resources in saving order. LinksOfDocument walks a document
 * with TKSParser and classifies each reported link with KindOf. It resolves each link with
 * SavedResourceAddress and sorts it into TDocumentLinks; ObjectMovieLinks adds the ".swf"
 * addresses of <object> elements. AddDocument then feeds the groups to AddResource in order: <link
 * href>, then each sheet through AddSheet, then groups 3 to 9, then the pictures of the sheets,
 * then frames. AddSheet fetches each sheet once and follows its @imports. m_known holds addresses
 * folded to lower case and lists each address once across every document added.
 */
#include "content/page_resources.h"

#include "content/attribute_value.h"
#include "content/link_parser.h"
#include "content/text_utils.h"
#include "content/url.h"

#include <array>

namespace ks {
namespace {

// Imports nested deeper than this are taken for a loop.
constexpr int kMaxImportDepth = 16;

// The numbers are the saving-order groups. Frame goes to frames and StyleImport to sheets.
// StylePicture has no case in GroupOf, so it falls to group 9.
enum class TKind {
    Skip,
    Frame,
    Link, // 1
    Script, // 3
    Embed, // 4
    Image, // 5
    Background, // 7
    Modern, // 8
    StylePicture, // 9
    StyleImport, // 2, from a <style> element
};

struct TTagRule {
    std::string_view tag;
    std::string_view attribute; // empty: any attribute the parser reports
    TKind kind;
};

// First match wins; a tag the parser reports that is not here is no
// resource (a, area, meta, param ...).
constexpr std::array<TTagRule, 15> kTagRules { {
    { "FRAME", "SRC", TKind::Frame },
    { "IFRAME", "SRC", TKind::Frame },
    { "LINK", "HREF", TKind::Link },
    { "LINK", "", TKind::Modern },
    { "SCRIPT", "SRC", TKind::Script },
    { "EMBED", "SRC", TKind::Embed },
    { "IMG", "SRC", TKind::Image },
    { "IMG", "", TKind::Modern },
    { "BODY", "BACKGROUND", TKind::Background },
    { "TABLE", "BACKGROUND", TKind::Background },
    { "TD", "BACKGROUND", TKind::Background },
    { "BGSOUND", "SRC", TKind::Background },
    { "SOURCE", "", TKind::Modern },
    { "VIDEO", "", TKind::Modern },
    { "AUDIO", "", TKind::Modern },
} };

// These tags count as Modern with any attribute, but only after no rule in kTagRules matched.
constexpr std::array<std::string_view, 5> kOtherModernTags { "TRACK", "INPUT", "OBJECT", "TR", "TH" };

TKind KindOf(const TKSParser& parser)
{
    // A script element's own address is read as its tag opens it.
    if (SameText(parser.CurrentTag, "SCRIPT") && SameText(parser.CurrentAttribute, "SRC") && !parser.InHandler)
        return TKind::Script;
    // Links inside script text or inside event-handler values are not resources.
    if (parser.InScript || parser.InHandler)
        return TKind::Skip;
    // Checked before the tag rules, so a url() in <img style=...> goes to group 9, not to the
    // Modern group.
    if (SameText(parser.CurrentAttribute, "style"))
        return TKind::StylePicture;
    // Inside a <style> element, the text from the previous ";", "{" or "}" up to the link decides.
    // In "@import url(a.css); body{background:url(b.png)}", a.css has "@import" before it and is
    // StyleImport; b.png follows "{" and is StylePicture. LinkPos - 1 is taken as the link's
    // index.
    if (parser.InStyle || SameText(parser.CurrentTag, "style")) {
        const std::string_view doc = parser.Document;
        const std::size_t at = parser.LinkPos > 0 ? static_cast<std::size_t>(parser.LinkPos - 1) : 0;
        const std::size_t statement = doc.find_last_of(";{}", at);
        const std::size_t from = statement == std::string_view::npos ? 0 : statement;
        const bool import = FindText(doc.substr(from, at - from), "@import") != std::string_view::npos;
        return import ? TKind::StyleImport : TKind::StylePicture;
    }
    for (const TTagRule& rule : kTagRules)
        if (SameText(parser.CurrentTag, rule.tag)
            && (rule.attribute.empty() || SameText(parser.CurrentAttribute, rule.attribute)))
            return rule.kind;
    for (std::string_view tag : kOtherModernTags)
        if (SameText(parser.CurrentTag, tag))
            return TKind::Modern;
    return TKind::Skip;
}

// The text of the tag that starts at the 1-based position tagStart.
std::string_view TagText(std::string_view doc, std::int64_t tagStart)
{
    // The tag's text without its ">"; the rest of the document when no ">" follows; empty for a
    // position outside the document.
    if (tagStart < 1 || static_cast<std::size_t>(tagStart) > doc.size())
        return {};
    const std::size_t from = static_cast<std::size_t>(tagStart - 1);
    const std::size_t gt = doc.find('>', from);
    return doc.substr(from, gt == std::string_view::npos ? std::string_view::npos : gt - from);
}

// "stylesheet" anywhere in the tag counts, so rel="alternate stylesheet" does too.
bool IsStyleSheetLink(const TKSParser& parser)
{
    return FindText(TagText(parser.Document, parser.TagStart), "stylesheet") != std::string_view::npos;
}

// One document's links, sorted into the saving order's groups.
struct TDocumentLinks {
    std::vector<std::string> frames;
    // Index 1 (group 2) is never filled: GroupOf never returns it, and sheets hold that group
    // instead.
    std::vector<std::string> groups[9]; // groups 1..9 at 0..8
    // Group 2: the sheets in document order; an entry is a sheet to read.
    std::vector<std::string> sheets;
};

// The index is the group number minus one. Every kind without a case of its own lands at index 8.
std::vector<std::string>& GroupOf(TDocumentLinks& links, TKind kind)
{
    switch (kind) {
    case TKind::Link:
        return links.groups[0];
    case TKind::Script:
        return links.groups[2];
    case TKind::Embed:
        return links.groups[3];
    case TKind::Image:
        return links.groups[4];
    case TKind::Background:
        return links.groups[6];
    case TKind::Modern:
        return links.groups[7];
    default:
        return links.groups[8];
    }
}

TDocumentLinks LinksOfDocument(const std::string& document, const std::string& base)
{
    TDocumentLinks links;
    TKSParser parser(document);
    for (std::string link = parser.NextPageLink(); !link.empty(); link = parser.NextPageLink()) {
        const TKind kind = KindOf(parser);
        if (kind == TKind::Skip)
            continue;
        // AttributeLink tells SavedResourceAddress whether the link was an attribute value.
        const std::string address = SavedResourceAddress(link, parser.AttributeLink, base);
        if (address.empty())
            continue;
        if (kind == TKind::Frame) {
            links.frames.push_back(address);
            continue;
        }
        if (kind == TKind::StyleImport) {
            links.sheets.push_back(address);
            continue;
        }
        GroupOf(links, kind).push_back(address);
        // A stylesheet link is listed in group 1 and queued for reading; AddResource drops the
        // second listing of its address.
        if (kind == TKind::Link && IsStyleSheetLink(parser))
            links.sheets.push_back(address);
    }
    // Movie addresses are taken as attribute values and go to index 5 (group 6).
    for (const std::string& movie : ObjectMovieLinks(document)) {
        const std::string address = SavedResourceAddress(movie, true, base);
        if (!address.empty())
            links.groups[5].push_back(address);
    }
    return links;
}

bool IsSkippedScheme(std::string_view link)
{
    static constexpr std::array<std::string_view, 6> kSchemes {
        "data:", "blob:", "javascript:", "file:", "about:", "mailto:"
    };
    const std::string trimmed = Trim(link);
    for (std::string_view scheme : kSchemes)
        if (StartsText(trimmed, scheme))
            return true;
    // Surrounding blanks are ignored; an empty link or one starting with "#" is also skipped.
    return trimmed.empty() || trimmed.front() == '#';
}

} // namespace

std::string SavedResourceAddress(std::string_view link, bool inAttribute, std::string_view base)
{
    if (IsSkippedScheme(link))
        return {};
    const std::string address = LinkAddress(link, inAttribute);
    if (IsSkippedScheme(address))
        return {};
    std::string absolute = UrlWithoutFragment(AbsoluteUrl(address, base));
    if (!StartsText(absolute, "http://") && !StartsText(absolute, "https://"))
        return {};
    return absolute;
}

std::vector<std::string> ObjectMovieLinks(std::string_view document)
{
    std::vector<std::string> links;
    std::size_t from = 0;
    while ((from = FindText(document, "<object", from)) != std::string_view::npos) {
        std::size_t end = FindText(document, "</object", from);
        if (end == std::string_view::npos)
            end = document.size();
        const std::size_t innerStart = document.find('>', from);
        // An element whose opening tag has no ">" before its end has no inner text to scan, and
        // the search moves past it.
        if (innerStart == std::string_view::npos || innerStart >= end) {
            from = end;
            continue;
        }
        const std::string_view inner = document.substr(innerStart + 1, end - innerStart - 1);
        for (std::size_t swf = FindText(inner, ".swf"); swf != std::string_view::npos;
             swf = FindText(inner, ".swf", swf + 4)) {
            // In the header's example, the ".swf" of value="movie/intro.swf" has the quote after
            // "value=" as its nearest opener and the next quote as its closer. That gives
            // "movie/intro.swf".
            const std::size_t open = inner.find_last_of("\"'=", swf);
            const std::size_t start = open == std::string_view::npos ? 0 : open + 1;
            const std::size_t close = inner.find_first_of("\"'", swf);
            const std::string_view link
                = inner.substr(start, close == std::string_view::npos ? std::string_view::npos : close - start);
            const std::string trimmed = Trim(link);
            if (!trimmed.empty())
                links.push_back(trimmed);
        }
        // The search goes on from this element's "</object", or from the end of the document.
        from = end;
    }
    return links;
}

// With an empty fetcher no sheet is read; AddSheet checks for this.
TPageResources::TPageResources(TSheetFetcher fetchSheet)
    : m_fetchSheet(std::move(fetchSheet))
{
}

// The first spelling of an address is kept. A later one that differs only in letter case is
// dropped.
void TPageResources::AddResource(const std::string& address)
{
    if (m_known.insert(LowerCase(address)).second)
        m_resources.push_back(address);
}

void TPageResources::AddDocument(const std::string& document, std::string_view address)
{
    // The document's own address is marked known, so a link back to it is neither a resource nor a
    // frame.
    m_known.insert(LowerCase(UrlWithoutFragment(address)));
    const TDocumentLinks links = LinksOfDocument(document, BaseUrlOf(document, address));
    for (const std::string& link : links.groups[0])
        AddResource(link);
    std::vector<std::string> sheetPictures;
    // Pictures from every sheet are gathered here and added only after group 9's inline-style
    // links.
    for (const std::string& sheet : links.sheets)
        AddSheet(sheet, sheetPictures, 0);
    for (int group = 2; group < 8; ++group)
        for (const std::string& link : links.groups[group])
            AddResource(link);
    for (const std::string& link : links.groups[8])
        AddResource(link);
    for (const std::string& link : sheetPictures)
        AddResource(link);
    // Frames share m_known with the resources, so an address already seen as a resource or
    // document is not taken as a frame.
    for (const std::string& frame : links.frames)
        if (m_known.insert(LowerCase(frame)).second)
            m_frames.push_back(frame);
}

// The sheet is listed even when it is not read. Only sheets within the depth limit are read: depth
// 0 is the top sheet, and one at depth 17 is listed but not read. Each address, letters folded, is
// read at most once, which also ends import loops.
void TPageResources::AddSheet(const std::string& address, std::vector<std::string>& sheetPictures, int depth)
{
    AddResource(address);
    if (depth > kMaxImportDepth || !m_sheetsRead.insert(LowerCase(address)).second || !m_fetchSheet)
        return;
    const std::optional<std::string> text = m_fetchSheet(address);
    if (!text)
        return;
    TKSParser parser(*text);
    std::vector<std::string> imports;
    for (std::string link = parser.NextStyleLink(); !link.empty(); link = parser.NextStyleLink()) {
        // A sheet's links are relative to the sheet itself, not to the page.
        const std::string resolved = SavedResourceAddress(link, false, address);
        if (resolved.empty())
            continue;
        const std::string_view doc = parser.Document;
        // The same statement test as KindOf, so "@import" before the link in its statement marks
        // an import.
        const std::size_t at = parser.LinkPos > 0 ? static_cast<std::size_t>(parser.LinkPos - 1) : 0;
        const std::size_t statement = doc.find_last_of(";{}", at);
        const std::size_t from = statement == std::string_view::npos ? 0 : statement;
        if (FindText(doc.substr(from, at - from), "@import") != std::string_view::npos)
            imports.push_back(resolved);
        else
            sheetPictures.push_back(resolved);
    }
    // Imports are read after this sheet's own links are collected, so its pictures come before
    // those of the sheets it imports.
    for (const std::string& import : imports)
        AddSheet(import, sheetPictures, depth + 1);
}

std::vector<std::string> TPageResources::TakeFrames()
{
    std::vector<std::string> frames;
    // The swap leaves m_frames empty. The frames stay in m_known, so finding them again never
    // returns them a second time.
    frames.swap(m_frames);
    return frames;
}

} // namespace ks
