// ui/common/file_type_icon.h — the desktop's icon for a file type, by extension,
// as the views that list files and addresses show it.
//
//   item->setIcon(FileTypeIcon(".htm"));   // the theme's HTML icon
//   FileTypeIcon("")                        // a plain file's icon
#pragma once

#include <QIcon>
#include <QString>

namespace ks {

// Looked up once per extension (letter case ignored) for the whole program;
// the GUI thread only. Falls back to the generic icon of the type, then to a
// plain file's.
QIcon FileTypeIcon(const QString& extension);

} // namespace ks
