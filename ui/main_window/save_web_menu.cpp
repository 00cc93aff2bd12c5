/*
 * Fills the Save-web menu with one submenu per template folder and one entry per template, each
 * entry calling chosen with its template file.
 */
#include "ui/main_window/save_web_menu.h"

#include "content/template_scan.h"
#include "ui/common/ui_texts.h"
#include "ui/main_window/main_actions.h"

#include <QAction>
#include <QMenu>

namespace ks {

void AddTemplateMenus(QMenu& menu, QAction* before, const std::string& templatesFolder, QStringList& paths,
    TMainActions& actions, const std::function<void(const QString&)>& chosen)
{
    // Clearing paths makes index 0 this call's first entry.
    paths.clear();
    for (const TTemplateMenuFolder& folder : TemplateMenu(templatesFolder)) {
        // The group separator goes before the folder's submenu, at the same insertion point.
        if (folder.beginsGroup)
            menu.insertSeparator(before);
        auto* submenu = new QMenu(&menu);
        // Delivered templates show their names translated, also after a
        // change of language.
        SetTexts(submenu->menuAction(), folder.caption.c_str(), "", "ks::TemplateNames");
        menu.insertMenu(before, submenu);
        for (const TTemplateMenuItem& item : folder.items) {
            if (item.beginsGroup)
                submenu->addSeparator();
            const QString path = QString::fromStdString(item.path);
            QAction* entry = submenu->addAction(QString());
            SetTexts(entry, item.caption.c_str(), "", "ks::TemplateNames");
            // The data is set before the path is appended, so it equals the path's index: the
            // third template gets data 2 and sits at paths[2].
            entry->setData(static_cast<int>(paths.size()));
            paths << path;
            actions.Track(entry, TView::NewProjectWizard);
            // path is captured by value, so each entry keeps its own file; the menu is the context
            // object, so the connection ends when the menu is destroyed.
            QObject::connect(entry, &QAction::triggered, &menu, [chosen, path] { chosen(path); });
        }
    }
}

} // namespace ks
