// render/browser/netscape_cookies.h — the cookies of a Netscape cookies.txt
// (the format curl, wget and browsers' export add-ons write), as the
// browser engine takes them. One line a cookie, seven fields split by TABs:
// domain, whether sub-domains share it, path, secure, expiry (Unix seconds,
// 0 for a session cookie), name, value. "#HttpOnly_" before the domain
// marks an HttpOnly cookie; any other line starting with "#", and a line
// that is not seven fields, is passed over.
//
//   ".example.com\tTRUE\t/\tFALSE\t0\tsid\tabc"  → sid=abc for example.com
//                                                   and its sub-domains
#pragma once

#include <QList>
#include <QNetworkCookie>
#include <QString>

namespace ks::render {

QList<QNetworkCookie> ParseNetscapeCookies(const QByteArray& text);
// The file's cookies; none when it cannot be read.
QList<QNetworkCookie> ReadNetscapeCookies(const QString& file);

} // namespace ks::render
