// ui/browser/browser_rules.h — the browser's decisions that need no page:
// tab captions, which addresses open as source or go to the desktop's
// browser, dropped and pasted text, pop-ups, and the address templates of
// the Go and Search menus.
//
//   TabCaption(QString(50, 'x'))                 == 37 × "x" + "..."
//   WithProgress("Page", 42)                      == "[42%] Page"
//   OpensAsSource(QUrl("http://h/site.css"))      == true
//   ExpandTemplate("http://s/?q={SEARCH}", {}, "a&b") == "http://s/?q=a%26b"
#pragma once

#include <QString>
#include <QUrl>

namespace ks {

// The page title as a tab shows it: at most 40 characters, a longer one cut
// to 37 and "...".
QString TabCaption(const QString& title);
// The caption with a "[n%] " prefix in place of any earlier one; percent
// below 0 removes the prefix.
QString WithProgress(const QString& caption, int percent);
// The tab caption for title, keeping caption's "[n%] " while the page loads.
QString RetitledCaption(const QString& caption, const QString& title);
// Progress as the caption shows it: rounded, at most 100; -1 when max < 1.
int ProgressPercent(int progress, int max);
// "Title: " title CR LF "URL: " address.
QString TabHint(const QString& title, const QString& address);

// A style sheet or a script (by the extension of the address's path) is
// shown as source text, never run as a page.
bool OpensAsSource(const QUrl& url);
// Only web addresses are handed to the desktop's own browser.
bool OpensInDefaultBrowser(const QUrl& url);
// A dropped or typed address as it was given: trimmed, percent escapes kept;
// one without a scheme (or with only a drive letter) is taken as the user
// would mean it.
QUrl DroppedAddress(const QString& text);

// The pop-up stopper lets a new window through on these sites, or with Shift.
bool IsPopupExemptPage(const QString& address);

// A value of address.ini or search.ini made into an address: the text
// before the first "|", with {URL} the address box's text, {DOMAIN} its
// host without "www." and {SEARCH} the search text. Replaced values that go
// into an address are percent-encoded, so "&" or "+" in a search arrive as
// typed; a template that is only "{URL}" takes the address as it is.
QString ExpandTemplate(const QString& value, const QString& address, const QString& search);

// Clipboard HTML in the "HTML Format" layout (a header of seven lines, the
// source address on the eighth) made into a page with that base; empty
// when there are fewer than 8 lines.
QString PageFromClipboardHtml(const QString& html);
// The base address the eighth line of clipboard HTML names: from its first
// "http" to its end.
QString ClipboardHtmlSource(const QString& html);

} // namespace ks
