/*
 * Hosts one web view in a stacked layout behind a blank placeholder, and builds the profile and
 * view only on the first Navigate. EnsureView makes the profile, turns off windows opened by
 * scripts, installs a TTrustingPage, forwards the view's loadFinished and titleChanged signals,
 * and switches the stack to the view. Until then View() is null and CurrentLocation is empty.
 */
#include "ui/browser/browser_panel.h"

#include "ui/browser/browser_profile.h"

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
    // Shown until the first page loads, and filled with the palette's base colour so the empty
    // panel reads as a blank page.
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
    EnsureView().load(target);
}

bool TBrowserPanel::IsReportPage(const QUrl& url)
{
    return IsTrustedLocalPage(url);
}

QWebEngineView& TBrowserPanel::EnsureView()
{
    if (m_view)
        return *m_view;
    // Later calls return the existing view, so each panel has at most one profile and one view.
    m_profile = NewBrowserProfile(this);
    m_profile->settings()->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    m_view = new QWebEngineView(this);
    m_view->setPage(new TTrustingPage(m_profile, m_view));
    connect(m_view, &QWebEngineView::loadFinished, this, &TBrowserPanel::loadFinished);
    connect(m_view, &QWebEngineView::titleChanged, this, &TBrowserPanel::titleChanged);
    m_stack->addWidget(m_view);
    m_stack->setCurrentWidget(m_view);
    return *m_view;
}

} // namespace ks
