/*
 * Builds the language menu from a languages folder. One exclusive action group holds the built-in
 * entry and one checkable entry per .qm file. Each entry carries its file as data and reports it
 * through the chosen callback. A refill first removes the old actions and the old group.
 */
#include "ui/main_window/language_menu.h"

#include "ui/main_window/interface_language.h"

#include <QAction>
#include <QActionGroup>
#include <QDir>
#include <QFileInfo>
#include <QMenu>

namespace ks {

namespace {

// The interface's own language, named in itself as every language is.
const char* const kBuiltInLanguage = "简体中文";

QAction* AddLanguage(QMenu& menu, QActionGroup& group, const QString& caption, const QString& file,
    const QString& current, const std::function<void(const QString&)>& chosen)
{
    QAction* action = menu.addAction(caption);
    action->setCheckable(true);
    action->setData(file);
    action->setChecked(file == current);
    group.addAction(action);
    // The lambda holds its own copies of chosen and file, and the menu as context ends the
    // connection when the menu is deleted.
    QObject::connect(action, &QAction::triggered, &menu, [chosen, file] { chosen(file); });
    return action;
}

} // namespace

QStringList LanguageFiles(const QString& folder)
{
    const QDir dir(folder);
    QStringList files;
    for (const QFileInfo& file : dir.entryInfoList({ QStringLiteral("*.qm") }, QDir::Files, QDir::Name))
        files << file.absoluteFilePath();
    return files;
}

void FillLanguageMenu(
    QMenu& menu, const QString& folder, const QString& current, const std::function<void(const QString&)>& chosen)
{
    menu.clear();
    // clear() removes the actions but not the group made by the last fill, a direct child of menu;
    // deleting it keeps repeated fills from piling up groups.
    qDeleteAll(menu.findChildren<QActionGroup*>(QString(), Qt::FindDirectChildrenOnly));
    auto* group = new QActionGroup(&menu);
    group->setExclusive(true);
    // Both sides are compared as absolute paths, so a relative current still matches the absolute
    // paths LanguageFiles returns.
    const QString wanted = current.isEmpty() ? QString() : QFileInfo(current).absoluteFilePath();
    QAction* builtIn = AddLanguage(menu, *group, QString::fromUtf8(kBuiltInLanguage), QString(), wanted, chosen);
    for (const QString& file : LanguageFiles(folder))
        AddLanguage(menu, *group, LanguageNameOf(file), file, wanted, chosen);
    if (!group->checkedAction())
        builtIn->setChecked(true); // the file named by the settings is gone
}

} // namespace ks
