/*
 * Checks typed keys against two sets of refused characters and strips those characters, along with
 * newlines, carriage returns and tabs, from pasted text. Folder text is further normalised to '/'
 * separators with no doubled slashes and a trailing '/'.
 */
#include "ui/page_saver/project_name_rules.h"

namespace ks {
namespace {

const QString kNameRefused = QStringLiteral("\"*/:<>?\\|");
// The folder set leaves out '/', '\' and ':', so paths keep their separators and colons.
const QString kFolderRefused = QStringLiteral("\"*<>?|");

bool HasAnyOf(const QString& text, const QString& set)
{
    for (QChar c : text)
        if (set.contains(c))
            return true;
    return false;
}

QString Without(const QString& text, const QString& set)
{
    QString kept;
    for (QChar c : text)
        if (!set.contains(c) && c != QLatin1Char('\n') && c != QLatin1Char('\r') && c != QLatin1Char('\t'))
            kept += c;
    return kept;
}

} // namespace

bool RefusedInProjectName(const QString& keyText)
{
    return HasAnyOf(keyText, kNameRefused);
}

bool RefusedInSaveTo(const QString& keyText)
{
    return HasAnyOf(keyText, kFolderRefused);
}

QString CleanProjectNameText(const QString& text)
{
    return Without(text, kNameRefused);
}

QString CleanSaveToText(const QString& text)
{
    QString folder = Without(text, kFolderRefused);
    folder.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // One replace pass turns "///" into "//", so the loop repeats until no "//" remains.
    while (folder.contains(QStringLiteral("//")))
        folder.replace(QStringLiteral("//"), QStringLiteral("/"));
    // Empty text stays empty instead of becoming "/".
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

} // namespace ks
