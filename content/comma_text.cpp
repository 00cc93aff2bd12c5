/*
 * Writes a string list in comma form and reads it back. CommaText quotes an entry only when
 * NeedsQuotes finds a blank, a quote or a comma in it, and doubles the inner quotes.
 * ParseCommaText splits at commas and at unquoted blanks, skips runs of blanks between entries,
 * and hands entries that begin with a quote to ReadQuoted. The writer and the reader share IsBlank
 * for what counts as a blank.
 */
#include "content/comma_text.h"

namespace ks {

namespace {

constexpr char kQuote = '"';
constexpr char kDelimiter = ',';

// Bytes 1..32 separate unquoted entries; byte 0 never occurs in our texts.
bool IsBlank(char c)
{
    return static_cast<unsigned char>(c) <= ' ';
}

bool NeedsQuotes(std::string_view entry)
{
    for (char c : entry) {
        if (IsBlank(c) || c == kQuote || c == kDelimiter)
            return true;
    }
    return false;
}

void AppendQuoted(std::string& out, std::string_view entry)
{
    out += kQuote;
    for (char c : entry) {
        if (c == kQuote)
            out += kQuote;
        out += c;
    }
    out += kQuote;
}

// Reads a quoted entry starting at text[pos] == '"'; leaves pos after the
// closing quote. An entry whose closing quote is missing runs to the end.
std::string ReadQuoted(std::string_view text, std::size_t& pos)
{
    std::string entry;
    ++pos;
    while (pos < text.size()) {
        const char c = text[pos++];
        if (c != kQuote) {
            entry += c;
            continue;
        }
        // A doubled quote inside the entry gives one literal quote, and any other quote closes it,
        // so the quoted text x""y reads as x"y.
        if (pos < text.size() && text[pos] == kQuote) {
            entry += kQuote;
            ++pos;
            continue;
        }
        break;
    }
    return entry;
}

void SkipBlanks(std::string_view text, std::size_t& pos)
{
    while (pos < text.size() && IsBlank(text[pos]))
        ++pos;
}

} // namespace

std::string CommaText(const std::vector<std::string>& list)
{
    // Without this, a single empty entry would write nothing, just as an empty list does.
    if (list.size() == 1 && list.front().empty())
        return std::string(2, kQuote);
    std::string out;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (i > 0)
            out += kDelimiter;
        if (NeedsQuotes(list[i]))
            AppendQuoted(out, list[i]);
        else
            out += list[i];
    }
    return out;
}

std::vector<std::string> ParseCommaText(std::string_view text)
{
    std::vector<std::string> list;
    std::size_t pos = 0;
    SkipBlanks(text, pos);
    while (pos < text.size()) {
        if (text[pos] == kQuote) {
            list.push_back(ReadQuoted(text, pos));
        } else {
            const std::size_t start = pos;
            // An unquoted entry stops at a blank as well as at a comma, so "a b" reads as two
            // entries.
            while (pos < text.size() && !IsBlank(text[pos]) && text[pos] != kDelimiter)
                ++pos;
            list.emplace_back(text.substr(start, pos - start));
        }
        SkipBlanks(text, pos);
        // Only a comma that is the very last byte adds the empty entry. In "a, " the blanks after
        // the comma are skipped to the end, so the result is just {"a"}.
        if (pos < text.size() && text[pos] == kDelimiter) {
            if (pos + 1 == text.size())
                list.emplace_back();
            ++pos;
            SkipBlanks(text, pos);
        }
    }
    return list;
}

} // namespace ks
