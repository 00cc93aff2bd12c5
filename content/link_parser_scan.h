// content/link_parser_scan.h — the character-level scanning the link parser
// and its plausibility tests share. Internal to content/link_parser*.cpp.
//
// Positions given and taken as Pos are 1-based like the parser's fields.
//   FindFolded("a/SCRIPT>", "/script") == 1   (0-based, letters folded)
//   NextToken("ab=cd", p = 1, {"="}) == "ab", p == 4
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace ks::link_scan {

using Pos = std::int64_t;

class CharSet {
public:
    constexpr explicit CharSet(std::string_view chars)
    {
        for (char c : chars)
            m_has[static_cast<unsigned char>(c)] = true;
    }
    constexpr bool operator()(char c) const { return m_has[static_cast<unsigned char>(c)]; }

private:
    std::array<bool, 256> m_has {};
};

inline char Fold(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// True when text at i starts with lowerNeedle, letters folded.
inline bool MatchesAt(std::string_view text, std::size_t i, std::string_view lowerNeedle)
{
    if (text.size() - i < lowerNeedle.size())
        return false;
    for (std::size_t k = 0; k < lowerNeedle.size(); ++k)
        if (Fold(text[i + k]) != lowerNeedle[k])
            return false;
    return true;
}

// First occurrence of lowerNeedle (given in lower case) at or after from,
// letters folded; npos when none. Candidates for the first character are
// found with memchr in both cases, each stretch of text searched once.
inline std::size_t FindFolded(std::string_view text, std::string_view lowerNeedle, std::size_t from = 0)
{
    if (lowerNeedle.empty() || from >= text.size())
        return std::string_view::npos;
    const char lower = lowerNeedle[0];
    const char upper = (lower >= 'a' && lower <= 'z') ? static_cast<char>(lower - 'a' + 'A') : lower;
    auto next = [text](char c, std::size_t at) {
        if (at >= text.size())
            return text.size();
        const void* hit = std::memchr(text.data() + at, c, text.size() - at);
        return hit ? static_cast<std::size_t>(static_cast<const char*>(hit) - text.data()) : text.size();
    };
    std::size_t lowerAt = next(lower, from);
    std::size_t upperAt = upper != lower ? next(upper, from) : text.size();
    for (;;) {
        const std::size_t at = lowerAt < upperAt ? lowerAt : upperAt;
        if (at >= text.size())
            return std::string_view::npos;
        if (MatchesAt(text, at, lowerNeedle))
            return at;
        if (at == lowerAt)
            lowerAt = next(lower, at + 1);
        else
            upperAt = next(upper, at + 1);
    }
}

inline bool ContainsFolded(std::string_view text, std::string_view lowerNeedle)
{
    return FindFolded(text, lowerNeedle) != std::string_view::npos;
}

inline bool SameFolded(std::string_view a, std::string_view lowerB)
{
    return a.size() == lowerB.size() && MatchesAt(a, 0, lowerB);
}

// Position (1-based) of the first character at or after from for which
// pred holds; text.size() + 1 when none.
template <class Pred> Pos FindFrom(std::string_view text, Pos from, Pred pred)
{
    for (std::size_t i = static_cast<std::size_t>(from - 1); i < text.size(); ++i)
        if (pred(text[i]))
            return static_cast<Pos>(i) + 1;
    return static_cast<Pos>(text.size()) + 1;
}

inline Pos FindChar(std::string_view text, Pos from, char c)
{
    if (from < 1 || from > static_cast<Pos>(text.size()))
        return 0;
    const void* hit = std::memchr(text.data() + from - 1, c, text.size() - (from - 1));
    return hit ? static_cast<const char*>(hit) - text.data() + 1 : 0;
}

// Takes the next token from p: skips delimiters, takes the characters up to
// the next delimiter and moves p past it (to 0 when the token reaches the end
// of the text). start receives the token's position (0 for an empty token).
inline std::string_view NextToken(std::string_view text, Pos& p, const CharSet& delims, Pos& start)
{
    const Pos n = static_cast<Pos>(text.size());
    start = 0;
    if (p < 1 || p > n) {
        p = 0;
        return {};
    }
    Pos i = p - 1;
    while (i < n && delims(text[i]))
        ++i;
    if (i == n) {
        p = 0;
        return {};
    }
    const Pos first = i;
    while (i < n && !delims(text[i]))
        ++i;
    start = first + 1;
    p = i == n ? 0 : i + 2;
    return text.substr(first, i - first);
}

inline std::string_view NextToken(std::string_view text, Pos& p, const CharSet& delims)
{
    Pos start = 0;
    return NextToken(text, p, delims, start);
}

} // namespace ks::link_scan
