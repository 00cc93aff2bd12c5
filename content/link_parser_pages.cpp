// Page-level operations on the link parser: a page's resources, its
// hyperlinks with their texts, and the base its links are relative to.
#include "content/link_parser.h"

#include "content/attribute_value.h"
#include "content/text_utils.h"
#include "content/url.h"

#include <array>
#include <functional>
#include <utility>

namespace ks {
namespace {

// The resources a saved page needs to show as it did online.
constexpr std::array<std::pair<std::string_view, std::string_view>, 8> kResourceAttributes { {
    { "SCRIPT", "SRC" },
    { "LINK", "HREF" },
    { "IMG", "SRC" },
    { "BODY", "BACKGROUND" },
    { "TD", "BACKGROUND" },
    { "TABLE", "BACKGROUND" },
    { "BGSOUND", "SRC" },
    { "EMBED", "SRC" },
} };

bool IsResourceAttribute(std::string_view tag, std::string_view attribute)
{
    for (const auto& [resourceTag, resourceAttribute] : kResourceAttributes)
        if (SameText(tag, resourceTag) && SameText(attribute, resourceAttribute))
            return true;
    return false;
}

// Walks every link of document with the walk its address calls for; visit
// sees the parser after each link.
void WalkLinks(const std::string& document, std::string_view pageAddress,
    const std::function<void(const std::string& link, const TKSParser& parser)>& visit)
{
    const std::string ext = UrlFileExt(pageAddress);
    TKSParser parser(document);
    for (;;) {
        const std::string link = ext == ".js" ? parser.NextScriptLink()
            : ext == ".swf"                   ? parser.NextFlashLink()
                                              : parser.NextPageLink();
        if (link.empty())
            return;
        if (FindText(link, "mailto") != std::string::npos)
            continue;
        visit(link, parser);
    }
}

} // namespace

void PageResourceLinks(const std::string& document, std::string_view pageAddress, std::vector<std::string>& list)
{
    const std::string base = UrlBase(pageAddress);
    WalkLinks(document, pageAddress, [&](const std::string& link, const TKSParser& parser) {
        if (!IsResourceAttribute(parser.CurrentTag, parser.CurrentAttribute))
            return;
        std::string address = ResolveUrl(LinkAddress(link, parser.AttributeLink), base);
        if (!address.empty())
            list.push_back(std::move(address));
    });
}

void PageHyperlinks(const std::string& document, std::string_view pageAddress, std::vector<std::string>& list)
{
    const std::string base = UrlBase(pageAddress);
    WalkLinks(document, pageAddress, [&](const std::string& link, const TKSParser& parser) {
        if (!SameText(parser.CurrentTag, "A"))
            return;
        const std::string address = ResolveUrl(LinkAddress(link, parser.AttributeLink), base);
        if (!address.empty())
            list.push_back(address + '\t' + parser.LinkText());
    });
}

std::string BaseUrlOf(const std::string& document, std::string_view pageAddress)
{
    std::string copy = document;
    return BaseUrlOfLent(copy, pageAddress);
}

std::string BaseUrlOfLent(std::string& document, std::string_view pageAddress)
{
    const std::string pageBase = UrlBase(pageAddress);
    TKSParser parser(std::move(document));
    parser.CurrentTag = "BASE";
    parser.CurrentAttribute = "HREF";
    parser.TagSearchPos = 1;
    const std::string href = parser.FindTagAttribute();
    document = std::move(parser.Document);
    if (href.empty())
        return pageBase;
    // A BASE that cannot be resolved (a script address, a foreign scheme)
    // must not leave the page without any base at all.
    const std::string resolved = ResolveUrl(href, pageBase);
    const std::string base = resolved.empty() ? std::string() : UrlBase(resolved);
    return base.empty() ? pageBase : base;
}

} // namespace ks
