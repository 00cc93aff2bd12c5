// tests/support/test_http_server.h — a small web site served on 127.0.0.1
// from inside a test, on an ephemeral port and a thread of its own; it stops
// when the object goes.
//
// A test declares the site page by page and checks the requests it got:
//
//   TestHttpServer server;
//   server.Serve("/index.htm", {.body = "<a href=a.htm>a</a>", .lastModified = kDate});
//   server.Serve("/old.htm", {.location = "/index.htm"});                // 302
//   server.Serve("/big.bin", {.body = big, .contentType = "application/octet-stream",
//                             .chunkSize = 1024, .chunkDelay = 20ms}); // slow body
//   server.Serve("/cut.bin", {.body = big, .breakAfter = 100});         // broken body
//   server.Serve("/gone.htm", {.status = 404});
//   server.Serve("/stuck.htm", {.body = big, .stallAfter = 100});       // silent midway
//   server.ServeBy("/me.htm", [](const RecordedRequest& r) {             // decides per request
//       return TestPage {.status = r.Header("Cookie").empty() ? 401 : 200}; });
//   ... fetch server.Url("/index.htm") ...
//   server.Requests().back().Header("User-Agent") == "Kestrow"
//
// Answers the site gives without being told:
// - "Range: bytes=a-" or "bytes=a-b" on a 200 page: 206 with Content-Range and
//   that slice, or 416 when a is past the end (unless acceptRanges is false);
// - If-Modified-Since not older than the page's lastModified: 304, no body;
// - a gzip page is compressed only when the request accepts gzip and asks
//   for no range (as common servers do);
// - an undeclared path: 404.
// A request in absolute form ("GET http://any.host/p HTTP/1.1", as clients
// send to a proxy) is served from the path of its address, so the server
// also stands in for a plain HTTP proxy; Requests() keeps the whole target.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ks::test {

struct TestPage {
    int status = 200; // 302 when location is set and status is 200
    std::string body {};
    std::string contentType = "text/html";
    std::vector<std::pair<std::string, std::string>> headers {}; // further answer headers
    std::string lastModified {}; // sent as Last-Modified; enables 304 answers
    std::string location {}; // sent as Location
    bool gzip = false;
    bool acceptRanges = true;
    std::size_t chunkSize = 0; // > 0: the body goes out in pieces of this size,
    std::chrono::milliseconds chunkDelay { 0 }; // each one after this pause
    std::optional<std::size_t> breakAfter {}; // connection closed after so many body bytes
    // Servers that misbehave without closing: the connection stays open,
    // silent, until the server stops.
    bool neverAnswers = false; // the request is read, no answer ever comes
    std::optional<std::size_t> stallAfter {}; // nothing comes after so many body bytes
    bool endless = false; // body repeated without end (chunked), until the client leaves
};

struct RecordedRequest {
    std::string method;
    std::string target; // as on the request line
    std::string path; // the target's path (origin removed, no query)
    std::vector<std::pair<std::string, std::string>> headers;
    int remotePort = 0; // the client's port: equal ports mean a reused connection
    std::string body {}; // what the request sent (a form's fields)

    // Value of the first header of that name (letter case ignored), or "".
    std::string Header(std::string_view name) const;
    bool HasHeader(std::string_view name) const;
};

class TestHttpServer {
public:
    enum class Transport {
        Http,
        HttpsSelfSigned, // TLS with a fresh self-signed certificate no client trusts
        HttpsExpired, // the same, expired since yesterday
        HttpsOtherName, // the same, issued for "other.test" instead of 127.0.0.1
    };

    explicit TestHttpServer(Transport transport = Transport::Http);
    ~TestHttpServer();
    TestHttpServer(const TestHttpServer&) = delete;
    TestHttpServer& operator=(const TestHttpServer&) = delete;

    int Port() const { return m_port; }
    // "http://127.0.0.1:<port>" ("https://..." for TLS).
    std::string Origin() const;
    // Origin() + path.
    std::string Url(std::string_view path) const;
    // The TLS certificate in PEM form, for a client told to trust it; empty
    // over plain HTTP.
    const std::string& CertificatePem() const { return m_certificatePem; }

    // Declares (or replaces) the page at path; a path may carry a query
    // ("/search?q=1"), which then must match exactly.
    void Serve(const std::string& path, TestPage page);
    // Declares a page that answers each request as answer says (a site that
    // looks at cookies or form fields); answer runs on the server's threads.
    // Matched like Serve's pages, and before them.
    void ServeBy(const std::string& path, std::function<TestPage(const RecordedRequest&)> answer);

    std::vector<RecordedRequest> Requests() const;
    std::vector<RecordedRequest> RequestsFor(std::string_view path) const;
    void ClearRequests();

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
    int m_port = 0;
    Transport m_transport;
    std::string m_certificatePem;
};

// size bytes of "abc...zab..." starting at first: a body whose every byte
// shows where a resumed or broken transfer put it.
std::string Body(std::size_t size, char first = 'a');
// A minimal HTML page with a title.
std::string Page(const std::string& title, const std::string& body);

} // namespace ks::test
