// The project editor's summary page.
#include "ui/project_editor/summary_page.h"

#include <QUrl>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>

namespace ks {

namespace {

// Shows the one page it is given and goes nowhere else.
class TStaticPage : public QWebEnginePage {
public:
    using QWebEnginePage::QWebEnginePage;

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override
    {
        Q_UNUSED(url);
        Q_UNUSED(isMainFrame);
        return type == NavigationTypeTyped || type == NavigationTypeOther;
    }
};

} // namespace

TSummaryPage::TSummaryPage(QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

TSummaryPage::~TSummaryPage()
{
    // The page goes before its profile.
    delete m_view;
    m_view = nullptr;
}

void TSummaryPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    EnsureView();
    m_view->page()->setHtml(m_html, QUrl(QStringLiteral("about:blank")));
}

void TSummaryPage::EnsureView()
{
    if (m_view)
        return;
    // An off-the-record profile of its own: nothing the summary shows is
    // kept, and its settings touch no other browser of the program.
    auto* profile = new QWebEngineProfile(this);
    QWebEngineSettings* settings = profile->settings();
    settings->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
    settings->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    settings->setAttribute(QWebEngineSettings::AutoLoadImages, false);
    settings->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    m_view = new QWebEngineView(this);
    m_view->setObjectName(QStringLiteral("wbSummary"));
    m_view->setPage(new TStaticPage(profile, m_view));
    layout()->addWidget(m_view);
}

void TSummaryPage::ShowHtml(const QString& html)
{
    m_html = html;
    if (m_view && isVisible())
        m_view->page()->setHtml(m_html, QUrl(QStringLiteral("about:blank")));
}

} // namespace ks
