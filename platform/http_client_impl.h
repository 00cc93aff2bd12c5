// platform/http_client_impl.h — the inside of THttpClient, shared by
// http_client.cpp (properties, actions, response facts) and
// http_client_transfer.cpp (one request through libcurl). Nothing else
// includes it.
//
//   TImpl::settings   what the next request will use (under TImpl::lock)
//   TImpl::response   facts of the last answer (under TImpl::lock)
//   TImpl::transfer   the running request's own state (its thread only)
#pragma once

#include "platform/http_client.h"
#include "platform/http_cookie_jar.h"

#include <curl/curl.h>

#include <atomic>
#include <cstdio>
#include <exception>
#include <mutex>
#include <optional>

namespace ks {
namespace http_internal {

inline constexpr int kDefaultTimeoutSeconds = 60;

struct TSettings {
    std::string url;
    std::string localFile;
    int timeout = kDefaultTimeoutSeconds;
    int connectTimeout = 0;
    int lowSpeedLimit = 0; // bytes a second
    int transferTimeLimit = 0; // seconds
    bool verifyPeer = true;
    std::string caFile;
    std::int64_t maxBodySize = 0;
    std::string userAgent;
    std::string user;
    std::string password;
    std::string referer;
    std::string ifModifiedSince;
    std::string range;
    std::string otherHeaders;
    std::string proxyServer;
    int proxyPort = 0;
    std::string proxyUser;
    std::string proxyPassword;
    bool followRedirects = true;
    bool unnamedBody = false;
    std::shared_ptr<THttpCookieJar> cookieJar; // null: the client's own cookies
};

struct TResponse {
    std::string statusLine;
    int statusCode = 0;
    std::vector<THttpHeader> headers;
    std::string finalUrl;
    std::int64_t bytesTransferred = 0;
};

// A curl_slist that frees itself.
class TSlist {
public:
    TSlist() = default;
    ~TSlist() { curl_slist_free_all(m_list); }
    TSlist(const TSlist&) = delete;
    TSlist& operator=(const TSlist&) = delete;

    void Add(const std::string& line) { m_list = curl_slist_append(m_list, line.c_str()); }
    curl_slist* get() const { return m_list; }

private:
    curl_slist* m_list = nullptr;
};

} // namespace http_internal

struct THttpClient::TImpl {
    CURL* easy = nullptr;
    // A private multi handle lets Interrupt() wake the wait at once, and it
    // keeps the connection for the next request.
    CURLM* multi = nullptr;
    // Holds this client's cookies across requests (see Configure).
    CURLSH* cookies = nullptr;

    mutable std::mutex lock; // guards settings, response, running, interruptPending
    http_internal::TSettings settings;
    http_internal::TResponse response;
    bool running = false;
    bool interruptPending = false;
    std::atomic<bool> abort { false };

    // The running request's own state; only the thread inside Perform
    // touches it.
    struct TTransfer {
        bool headOnly = false;
        std::string statusLine; // of the answer being received
        int statusCode = 0;
        std::vector<THttpHeader> headers;
        bool announced = false; // start and header events raised
        std::FILE* file = nullptr;
        bool fileOpened = false; // once per request: a reopen would truncate
        bool fileUnnamed = false; // file has no name yet (UnnamedBody)
        std::string filePath;
        bool fileFailed = false;
        int fileErrno = 0; // why the file failed
        std::int64_t maxBodySize = 0;
        std::string tooLarge; // why the body went past its bounds
        std::int64_t bytes = 0;
        std::exception_ptr handlerError;
        char errorBuffer[CURL_ERROR_SIZE] = {};
    } transfer;

    // A body left without a name by the last request (UnnamedBody), and the
    // LocalFile it was written for; the request thread's, like transfer.
    std::FILE* unnamedFile = nullptr;
    std::string unnamedFor;

    template <class T> T Read(T http_internal::TSettings::*member) const
    {
        std::lock_guard guard(lock);
        return settings.*member;
    }
    template <class T> void Write(T http_internal::TSettings::*member, T value)
    {
        std::lock_guard guard(lock);
        settings.*member = std::move(value);
    }

    http_internal::TSettings BeginRequest()
    {
        std::lock_guard guard(lock);
        running = true;
        abort = interruptPending;
        interruptPending = false;
        response = {};
        return settings;
    }

    void EndRequest()
    {
        std::lock_guard guard(lock);
        running = false;
        abort = false;
    }

    void Configure(http_internal::TSettings s, THttpClient& client, http_internal::TSlist& headers,
        http_internal::TSlist& proxyHeaders);
    CURLcode Run();
    void Announce(THttpClient& client);
    bool WriteBody(const char* data, std::size_t size);
    std::string BodyBoundPassed(std::int64_t decodedBytes) const;
    // The body's file failed: the system's reason and the file, with the
    // system's error number as the code (a full disk is told by it).
    THttpError FileFailure() const;
    bool CreateFileIfUnopened();
    // Opens the body's file: without a name when the settings ask for it
    // and the answer is small enough.
    std::FILE* OpenBodyFile(const std::string& path, bool unnamed);
    std::string CertificateProblem(CURLcode result) const;
    void CloseFile();
    std::optional<THttpError> FailureOf(CURLcode result) const;

    static std::size_t OnHeaderLine(char* data, std::size_t size, std::size_t count, void* user);
    static std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user);
    static int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t);
};

} // namespace ks
