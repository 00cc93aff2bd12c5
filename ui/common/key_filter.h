// ui/common/key_filter.h — refuses, with a beep, the keys a name or
// folder edit may not take; what is pasted is cleaned afterwards.
//
//   InstallKeyFilter(nameEdit, IsRefusedFileNameChar);
//   CleanAfterEdit(nameEdit, CleanFileName);
#pragma once

#include <QChar>
#include <QString>

#include <functional>

class QLineEdit;
class QWidget;

namespace ks {

using TRefusedChar = bool (*)(QChar);

// Lives as long as edit does.
void InstallKeyFilter(QWidget* edit, TRefusedChar refused);

using TCleanText = std::function<QString(const QString&)>;

// Cleans the edit's text now; the caret keeps its place. Returns the cleaned
// text.
QString CleanKeepingCaret(QLineEdit* edit, const TCleanText& clean);

// Cleans the edit's text after each change (textChanged) or after each edit
// by the user (textEdited), keeping the caret.
void CleanAfterChange(QLineEdit* edit, TCleanText clean);
void CleanAfterEdit(QLineEdit* edit, TCleanText clean);

} // namespace ks
