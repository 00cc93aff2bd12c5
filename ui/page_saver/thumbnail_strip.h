// ui/page_saver/thumbnail_strip.h — the page saver's strip of thumbnails:
// each address still to save, with a small browser (TframeWBThumb) that
// loads it; at most six load at a time. A page is saved once its thumbnail
// has loaded; a thumbnail that has not loaded within the time-out is marked
// failed, so the dialog never waits for ever.
//
//   TThumbnailStrip strip(profile);
//   strip.SetAddresses({"http://host/a.htm", "http://host/b.htm"});
//   ... strip.Thumb(0)->Status() == TWBThumbStatus::tsBrowseComplete ...
//   strip.RemoveAt(0);
#pragma once

#include <QFrame>
#include <QStringList>
#include <QTimer>

class QHBoxLayout;
class QLabel;
class QWebEngineProfile;
class QWebEngineView;

namespace ks {

enum class TWBThumbStatus { tsEmpty, tsBrowsing, tsBrowseComplete, tsSaving, tsSaved, tsFailed };
enum class TWBThumbAction { taNone, taSave, taDelete };
// Why a thumbnail failed: its page took longer than the time-out, or the
// browser could not load it (no server, refused, an error page).
enum class TThumbFailure { None, TimedOut, NotLoaded };

class TframeWBThumb : public QFrame {
    Q_OBJECT
public:
    TframeWBThumb(const QString& address, QWebEngineProfile* profile, int timeoutMs, QWidget* parent = nullptr);
    ~TframeWBThumb() override;

    TWBThumbStatus Status() const { return m_status; }
    void SetStatus(TWBThumbStatus status);
    TWBThumbAction Action() const { return m_action; }
    void SetAction(TWBThumbAction action) { m_action = action; }
    const QString& Address() const { return m_address; }
    QWebEngineView* View() const { return m_view; }
    TThumbFailure Failure() const { return m_failure; }
    int TimeoutMs() const { return m_timeoutMs; }
    // Starts loading (tsBrowsing).
    void Browse();

signals:
    void statusChanged();

private:
    QString m_address;
    QWebEngineView* m_view = nullptr;
    QLabel* m_caption = nullptr;
    QTimer m_timeout;
    int m_timeoutMs = 0;
    TWBThumbStatus m_status = TWBThumbStatus::tsEmpty;
    TWBThumbAction m_action = TWBThumbAction::taSave;
    TThumbFailure m_failure = TThumbFailure::None;
};

class TThumbnailStrip : public QFrame {
    Q_OBJECT
public:
    static constexpr int kMaxThumbs = 6;
    static constexpr int kDefaultTimeoutMs = 30000;
    // How often a new thumbnail may start.
    static constexpr int kStartInterval = 250;

    // profile: the browser's, so pages load with the user's login; null
    // for a profile of the strip's own.
    explicit TThumbnailStrip(QWebEngineProfile* profile, QWidget* parent = nullptr);
    ~TThumbnailStrip() override;

    void SetAddresses(const QStringList& addresses);
    int Count() const { return static_cast<int>(m_addresses.size()); }
    const QString& Address(int index) const { return m_addresses[index]; }
    // The thumbnail of the address at index, or null when it has none yet.
    TframeWBThumb* Thumb(int index) const { return m_thumbs[index]; }
    void RemoveAt(int index);
    // How long a thumbnail may take to load before it counts as failed.
    void SetTimeout(int milliseconds) { m_timeoutMs = milliseconds; }
    // Starts the next thumbnail now, as the strip's timer does.
    void StartThumbs();

signals:
    void thumbChanged();

private:
    int LiveThumbs() const;

    QWebEngineProfile* m_profile = nullptr;
    QStringList m_addresses;
    QList<TframeWBThumb*> m_thumbs;
    QHBoxLayout* m_row = nullptr;
    QTimer m_timer;
    int m_timeoutMs = kDefaultTimeoutMs;
    int m_created = 0;
};

} // namespace ks
