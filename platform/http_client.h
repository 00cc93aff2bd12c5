// platform/http_client.h — THttpClient: one HTTP/HTTPS client connection
// (libcurl underneath) with blocking GET and HEAD, events raised while the
// request runs, and an interrupt that may come from any other thread.
//
// A request is prepared by setting properties, performed by Get() or Head(),
// which block until the request has ended, and observed through five events
// that run on the thread that called Get()/Head():
//
//   OnStartTransfer  the final answer's status line has arrived (redirections
//                    already followed); StatusLine() and FinalURL() are valid
//   OnHeader         once per header line of that answer, in arrival order
//   OnTransfer       per chunk of a 2xx body: bytes so far and the chunk
//   OnEndTransfer    the request ended well ("304 Not Modified" included)
//   OnError          the request failed; then Get()/Head() throw THttpError
//
//   THttpClient http;
//   http.SetURL("http://example.com/a.htm");
//   http.SetLocalFile("/sites/example.com/a.htm");
//   http.OnTransfer = [&](std::int64_t bytes, std::string_view) { progress = bytes; };
//   http.Get();                       // throws THttpError on failure
//   http.StatusLine() == "HTTP/1.1 200 OK"
//
// Contracts worth knowing:
// - Only a 2xx body is written to LocalFile (created or truncated when the
//   first byte of it arrives, or at the end when it is empty). Any other
//   answer leaves LocalFile untouched, so a "304" keeps the stored file.
//   LocalFile is read when the body starts, after the OnHeader events: a
//   handler may still redirect the body to another file.
// - An answer of 400 or above is a failure (THttpErrorKind::HttpStatus, the
//   status as code, "404 Not Found" as description); its body is dropped.
// - An interrupted or broken body keeps what was written.
// - Redirections are followed as a browser does (up to 20, http and https
//   only, the site login only to the first host); FinalURL() tells where the
//   answer came from, which is what relative links must be resolved against.
// - Compressed answers are decoded as they arrive, straight into LocalFile,
//   never held whole in memory; MaxBodySize bounds what decoding may
//   produce. A request with a byte range asks for the
//   uncompressed form, so that a resumed file continues the bytes it has.
// - Cookies a site sets are kept for the object's life and sent back, or
//   kept in a jar shared with other clients (SetCookieJar).
// - TLS peer and host verification are always on. HTTP/1.1 is spoken
//   throughout, so status lines keep their reason phrase.
// - The connection is kept for the next request of the same object.
// - Line breaks inside set values (Referer, UserAgent, ...) become blanks:
//   no value can add a header line.
// - A failure's description starts with a reason that is the same for every
//   failure of its kind ("Timeout was reached", "No space left on device"),
//   followed by ": " and the details of this one, so failures can be counted
//   by reason.
// - A failure raises OnError and then throws THttpError; an exception thrown
//   by an event handler ends the request and is passed on unchanged.
//
// Thread rules: one request at a time per object. Properties may be read and
// set from any thread (a running request works on the values it started
// with, except LocalFile); events should be set while the client is idle.
// Interrupt() may be called from any thread at any time.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ks {

enum class THttpErrorKind {
    Interrupted, // Interrupt() was called
    Timeout, // no progress for Timeout() seconds
    CannotResolve, // host (or proxy) name unknown
    CannotConnect, // refused or unreachable
    Tls, // TLS handshake or peer verification failed
    BrokenTransfer, // the connection broke off or the answer was cut short
    TooManyRedirects,
    HttpStatus, // the server answered 400 or above
    LocalFile, // LocalFile could not be created or written; the reason ends the description
    TooLarge, // the decoded body passed MaxBodySize() or an absurd ratio
    Other,
};

class THttpError : public std::runtime_error {
public:
    THttpError(THttpErrorKind kind, int code, const std::string& description)
        : std::runtime_error(description)
        , m_kind(kind)
        , m_code(code)
    {
    }
    THttpErrorKind Kind() const { return m_kind; }
    // The HTTP status for HttpStatus, the system's error number (errno) for
    // LocalFile, libcurl's result code otherwise.
    int Code() const { return m_code; }
    std::string Description() const { return what(); }

private:
    THttpErrorKind m_kind;
    int m_code;
};

// The port of a proxy whose port is not given.
inline constexpr int kDefaultProxyPort = 8080;

struct THttpHeader {
    std::string field; // as sent, without the colon
    std::string value; // trimmed

    bool operator==(const THttpHeader&) const = default;
};

class THttpCookieJar;

class THttpClient {
public:
    THttpClient();
    ~THttpClient();
    THttpClient(const THttpClient&) = delete;
    THttpClient& operator=(const THttpClient&) = delete;

    // --- request settings -------------------------------------------------
    // Every request setting back to its default (Timeout 60, redirections
    // followed, everything else empty); also forgets an Interrupt() that has
    // not met a request yet. The response facts stay until the next request.
    void ResetHeaders();

