// content/html_escape.h — making texts from the web safe to write into
// pages we generate (page-information blocks, start pages, reports).
//
//   HtmlEscape("a\"b<c>&d")             == "a&quot;b&lt;c&gt;&amp;d"
//   HtmlEscapeKeepEntities("A &amp; <B>") == "A &amp; &lt;B&gt;"
#pragma once

#include <string>
#include <string_view>

namespace ks {

// Escapes & < > " ' so the text can stand in element content or in a
// quoted attribute value.
std::string HtmlEscape(std::string_view text);

// For texts that are already HTML source, such as a page title cut from its
// page: markup characters are escaped, but a character reference that is
// already there ("&amp;", "&#233;", "&#x4E2D;") is kept, so it still shows
// as the page showed it.
std::string HtmlEscapeKeepEntities(std::string_view text);

} // namespace ks
