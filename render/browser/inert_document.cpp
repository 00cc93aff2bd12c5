/*
 * Makes the live page inert and takes its markup in two asynchronous steps. First kMakeInert runs
 * in the application world and returns the doctype it serialised. Then toHtml fetches the changed
 * page, and WithDoctype puts that doctype in front when the markup lacks one.
 */
#include "render/browser/inert_document.h"

#include <QPointer>
#include <QWebEnginePage>
#include <QWebEngineScript>

namespace ks {

namespace {

// Runs in a world of its own: the page's scripts cannot see or undo it.
constexpr char kMakeInert[] = R"JS(
(function () {
    for (const script of Array.from(document.querySelectorAll('script')))
        script.remove();
    for (const meta of Array.from(document.querySelectorAll('meta[http-equiv]')))
        if (/refresh|content-type/i.test(meta.httpEquiv))
            meta.remove();
    // The document is handed over as Unicode and stored as UTF-8, whatever
    // the page was served in: it says so itself.
    for (const meta of Array.from(document.querySelectorAll('meta[charset]')))
        meta.remove();
    if (document.head) {
        const charset = document.createElement('meta');
        charset.setAttribute('charset', 'utf-8');
        document.head.prepend(charset);
    }
    const addressNames = /^(href|src|action|formaction|xlink:href|data)$/i;
    for (const element of Array.from(document.querySelectorAll('*'))) {
        for (const attribute of Array.from(element.attributes)) {
            const handler = /^on/i.test(attribute.name);
            const scripted = addressNames.test(attribute.name) && /^\s*javascript:/i.test(attribute.value);
            if (handler || scripted)
                element.removeAttribute(attribute.name);
        }
    }
    for (const frame of Array.from(document.querySelectorAll('iframe[srcdoc]')))
        frame.removeAttribute('srcdoc');
    return document.doctype ? new XMLSerializer().serializeToString(document.doctype) : '';
})();
)JS";

} // namespace

void TakeInertDocument(QWebEnginePage& page, std::function<void(const QString& html)> done)
{
    // The QPointer turns null if the page is deleted before the script answers; then toHtml is not
    // called and done never runs.
    QPointer<QWebEnginePage> guard(&page);
    // The script's last expression is the serialised doctype, or an empty string when the document
    // has none, which WithDoctype leaves out.
    page.runJavaScript(QString::fromLatin1(kMakeInert), QWebEngineScript::ApplicationWorld,
        [guard, done = std::move(done)](const QVariant& doctype) {
            if (guard)
                guard->toHtml(
                    [doctype = doctype.toString(), done](const QString& html) { done(WithDoctype(html, doctype)); });
        });
}

QString WithDoctype(const QString& html, const QString& doctype)
{
    // A doctype from the serialiser looks like "<!DOCTYPE html>". If the markup, leading spaces
    // trimmed, already starts with one in any letter case, no second one is added.
    if (doctype.isEmpty() || html.trimmed().startsWith(QStringLiteral("<!doctype"), Qt::CaseInsensitive))
        return html;
    return doctype + QLatin1Char('\n') + html;
}

} // namespace ks
