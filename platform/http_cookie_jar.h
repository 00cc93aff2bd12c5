// platform/http_cookie_jar.h — THttpCookieJar: one set of cookies that several
// HTTP clients (each on its own thread) use at once, kept by libcurl's own
// cookie engine: a cookie goes only to its own domain and path, and a
// Set-Cookie answer to any client is seen by all of them, so a session that
// renews itself stays alive across a whole crawl.
//
//   auto jar = std::make_shared<THttpCookieJar>();
//   jar->Load("/p/site.cookies");         // Netscape cookies.txt, "#HttpOnly_" lines too
//   client1.SetCookieJar(jar);  client2.SetCookieJar(jar);
//   ...
//   jar->SaveOwnerOnly("/p/site.cookies"); // the renewed cookies, mode 0600
//
// The file format is the one curl, wget and browsers' export add-ons write:
// one cookie a line, seven TAB-separated fields (domain, include-subdomains,
// path, secure, expiry, name, value); "#HttpOnly_" before the domain marks
// an HttpOnly cookie; other "#" lines and blank lines are comments.
//
// Threads: every member may be called from any thread; the jar locks itself
// (libcurl's share lock callbacks). A client holds the jar only for the
// length of a request, so the jar may go once no request runs with it.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace ks {

class THttpCookieJar {
public:
    THttpCookieJar();
    ~THttpCookieJar();
    THttpCookieJar(const THttpCookieJar&) = delete;
    THttpCookieJar& operator=(const THttpCookieJar&) = delete;

    // Adds the cookies of a Netscape cookie file; returns how many the jar
    // holds afterwards. A file that cannot be read adds nothing (see
    // ReadableCookieFile). Expired cookies are left out.
    std::size_t Load(const std::string& path);
    // The jar's cookies as the lines of a Netscape cookie file.
    std::vector<std::string> Lines() const;
    std::size_t Count() const;
    // The jar as a Netscape cookie file, readable by its owner only from the
    // first byte on (cookies are secrets). Throws TFileError.
    void SaveOwnerOnly(const std::string& path) const;

    // For THttpClient: libcurl's share handle (a CURLSH*).
    void* Share() const;

private:
    struct TImpl;
    std::unique_ptr<TImpl> m_impl;
};

} // namespace ks
