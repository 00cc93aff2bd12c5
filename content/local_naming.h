// content/local_naming.h — where each address is stored below a project's
// destination folder, and the relative link from one stored page to another.
//
// With the full-path layout a file lies in destination/host/folder/name; a
// folder address is named after its last folder, a site root after its host:
//
//   LocalFileOf("/d/", base, "http://www.aaa.bbb/", true, list, "text/html")
//       == "/d/www.aaa.bbb/www.aaa.html"
//   LocalFileOf("/d/", base, "http://host/a/b/", true, list, "")  == "/d/host/a/b/b.html"
//   LocalFileOf("/d/", base, "http://host/list.php?id=3", true, list, "text/html")
//       == "/d/host/list.php¿id=3.html"    (and list maps the address to that name)
//   LocalLinkTo("http://host/a/c/q.htm#s", "http://host/a/b/p.htm", "", list) == "../c/q.htm#s"
//   LocalLinkTo("http://other/x.htm", "http://host/a/b/p.htm", "", list) == "../../../other/x.htm"
//   LocalLinkTo("http://host/list.php?id=3", "http://host/", "", list) == "list.php%C2%BFid=3.html"
//       (the name the list holds since the LocalFileOf above)
//
// Paths use "/" ("\" accepted in a destination). A fragment never becomes
// part of a local name: LocalFileOf drops it and LocalLinkTo carries it to
// the end of the link. Whatever the address, the path stays below the
// destination (see local_path_guard.h). A name with bytes a browser would
// misread in a link (space, "#", "?", "%", ¿ ...) is percent-encoded there.
//
// A content type, when given, may change the name (ContentTypeExt) and then
// records it in the rename list; without one, the rename list is only read.
#pragma once

#include "content/rename_list.h"

#include <string>
#include <string_view>

namespace ks {

// Full local path of address. With saveFullPath false every file lies
// directly in destination. base plays no part in the path (it is the
// linking page's base in LocalLinkTo); callers pass UrlBase(address).
std::string LocalFileOf(std::string_view destination, std::string_view base, std::string_view address,
    bool saveFullPath, TRenameList& renameList, std::string_view contentType);
// The same without a content type: the rename list is only read.
std::string LocalFileOf(std::string_view destination, std::string_view base, std::string_view address,
    bool saveFullPath, const TRenameList& renameList);

// Link text leading from a page whose base address is base to the stored
// copy of target (full-path layout): a relative path within one host, up to
// the destination and down into the other host's folder across hosts.
std::string LocalLinkTo(
    std::string_view target, std::string_view base, std::string_view contentType, TRenameList& renameList);
std::string LocalLinkTo(std::string_view target, std::string_view base, const TRenameList& renameList);

// destination/host/folder/ of address: where LocalFileOf puts its file.
std::string LocalFolderOf(std::string_view destination, std::string_view address);

// Name for an address whose path ends in a folder:
//   "http://host/a/news/" -> "news.html",  "http://www.aaa.bbb/" -> "www.aaa.html",
//   "http://localhost/"   -> "html".
std::string DefaultFileName(std::string_view address);

// ".htm" appended to server-page extensions, exact case:
//   "page.asp" -> "page.asp.htm",  "page.ASP" and ".asp" unchanged.
std::string ServerPageExt(std::string_view name);

// Characters a file name cannot hold replaced. From the first "?" on, "/"
// becomes "¡" and "?" becomes "¿"; "%20" a space, "&amp;" "&", "%3A" "¦";
// "|", "*", ":", "//", '"', "<", ">" become "_". "\" and a single "/" outside
// the query are kept (the path guard deals with them):
//   "list.php?u=/x"  -> "list.php¿u=¡x",  "a:b%20c.htm" -> "a_b c.htm"
std::string SafeFileName(std::string_view name);

// name with the extension that fits the content type; ext is the extension
// of the address's file name (with its dot, may be empty):
//   ("text/html", "page.asp", ".asp")  -> "page.asp.html"
//   ("text/html", "index.HTM", ".HTM") -> "index.htm"
//   ("text/html", "list.php?id=3", ".php") -> "list.php?id=3.html"
//   (anything, "a.js", ".js")          -> "a.js"
std::string ContentTypeExt(std::string_view contentType, std::string_view name, std::string_view ext);

// "../" once for every "/" or "\" in folder: "a/b/" -> "../../", "" -> "".
std::string UpLevels(std::string_view folder);

// Where an address is stored, worked out once and used for both its path and
// the links to it (the relink pass needs both for every link).
//   TLocalCopy q = LocalCopyOf("http://host/a/c/q.htm#s", list);
//   q.hostFolder == "host/", q.folder == "a/c/", q.name == "q.htm", q.fragment == "#s"
//   LocalFileOf("/d/", q, true) == "/d/host/a/c/q.htm"
//   LocalLinkTo(q, LocalCopyOf("http://host/a/b/", list)) == "../c/q.htm#s"
struct TLocalCopy {
    std::string host; // as written: hosts compare exactly
    std::string hostFolder; // "host/" made safe; empty for an address without a host
    std::string folder; // safe folder path below the host folder, "a/c/"
    std::string name; // safe local name
    std::string fragment; // "#..." as written, or empty
};
// Without a content type: the rename list is only read.
TLocalCopy LocalCopyOf(std::string_view address, const TRenameList& renameList);
TLocalCopy LocalCopyOf(std::string_view address, std::string_view contentType, TRenameList& renameList);
std::string LocalFileOf(std::string_view destination, const TLocalCopy& copy, bool saveFullPath);
// Link from a page stored in base's folder (base's name and fragment play no part).
std::string LocalLinkTo(const TLocalCopy& target, const TLocalCopy& base);

} // namespace ks
