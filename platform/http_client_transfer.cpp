#include "platform/http_client_impl.h"

#include "content/file_utils.h"
#include "content/text_utils.h"
#include "content/url.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace ks {

using http_internal::TSettings;
using http_internal::TSlist;

namespace {

constexpr long kMaxRedirects = 20; // what browsers allow
constexpr int kPollMilliseconds = 1000;
constexpr const char* kWebProtocols = "http,https";

// "HTTP/1.1 404 Not Found" -> 404; 0 when there is no number.
int StatusCodeOf(std::string_view statusLine)
{
    const std::size_t blank = statusLine.find(' ');
    if (blank == std::string_view::npos)
        return 0;
    int code = 0;
    for (std::size_t i = blank + 1; i < statusLine.size() && statusLine[i] >= '0' && statusLine[i] <= '9'; ++i)
        code = code * 10 + (statusLine[i] - '0');
    return code;
}

// The status line without its protocol word: "404 Not Found".
std::string StatusTextOf(std::string_view statusLine)
{
    const std::size_t blank = statusLine.find(' ');
    return blank == std::string_view::npos ? std::string(statusLine) : std::string(statusLine.substr(blank + 1));
}

// Values that become header lines never carry a line break of their own: a
// crawled address used as Referer must not be able to add header lines.
std::string OneLine(std::string text)
{
    std::replace_if(
        text.begin(), text.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
    return text;
}

bool IsSuccess(int statusCode)
{
    return statusCode >= 200 && statusCode < 300;
}

std::string FieldOfLine(std::string_view line)
{
    const std::size_t colon = line.find(':');
    return colon == std::string_view::npos ? std::string() : Trim(line.substr(0, colon));
}

THttpErrorKind KindOf(CURLcode code)
{
    switch (code) {
    case CURLE_OPERATION_TIMEDOUT:
        return THttpErrorKind::Timeout;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
        return THttpErrorKind::CannotResolve;
    case CURLE_COULDNT_CONNECT:
        return THttpErrorKind::CannotConnect;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_SSL_CRL_BADFILE:
        return THttpErrorKind::Tls;
    case CURLE_PARTIAL_FILE:
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
    case CURLE_GOT_NOTHING:
        return THttpErrorKind::BrokenTransfer;
    case CURLE_TOO_MANY_REDIRECTS:
        return THttpErrorKind::TooManyRedirects;
    default:
        return THttpErrorKind::Other;
    }
}

} // namespace

void THttpClient::TImpl::Configure(TSettings s, THttpClient& client, TSlist& headers, TSlist& proxyHeaders)
{
    for (std::string* value : { &s.userAgent, &s.referer, &s.ifModifiedSince, &s.range })
        *value = OneLine(std::move(*value));
    std::replace(s.otherHeaders.begin(), s.otherHeaders.end(), '\r', '\n');

    // A reset keeps the live connections, so they still serve the next request.
    curl_easy_reset(easy);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    // The queue keeps addresses readable ("a b.htm"); the wire needs them encoded.
    const std::string requestAddress = RequestAddress(s.url);
    curl_easy_setopt(easy, CURLOPT_URL, requestAddress.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, kWebProtocols);
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, kWebProtocols);
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, s.followRedirects ? 1L : 0L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, kMaxRedirects);
    // HTTP/1.1 everywhere: status lines keep their reason phrase.
    curl_easy_setopt(easy, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
    curl_easy_setopt(easy, CURLOPT_NOBODY, transfer.headOnly ? 1L : 0L);
    // Verification stays on unless the project itself says otherwise; a CA
    // file adds a private authority to the system's ones.
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, s.verifyPeer ? 1L : 0L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, s.verifyPeer ? 2L : 0L);
    if (!s.caFile.empty())
        curl_easy_setopt(easy, CURLOPT_CAINFO, s.caFile.c_str());
    curl_easy_setopt(easy, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
    // In-memory cookies, kept for the client's life as a browser keeps them:
    // sites that set a cookie and redirect to themselves would otherwise
    // loop. The jar lives in a share because the cookie-file list must be
    // dropped after each request (Run), which would otherwise drop the jar.
    // A jar of the caller's, shared with other clients, takes its place.
    curl_easy_setopt(easy, CURLOPT_SHARE, s.cookieJar ? static_cast<CURLSH*>(s.cookieJar->Share()) : cookies);
    curl_easy_setopt(easy, CURLOPT_COOKIEFILE, "");
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer.errorBuffer);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &TImpl::OnHeaderLine);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, &client);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &TImpl::OnBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &client);
    curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &TImpl::OnProgress);
    curl_easy_setopt(easy, CURLOPT_XFERINFODATA, this);

    if (s.timeout > 0) {
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, static_cast<long>(s.timeout));
        curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, static_cast<long>(std::max(s.lowSpeedLimit, 1)));
        curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, static_cast<long>(s.timeout));
    }
    if (s.transferTimeLimit > 0)
        curl_easy_setopt(easy, CURLOPT_TIMEOUT, static_cast<long>(s.transferTimeLimit));
    if (s.connectTimeout > 0)
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, static_cast<long>(s.connectTimeout));
    transfer.maxBodySize = s.maxBodySize;
    if (!s.userAgent.empty())
        curl_easy_setopt(easy, CURLOPT_USERAGENT, s.userAgent.c_str());
    if (!s.referer.empty())
        curl_easy_setopt(easy, CURLOPT_REFERER, s.referer.c_str());
    if (!s.user.empty()) {
        curl_easy_setopt(easy, CURLOPT_HTTPAUTH, static_cast<long>(CURLAUTH_BASIC));
        curl_easy_setopt(easy, CURLOPT_USERNAME, s.user.c_str());
        curl_easy_setopt(easy, CURLOPT_PASSWORD, s.password.c_str());
    }

    const bool viaProxy = !s.proxyServer.empty();
    curl_easy_setopt(easy, CURLOPT_PROXY, s.proxyServer.c_str()); // "" = direct
    if (viaProxy) {
        curl_easy_setopt(easy, CURLOPT_PROXYTYPE, static_cast<long>(CURLPROXY_HTTP));
        if (s.proxyPort > 0)
            curl_easy_setopt(easy, CURLOPT_PROXYPORT, static_cast<long>(s.proxyPort));
        if (!s.proxyUser.empty()) {
            curl_easy_setopt(easy, CURLOPT_PROXYAUTH, static_cast<long>(CURLAUTH_BASIC));
            curl_easy_setopt(easy, CURLOPT_PROXYUSERNAME, s.proxyUser.c_str());
            curl_easy_setopt(easy, CURLOPT_PROXYPASSWORD, s.proxyPassword.c_str());
        }
    }

    bool asksRange = !s.range.empty();
    if (!s.ifModifiedSince.empty())
        headers.Add("If-Modified-Since: " + s.ifModifiedSince);
    for (const std::string& raw : SplitText(s.otherHeaders, '\n')) {
        const std::string line = Trim(raw);
        const std::string field = FieldOfLine(line);
        if (field.empty())
            continue;
        if (SameText(field, "Proxy-Authorization")) {
            if (viaProxy)
                proxyHeaders.Add(line);
            continue;
        }
        asksRange = asksRange || SameText(field, "Range");
        headers.Add(line);
    }
    if (!s.range.empty())
        curl_easy_setopt(easy, CURLOPT_RANGE, s.range.c_str());
    if (!asksRange)
        // Byte offsets of a resumed file count decoded bytes, which only the
        // uncompressed form shares; so only whole bodies may come compressed.
        curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(easy, CURLOPT_HEADEROPT, static_cast<long>(CURLHEADER_SEPARATE));
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(easy, CURLOPT_PROXYHEADER, proxyHeaders.get());
}

