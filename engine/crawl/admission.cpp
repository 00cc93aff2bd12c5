/*
 * Decides whether a found link joins a project's queue by trying rules in a fixed order and
 * returning the first that decides; Admit reduces that rule to yes or no. Cheap checks on the
 * address come first, then the template's file-type and depth limits, the exclude and include
 * filters, the project's skip and required lists, and last the location test, which LocationAdmits
 * also offers alone.
 */
#include "engine/crawl/admission.h"

#include "content/file_types.h"
#include "content/session_links.h"
#include "content/text_utils.h"
#include "content/url.h"
#include "content/url_filter.h"

#include <algorithm>

namespace ks {

namespace {

bool IsHttpLink(std::string_view link)
{
    return StartsText(link, "http://") || StartsText(link, "https://");
}

// Scripts and style sheets are fetched wherever they lie: a page is not
// usable offline without them.
bool IsScriptOrStyleExt(std::string_view ext)
{
    return SameText(ext, ".js") || SameText(ext, ".vbs") || SameText(ext, ".css");
}

bool MatchesAnyEntry(const std::vector<std::string>& entries, std::string_view link)
{
    return std::any_of(
        entries.begin(), entries.end(), [link](const std::string& entry) { return MatchesPattern(link, entry); });
}

// An empty entry asks for nothing.
bool MatchesEveryEntry(const std::vector<std::string>& entries, std::string_view link)
{
    // An empty list passes too, so a project without required entries rejects nothing here.
    return std::all_of(entries.begin(), entries.end(),
        [link](const std::string& entry) { return entry.empty() || MatchesPattern(link, entry); });
}

} // namespace

bool IsAcceptRule(TAdmitRule rule)
{
    // Exactly the three Accept rules; every Reject rule, RejectLocation included, means no.
    return rule == TAdmitRule::AcceptStyleSheetLink || rule == TAdmitRule::AcceptScriptOrStyle
        || rule == TAdmitRule::AcceptLocation;
}

const char* AdmitRuleName(TAdmitRule rule)
{
    switch (rule) {
    case TAdmitRule::RejectNotHttp:
        return "RejectNotHttp";
    case TAdmitRule::AcceptStyleSheetLink:
        return "AcceptStyleSheetLink";
    case TAdmitRule::RejectFileType:
        return "RejectFileType";
    case TAdmitRule::AcceptScriptOrStyle:
        return "AcceptScriptOrStyle";
    case TAdmitRule::RejectDepth:
        return "RejectDepth";
    case TAdmitRule::RejectExcluded:
        return "RejectExcluded";
    case TAdmitRule::RejectNotIncluded:
        return "RejectNotIncluded";
    case TAdmitRule::RejectSkipped:
        return "RejectSkipped";
    case TAdmitRule::RejectNotRequired:
        return "RejectNotRequired";
    case TAdmitRule::AcceptLocation:
        return "AcceptLocation";
    case TAdmitRule::RejectLocation:
        return "RejectLocation";
    }
    // Reached only for a value that is none of the enumerators.
    return "?";
}

bool LocationAdmits(int mode, std::string_view link, std::string_view startDir)
{
    // Checked before the host test, so mode anywhere admits even when the start folder has no
    // host.
    if (mode == kLocationAnywhere)
        return true;
    // A start folder without a host ("http://" from a start address with a
    // port or a query and no path) would make every address of the scheme
    // "within" it: nothing is.
    if (UrlHost(startDir).empty())
        return false;
    switch (mode) {
    case kLocationCurrentFolder:
        return StartsText(link, startDir);
    case kLocationCurrentSite:
        // Compared as whole sites: a start site found anywhere inside the
        // address ("http://x/?u=http://h/", "http://h.other.net/") is not
        // the site.
        return SameText(UrlSite(link), UrlSite(startDir));
    default:
        return false;
    }
}

TAdmitRule AdmitDecision(const TAdmissionRules& rules, const TAdmitLink& link)
{
    const TKSTemplate& tpl = rules.Template;
    const bool isPage = link.FileType == kFileTypeHtml;

    // Tried first, so a link of another scheme is rejected even when it was found in a style
    // sheet.
    if (!IsHttpLink(link.Link))
        return TAdmitRule::RejectNotHttp;
    // Whatever a style sheet refers to is taken before file types, depth, filters or location are
    // looked at.
    if (link.PageExt == ".css")
        return TAdmitRule::AcceptStyleSheetLink;

    const std::string ext = UrlFileExt(link.Link);
    // Only media with an extension are judged here: an empty FileTypes list, a link without
    // extension or a page skips the test. Since it runs before the script test, a ".js" missing
    // from a non-empty FileTypes is rejected.
    if (!tpl.FileTypes.empty() && !ext.empty() && !isPage && !tpl.HasFileType(ext))
        return TAdmitRule::RejectFileType;
    if (IsScriptOrStyleExt(ext))
        return TAdmitRule::AcceptScriptOrStyle;
    // Only pages count levels, and only when Depth is above kDepthAllLevels: with Depth 1 a page
    // at level 2 is rejected, while media at any level go on.
    if (isPage && tpl.Depth > kDepthAllLevels && tpl.Depth < link.Level)
        return TAdmitRule::RejectDepth;

    if (ExcludeFiltersReject(tpl.ExcludeFilters, link.Link, isPage))
        return TAdmitRule::RejectExcluded;
    if (!IncludeFiltersAdmit(tpl.IncludeFilters, link.Link, isPage, link.LinkText))
        return TAdmitRule::RejectNotIncluded;

    if (MatchesAnyEntry(rules.SkipUrls, link.Link))
        return TAdmitRule::RejectSkipped;
    if (!MatchesEveryEntry(rules.RequiredUrls, link.Link))
        return TAdmitRule::RejectNotRequired;

    // Pages and all other files each have their own location mode.
    const int mode = isPage ? tpl.PageLocation : tpl.ResourceLocation;
    return LocationAdmits(mode, link.Link, link.StartDir) ? TAdmitRule::AcceptLocation : TAdmitRule::RejectLocation;
}

bool Admit(const TAdmissionRules& rules, const TAdmitLink& link)
{
    return IsAcceptRule(AdmitDecision(rules, link));
}

bool UserFiltersNameSessionEnd(const TAdmissionRules& rules, std::string_view link)
{
    // Include entries are split and only their text is tested; required entries are tested whole.
    const auto names = [&](std::string_view text) {
        return NamesSessionEnding(text) && FindPattern(link, text) != std::string_view::npos;
    };
    for (const std::string& entry : rules.Template.IncludeFilters)
        if (names(SplitFilter(entry).Text))
            return true;
    for (const std::string& entry : rules.RequiredUrls)
        if (names(entry))
            return true;
    return false;
}

} // namespace ks
