/*
 * ASCII-only text helpers: letter folding, comparisons and searches without regard to case,
 * trimming, fields, replacement, name cleaning, and number formatting and parsing. Folded
 * comparisons share the kFoldUpper table; FindText drives ReplaceText and TextBetweenUpper.
 * SizeText64 combines DivideRoundHalfEven with ThousandsText, and StrToIntDef narrows the result
 * of StrToInt64Def.
 */
#include "content/text_utils.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <limits>

namespace ks {

namespace {

bool IsBlankOrControl(char c)
{
    // Bytes of 128 and above compare unsigned, so UTF-8 bytes are never trimmed; DEL (127) is kept
    // too.
    return static_cast<unsigned char>(c) <= 32;
}

// Byte to its ASCII upper-case byte; a table keeps the look-up comparisons
// of long address lists free of branches.
constexpr auto kFoldUpper = [] {
    std::array<unsigned char, 256> table {};
    for (unsigned c = 0; c < 256; ++c)
        table[c] = static_cast<unsigned char>((c >= 'a' && c <= 'z') ? c - 'a' + 'A' : c);
    return table;
}();

// Whole part of value / divisor, halves rounded to the even neighbour,
// in integers so that no double rounding can move a half.
std::int64_t DivideRoundHalfEven(std::int64_t value, std::int64_t divisor)
{
    // 1536/1024: quotient 1, remainder 512, twice 1024 equals divisor and 1 is odd, giving 2;
    // 2560/1024 stays 2. The divisor must be positive; a negative value truncates toward zero and
    // steps by -1.
    std::int64_t quotient = value / divisor;
    const std::int64_t remainder = value % divisor;
    const std::int64_t twice = 2 * (remainder < 0 ? -remainder : remainder);
    const std::int64_t step = value < 0 ? -1 : 1;
    if (twice > divisor || (twice == divisor && quotient % 2 != 0))
        quotient += step;
    return quotient;
}

} // namespace

char AsciiUpper(char c)
{
    // Bytes outside a-z, including every byte of 128 and above, come back unchanged.
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

char AsciiLower(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string UpperCase(std::string_view text)
{
    std::string result(text);
    for (char& c : result)
        c = AsciiUpper(c);
    return result;
}

std::string LowerCase(std::string_view text)
{
    std::string result(text);
    for (char& c : result)
        c = AsciiLower(c);
    return result;
}

bool SameText(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Equal bytes skip the table look-up.
        if (a[i] != b[i]
            && kFoldUpper[static_cast<unsigned char>(a[i])] != kFoldUpper[static_cast<unsigned char>(b[i])])
            return false;
    }
    return true;
}

// Letters fold to upper case, as the platform's ASCII comparison did: "_"
// and the other signs between "Z" and "a" sort after the letters.
int CompareText(std::string_view a, std::string_view b)
{
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i) {
        if (a[i] == b[i])
            continue;
        // Folded to upper case, "_" (95) sorts after "b" (as "B", 66); folded values are unsigned,
        // so bytes of 128 and above sort after every ASCII byte.
        const unsigned char x = kFoldUpper[static_cast<unsigned char>(a[i])];
        const unsigned char y = kFoldUpper[static_cast<unsigned char>(b[i])];
        if (x != y)
            return x < y ? -1 : 1;
    }
    // With an equal common part the shorter text sorts first.
    if (a.size() == b.size())
        return 0;
    return a.size() < b.size() ? -1 : 1;
}

bool StartsText(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() && SameText(text.substr(0, prefix.size()), prefix);
}

bool EndsText(std::string_view text, std::string_view suffix)
{
    return text.size() >= suffix.size() && SameText(text.substr(text.size() - suffix.size()), suffix);
}

std::size_t FindText(std::string_view text, std::string_view needle, std::size_t from)
{
    // The check is written as a subtraction after testing from, so text.size() - from cannot wrap;
    // an empty needle is found at from, even at the end.
    if (from > text.size() || needle.size() > text.size() - from)
        return std::string_view::npos;
    if (needle.empty())
        return from;
    // Comparing the first letter first avoids a SameText call at most positions.
    const char first = AsciiLower(needle[0]);
    const std::size_t last = text.size() - needle.size();
    for (std::size_t i = from; i <= last; ++i) {
        if (AsciiLower(text[i]) == first && SameText(text.substr(i, needle.size()), needle))
            return i;
    }
    return std::string_view::npos;
}

std::string_view TrimmedView(std::string_view text)
{
    std::size_t begin = 0;
    std::size_t end = text.size();
    // The end is trimmed first, so an all-blank text leaves begin and end at 0 and returns empty.
    while (end > 0 && IsBlankOrControl(text[end - 1]))
        --end;
    while (begin < end && IsBlankOrControl(text[begin]))
        ++begin;
    return text.substr(begin, end - begin);
}

std::string Trim(std::string_view text)
{
    return std::string(TrimmedView(text));
}

std::string TrimLeft(std::string_view text)
{
    std::size_t begin = 0;
    while (begin < text.size() && IsBlankOrControl(text[begin]))
        ++begin;
    return std::string(text.substr(begin));
}

std::string TrimRight(std::string_view text)
{
    std::size_t end = text.size();
    while (end > 0 && IsBlankOrControl(text[end - 1]))
        --end;
    return std::string(text.substr(0, end));
}

std::string FieldOf(std::string_view text, char sep, int n)
{
    if (n < 0)
        return {};
    std::size_t begin = 0;
    // "a|b" with n 2 gives empty; "a|" with n 1 gives the empty last field.
    for (int field = 0; field < n; ++field) {
        const std::size_t next = text.find(sep, begin);
        if (next == std::string_view::npos)
            return {};
        begin = next + 1;
    }
    const std::size_t end = text.find(sep, begin);
    return std::string(text.substr(begin, end == std::string_view::npos ? std::string_view::npos : end - begin));
}

void SetFirstField(std::string& text, std::string_view value, char sep)
{
    const std::size_t end = text.find(sep);
    // "a|b" with "x" becomes "x|b"; without a sep the whole text is replaced.
    text.replace(0, end == std::string::npos ? text.size() : end, value);
}

std::string ReplaceCharBy(std::string_view text, char ch, std::string_view by)
{
    std::string result;
    result.reserve(text.size());
    for (char c : text) {
        if (c == ch)
            result.append(by);
        else
            result.push_back(c);
    }
    return result;
}

std::string ReplaceText(std::string_view text, std::string_view find, std::string_view by)
{
    // An empty find would match at every position without advancing, so it returns the text
    // unchanged.
    if (find.empty())
        return std::string(text);
    std::string result;
    result.reserve(text.size());
    std::size_t begin = 0;
    // Searching resumes after each hit, so inserted text is never rescanned and overlaps count
    // once: "aaa" with "aa" has one hit.
    for (std::size_t hit = FindText(text, find); hit != std::string_view::npos; hit = FindText(text, find, begin)) {
        result.append(text.substr(begin, hit - begin));
        result.append(by);
        begin = hit + find.size();
    }
    result.append(text.substr(begin));
    return result;
}

std::string ReplaceAll(std::string_view text, std::string_view find, std::string_view by)
{
    if (find.empty())
        return std::string(text);
    std::string result;
    result.reserve(text.size());
    std::size_t begin = 0;
    for (std::size_t hit = text.find(find); hit != std::string_view::npos; hit = text.find(find, begin)) {
        result.append(text.substr(begin, hit - begin));
        result.append(by);
        begin = hit + find.size();
    }
    result.append(text.substr(begin));
    return result;
}

std::string TextBetween(std::string_view text, std::string_view open, std::string_view close)
{
    // Exact case, and close is searched only after open.
    const std::size_t openAt = text.find(open);
    if (openAt == std::string_view::npos)
        return {};
    const std::size_t begin = openAt + open.size();
    const std::size_t closeAt = text.find(close, begin);
    if (closeAt == std::string_view::npos)
        return {};
    return std::string(text.substr(begin, closeAt - begin));
}

std::string TextBetweenUpper(std::string_view text, std::string_view open, std::string_view close)
{
    // Searched without an upper-case copy: a page may be hundreds of megabytes.
    const std::size_t openAt = FindText(text, open);
    // close is searched from the start of text, not after open, so "</TITLE><TITLE>X</TITLE>"
    // gives empty; FindText folds letters, so open and close match in any case.
    const std::size_t closeAt = FindText(text, close);
    if (openAt == std::string::npos || closeAt == std::string::npos)
        return {};
    const std::size_t begin = openAt + open.size();
    if (closeAt < begin)
        return {};
    return std::string(text.substr(begin, closeAt - begin));
}

std::string CleanText(std::string_view text)
{
    std::string kept;
    kept.reserve(text.size());
    for (char c : text) {
        // Other control bytes inside the text are kept; only the two ends lose them, through Trim.
        if (c != '\n' && c != '\r' && c != '\t')
            kept.push_back(c);
    }
    return Trim(kept);
}

std::vector<std::string> SplitText(std::string_view text, char sep)
{
    std::vector<std::string> fields;
    std::size_t begin = 0;
    for (;;) {
        // "a,,b" gives "a", "", "b"; "a," gives "a" and "".
        const std::size_t end = text.find(sep, begin);
        if (end == std::string_view::npos) {
            fields.emplace_back(text.substr(begin));
            return fields;
        }
        fields.emplace_back(text.substr(begin, end - begin));
        begin = end + 1;
    }
}

std::string FilterNameText(std::string_view text, bool isName)
{
    std::string result = ReplaceAll(text, "\\\\", "\\");
    // No rescanning means "///" becomes "//", not "/".
    result = ReplaceAll(result, "//", "/");
    result = ReplaceAll(result, "::", ":");
    // A folder keeps its separators ("/" here, "\" as typed by habit) and a
    // drive colon; a name keeps none of them.
    const std::string_view refused = isName ? "\\/:*?\"<>|" : "*?\"<>|";
    std::erase_if(result, [&](char c) { return refused.find(c) != std::string_view::npos; });
    return result;
}

std::string ThousandsText(std::int64_t value)
{
    // -1234567: sign 1, count 7; commas go before digits with 6 and 3 left, giving "-1,234,567".
    const std::string digits = IntToStr(value);
    const std::size_t sign = (value < 0) ? 1 : 0;
    std::string result(digits.substr(0, sign));
    const std::size_t count = digits.size() - sign;
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0 && (count - i) % 3 == 0)
            result.push_back(',');
        result.push_back(digits[sign + i]);
    }
    return result;
}

