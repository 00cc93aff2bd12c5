/*
 * Maps a file extension to the desktop theme's icon for its MIME type. Each lowercased extension
 * is cached in a function-local table, so the MIME lookup runs once per extension.
 */
#include "ui/common/file_type_icon.h"

#include <QFileIconProvider>
#include <QHash>
#include <QMimeDatabase>

namespace ks {

QIcon FileTypeIcon(const QString& extension)
{
    static QHash<QString, QIcon> icons;
    const QString key = extension.toLower();
    auto found = icons.constFind(key);
    if (found != icons.constEnd())
        return *found;
    // The extension is appended to a dummy base name, so it must bring its own dot: ".htm" gives
    // "file.htm".
    const QMimeType type = QMimeDatabase().mimeTypeForFile(QStringLiteral("file") + key, QMimeDatabase::MatchExtension);
    QIcon icon = QIcon::fromTheme(type.iconName(), QIcon::fromTheme(type.genericIconName()));
    if (icon.isNull())
        icon = QFileIconProvider().icon(QFileIconProvider::File);
    icons.insert(key, icon);
    return icon;
}

} // namespace ks
