// outputs/export/help_contents.h — the contents (".hhc") and index (".hhk") files of
// an HTML Help project: sitemap pages listing a project's saved pages, so
// the compiled help opens with a table of contents and an index.
//
// Each page is one entry: its title (the queue's title, cut from the page;
// the file name when there is none) and its file relative to the project
// folder. Titles keep the character references they already hold; every
// other markup character is escaped:
//
//   HelpContentsText({{"host/a.htm", "Q&amp;A <b>", true}})  holds
//     <LI> <OBJECT type="text/sitemap">
//          <param name="Name" value="Q&amp;A &lt;b&gt;">
//          <param name="Local" value="host/a.htm">
//          </OBJECT>
//
// The contents list the pages in queue order; the index sorts them by
// title, letters folded. Files that are not pages are left out of both.
#pragma once

#include "outputs/export/export_files.h"

#include <string>
#include <vector>

namespace ks {

std::string HelpContentsText(const std::vector<TExportFile>& files);
std::string HelpIndexText(const std::vector<TExportFile>& files);

} // namespace ks
