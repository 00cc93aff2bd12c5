/*
 * Builds and reads the note a record keeps for a broken-off transfer. The reader checks the prefix
 * before it reads any count.
 */
#include "engine/queue/incomplete_transfer.h"

#include "content/text_utils.h"

namespace ks {

namespace {

constexpr std::string_view kNotePrefix = "Transfer Incomplete";
constexpr std::string_view kCountOpen = "Incomplete (";
constexpr std::string_view kCountClose = " bytes)";

} // namespace

std::string IncompleteTransferText(std::int64_t bytes)
{
    return std::string(kNotePrefix) + " (" + IntToStr(bytes) + std::string(kCountClose);
}

std::optional<std::int64_t> ParseIncompleteTransfer(std::string_view text)
{
    if (!StartsText(text, kNotePrefix))
        return std::nullopt;
    // The text between the two markers is read as a number. A missing or unreadable count yields
    // 0, not nullopt.
    return StrToInt64Def(TextBetween(text, kCountOpen, kCountClose), 0);
}

} // namespace ks
