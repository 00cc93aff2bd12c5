// ui/page_saver/project_name_rules.h — what the name and folder fields of
// the page-saver project dialog accept.
//
// The name names a file: the keys " * / : < > ? \ | are refused, and what
// is pasted is cleaned of them. The folder is a path: the keys " * < > ? |
// are refused (":" is accepted), pasted text is cleaned of them, doubled
// separators are collapsed and the text always ends with "/".
//
//   CleanProjectNameText("a/b:c?") == "abc"
//   CleanSaveToText("/home//me/Sites")   == "/home/me/Sites/"
#pragma once

#include <QString>

namespace ks {

bool RefusedInProjectName(const QString& keyText);
bool RefusedInSaveTo(const QString& keyText);
QString CleanProjectNameText(const QString& text);
QString CleanSaveToText(const QString& text);

} // namespace ks
