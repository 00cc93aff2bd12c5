// content/local_path_guard.h — keeps local paths made from crawled addresses
// inside the destination folder, and writes local names into links.
//
// An address is outside input: its path is percent-decoded when it is split,
// so "%2e%2e", "%2F" and "%5C" arrive here as "..", "/" and "\". Every folder
// segment, host folder and file name of a local path passes SafePathSegment,
// which leaves nothing that could climb out of, or jump past, its folder.
//
//   SafePathSegment("..")          == "__"
//   SafePathSegment("a\\b")        == "a_b"
//   SafeFolderPath("/a//../b\\c/") == "a/__/b/c/"
//   EncodeLinkText("list.php¿id=3 x.html") == "list.php%C2%BFid=3%20x.html"
//   PercentDecode("a%20b+c")       == "a b+c"
//   IsInsideFolder("/d/x/../y", "/d/") == true;  IsInsideFolder("/d/../e", "/d/") == false
#pragma once

#include <string>
#include <string_view>

namespace ks {

// One segment made safe: "/", "\" and the controls (NUL included, which FAT
// and exFAT refuse like ":" and "?") become "_", and a segment made only
// of dots has each dot replaced by "_"; a segment that ends like a part or
// side file gets a "_" (UnreservedSegment); a segment longer than a file name
// may be is shortened (FittingSegment). Anything else is kept.
std::string SafePathSegment(std::string_view segment);

// A body is received into its local file's name + kPartFileSuffix, and the
// new part of a resumed body into the part file's name + kSideFileSuffix.
// Both are made of characters every common file system takes (FAT and exFAT
// refuse ":", "?", "*" ...), and no name local naming gives ends with either,
// so a part file never takes the place of a stored file.
inline constexpr std::string_view kPartFileSuffix = ".kpart";
inline constexpr std::string_view kSideFileSuffix = ".001";
// segment + "_" when it ends (in any letter case, as FAT compares names) with
// kPartFileSuffix, or with kPartFileSuffix + kSideFileSuffix; else segment:
//   UnreservedSegment("a.htm.kpart") == "a.htm.kpart_"
//   UnreservedSegment("a.KPART.001") == "a.KPART.001_",  ("a.htm.001") == "a.htm.001"
std::string UnreservedSegment(std::string segment);

// Longest file or folder name we give, in bytes: file systems take 255, and
// a download's part file and a replacement's temporary file add their
// endings to the name.
inline constexpr std::size_t kMaxSegmentBytes = 200;
// A name of at most kMaxSegmentBytes: a longer one keeps its beginning (whole
// characters), a "~" and a short hash of the whole name (so names that begin
// alike stay apart), and its extension.
//   FittingSegment(std::string(300, 'a') + ".html") == 186 × "a" + "~" + 8 hex digits + ".html"
std::string FittingSegment(std::string_view segment);

// A folder path ("/" or "\" between segments) as safe segments, each followed
// by "/"; empty segments (a leading "/", "a//b") are dropped, so the result
// is always relative; controls become "_", reserved endings are avoided and
// long segments shortened as in SafePathSegment. An empty folder stays empty.
std::string SafeFolderPath(std::string_view folder);

// Percent-encodes the bytes a browser would misread in a relative link: the
// controls and space, '"', '#', '%', '\'', ':', '<', '>', '?', '\' and every
// byte above 0x7F. So the UTF-8 "¿" of a local name is written as "%C2%BF",
// which reaches the same file whatever the page's charset.
std::string EncodeLinkText(std::string_view text);
// The same, appended to link.
void AppendLinkText(std::string& link, std::string_view text);

// "%" and two hexadecimal digits decoded; "+" and everything else kept.
std::string PercentDecode(std::string_view text);

// "." and ".." segments of a path resolved without touching the disk, as
// std::filesystem's lexically_normal does ("\" read as "/"); a ".." above
// the root is dropped, a leading ".." of a relative path kept.
std::string LexicallyNormal(std::string_view path);

// True when path, lexically normalised, is folder or lies below it. An empty
// folder stands for the current folder.
bool IsInsideFolder(std::string_view path, std::string_view folder);

} // namespace ks
