/*
 * Pairs each delivered template name part, marked for translation, with its English name.
 * EnglishTemplateName splits a display name at the separator and replaces each part that matches a
 * stored entry exactly. It then joins the parts again with the same separator, so unknown parts
 * and the layout stay unchanged.
 */
#include "engine/app/template_names.h"

#include <QtGlobal>

namespace ks {

namespace {

// Two spaces, a dash and a space: four characters.
constexpr std::string_view kPartSeparator = "  - ";

} // namespace

const std::vector<TTemplateNamePart>& DeliveredTemplateNameParts()
{
    // A function-local static is built once, on the first call, and the returned reference stays
    // valid for the rest of the program.
    static const std::vector<TTemplateNamePart> parts {
        { QT_TRANSLATE_NOOP("ks::TemplateNames", "整个网站"), "Whole site" },
        { QT_TRANSLATE_NOOP("ks::TemplateNames", "完整站点"), "Complete site" },
        { QT_TRANSLATE_NOOP("ks::TemplateNames", "仅本站文件"), "Files of this site only" },
        { QT_TRANSLATE_NOOP("ks::TemplateNames", "仅网页"), "Web pages only" },
        { QT_TRANSLATE_NOOP("ks::TemplateNames", "不含广告和统计"), "Without ads and trackers" },
        { QT_TRANSLATE_NOOP("ks::TemplateNames", "当前目录"), "Current folder" },
        { QT_TRANSLATE_NOOP("ks::TemplateNames", "这个目录和子目录"), "This folder and its subfolders" },
        { QT_TRANSLATE_NOOP("ks::TemplateNames", "网页和文件都在这个目录内"), "Pages and files in this folder" },
        { QT_TRANSLATE_NOOP("ks::TemplateNames", "按层数"), "By link levels" },
        { QT_TRANSLATE_NOOP("ks::TemplateNames", "只有这个网页"), "This page only" },
        { QT_TRANSLATE_NOOP("ks::TemplateNames", "这个网页和 1 层"), "This page and 1 level" },
        { QT_TRANSLATE_NOOP("ks::TemplateNames", "这个网页和 2 层"), "This page and 2 levels" },
        { QT_TRANSLATE_NOOP("ks::TemplateNames", "所有站点 > 1 层"), "Any site > 1 level" },
        { QT_TRANSLATE_NOOP("ks::TemplateNames", "媒体和文件"), "Media and files" },
        { QT_TRANSLATE_NOOP("ks::TemplateNames", "只有图片"), "Pictures only" },
        { QT_TRANSLATE_NOOP("ks::TemplateNames", "文档"), "Documents" },
        { QT_TRANSLATE_NOOP("ks::TemplateNames", "音频和视频"), "Audio and video" },
        { QT_TRANSLATE_NOOP("ks::TemplateNames", "压缩包和程序"), "Archives and programs" },
    };
    return parts;
}

std::string EnglishTemplateName(std::string_view displayName)
{
    std::string english;
    for (std::size_t start = 0;;) {
        const std::size_t end = displayName.find(kPartSeparator, start);
        // With no separator left, substr from start with npos takes the rest of the name as the
        // last part.
        const std::string_view part = displayName.substr(start, end == std::string_view::npos ? end : end - start);
        std::string shown(part);
        // Each part scans the whole table; a part matching no stored name is kept as it stands.
        for (const TTemplateNamePart& delivered : DeliveredTemplateNameParts())
            if (part == delivered.stored)
                shown = delivered.english;
        english += shown;
        // An empty display name is a single empty part and gives "". "A  - B" gives the parts "A"
        // and "B".
        if (end == std::string_view::npos)
            return english;
        english += kPartSeparator;
        // The next part starts four characters after the separator's first space.
        start = end + kPartSeparator.size();
    }
}

} // namespace ks
