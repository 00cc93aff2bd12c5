// ui/browser/browser_profile.h — the rules every page of the program's
// browser runs under. A copied site is outside input: a page opened from
// disk may not read other local files nor reach the network by itself
// (images, scripts, frames, requests), while the user may still follow its
// links. Only the report viewer pages the program delivers (recognised by
// their bytes) read the text files beside them. Work offline stops every
// network request; the loading options stop images, media and scripts.
//
//   QWebEngineProfile* profile = NewBrowserProfile(parent);
//   auto* page = new TTrustingPage(profile, view);
//   BrowserRules(*profile)->SetOffline(true);
#pragma once

#include <QWebEnginePage>
#include <QWebEngineUrlRequestInterceptor>

#include <atomic>

class QWebEngineProfile;

namespace ks {

class TBrowserRules : public QWebEngineUrlRequestInterceptor {
    Q_OBJECT
public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;

    void SetOffline(bool offline) { m_offline = offline; }
    bool Offline() const { return m_offline; }
    void SetMedia(bool video, bool sounds)
    {
        m_video = video;
        m_sounds = sounds;
    }

    void interceptRequest(QWebEngineUrlRequestInfo& info) override;

private:
    std::atomic<bool> m_offline { false };
    std::atomic<bool> m_video { true };
    std::atomic<bool> m_sounds { true };
};

// An off-the-record profile (no cache or cookies left in the home folder)
// with the rules installed; a child of parent.
QWebEngineProfile* NewBrowserProfile(QObject* parent);
// The rules of a profile made by NewBrowserProfile.
TBrowserRules* BrowserRules(const QWebEngineProfile& profile);

// True for the program's own report viewer pages, as delivered.
bool IsTrustedLocalPage(const QUrl& url);

// Decides the trust of every page it loads, however it got there (a link,
// back and forward, a script): set before the navigation is accepted, so a
// page never inherits what the page before it was allowed.
class TTrustingPage : public QWebEnginePage {
    Q_OBJECT
public:
    using QWebEnginePage::QWebEnginePage;

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
};

} // namespace ks
