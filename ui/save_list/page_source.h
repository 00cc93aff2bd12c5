// ui/save_list/page_source.h — TPageSource: what the save list, the page
// links pane and the page saver need of the browser: the page shown (its
// address, title and engine page, whose profile holds the cookies and the
// user agent), its frames and links, and a way to open an address.
//
//   TFrameBrowserSource source(browser);
//   source.CurrentUrl() == "http://host/a.htm"
//   ReadWrittenLinks(source.Page(), [](std::vector<TWrittenLink> links) { ... });
//
// The window hands the views a source; whichever browser it shows stands
// behind it.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <vector>

class QWebEnginePage;

namespace ks {

class TframeBrowser;

class TPageSource {
public:
    virtual ~TPageSource() = default;
    virtual QString CurrentUrl() const = 0;
    virtual QString CurrentTitle() const = 0;
    // The engine's page, or null while the browser has shown nothing yet.
    virtual QWebEnginePage* Page() const = 0;
    // Opens url in the browser's current tab.
    virtual void Open(const QString& url) = 0;
};

// The window's tabbed browser: its current tab.
class TFrameBrowserSource : public TPageSource {
public:
    explicit TFrameBrowserSource(TframeBrowser& browser);
    QString CurrentUrl() const override;
    QString CurrentTitle() const override;
    QWebEnginePage* Page() const override;
    void Open(const QString& url) override;

private:
    QPointer<TframeBrowser> m_browser;
};

// A frame or link of the page shown, as written in its element (the
// browser's own link list holds resolved addresses).
struct TWrittenLink {
    QString tag; // "FRAME" or "A"
    QString href; // the attribute as written (not yet resolved)
    QString text; // the element's inner text, on one line
};

// The page's <frame src> then <a href> values, read from its document in
// a world of their own (the page's scripts cannot see or change the
// reading); done gets them when the page answers, or nothing when there is
// no page.
void ReadWrittenLinks(QWebEnginePage* page, std::function<void(std::vector<TWrittenLink>)> done);

} // namespace ks
