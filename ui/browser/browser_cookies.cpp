#include "ui/browser/browser_cookies.h"

#include <QDateTime>
#include <QWebEngineCookieStore>
#include <QWebEngineProfile>

namespace ks {

TBrowserCookieJar::TBrowserCookieJar(QWebEngineProfile* profile, QObject* parent)
    : QObject(parent)
{
    if (!profile)
        return;
    QWebEngineCookieStore* store = profile->cookieStore();
    connect(store, &QWebEngineCookieStore::cookieAdded, this, [this](const QNetworkCookie& cookie) {
        m_cookies.removeIf([&](const QNetworkCookie& held) { return held.hasSameIdentifier(cookie); });
        m_cookies.push_back(cookie);
    });
    connect(store, &QWebEngineCookieStore::cookieRemoved, this, [this](const QNetworkCookie& cookie) {
        m_cookies.removeIf([&](const QNetworkCookie& held) { return held.hasSameIdentifier(cookie); });
    });
    // Announces every cookie held so far through cookieAdded.
    store->loadAllCookies();
}

std::vector<TBrowserCookie> TBrowserCookieJar::Cookies() const
{
    std::vector<TBrowserCookie> cookies;
    cookies.reserve(static_cast<std::size_t>(m_cookies.size()));
    for (const QNetworkCookie& cookie : m_cookies) {
        const QString domain = cookie.domain();
        // A cookie set without a Domain attribute holds its host without the
        // leading dot, and goes to that host alone.
        cookies.push_back({ cookie.name().toStdString(), cookie.value().toStdString(), domain.toStdString(),
            cookie.path().toStdString(), cookie.isSecure(), !domain.startsWith(QLatin1Char('.')), cookie.isHttpOnly(),
            cookie.isSessionCookie() ? 0 : cookie.expirationDate().toSecsSinceEpoch() });
    }
    return cookies;
}

} // namespace ks
