// render/browser/inert_document.h — a page as the browser holds it, made
// into a document that does nothing by itself when it is opened from disk:
// its scripts, event handlers, "javascript:" addresses and refreshes are
// taken out, so a stored page opens no pop-up, goes nowhere and reaches no
// server on its own. What the scripts built stays. The one way a shown page
// becomes a stored one: the page saver's "as shown" mode and the crawl's
// rendering both take their documents here.
//
//   TakeInertDocument(*view->page(), [](const QString& html) { save(html); });
#pragma once

#include <QString>

#include <functional>

class QWebEnginePage;

namespace ks {

// Takes the scripts out of page's document (the page shown changes too)
// and hands over its HTML, led by the document's own doctype when it has
// one and the serialised text does not.
void TakeInertDocument(QWebEnginePage& page, std::function<void(const QString& html)> done);

// html led by doctype unless it already begins with one (letter case
// ignored, leading white space skipped); doctype empty leaves html.
//   WithDoctype("<html>..", "<!DOCTYPE html>") == "<!DOCTYPE html>\n<html>.."
QString WithDoctype(const QString& html, const QString& doctype);

} // namespace ks
