#include "ui/browser/browser_profile.h"

#include "outputs/reports/report_viewer_files.h"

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
    // A page from disk reaches the network only when the user follows a link.
    const bool fromDisk = info.firstPartyUrl().isLocalFile() || info.initiator().scheme() == QLatin1String("file");
    if (network && fromDisk && info.resourceType() != QWebEngineUrlRequestInfo::ResourceTypeMainFrame) {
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
    if (isMainFrame)
        settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, IsTrustedLocalPage(url));
    return QWebEnginePage::acceptNavigationRequest(url, type, isMainFrame);
}

} // namespace ks
