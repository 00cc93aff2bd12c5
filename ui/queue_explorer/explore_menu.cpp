// The explorer's pop-up menu (popExplore): marking for download, for update,
// taking marks off, and browsing the item or its referrer live or offline.
// Its four sub-menus work only while a row is selected.
#include "ui/common/ui_texts.h"
#include "ui/queue_explorer/form_explore.h"

#include <QCoreApplication>
#include <QMenu>
#include <QTableView>

namespace ks {

namespace {

// One entry of a mark sub-menu: its object name, its caption marked for translation in the
// ks::TformExplore context, and the command it runs.
struct TMarkItem {
    const char* name;
    const char* caption;
    TMarkCommand command;
};

// The title is left empty here and handed to Kept together with the "title" property, the caption
// and the ks::TformExplore context. Both the menu and the action that opens it carry the object
// name, so either can be found by it.
QMenu* AddSubMenu(QMenu& parent, const char* name, const char* caption)
{
    QMenu* menu = Kept(parent.addMenu(QString()), "title", caption, "ks::TformExplore");
    menu->setObjectName(QLatin1String(name));
    menu->menuAction()->setObjectName(QLatin1String(name));
    return menu;
}

} // namespace

void TFormExplore::BuildMenu()
{
    // The menu is parented to the form, so Qt deletes it with the form.
    m_menu = new QMenu(this);
    m_menu->setObjectName(QStringLiteral("popExplore"));
    // Each action captures its own command by value. A trigger therefore runs Mark with the
    // command of the entry clicked, not the last one in the list.
    auto addMarks = [this](QMenu& menu, std::initializer_list<TMarkItem> items) {
        for (const TMarkItem& item : items) {
            QAction* action = Kept(menu.addAction(QString()), "text", item.caption, "ks::TformExplore");
            action->setObjectName(QLatin1String(item.name));
            const TMarkCommand command = item.command;
            connect(action, &QAction::triggered, this, [this, command] { Mark(command); });
        }
    };
    // The download sub-menu gets four mark commands; the update and unmark sub-menus get two each.
    QMenu* download = AddSubMenu(*m_menu, "pmiDownload", QT_TRANSLATE_NOOP("ks::TformExplore", "标记为下载"));
    addMarks(*download,
        { { "pmiDownloadSelected", QT_TRANSLATE_NOOP("ks::TformExplore", "选定"), TMarkCommand::DownloadSelected },
            { "pmiDownloadAll", QT_TRANSLATE_NOOP("ks::TformExplore", "全部"), TMarkCommand::DownloadAll },
            { "pmiDownloadAllErrors", QT_TRANSLATE_NOOP("ks::TformExplore", "所有错误"),
                TMarkCommand::DownloadAllErrors },
            { "pmiDownloadAllUnmarked", QT_TRANSLATE_NOOP("ks::TformExplore", "取消所有标记"),
                TMarkCommand::DownloadAllUnmarked } });
    QMenu* update = AddSubMenu(*m_menu, "pmiUpdate", QT_TRANSLATE_NOOP("ks::TformExplore", "标记为更新"));
    addMarks(*update,
        { { "pmiUpdateSelected", QT_TRANSLATE_NOOP("ks::TformExplore", "选定"), TMarkCommand::UpdateSelected },
            { "pmiUpdateAll", QT_TRANSLATE_NOOP("ks::TformExplore", "全部"), TMarkCommand::UpdateAll } });
    QMenu* unmark = AddSubMenu(*m_menu, "pmiUnmark", QT_TRANSLATE_NOOP("ks::TformExplore", "取消标记"));
    addMarks(*unmark,
        { { "pmiUnmarkSelected", QT_TRANSLATE_NOOP("ks::TformExplore", "选定"), TMarkCommand::UnmarkSelected },
            { "pmiUnmarkAll", QT_TRANSLATE_NOOP("ks::TformExplore", "全部"), TMarkCommand::UnmarkAll } });

    QMenu* browse = AddSubMenu(*m_menu, "pmiBrowse", QT_TRANSLATE_NOOP("ks::TformExplore", "浏览(&B)"));
    // The referrer flag picks the object names and is captured together with the offline flag. The
    // two calls below therefore give four actions, calling Browse with each combination of address
    // or referrer and online or offline.
    auto addBrowse = [this](QMenu& menu, bool referrer) {
        const struct {
            const char* name;
            const char* caption;
            bool offline;
        } items[] = {
            { referrer ? "pmiBrowseReferrerOnline" : "pmiBrowseURLOnline",
                QT_TRANSLATE_NOOP("ks::TformExplore", "在线"), false },
            { referrer ? "pmiBrowseReferrerOffline" : "pmiBrowseURLOffline",
                QT_TRANSLATE_NOOP("ks::TformExplore", "离线"), true },
        };
        for (const auto& item : items) {
            QAction* action = Kept(menu.addAction(QString()), "text", item.caption, "ks::TformExplore");
            action->setObjectName(QLatin1String(item.name));
            const bool offline = item.offline;
            connect(action, &QAction::triggered, this, [this, referrer, offline] { Browse(referrer, offline); });
        }
    };
    // The two browse sub-menus are nested inside the browse menu, so only the outer browse menu is
    // kept for enabling.
    addBrowse(*AddSubMenu(*browse, "pmiBrowseURL", QT_TRANSLATE_NOOP("ks::TformExplore", "网址")), false);
    addBrowse(*AddSubMenu(*browse, "pmiBrowseReferrer", QT_TRANSLATE_NOOP("ks::TformExplore", "参考")), true);
    // UpdateMenu enables or disables the action that opens each of these four sub-menus. The
    // actions inside them are left as they are.
    m_selectionMenus = { download, update, unmark, browse };
}

void TFormExplore::UpdateMenu()
{
    // A view without a selection model counts as having no selection.
    const bool selected = m_list->selectionModel() && m_list->selectionModel()->hasSelection();
    for (QMenu* menu : std::as_const(m_selectionMenus))
        menu->menuAction()->setEnabled(selected);
}

void TFormExplore::OpenMenu(const QPoint& position)
{
    // The enabled state is refreshed just before each pop-up, so it matches the selection at the
    // moment of the request. Position is in viewport coordinates, as customContextMenuRequested
    // reports it for a scroll area, hence the viewport's mapToGlobal.
    UpdateMenu();
    m_menu->popup(m_list->viewport()->mapToGlobal(position));
}

} // namespace ks
