/*
 * Decides, by searching for text in fixed lists of words, whether an address would end a login
 * session or leads to a login page, and whether a user's filter names a session end. Only the path
 * and the query are searched, never the host. A word is found anywhere inside a longer one, so
 * "/blogon" counts as a login address.
 */
#include "content/session_links.h"

#include "content/text_utils.h"
#include "content/url.h"

#include <array>
#include <string>

namespace ks {

namespace {

constexpr std::array<std::string_view, 5> kSessionEndingWords { "logout", "log-out", "logoff", "signout", "sign-out" };
constexpr std::array<std::string_view, 7> kLoginWords { "login", "log-in", "log_in", "logon", "signin", "sign-in",
    "sign_in" };

template <std::size_t N> bool HoldsAnyWord(std::string_view text, const std::array<std::string_view, N>& words)
{
    for (std::string_view word : words)
        if (FindText(text, word) != std::string_view::npos)
            return true;
    return false;
}

} // namespace

bool WouldEndSession(std::string_view address)
{
    // Path and query are joined before the search, so "?action=logout" counts as much as
    // "/logout".
    return HoldsAnyWord(UrlPath(address) + UrlExtraInfo(address), kSessionEndingWords);
}

bool IsLoginAddress(std::string_view address)
{
    return HoldsAnyWord(UrlPath(address), kLoginWords);
}

bool NamesSessionEnding(std::string_view filterText)
{
    return HoldsAnyWord(filterText, kSessionEndingWords);
}

} // namespace ks
