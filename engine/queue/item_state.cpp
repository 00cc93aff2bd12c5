#include "engine/queue/item_state.h"

#include <array>
#include <string_view>

namespace ks {

namespace {

struct TStateText {
    TItemState state;
    std::string_view text;
};

constexpr std::array<TStateText, 11> kStateTexts { {
    { TItemState::Queued, "无" },
    { TItemState::Fetching, "正在下载" },
    { TItemState::Updating, "更新" },
    { TItemState::Error, "错误" },
    { TItemState::Saved, "保存" },
    { TItemState::UpToDate, "适时的" },
    { TItemState::Mapping, "Mapping" },
    { TItemState::Parsing, "分析" },
    { TItemState::Scanned, "Scanned" },
    { TItemState::Parsed, "分析" },
    { TItemState::Deleted, "已删除的" },
} };

constexpr std::string_view kUnknownStateText = "未知";

} // namespace

std::string ItemStateText(TItemState state)
{
    for (const TStateText& entry : kStateTexts)
        if (entry.state == state)
            return std::string(entry.text);
    return std::string(kUnknownStateText);
}

} // namespace ks
