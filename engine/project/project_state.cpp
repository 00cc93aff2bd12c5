#include "engine/project/project_state.h"

#include <array>
#include <string_view>

namespace ks {

namespace {

struct TStatusText {
    TProjectStatus status;
    std::string_view text;
};

constexpr std::array<TStatusText, 8> kStatusTexts { {
    { TProjectStatus::Idle, "取消预定的" },
    { TProjectStatus::Scheduled, "预定的" },
    { TProjectStatus::Downloading, "正在下载..." },
    { TProjectStatus::Stopped, "下载阻止" },
    { TProjectStatus::Incomplete, "不完全的" },
    { TProjectStatus::DownloadComplete, "下载完成" },
    { TProjectStatus::ProjectComplete, "方案完成" },
    { TProjectStatus::Deleted, "已删除的" },
} };

constexpr std::string_view kUnknownStatusText = "未知";

} // namespace

std::string ProjectStatusText(TProjectStatus status)
{
    for (const TStatusText& entry : kStatusTexts)
        if (entry.status == status)
            return std::string(entry.text);
    return std::string(kUnknownStatusText);
}

} // namespace ks