CURLcode THttpClient::TImpl::Run()
{
    curl_multi_add_handle(multi, easy);
    int stillRunning = 0;
    for (;;) {
        if (curl_multi_perform(multi, &stillRunning) != CURLM_OK)
            break;
        if (stillRunning == 0 || abort)
            break;
        curl_multi_poll(multi, nullptr, 0, kPollMilliseconds, nullptr);
    }
    CURLcode result = abort ? CURLE_ABORTED_BY_CALLBACK : CURLE_FAILED_INIT;
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &queued))
        if (message->msg == CURLMSG_DONE && message->easy_handle == easy)
            result = message->data.result;
    curl_multi_remove_handle(multi, easy);
    curl_easy_setopt(easy, CURLOPT_COOKIEFILE, nullptr);
    // The share is let go between requests: a caller's jar may then go
    // whenever its owner is done with it (the cookies stay in the share).
    curl_easy_setopt(easy, CURLOPT_SHARE, nullptr);
    return result;
}

// Raises the start and header events for the answer received so far. Called
// once the body starts or the request has ended, so interim answers (1xx,
// followed redirections) never reach the events.
void THttpClient::TImpl::Announce(THttpClient& client)
{
    transfer.announced = true;
    char* effectiveUrl = nullptr;
    curl_easy_getinfo(easy, CURLINFO_EFFECTIVE_URL, &effectiveUrl);
    {
        std::lock_guard guard(lock);
        response.statusLine = transfer.statusLine;
        response.statusCode = transfer.statusCode;
        response.headers = transfer.headers;
        response.finalUrl = effectiveUrl ? effectiveUrl : "";
    }
    if (client.OnStartTransfer)
        client.OnStartTransfer();
    if (client.OnHeader)
        for (const THttpHeader& header : transfer.headers)
            client.OnHeader(header.field, header.value);
}

