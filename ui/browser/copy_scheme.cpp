/*
 * Serves the custom scheme of kCopyScheme: it registers the scheme, maps hosts to copy folders in
 * TSiteFolders, and answers requests in TCopySchemeHandler. A host is a readable label plus the
 * first 8 hex digits of the SHA-1 of the folder's real path. Each request that is not a GET is
 * refused. The welcome host is answered from the m_welcome callback. Every other host goes to
 * ServeCopy, which checks who asked, resolves the path with ResolveCopyFile, and then replies,
 * redirects or fails. AddressOf maps a local file back to a copy address.
 */
#include "ui/browser/copy_scheme.h"

#include "ui/browser/copy_files.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>

namespace ks {

namespace {

// Longest readable part a host gets before the hash is appended.
constexpr int kLabelMax = 30;

// The readable part of a host: the label's ASCII letters and digits, other
// characters as single hyphens.
QString HostLabel(const QString& label)
{
    QString host;
    // Example: "My Docs!" becomes "my docs!", then "my-docs-", then "my-docs" once the trailing
    // hyphen is chopped. Leading symbols add nothing, because a hyphen is only added after a
    // letter or digit. "!!!" gives "site".
    for (const QChar c : label.toLower()) {
        const bool plain
            = (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('0') && c <= QLatin1Char('9'));
        if (plain)
            host += c;
        else if (!host.isEmpty() && !host.endsWith(QLatin1Char('-')))
            host += QLatin1Char('-');
        if (host.size() >= kLabelMax)
            break;
    }
    while (host.endsWith(QLatin1Char('-')))
        host.chop(1);
    return host.isEmpty() ? QStringLiteral("site") : host;
}

QString FolderHash(const QString& folder)
{
    // The hash is taken over the key (the real path ending in "/"), so the same folder reached
    // through a link gets the same host.
    return QString::fromLatin1(QCryptographicHash::hash(folder.toUtf8(), QCryptographicHash::Sha1).toHex().left(8));
}

// A folder as the map keeps it: its real path, ending with "/".
QString FolderKey(const QString& folder)
{
    QString real = QFileInfo(folder).canonicalFilePath();
    if (real.isEmpty())
        return {};
    // The trailing "/" makes prefix tests exact: folder "/s/a/" does not match the file
    // "/s/ab/x.htm".
    if (!real.endsWith(QLatin1Char('/')))
        real += QLatin1Char('/');
    return real;
}

void ReplyWith(QWebEngineUrlRequestJob& job, const QByteArray& type, QIODevice* device)
{
    // The engine reads the device while the job lives.
    QObject::connect(&job, &QObject::destroyed, device, &QObject::deleteLater);
    job.reply(type, device);
}

} // namespace

void RegisterCopyScheme()
{
    QWebEngineUrlScheme scheme(kCopyScheme);
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
    // A secure origin of its own, whose pages read their own files by
    // request (same origin) and nothing from the disk (no local rights).
    scheme.setFlags(QWebEngineUrlScheme::SecureScheme | QWebEngineUrlScheme::CorsEnabled);
    QWebEngineUrlScheme::registerScheme(scheme);
}

bool IsCopyAddress(const QUrl& url)
{
    return url.scheme() == QLatin1String(kCopyScheme);
}

bool IsStoredPageAddress(const QString& address)
{
    const QString trimmed = address.trimmed();
    return trimmed.startsWith(QLatin1String("file:"), Qt::CaseInsensitive)
        || trimmed.startsWith(QLatin1String(kCopyScheme) + QLatin1Char(':'), Qt::CaseInsensitive);
}

QUrl WelcomeAddress()
{
    return QUrl(QStringLiteral("%1://%2/").arg(QLatin1String(kCopyScheme), QLatin1String(kWelcomeHost)));
}

QString TSiteFolders::Add(const QString& folder, const QString& label)
{
    const QString key = FolderKey(folder);
    if (key.isEmpty())
        return {};
    // With no label, the folder's own name is used: "/sites/docs/" becomes "docs", and the host
    // becomes "docs-" followed by 8 hex digits. The same folder always yields the same host, so
    // adding it again overwrites the existing entry.
    const QString readable = label.isEmpty() ? QFileInfo(key.chopped(1)).fileName() : label;
    const QString host = HostLabel(readable) + QLatin1Char('-') + FolderHash(key);
    m_folders.insert(host, key);
    return host;
}

QString TSiteFolders::FolderHolding(const QString& localFile) const
{
    // When folders are nested the longest prefix wins: "/s/a/" and "/s/a/b/" both hold
    // "/s/a/b/x.htm", and "/s/a/b/" is chosen.
    QString best;
    for (const QString& folder : m_folders)
        if (localFile.startsWith(folder) && folder.size() > best.size())
            best = folder;
    return best;
}

QUrl TSiteFolders::AddressOf(const QString& localFile)
{
    const QString real = QFileInfo(localFile).canonicalFilePath();
    if (real.isEmpty())
        return {};
    QString folder = FolderHolding(real);
    // The finder is asked only when no known folder holds the file. Its answer is made canonical
    // and must still be a prefix of the file before it is added.
    if (folder.isEmpty() && m_finder) {
        const QString found = FolderKey(m_finder(real));
        if (!found.isEmpty() && real.startsWith(found)) {
            Add(found);
            folder = found;
        }
    }
    if (folder.isEmpty())
        return {};
    QUrl address;
    address.setScheme(QLatin1String(kCopyScheme));
    address.setHost(m_folders.key(folder));
    // The path is given decoded, so QUrl encodes it. For example, "/sites/docs/a b.htm" under
    // "/sites/docs/" becomes the path "/a b.htm".
    address.setPath(QLatin1Char('/') + real.mid(folder.size()), QUrl::DecodedMode);
    return address;
}

QString TSiteFolders::LocalFileOf(const QUrl& address) const
{
    // The address is resolved by the same rules as a served request, so only a Serve outcome
    // yields a file.
    const QString folder = IsCopyAddress(address) ? FolderOf(address.host()) : QString();
    if (folder.isEmpty())
        return {};
    const TCopyFile file = ResolveCopyFile(folder, address.path(QUrl::FullyDecoded));
    return file.outcome == TCopyFile::Serve ? file.path : QString();
}

TCopySchemeHandler& TCopySchemeHandler::Install(QWebEngineProfile& profile)
{
    // Being a child of the profile lets CopySchemeHandler find the handler by this object name.
    auto* handler = new TCopySchemeHandler(&profile);
    handler->setObjectName(QStringLiteral("copySchemeHandler"));
    profile.installUrlSchemeHandler(kCopyScheme, handler);
    return *handler;
}

void TCopySchemeHandler::requestStarted(QWebEngineUrlRequestJob* job)
{
    // Requests with any method other than GET are denied.
    if (job->requestMethod() != "GET") {
        job->fail(QWebEngineUrlRequestJob::RequestDenied);
        return;
    }
    const QUrl url = job->requestUrl();
    if (url.host() == QLatin1String(kWelcomeHost)) {
        auto* page = new QBuffer;
        // With no welcome callback set, the welcome page is empty.
        page->setData(m_welcome ? m_welcome() : QByteArray());
        ReplyWith(*job, QByteArrayLiteral("text/html"), page);
        return;
    }
    ServeCopy(*job);
}

void TCopySchemeHandler::ServeCopy(QWebEngineUrlRequestJob& job)
{
    const QUrl url = job.requestUrl();
    const QString folder = m_sites.FolderOf(url.host());
    if (folder.isEmpty()) {
        job.fail(QWebEngineUrlRequestJob::UrlNotFound);
        return;
    }
    // A copy's files are for its own pages, and for what the program or the
    // user opens; another origin (another copy) may neither read nor embed them.
    const QUrl initiator = job.initiator();
    // A request with no initiator, such as an address the program or user opens, is allowed.
    // Otherwise the initiator must be a page of the same copy or the welcome page.
    const bool trusted = IsCopyAddress(initiator)
        && (initiator.host() == url.host() || initiator.host() == QLatin1String(kWelcomeHost));
    if (!initiator.isEmpty() && !trusted) {
        job.fail(QWebEngineUrlRequestJob::RequestDenied);
        return;
    }
    const TCopyFile file = ResolveCopyFile(folder, url.path(QUrl::FullyDecoded));
    switch (file.outcome) {
    case TCopyFile::Serve:
        ReplyWith(job, CopyFileContentType(file.path), new QFile(file.path));
        return;
    case TCopyFile::AddSlash: {
        QUrl folderAddress = url;
        // Redirecting "/docs" to "/docs/" makes the folder page's relative links resolve inside
        // that folder.
        folderAddress.setPath(url.path() + QLatin1Char('/'));
        job.redirect(folderAddress);
        return;
    }
    case TCopyFile::NotFound:
        job.fail(QWebEngineUrlRequestJob::UrlNotFound);
        return;
    case TCopyFile::Refused:
        job.fail(QWebEngineUrlRequestJob::RequestDenied);
        return;
    }
}

TCopySchemeHandler* CopySchemeHandler(const QWebEngineProfile& profile)
{
    return profile.findChild<TCopySchemeHandler*>(QStringLiteral("copySchemeHandler"), Qt::FindDirectChildrenOnly);
}

QUrl BrowserAddressOf(const QWebEngineProfile& profile, const QString& localFile)
{
    if (TCopySchemeHandler* handler = CopySchemeHandler(profile)) {
        const QUrl address = handler->SiteFolders().AddressOf(localFile);
        if (!address.isEmpty())
            return address;
    }
    // The file address is used when the profile has no handler or no copy folder holds the file.
    return QUrl::fromLocalFile(localFile);
}

} // namespace ks
