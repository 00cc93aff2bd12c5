#include "ui/browser/browser_tab.h"

#include "ui/browser/design_tools.h"
#include "ui/browser/page_scripts.h"

#include <QGuiApplication>
#include <QVBoxLayout>
#include <QWebEngineView>

namespace ks {

TTabPage::TTabPage(QWebEngineProfile* profile, QObject* parent)
    : TTrustingPage(profile, parent)
    , m_bridge(new TPageBridge(this))
{
    InstallPageScripts(*this, *m_bridge);
}

void TTabPage::javaScriptConsoleMessage(
    JavaScriptConsoleMessageLevel level, const QString& message, int line, const QString& source)
{
    if (level == ErrorMessageLevel)
        emit scriptError(source, line, message);
}

// A link followed with Ctrl held is for the collection, never a navigation
// (the page's listener reports it).
bool TTabPage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame)
{
    if (type == NavigationTypeLinkClicked && (QGuiApplication::queryKeyboardModifiers() & Qt::ControlModifier))
        return false;
    return TTrustingPage::acceptNavigationRequest(url, type, isMainFrame);
}

TWBTabSheet::TWBTabSheet(QWebEngineProfile& profile, QWidget* parent)
    : QWidget(parent)
    , m_layout(new QVBoxLayout(this))
    , m_view(new QWebEngineView(this))
    , m_page(new TTabPage(&profile, m_view))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_view->setPage(m_page);
    // What is dropped on a page goes to the browser, which opens it in a new tab.
    m_view->setAcceptDrops(false);
    m_layout->addWidget(m_view, 1);
}

TWBTabSheet::~TWBTabSheet()
{
    // The bar works on the page: it goes first.
    delete m_tools;
    m_tools = nullptr;
}

QString TWBTabSheet::Location() const
{
    const QUrl url = m_view->url();
    if (url.isEmpty() || (url.scheme() == QLatin1String("about") && !m_address.isEmpty()))
        return m_address;
    return url.toString();
}

QString TWBTabSheet::Title() const
{
    return m_page->title();
}

void TWBTabSheet::SetDesignTools(bool on)
{
    if (on == DesignMode())
        return;
    if (on) {
        m_tools = new TframeBrowserDesignmodeTools(*m_page, this);
        m_layout->insertWidget(0, m_tools);
    } else {
        delete m_tools;
        m_tools = nullptr;
    }
}

} // namespace ks
