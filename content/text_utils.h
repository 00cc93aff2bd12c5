// content/text_utils.h — small operations on 8-bit texts.
//
// Letter-case rules are ASCII only: a-z and A-Z are equal when a function
// says "without regard to letter case"; every other byte compares by code.
// Functions that work with positions use 0-based indexes and std::string::npos
// for "not found" (the 1-based positions of older formats are converted where
// such a format is read).
//
//   FieldOf("a|b|c", '|', 1)                == "b"
//   TextBetweenUpper("<Title>X</TITLE>", "<TITLE>", "</TITLE>") == "X"
//   SizeText(1536)                          == "2 KB"
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ks {

char AsciiUpper(char c);
char AsciiLower(char c);
std::string UpperCase(std::string_view text);
std::string LowerCase(std::string_view text);
bool SameText(std::string_view a, std::string_view b);
// <0, 0, >0 like strcmp, ASCII letters folded to upper case (so "_" sorts
// after the letters); other bytes compare as unsigned codes.
int CompareText(std::string_view a, std::string_view b);
bool StartsText(std::string_view text, std::string_view prefix);
bool EndsText(std::string_view text, std::string_view suffix);
// First occurrence of needle at or after from, letters folded; npos if none.
std::size_t FindText(std::string_view text, std::string_view needle, std::size_t from = 0);

// First byte at or after from that is one of set, or npos; the last at or
// before from (npos: the end), or npos. Plain loops: the standard find_first_of
// and find_last_of call memchr once per byte searched, and paths and links are
// searched this way for every link of every page.
inline std::size_t FindFirstOf(std::string_view text, std::string_view set, std::size_t from = 0)
{
    for (std::size_t i = from; i < text.size(); ++i) {
        for (const char c : set) {
            if (text[i] == c)
                return i;
        }
    }
    return std::string_view::npos;
}

inline std::size_t FindLastOf(std::string_view text, std::string_view set, std::size_t from = std::string_view::npos)
{
    std::size_t i = from < text.size() ? from + 1 : text.size();
    while (i > 0) {
        --i;
        for (const char c : set) {
            if (text[i] == c)
                return i;
        }
    }
    return std::string_view::npos;
}

// Spaces and control characters (bytes <= 32) removed at both ends.
std::string Trim(std::string_view text);
// The same, as a view into text.
std::string_view TrimmedView(std::string_view text);
std::string TrimLeft(std::string_view text);
std::string TrimRight(std::string_view text);

// Field n (from 0) of text split at sep; empty when there are fewer fields.
std::string FieldOf(std::string_view text, char sep, int n);
// Replaces the text before the first sep (or all of it) by value.
void SetFirstField(std::string& text, std::string_view value, char sep);
std::string ReplaceCharBy(std::string_view text, char ch, std::string_view by);
// Every occurrence of find, letters folded, replaced by by; left to right,
// inserted text is not scanned again.
std::string ReplaceText(std::string_view text, std::string_view find, std::string_view by);
// Exact-case replacement of every occurrence.
std::string ReplaceAll(std::string_view text, std::string_view find, std::string_view by);
// After the first open up to the first close after it; empty when either is missing.
std::string TextBetween(std::string_view text, std::string_view open, std::string_view close);
// open/close given in upper case, searched in the upper-cased text; the result
// is cut from the unchanged text; empty when either is missing or close comes first.
std::string TextBetweenUpper(std::string_view text, std::string_view open, std::string_view close);
// Removes LF, CR and TAB everywhere, then trims spaces and controls at both ends.
std::string CleanText(std::string_view text);
// Splits at every sep; an empty text gives one empty field.
std::vector<std::string> SplitText(std::string_view text, char sep);

// Cleans a typed file/project name (isName) or folder path: two backslashes
// in a row become one, "//" becomes "/" and "::" becomes ":" (each occurrence,
// not rescanned); then the characters a name may not hold are deleted:
// backslash / : * ? " < > | for a name; * ? " < > | for a folder, which keeps
// its separators ("/" here, the backslash by habit) and a drive colon.
//   FilterNameText("a:b*c", true) == "abc";  FilterNameText("/x//y?", false) == "/x/y"
std::string FilterNameText(std::string_view text, bool isName);

// "1,234" style: decimal digits with "," between groups of three.
std::string ThousandsText(std::int64_t value);
// Byte count as "n Byte" / "n KB" / "n MB" / "n GB", halves rounded to even.
std::string SizeText(std::int32_t bytes);
// Same rule for counts beyond 2^31 (statistics of large projects).
std::string SizeText64(std::int64_t bytes);

std::string IntToStr(std::int64_t value);
// Whole text as a decimal integer (optional sign, surrounding spaces allowed);
// fallback when it is not one.
std::int64_t StrToInt64Def(std::string_view text, std::int64_t fallback);
int StrToIntDef(std::string_view text, int fallback);

} // namespace ks
