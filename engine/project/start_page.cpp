/*
 * Builds and applies a project's offline start page. ApplyStartPage stores the chosen type on the
 * task, writes Start.htm only for the simple contents type, saves the project and then calls
 * WriteAutorun, which reads the fields just stored. StartPageStep replays the stored choice after
 * a run. StartPageFile turns the stored choice into a path inside the destination folder.
 */
#include "engine/project/start_page.h"

#include "content/file_utils.h"
#include "content/html_escape.h"
#include "content/local_path_guard.h"
#include "content/text_utils.h"
#include "engine/core/version.h"
#include "engine/project/project.h"

namespace ks {

namespace {

// The same CR LF line ends that SavedPagesList puts between its list items.
constexpr std::string_view kCrLf = "\r\n";

// The six rules of the contents page's style sheet, one per line.
constexpr std::string_view kContentsStyleRules[] = {
    "li {font-family: Verdana; font-size: 9pt; color: #000000; line-height: normal; "
    "margin-top: 10pt; margin-bottom: 10pt; margin-left: 50pt}",
    ".info {font-family: Verdana; font-size: 9pt; color: #000000; line-height: normal; "
    "margin-top: 10pt; margin-bottom: 10pt; margin-left: 10pt}",
    ".heading {font-family: Trebuchet MS, Tahoma, Verdana; font-size: 16pt; color: #000000; "
    "margin-top: 10pt; margin-bottom: 10pt; margin-left: 10pt}",
    ".tocheading {font-family: Trebuchet MS, Tahoma, Verdana; font-size: 16pt; color: #000000; "
    "margin-top: 10pt; margin-bottom: 10pt; margin-left: 40pt}",
    ".appinfo {font-family: Verdana; font-size: 9pt; color: #888888; "
    "margin-top: 10pt; margin-bottom: 10pt; margin-left: 10pt}",
    ".disclaimer {font-family: Verdana; font-size: 9pt; color: #999999; "
    "margin-top: 10pt; margin-bottom: 10pt; margin-left: 10pt}",
};

} // namespace

std::string MakerNotice()
{
    return " 创建。所捕获网页的内容及版权归其原作者所有。";
}

// The escaped name is used three times: in the title, the heading and the info line.
// SavedPagesList takes the queue lock and loads the download state when the queue is empty.
std::string SimpleContentsPage(TKSTask& task)
{
    // The name comes from the start address; the page must show it as text.
    const std::string name = HtmlEscape(task.ProjectName());
    const std::string product = ProductName();
    std::string page;
    page += "<html>";
    page += "<head><title>Kestrow 方案起始页 - " + name + "</title></head>";
    page += kCrLf;
    page += "<style>";
    page += kCrLf;
    for (const std::string_view rule : kContentsStyleRules) {
        page += rule;
        page += kCrLf;
    }
    page += "</style>";
    page += "<h2 class=\"heading\">" + name + "</h2>";
    page += kCrLf;
    page += "<hr size=\"1\" color=\"#3366ff\">";
    page += kCrLf;
    page += "<span class=\"info\"><b>方案:</b> " + name + "</span><br>";
    page += kCrLf;
    // The size and file count are read from the task's running totals, so the page reflects the
    // moment it is written.
    page += "<span class=\"info\"><b>大小:</b> " + SizeText64(task.TotalBytes) + "</span><br>";
    page += "<span class=\"info\"><b>文件:</b> " + IntToStr(task.TotalPages + task.TotalResources) + "</span><br>";
    page += "<hr size=\"1\" color=\"#3366ff\">";
    page += "<h2 class=\"tocheading\">目录</h2>";
    page += kCrLf;
    page += "<ol>";
    page += kCrLf;
    page += task.SavedPagesList();
    page += "</ol>";
    page += kCrLf;
    page += "<br><br><br><br><br>";
    page += kCrLf;
    page += "<p class=\"appinfo\">这个网页捕获是用 <a href=\"" + HtmlEscape(HomeAddress()) + "\">" + product
        + "</a>.</p><br><br>";
    page += kCrLf;
    // MakerNotice follows the product name directly, so the notice text supplies its own leading
    // blank.
    page += "<p class=\"disclaimer\">放弃: 这个文件的捕获内容从zur和其它数字源使用 " + product + MakerNotice() + "</p>";
    page += kCrLf;
    page += "</body>";
    page += kCrLf;
    page += "</html>";
    return page;
}

void ApplyStartPage(TKSTask& task, const TStartPageChoice& choice)
{
    // Emptied first, so a page chosen earlier survives only when the new type is Selected.
    task.SelectedStartPage.clear();
    task.StartPageType = choice.type;
    if (choice.type == TStartPageType::Selected)
        task.SelectedStartPage = choice.selectedPage;
    // No file is written here for FramedContents; only SimpleContents gets Start.htm from this
    // function.
    if (choice.type == TStartPageType::SimpleContents)
        SaveTextFileAtomic(task.Destination + kContentsPageName, SimpleContentsPage(task));
    task.CreateAutorun = choice.createAutorun;
    task.SaveProject();
    // Must come after the assignments: WriteAutorun reads StartPageType, SelectedStartPage and
    // CreateAutorun from the task.
    task.WriteAutorun();
}

bool StartPageStep(TKSTask& task)
{
    // With no page saved, nothing is written and the caller learns the step did not run.
    if (task.PagesSaved < 1)
        return false;
    // Rewriting Start.htm here refreshes its totals and page list after each run.
    ApplyStartPage(task, { task.StartPageType, task.SelectedStartPage, task.CreateAutorun });
    return true;
}

std::string StartPageFile(TKSTask& task)
{
    // A trailing slash is ensured so that appending a relative name yields a path inside the
    // folder.
    const std::string folder = IncludeTrailingSlash(task.Destination);
    switch (task.StartPageType) {
    case TStartPageType::FirstSaved:
        return task.LocalStartPage();
    case TStartPageType::Selected:
        // Rejects an empty name, an absolute one, and any whose joined path IsInsideFolder places
        // outside the folder, such as "../x.htm".
        if (task.SelectedStartPage.empty() || task.SelectedStartPage.front() == '/'
            || !IsInsideFolder(folder + task.SelectedStartPage, folder))
            return {};
        return folder + task.SelectedStartPage;
    case TStartPageType::SimpleContents:
    case TStartPageType::FramedContents:
        return folder + kContentsPageName;
    }
    // Reached only for a type value the switch does not list.
    return {};
}

} // namespace ks
