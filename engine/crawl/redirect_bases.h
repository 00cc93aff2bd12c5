// engine/crawl/redirect_bases.h — where a page really came from, when the server
// answered its address with a redirection within the same site.
//
// A page's relative links belong to the address it was finally served
// from: "http://host/dir" redirected to "http://host/dir/" holds links
// relative to "http://host/dir/", not "http://host/". The queue record has no
// field for that address (the ".dwn" format is fixed), so the completion of
// a transfer records it here, per project, in memory; the parse step asks
// for it before resolving links.
//
//   RecordRedirect(task.FileName, "http://host/dir", "http://host/dir/");
//   RedirectBaseOf(task.FileName, "http://HOST/dir") == "http://host/dir/"
//   RedirectedUrlOf(task.FileName, "http://host/dir") == "http://host/dir/"
//   RedirectBaseOf(task.FileName, "http://host/other.htm") == ""   // none known
//
// Only redirections that stay on the site (same scheme, host and port) are
// kept; a page moved to another site is resolved against its own address as
// before. Addresses are matched without regard to ASCII letter case, as the
// queue matches them. The record lives as long as the program: after a
// restart a page parsed again without being fetched again resolves against
// its own address.
//
// Thread-safe: one mutex guards the whole record.
#pragma once

#include <string>

namespace ks {

// Keeps finalUrl for address of the project file projectFile when it differs
// from address and stays on the same site; otherwise forgets what was kept
// for address (the page is served from its own address now).
void RecordRedirect(const std::string& projectFile, const std::string& address, const std::string& finalUrl);

// The address the page at address was last served from, or "" when it was
// served from its own address or nothing is known.
std::string RedirectedUrlOf(const std::string& projectFile, const std::string& address);

// UrlBase of RedirectedUrlOf: the folder its relative links resolve
// against, or "" when nothing is known.
std::string RedirectBaseOf(const std::string& projectFile, const std::string& address);

// Forgets everything kept for the project (a new run, a deleted project).
void ForgetRedirects(const std::string& projectFile);

// Both addresses lie on the same site: scheme, host and port equal,
// ignoring ASCII letter case.
bool IsSameSite(const std::string& a, const std::string& b);

} // namespace ks
