/*
 * Maps each item state to the text the queue shows, by a linear search of a fixed table, with one
 * fallback text for any number the table lacks.
 */
#include "engine/queue/item_state.h"

#include <QtGlobal>
#include <array>
#include <string_view>

namespace ks {

namespace {

struct TStateText {
    TItemState state;
    std::string_view text;
};

// The table has eleven entries, one per enumerator. QT_TRANSLATE_NOOP marks texts for translation
// extraction, while "Mapping" and "Scanned" stay unmarked; Parsing and Parsed share one text.
constexpr std::array<TStateText, 11> kStateTexts { {
    { TItemState::Queued, QT_TRANSLATE_NOOP("ks::EngineTexts", "无") },
    { TItemState::Fetching, QT_TRANSLATE_NOOP("ks::EngineTexts", "正在下载") },
    { TItemState::Updating, QT_TRANSLATE_NOOP("ks::EngineTexts", "更新") },
    { TItemState::Error, QT_TRANSLATE_NOOP("ks::EngineTexts", "错误") },
    { TItemState::Saved, QT_TRANSLATE_NOOP("ks::EngineTexts", "保存") },
    { TItemState::UpToDate, QT_TRANSLATE_NOOP("ks::EngineTexts", "适时的") },
    { TItemState::Mapping, "Mapping" },
    { TItemState::Parsing, QT_TRANSLATE_NOOP("ks::EngineTexts", "分析") },
    { TItemState::Scanned, "Scanned" },
    { TItemState::Parsed, QT_TRANSLATE_NOOP("ks::EngineTexts", "分析") },
    { TItemState::Deleted, QT_TRANSLATE_NOOP("ks::EngineTexts", "已删除的") },
} };

constexpr std::string_view kUnknownStateText = QT_TRANSLATE_NOOP("ks::EngineTexts", "未知");

} // namespace

std::string ItemStateText(TItemState state)
{
    for (const TStateText& entry : kStateTexts)
        if (entry.state == state)
            return std::string(entry.text);
    // Reached for 4, or for any number from a record that names no enumerator.
    return std::string(kUnknownStateText);
}

} // namespace ks
