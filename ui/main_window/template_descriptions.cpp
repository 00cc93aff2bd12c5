// ui/main_window/template_descriptions.cpp — the descriptions of the
// delivered templates (the "Description" of each file of data/Templates/),
// marked for lupdate so that they are translated as the template names are
// (context "ks::TemplateNames"); TemplateDescriptionShown shows them translated.
// A test checks that every delivered description is here.
#include "ui/common/ui_texts.h"

#include <QtGlobal>

namespace ks {

const char* const kDeliveredTemplateDescriptions[] = {
    QT_TRANSLATE_NOOP("ks::TemplateNames",
        "下载起始网址所在站点的全部网页（在当前站点内，所有层），以及这些网页用到的图片、样式表、脚本和其他文件，不论这"
        "些文件放在哪个站点上。"),
    QT_TRANSLATE_NOOP("ks::TemplateNames",
        "下载起始网址所在站点的全部网页；图片和其他文件也只从这个站点下载，不下载放在其他站点上的文件。"),
    QT_TRANSLATE_NOOP("ks::TemplateNames",
        "只下载站点的网页（包括样式表和脚本），不下载图片、音频、视频、文档和其他文件。适合只保存文字内容。"),
    QT_TRANSLATE_NOOP("ks::TemplateNames",
        "下载整个站点，但跳过常见的广告和访问统计网址；也不跟随注销（logout、logoff）链接，以免下载途中退出登录。"),
    QT_TRANSLATE_NOOP("ks::TemplateNames",
        "只下载起始网址所在目录（在当前目录内）及其子目录中的网页，以及这些网页用到的图片和其他文件。适合下载站点中的一"
        "个栏目或一本在线手册。"),
    QT_TRANSLATE_NOOP(
        "ks::TemplateNames", "网页和图片等文件都只从起始网址所在的目录及其子目录下载，不下载这个目录以外的任何文件。"),
    QT_TRANSLATE_NOOP("ks::TemplateNames", "只下载这个网页，以及显示它所需的图片、样式表和脚本，不跟随任何链接。"),
    QT_TRANSLATE_NOOP(
        "ks::TemplateNames", "下载这个网页和它链接到的本站网页（一层），以及这些网页中的图片和其他文件。"),
    QT_TRANSLATE_NOOP("ks::TemplateNames", "下载这个网页和本站内两层以内的链接网页，以及这些网页中的图片和其他文件。"),
    QT_TRANSLATE_NOOP("ks::TemplateNames",
        "下载这个网页和它链接到的所有网页（也包括其他站点上的网页），只跟随一层链接，以及这些网页中的图片和其他文件。"),
    QT_TRANSLATE_NOOP("ks::TemplateNames",
        "在整个站点中查找并下载图片，不下载音频、视频、文档等其他文件。为了找到图片，站点的网页也会被下载。"),
    QT_TRANSLATE_NOOP("ks::TemplateNames",
        "在整个站点中查找并下载 PDF、Word、Excel、PowerPoint 和其他文档。为了找到文档，站点的网页也会被下载。"),
    QT_TRANSLATE_NOOP(
        "ks::TemplateNames", "在整个站点中查找并下载音频和视频文件。为了找到这些文件，站点的网页也会被下载。"),
    QT_TRANSLATE_NOOP("ks::TemplateNames",
        "在整个站点中查找并下载压缩包、安装程序和光盘映像。为了找到这些文件，站点的网页也会被下载。"),
    nullptr,
};

} // namespace ks
