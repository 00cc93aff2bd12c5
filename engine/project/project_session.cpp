/*
 * Keeps a project's login cookies in a separate file named after the project file, and reads them
 * back for a run. CookieFileOf is the only place that name is made; every other function here goes
 * through it. KeepSessionFrom, KeepSessionLines and KeepSiteSession write that file owner-only,
 * replacing what it held. ClearSession deletes it, and OpenSession loads it into a jar that a
 * run's connections share.
 */
#include "engine/project/project_session.h"

#include "content/file_utils.h"
#include "content/netscape_cookies.h"
#include "content/url.h"
#include "platform/http_cookie_jar.h"
#include "platform/owner_only_file.h"

namespace ks {

std::string CookieFileOf(const std::string& projectFile)
{
    return ChangeFileExt(projectFile, kSessionFileExt);
}

bool CarriesSession(const std::string& projectFile)
{
    // A project with no file name yet carries no session, and the disk is not consulted.
    return !projectFile.empty() && FileExists(CookieFileOf(projectFile));
}

std::size_t KeepSessionFrom(const std::string& projectFile, const std::string& cookieFile)
{
    // libcurl passes over a file it cannot open without a word: looked at first.
    if (!FileExists(cookieFile))
        throw TFileError("cannot read the cookie file: " + cookieFile);
    // The cookies pass through a jar rather than a file copy, so the count that Load returns is
    // known before anything is written.
    THttpCookieJar jar;
    const std::size_t count = jar.Load(cookieFile);
    // The throw comes before the save, so a file with no usable cookie leaves the project's
    // earlier session in place.
    if (count == 0)
        throw TFileError("no valid cookie in the cookie file (Netscape format expected): " + cookieFile);
    jar.SaveOwnerOnly(CookieFileOf(projectFile));
    return count;
}

void KeepSessionLines(const std::string& projectFile, const std::vector<std::string>& lines)
{
    SaveTextFileOwnerOnly(CookieFileOf(projectFile), NetscapeCookieFileText(lines));
}

std::size_t KeepSiteSession(
    const std::string& projectFile, const std::string& startAddress, const std::vector<TBrowserCookie>& cookies)
{
    const std::vector<std::string> lines = SessionCookieLines(cookies, UrlHost(startAddress));
    // When no line results, nothing is written, and any cookie file already there is left as it
    // was.
    if (!lines.empty())
        KeepSessionLines(projectFile, lines);
    return lines.size();
}

bool ClearSession(const std::string& projectFile)
{
    const std::string file = CookieFileOf(projectFile);
    DeleteFileIfExists(file);
    // Success is judged by the file's absence afterwards, so a project that never had a session
    // also counts as cleared.
    return !FileExists(file);
}

std::shared_ptr<THttpCookieJar> OpenSession(const std::string& projectFile)
{
    if (!CarriesSession(projectFile))
        return nullptr;
    auto jar = std::make_shared<THttpCookieJar>();
    // The count from Load is ignored here: a cookie file holding no usable cookie still yields a
    // jar, just an empty one.
    jar->Load(CookieFileOf(projectFile));
    return jar;
}

} // namespace ks
