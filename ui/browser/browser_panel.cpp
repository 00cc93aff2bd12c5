#include "ui/browser/browser_panel.h"

#include "outputs/reports/report_viewer_files.h"

#include <QGuiApplication>
#include <QLabel>
#include <QStackedLayout>
#include <QWebEngineHttpRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>

namespace ks {

TBrowserPanel::TBrowserPanel(QWidget* parent)
    : QWidget(parent)
    , m_stack(new QStackedLayout(this))
{
    auto* blank = new QLabel(this);
    blank->setAutoFillBackground(true);
    blank->setBackgroundRole(QPalette::Base);
    m_stack->addWidget(blank);
}

TBrowserPanel::~TBrowserPanel()
{
    // The page goes before its profile.
    delete m_view;
    m_view = nullptr;
}

QString TBrowserPanel::CurrentLocation() const
{
    return m_view ? m_view->url().toString() : m_location;
}

void TBrowserPanel::Navigate(const QString& url)
{
    const QUrl target = QUrl::fromUserInput(url);
    m_location = target.toString();
    if (QWebEngineView* view = EnsureView())
        view->load(target);
}

void TBrowserPanel::Post(const QString& url, const QByteArray& form)
{
    const QUrl target = QUrl::fromUserInput(url);
    m_location = target.toString();
    QWebEngineHttpRequest request(target, QWebEngineHttpRequest::Post);
    request.setHeader(QByteArrayLiteral("Content-Type"), QByteArrayLiteral("application/x-www-form-urlencoded"));
    request.setPostData(form);
    if (QWebEngineView* view = EnsureView())
        view->load(request);
}

bool TBrowserPanel::IsReportPage(const QUrl& url)
{
    return url.isLocalFile() && IsDeliveredViewerPage(url.toLocalFile().toStdString());
}

namespace {

// Decides the trust of every page the view loads, however it got there
// (a link, back and forward, a script): set before the navigation is
// accepted, so a page never inherits what the page before it was allowed.
class TTrustingPage : public QWebEnginePage {
public:
    using QWebEnginePage::QWebEnginePage;

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override
    {
        if (isMainFrame)
            settings()->setAttribute(
                QWebEngineSettings::LocalContentCanAccessFileUrls, TBrowserPanel::IsReportPage(url));
        return QWebEnginePage::acceptNavigationRequest(url, type, isMainFrame);
    }
};

} // namespace

QWebEngineView* TBrowserPanel::EnsureView()
{
    if (m_view)
        return m_view;
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        return nullptr;
    // Off the record: browsing leaves no cache or cookies in the home folder.
    m_profile = new QWebEngineProfile(this);
    QWebEngineSettings* settings = m_profile->settings();
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    settings->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    settings->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    m_view = new QWebEngineView(this);
    m_view->setPage(new TTrustingPage(m_profile, m_view));
    connect(m_view, &QWebEngineView::loadFinished, this, &TBrowserPanel::loadFinished);
    connect(m_view, &QWebEngineView::titleChanged, this, &TBrowserPanel::titleChanged);
    m_stack->addWidget(m_view);
    m_stack->setCurrentWidget(m_view);
    return m_view;
}

} // namespace ks
