// platform/url_download.h — TUrlDownload: fetches one address into one file
// on a thread of its own, with progress reports and a cancel. It stands in
// for the platform's one-call "download this address to that file".
//
// The body goes to a temporary file beside the target and is renamed over
// the target only when the whole answer arrived with a 2xx status, so a
// failed or cancelled download leaves the target as it was.
//
//   TUrlDownload download("http://host/logo.png", "/pages/logo.png",
//                         [](std::int64_t bytes, std::int64_t total) { ... });
//   download.Start();
//   while (download.Running()) { QCoreApplication::processEvents(); sleep 100 ms; }
//   download.Succeeded() == true; download.MimeType() == "image/png"
//
// The progress handler runs on the download's thread; total is -1 while the
// length is unknown. Results are read once Running() is false (or after
// Wait()). Cancel() may be called from any thread; the destructor cancels a
// running download and waits for its thread.
#pragma once

#include "platform/http_client.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>

namespace ks {

// How a download reaches the network: the user's proxy and limits, as a
// crawl's transfers use them.
struct TDownloadConnection {
    std::string proxyServer; // empty: no proxy
    int proxyPort = kDefaultProxyPort;
    std::string proxyUser;
    std::string proxyPassword;
    int timeout = 0; // THttpClient::SetTimeout; 0 keeps the client's default
    int connectTimeout = 0;
    int lowSpeedLimit = 0;
    int transferTimeLimit = 0;
    std::string caFile;
};

class TUrlDownload {
public:
    using TProgressHandler = std::function<void(std::int64_t bytes, std::int64_t total)>;

    TUrlDownload(std::string url, std::string fileName, TProgressHandler onProgress = {});
    ~TUrlDownload();
    TUrlDownload(const TUrlDownload&) = delete;
    TUrlDownload& operator=(const TUrlDownload&) = delete;

    // Before Start(): the User-Agent to send (none when empty).
    void SetUserAgent(std::string userAgent);
    // Before Start(): further request lines, each ended by CR LF (a browser's
    // "Cookie: ..." line). libcurl drops a Cookie line when a redirection
    // leads to another host, so it reaches only the host it was made for.
    void SetOtherHeaders(std::string lines);
    // Before Start(): the most body bytes to accept (0: no limit); a larger
    // answer fails and leaves no file.
    void SetMaxBodySize(std::int64_t bytes) { m_maxBodySize = bytes; }
    // Before Start(): the proxy and limits to use.
    void SetConnection(TDownloadConnection connection) { m_connection = std::move(connection); }
    // Starts the thread; once per object.
    void Start();
    void Cancel();
    // True from Start() until the thread has finished.
    bool Running() const { return m_running; }
    void Wait();

    bool Succeeded() const { return m_succeeded; }
    bool Cancelled() const { return m_cancelled; }
    // Content-Type of the answer, without parameters.
    std::string MimeType() const { return m_mimeType; }
    int StatusCode() const { return m_statusCode; }
    // The answer's status code and reason, "200 OK"; empty without an answer.
    std::string StatusText() const { return m_statusText; }
    // Why it failed; empty on success.
    std::string ErrorText() const { return m_errorText; }
    // Address the answer came from, after redirections.
    std::string FinalURL() const { return m_finalUrl; }

private:
    void Run();
    void ApplyConnection();

    const std::string m_url;
    const std::string m_fileName;
    const TProgressHandler m_onProgress;
    std::string m_userAgent;
    std::string m_otherHeaders;
    std::int64_t m_maxBodySize = 0;
    TDownloadConnection m_connection;
    THttpClient m_http;
    std::thread m_thread;
    std::atomic<bool> m_running { false };
    std::atomic<bool> m_cancelled { false };
    // Written by the download's thread before m_running turns false.
    bool m_succeeded = false;
    std::string m_mimeType;
    int m_statusCode = 0;
    std::string m_statusText;
    std::string m_errorText;
    std::string m_finalUrl;
};

} // namespace ks