bool THttpClient::TImpl::WriteBody(const char* data, std::size_t size)
{
    if (!transfer.fileOpened) {
        transfer.fileOpened = true;
        bool unnamed = false;
        {
            std::lock_guard guard(lock);
            transfer.filePath = settings.localFile;
            unnamed = settings.unnamedBody;
        }
        if (!transfer.filePath.empty())
            transfer.file = OpenBodyFile(transfer.filePath, unnamed);
        transfer.fileFailed = !transfer.filePath.empty() && !transfer.file;
        if (transfer.fileFailed)
            transfer.fileErrno = errno;
    }
    if (transfer.file && size > 0 && std::fwrite(data, 1, size, transfer.file) != size) {
        transfer.fileFailed = true;
        transfer.fileErrno = errno;
    }
    return !transfer.fileFailed;
}

// Decoding runs as the body arrives, so a small compressed answer could
// otherwise fill the disk: the decoded size is bounded by the limit, and a
// compression no real page reaches marks a deliberate bomb. Empty while the
// body stays within both; else why it does not.
std::string THttpClient::TImpl::BodyBoundPassed(std::int64_t decodedBytes) const
{
    if (transfer.maxBodySize > 0 && decodedBytes > transfer.maxBodySize)
        return "File larger than the size limit: more than " + std::to_string(transfer.maxBodySize) + " bytes";
    if (decodedBytes <= kRatioCheckBytes)
        return {};
    curl_off_t encodedBytes = 0;
    curl_easy_getinfo(easy, CURLINFO_SIZE_DOWNLOAD_T, &encodedBytes);
    if (encodedBytes > 0 && decodedBytes / encodedBytes > kMaxDecodedRatio)
        return "Compressed answer expands beyond reason: more than " + std::to_string(kMaxDecodedRatio)
            + " times its size";
    return {};
}

THttpError THttpClient::TImpl::FileFailure() const
{
    const int cause = transfer.fileErrno != 0 ? transfer.fileErrno : EIO;
    return THttpError(THttpErrorKind::LocalFile, cause, std::string(std::strerror(cause)) + ": " + transfer.filePath);
}

std::FILE* THttpClient::TImpl::OpenBodyFile(const std::string& path, bool unnamed)
{
    curl_off_t announced = -1;
    curl_easy_getinfo(easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced);
    // A large body keeps its name from the first byte, so that a process
    // killed while it arrives leaves what came for a resume.
    if (unnamed && announced >= 0 && announced <= kUnnamedBodyLimit) {
        const int fd = OpenUnnamedFile(ExtractFilePath(path));
        if (fd >= 0) {
            if (std::FILE* file = ::fdopen(fd, "wb")) {
                transfer.fileUnnamed = true;
                return file;
            }
            ::close(fd);
        }
    }
    return std::fopen(path.c_str(), "wb");
}