std::string SizeText(std::int32_t bytes)
{
    return SizeText64(bytes);
}

std::string SizeText64(std::int64_t bytes)
{
    constexpr std::int64_t kilo = 1024;
    constexpr std::int64_t mega = kilo * kilo;
    constexpr std::int64_t giga = mega * kilo;
    // Strictly greater: exactly 1024 bytes still reads "1,024 Byte".
    if (bytes > giga)
        return ThousandsText(DivideRoundHalfEven(bytes, giga)) + " GB";
    if (bytes > mega)
        return ThousandsText(DivideRoundHalfEven(bytes, mega)) + " MB";
    if (bytes > kilo)
        return ThousandsText(DivideRoundHalfEven(bytes, kilo)) + " KB";
    return ThousandsText(bytes) + " Byte";
}

std::string IntToStr(std::int64_t value)
{
    return std::to_string(value);
}

std::int64_t StrToInt64Def(std::string_view text, std::int64_t fallback)
{
    std::size_t begin = 0;
    std::size_t end = text.size();
    // Only spaces are trimmed; a tab makes the text invalid.
    while (begin < end && text[begin] == ' ')
        ++begin;
    while (end > begin && text[end - 1] == ' ')
        --end;
    // from_chars rejects a leading "+" but accepts "-", so "+" is skipped by hand and "+-5" falls
    // back; overflow and an empty range also give fallback through the error check.
    if (begin < end && text[begin] == '+') {
        ++begin;
        if (begin == end || text[begin] < '0' || text[begin] > '9')
            return fallback;
    }
    std::int64_t value = 0;
    const char* first = text.data() + begin;
    const char* last = text.data() + end;
    const auto [stop, error] = std::from_chars(first, last, value);
    if (error != std::errc() || stop != last)
        return fallback;
    return value;
}

int StrToIntDef(std::string_view text, int fallback)
{
    // The smallest int64 stands for "not a number"; its own text lies outside the int range, so
    // mapping it to fallback loses nothing.
    constexpr std::int64_t none = std::numeric_limits<std::int64_t>::min();
    const std::int64_t value = StrToInt64Def(text, none);
    if (value == none || value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return fallback;
    return static_cast<int>(value);
}

} // namespace ks
