#include "ui/browser/browser_panel.h"

#include <QLabel>
#include <QStackedLayout>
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
    return m_view ? m_view->url().toString() : QString();
}

void TBrowserPanel::Navigate(const QString& url)
{
    const QUrl target = QUrl::fromUserInput(url);
    QWebEngineView& view = EnsureView();
    ApplyTrust(target);
    view.load(target);
}

bool TBrowserPanel::IsReportPage(const QUrl& url)
{
    if (!url.isLocalFile())
        return false;
    const QString path = url.toLocalFile();
    return path.contains(QLatin1String("/_Reports/")) && path.endsWith(QLatin1String(".htm"));
}

QWebEngineView& TBrowserPanel::EnsureView()
{
    if (m_view)
        return *m_view;
    // Off the record: browsing leaves no cache or cookies in the home folder.
    m_profile = new QWebEngineProfile(this);
    QWebEngineSettings* settings = m_profile->settings();
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    settings->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    settings->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    m_view = new QWebEngineView(this);
    m_view->setPage(new QWebEnginePage(m_profile, m_view));
    connect(m_view, &QWebEngineView::loadFinished, this, &TBrowserPanel::loadFinished);
    connect(m_view, &QWebEngineView::titleChanged, this, &TBrowserPanel::titleChanged);
    m_stack->addWidget(m_view);
    m_stack->setCurrentWidget(m_view);
    return *m_view;
}

// Only the program's report pages read local files (the report texts beside
// them); a page of a copied site reads nothing but what it links.
void TBrowserPanel::ApplyTrust(const QUrl& url)
{
    m_view->page()->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, IsReportPage(url));
}

} // namespace ks
