/*
 * Implements THttpClient on libcurl. Every request property is a field of one shared TSettings
 * record, which setters and getters reach by member pointer through TImpl's Write and Read. The
 * response facts are copied out under TImpl's lock, so other threads can read them while a request
 * runs. Get and Head both go through Perform and differ only in the HEAD flag. The constructor
 * creates an easy handle, a multi handle and a cookie-sharing handle that live as long as the
 * object. Interrupt uses the running flag either to abort the current request or to remember the
 * stop for the next one.
 */
#include "platform/http_client.h"

#include "platform/http_client_impl.h"

#include "content/text_utils.h"
#include "content/url.h"

namespace ks {

using http_internal::TSettings;

namespace {

void InitCurlOnce()
{
    static std::once_flag once;
    // libcurl's global setup must come before the first handle; call_once runs it once per process
    // even when clients are built on several threads at once.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

std::string Base64(std::string_view bytes)
{
    static constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::size_t left = bytes.size() - i;
        // Bytes are read as unsigned char so that a byte of 0x80 or above does not sign-extend
        // into the upper bits; a group packs up to three bytes into 24 bits, then yields four
        // 6-bit digits from bit 18 down.
        std::uint32_t group = static_cast<unsigned char>(bytes[i]) << 16;
        if (left > 1)
            group |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        if (left > 2)
            group |= static_cast<unsigned char>(bytes[i + 2]);
        out += kDigits[(group >> 18) & 63];
        out += kDigits[(group >> 12) & 63];
        // A short last group is padded with "=": a 4-byte input runs the loop twice, the second
        // group has left = 1 and gives two digits and "==", 8 characters in all, matching the
        // reserve (4 + 2) / 3 * 4.
        out += left > 1 ? kDigits[(group >> 6) & 63] : '=';
        out += left > 2 ? kDigits[group & 63] : '=';
    }
    return out;
}

std::string HeaderValueOf(const std::vector<THttpHeader>& headers, std::string_view field)
{
    // A header present with an empty value and an absent header both give "".
    for (const THttpHeader& header : headers)
        if (SameText(header.field, field))
            return header.value;
    return {};
}

} // namespace

THttpClient::THttpClient()
    : m_impl(std::make_unique<TImpl>())
{
    InitCurlOnce();
    m_impl->easy = curl_easy_init();
    m_impl->multi = curl_multi_init();
    m_impl->cookies = curl_share_init();
    // The share object is set to share cookie data, which is how cookies outlive a single request
    // for the object's life.
    if (m_impl->cookies)
        curl_share_setopt(m_impl->cookies, CURLSHOPT_SHARE, CURL_LOCK_DATA_COOKIE);
    // If any handle is missing, construction fails with std::runtime_error and no half-made client
    // is handed out.
    if (!m_impl->easy || !m_impl->multi || !m_impl->cookies)
        throw std::runtime_error("libcurl could not be initialised");
}

THttpClient::~THttpClient()
{
    (void)KeepBody();
    curl_multi_cleanup(m_impl->multi);
    curl_easy_cleanup(m_impl->easy);
    curl_share_cleanup(m_impl->cookies);
}

void THttpClient::ResetHeaders()
{
    std::lock_guard guard(m_impl->lock);
    // Replaces the whole record with its defaults; the response facts and the running flag are
    // left as they are.
    m_impl->settings = TSettings {};
    m_impl->interruptPending = false;
}

void THttpClient::SetURL(std::string value)
{
    m_impl->Write(&TSettings::url, std::move(value));
}
std::string THttpClient::URL() const
{
    return m_impl->Read(&TSettings::url);
}

void THttpClient::SetCookieJar(std::shared_ptr<THttpCookieJar> jar)
{
    m_impl->Write(&TSettings::cookieJar, std::move(jar));
}

void THttpClient::SetLocalFile(std::string value)
{
    m_impl->Write(&TSettings::localFile, std::move(value));
}
std::string THttpClient::LocalFile() const
{
    return m_impl->Read(&TSettings::localFile);
}

void THttpClient::SetTimeout(int value)
{
    m_impl->Write(&TSettings::timeout, value);
}
int THttpClient::Timeout() const
{
    return m_impl->Read(&TSettings::timeout);
}

void THttpClient::SetConnectTimeout(int value)
{
    m_impl->Write(&TSettings::connectTimeout, value);
}
int THttpClient::ConnectTimeout() const
{
    return m_impl->Read(&TSettings::connectTimeout);
}

void THttpClient::SetLowSpeedLimit(int value)
{
    m_impl->Write(&TSettings::lowSpeedLimit, value);
}
int THttpClient::LowSpeedLimit() const
{
    return m_impl->Read(&TSettings::lowSpeedLimit);
}

void THttpClient::SetTransferTimeLimit(int value)
{
    m_impl->Write(&TSettings::transferTimeLimit, value);
}
int THttpClient::TransferTimeLimit() const
{
    return m_impl->Read(&TSettings::transferTimeLimit);
}

void THttpClient::SetCaFile(std::string path)
{
    m_impl->Write(&TSettings::caFile, std::move(path));
}

void THttpClient::SetVerifyPeer(bool verify)
{
    m_impl->Write(&TSettings::verifyPeer, verify);
}

void THttpClient::SetMaxBodySize(std::int64_t value)
{
    m_impl->Write(&TSettings::maxBodySize, value);
}
std::int64_t THttpClient::MaxBodySize() const
{
    return m_impl->Read(&TSettings::maxBodySize);
}

void THttpClient::SetUserAgent(std::string value)
{
    m_impl->Write(&TSettings::userAgent, std::move(value));
}
std::string THttpClient::UserAgent() const
{
    return m_impl->Read(&TSettings::userAgent);
}

void THttpClient::SetUser(std::string value)
{
    m_impl->Write(&TSettings::user, std::move(value));
}
std::string THttpClient::User() const
{
    return m_impl->Read(&TSettings::user);
}

void THttpClient::SetPassword(std::string value)
{
    m_impl->Write(&TSettings::password, std::move(value));
}
std::string THttpClient::Password() const
{
    return m_impl->Read(&TSettings::password);
}

void THttpClient::SetReferer(std::string value)
{
    m_impl->Write(&TSettings::referer, std::move(value));
}
std::string THttpClient::Referer() const
{
    return m_impl->Read(&TSettings::referer);
}

void THttpClient::SetIfModifiedSince(std::string value)
{
    m_impl->Write(&TSettings::ifModifiedSince, std::move(value));
}
std::string THttpClient::IfModifiedSince() const
{
    return m_impl->Read(&TSettings::ifModifiedSince);
}

void THttpClient::SetRange(std::string value)
{
    m_impl->Write(&TSettings::range, std::move(value));
}
std::string THttpClient::Range() const
{
    return m_impl->Read(&TSettings::range);
}

void THttpClient::SetOtherHeaders(std::string value)
{
    m_impl->Write(&TSettings::otherHeaders, std::move(value));
}
std::string THttpClient::OtherHeaders() const
{
    return m_impl->Read(&TSettings::otherHeaders);
}

void THttpClient::SetProxyServer(std::string value)
{
    m_impl->Write(&TSettings::proxyServer, std::move(value));
}
std::string THttpClient::ProxyServer() const
{
    return m_impl->Read(&TSettings::proxyServer);
}

void THttpClient::SetProxyPort(int value)
{
    m_impl->Write(&TSettings::proxyPort, value);
}
int THttpClient::ProxyPort() const
{
    return m_impl->Read(&TSettings::proxyPort);
}

void THttpClient::SetProxyUser(std::string value)
{
    m_impl->Write(&TSettings::proxyUser, std::move(value));
}
std::string THttpClient::ProxyUser() const
{
    return m_impl->Read(&TSettings::proxyUser);
}

void THttpClient::SetProxyPassword(std::string value)
{
    m_impl->Write(&TSettings::proxyPassword, std::move(value));
}
std::string THttpClient::ProxyPassword() const
{
    return m_impl->Read(&TSettings::proxyPassword);
}

void THttpClient::SetUnnamedBody(bool value)
{
    m_impl->Write(&TSettings::unnamedBody, value);
}
bool THttpClient::UnnamedBody() const
{
    return m_impl->Read(&TSettings::unnamedBody);
}

void THttpClient::SetFollowRedirects(bool value)
{
    m_impl->Write(&TSettings::followRedirects, value);
}
bool THttpClient::FollowRedirects() const
{
    return m_impl->Read(&TSettings::followRedirects);
}

std::string THttpClient::URLServer() const
{
    return UrlHost(URL());
}

std::string THttpClient::Authorization() const
{
    std::lock_guard guard(m_impl->lock);
    // User and password are read under one lock so the pair matches; an empty password still gives
    // "user:" encoded, while an empty user gives "".
    const TSettings& s = m_impl->settings;
    return s.user.empty() ? std::string() : "Basic " + Base64(s.user + ":" + s.password);
}

void THttpClient::Get()
{
    // false asks for a GET; true, from Head, asks for a HEAD request.
    Perform(false);
}

void THttpClient::Head()
{
    Perform(true);
}

void THttpClient::Interrupt()
{
    std::lock_guard guard(m_impl->lock);
    // The flag test and the action share the lock. During a request, abort is set and
    // curl_multi_wakeup breaks the multi handle out of its wait so the request notices soon.
    // Otherwise the stop waits in interruptPending until a request starts or ResetHeaders clears
    // it.
    if (m_impl->running) {
        m_impl->abort = true;
        curl_multi_wakeup(m_impl->multi);
    } else {
        m_impl->interruptPending = true;
    }
}

std::string THttpClient::StatusLine() const
{
    std::lock_guard guard(m_impl->lock);
    // Returned as a copy taken under the lock, as are all the response facts below.
    return m_impl->response.statusLine;
}

int THttpClient::StatusCode() const
{
    std::lock_guard guard(m_impl->lock);
    return m_impl->response.statusCode;
}

std::vector<THttpHeader> THttpClient::ResponseHeaders() const
{
    std::lock_guard guard(m_impl->lock);
    return m_impl->response.headers;
}

std::string THttpClient::ResponseHeader(std::string_view field) const
{
    std::lock_guard guard(m_impl->lock);
    return HeaderValueOf(m_impl->response.headers, field);
}

std::string THttpClient::ContentType() const
{
    return ResponseHeader("Content-Type");
}

std::int64_t THttpClient::ContentLength() const
{
    const std::string encoding = ResponseHeader("Content-Encoding");
    if (!encoding.empty() && !SameText(encoding, "identity"))
        return -1; // the header counts compressed bytes; the body arrives decoded
    const std::string length = ResponseHeader("Content-Length");
    // Only digits, and at most 18 of them, so std::stoll cannot overflow: "1234" gives 1234, while
    // "", "-5", "12a" or a 19-digit value give -1.
    if (length.empty() || length.find_first_not_of("0123456789") != std::string::npos || length.size() > 18)
        return -1;
    return std::stoll(length);
}

std::string THttpClient::LastModified() const
{
    return ResponseHeader("Last-Modified");
}

std::string THttpClient::ContentRange() const
{
    return ResponseHeader("Content-Range");
}

std::string THttpClient::FinalURL() const
{
    std::lock_guard guard(m_impl->lock);
    return m_impl->response.finalUrl;
}

std::int64_t THttpClient::BytesTransferred() const
{
    std::lock_guard guard(m_impl->lock);
    // These are decoded bytes, so for an encoded answer the count can pass the header's
    // Content-Length.
    return m_impl->response.bytesTransferred;
}

} // namespace ks
