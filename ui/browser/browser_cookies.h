// ui/browser/browser_cookies.h — TBrowserCookieJar: the cookies a
// browser profile holds, kept up to date as the profile adds and removes
// them, so that the page saver fetches a page with the login the user has
// in the browser.
//
//   TBrowserCookieJar jar(view->page()->profile());
//   saver.SetCookies(jar.Cookies());
#pragma once

#include "content/cookie_header.h"

#include <QNetworkCookie>
#include <QObject>
#include <QPointer>

#include <vector>

class QWebEngineProfile;

namespace ks {

class TBrowserCookieJar : public QObject {
    Q_OBJECT
public:
    // Null profile: no cookies.
    explicit TBrowserCookieJar(QWebEngineProfile* profile, QObject* parent = nullptr);
    std::vector<TBrowserCookie> Cookies() const;

private:
    QList<QNetworkCookie> m_cookies;
};

} // namespace ks
