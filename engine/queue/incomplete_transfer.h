// engine/queue/incomplete_transfer.h — the note a ".dwn" record keeps in its
// ResultText field for a transfer that broke off, and the byte count it
// carries, which the next hand-over resumes from.
//
//   IncompleteTransferText(2048) == "Transfer Incomplete (2048 bytes)"
//   ParseIncompleteTransfer("Transfer Incomplete (2048 bytes)") == 2048
//   ParseIncompleteTransfer("transfer incomplete (x bytes)")    == 0   // a note, count unreadable
//   ParseIncompleteTransfer("200 OK")                            == std::nullopt
//
// Only the record codec (queue_item.cpp) uses these: in memory an item
// keeps the count as TKSQItem::IncompleteBytes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ks {

std::string IncompleteTransferText(std::int64_t bytes);

// The byte count of a note (0 when its count cannot be read); nullopt when
// text is not a note. The note's first words are matched in any letter case.
std::optional<std::int64_t> ParseIncompleteTransfer(std::string_view text);

} // namespace ks
