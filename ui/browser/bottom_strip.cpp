/*
 * Builds the browser's bottom strip, a tab bar under a stacked pane. The tab index doubles as the
 * pane's page index and as the TView value, so tabs and pages must be added in the same order.
 * Picking a tab shows its page at a fixed height, or hides the pane for the first tab, and emits
 * viewChanged. Setters fill the source text, the links tree, the stopped-popup list and the
 * script-error log. Double-clicks on a popup or a link are sent out as URLs, and SetLinksPane can
 * put another widget in place of the links tree.
 */
#include "ui/browser/bottom_strip.h"

#include "ui/browser/page_scripts.h"

#include <QFontDatabase>
#include <QHeaderView>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTabBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace ks {

namespace {

constexpr int kPopupsHeight = 80;
constexpr int kErrorsHeight = 100;
constexpr int kSourceHeight = 200;

QPlainTextEdit* NewTextView(QWidget* parent)
{
    auto* view = new QPlainTextEdit(parent);
    // Read-only, unwrapped and fixed-width, so page source and error blocks keep their columns.
    view->setReadOnly(true);
    view->setLineWrapMode(QPlainTextEdit::NoWrap);
    view->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    return view;
}

} // namespace

TBrowserBottomStrip::TBrowserBottomStrip(QWidget* parent)
    : QWidget(parent)
    , m_bar(new QTabBar(this))
    , m_pane(new QStackedWidget(this))
    , m_source(NewTextView(m_pane))
    , m_links(new QTreeWidget(m_pane))
    , m_popups(new QListWidget(m_pane))
    , m_errors(NewTextView(m_pane))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_pane);
    layout->addWidget(m_bar);
    m_bar->setShape(QTabBar::RoundedSouth);
    m_bar->setDrawBase(false);
    m_bar->setExpanding(false);
    // Captions follow the order of the pages added below, tab for page.
    for (const char* caption : { "Browse", "Source", "Links", "Stopped Popups", "Script Errors" })
        m_bar->addTab(QLatin1String(caption));
    // An empty first page stands for the Browse tab, keeping page and tab indexes equal.
    auto* empty = new QWidget(m_pane);
    m_pane->addWidget(empty);
    m_pane->addWidget(m_source);
    m_pane->addWidget(m_links);
    m_pane->addWidget(m_popups);
    m_pane->addWidget(m_errors);
    m_links->setHeaderLabels({ QStringLiteral("Text"), QStringLiteral("URL") });
    m_links->setRootIsDecorated(false);
    m_links->header()->setSectionResizeMode(QHeaderView::Interactive);
    m_links->setColumnWidth(0, 260);
    m_popups->setObjectName(QStringLiteral("stoppedPopups"));
    m_source->setObjectName(QStringLiteral("pageSource"));
    m_errors->setObjectName(QStringLiteral("scriptErrors"));
    // The first addTab made tab 0 current before the handler below was connected, so the pane's
    // hidden state for it is set here by hand.
    m_pane->setVisible(false);
    connect(m_bar, &QTabBar::currentChanged, this, [this](int index) {
        m_pane->setCurrentIndex(index);
        m_pane->setVisible(index != Browse);
        // Indexed by tab: Browse 0, Source and Links 200, Stopped Popups 80, Script Errors 100;
        // for example, tab 3 fixes the pane at 80 pixels.
        const int heights[] = { 0, kSourceHeight, kSourceHeight, kPopupsHeight, kErrorsHeight };
        m_pane->setFixedHeight(heights[index]);
        emit viewChanged(static_cast<TView>(index));
    });
    connect(m_popups, &QListWidget::itemDoubleClicked, this,
        [this](QListWidgetItem* item) { emit popupOpened(item->text()); });
    connect(m_links, &QTreeWidget::itemDoubleClicked, this,
        [this](QTreeWidgetItem* item) { emit linkOpened(item->text(1)); });
}

TBrowserBottomStrip::TView TBrowserBottomStrip::Current() const
{
    return static_cast<TView>(m_bar->currentIndex());
}

void TBrowserBottomStrip::Show(TView view)
{
    m_bar->setCurrentIndex(view);
}

QString TBrowserBottomStrip::ViewName() const
{
    return m_bar->tabText(m_bar->currentIndex());
}

void TBrowserBottomStrip::SetLinksPane(QWidget* pane)
{
    m_linksPane = pane;
    // Inserting at Links pushes the tree one index on, and removing it brings the later pages
    // back, so indexes match the tabs again; the current page is then set afresh.
    m_pane->insertWidget(Links, pane);
    m_pane->removeWidget(m_links);
    m_links->hide();
    m_pane->setCurrentIndex(m_bar->currentIndex());
}

void TBrowserBottomStrip::SetSource(const QString& text)
{
    m_source->setPlainText(text);
}

void TBrowserBottomStrip::SetLinks(const QList<TPageLink>& links)
{
    m_links->clear();
    for (const TPageLink& link : links)
        m_links->addTopLevelItem(new QTreeWidgetItem({ link.text, link.url }));
}

void TBrowserBottomStrip::AddStoppedPopup(const QString& url)
{
    auto* item = new QListWidgetItem(url, m_popups);
    // The newest popup is selected and scrolled into view, and its tab is shown, which also sizes
    // the pane through the tab handler.
    m_popups->setCurrentItem(item);
    m_popups->scrollToItem(item);
    Show(StoppedPopups);
}

QStringList TBrowserBottomStrip::StoppedPopupList() const
{
    QStringList urls;
    for (int row = 0; row < m_popups->count(); ++row)
        urls.append(m_popups->item(row)->text());
    return urls;
}

// Appends one block per error, each closed by a line of 80 dashes.
void TBrowserBottomStrip::AddScriptError(const QString& url, int line, const QString& message)
{
    // The engine tells no column nor error code: those lines stay empty.
    m_errors->appendPlainText(QStringLiteral("URL: %1\nLine: %2\nChar: \nError: %3\nCode: \n%4")
                                  .arg(url, QString::number(line), message, QString(80, QLatin1Char('-'))));
}

QString TBrowserBottomStrip::ScriptErrorText() const
{
    return m_errors->toPlainText();
}

// The stacked pane itself, whose visibility and height the tab handler sets.
QWidget* TBrowserBottomStrip::Pane() const
{
    return m_pane;
}

} // namespace ks
