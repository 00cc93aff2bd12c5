// ui/main_window/save_web_menu.h — the template submenus of the Save-web
// menu ("下载"): one submenu per folder of the templates folder, one entry
// per template in it (content/template_scan.h says how folders and files
// are named and grouped). Choosing a template starts a new project for the
// browser's current page with it (the new-project wizard).
//
//   QStringList paths;                      // TemplateMenuPaths: an entry's data is its index here
//   AddTemplateMenus(*saveWeb, separator, App().TemplatesFolder(), paths, actions,
//       [](const QString& templateFile) { ... });
#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <string>

class QAction;
class QMenu;

namespace ks {

class TMainActions;

// Inserts the submenus into menu before the entry before, in name order; a
// folder or template whose tag holds "-" begins a group. paths is emptied
// and then holds each template's file, an entry's data being its index
// there. The entries show once the wizard is registered with actions.
void AddTemplateMenus(QMenu& menu, QAction* before, const std::string& templatesFolder, QStringList& paths,
    TMainActions& actions, const std::function<void(const QString&)>& chosen);

} // namespace ks
