// ui/browser/ini_menu.h — a menu made from a section of an INI file (the
// Go menu from address.ini, the Search menu from search.ini): every name
// becomes an item in order, "-" starts a new group, a name starting with
// ">" is a submenu filled from the section of that caption.
//
//   FillIniMenu(menu, "/…/search.ini", "Search",
//       [](const std::string& section, const std::string& name) { … });
#pragma once

#include <functional>
#include <string>

class QMenu;

namespace ks {

using TIniMenuChoice = std::function<void(const std::string& section, const std::string& name)>;

// Adds the section's entries to menu (which is not cleared).
void FillIniMenu(QMenu& menu, const std::string& file, const std::string& section, const TIniMenuChoice& chosen);

} // namespace ks
