// ui/common/name_cleaning.h — the characters a project name, a
// project folder (category) and a destination folder may not hold, and the
// cleaning of a typed or pasted text.
//
// A project name and a template name become file names, so none of
// \ / : * ? " < > | may stay in them. A destination folder is a path: its
// separators stay, the characters no portable folder name holds go.
//
//   CleanFileName("a::b\\\\c*d")      == "abcd"
//   CleanFolderName("/home/ann//x?")  == "/home/ann/x"
//   IsRefusedFileNameChar(u'?')       == true     (the key is refused, with a beep)
#pragma once

#include <QChar>
#include <QString>

namespace ks {

// Doubled separators and colons collapse to one, then every character of
// the file-name set goes.
QString CleanFileName(QString text);
// Doubled separators collapse to one, then every character of the folder
// set goes.
QString CleanFolderName(QString text);

// Keys refused while typing into the project name and the template name.
bool IsRefusedFileNameChar(QChar c);
// Keys refused in the project folder (category): the file-name set, less
// the separator that makes nested folders.
bool IsRefusedCategoryChar(QChar c);
// Keys refused in the destination folder.
bool IsRefusedFolderChar(QChar c);

} // namespace ks
