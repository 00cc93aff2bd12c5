/*
 * Builds the welcome page as one UTF-8 HTML string from translated texts: a heading, an ordered
 * list of three steps and a note, with inline styles.
 */
#include "ui/browser/welcome_page.h"

#include <QString>

namespace ks {

namespace {

QString Escaped(const QString& text)
{
    return text.toHtmlEscaped();
}

QString Step(const QString& title, const QString& text)
{
    // Each translated title and text passes through toHtmlEscaped, so a < or & in a translation
    // shows as text.
    return QStringLiteral("<li><h2>%1</h2><p>%2</p></li>").arg(Escaped(title), Escaped(text));
}

} // namespace

QByteArray TWelcomePage::Html()
{
    const QString title = tr("欢迎使用 Kestrow");
    const QString steps = Step(tr("粘贴一个网址"),
                              tr("复制一个网页的地址，然后按 Ctrl+B（编辑 → 粘贴网址），或者把地址拖到窗口上："
                                 "方案编辑器为它打开一个新方案。"))
        + Step(tr("建立并运行方案"),
            tr("文件 → 新建方案 (F2) 设定起始地址、模板和保存副本的文件夹。选中方案后按 运行 (Ctrl+R)："
               "统计条和进度图显示下载的进展。"))
        + Step(tr("打开副本"),
            tr("下载结束后，在方案树中选中方案，选择 方案 → 浏览 → 脱机；或者在“页面”列表中点选一个页面。"
               "副本在这里显示，和在网上一样，不需要网络。"));
    const QString note = tr("这一页在您的计算机上。除非您要求，Kestrow 不访问任何网站。");
    // Multi-argument arg fills %1 in both the title and the heading in one pass, so a percent sign
    // inside a translated text is never taken as a placeholder. steps arrives already escaped by
    // Step and is not escaped again.
    const QString page
        = QStringLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>%1</title><style>"
                         "body{font-family:sans-serif;margin:2em 3em;color:#222;background:#fafafa;max-width:48em}"
                         "h1{font-size:1.6em;color:#1c5d99}h2{font-size:1.1em;margin:0 0 .3em}"
                         "ol{padding-left:1.2em}li{margin-bottom:1.2em}p{margin:0;line-height:1.5}"
                         ".note{color:#666;font-size:.9em;margin-top:2em}"
                         "</style></head><body><h1>%1</h1><ol>%2</ol><p class=\"note\">%3</p></body></html>")
              .arg(Escaped(title), steps, Escaped(note));
    return page.toUtf8();
}

} // namespace ks
