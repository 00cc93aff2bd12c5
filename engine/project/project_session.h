// engine/project/project_session.h — a project's login session: the cookies
// a crawl sends, kept in the project's own cookie file beside its project
// file ("site.kprj" → "site.cookies"), readable by its owner only and never
// written into the project file. A project carries a session while that
// file exists.
//
//   KeepSessionFrom(task.FileName, "/home/u/cookies.txt");   // kestrow-cli --cookies
//   KeepSiteSession(task.FileName, task.URL, tabCookies);    // a project made from a browser tab
//   CarriesSession(task.FileName) == true
//   auto jar = OpenSession(task.FileName);   // a run's cookies, shared by its connections
//   jar->SaveOwnerOnly(CookieFileOf(task.FileName));        // renewed at the run's end
//   ClearSession(task.FileName);             // the project editor's "clear"
//
// Anything that sends a project's requests (the crawl, and a renderer) takes
// the cookies from CookieFileOf, the one place that names the file.
#pragma once

#include "content/cookie_header.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ks {

class THttpCookieJar;

inline constexpr std::string_view kSessionFileExt = ".cookies";

// The project's own cookie file: the project file's name with ".cookies".
std::string CookieFileOf(const std::string& projectFile);
// The cookie file exists.
bool CarriesSession(const std::string& projectFile);
// Takes the cookies of a Netscape cookie file (curl's, wget's, a browser
// add-on's) as the project's session, replacing any it had; returns how
// many. Throws TFileError when the file cannot be read or holds no cookie
// that is still valid.
std::size_t KeepSessionFrom(const std::string& projectFile, const std::string& cookieFile);
// Keeps lines of a Netscape cookie file as the project's session.
void KeepSessionLines(const std::string& projectFile, const std::vector<std::string>& lines);
// The cookies of a browser that go to the start address's host become the
// project's session; never another site's. Returns how many; with none the
// project is left without a session file.
std::size_t KeepSiteSession(
    const std::string& projectFile, const std::string& startAddress, const std::vector<TBrowserCookie>& cookies);
// The project carries no session any more; false when its file could not go.
bool ClearSession(const std::string& projectFile);
// The project's cookies in a jar of their own, or null when it carries none.
std::shared_ptr<THttpCookieJar> OpenSession(const std::string& projectFile);

} // namespace ks
