// content/page_info.h — the framed page-information block put at the top of
// each stored page's body: who saved it and when, its address, title, size
// and last-modified date.
//
// The block sits between two fixed comment markers; saving a page again
// first removes an earlier block, so blocks never stack. A page without a
// "<body ...>" tag gets no block.
//
//   std::string page = "<html><BODY bgcolor=white>Hi</BODY></html>";
//   AddPageInfoBlock(page, "http://host/a.htm", "A", "Kestrow 7.0.0.1",
//                    "https://kestrow.org/", "", "12 KB");
//   // page now holds the block right after "<BODY bgcolor=white>"
#pragma once

#include "content/date_time.h"

#include <functional>
#include <string>
#include <string_view>

namespace ks {

// "\r\n\r\n\r\n<!--Kestrow Page Info-->\r\n"
extern const std::string_view kPageInfoOpenMarker;
// "<!--/Kestrow Page Info-->\r\n\r\n"
extern const std::string_view kPageInfoCloseMarker;

// The block's captions. The defaults are the program's own Chinese ones; a
// front end that speaks another language gives its translations, so a
// block is worded in the interface's language of the moment it is written.
struct TPageInfoCaptions {
    std::string savedWith = "这页保存是用 "; // before the maker's name
    std::string at = " 在  "; // between the maker's name and the time
    std::string address = "地址:";
    std::string title = "标题:";
    std::string size = "大小:";
    std::string lastModified = "最后修改:";
};

// Removes the block from the first opening marker to the end of the first
// closing marker; nothing changes unless both are present.
void RemovePageInfoBlock(std::string& text);

// Removes an earlier block, then inserts a new one right after the ">" of the
// first "<body" (any letter case). The address and title come from the web
// and are escaped for HTML where they are written; the time of insertion is
// written in the short "mm/dd/yy hh:mm:ss" form.
void AddPageInfoBlock(std::string& text, std::string_view pageAddress, std::string_view title,
    std::string_view nameAndVersion, std::string_view homeAddress, std::string_view lastModified, std::string_view size,
    const TPageInfoCaptions& captions = {});
// The same with the moment of insertion given (for reproducible output).
void AddPageInfoBlockAt(std::string& text, std::string_view pageAddress, std::string_view title,
    std::string_view nameAndVersion, std::string_view homeAddress, std::string_view lastModified, std::string_view size,
    TDateTime insertedAt, const TPageInfoCaptions& captions = {});

// Where a block goes into a text, worked out without changing it: the
// earlier block [cutBegin, cutEnd) is left out (an empty range: there is
// none), and the new block goes in before the byte at insertAt of the text
// (never inside the range left out), when there is a "<body" to put it after.
//   PageInfoPlaceIn("<body>Hi").insertAt == 6
struct TPageInfoPlace {
    std::size_t cutBegin = 0;
    std::size_t cutEnd = 0;
    bool insert = false;
    std::size_t insertAt = 0;
};
TPageInfoPlace PageInfoPlaceIn(std::string_view text);
// The block itself, as AddPageInfoBlockAt inserts it.
std::string PageInfoBlockText(std::string_view pageAddress, std::string_view title, std::string_view nameAndVersion,
    std::string_view homeAddress, std::string_view lastModified, std::string_view size, TDateTime insertedAt,
    const TPageInfoCaptions& captions = {});
// The text with its block in place, handed to out piece by piece in order:
// AddPageInfoBlockAt for a text too large to hold twice (a mapped file).
void WriteWithPageInfo(std::string_view text, const TPageInfoPlace& place, std::string_view block,
    const std::function<void(std::string_view)>& out);

// The short date and time form the block and the schedule texts use:
// "mm/dd/yy hh:mm:ss".
std::string ShortDateTimeText(TDateTime when);

} // namespace ks
