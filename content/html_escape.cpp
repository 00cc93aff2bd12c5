/*
 * Escapes the five HTML markup characters one byte at a time; both public functions run the same
 * Escape loop and differ only in whether an '&' that begins a character reference is written bare,
 * checked by StartsCharacterReference.
 */
#include "content/html_escape.h"

#include <algorithm>

namespace ks {

namespace {

bool IsAsciiAlnum(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// True when text[at] == '&' starts "&name;", "&#123;" or "&#x1F;".
bool StartsCharacterReference(std::string_view text, std::size_t at)
{
    std::size_t i = at + 1;
    // At most 33 characters after the '&' are examined, so a longer name or digit run counts as no
    // reference and its '&' becomes "&amp;".
    const std::size_t limit = std::min(text.size(), at + 34);
    if (i < limit && text[i] == '#') {
        ++i;
        const bool hex = i < limit && (text[i] == 'x' || text[i] == 'X');
        if (hex)
            ++i;
        const std::size_t digitsStart = i;
        while (i < limit && (hex ? IsHexDigit(text[i]) : (text[i] >= '0' && text[i] <= '9')))
            ++i;
        // "&#x;" fails here because no digit follows, while "&#12;" passes.
        return i > digitsStart && i < limit && text[i] == ';';
    }
    const std::size_t nameStart = i;
    while (i < limit && IsAsciiAlnum(text[i]))
        ++i;
    return i > nameStart && i < limit && text[i] == ';';
}

std::string Escape(std::string_view text, bool keepEntities)
{
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        switch (c) {
        case '&':
            // Writing only the '&' is enough, because the reference's letters, digits, '#' and ';'
            // pass through the default case unchanged.
            out += keepEntities && StartsCharacterReference(text, i) ? "&" : "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&#39;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

} // namespace

std::string HtmlEscape(std::string_view text)
{
    return Escape(text, false);
}

std::string HtmlEscapeKeepEntities(std::string_view text)
{
    return Escape(text, true);
}

} // namespace ks
