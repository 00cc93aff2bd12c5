#include "content/page_info.h"

#include "content/html_escape.h"
#include "content/text_utils.h"

#include <cstdio>

namespace ks {

const std::string_view kPageInfoOpenMarker = "\r\n\r\n\r\n<!--Kestrow Page Info-->\r\n";
const std::string_view kPageInfoCloseMarker = "<!--/Kestrow Page Info-->\r\n\r\n";

namespace {

constexpr std::string_view kCrLf = "\r\n";

std::string BuildBlock(std::string_view pageAddress, std::string_view title, std::string_view nameAndVersion,
    std::string_view homeAddress, std::string_view lastModified, std::string_view size, TDateTime insertedAt,
    const TPageInfoCaptions& captions)
{
    const std::string address = HtmlEscape(pageAddress);
    std::string block;
    block.reserve(1400 + 2 * address.size() + title.size());
    block += kPageInfoOpenMarker;
    block += "<style>\r\n";
    block += "A.applink:hover {border: 2px dotted #DCE6F4;padding:2px;background-color:#ffff00;color:green;"
             "text-decoration:none}\r\n";
    block += "A.applink       {border: 2px dotted #DCE6F4;padding:2px;color:#2F5BFF;background:transparent;"
             "text-decoration:none}\r\n";
    block += "A.info          {color:#2F5BFF;background:transparent;text-decoration:none}\r\n";
    block += "A.info:hover    {color:green;background:transparent;text-decoration:underline}\r\n";
    block += "</style>\r\n";
    block += "<div style='BORDER: 1px solid #DCE6F4; MARGIN-TOP: 20px; MARGIN-BOTTOM: 20px; MARGIN-LEFT: 5px; "
             "MARGIN-RIGHT: 5px; PADDING: 5px; BACKGROUND-COLOR: #eef8ff;line-height:180%; ";
    block += "COLOR: #000000; font-family: Verdana; font-size: 9pt; width=100%; "
             "FILTER: progid:DXImageTransform.Microsoft.Gradient(GradientType=0, StartColorStr=\"#FFFFFFFF\", "
             "EndColorStr=\"#F2F5FAFF\");'>\r\n";
    block += captions.savedWith;
    block += "<a class=\"applink\" href=\"";
    block += HtmlEscape(homeAddress);
    block += "\"><b>";
    block += HtmlEscape(nameAndVersion);
    block += "</b></a>";
    block += captions.at;
    block += ShortDateTimeText(insertedAt);
    block += ".<br>\r\n";
    block += "<b>" + captions.address + "</b> <a class=\"info\" href=\"";
    block += address;
    block += "\">";
    block += address;
    block += "</a><br>\r\n";
    block += "<b>" + captions.title + "</b> ";
    block += HtmlEscapeKeepEntities(title);
    block += " &nbsp;&bull;&nbsp; <b>" + captions.size + "</b> ";
    block += HtmlEscape(size);
    if (!lastModified.empty()) {
        block += " &nbsp;&bull;&nbsp; <b>" + captions.lastModified + "</b> ";
        block += HtmlEscape(lastModified);
    }
    block += "<br></div>";
    block += kCrLf;
    block += kPageInfoCloseMarker;
    return block;
}

} // namespace

std::string ShortDateTimeText(TDateTime when)
{
    const TDateParts p = DecodeDateTime(when);
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%02d/%02d/%02d %02d:%02d:%02d", p.month, p.day, p.year % 100, p.hour,
        p.minute, p.second);
    return buffer;
}

void RemovePageInfoBlock(std::string& text)
{
    const std::size_t open = text.find(kPageInfoOpenMarker);
    if (open == std::string::npos)
        return; // most pages: one look through the text, not two
    const std::size_t close = text.find(kPageInfoCloseMarker);
    if (close == std::string::npos)
        return;
    // A closing marker before the opening one is not a block of ours: leave
    // the text alone rather than cut an unrelated stretch of the page.
    if (close < open)
        return;
    text.erase(open, close + kPageInfoCloseMarker.size() - open);
}

void AddPageInfoBlockAt(std::string& text, std::string_view pageAddress, std::string_view title,
    std::string_view nameAndVersion, std::string_view homeAddress, std::string_view lastModified, std::string_view size,
    TDateTime insertedAt, const TPageInfoCaptions& captions)
{
    RemovePageInfoBlock(text);
    const std::size_t body = FindText(text, "<body");
    if (body == std::string::npos)
        return;
    const std::size_t tagEnd = text.find('>', body);
    if (tagEnd == std::string::npos)
        return;
    text.insert(tagEnd + 1,
        BuildBlock(pageAddress, title, nameAndVersion, homeAddress, lastModified, size, insertedAt, captions));
}

void AddPageInfoBlock(std::string& text, std::string_view pageAddress, std::string_view title,
    std::string_view nameAndVersion, std::string_view homeAddress, std::string_view lastModified, std::string_view size,
    const TPageInfoCaptions& captions)
{
    AddPageInfoBlockAt(text, pageAddress, title, nameAndVersion, homeAddress, lastModified, size, Now(), captions);
}

} // namespace ks
