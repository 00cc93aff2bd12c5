// content/template_scan.h — the template files below the templates folder
// and the names they are listed under.
//
// Folders and files may carry a tag in square brackets that orders them
// ("[1-]整个网站"); tags never show. A tag holding "-" starts a new group in
// menus. Names may spell ">" and "<" as "&gt;" and "&lt;", which file names
// cannot hold everywhere.
//
//   TemplateDisplayName("/t/", "/t/Sites/Big [2]/News.ktpl") == "Sites  - Big   - News"
//   BracketTag("[1-]Complete sites")                          == "1-"
//   TemplateMenuCaption("[2]Site &gt; 2 levels")              == "Site > 2 levels"
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ks {

// The display name of a template file: the path below templatesFolder with
// every folder separator ("/" or "\") shown as "  - ", every bracketed tag
// removed (repeatedly, each tag's every occurrence, until the first
// "[" ... "]" holds nothing), ".ktpl" removed and "&gt;", "&lt;" decoded
// (letters folded).
std::string TemplateDisplayName(std::string_view templatesFolder, std::string_view fullPath);

// One line per "*.ktpl" file below templatesFolder: display name, "=", full
// path. Depth first, entries of a folder in name order; names beginning with
// "." are skipped.
std::vector<std::string> ScanTemplates(const std::string& templatesFolder);

// The text between the first "[" and the next "]"; empty when there is none.
std::string BracketTag(std::string_view name);
// Every "[" + BracketTag(name) + "]" removed (letters folded); name unchanged without a tag.
std::string RemoveBracketTag(std::string_view name);
// A template file's menu caption from its name without extension: tag
// removed, "&gt;" and "&lt;" decoded.
std::string TemplateMenuCaption(std::string_view fileNameNoExt);

// The templates as a two-level menu: one submenu per folder directly below
// the templates folder, holding that folder's own "*.ktpl" files (deeper
// folders and files lying in the templates folder itself are not offered).
// Both levels in name order; an entry begins a group when its tag holds "-".
//
//   "[1-]Complete sites/[2]Site &gt; 2 levels.ktpl"
//       → folder { "Complete sites", beginsGroup }, item { "Site > 2 levels", path }
struct TTemplateMenuItem {
    std::string caption;
    std::string path; // the template file
    bool beginsGroup = false;
};
struct TTemplateMenuFolder {
    std::string caption;
    bool beginsGroup = false;
    std::vector<TTemplateMenuItem> items;
};
std::vector<TTemplateMenuFolder> TemplateMenu(const std::string& templatesFolder);

} // namespace ks
