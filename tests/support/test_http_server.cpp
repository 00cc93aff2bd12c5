/*
 * Runs a cpp-httplib server, plain or TLS with a freshly made self-signed certificate, on a
 * listener thread of its own, and answers every request from a pre-routing handler instead of
 * registered routes. Each request is first recorded under a mutex, then matched against answer
 * functions and fixed pages by path plus query, then by path alone. The page's fields pick the
 * status, redirect, 304, range slice, gzip and how the body is paced, cut or stalled. Pauses and
 * stalls wait on a condition variable that the destructor signals before it stops the server, so
 * blocked handler threads can return.
 */
#include "tests/support/test_http_server.h"

#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <zlib.h>

#include <algorithm>
#include <condition_variable>
#include <ctime>
#include <map>
#include <mutex>
#include <stdexcept>
#include <strings.h>
#include <thread>

namespace ks::test {
namespace {

// Case-insensitive equality for header names; the lengths are compared first, so "Range" does not
// match "Ranges".
bool SameName(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && ::strncasecmp(a.data(), b.data(), a.size()) == 0;
}

// Reads an HTTP date such as "Sun, 06 Nov 1994 08:49:37 GMT" into seconds; the trailing zone name
// is not parsed and timegm treats the fields as UTC. Text that does not fit the format gives
// nullopt.
std::optional<std::time_t> ParseHttpDate(const std::string& text)
{
    std::tm parts {};
    const char* end = ::strptime(text.c_str(), "%a, %d %b %Y %H:%M:%S", &parts);
    if (!end)
        return std::nullopt;
    return ::timegm(&parts);
}

// The page counts as unchanged when the client's date is not older than it.
bool NotModifiedSince(const std::string& ifModifiedSince, const std::string& lastModified)
{
    const auto since = ParseHttpDate(ifModifiedSince);
    const auto modified = ParseHttpDate(lastModified);
    if (since && modified)
        return *since >= *modified;
    // When either date cannot be parsed, only identical strings count as unchanged.
    return ifModifiedSince == lastModified;
}

std::string Gzip(const std::string& bytes)
{
    z_stream stream {};
    // windowBits 15 + 16 asks zlib for a gzip wrapper instead of the zlib format; memLevel 8 is
    // zlib's usual value.
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("deflateInit2 failed");
    // deflateBound gives room enough for the whole input, so one deflate call with Z_FINISH is
    // expected to end the stream; the string is trimmed to total_out afterwards.
    std::string out(deflateBound(&stream, bytes.size()), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    const int result = deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    if (result != Z_STREAM_END)
        throw std::runtime_error("deflate failed");
    return out;
}

struct ByteRange {
    std::size_t first = 0;
    // Empty means the range runs to the end of the body.
    std::optional<std::size_t> last;
};

// "bytes=a-" or "bytes=a-b"; other forms (suffix, several ranges) are not
// needed by any client here and are served whole.
std::optional<ByteRange> ParseRange(const std::string& header)
{
    // rfind at position 0 is a prefix test.
    if (header.rfind("bytes=", 0) != 0)
        return std::nullopt;
    const std::string spec = header.substr(6);
    const std::size_t dash = spec.find('-');
    // dash == 0 rejects suffix ranges such as "bytes=-500", and a comma means several ranges; both
    // give nullopt, so the page goes out whole.
    if (dash == std::string::npos || dash == 0 || spec.find(',') != std::string::npos)
        return std::nullopt;
    try {
        // stoul throws on text such as "bytes=x-5", which also falls back to the whole body.
        // Example: "bytes=100-199" gives first 100 and last 199; "bytes=5-" leaves last empty.
        ByteRange range { std::stoul(spec.substr(0, dash)), std::nullopt };
        if (dash + 1 < spec.size())
            range.last = std::stoul(spec.substr(dash + 1));
        return range;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// The path of a request target: "http://h:1/p?q" and "/p?q" both give "/p".
std::string PathOfTarget(const std::string& target)
{
    std::string path = target.substr(0, target.find('?'));
    if (const std::size_t scheme = path.find("://"); scheme != std::string::npos) {
        const std::size_t slash = path.find('/', scheme + 3);
        path = slash == std::string::npos ? "/" : path.substr(slash);
    }
    return path;
}

std::string QueryOfTarget(const std::string& target)
{
    const std::size_t question = target.find('?');
    // Keeps the "?" so that path + query rebuilds a key such as "/search?q=1".
    return question == std::string::npos ? std::string() : target.substr(question);
}

// Owns an EC P-256 key and a certificate signed with that same key.
struct SelfSignedIdentity {
    EVP_PKEY* key = nullptr;
    X509* certificate = nullptr;

    explicit SelfSignedIdentity(const char* commonName = "127.0.0.1", bool expired = false)
    {
        key = EVP_EC_gen("P-256");
        certificate = X509_new();
        if (!key || !certificate)
            throw std::runtime_error("cannot make a test certificate");
        // Version value 2 stands for an X.509 v3 certificate.
        X509_set_version(certificate, 2);
        ASN1_INTEGER_set(X509_get_serialNumber(certificate), 1);
        // Valid from now for one day or, when expired, from two days ago until one day ago.
        X509_gmtime_adj(X509_getm_notBefore(certificate), expired ? -2 * 24 * 3600 : 0);
        X509_gmtime_adj(X509_getm_notAfter(certificate), expired ? -24 * 3600 : 24 * 3600);
        X509_set_pubkey(certificate, key);
        X509_NAME* name = X509_get_subject_name(certificate);
        X509_NAME_add_entry_by_txt(
            name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(commonName), -1, -1, 0);
        // The issuer is set to the subject name, which together with signing by its own key makes
        // the certificate self-signed.
        X509_set_issuer_name(certificate, name);
        if (X509_sign(certificate, key, EVP_sha256()) == 0)
            throw std::runtime_error("cannot sign a test certificate");
    }
    std::string Pem() const
    {
        BIO* memory = BIO_new(BIO_s_mem());
        PEM_write_bio_X509(memory, certificate);
        char* data = nullptr;
        // The data pointer refers into the BIO's own buffer, so it is copied into the string
        // before BIO_free.
        const long size = BIO_get_mem_data(memory, &data);
        std::string pem(data, static_cast<std::size_t>(size));
        BIO_free(memory);
        return pem;
    }
    ~SelfSignedIdentity()
    {
        X509_free(certificate);
        EVP_PKEY_free(key);
    }
};

} // namespace

std::string RecordedRequest::Header(std::string_view name) const
{
    // Linear scan in arrival order, so the first of several headers with the same name wins.
    for (const auto& [field, value] : headers)
        if (SameName(field, name))
            return value;
    return {};
}

bool RecordedRequest::HasHeader(std::string_view name) const
{
    return std::any_of(
        headers.begin(), headers.end(), [&](const auto& header) { return SameName(header.first, name); });
}

// State shared between the test thread (Serve, Requests, the destructor) and httplib's worker
// threads running Answer.
struct TestHttpServer::Impl {
    std::unique_ptr<httplib::Server> server;
    std::thread listener;

    mutable std::mutex lock; // guards pages and requests
    std::map<std::string, TestPage> pages;
    // Guarded by lock like pages; for the same key an answer function is tried before a fixed
    // page.
    std::map<std::string, std::function<TestPage(const RecordedRequest&)>> answers;
    std::vector<RecordedRequest> requests;

    std::mutex stopLock; // guards stopping
    std::condition_variable stopSignal;
    // Goes from false to true only in the destructor; Pause, WaitUntilStopping and Stopping read
    // it under stopLock.
    bool stopping = false;

    httplib::Server::HandlerResponse Answer(const httplib::Request& request, httplib::Response& response);
    RecordedRequest Record(const httplib::Request& request);
    std::optional<TestPage> PageFor(const RecordedRequest& request) const;
    void SendBody(httplib::Response& response, std::string body, const TestPage& page);
    // False when the server stops during the pause.
    bool Pause(std::chrono::milliseconds delay);
    void WaitUntilStopping();
    bool Stopping();
};

// Every request is stored before any lookup, so unmatched and never-answered requests also appear
// in Requests().
RecordedRequest TestHttpServer::Impl::Record(const httplib::Request& request)
{
    RecordedRequest recorded { request.method, request.target, PathOfTarget(request.target), {}, request.remote_port,
        request.body };
    for (const auto& [field, value] : request.headers)
        recorded.headers.emplace_back(field, value);
    // The lock is held only for the push; the copy returned to Answer is read without it.
    std::lock_guard guard(lock);
    requests.push_back(recorded);
    return recorded;
}

std::optional<TestPage> TestHttpServer::Impl::PageFor(const RecordedRequest& request) const
{
    std::function<TestPage(const RecordedRequest&)> answer;
    {
        std::lock_guard guard(lock);
        // The path with the query is tried before the bare path, and for each key an answer
        // function beats a fixed page. Example: a request for "/search?q=1" checks "/search?q=1",
        // then "/search".
        for (const std::string& key : { request.path + QueryOfTarget(request.target), request.path }) {
            if (const auto found = answers.find(key); found != answers.end()) {
                // The function is copied so it can be called after the lock is released.
                answer = found->second;
                break;
            }
            if (const auto found = pages.find(key); found != pages.end())
                return found->second;
        }
    }
    if (answer)
        return answer(request); // outside the lock: it may take its own
    return std::nullopt;
}

bool TestHttpServer::Impl::Pause(std::chrono::milliseconds delay)
{
    std::unique_lock guard(stopLock);
    // wait_for with a predicate returns true once stopping is set, so Pause gives false on a stop
    // and true when the whole delay passed.
    return !stopSignal.wait_for(guard, delay, [this] { return stopping; });
}

void TestHttpServer::Impl::WaitUntilStopping()
{
    std::unique_lock guard(stopLock);
    // Holds a handler thread, and with it the connection, open and silent until the destructor
    // sets stopping.
    stopSignal.wait(guard, [this] { return stopping; });
}

bool TestHttpServer::Impl::Stopping()
{
    std::lock_guard guard(stopLock);
    return stopping;
}

void TestHttpServer::Impl::SendBody(httplib::Response& response, std::string body, const TestPage& page)
{
    if (page.endless) {
        // An endless body repeats one piece, the given body or 4096 filler bytes when it is empty,
        // on every call of the chunked provider until the server stops or a write to the client
        // fails.
        const auto piece = std::make_shared<const std::string>(body.empty() ? Body(4096) : std::move(body));
        response.set_chunked_content_provider(
            page.contentType.c_str(), [this, piece](std::size_t, httplib::DataSink& sink) {
                return !Stopping() && sink.write(piece->data(), piece->size());
            });
        return;
    }
    // Without pacing, cutting or stalling, httplib gets the whole body at once.
    if (page.chunkSize == 0 && !page.breakAfter && !page.stallAfter) {
        response.set_content(body, page.contentType.c_str());
        return;
    }
    // The full length is promised up front, so a cut body is visibly short.
    const auto shared = std::make_shared<const std::string>(std::move(body));
    response.set_content_provider(shared->size(), page.contentType.c_str(),
        [this, shared, page](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
            // Once the offset reaches the cut point, returning false ends the response short of
            // the promised length.
            if (page.breakAfter && offset >= *page.breakAfter)
                return false; // httplib closes the connection
            if (page.stallAfter && offset >= *page.stallAfter) {
                WaitUntilStopping();
                return false;
            }
            // Each piece is capped by chunkSize and by the distance to the cut or stall point, so
            // the cut lands exactly there. Example: breakAfter 100 and chunkSize 64 write bytes
            // 0–63, then 64–99, and offset 100 stops.
            std::size_t piece = page.chunkSize > 0 ? std::min(length, page.chunkSize) : length;
            if (page.breakAfter)
                piece = std::min(piece, *page.breakAfter - offset);
            if (page.stallAfter)
                piece = std::min(piece, *page.stallAfter - offset);
            // The pause comes before every piece, the first included; a stop during it ends the
            // response.
            if (page.chunkDelay.count() > 0 && !Pause(page.chunkDelay))
                return false;
            return sink.write(shared->data() + offset, piece);
        });
}

httplib::Server::HandlerResponse TestHttpServer::Impl::Answer(
    const httplib::Request& request, httplib::Response& response)
{
    // Recording comes before the edits below, so Requests() shows Range and Accept-Encoding as the
    // client sent them.
    const RecordedRequest recorded = Record(request);
    // httplib would slice and compress on its own; this site decides itself.
    auto& mutableRequest = const_cast<httplib::Request&>(request);
    // Clearing ranges and dropping Accept-Encoding keep httplib from slicing or compressing on its
    // own; the checks below read the recorded copy instead.
    mutableRequest.ranges.clear();
    mutableRequest.headers.erase("Accept-Encoding");

    const std::optional<TestPage> found = PageFor(recorded);
    if (!found) {
        response.status = 404;
        response.set_content("Not Found", "text/plain");
        return httplib::Server::HandlerResponse::Handled;
    }
    const TestPage& page = *found;
    if (page.neverAnswers) {
        // The handler returns only once the server is stopping.
        WaitUntilStopping();
        return httplib::Server::HandlerResponse::Handled;
    }
    // A location on a 200 page turns the answer into 302; any other status, such as 301, is kept
    // and gets the Location header too.
    response.status = !page.location.empty() && page.status == 200 ? 302 : page.status;
    for (const auto& [field, value] : page.headers)
        response.set_header(field.c_str(), value);
    if (!page.location.empty())
        response.set_header("Location", page.location);
    if (!page.lastModified.empty()) {
        response.set_header("Last-Modified", page.lastModified);
        const std::string since = recorded.Header("If-Modified-Since");
        // Only a 200 answer can become 304, so redirects and error pages ignore If-Modified-Since;
        // the 304 returns before any body is set.
        if (!since.empty() && response.status == 200 && NotModifiedSince(since, page.lastModified)) {
            response.status = 304;
            return httplib::Server::HandlerResponse::Handled;
        }
    }

    std::string body = page.body;
    const std::optional<ByteRange> range = ParseRange(recorded.Header("Range"));
    // Ranges apply only to a 200 page that accepts them; otherwise the Range header is ignored and
    // the whole body goes out.
    if (response.status == 200 && page.acceptRanges) {
        response.set_header("Accept-Ranges", "bytes");
        // A start at or past the end gives 416, so an empty body answers any range with 416.
        if (range && range->first >= body.size()) {
            response.status = 416;
            response.set_header("Content-Range", "bytes */" + std::to_string(body.size()));
            return httplib::Server::HandlerResponse::Handled;
        }
        if (range) {
            // The end is clamped to the last byte. Example: a 1000-byte body and "bytes=900-2000"
            // give last 999, Content-Range "bytes 900-999/1000" and 100 bytes.
            const std::size_t last = std::min(range->last.value_or(body.size() - 1), body.size() - 1);
            response.status = 206;
            response.set_header("Content-Range",
                "bytes " + std::to_string(range->first) + "-" + std::to_string(last) + "/"
                    + std::to_string(body.size()));
            body = body.substr(range->first, last - range->first + 1);
        }
    }
    const bool acceptsGzip = recorded.Header("Accept-Encoding").find("gzip") != std::string::npos;
    // Any Range header, even one not honoured, keeps the body uncompressed.
    if (page.gzip && acceptsGzip && !recorded.HasHeader("Range")) {
        body = Gzip(body);
        response.set_header("Content-Encoding", "gzip");
    }
    SendBody(response, std::move(body), page);
    return httplib::Server::HandlerResponse::Handled;
}

TestHttpServer::TestHttpServer(Transport transport)
    : m_impl(std::make_unique<Impl>())
    , m_transport(transport)
{
    // The three TLS transports differ only in the certificate's name and validity window; the PEM
    // is kept so a test client can be told to trust it.
    if (transport != Transport::Http) {
        const SelfSignedIdentity identity(
            transport == Transport::HttpsOtherName ? "other.test" : "127.0.0.1", transport == Transport::HttpsExpired);
        m_certificatePem = identity.Pem();
        m_impl->server = std::make_unique<httplib::SSLServer>(identity.certificate, identity.key);
    } else {
        m_impl->server = std::make_unique<httplib::Server>();
    }
    httplib::Server& server = *m_impl->server;
    if (!server.is_valid())
        throw std::runtime_error("test HTTP server could not be set up");
    // An idle kept-alive connection holds up stop() for this long.
    server.set_keep_alive_timeout(1);
    // The handler answers every request and always returns Handled, so no routes are needed; impl
    // stays valid because the destructor stops the server and joins the listener before m_impl
    // goes.
    server.set_pre_routing_handler([impl = m_impl.get()](const httplib::Request& request, httplib::Response& response) {
        return impl->Answer(request, response);
    });
    // The system picks a free port, and only the loopback address is bound.
    m_port = server.bind_to_any_port("127.0.0.1");
    if (m_port <= 0)
        throw std::runtime_error("test HTTP server could not bind");
    // listen_after_bind runs until stop() is called from the destructor.
    m_impl->listener = std::thread([&server] { server.listen_after_bind(); });
    // stop() only reaches a server that is already listening.
    while (!server.is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

TestHttpServer::~TestHttpServer()
{
    {
        std::lock_guard guard(m_impl->stopLock);
        // stopping is set and signalled before stop(), so handlers blocked in Pause,
        // WaitUntilStopping or an endless body can return and stop() and join can finish.
        m_impl->stopping = true;
    }
    m_impl->stopSignal.notify_all();
    m_impl->server->stop();
    // Join comes after stop(), which makes listen_after_bind return.
    m_impl->listener.join();
}

std::string TestHttpServer::Origin() const
{
    return (m_transport == Transport::Http ? "http://127.0.0.1:" : "https://127.0.0.1:") + std::to_string(m_port);
}

std::string TestHttpServer::Url(std::string_view path) const
{
    return Origin() + std::string(path);
}

void TestHttpServer::Serve(const std::string& path, TestPage page)
{
    std::lock_guard guard(m_impl->lock);
    // A replaced page affects only later lookups, since PageFor hands out a copy.
    m_impl->pages[path] = std::move(page);
}

void TestHttpServer::ServeBy(const std::string& path, std::function<TestPage(const RecordedRequest&)> answer)
{
    std::lock_guard guard(m_impl->lock);
    m_impl->answers[path] = std::move(answer);
}

std::vector<RecordedRequest> TestHttpServer::Requests() const
{
    std::lock_guard guard(m_impl->lock);
    // A copy, so the test can read it while handler threads keep appending.
    return m_impl->requests;
}

std::vector<RecordedRequest> TestHttpServer::RequestsFor(std::string_view path) const
{
    std::vector<RecordedRequest> matching;
    // Matches the recorded path, which has origin and query removed, so "/p" also collects
    // "/p?x=1" and absolute-form requests for that path.
    for (RecordedRequest& request : Requests())
        if (request.path == path)
            matching.push_back(std::move(request));
    return matching;
}

void TestHttpServer::ClearRequests()
{
    std::lock_guard guard(m_impl->lock);
    m_impl->requests.clear();
}

std::string Body(std::size_t size, char first)
{
    std::string body(size, ' ');
    for (std::size_t i = 0; i < size; ++i)
        body[i] = static_cast<char>(first + i % 26);
    return body;
}

std::string Page(const std::string& title, const std::string& body)
{
    return "<html><head><title>" + title + "</title></head><body>" + body + "</body></html>";
}

} // namespace ks::test
