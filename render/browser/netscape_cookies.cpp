/*
 * Turns cookies.txt text into QNetworkCookie values line by line, passing over any line that does
 * not fit. ReadNetscapeCookies only reads the whole file and hands it to the parser.
 */
#include "render/browser/netscape_cookies.h"

#include <QDateTime>
#include <QFile>

namespace ks::render {

namespace {

constexpr int kFieldCount = 7;
constexpr QByteArrayView kHttpOnlyMark = "#HttpOnly_";

bool IsTrue(const QByteArray& field)
{
    // Only "TRUE" counts, in any letter case; "1" or "yes" read as false.
    return field.compare("TRUE", Qt::CaseInsensitive) == 0;
}

} // namespace

QList<QNetworkCookie> ParseNetscapeCookies(const QByteArray& text)
{
    QList<QNetworkCookie> cookies;
    for (QByteArray line : text.split('\n')) {
        line = line.trimmed();
        bool httpOnly = false;
        // Checked before the comment test, since the mark itself starts with '#'.
        if (line.startsWith(kHttpOnlyMark)) {
            httpOnly = true;
            line.remove(0, kHttpOnlyMark.size());
        }
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        const QList<QByteArray> fields = line.split('\t');
        // Exactly seven fields are needed: a value holding a TAB splits further and drops the
        // line. An empty domain or name drops it too, but an empty value does not.
        if (fields.size() != kFieldCount || fields[0].isEmpty() || fields[5].isEmpty())
            continue;
        QNetworkCookie cookie(fields[5], fields[6]);
        // A leading dot is how the browser engine, too, says that sub-domains share it.
        QString domain = QString::fromUtf8(fields[0]);
        // With TRUE, "example.com" becomes ".example.com"; with FALSE, ".example.com" becomes
        // "example.com".
        if (IsTrue(fields[1]) && !domain.startsWith(QLatin1Char('.')))
            domain.prepend(QLatin1Char('.'));
        else if (!IsTrue(fields[1]) && domain.startsWith(QLatin1Char('.')))
            domain.remove(0, 1);
        cookie.setDomain(domain);
        cookie.setPath(QString::fromUtf8(fields[2]));
        cookie.setSecure(IsTrue(fields[3]));
        cookie.setHttpOnly(httpOnly);
        bool isNumber = false;
        const qint64 expiry = fields[4].toLongLong(&isNumber);
        // A zero, negative or unreadable expiry sets no expiration date, so the cookie stays a
        // session cookie.
        if (isNumber && expiry > 0)
            cookie.setExpirationDate(QDateTime::fromSecsSinceEpoch(expiry));
        cookies.append(cookie);
    }
    return cookies;
}

QList<QNetworkCookie> ReadNetscapeCookies(const QString& file)
{
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return {};
    return ParseNetscapeCookies(in.readAll());
}

} // namespace ks::render
