// ui/project_pages/page_rows.h — which stored items the project pages list
// shows, and the row it shows for one.
//
//   PageExtension("http://host/a/") == ".htm"       (no file name)
//   PageListed(".php", 10, "", ".htm,.php")  == true (parsed, no type, a viewed extension)
//   PageListed(".PHP", 10, "", ".htm,.php")  == false (extensions match in their case)
//   PageListed(".js", 10, "text/html", ...)  == false (scripts never)
//
// A row needs the page's local file to exist; its caption is the title, or
// the address's last path segment without one.
#pragma once

#include <QString>

#include <optional>
#include <string>
#include <string_view>

namespace ks {

inline constexpr char kDefaultViewFileTypes[] = ".htm,.html,.asp,.aspx,.cfm,.jsp,.php,.php3";

// What the list knows of an item of a project's queue.
struct TPageCandidate {
    std::string address;
    int state = 0;
    std::string mimeType;
    std::string title;
};

struct TPageRow {
    QString caption;
    QString extension; // picks the icon
    QString localPath;
    QString relativePath; // below the project's destination
    bool operator==(const TPageRow&) const = default;
};

// The "ViewFileTypes" setting.
std::string ViewFileTypes();
// The extension of the address's last path segment, ".htm" when it has none.
std::string PageExtension(std::string_view address);
bool PageListed(const std::string& extension, int state, std::string_view mimeType, std::string_view viewFileTypes);
// The row for a page stored at localPath, when it exists on disk.
std::optional<TPageRow> StoredPageRow(
    const std::string& address, const std::string& title, const std::string& localPath, std::string_view destination);
// Both together: the row of candidate when the list shows it.
std::optional<TPageRow> PageRowOf(const TPageCandidate& candidate, const std::string& localPath,
    std::string_view destination, std::string_view viewFileTypes);

} // namespace ks
