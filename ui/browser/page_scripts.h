// ui/browser/page_scripts.h — the program's own scripts in a page. They run
// in a world of their own, apart from the page's scripts, so a page cannot
// call or change them; values go into them as JSON and come out of them as
// JSON values, never as script text.
//
//   auto* bridge = new TPageBridge(page);
//   InstallPageScripts(*page, *bridge);    // Ctrl+click reports to bridge
//   ReadPageLinks(*page, [](QList<TPageLink> links) { ... });
//   RunCommand(*page, "Bold");
#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>

#include <functional>

class QWebEnginePage;

namespace ks {

struct TPageLink {
    QString text;
    QString url;
};

// What the page's click listener reports.
class TPageBridge : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

public slots:
    // Called from the page's world through the web channel.
    void linkClicked(const QString& text, const QString& href);

signals:
    // A link clicked with Ctrl held: its text and address; the click did nothing else.
    void ctrlClicked(const QString& text, const QString& url);
};

// The Ctrl+click listener, on every document the page loads.
void InstallPageScripts(QWebEnginePage& page, TPageBridge& bridge);

// script with value as a JSON value in the constant "value".
void RunWithValue(QWebEnginePage& page, const QString& script, const QVariant& value,
    const std::function<void(const QVariant&)>& done = {});

void ReadPageLinks(QWebEnginePage& page, const std::function<void(const QList<TPageLink>&)>& done);
void SetDesignMode(QWebEnginePage& page, bool on, const std::function<void(bool)>& done = {});
// An editing command of the document, with an optional value.
void RunCommand(QWebEnginePage& page, const QString& command, const QString& value = {});
// Every occurrence of text gets a yellow background; done gets the count.
void HighlightText(QWebEnginePage& page, const QString& text, const std::function<void(int)>& done = {});
// The zoom of the page's body style (1 = as made).
void SetBodyZoom(QWebEnginePage& page, double zoom);
// The bytes of the page and what it loaded, as the page's timing tells.
void ReadPageSize(QWebEnginePage& page, const std::function<void(qint64)>& done);

} // namespace ks