// A 2xx answer without body bytes still leaves its (empty) file.
bool THttpClient::TImpl::CreateFileIfUnopened()
{
    return transfer.fileOpened || WriteBody(nullptr, 0);
}

void THttpClient::TImpl::CloseFile()
{
    if (transfer.file && transfer.fileUnnamed) {
        // Stays open until it has a name: closed, it would be gone.
        if (std::fflush(transfer.file) != 0 && !transfer.fileFailed) {
            transfer.fileFailed = true;
            transfer.fileErrno = errno;
        }
        unnamedFile = std::exchange(transfer.file, nullptr);
        unnamedFor = transfer.filePath;
        return;
    }
    if (transfer.file && std::fclose(transfer.file) != 0 && !transfer.fileFailed) {
        transfer.fileFailed = true;
        transfer.fileErrno = errno;
    }
    transfer.file = nullptr;
}

std::optional<THttpError> THttpClient::TImpl::FailureOf(CURLcode result) const
{
    if (result == CURLE_OK)
        return std::nullopt;
    if (abort)
        return THttpError(THttpErrorKind::Interrupted, result, "Transfer interrupted");
    if (transfer.fileFailed)
        return FileFailure();
    if (!transfer.tooLarge.empty())
        return THttpError(THttpErrorKind::TooLarge, result, transfer.tooLarge);
    if (std::string certificate = CertificateProblem(result); !certificate.empty())
        return THttpError(THttpErrorKind::Tls, result, certificate);
    // libcurl's text for the code is the same for every failure of the kind;
    // the error buffer tells about this one.
    std::string description = curl_easy_strerror(result);
    if (transfer.errorBuffer[0])
        description += std::string(": ") + transfer.errorBuffer;
    return THttpError(KindOf(result), result, description);
}

// What was wrong with the server's certificate, in the words a user acts on,
// and how to trust it; empty when the failure was not a certificate's.
std::string THttpClient::TImpl::CertificateProblem(CURLcode result) const
{
    if (result != CURLE_PEER_FAILED_VERIFICATION)
        return {};
    long verify = 0;
    curl_easy_getinfo(easy, CURLINFO_SSL_VERIFYRESULT, &verify);
    const std::string_view detail = transfer.errorBuffer;
    std::string why;
    switch (verify) {
    case 18: // X509_V_ERR_DEPTH_ZERO_SELF_SIGNED_CERT
    case 19: // X509_V_ERR_SELF_SIGNED_CERT_IN_CHAIN
        why = "it is self-signed";
        break;
    case 10: // X509_V_ERR_CERT_HAS_EXPIRED
        why = "it has expired";
        break;
    case 9: // X509_V_ERR_CERT_NOT_YET_VALID
        why = "it is not valid yet";
        break;
    case 2: // X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT
    case 20: // X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT_LOCALLY
    case 21: // X509_V_ERR_UNABLE_TO_VERIFY_LEAF_SIGNATURE
        why = "its issuer is unknown (a private certificate authority?)";
        break;
    default:
        // The name is checked by libcurl after the chain was accepted.
        if (detail.find("subject name") != std::string_view::npos || detail.find("match") != std::string_view::npos)
            why = "it was issued for another name than the server's";
        else
            why = detail.empty() ? std::string("it could not be verified") : std::string(detail);
    }
    // No ": " before the reason: a failure's reason is what precedes one.
    return "Certificate not trusted (" + why
        + "). To trust it, give the authority that issued it (or the certificate itself) as a CA file "
          "(kestrow-cli --ca-file FILE, setting \"CA File\"), or turn verification off for this project "
          "(kestrow-cli --no-verify, \"Verify Certificates=0\" in the project file)";
}

std::size_t THttpClient::TImpl::OnHeaderLine(char* data, std::size_t size, std::size_t count, void* user)
{
    TTransfer& t = static_cast<THttpClient*>(user)->m_impl->transfer;
    const std::size_t length = size * count;
    if (t.announced)
        return length; // trailers after a body: not part of the answer's head
    std::string_view line(data, length);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.remove_suffix(1);
    if (line.starts_with("HTTP/")) {
        t.statusLine = std::string(line);
        t.statusCode = StatusCodeOf(line);
        t.headers.clear();
    } else if (!line.empty() && (line.front() == ' ' || line.front() == '\t')) {
        if (!t.headers.empty())
            t.headers.back().value += " " + Trim(line);
    } else if (const std::string field = FieldOfLine(line); !field.empty()) {
        t.headers.push_back({ field, Trim(line.substr(line.find(':') + 1)) });
    }
    return length;
}

