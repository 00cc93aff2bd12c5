// content/page_resources.h — TPageResources: the frames and the resources a
// saved page needs to look offline as it did online, each address once, in
// the order they are saved.
//
// For each document (the page, then each of its frames) the resources come
// in this order, addresses resolved against the base the relink pass uses
// (BaseUrlOf: the document's first <base>, else the folder of its address):
//   1. every <link href>
//   2. every style sheet (<link rel=stylesheet> and <style> elements, in
//      document order) and, after each, the sheets it @imports, recursively
//      (an imported sheet's links are relative to that sheet)
//   3. every <script src>        4. every <embed src>     5. every <img src>
//   6. every ".swf" address written inside an <object> element
//   7. <body|table|td background>, <bgsound src>
//   8. what a page of today needs as well: srcset and lazy-picture
//      attributes (data-src, data-srcset, data-original), <picture>/<source>,
//      <video>/<audio>/<track>, posters, <object data>, other backgrounds
//   9. url() pictures and fonts of inline styles, <style> elements and every
//      collected style sheet
// <frame src> and <iframe src> are documents, not resources: they come out
// in Frames() and the caller adds each frame's own document.
// data:, blob:, javascript: and file: addresses, in-page anchors and empty
// values are left out; so is anything that is not http or https.
//
//   TPageResources page([&](const std::string& sheet) { return Fetch(sheet); });
//   page.AddDocument(html, "http://h/a/index.htm");
//   for (const std::string& frame : page.TakeFrames()) page.AddDocument(Fetch(frame), frame);
//   page.Resources() == {"http://h/a/site.css", "http://h/a/more.css", ...}
//
// Plain values, one thread.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace ks {

class TPageResources {
public:
    // The text of a style sheet, or nothing when it cannot be had; asked
    // once per sheet, so the caller may keep what it fetched for saving.
    using TSheetFetcher = std::function<std::optional<std::string>(const std::string& address)>;

    explicit TPageResources(TSheetFetcher fetchSheet);

    // Collects the resources of one document whose address is address (the
    // address is itself taken as known, so it is never a resource of its own).
    void AddDocument(const std::string& document, std::string_view address);

    const std::vector<std::string>& Resources() const { return m_resources; }
    // Frames found since the last call, each once over the whole page.
    std::vector<std::string> TakeFrames();

private:
    void AddResource(const std::string& address);
    void AddSheet(const std::string& address, std::vector<std::string>& sheetPictures, int depth);

    TSheetFetcher m_fetchSheet;
    std::unordered_set<std::string> m_known; // documents and resources, letters folded
    std::unordered_set<std::string> m_sheetsRead;
    std::vector<std::string> m_resources;
    std::vector<std::string> m_frames;
};

// The absolute form a page's link takes for saving: resolved against base,
// normalised, without its fragment; empty for anything that is not an http
// or https address (data:, blob:, javascript:, file:, "#top", "").
std::string SavedResourceAddress(std::string_view link, bool inAttribute, std::string_view base);

// The ".swf" addresses written inside <object> elements, as written:
// for each ".swf" (letters folded) the text from after the nearest "\"", "'"
// or "=" before it up to the next quote after it.
//   ObjectMovieLinks("<object><param name=movie value=\"movie/intro.swf\"></object>")
//       == {"movie/intro.swf"}
std::vector<std::string> ObjectMovieLinks(std::string_view document);

} // namespace ks
