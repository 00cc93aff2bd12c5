/*
 * Puts the program's helpers into a web page. A web channel exposes the bridge object, and two
 * injected scripts route a Ctrl+click on a link to the bridge's signal: the channel library at
 * document creation, then a capturing listener once the document is ready. The other functions go
 * through RunWithValue, which runs script text inside a function in the application world. That
 * function holds the argument as a JSON literal, and an optional callback receives the result as a
 * QVariant.
 */
#include "ui/browser/page_scripts.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>
#include <QPointer>
#include <QWebChannel>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>

namespace ks {

namespace {

// Every script, the channel and each runJavaScript call share this one world id. That way the
// listener sees qt.webChannelTransport, while the page's own scripts run in a world apart from
// these globals.
constexpr quint32 kWorld = QWebEngineScript::ApplicationWorld;

QString ChannelLibrary()
{
    // The channel's client library comes from Qt's resource. If it cannot be opened, the injected
    // script is empty.
    QFile library(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
    if (!library.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(library.readAll());
}

// A capturing listener: a Ctrl+click on a link is taken before the page or
// the browser sees it.
const char* const kClickListener = R"JS(
(function () {
    if (typeof qt === 'undefined' || !qt.webChannelTransport) return;
    new QWebChannel(qt.webChannelTransport, function (channel) {
        var bridge = channel.objects.kestrowPage;
        document.addEventListener('click', function (event) {
            if (!event.ctrlKey || !event.target || !event.target.closest) return;
            var link = event.target.closest('a[href], area[href]');
            if (!link) return;
            event.preventDefault();
            event.stopImmediatePropagation();
            bridge.linkClicked(String(link.innerText || link.textContent || link.title || ''), String(link.href));
        }, true);
    });
})();
)JS";

QWebEngineScript Script(const QString& name, const QString& source, QWebEngineScript::InjectionPoint point)
{
    QWebEngineScript script;
    script.setName(name);
    script.setSourceCode(source);
    script.setInjectionPoint(point);
    script.setWorldId(kWorld);
    // Only the top document gets these scripts; frames inside it do not.
    script.setRunsOnSubFrames(false);
    return script;
}

QString JsonOf(const QVariant& value)
{
    // JSON documents hold only objects or arrays, so the value is wrapped in a one-element array
    // and the brackets are cut off again. For example, 1.5 gives "[1.5]" and then "1.5", and a
    // null QVariant gives "null". Compact output puts no space next to the brackets.
    const QJsonArray wrapped { QJsonValue::fromVariant(value) };
    const QString array = QString::fromUtf8(QJsonDocument(wrapped).toJson(QJsonDocument::Compact));
    return array.mid(1, array.size() - 2);
}

} // namespace

void TPageBridge::linkClicked(const QString& text, const QString& href)
{
    // Runs of whitespace, such as line breaks in innerText, collapse to single spaces before the
    // signal goes out.
    emit ctrlClicked(text.simplified(), href);
}

void InstallPageScripts(QWebEnginePage& page, TPageBridge& bridge)
{
    // The channel is parented to the page, so it is freed with it. The bridge is only registered,
    // not owned.
    auto* channel = new QWebChannel(&page);
    channel->registerObject(QStringLiteral("kestrowPage"), &bridge);
    page.setWebChannel(channel, kWorld);
    // The order of injection points matters: the library exists from document creation, before the
    // listener, injected at document ready, constructs a QWebChannel.
    page.scripts().insert(
        Script(QStringLiteral("kestrow-channel"), ChannelLibrary(), QWebEngineScript::DocumentCreation));
    page.scripts().insert(
        Script(QStringLiteral("kestrow-clicks"), QString::fromLatin1(kClickListener), QWebEngineScript::DocumentReady));
}

void RunWithValue(QWebEnginePage& page, const QString& script, const QVariant& value,
    const std::function<void(const QVariant&)>& done)
{
    // Wrapping in a function lets script use return and read value as a local constant. For
    // example, value "a" with script "return value;" runs as (function () { const value = "a";
    // return value; })().
    const QString source = QStringLiteral("(function () { const value = %1; %2 })()").arg(JsonOf(value), script);
    if (done)
        page.runJavaScript(source, kWorld, done);
    else
        page.runJavaScript(source, kWorld);
}

void ReadPageLinks(QWebEnginePage& page, const std::function<void(const QList<TPageLink>&)>& done)
{
    const QString script
        = QStringLiteral("return Array.prototype.map.call(document.querySelectorAll('a[href], area[href]'),"
                         " function (a) { return [String(a.innerText || a.textContent || ''), String(a.href)]; });");
    RunWithValue(page, script, {}, [done](const QVariant& result) {
        QList<TPageLink> links;
        // Each row is a [text, href] pair. Rows of another shape are dropped, and a result that is
        // no list yields an empty list.
        for (const QVariant& row : result.toList()) {
            const QVariantList pair = row.toList();
            if (pair.size() == 2)
                links.append({ pair.at(0).toString().simplified(), pair.at(1).toString() });
        }
        done(links);
    });
}

void SetDesignMode(QWebEnginePage& page, bool on, const std::function<void(bool)>& done)
{
    // Set once the document can take it; a page still loading gets it when ready.
    const QString script
        = QStringLiteral("function set() { document.designMode = value ? 'on' : 'off'; }"
                         "if (document.readyState === 'complete' || document.readyState === 'interactive') set();"
                         "else document.addEventListener('DOMContentLoaded', set);"
                         "return document.designMode === 'on';");
    // The returned mode is read at once, so on a page still loading, done gets the mode as it was
    // before the deferred set applies.
    RunWithValue(page, script, on, [done](const QVariant& result) {
        if (done)
            done(result.toBool());
    });
}

void RunCommand(QWebEnginePage& page, const QString& command, const QString& value)
{
    // value becomes [command, argument], with an empty argument turned into null. For example,
    // RunCommand(page, "Bold") runs execCommand("Bold", false, null).
    RunWithValue(page, QStringLiteral("document.execCommand(value[0], false, value[1]);"),
        QVariantList { command, value.isEmpty() ? QVariant() : QVariant(value) });
}

void HighlightText(QWebEnginePage& page, const QString& text, const std::function<void(int)>& done)
{
    // Text nodes are collected before any is replaced, so the walk is not disturbed. Matching
    // ignores letter case and skips the contents of script, style and textarea. For "ab" in
    // "xAbyab", the node becomes x, a span "Ab", y, a span "ab", and the count is 2. An empty text
    // returns 0, and spans from earlier calls stay.
    const QString script = QStringLiteral(R"JS(
        if (!value || !document.body) return 0;
        var needle = value.toLowerCase(), count = 0, nodes = [];
        var walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT, null);
        while (walker.nextNode()) nodes.push(walker.currentNode);
        nodes.forEach(function (node) {
            var parent = node.parentNode;
            if (!parent || /^(script|style|textarea)$/i.test(parent.nodeName)) return;
            var text = node.nodeValue, lower = text.toLowerCase(), at = lower.indexOf(needle);
            if (at < 0) return;
            var piece = document.createDocumentFragment(), from = 0;
            while (at >= 0) {
                piece.appendChild(document.createTextNode(text.substring(from, at)));
                var mark = document.createElement('span');
                mark.style.backgroundColor = '#ffff00';
                mark.textContent = text.substr(at, needle.length);
                piece.appendChild(mark);
                ++count;
                from = at + needle.length;
                at = lower.indexOf(needle, from);
            }
            piece.appendChild(document.createTextNode(text.substring(from)));
            parent.replaceChild(piece, node);
        });
        return count;
    )JS");
    RunWithValue(page, script, text, [done](const QVariant& result) {
        if (done)
            done(result.toInt());
    });
}

void SetBodyZoom(QWebEnginePage& page, double zoom)
{
    // The page and every frame of it the page may reach.
    const QString script = QStringLiteral(R"JS(
        function zoom(doc) {
            if (doc.body) doc.body.style.zoom = String(value);
            Array.prototype.forEach.call(doc.querySelectorAll('iframe, frame'), function (frame) {
                try { if (frame.contentDocument) zoom(frame.contentDocument); } catch (e) {}
            });
        }
        zoom(document);
    )JS");
    // Frames whose document cannot be reached, as across origins, are skipped by the null check or
    // the catch. zoom goes in as a string, so 1.5 becomes "1.5".
    RunWithValue(page, script, zoom);
}

void ReadPageSize(QWebEnginePage& page, const std::function<void(qint64)>& done)
{
    // Sums decodedBodySize over the resource entries plus the navigation entry. When that entry
    // gives 0, the UTF-8 byte count of the serialized markup is used instead.
    const QString script = QStringLiteral(R"JS(
        // A page from disk tells no body size of its own: its markup counts.
        var total = 0, page = 0;
        performance.getEntries().forEach(function (entry) {
            if (entry.entryType === 'navigation') page = entry.decodedBodySize || 0;
            else if (entry.entryType === 'resource') total += entry.decodedBodySize || 0;
        });
        if (!page && document.documentElement)
            page = new Blob([document.documentElement.outerHTML]).size;
        return total + page;
    )JS");
    RunWithValue(page, script, {}, [done](const QVariant& result) { done(result.toLongLong()); });
}

} // namespace ks
