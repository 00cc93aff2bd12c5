/*
 * Builds, places and removes the page-information block framed by the two markers. PageInfoPlaceIn
 * works on the unchanged text. BlockRange finds an earlier block, and BodyTagOutside finds the
 * first "<body" outside it; the new block goes right after that tag's ">". WriteWithPageInfo hands
 * out the text without the old block and with the new one in place, and AddPageInfoBlockAt
 * collects those pieces into a new string. RemovePageInfoBlock and BlockRange find a block the
 * same way: the first opening marker and the first closing marker, and only when the closing
 * marker does not come first.
 */
#include "content/page_info.h"

#include "content/html_escape.h"
#include "content/text_utils.h"

#include <algorithm>
#include <cstdio>
#include <tuple>
#include <utility>

namespace ks {

const std::string_view kPageInfoOpenMarker = "\r\n\r\n\r\n<!--Kestrow Page Info-->\r\n";
const std::string_view kPageInfoCloseMarker = "<!--/Kestrow Page Info-->\r\n\r\n";

namespace {

constexpr std::string_view kCrLf = "\r\n";

// Outside values are HTML-escaped where they are written. The address is escaped once and used as
// both href and link text, and the title keeps its entities. The captions go in as given. The
// block ends with the closing marker, so removing from the opening marker to the end of the
// closing one takes it out whole.
std::string BuildBlock(std::string_view pageAddress, std::string_view title, std::string_view nameAndVersion,
    std::string_view homeAddress, std::string_view lastModified, std::string_view size, TDateTime insertedAt,
    const TPageInfoCaptions& captions)
{
    const std::string address = HtmlEscape(pageAddress);
    std::string block;
    // A capacity guess: about 1400 bytes of fixed markup, plus the address written twice and the
    // title. The string grows past it when needed.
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
    // Month comes first and the year is cut to two digits: 5 March 2024, 14:07:09 gives "03/05/24
    // 14:07:09". The 17 characters fit the 32-byte buffer, and snprintf cuts anything longer.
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
    // Everything from the opening marker through the end of the 29-byte closing marker is erased.
    // With open = 10 and close = 500, that is 500 + 29 - 10 = 519 bytes.
    text.erase(open, close + kPageInfoCloseMarker.size() - open);
}

namespace {

constexpr std::string_view kBodyTag = "<body";

// The earlier block's range, as RemovePageInfoBlock finds it; empty when
// there is none to remove.
std::pair<std::size_t, std::size_t> BlockRange(std::string_view text)
{
    const std::size_t open = text.find(kPageInfoOpenMarker);
    if (open == std::string_view::npos)
        return { 0, 0 };
    const std::size_t close = text.find(kPageInfoCloseMarker);
    if (close == std::string_view::npos || close < open)
        return { 0, 0 };
    // The end is one past the closing marker, so [first, second) is exactly what
    // RemovePageInfoBlock erases. The {0, 0} returned above is an empty range that cuts nothing.
    return { open, close + kPageInfoCloseMarker.size() };
}

// The first "<body" of the text with [cutBegin, cutEnd) left out, as a
// position in the whole text (where it begins), or npos. The tag may
// straddle the range left out.
std::size_t BodyTagOutside(std::string_view text, std::size_t cutBegin, std::size_t cutEnd)
{
    // With no earlier block, cutBegin is 0 and this part is empty, so the search falls through to
    // the whole text from cutEnd = 0.
    const std::string_view before = text.substr(0, cutBegin);
    if (const std::size_t found = FindText(before, kBodyTag); found != std::string_view::npos)
        return found;
    if (cutEnd > cutBegin) {
        // The few bytes on either side of the range, joined.
        const std::size_t keep = kBodyTag.size() - 1;
        const std::size_t from = cutBegin - std::min(cutBegin, keep);
        const std::string joined = std::string(text.substr(from, cutBegin - from)).append(text.substr(cutEnd, keep));
        if (const std::size_t found = FindText(joined, kBodyTag); found != std::string::npos)
            return from + found;
    }
    // No tag before the range or across it: the first "<body" at or after the range's end.
    return FindText(text, kBodyTag, cutEnd);
}

} // namespace

TPageInfoPlace PageInfoPlaceIn(std::string_view text)
{
    TPageInfoPlace place;
    std::tie(place.cutBegin, place.cutEnd) = BlockRange(text);
    const std::size_t body = BodyTagOutside(text, place.cutBegin, place.cutEnd);
    if (body == std::string_view::npos)
        return place;
    // The ">" that ends the tag, outside the range left out.
    std::size_t tagEnd
        = body < place.cutBegin ? text.substr(0, place.cutBegin).find('>', body) : std::string_view::npos;
    if (tagEnd == std::string_view::npos)
        tagEnd = text.find('>', std::max(body, place.cutEnd));
    // A "<body" with no ">" after it gets no block, but the range still tells the caller what to
    // remove.
    if (tagEnd == std::string_view::npos)
        return place;
    place.insert = true;
    place.insertAt = tagEnd + 1;
    return place;
}

// Built by the same BuildBlock as AddPageInfoBlockAt, so a block written through WriteWithPageInfo
// matches one inserted in memory.
std::string PageInfoBlockText(std::string_view pageAddress, std::string_view title, std::string_view nameAndVersion,
    std::string_view homeAddress, std::string_view lastModified, std::string_view size, TDateTime insertedAt,
    const TPageInfoCaptions& captions)
{
    return BuildBlock(pageAddress, title, nameAndVersion, homeAddress, lastModified, size, insertedAt, captions);
}

void WriteWithPageInfo(std::string_view text, const TPageInfoPlace& place, std::string_view block,
    const std::function<void(std::string_view)>& out)
{
    // When there is nothing to insert, inserted starts true and both parts pass through whole.
    // Setting it inside part keeps the block from going out twice if insertAt lies on the border
    // of both parts.
    bool inserted = !place.insert;
    auto part = [&](std::size_t begin, std::size_t end) {
        if (!inserted && place.insertAt >= begin && place.insertAt <= end) {
            out(text.substr(begin, place.insertAt - begin));
            out(block);
            out(text.substr(place.insertAt, end - place.insertAt));
            inserted = true;
            return;
        }
        out(text.substr(begin, end - begin));
    };
    // First the text before the old block, then the text after it. With no old block the first
    // part is empty and the second is the whole text.
    part(0, place.cutBegin);
    part(place.cutEnd, text.size());
}

void AddPageInfoBlockAt(std::string& text, std::string_view pageAddress, std::string_view title,
    std::string_view nameAndVersion, std::string_view homeAddress, std::string_view lastModified, std::string_view size,
    TDateTime insertedAt, const TPageInfoCaptions& captions)
{
    const TPageInfoPlace place = PageInfoPlaceIn(text);
    if (!place.insert) {
        // No block goes in, but an earlier one still goes.
        text.erase(place.cutBegin, place.cutEnd - place.cutBegin);
        return;
    }
    const std::string block
        = BuildBlock(pageAddress, title, nameAndVersion, homeAddress, lastModified, size, insertedAt, captions);
    std::string result;
    // This is the exact final size: the text without the old block, plus the new block.
    result.reserve(text.size() - (place.cutEnd - place.cutBegin) + block.size());
    WriteWithPageInfo(text, place, block, [&result](std::string_view piece) { result.append(piece); });
    text = std::move(result);
}

void AddPageInfoBlock(std::string& text, std::string_view pageAddress, std::string_view title,
    std::string_view nameAndVersion, std::string_view homeAddress, std::string_view lastModified, std::string_view size,
    const TPageInfoCaptions& captions)
{
    // The block records the current moment as its time of insertion.
    AddPageInfoBlockAt(text, pageAddress, title, nameAndVersion, homeAddress, lastModified, size, Now(), captions);
}

} // namespace ks