std::size_t THttpClient::TImpl::OnBody(char* data, std::size_t size, std::size_t count, void* user)
{
    THttpClient& client = *static_cast<THttpClient*>(user);
    TImpl& impl = *client.m_impl;
    TTransfer& t = impl.transfer;
    const std::size_t length = size * count;
    // No exception may cross libcurl: keep it, fail the write, rethrow later
    // from Get/Head, so it reaches the caller (the engine logs it there).
    try {
        if (!t.announced)
            impl.Announce(client);
        if (!IsSuccess(t.statusCode))
            return length; // the body of any other answer is not the body
        t.tooLarge = impl.BodyBoundPassed(t.bytes + static_cast<std::int64_t>(length));
        if (!t.tooLarge.empty())
            return 0;
        if (!impl.WriteBody(data, length))
            return 0;
        t.bytes += static_cast<std::int64_t>(length);
        {
            std::lock_guard guard(impl.lock);
            impl.response.bytesTransferred = t.bytes;
        }
        if (client.OnTransfer)
            client.OnTransfer(t.bytes, std::string_view(data, length));
        return length;
    } catch (...) {
        t.handlerError = std::current_exception();
        return 0;
    }
}

int THttpClient::TImpl::OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    return static_cast<TImpl*>(user)->abort ? 1 : 0;
}

void THttpClient::Perform(bool headOnly)
{
    TImpl& impl = *m_impl;
    // A body the caller left unnamed goes where it was written for; should
    // that fail, it is lost as a body that could not be written would be.
    (void)KeepBody();
    const TSettings settings = impl.BeginRequest();
    struct TEndGuard {
        TImpl& impl;
        ~TEndGuard() { impl.EndRequest(); }
    } endGuard { impl };

    impl.transfer = {};
    impl.transfer.headOnly = headOnly;
    TSlist headers;
    TSlist proxyHeaders;
    impl.Configure(settings, *this, headers, proxyHeaders);
    const CURLcode result = impl.Run();
    impl.CloseFile();
    if (impl.transfer.handlerError)
        std::rethrow_exception(impl.transfer.handlerError);

    std::optional<THttpError> failure = impl.FailureOf(result);
    if (!failure) {
        if (!impl.transfer.announced)
            impl.Announce(*this);
        const int status = impl.transfer.statusCode;
        if (!headOnly && IsSuccess(status))
            impl.CreateFileIfUnopened();
        impl.CloseFile();
        if (status >= 400)
            failure = THttpError(THttpErrorKind::HttpStatus, status, StatusTextOf(impl.transfer.statusLine));
        else if (impl.transfer.fileFailed)
            failure = impl.FileFailure();
    }
    if (failure) {
        if (OnError)
            OnError(*failure);
        throw *failure;
    }
    if (OnEndTransfer)
        OnEndTransfer();
}

std::optional<std::int64_t> THttpClient::UnnamedBodySize() const
{
    struct stat status { };
    if (!m_impl->unnamedFile || ::fstat(::fileno(m_impl->unnamedFile), &status) != 0)
        return std::nullopt;
    return static_cast<std::int64_t>(status.st_size);
}

bool THttpClient::NameBody(const std::string& path)
{
    if (!m_impl->unnamedFile || !NameUnnamedFile(::fileno(m_impl->unnamedFile), path))
        return false;
    std::fclose(std::exchange(m_impl->unnamedFile, nullptr));
    return true;
}

int THttpClient::KeepBody()
{
    if (!m_impl->unnamedFile)
        return 0;
    const int error = PlaceUnnamedFile(::fileno(m_impl->unnamedFile), m_impl->unnamedFor);
    std::fclose(std::exchange(m_impl->unnamedFile, nullptr));
    return error;
}

} // namespace ks
