/*
 * Builds a Qt menu from one section of a profile file. FillIniMenu opens the file once, and Fill
 * walks the section in order. Each entry becomes a separator, a recursive submenu, or an item
 * whose trigger calls the choice callback with its section and caption.
 */
#include "ui/browser/ini_menu.h"

#include "content/profile_file.h"

#include <QMenu>

#include <set>

namespace ks {

namespace {

// sections: the submenus open on the way here, so that a section naming
// itself cannot nest for ever.
void Fill(QMenu& menu, const TProfileFile& ini, const std::string& section, const TIniMenuChoice& chosen,
    std::set<std::string>& sections)
{
    sections.insert(section);
    for (const std::string& name : ini.SectionNames(section)) {
        if (name == "-") {
            menu.addSeparator();
        } else if (!name.empty() && name.front() == '>') {
            const std::string sub = name.substr(1);
            QMenu* submenu = menu.addMenu(QString::fromStdString(sub));
            if (!sections.count(sub))
                Fill(*submenu, ini, sub, chosen, sections);
        } else {
            QAction* item = menu.addAction(QString::fromStdString(name));
            QObject::connect(item, &QAction::triggered, &menu, [chosen, section, name] { chosen(section, name); });
        }
    }
    // The section is erased on the way out, so only sections on the current path block recursion.
    // A section may still fill several sibling submenus.
    sections.erase(section);
}

} // namespace

void FillIniMenu(QMenu& menu, const std::string& file, const std::string& section, const TIniMenuChoice& chosen)
{
    const TProfileFile ini(file);
    std::set<std::string> sections;
    Fill(menu, ini, section, chosen, sections);
}

} // namespace ks
