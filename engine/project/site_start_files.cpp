// Files that open a finished site: the list of saved pages for the contents
// start page, and the CD autorun files with a launcher.
//
//   autorun.inf    [AutoRun] / Open=<start page> / Icon=kestrow.ico
//   kestrow.ico    the program's icon, copied from the media folder
//   Start.desktop  a freedesktop launcher (Type=Link) that opens the start page

#include "content/file_utils.h"
#include "content/html_escape.h"
#include "content/local_naming.h"
#include "content/local_path_guard.h"
#include "content/text_utils.h"
#include "content/url.h"
#include "engine/project/project.h"
#include "engine/project/project_context.h"

#include <QUrl>

#include <utility>

namespace ks {

namespace {

constexpr std::string_view kContentsPage = "Start.htm";

// A value of a desktop entry: one line, with the escapes the format knows.
std::string DesktopEntryValue(std::string_view text)
{
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            out += c;
        }
    }
    return out;
}

} // namespace

std::string TKSTask::SavedPagesList()
{
    TQueueLock lock(*this);
    if (m_queue.Empty())
        LoadDownloadStateLocked();
    std::string list;
    for (std::size_t line = 0; line < m_queue.Lines().size(); line += 2) {
        const std::unique_ptr<TKSQItem> item = m_queue.ItemAt(static_cast<int>(line));
        if (item->State < TItemState::Saved || item->State == TItemState::Deleted || item->ContentType != "text/html")
            continue;
        std::string path = item->LocalFile();
        if (StartsText(path, Destination))
            path.erase(0, Destination.size());
        // Addresses and titles come from the web: the path is written as a
        // link and the title as text, so neither can add markup to the page.
        // A page without a title is listed by its file name: an empty link
        // could be neither seen nor clicked.
        const std::string text
            = item->Title.empty() ? HtmlEscape(ExtractFileName(path)) : HtmlEscapeKeepEntities(item->Title);
        list += "<li>\r\n";
        list += "  <a href=\"" + HtmlEscape(EncodeLinkText(path)) + "\">" + text + "</a>\r\n";
    }
    return list;
}

void TKSTask::WriteAutorun()
{
    const std::string& firstAddress = URLs.empty() ? URL : URLs.front();
    std::string first;
    {
        TQueueLock lock(*this);
        first = LocalFileOf("", UrlBase(firstAddress), firstAddress, SaveFullPath, std::as_const(m_queue.RenameList()));
    }
    if (!CreateAutorun)
        return;
    std::string target;
    switch (StartPageType) {
    case TStartPageType::FirstSaved:
        target = first;
        break;
    case TStartPageType::Selected:
        target = SelectedStartPage;
        break;
    case TStartPageType::SimpleContents:
    case TStartPageType::FramedContents:
        target = std::string(kContentsPage);
        break;
    default:
        break;
    }
    // One line: a line break in a name must not add entries to autorun.inf.
    std::erase_if(target, [](char c) { return c == '\r' || c == '\n'; });
    if (target.empty())
        return;

    SaveTextFileAtomic(Destination + "autorun.inf", "[AutoRun]\r\nOpen=" + target + "\r\nIcon=kestrow.ico");
    const std::string mediaFolder = ProjectContext().MediaFolder();
    if (!mediaFolder.empty())
        CopyFileForce(mediaFolder + "kestrow.ico", Destination + "kestrow.ico");

    // The shortcut of other systems: a link to the start page. Links have no
    // working folder; "Path" is kept for the launchers that read it anyway.
    const std::string page = Destination + target;
    const std::string url
        = QUrl::fromLocalFile(QString::fromStdString(page)).toString(QUrl::FullyEncoded).toStdString();
    std::string entry = "[Desktop Entry]\n";
    entry += "Type=Link\n";
    entry += "Name=Start\n";
    entry += "URL=" + DesktopEntryValue(url) + "\n";
    entry += "Icon=" + DesktopEntryValue(Destination + "kestrow.ico") + "\n";
    entry += "Path=" + DesktopEntryValue(Destination) + "\n";
    SaveTextFileAtomic(Destination + "Start.desktop", entry);
}

} // namespace ks
