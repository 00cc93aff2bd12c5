/*
 * Runs one HTTP GET on a thread of its own. Start launches Run, which sets up the THttpClient from
 * the fields set beforehand and lets it write the body to a part file beside the target. On a 2xx
 * status Run renames that file over the target, then records the status, media type, final address
 * and error text, clearing m_running last. Cancel sets a flag and interrupts the client from any
 * thread, and the destructor cancels and joins a started thread.
 */
#include "platform/url_download.h"

#include <filesystem>
#include <system_error>

namespace ks {
namespace {

// Keeps the text before the first ';' and drops trailing spaces: "text/html ; charset=utf-8" gives
// "text/html". Without a ';' the whole value is kept, and an empty value stays empty.
std::string MediaTypeOf(const std::string& contentType)
{
    const std::size_t semicolon = contentType.find(';');
    std::string type = contentType.substr(0, semicolon);
    while (!type.empty() && type.back() == ' ')
        type.pop_back();
    return type;
}

} // namespace

TUrlDownload::TUrlDownload(std::string url, std::string fileName, TProgressHandler onProgress)
    : m_url(std::move(url))
    , m_fileName(std::move(fileName))
    , m_onProgress(std::move(onProgress))
{
}

TUrlDownload::~TUrlDownload()
{
    if (m_thread.joinable()) {
        Cancel();
        m_thread.join();
    }
}

void TUrlDownload::SetUserAgent(std::string userAgent)
{
    m_userAgent = std::move(userAgent);
}

void TUrlDownload::SetOtherHeaders(std::string lines)
{
    m_otherHeaders = std::move(lines);
}

void TUrlDownload::Start()
{
    // A second call does nothing while the thread is unjoined or Run has not yet cleared
    // m_running.
    if (m_thread.joinable() || m_running)
        return;
    // Set before the thread exists, so Running() is true as soon as Start returns, even if Run has
    // not begun.
    m_running = true;
    m_thread = std::thread([this] { Run(); });
}

void TUrlDownload::Cancel()
{
    m_cancelled = true;
    // Also stops a request that has not begun yet.
    m_http.Interrupt();
}

void TUrlDownload::Wait()
{
    if (m_thread.joinable())
        m_thread.join();
}

void TUrlDownload::ApplyConnection()
{
    const TDownloadConnection& c = m_connection;
    if (!c.proxyServer.empty()) {
        m_http.SetProxyServer(c.proxyServer);
        // A port of zero or below falls back to kDefaultProxyPort; without a proxy server no proxy
        // setting is passed at all.
        m_http.SetProxyPort(c.proxyPort > 0 ? c.proxyPort : kDefaultProxyPort);
        m_http.SetProxyUser(c.proxyUser);
        m_http.SetProxyPassword(c.proxyPassword);
    }
    if (c.timeout > 0)
        m_http.SetTimeout(c.timeout);
    if (c.connectTimeout > 0)
        m_http.SetConnectTimeout(c.connectTimeout);
    m_http.SetLowSpeedLimit(c.lowSpeedLimit);
    m_http.SetTransferTimeLimit(c.transferTimeLimit);
    m_http.SetCaFile(c.caFile);
}

void TUrlDownload::Run()
{
    const std::string partFile = m_fileName + ".kestrow-download";
    m_http.SetURL(m_url);
    m_http.SetLocalFile(partFile);
    m_http.SetUserAgent(m_userAgent);
    m_http.SetOtherHeaders(m_otherHeaders);
    m_http.SetMaxBodySize(m_maxBodySize);
    ApplyConnection();
    m_http.OnTransfer = [this](std::int64_t bytes, std::string_view) {
        if (m_onProgress)
            m_onProgress(bytes, m_http.ContentLength());
    };
    std::error_code ignored;
    try {
        m_http.Get();
        // Only 200 to 299 give 2 here. If the rename throws, the catch below records the error and
        // the part file is removed.
        if (m_http.StatusCode() / 100 == 2) {
            std::filesystem::rename(partFile, m_fileName);
            m_succeeded = true;
        } else {
            // A 3xx that was not followed carries no file.
            m_errorText = "No file in the answer: " + m_http.StatusLine();
        }
    } catch (const std::exception& error) {
        // Platform errors go up, never to a log of its own: the platform
        // cannot see the engine's observer, so a failure on this thread is
        // kept as the result (ErrorText) for the caller to report.
        m_errorText = error.what();
    } catch (...) {
        m_errorText = "Download failed";
    }
    if (!m_succeeded)
        std::filesystem::remove(partFile, ignored);
    m_mimeType = MediaTypeOf(m_http.ContentType());
    m_statusCode = m_http.StatusCode();
    const std::string statusLine = m_http.StatusLine();
    // "HTTP/1.1 404 Not Found" leaves "404 Not Found"; a status line without a blank leaves the
    // status text empty.
    if (const std::size_t blank = statusLine.find(' '); blank != std::string::npos)
        m_statusText = statusLine.substr(blank + 1);
    while (!m_statusText.empty() && (m_statusText.back() == '\r' || m_statusText.back() == '\n'))
        m_statusText.pop_back();
    m_finalUrl = m_http.FinalURL();
    // This atomic store comes after every result field is written, so a thread that reads
    // Running() as false also sees the results.
    m_running = false;
}

} // namespace ks
