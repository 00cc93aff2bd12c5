/*
 * Maps a project status to the text shown for it by searching a fixed table, falling back to one
 * text for any number with no entry. QT_TRANSLATE_NOOP only marks each text for Qt's translation
 * tools under the ks::EngineTexts context; the text returned is the source text itself.
 */
#include "engine/project/project_state.h"

#include <QtGlobal>
#include <array>
#include <string_view>

namespace ks {

namespace {

struct TStatusText {
    TProjectStatus status;
    std::string_view text;
};

// There are eight entries, one per enumerator; 6 has no enumerator and so no entry.
constexpr std::array<TStatusText, 8> kStatusTexts { {
    { TProjectStatus::Idle, QT_TRANSLATE_NOOP("ks::EngineTexts", "取消预定的") },
    { TProjectStatus::Scheduled, QT_TRANSLATE_NOOP("ks::EngineTexts", "预定的") },
    { TProjectStatus::Downloading, QT_TRANSLATE_NOOP("ks::EngineTexts", "正在下载...") },
    { TProjectStatus::Stopped, QT_TRANSLATE_NOOP("ks::EngineTexts", "下载阻止") },
    { TProjectStatus::Incomplete, QT_TRANSLATE_NOOP("ks::EngineTexts", "不完全的") },
    { TProjectStatus::DownloadComplete, QT_TRANSLATE_NOOP("ks::EngineTexts", "下载完成") },
    { TProjectStatus::ProjectComplete, QT_TRANSLATE_NOOP("ks::EngineTexts", "方案完成") },
    { TProjectStatus::Deleted, QT_TRANSLATE_NOOP("ks::EngineTexts", "已删除的") },
} };

constexpr std::string_view kUnknownStatusText = QT_TRANSLATE_NOOP("ks::EngineTexts", "未知");

} // namespace

std::string ProjectStatusText(TProjectStatus status)
{
    // A linear search over the table; a status cast from a stored number that no entry holds falls
    // through to the unknown text.
    for (const TStatusText& entry : kStatusTexts)
        if (entry.status == status)
            return std::string(entry.text);
    return std::string(kUnknownStatusText);
}

} // namespace ks
