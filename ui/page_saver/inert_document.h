// ui/page_saver/inert_document.h — a page as the browser shows it, made
// into a document that does nothing by itself when it is opened from disk:
// its scripts, event handlers, "javascript:" addresses and refreshes are
// taken out, so a saved page opens no pop-up, goes nowhere and reaches no
// server on its own. What the scripts built stays.
//
//   TakeInertDocument(*view->page(), [](const QString& html) { save(html); });
#pragma once

#include <QString>

#include <functional>

class QWebEnginePage;

namespace ks {

// Takes the scripts out of page's document (the page shown changes too)
// and hands over its HTML.
void TakeInertDocument(QWebEnginePage& page, std::function<void(const QString& html)> done);

} // namespace ks
