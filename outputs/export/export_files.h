// outputs/export/export_files.h — the stored files of a project that its exports
// (HTML Help, Zip) pack, read from the project's queue file.
//
// A crawl project's queue holds address/record pairs; every item in a
// finished state (5 or higher) contributes the file its address is stored
// in. A page-saver project's queue holds one six-field record per saved file;
// every record whose status begins with "2" contributes the file of its
// address (field 3) and content type (field 2). Paths are relative to the
// destination folder, with "/"; each file comes once, in queue order, and
// only when it is there: a help compiler stops at the first listed file it
// cannot open, and an item can be finished without a file (scanned,
// deleted).
//
//   TExportQueue q = ReadExportQueue("/p/site.dwn", "/sites/site/", true, false, renameList);
//   q.found == true
//   q.defaultTopic == "127.0.0.1/index.htm"        (the first entry's file)
//   q.files[0].relativePath == "127.0.0.1/index.htm",  q.files[0].title == "Home"
//
// A missing queue file, or one not named as a project's queue file
// ("name.dwn"), gives found == false and nothing else.
#pragma once

#include "content/rename_list.h"

#include <string>
#include <string_view>
#include <vector>

namespace ks {

// Files the HTML Help export writes beside the site.
inline constexpr std::string_view kLegalNoticeFileName = "legal_notice.htm";
inline constexpr std::string_view kHtmlHelpErrorLogName = "_errorlog.txt";

struct TExportFile {
    std::string relativePath; // below the destination folder, "/" separated
    std::string title; // the item's title (page-saver: the description)
    bool isPage = false; // a crawl item of type "HTML"; a page-saver record of "text/html"
};

struct TExportQueue {
    bool found = false;
    std::string defaultTopic; // relative path of the first entry's file
    std::vector<TExportFile> files;
};

// queueFile is the project's ".dwn" file (its separator, TAB or the older
// 0xB6, found as the queue loader finds it). Naming with a content type may
// add entries to renameList, as every naming with a content type does.
TExportQueue ReadExportQueue(const std::string& queueFile, const std::string& destination, bool saveFullPath,
    bool isPageSaver, TRenameList& renameList);

// destination with "/" separators and a trailing "/": the prefix the
// relative paths are taken off.
std::string ExportFolder(const std::string& destination);

} // namespace ks
