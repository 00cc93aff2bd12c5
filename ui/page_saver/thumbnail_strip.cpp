/*
 * Shows each address as a small, zoomed-out browser view that loads the page, with a status the
 * page-saver dialog polls. A TframeWBThumb moves from tsEmpty through tsBrowsing to
 * tsBrowseComplete, or to tsFailed on a timeout or a failed load; the dialog then sets tsSaving
 * itself. TThumbnailStrip keeps the addresses and a parallel list of thumbnail slots, creating at
 * most one thumbnail per call until kMaxThumbs are live. RemoveAt drops an address together with
 * its slot. All thumbnails share the given profile, or one the strip owns.
 */
#include "ui/page_saver/thumbnail_strip.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>

namespace ks {
namespace {

constexpr int kThumbWidth = 100;
constexpr int kThumbHeight = 75;
constexpr double kThumbZoom = 0.3;

} // namespace

TframeWBThumb::TframeWBThumb(const QString& address, QWebEngineProfile* profile, int timeoutMs, QWidget* parent)
    : QFrame(parent)
    , m_address(address)
    , m_timeoutMs(timeoutMs)
{
    setFrameShape(QFrame::StyledPanel);
    m_view = new QWebEngineView(this);
    // The page uses the shared profile. Plugins, windows opened by script, scroll bars and sound
    // are all off for the preview.
    auto* page = new QWebEnginePage(profile, m_view);
    QWebEngineSettings* settings = page->settings();
    settings->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    settings->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    settings->setAttribute(QWebEngineSettings::ShowScrollBars, false);
    page->setAudioMuted(true);
    m_view->setPage(page);
    m_view->setFixedSize(kThumbWidth, kThumbHeight);
    m_view->setFocusPolicy(Qt::NoFocus);
    m_caption = new QLabel(this);
    m_caption->setFixedWidth(kThumbWidth);
    m_caption->setAlignment(Qt::AlignCenter);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    layout->addWidget(m_view);
    layout->addWidget(m_caption);
    setToolTip(address);

    m_timeout.setSingleShot(true);
    // A timeout only counts while browsing. After stop(), the status is already tsFailed, so any
    // later loadFinished is ignored.
    connect(&m_timeout, &QTimer::timeout, this, [this] {
        if (m_status == TWBThumbStatus::tsBrowsing) {
            m_view->stop();
            m_failure = TThumbFailure::TimedOut;
            SetStatus(TWBThumbStatus::tsFailed);
        }
    });
    connect(m_view, &QWebEngineView::loadFinished, this, [this](bool ok) {
        // Only the first end of a browse counts; a load that finishes after a timeout, or while
        // saving, changes nothing.
        if (m_status != TWBThumbStatus::tsBrowsing)
            return;
        m_timeout.stop();
        if (ok)
            m_view->setZoomFactor(kThumbZoom);
        else
            m_failure = TThumbFailure::NotLoaded;
        SetStatus(ok ? TWBThumbStatus::tsBrowseComplete : TWBThumbStatus::tsFailed);
    });
    SetStatus(TWBThumbStatus::tsEmpty);
}

TframeWBThumb::~TframeWBThumb()
{
    // The page goes before the profile it was made with may go.
    delete m_view;
}

void TframeWBThumb::Browse()
{
    SetStatus(TWBThumbStatus::tsBrowsing);
    // The timer starts before the load, so a page that never answers still fails after
    // m_timeoutMs.
    m_timeout.start(m_timeoutMs);
    m_view->load(QUrl(m_address));
}

void TframeWBThumb::SetStatus(TWBThumbStatus status)
{
    m_status = status;
    switch (status) {
    case TWBThumbStatus::tsEmpty:
    case TWBThumbStatus::tsBrowsing:
        // An empty thumbnail and a loading one share the same caption.
        m_caption->setText(tr("正在打开..."));
        break;
    case TWBThumbStatus::tsBrowseComplete:
        m_caption->setText(tr("已打开"));
        break;
    case TWBThumbStatus::tsSaving:
        m_caption->setText(tr("正在保存..."));
        break;
    case TWBThumbStatus::tsSaved:
        m_caption->setText(tr("已保存"));
        break;
    case TWBThumbStatus::tsFailed:
        m_caption->setText(tr("失败"));
        m_caption->setStyleSheet(QStringLiteral("color: #b00000;"));
        break;
    }
    // Every change is signalled, including tsSaving set by the dialog; the strip forwards it as
    // thumbChanged.
    emit statusChanged();
}

TThumbnailStrip::TThumbnailStrip(QWebEngineProfile* profile, QWidget* parent)
    : QFrame(parent)
    , m_profile(profile ? profile : new QWebEngineProfile(this))
{
    m_row = new QHBoxLayout(this);
    m_row->setContentsMargins(0, 0, 0, 0);
    // The trailing stretch keeps thumbnails packed to the left; new ones are inserted just before
    // it.
    m_row->addStretch(1);
    setMinimumHeight(kThumbHeight + 30);
    m_timer.setInterval(kStartInterval);
    connect(&m_timer, &QTimer::timeout, this, &TThumbnailStrip::StartThumbs);
}

TThumbnailStrip::~TThumbnailStrip()
{
    // Every page before a profile of the strip's own goes, those removed
    // and waiting to be released too.
    qDeleteAll(findChildren<TframeWBThumb*>(Qt::FindDirectChildrenOnly));
    m_thumbs.clear();
}

void TThumbnailStrip::SetAddresses(const QStringList& addresses)
{
    // Thumbnails from an earlier list are deleted at once, including those removed and still
    // waiting for deleteLater.
    qDeleteAll(findChildren<TframeWBThumb*>(Qt::FindDirectChildrenOnly));
    m_addresses = addresses;
    // One null slot per address, filled later by StartThumbs.
    m_thumbs = QList<TframeWBThumb*>(addresses.size(), nullptr);
    // The first thumbnail starts at once and the rest follow one per timer tick.
    StartThumbs();
    m_timer.start();
}

int TThumbnailStrip::LiveThumbs() const
{
    return static_cast<int>(
        std::count_if(m_thumbs.begin(), m_thumbs.end(), [](TframeWBThumb* thumb) { return thumb; }));
}

// One new thumbnail per call: making a browser view takes the window's
// thread a while, and six at once would hold it up.
void TThumbnailStrip::StartThumbs()
{
    // Fills the first empty slot while fewer than kMaxThumbs thumbnails are live. Nothing is made
    // when the cap is reached or every slot is taken; a removal frees room for the next tick.
    for (int i = 0; i < Count() && LiveThumbs() < kMaxThumbs; ++i) {
        if (m_thumbs[i])
            continue;
        auto* thumb = new TframeWBThumb(m_addresses[i], m_profile, m_timeoutMs, this);
        // The counter never goes down, so names stay unique after removals: Thumb1, Thumb2, and so
        // on.
        thumb->setObjectName(QStringLiteral("Thumb%1").arg(++m_created));
        connect(thumb, &TframeWBThumb::statusChanged, this, &TThumbnailStrip::thumbChanged);
        m_thumbs[i] = thumb;
        m_row->insertWidget(m_row->count() - 1, thumb);
        thumb->Browse();
        return;
    }
}

void TThumbnailStrip::RemoveAt(int index)
{
    if (index < 0 || index >= Count())
        return;
    // Released once the window's thread is idle: a page takes a while to go.
    if (TframeWBThumb* thumb = m_thumbs[index]) {
        thumb->hide();
        thumb->deleteLater();
    }
    // Slots and addresses are removed together, so index i still pairs each address with its
    // thumbnail.
    m_thumbs.removeAt(index);
    m_addresses.removeAt(index);
    // With no address left, the start timer stops.
    if (m_addresses.isEmpty())
        m_timer.stop();
}

} // namespace ks
