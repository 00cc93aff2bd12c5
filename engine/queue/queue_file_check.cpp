/*
 * Checks a queue file's lines pair by pair, address then record, and returns the first fault it
 * meets, naming its line counted from 1. An address needs a scheme and no control byte or
 * separator; a record's number fields must be whole numbers and its state 0 to 11; and an address
 * may not repeat.
 */
#include "engine/queue/queue_file_check.h"

#include "content/text_utils.h"
#include "content/visible_excerpt.h"
#include "engine/queue/url_line_index.h"

#include <string_view>

namespace ks {

namespace {

// Record fields (counted from 0) that hold numbers: state, level, fetch mode, size.
constexpr int kStateField = 0;
constexpr int kLevelField = 4;
constexpr int kFetchModeField = 7;
constexpr int kSizeField = 9;
// The highest stored state (Deleted); 4 lies inside the range and passes.
constexpr std::int64_t kLastState = 11;

bool HasControlByte(std::string_view text)
{
    // Bytes from 0x80 up pass, so UTF-8 text is kept.
    for (const char c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            return true;
    return false;
}

bool IsWholeNumber(std::string_view text)
{
    std::size_t start = !text.empty() && text.front() == '-' ? 1 : 0;
    // At most 18 digits after an optional minus, so the value fits in 64 bits; "-" alone or an
    // empty text fails.
    if (start == text.size() || text.size() - start > 18)
        return false;
    for (; start < text.size(); ++start)
        if (text[start] < '0' || text[start] > '9')
            return false;
    return true;
}

std::string At(std::size_t line, const std::string& what)
{
    return "line " + std::to_string(line + 1) + ": " + what;
}

std::optional<std::string> AddressProblem(std::string_view address, char separator)
{
    // A scheme and ":", then more (javascript: links are queued too).
    const std::size_t colon = address.find(':');
    const bool letter = !address.empty()
        && ((address.front() >= 'a' && address.front() <= 'z') || (address.front() >= 'A' && address.front() <= 'Z'));
    // For example "mailto:x" passes, while "/a.htm" (no letter first) and "http:" (nothing after
    // the colon) fail.
    const bool scheme = letter && colon != std::string_view::npos && colon + 1 < address.size()
        && address.substr(0, colon).find_first_not_of(
               "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789+-.")
            == std::string_view::npos;
    if (!scheme)
        return "not an address: \"" + VisibleExcerpt(address, 60) + "\"";
    // The separator is tested on its own, because the old separator 0xB6 is no control byte.
    if (HasControlByte(address) || address.find(separator) != std::string_view::npos)
        return std::string("an address holding control bytes");
    return std::nullopt;
}

std::optional<std::string> RecordProblem(std::string_view record, char separator)
{
    if (record.empty())
        return std::nullopt; // every field its default
    int field = 0;
    std::size_t start = 0;
    // The <= also visits the empty field after a record's closing separator; it is no number
    // field, so it passes.
    while (start <= record.size()) {
        std::size_t end = record.find(separator, start);
        if (end == std::string_view::npos)
            end = record.size();
        const std::string_view value = record.substr(start, end - start);
        const bool number
            = field == kStateField || field == kLevelField || field == kFetchModeField || field == kSizeField;
        // Level, fetch mode and size may be empty, but the state may not; "-3" passes this test
        // and is caught by the range test below.
        if (number && !(value.empty() && field != kStateField) && !IsWholeNumber(value))
            return "a record that is not one (field " + std::to_string(field + 1) + " \"" + VisibleExcerpt(value, 60)
                + "\")";
        if (field == kStateField) {
            const std::int64_t state = StrToInt64Def(value, -1);
            if (state < 0 || state > kLastState)
                return "a state that does not exist: " + VisibleExcerpt(value, 20);
        }
        ++field;
        start = end + 1;
    }
    return std::nullopt;
}

} // namespace

std::optional<std::string> QueueFileProblem(
    const std::vector<std::string>& lines, char separator, const TUrlLineIndex& index)
{
    for (std::size_t line = 0; line < lines.size(); line += 2) {
        if (line + 1 == lines.size())
            break; // an address without its record at the end is no item, and shifts nothing
        if (std::optional<std::string> problem = AddressProblem(lines[line], separator))
            return At(line, *problem);
        if (std::optional<std::string> problem = RecordProblem(lines[line + 1], separator))
            return At(line + 1, *problem);
        // An address whose lookup answers a line other than its own was met before.
        if (index.Find(lines, lines[line]) != static_cast<int>(line))
            return At(line, "an address met twice: " + VisibleExcerpt(lines[line], 200));
    }
    return std::nullopt;
}

} // namespace ks
