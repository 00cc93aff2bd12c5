#include "ui/browser/browser_profile.h"

#include "outputs/reports/report_viewer_files.h"
#include "ui/browser/copy_scheme.h"
#include "ui/browser/user_input_clock.h"

#include <QFileInfo>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInfo>

namespace ks {

namespace {

bool IsNetworkScheme(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    for (const char* network : { "http", "https", "ftp", "ws", "wss" })
        if (scheme == QLatin1String(network))
            return true;
    return false;
}

bool IsSoundAddress(const QUrl& url)
{
    const QString suffix = QFileInfo(url.path()).suffix().toLower();
    for (const char* sound : { "mp3", "wav", "ogg", "oga", "m4a", "aac", "flac", "mid", "midi", "opus", "wma" })
        if (suffix == QLatin1String(sound))
            return true;
    return false;
}

} // namespace

void TBrowserRules::interceptRequest(QWebEngineUrlRequestInfo& info)
{
    const QUrl url = info.requestUrl();
    const bool network = IsNetworkScheme(url);
    if (network && m_offline) {
        info.block(true);
        return;
    }
    // A page from disk reaches the network only when the user follows a
    // link; a copy's page reaches no file by a file address either.
    const bool fromDisk = info.firstPartyUrl().isLocalFile() || info.initiator().scheme() == QLatin1String("file");
    const bool fromCopy = IsCopyAddress(info.firstPartyUrl()) || IsCopyAddress(info.initiator());
    const bool reachesOut = network || (fromCopy && url.isLocalFile());
    if (reachesOut && (fromDisk || fromCopy)
        && info.resourceType() != QWebEngineUrlRequestInfo::ResourceTypeMainFrame) {
        info.block(true);
        return;
    }
    if (info.resourceType() == QWebEngineUrlRequestInfo::ResourceTypeMedia) {
        const bool allowed = IsSoundAddress(url) ? m_sounds.load() : m_video.load();
        if (!allowed)
            info.block(true);
    }
}

QWebEngineProfile* NewBrowserProfile(QObject* parent)
{
    auto* profile = new QWebEngineProfile(parent);
    QWebEngineSettings* settings = profile->settings();
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    settings->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    // A link of a scheme the engine does not know (mailto:, smb:, a custom
    // one) is never handed to the desktop's programs.
    settings->setUnknownUrlSchemePolicy(QWebEngineSettings::DisallowUnknownUrlSchemes);
    auto* rules = new TBrowserRules(profile);
    rules->setObjectName(QStringLiteral("browserRules"));
    profile->setUrlRequestInterceptor(rules);
    TCopySchemeHandler::Install(*profile);
    return profile;
}

TBrowserRules* BrowserRules(const QWebEngineProfile& profile)
{
    return profile.findChild<TBrowserRules*>(QStringLiteral("browserRules"), Qt::FindDirectChildrenOnly);
}

bool IsTrustedLocalPage(const QUrl& url)
{
    return url.isLocalFile() && IsDeliveredViewerPage(url.toLocalFile().toStdString());
}

bool TTrustingPage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame)
{
    if (!isMainFrame)
        return QWebEnginePage::acceptNavigationRequest(url, type, isMainFrame);
    // The setting takes effect at once, while the page that asked is still
    // shown: trust is given only where that page cannot be a copied one —
    // an address the program or the user opened, or a trusted page going
    // on to another. A copied page that asks for a report page (and then
    // stops) gains nothing; the report it reaches shows without its data.
    const bool opensTrusted = IsTrustedLocalPage(url)
        && (type == NavigationTypeTyped || type == NavigationTypeReload || IsTrustedLocalPage(this->url()));
    settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, opensTrusted);
    // A page from disk does not reach the network by itself (a refresh, a
    // form sent by a script); only a link the user follows does.
    const bool fromStoredPage = this->url().isLocalFile() || IsCopyAddress(this->url());
    if (fromStoredPage && IsNetworkScheme(url)
        && (type == NavigationTypeRedirect || type == NavigationTypeFormSubmitted || type == NavigationTypeOther))
        return false;
    // A script's "location = …" comes as a followed link too: from a stored
    // page it leads to the web only right after the user clicked or pressed a key.
    if (fromStoredPage && IsNetworkScheme(url) && type == NavigationTypeLinkClicked && !UserActedJustNow())
        return false;
    // A report page's link to a stored file shows the file as its copy shows it.
    if (url.isLocalFile() && type == NavigationTypeLinkClicked && IsTrustedLocalPage(this->url())) {
        const QUrl copy = BrowserAddressOf(*profile(), url.toLocalFile());
        if (IsCopyAddress(copy)) {
            QMetaObject::invokeMethod(
                this, [this, copy] { load(copy); }, Qt::QueuedConnection);
            return false;
        }
    }
    return QWebEnginePage::acceptNavigationRequest(url, type, isMainFrame);
}

} // namespace ks
