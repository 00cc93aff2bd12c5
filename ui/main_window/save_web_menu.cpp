#include "ui/main_window/save_web_menu.h"

#include "content/template_scan.h"
#include "ui/main_window/main_actions.h"

#include <QAction>
#include <QMenu>

namespace ks {

void AddTemplateMenus(QMenu& menu, QAction* before, const std::string& templatesFolder, QStringList& paths,
    TMainActions& actions, const std::function<void(const QString&)>& chosen)
{
    paths.clear();
    for (const TTemplateMenuFolder& folder : TemplateMenu(templatesFolder)) {
        if (folder.beginsGroup)
            menu.insertSeparator(before);
        auto* submenu = new QMenu(QString::fromStdString(folder.caption), &menu);
        menu.insertMenu(before, submenu);
        for (const TTemplateMenuItem& item : folder.items) {
            if (item.beginsGroup)
                submenu->addSeparator();
            const QString path = QString::fromStdString(item.path);
            QAction* entry = submenu->addAction(QString::fromStdString(item.caption));
            entry->setData(static_cast<int>(paths.size()));
            paths << path;
            actions.Track(entry, TView::NewProjectWizard);
            QObject::connect(entry, &QAction::triggered, &menu, [chosen, path] { chosen(path); });
        }
    }
}

} // namespace ks
