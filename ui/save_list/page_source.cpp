/*
 * Connects the page-source interface to the window's tabbed browser, and reads the frames and
 * links written in a page's document. TFrameBrowserSource forwards each call to the browser
 * through a QPointer, so once the browser is destroyed the calls give empty answers or do nothing.
 * ReadWrittenLinks runs a script in the page and turns the JSON text it answers into TWrittenLink
 * values for the callback.
 */
#include "ui/save_list/page_source.h"

#include "ui/browser/frame_browser.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QWebEnginePage>
#include <QWebEngineScript>

namespace ks {

TFrameBrowserSource::TFrameBrowserSource(TframeBrowser& browser)
    : m_browser(&browser)
{
}

QString TFrameBrowserSource::CurrentUrl() const
{
    // The QPointer becomes null when the browser is destroyed. This getter, Page and Open each
    // check it before calling through.
    return m_browser ? m_browser->CurrentUrl() : QString();
}

QString TFrameBrowserSource::CurrentTitle() const
{
    return m_browser ? m_browser->CurrentTitle() : QString();
}

QWebEnginePage* TFrameBrowserSource::Page() const
{
    return m_browser ? m_browser->CurrentPage() : nullptr;
}

void TFrameBrowserSource::Open(const QString& url)
{
    if (m_browser)
        m_browser->Navigate(url);
}

namespace {

// Answers a JSON text: the page cannot hand back objects of its own.
constexpr const char* kLinksScript = R"js(
(function () {
  function text(e) { return (e.innerText || e.textContent || '').replace(/\s+/g, ' ').trim(); }
  var links = [];
  document.querySelectorAll('frame').forEach(function (e) {
    links.push({ tag: 'FRAME', href: e.getAttribute('src') || '', text: text(e) });
  });
  document.querySelectorAll('a').forEach(function (e) {
    links.push({ tag: 'A', href: e.getAttribute('href') || '', text: text(e) });
  });
  return JSON.stringify(links);
})()
)js";

} // namespace

void ReadWrittenLinks(QWebEnginePage* page, std::function<void(std::vector<TWrittenLink>)> done)
{
    // With no page, done runs at once with an empty list, before ReadWrittenLinks returns.
    if (!page) {
        done({});
        return;
    }
    // done is moved into the callback, which the engine runs later, once the script has finished
    // in the isolated application world.
    page->runJavaScript(QString::fromUtf8(kLinksScript), QWebEngineScript::ApplicationWorld,
        [done = std::move(done)](const QVariant& result) {
            std::vector<TWrittenLink> links;
            // If the result is not a JSON text holding an array, array() is empty and done gets no
            // links. A missing or non-string key reads as an empty string.
            const QJsonArray array = QJsonDocument::fromJson(result.toString().toUtf8()).array();
            links.reserve(static_cast<std::size_t>(array.size()));
            for (const QJsonValue& value : array) {
                const QJsonObject link = value.toObject();
                links.push_back({ link.value(QStringLiteral("tag")).toString(),
                    link.value(QStringLiteral("href")).toString(), link.value(QStringLiteral("text")).toString() });
            }
            done(std::move(links));
        });
}

} // namespace ks
