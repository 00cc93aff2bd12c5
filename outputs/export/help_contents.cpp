/*
 * Builds the two HTML Help sitemap texts from the export queue's files. PageEntries keeps only the
 * page files and names each by its trimmed title or, failing that, by its file name. SitemapPage
 * wraps those entries in the fixed sitemap markup, ending every line with CR LF. HelpContentsText
 * keeps queue order and adds the site-properties object; HelpIndexText sorts by CompareText first
 * and leaves that object out.
 */
#include "outputs/export/help_contents.h"

#include "content/file_utils.h"
#include "content/html_escape.h"
#include "content/text_utils.h"

#include <algorithm>

namespace ks {

namespace {

constexpr std::string_view kCrLf = "\r\n";

struct TSitemapEntry {
    std::string name;
    std::string local;
};

// A title of only spaces counts as empty, because Trim leaves "" and the entry is then named by
// ExtractFileName of its relative path. Entries follow the order of files.
std::vector<TSitemapEntry> PageEntries(const std::vector<TExportFile>& files)
{
    std::vector<TSitemapEntry> entries;
    for (const TExportFile& file : files) {
        if (!file.isPage)
            continue;
        const std::string title = Trim(file.title);
        entries.push_back({ title.empty() ? ExtractFileName(file.relativePath) : title, file.relativePath });
    }
    return entries;
}

// The sitemap page around a list; the compilers read the charset from the
// meta element, and titles are UTF-8 here.
std::string SitemapPage(const std::vector<TSitemapEntry>& entries, bool withSiteProperties)
{
    std::string text;
    text.append("<!DOCTYPE HTML PUBLIC \"-//IETF//DTD HTML//EN\">").append(kCrLf);
    text.append("<HTML>").append(kCrLf);
    text.append("<HEAD>").append(kCrLf);
    text.append("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">").append(kCrLf);
    text.append("<meta name=\"GENERATOR\" content=\"Kestrow\">").append(kCrLf);
    text.append("</HEAD><BODY>").append(kCrLf);
    if (withSiteProperties) {
        text.append("<OBJECT type=\"text/site properties\">").append(kCrLf);
        text.append("\t<param name=\"Window Styles\" value=\"0x800025\">").append(kCrLf);
        text.append("</OBJECT>").append(kCrLf);
    }
    text.append("<UL>").append(kCrLf);
    for (const TSitemapEntry& entry : entries) {
        text.append("\t<LI> <OBJECT type=\"text/sitemap\">").append(kCrLf);
        // The name goes through HtmlEscapeKeepEntities so that references already in a title are
        // not escaped twice, while Local, a file path, is escaped in full.
        text.append("\t\t<param name=\"Name\" value=\"").append(HtmlEscapeKeepEntities(entry.name)).append("\">");
        text.append(kCrLf);
        text.append("\t\t<param name=\"Local\" value=\"").append(HtmlEscape(entry.local)).append("\">");
        text.append(kCrLf);
        text.append("\t\t</OBJECT>").append(kCrLf);
    }
    text.append("</UL>").append(kCrLf);
    text.append("</BODY></HTML>").append(kCrLf);
    return text;
}

} // namespace

std::string HelpContentsText(const std::vector<TExportFile>& files)
{
    return SitemapPage(PageEntries(files), true);
}

std::string HelpIndexText(const std::vector<TExportFile>& files)
{
    std::vector<TSitemapEntry> entries = PageEntries(files);
    // stable_sort keeps pages whose titles compare equal in queue order, so two pages with the
    // same title appear in the index in the same order as in the contents.
    std::stable_sort(entries.begin(), entries.end(),
        [](const TSitemapEntry& a, const TSitemapEntry& b) { return CompareText(a.name, b.name) < 0; });
    return SitemapPage(entries, false);
}

} // namespace ks