    void SetURL(std::string url);
    std::string URL() const;
    // Host of URL(), "" when URL() cannot be split.
    std::string URLServer() const;
    // File that receives a 2xx body; empty: the body reaches OnTransfer only.
    void SetLocalFile(std::string path);
    std::string LocalFile() const;
    // Seconds without any progress (connecting included) before the request
    // fails with THttpErrorKind::Timeout; 0 waits for ever.
    void SetTimeout(int seconds);
    int Timeout() const;
    // Seconds the connection (TLS included) may take; 0 leaves connecting
    // to Timeout().
    void SetConnectTimeout(int seconds);
    int ConnectTimeout() const;
    // A transfer that stays below this many bytes a second for Timeout()
    // seconds fails with THttpErrorKind::Timeout, saying so; 0 (the
    // default) fails it only when not a byte came in that time.
    void SetLowSpeedLimit(int bytesPerSecond);
    int LowSpeedLimit() const;
    // Seconds a whole request may take, however steadily its bytes come;
    // past it the request fails with THttpErrorKind::Timeout. 0: no limit.
    void SetTransferTimeLimit(int seconds);
    int TransferTimeLimit() const;
    // A PEM file of further trusted authorities (a private one, or a
    // self-signed certificate itself), beside the system's; empty: none.
    void SetCaFile(std::string path);
    // False only where the user said so for a project: the peer's
    // certificate and name are then not checked at all. True by default.
    void SetVerifyPeer(bool verify);
    // Decoded body bytes a request may deliver before it fails with
    // THttpErrorKind::TooLarge; 0 sets no limit. A compressed body that
    // decodes to more than kMaxDecodedRatio times its size, past
    // kRatioCheckBytes, fails the same way whatever the limit.
    void SetMaxBodySize(std::int64_t bytes);
    std::int64_t MaxBodySize() const;
    static constexpr std::int64_t kMaxDecodedRatio = 200;
    static constexpr std::int64_t kRatioCheckBytes = std::int64_t { 16 } << 20;
    // Empty sends no User-Agent header.
    void SetUserAgent(std::string userAgent);
    std::string UserAgent() const;
    // Site login, sent as basic authorization to the first host only.
    void SetUser(std::string user);
    std::string User() const;
    void SetPassword(std::string password);
    std::string Password() const;
    // "Basic " + base64(User ":" Password), "" without a user.
    std::string Authorization() const;
    void SetReferer(std::string referer);
    std::string Referer() const;
    // Date text sent as If-Modified-Since exactly as given; empty sends none.
    void SetIfModifiedSince(std::string date);
    std::string IfModifiedSince() const;
    // Byte range without the "bytes=" unit, e.g. "2048-"; empty asks for all.
    void SetRange(std::string range);
    std::string Range() const;
    // Further request lines, each ended by CRLF ("X-A: 1\r\nX-B: 2\r\n").
    // A "Proxy-Authorization" line goes to the proxy only and is dropped
    // when no proxy is in use, so proxy credentials never reach a site.
    void SetOtherHeaders(std::string lines);
    std::string OtherHeaders() const;
    // HTTP proxy; an empty server connects directly (proxy variables of the
    // environment are not consulted). HTTPS goes through it by CONNECT.
    void SetProxyServer(std::string host);
    std::string ProxyServer() const;
    void SetProxyPort(int port);
    int ProxyPort() const;
    // Proxy login, sent as basic Proxy-Authorization to the proxy only.
    void SetProxyUser(std::string user);
    std::string ProxyUser() const;
    void SetProxyPassword(std::string password);
    std::string ProxyPassword() const;
    // Cookies shared with other clients for this request (see
    // http_cookie_jar.h); null (the default) uses the client's own cookies.
    void SetCookieJar(std::shared_ptr<THttpCookieJar> jar);
    void SetFollowRedirects(bool follow);
    bool FollowRedirects() const;
    // With UnnamedBody set, a 2xx body announced at up to kUnnamedBodyLimit
    // bytes goes into a file without a name in LocalFile's folder (where the
    // file system has such files): no part of it shows under any name while
    // it arrives, and a process killed meanwhile leaves nothing behind. After
    // the request the caller names it (NameBody) or lets it take LocalFile's
    // name (KeepBody); the next request, or the client's end, keeps it.
    void SetUnnamedBody(bool unnamed);
    bool UnnamedBody() const;
    static constexpr std::int64_t kUnnamedBodyLimit = 8 * 1024 * 1024;

    // --- the body without a name (request thread, between requests) --------
    // Its size; nullopt when the last request left none.
    std::optional<std::int64_t> UnnamedBodySize() const;
    // Gives it the name path when no file has that name; false (the body
    // stays unnamed) when one does or the name cannot be made.
    bool NameBody(const std::string& path);
    // Gives it LocalFile's name, replacing a file there, as if it had been
    // written there: 0 (also when there is none), or the system's error
    // number when the name could not be given and the body is lost.
    int KeepBody();

    // --- actions ----------------------------------------------------------
    // Block until the request has ended; throw THttpError on failure.
    void Get();
    void Head();
    // Ends the running request soon (Get/Head throw Interrupted). Called
    // while no request runs, it ends the next request that starts before
    // ResetHeaders(), so that a stop racing with the start is not lost.
    void Interrupt();

    // --- response facts (valid from OnStartTransfer on) --------------------
    std::string StatusLine() const; // "HTTP/1.1 206 Partial Content"
    int StatusCode() const; // 0 before an answer
    std::vector<THttpHeader> ResponseHeaders() const;
    // Value of the first header with this name (letter case ignored), or "".
    std::string ResponseHeader(std::string_view field) const;
    std::string ContentType() const; // the whole Content-Type value
    // Length of the body as this client delivers it: Content-Length when the
    // body is not content-encoded, else -1 (also when absent).
    std::int64_t ContentLength() const;
    std::string LastModified() const;
    std::string ContentRange() const;
    // Address the answer came from, after redirections.
    std::string FinalURL() const;
    // Body bytes delivered so far (decoded).
    std::int64_t BytesTransferred() const;

    // --- events ------------------------------------------------------------
    std::function<void()> OnStartTransfer;
    std::function<void(const std::string& field, const std::string& value)> OnHeader;
    std::function<void(std::int64_t bytesTransferred, std::string_view chunk)> OnTransfer;
    std::function<void()> OnEndTransfer;
    std::function<void(const THttpError& error)> OnError;

private:
    struct TImpl;
    void Perform(bool headOnly);

    std::unique_ptr<TImpl> m_impl;
};

} // namespace ks
