#include "platform/http_cookie_jar.h"

#include "content/netscape_cookies.h"
#include "platform/owner_only_file.h"

#include <curl/curl.h>

#include <array>
#include <mutex>
#include <stdexcept>

namespace ks {

struct THttpCookieJar::TImpl {
    CURLSH* share = nullptr;
    // One lock for each kind of data a share may hold; only cookies (and
    // the share's own bookkeeping) are ever locked here.
    std::array<std::mutex, CURL_LOCK_DATA_LAST> locks;

    static void Lock(CURL*, curl_lock_data data, curl_lock_access, void* user)
    {
        static_cast<TImpl*>(user)->locks.at(static_cast<std::size_t>(data)).lock();
    }
    static void Unlock(CURL*, curl_lock_data data, void* user)
    {
        static_cast<TImpl*>(user)->locks.at(static_cast<std::size_t>(data)).unlock();
    }
};

namespace {

// A short-lived easy handle bound to the share, for the cookie engine's
// operations that libcurl offers only through an easy handle.
class TJarHandle {
public:
    explicit TJarHandle(CURLSH* share)
        : m_easy(curl_easy_init())
    {
        if (!m_easy)
            throw std::runtime_error("libcurl could not be initialised");
        curl_easy_setopt(m_easy, CURLOPT_SHARE, share);
        curl_easy_setopt(m_easy, CURLOPT_COOKIEFILE, "");
    }
    ~TJarHandle()
    {
        // Let go of the share first, so its cookies stay with it.
        curl_easy_setopt(m_easy, CURLOPT_SHARE, nullptr);
        curl_easy_cleanup(m_easy);
    }
    TJarHandle(const TJarHandle&) = delete;
    TJarHandle& operator=(const TJarHandle&) = delete;

    CURL* get() const { return m_easy; }

private:
    CURL* m_easy;
};

} // namespace

THttpCookieJar::THttpCookieJar()
    : m_impl(std::make_unique<TImpl>())
{
    curl_global_init(CURL_GLOBAL_DEFAULT);
    m_impl->share = curl_share_init();
    if (!m_impl->share)
        throw std::runtime_error("libcurl could not be initialised");
    curl_share_setopt(m_impl->share, CURLSHOPT_LOCKFUNC, &TImpl::Lock);
    curl_share_setopt(m_impl->share, CURLSHOPT_UNLOCKFUNC, &TImpl::Unlock);
    curl_share_setopt(m_impl->share, CURLSHOPT_USERDATA, m_impl.get());
    curl_share_setopt(m_impl->share, CURLSHOPT_SHARE, CURL_LOCK_DATA_COOKIE);
}

THttpCookieJar::~THttpCookieJar()
{
    curl_share_cleanup(m_impl->share);
}

std::size_t THttpCookieJar::Load(const std::string& path)
{
    {
        TJarHandle handle(m_impl->share);
        curl_easy_setopt(handle.get(), CURLOPT_COOKIEFILE, path.c_str());
        // Reads the file now rather than at the next request.
        curl_easy_setopt(handle.get(), CURLOPT_COOKIELIST, "RELOAD");
    }
    return Count();
}

std::vector<std::string> THttpCookieJar::Lines() const
{
    TJarHandle handle(m_impl->share);
    curl_slist* list = nullptr;
    curl_easy_getinfo(handle.get(), CURLINFO_COOKIELIST, &list);
    std::vector<std::string> lines;
    for (const curl_slist* entry = list; entry; entry = entry->next)
        lines.emplace_back(entry->data);
    curl_slist_free_all(list);
    return lines;
}

std::size_t THttpCookieJar::Count() const
{
    return Lines().size();
}

void THttpCookieJar::SaveOwnerOnly(const std::string& path) const
{
    // Written by us rather than by libcurl's own jar file, which would be
    // created readable by everyone the umask lets read it.
    SaveTextFileOwnerOnly(path, NetscapeCookieFileText(Lines()));
}

void* THttpCookieJar::Share() const
{
    return m_impl->share;
}

} // namespace ks
