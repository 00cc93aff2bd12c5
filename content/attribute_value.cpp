/*
 * Decodes HTML character references in attribute values, and turns a link as written into the
 * address a browser would follow. It also escapes an address for writing into a quoted attribute.
 * At each "&", DecodeCharacterReferences hands off to the numeric or the named reader; each reader
 * appends its character to the shared output and returns how many bytes it consumed, and 0 means
 * the "&" is copied as it is. LinkAddress decodes only inside attribute values that hold an "&",
 * then trims, drops tabs and line breaks, encodes spaces and turns backslashes into slashes.
 */
#include "content/attribute_value.h"

#include "content/text_utils.h"
#include "content/url_view.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace ks {

namespace {

using url_detail::HexDigitValue;

bool IsAsciiAlnum(char c)
{
    return url_detail::IsAsciiLetter(c) || url_detail::IsAsciiDigit(c);
}

// Picks 1 to 4 UTF-8 bytes by the code point's range; for example 0xE9 becomes 0xC3 0xA9 (0xC0|3,
// then 0x80|0x29).
void AppendUtf8(std::string& out, std::uint32_t code)
{
    // What browsers put in place of a reference to no character.
    if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        code = 0xFFFD;
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// "&#45;" or "&#x2d;" at text[at]: the character appended to out and the
// length read, or 0 when it is not one (the ";" may be missing).
std::size_t NumericReference(std::string_view text, std::size_t at, std::string& out)
{
    // i skips the "&#", an optional x or X switches to base 16, and digits marks where the digits
    // must begin.
    std::size_t i = at + 2;
    const bool hex = i < text.size() && (text[i] == 'x' || text[i] == 'X');
    if (hex)
        ++i;
    const std::size_t digits = i;
    std::uint32_t code = 0;
    for (; i < text.size(); ++i) {
        const int digit = hex ? HexDigitValue(text[i]) : (text[i] >= '0' && text[i] <= '9' ? text[i] - '0' : -1);
        if (digit < 0)
            break;
        // Clamping at 0x110000 keeps a long run of digits from overflowing, and AppendUtf8 turns
        // that value, being above 0x10FFFF, into U+FFFD.
        code = std::min<std::uint32_t>(code * (hex ? 16 : 10) + static_cast<std::uint32_t>(digit), 0x110000);
    }
    // "&#" or "&#x" with no digit after it is no reference, so the "&" stays literal.
    if (i == digits)
        return 0;
    if (i < text.size() && text[i] == ';')
        ++i;
    AppendUtf8(out, code);
    // Counts "&#", the optional x, the digits and the ";" if present: "&#x2d;" gives 6.
    return i - at;
}

struct NamedReference {
    std::string_view name;
    std::string_view text;
};

// The named references an address may hold; the rest of the table names
// letters and symbols that addresses do not use.
constexpr std::array kNamed {
    NamedReference { "amp", "&" },
    NamedReference { "lt", "<" },
    NamedReference { "gt", ">" },
    NamedReference { "quot", "\"" },
    NamedReference { "apos", "'" },
    NamedReference { "nbsp", "\xC2\xA0" },
    NamedReference { "sol", "/" },
    NamedReference { "bsol", "\\" },
    NamedReference { "colon", ":" },
    NamedReference { "semi", ";" },
    NamedReference { "period", "." },
    NamedReference { "comma", "," },
    NamedReference { "lowbar", "_" },
    NamedReference { "num", "#" },
    NamedReference { "quest", "?" },
    NamedReference { "equals", "=" },
    NamedReference { "percnt", "%" },
    NamedReference { "plus", "+" },
    NamedReference { "excl", "!" },
    NamedReference { "tilde", "~" },
    NamedReference { "commat", "@" },
    NamedReference { "dollar", "$" },
    NamedReference { "lpar", "(" },
    NamedReference { "rpar", ")" },
    NamedReference { "lsqb", "[" },
    NamedReference { "rsqb", "]" },
    NamedReference { "lcub", "{" },
    NamedReference { "rcub", "}" },
    NamedReference { "ast", "*" },
    NamedReference { "hyphen", "\xE2\x80\x90" },
    NamedReference { "Tab", "\t" },
    NamedReference { "NewLine", "\n" },
};

bool IsLegacyName(std::string_view name)
{
    return name == "amp" || name == "lt" || name == "gt" || name == "quot";
}

// "&name;" at text[at]: its text appended to out and the length read, or 0.
std::size_t NamedReferenceAt(std::string_view text, std::size_t at, std::string& out)
{
    // The name is the run of ASCII letters and digits after "&"; an empty name matches no table
    // entry.
    std::size_t end = at + 1;
    while (end < text.size() && IsAsciiAlnum(text[end]))
        ++end;
    const std::string_view name = text.substr(at + 1, end - at - 1);
    const bool closed = end < text.size() && text[end] == ';';
    if (!closed) {
        // Only "=" can actually stop the name here, because the loop above already consumed
        // letters and digits: "a&lt b" decodes to "a< b", but "x&amp=1" stays as written.
        const bool followedByNameOrValue = end < text.size() && (IsAsciiAlnum(text[end]) || text[end] == '=');
        if (!IsLegacyName(name) || followedByNameOrValue)
            return 0;
    }
    for (const NamedReference& reference : kNamed) {
        if (reference.name == name) {
            out += reference.text;
            return end - at + (closed ? 1 : 0);
        }
    }
    return 0;
}

} // namespace

std::string DecodeCharacterReferences(std::string_view value)
{
    if (value.find('&') == std::string_view::npos)
        return std::string(value);
    std::string out;
    out.reserve(value.size());
    for (std::size_t i = 0; i < value.size();) {
        if (value[i] == '&') {
            const bool numeric = i + 1 < value.size() && value[i + 1] == '#';
            // A reader appends to out only when it returns a length, so a failed read leaves out
            // untouched and the "&" falls through to the copy below.
            const std::size_t read = numeric ? NumericReference(value, i, out) : NamedReferenceAt(value, i, out);
            if (read > 0) {
                i += read;
                continue;
            }
        }
        out += value[i++];
    }
    return out;
}

// Escapes only "&" and the two quote characters, so "<" and ">" pass through; "a'b" becomes
// "a&#39;b".
std::string AttributeLinkText(std::string_view address)
{
    std::string out;
    out.reserve(address.size() + 8);
    for (const char c : address) {
        if (c == '&')
            out += "&amp;";
        else if (c == '"')
            out += "&quot;";
        else if (c == '\'')
            out += "&#39;";
        else
            out += c;
    }
    return out;
}

std::string LinkAddress(std::string_view link, bool inAttribute)
{
    // Most links hold no reference: they are read where they stand.
    std::string decodedCopy;
    std::string_view decoded = link;
    // decodedCopy owns the decoded text so that the view decoded stays valid for the rest of the
    // call.
    if (inAttribute && link.find('&') != std::string_view::npos) {
        decodedCopy = DecodeCharacterReferences(link);
        decoded = decodedCopy;
    }
    // Trimming first leaves what dropping the tabs and line breaks and then
    // trimming leaves: those are blanks too, and the ends it keeps are not.
    const std::string_view trimmed = TrimmedView(decoded);
    std::string address;
    address.reserve(trimmed.size() + 8);
    // For example "a\b c" gives "a/b%20c".
    for (const char c : trimmed) {
        if (c == '\t' || c == '\n' || c == '\r')
            continue;
        if (c == ' ')
            address += "%20";
        else
            address += c == '\\' ? '/' : c;
    }
    return address;
}

} // namespace ks
