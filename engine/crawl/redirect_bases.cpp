/*
 * Keeps, per project file and for the program's lifetime, a map from lower-cased page addresses to
 * the same-site address each page was finally served from. RecordRedirect writes or erases
 * entries, RedirectedUrlOf and RedirectBaseOf read them, and ForgetRedirects drops a whole
 * project, all under the one mutex of the shared record.
 */
#include "engine/crawl/redirect_bases.h"

#include "content/text_utils.h"
#include "content/url.h"

#include <map>
#include <mutex>
#include <unordered_map>

namespace ks {

namespace {

// Per project file: lower-cased address → final address.
struct TRedirects {
    std::mutex mutex;
    std::map<std::string, std::unordered_map<std::string, std::string>> byProject;
};

TRedirects& Redirects()
{
    static TRedirects redirects;
    return redirects;
}

// "scheme://authority" (port and login included), or "" when address has no "://".
std::string_view OriginOf(std::string_view address)
{
    const std::size_t scheme = address.find("://");
    if (scheme == std::string_view::npos)
        return {};
    const std::size_t pathStart = FindFirstOf(address, "/?#", scheme + 3);
    return address.substr(0, pathStart);
}

} // namespace

bool IsSameSite(const std::string& a, const std::string& b)
{
    const std::string_view originA = OriginOf(a);
    // An address without "://" has an empty origin, so it matches nothing, not even another
    // address without a scheme.
    return !originA.empty() && SameText(originA, OriginOf(b));
}

void RecordRedirect(const std::string& projectFile, const std::string& address, const std::string& finalUrl)
{
    TRedirects& redirects = Redirects();
    std::lock_guard lock(redirects.mutex);
    const std::string key = LowerCase(address);
    if (!finalUrl.empty() && !SameText(finalUrl, address) && IsSameSite(address, finalUrl)) {
        redirects.byProject[projectFile][key] = finalUrl;
        return;
    }
    // Uses find, not operator[], so erasing never creates an empty project map.
    const auto project = redirects.byProject.find(projectFile);
    if (project != redirects.byProject.end())
        project->second.erase(key);
}

std::string RedirectedUrlOf(const std::string& projectFile, const std::string& address)
{
    TRedirects& redirects = Redirects();
    std::lock_guard lock(redirects.mutex);
    const auto project = redirects.byProject.find(projectFile);
    if (project == redirects.byProject.end())
        return {};
    const auto entry = project->second.find(LowerCase(address));
    return entry == project->second.end() ? std::string() : entry->second;
}

std::string RedirectBaseOf(const std::string& projectFile, const std::string& address)
{
    const std::string finalUrl = RedirectedUrlOf(projectFile, address);
    return finalUrl.empty() ? std::string() : UrlBase(finalUrl);
}

void ForgetRedirects(const std::string& projectFile)
{
    TRedirects& redirects = Redirects();
    std::lock_guard lock(redirects.mutex);
    redirects.byProject.erase(projectFile);
}

} // namespace ks
